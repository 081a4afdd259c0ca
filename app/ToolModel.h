// The tool window without a toolkit: settings::ToolSettings plus the control state the window shows
// (captions, enabled states, spinner positions, focus, position) and the small handlers that
// keep them consistent. Toolkit bindings forward user events here and show what it answers;
// the settings file reads and writes the window through it.
#pragma once

#include <string>
#include <utility>
#include <string_view>
#include <vector>

#include "app/Controls.h"
#include "settings/ToolSettings.h"

namespace orvik::app {

struct WindowPosition {
    int left = kDesignLeft;
    int top = kDesignTop;
};

class ToolModel {
public:
    // swapEnabled is the program's shared flag for Button9 ("a-b反転"); null keeps it disabled.
    explicit ToolModel(const bool* swapEnabled = nullptr);

    settings::ToolSettings& Settings() { return settings_; }
    const settings::ToolSettings& Settings() const { return settings_; }

    // The cross-check line of the last split or table (the status line). A window that can take
    // the drawing back (undo, another drawing opened) puts back what that drawing had.
    void SetCrossCheck(std::string line) { crossCheck_ = std::move(line); }
    const std::string& CrossCheck() const { return crossCheck_; }

    // What a control shows.
    std::string Text(ControlId id) const;  // edit text; caption of any other control
    bool Checked(ControlId id) const;      // check boxes and radio buttons
    int Position(ControlId id) const;      // spinners
    int ItemIndex(ControlId id) const;     // the radio group and combo boxes
    bool Enabled(ControlId id) const;
    bool Visible(ControlId id) const;

    // User events. Each returns false when the control ignores it (disabled, read-only, wrong kind).
    bool TypeText(ControlId edit, std::string text);
    bool Click(ControlId id);              // check box toggles, radio button checks
    bool SelectItem(ControlId group, int index);  // a radio group item clicked, a combo item chosen
    bool StepSpinner(ControlId spinner, int delta);  // an arrow of a spinner clicked
    // A character typed into a control; true when it is swallowed (the binding drops it).
    bool KeyPress(ControlId id, char32_t key);

    ControlId Focus() const { return focus_; }
    void SetFocus(ControlId id) { focus_ = id; }
    int ActiveTab() const { return activeTab_; }  // 0 … the last tab
    void SetActiveTab(int index);

    WindowPosition Placement() const { return position_; }
    void SetPlacement(WindowPosition position) { position_ = position; }

    // Takes the settings the file gave; a method other than the one shown runs the method switch.
    void TakeSettings(const settings::ToolSettings& settings);

    // Start step after loading: Edit8 and Edit17 show 10 to the power of their spinners, and
    // the first tab is shown.
    void FinishStart();

private:
    void MethodSwitch();
    void SpinnerClicked(ControlId spinner);

    settings::ToolSettings settings_;
    std::string crossCheck_;
    const bool* swapEnabled_;
    std::string tab1Caption_;
    int activeTab_ = 0;
    ControlId focus_ = ControlId::None;
    WindowPosition position_;
    // Edit16 while the user types: the text and the number it stood for.
    std::string typedNumberText_;
    int typedNumber_ = 0;
};

}  // namespace orvik::app
