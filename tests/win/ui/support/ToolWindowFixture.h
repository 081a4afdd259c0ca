// A tool window made in the test's own process, with a host that is not running unless a test
// says otherwise, a recording message sink and a scratch folder for the settings file.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "tests/support/MemoryDesktop.h"
#include "tests/support/RecordingMessageSink.h"
#include "win/ui/ToolWindow.h"

namespace orvik::win::ui::testing {

// IJCAD is not running; onCheck runs inside the command's running check, while the command runs.
class NotRunningHost : public host::IHostConnector {
public:
    int checks = 0;
    std::function<void()> onCheck;

    bool IsRunning() override {
        ++checks;
        if (onCheck) onCheck();
        return false;
    }
    std::shared_ptr<host::IApplication> GetRunningApplication() override {
        throw host::HostError("not running");
    }
};

// Handles every pending message of this thread.
void Pump();

// The child window of the tool window with this control's identifier, searched at every depth.
HWND FindControl(HWND window, app::ControlId id);

std::wstring TextOf(HWND window);
// The window's rectangle in its parent's client coordinates.
RECT RectInParent(HWND window);

class ToolWindowTest : public ::testing::Test {
protected:
    ToolWindowTest();
    ~ToolWindowTest() override;

    // Makes the window, reading and writing settingsFile (by default the scratch folder's
    // Orvik.ini).
    ToolWindow& Open(HWND owner = nullptr);
    // Closes it as the close box does and handles what follows.
    void CloseWindow();
    HWND Control(app::ControlId id) { return FindControl(window_->Handle(), id); }
    void Click(HWND button);
    // Selects a tab as a click on it does.
    void ShowTab(int index);

    std::filesystem::path folder_;
    std::filesystem::path settingsFile_;
    NotRunningHost host_;
    host::MemoryDesktop desktop_;
    host::RecordingMessageSink messages_;
    std::unique_ptr<ToolWindow> window_;
};

}  // namespace orvik::win::ui::testing
