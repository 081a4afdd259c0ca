/*
 * Looks up controls in kControls, either by identifier name or by the ToolSettings field a
 * settings key refers to, and returns ControlId::None when no row matches.
 */
#include "app/Controls.h"

namespace orvik::app {

ControlId FindControl(std::string_view name) {
    for (const ControlRow& row : kControls) {
        // Skipping None keeps the name "None" from resolving to a control.
        if (row.id != ControlId::None && row.Name() == name) return row.id;
    }
    return ControlId::None;
}

ControlId ControlOf(const settings::SettingKey& key) {
    if (key.section == settings::kFormSection) return ControlId::Form1;
    for (const ControlRow& row : kControls) {
        const bool shows = (key.text && row.text == key.text) || (key.flag && row.flag == key.flag) ||
                           (key.number && row.number == key.number);
        if (shows) return row.id;
    }
    return ControlId::None;
}

}  // namespace orvik::app
