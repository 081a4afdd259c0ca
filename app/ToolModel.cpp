/*
 * Holds the tool window's state without a toolkit, mostly settings_, which the rows of kControls
 * reach through member pointers. Queries read the field named by a control's row, and events first
 * check the row's kind, enabled state and visibility before writing through the same pointer. A
 * few controls differ: the first tab's caption follows settings_.method, and Label27 shows the
 * cross-check line. Edit16 keeps the text the user typed. Spinner steps and method changes run
 * small handlers that keep derived texts and captions in step.
 */
#include "app/ToolModel.h"
#include "base/NumberText.h"

#include <algorithm>
#include <utility>

namespace orvik::app {

namespace {

// The spinner whose buddy is this edit, or None.
ControlId SpinnerOf(ControlId edit) {
    // Linear scan of kControls; the first spinner with this buddy wins.
    for (const ControlRow& row : kControls) {
        if (row.kind == ControlKind::Spinner && row.buddy == edit) return row.id;
    }
    return ControlId::None;
}

}  // namespace

ToolModel::ToolModel(const bool* swapEnabled)
    : swapEnabled_(swapEnabled), tab1Caption_(Row(ControlId::TabSheet1).caption) {}

std::string ToolModel::Text(ControlId id) const {
    const ControlRow& row = Row(id);
    if (id == ControlId::TabSheet1) return tab1Caption_;
    if (id == ControlId::Label27) return crossCheck_;
    if (id == ControlId::Edit16) {
        // The typed text stays shown while nextNumber is still the value recorded when it was
        // typed. Once nextNumber changes another way, such as a spinner step, the number itself is
        // shown.
        if (typedNumber_ == settings_.nextNumber) return typedNumberText_;
        return std::to_string(settings_.nextNumber);
    }
    if (row.text) return settings_.*row.text;
    // An edit with no text field of its own shows the position of the spinner it is buddy to.
    if (row.kind == ControlKind::Edit) {
        ControlId spinner = SpinnerOf(id);
        if (spinner != ControlId::None) return std::to_string(Position(spinner));
    }
    return std::string(row.caption);
}

bool ToolModel::Checked(ControlId id) const {
    const ControlRow& row = Row(id);
    // Relies on each CheckBox row having flag set and each RadioButton row having number set.
    if (row.kind == ControlKind::CheckBox) return settings_.*row.flag;
    if (row.kind == ControlKind::RadioButton) return settings_.*row.number == row.value;
    return false;
}

int ToolModel::Position(ControlId id) const {
    const ControlRow& row = Row(id);
    return row.kind == ControlKind::Spinner ? settings_.*row.number : 0;
}

int ToolModel::ItemIndex(ControlId id) const {
    const ControlRow& row = Row(id);
    const bool list = row.kind == ControlKind::RadioGroup || row.kind == ControlKind::ComboBox;
    return list ? settings_.*row.number : -1;
}

// These few controls depend on live settings. Edit11 and Label10 are enabled only for method 0,
// and Label19 and Edit20 only for any other method, so exactly one pair is enabled. All other
// controls follow the row's static Disabled style.
bool ToolModel::Enabled(ControlId id) const {
    switch (id) {
        case ControlId::Edit14: return settings_.leaderArrow;
        case ControlId::Label10:
        case ControlId::Edit11: return settings_.method == 0;
        case ControlId::Label19:
        case ControlId::Edit20: return settings_.method != 0;
        // The flag is read on every call, so a change to it shows without telling the model; a
        // null pointer keeps Button9 disabled.
        case ControlId::Button9: return swapEnabled_ != nullptr && *swapEnabled_;
        default: return !Row(id).Has(style::Disabled);
    }
}

bool ToolModel::Visible(ControlId id) const { return !Row(id).Has(style::Hidden); }

bool ToolModel::TypeText(ControlId edit, std::string text) {
    const ControlRow& row = Row(edit);
    if (row.kind != ControlKind::Edit || row.Has(style::ReadOnly) || !Enabled(edit) ||
        !Visible(edit)) {
        return false;
    }
    if (edit == ControlId::Edit16) {
        // The spinner takes a typed number only when it lies in its range; otherwise it keeps
        // the last one, which is what the commands read.
        const int typed = base::TextToIntDef(text, 0);
        if (typed >= settings::kMinNumber && typed <= settings::kMaxNumber) settings::SetNextNumber(settings_, typed);
        // The text is kept even when out of range, and typedNumber_ records the current number so
        // that Text shows this text.
        typedNumberText_ = std::move(text);
        typedNumber_ = settings_.nextNumber;
        return true;
    }
    // Edits without a text field, such as spinner buddies other than Edit16, refuse typing.
    if (!row.text) return false;
    settings_.*row.text = std::move(text);
    return true;
}

bool ToolModel::Click(ControlId id) {
    const ControlRow& row = Row(id);
    if (!Enabled(id) || !Visible(id)) return false;
    if (row.kind == ControlKind::CheckBox) {
        // CheckBox3's handler (Edit14 enabled := checked) is Enabled(Edit14) reading the field.
        settings_.*row.flag = !(settings_.*row.flag);
        return true;
    }
    if (row.kind == ControlKind::RadioButton) {
        // The group's handler sets the field from the checked button.
        settings_.*row.number = row.value;
        return true;
    }
    return false;
}

bool ToolModel::SelectItem(ControlId group, int index) {
    const ControlRow& row = Row(group);
    const bool list = row.kind == ControlKind::RadioGroup || row.kind == ControlKind::ComboBox;
    // The index must lie within the row's items.
    if (!list || index < 0 || index >= static_cast<int>(row.items.size()) || !Enabled(group)) return false;
    if (row.kind == ControlKind::ComboBox) {
        settings_.*row.number = index;
        return true;
    }
    // For a radio group only a changed index runs MethodSwitch, so the first tab's caption follows
    // settings_.method; picking the same item again changes nothing.
    if (settings_.*row.number != index) {
        settings_.*row.number = index;
        MethodSwitch();
    }
    return true;
}

bool ToolModel::StepSpinner(ControlId spinner, int delta) {
    const ControlRow& row = Row(spinner);
    if (row.kind != ControlKind::Spinner || !Enabled(spinner)) return false;
    // The sum is done in long long so a large delta cannot overflow int. Clamping into [row.min,
    // row.max] before narrowing keeps the stored value in range.
    const long long wanted = static_cast<long long>(settings_.*row.number) + delta;
    settings_.*row.number =
        static_cast<int>(std::clamp<long long>(wanted, row.min, row.max));
    // Runs after the new value is stored, because the handler derives texts from it.
    SpinnerClicked(spinner);
    return true;
}

void ToolModel::SpinnerClicked(ControlId spinner) {
    switch (spinner) {
        case ControlId::UpDown3:
            // The divisor text is recomputed from the exponent the spinner holds.
            settings_.scaleDivisor = settings::PowerOfTenText(settings_.scaleExponent);
            break;
        case ControlId::UpDown5:
            settings_.baselineMultiplier = settings::PowerOfTenText(settings_.baselineExponent);
            break;
        default:
            // UpDown4, UpDown2, UpDown6, UpDown1 hold their value in the field itself.
            break;
    }
}

bool ToolModel::KeyPress(ControlId id, char32_t key) {
    // Enter moves focus from Edit1 to Edit2 and then to Button1, and is swallowed. Every other
    // key, and Enter elsewhere, is passed on.
    constexpr char32_t kEnter = 13;
    if (key != kEnter) return false;
    if (id == ControlId::Edit1) {
        focus_ = ControlId::Edit2;
        return true;
    }
    if (id == ControlId::Edit2) {
        focus_ = ControlId::Button1;
        return true;
    }
    return false;
}

// Out-of-range indices are pulled to the nearest tab: −1 gives 0.
void ToolModel::SetActiveTab(int index) { activeTab_ = std::clamp(index, 0, kTabCount - 1); }

void ToolModel::TakeSettings(const settings::ToolSettings& settings) {
    // Compared before the assignment, after which the two methods would always match.
    const bool switched = settings.method != settings_.method;
    settings_ = settings;
    if (switched) MethodSwitch();
}

void ToolModel::FinishStart() {
    // Called after TakeSettings so the scale texts come from the loaded exponents.
    settings::ComputeScaleTexts(settings_);
    activeTab_ = 0;
}

void ToolModel::MethodSwitch() {
    // Method 0 gives " Orvik" and any other gives " 三斜", leading blank included.
    tab1Caption_ = settings_.method != 0 ? " 三斜" : " Orvik";
}

}  // namespace orvik::app
