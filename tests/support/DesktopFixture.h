// A command context on an in-memory desktop with no host behind it, for the routines that talk
// to windows only; and the IJCAD window layout those routines search.
#pragma once

#include <string>

#include "kit/CommandFrame.h"
#include "settings/ToolSettings.h"
#include "tests/support/MemoryDesktop.h"
#include "tests/support/RecordingMessageSink.h"

namespace orvik::host::test {

class NoHost : public IHostConnector {
public:
    bool IsRunning() override { return false; }
    std::shared_ptr<IApplication> GetRunningApplication() override {
        throw HostError("the host is not running");
    }
};

struct DesktopContext {
    NoHost connector;
    MemoryDesktop desktop;
    RecordingMessageSink messages;
    settings::ToolSettings settings;
    ModuleState state;
    CommandContext ctx{connector, desktop, messages, settings, state};
};

inline constexpr std::uint32_t kIjcadProcess = 4242;
inline constexpr char kIjcadMainClass[] = "Afx:00400000:8:00010003:00000000:00000000";

// IJCAD's main window with its command line, whose edit is the first child of the next sibling
// of the command line's first child, and the text window, whose edit is the first child of its
// first child.
struct IjcadWindows {
    WindowHandle main = 0;
    WindowHandle commandLine = 0;
    WindowHandle commandLineEdit = 0;
    WindowHandle textWindow = 0;
    WindowHandle textWindowEdit = 0;
};

inline IjcadWindows AddIjcad(MemoryDesktop& desktop, bool withCommandLine = true,
                             bool withTextWindow = true) {
    IjcadWindows w;
    w.main = desktop.AddWindow("IJCAD 2023 - [Drawing1.dwg]", kIjcadMainClass, kIjcadProcess);
    if (withCommandLine) {
        w.commandLine = desktop.AddWindow("コマンド ライン", "Afx:00400000:0", kIjcadProcess, w.main);
        const WindowHandle first = desktop.AddWindow("", "Static", kIjcadProcess, w.commandLine);
        const WindowHandle second = desktop.AddWindow("", "Panel", kIjcadProcess, w.commandLine);
        desktop.AddWindow("", "Edit", kIjcadProcess, first);
        w.commandLineEdit = desktop.AddWindow("", "Edit", kIjcadProcess, second);
    }
    if (withTextWindow) {
        w.textWindow = desktop.AddWindow("IJCAD テキスト ウィンドウ - Drawing1.dwg",
                                         "Afx:00400000:b:00010003:00000006:00000000", kIjcadProcess);
        const WindowHandle frame = desktop.AddWindow("", "Frame", kIjcadProcess, w.textWindow);
        w.textWindowEdit = desktop.AddWindow("", "Edit", kIjcadProcess, frame);
    }
    return w;
}

}  // namespace orvik::host::test
