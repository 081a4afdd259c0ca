// The desktop of the programs that run the embedded engine: no other program's windows to find
// or message, no clipboard and nothing to wait for, since the engine answers every call before
// it returns.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/Desktop.h"

namespace orvik::host {

class NullDesktop : public IDesktop {
public:
    std::vector<WindowHandle> TopLevelWindows() override { return {}; }
    std::string WindowTitle(WindowHandle) override { return {}; }
    std::string ClassName(WindowHandle) override { return {}; }
    std::uint32_t ProcessId(WindowHandle) override { return 0; }
    WindowHandle FirstChild(WindowHandle) override { return 0; }
    WindowHandle NextSibling(WindowHandle) override { return 0; }
    WindowHandle FindChild(WindowHandle, const std::string&) override { return 0; }
    bool IsWindow(WindowHandle) override { return false; }
    bool IsIconic(WindowHandle) override { return false; }
    void OpenIcon(WindowHandle) override {}
    bool SetForeground(WindowHandle) override { return false; }
    void SendCopyData(WindowHandle, std::uint64_t, std::uint32_t, const std::u16string&) override {}
    void SendChar(WindowHandle, char16_t) override {}
    void PostNull(WindowHandle) override {}
    std::string ClipboardText() override { return {}; }
    void SetClipboardText(const std::string&) override {}
    void Sleep(int) override {}
    void ProcessMessages() override {}
};

}  // namespace orvik::host
