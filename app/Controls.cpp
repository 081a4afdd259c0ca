#include "app/Controls.h"

namespace orvik::app {

ControlId FindControl(std::string_view name) {
    for (const ControlSpec& spec : kControls) {
        if (spec.id != ControlId::None && spec.Name() == name) return spec.id;
    }
    return ControlId::None;
}

}  // namespace orvik::app
