// Shows the tool window with its design values and one tab selected, for the screenshots in
// docs/ (make-screenshots.sh takes them). Usage: orvik_ui_show_tab TAB (0 to 4). Writes the
// window's screen rectangle "left top width height" to standard output and runs until closed.
#include <windows.h>
#include <commctrl.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "tests/support/MemoryDesktop.h"
#include "tests/support/RecordingMessageSink.h"
#include "win/ui/ToolWindow.h"

namespace {

class NoHost : public orvik::host::IHostConnector {
public:
    bool IsRunning() override { return false; }
    std::shared_ptr<orvik::host::IApplication> GetRunningApplication() override { return nullptr; }
};

}  // namespace

int main(int argc, char** argv) {
    using namespace orvik;
    const int tab = argc > 1 ? std::atoi(argv[1]) : 0;
    const INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX),
                                        ICC_STANDARD_CLASSES | ICC_TAB_CLASSES | ICC_UPDOWN_CLASS | ICC_BAR_CLASSES};
    InitCommonControlsEx(&controls);
    HINSTANCE instance = GetModuleHandleW(nullptr);
    win::ui::ToolWindow::RegisterClasses(instance);

    // Design values: no settings file is read, and what the close writes is thrown away.
    const std::filesystem::path scratch =
        std::filesystem::temp_directory_path() / ("orvik-show-tab-" + std::to_string(GetCurrentProcessId()) + ".ini");
    NoHost host;
    host::MemoryDesktop desktop;
    host::RecordingMessageSink messages;
    win::ui::ToolWindow window(instance, {host, desktop, messages}, {scratch, scratch}, true);

    HWND tabs = window.Control(app::ControlId::PageControl1);
    TabCtrl_SetCurSel(tabs, tab);
    NMHDR change{tabs, static_cast<UINT_PTR>(GetDlgCtrlID(tabs)), static_cast<UINT>(TCN_SELCHANGE)};
    SendMessageW(window.Handle(), WM_NOTIFY, change.idFrom, reinterpret_cast<LPARAM>(&change));

    RECT outer;
    GetWindowRect(window.Handle(), &outer);
    std::printf("%ld %ld %ld %ld\n", outer.left, outer.top, outer.right - outer.left, outer.bottom - outer.top);
    std::fflush(stdout);

    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    std::error_code error;
    std::filesystem::remove(scratch, error);
    return 0;
}
