// The window-system calls the tool makes outside the host's object model: window searches,
// messages to host windows, the clipboard and sleeping. Win32 implements it on Windows; the
// embedded engine's programs use a desktop with no windows (kit/NullDesktop.h).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/Host.h"

namespace orvik::host {

class IDesktop {
public:
    virtual ~IDesktop() = default;

    // Top-level windows in the system's enumeration order.
    virtual std::vector<WindowHandle> TopLevelWindows() = 0;
    virtual std::string WindowTitle(WindowHandle w) = 0;  // UTF-8, at most 255 characters
    virtual std::string ClassName(WindowHandle w) = 0;    // at most 255 characters
    virtual std::uint32_t ProcessId(WindowHandle w) = 0;
    virtual WindowHandle FirstChild(WindowHandle w) = 0;   // 0 when none
    virtual WindowHandle NextSibling(WindowHandle w) = 0;  // 0 when none
    // First child of parent with this exact title; parent 0 searches the top-level windows.
    virtual WindowHandle FindChild(WindowHandle parent, const std::string& title) = 0;
    virtual bool IsWindow(WindowHandle w) = 0;
    virtual bool IsIconic(WindowHandle w) = 0;
    virtual void OpenIcon(WindowHandle w) = 0;
    virtual bool SetForeground(WindowHandle w) = 0;

    // WM_COPYDATA with wParam 0: dwData, cbData and the buffer as lpData points to it.
    virtual void SendCopyData(WindowHandle w, std::uint64_t dwData, std::uint32_t cbData,
                              const std::u16string& buffer) = 0;
    virtual void SendChar(WindowHandle w, char16_t code) = 0;  // WM_CHAR, lParam 0
    virtual void PostNull(WindowHandle w) = 0;                 // WM_NULL

    virtual std::string ClipboardText() = 0;
    virtual void SetClipboardText(const std::string& text) = 0;

    virtual void Sleep(int milliseconds) = 0;
    virtual void ProcessMessages() = 0;  // lets the tool window handle pending messages
};

}  // namespace orvik::host
