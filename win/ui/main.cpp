// Orvik.exe: the tool window beside IJCAD, its commands running against the host over COM.
#include <windows.h>
#include <commctrl.h>

#include "win/com/ComConnector.h"
#include "win/desktop/MessageBoxSink.h"
#include "win/desktop/Win32Desktop.h"
#include "win/ui/ApplicationWindow.h"
#include "win/ui/ToolWindow.h"

namespace {

// Message boxes owned by the tool window: it stands above every other window, so a box
// without an owner would open behind it.
class ToolWindowBoxes : public orvik::host::IMessageSink {
public:
    void SetOwner(HWND owner) { owner_ = owner; }
    orvik::host::MessageAnswer Show(const std::string& text, const std::string& caption,
                                    orvik::host::MessageIcon icon,
                                    orvik::host::MessageButtons buttons) override {
        return orvik::win::MessageBoxSink(IsWindow(owner_) ? owner_ : nullptr).Show(text, caption, icon, buttons);
    }

private:
    HWND owner_ = nullptr;
};

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    using namespace orvik;
    win::ComApartment com;
    const INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX),
                                        ICC_STANDARD_CLASSES | ICC_TAB_CLASSES | ICC_UPDOWN_CLASS | ICC_BAR_CLASSES};
    InitCommonControlsEx(&controls);
    win::ui::ApplicationWindow::RegisterClasses(instance);
    win::ui::ToolWindow::RegisterClasses(instance);
    win::ui::ApplicationWindow application(instance);

    win::ComConnector connector;
    win::Win32Desktop desktop;
    ToolWindowBoxes boxes;
    win::ui::ToolWindow window(instance, {connector, desktop, boxes}, win::ui::SettingsFilesOfProgram(), true,
                               application.Handle());
    application.Serve(window.Handle());
    boxes.SetOwner(window.Handle());

    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (window.Handle() && IsDialogMessageW(window.Handle(), &message)) continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return static_cast<int>(message.wParam);
}
