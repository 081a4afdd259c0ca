#include "app/Controls.h"

namespace orvik::app {

ControlId FindControl(std::string_view name) {
    for (const ControlRow& row : kControls) {
        if (row.id != ControlId::None && row.Name() == name) return row.id;
    }
    return ControlId::None;
}

}  // namespace orvik::app
