// The window system of Windows behind IDesktop: window searches and messages through user32,
// the clipboard's Unicode text, and a message pump for the calling thread's windows.
#pragma once

#include <windows.h>

#include "host/Desktop.h"

namespace orvik::win {

class Win32Desktop : public host::IDesktop {
public:
    Win32Desktop();
    ~Win32Desktop() override;
    Win32Desktop(const Win32Desktop&) = delete;
    Win32Desktop& operator=(const Win32Desktop&) = delete;

    // How long a message sent to another program's window (WM_COPYDATA, WM_CHAR) waits for it;
    // then the call fails as for a host gone (HostErrorKind::Gone).
    UINT sendTimeoutMs = 10'000;

    std::vector<host::WindowHandle> TopLevelWindows() override;
    std::string WindowTitle(host::WindowHandle w) override;
    std::string ClassName(host::WindowHandle w) override;
    std::uint32_t ProcessId(host::WindowHandle w) override;
    host::WindowHandle FirstChild(host::WindowHandle w) override;
    host::WindowHandle NextSibling(host::WindowHandle w) override;
    host::WindowHandle FindChild(host::WindowHandle parent, const std::string& title) override;
    bool IsWindow(host::WindowHandle w) override;
    bool IsIconic(host::WindowHandle w) override;
    void OpenIcon(host::WindowHandle w) override;
    bool SetForeground(host::WindowHandle w) override;
    void SendCopyData(host::WindowHandle w, std::uint64_t dwData, std::uint32_t cbData,
                      const std::u16string& buffer) override;
    void SendChar(host::WindowHandle w, char16_t code) override;
    void PostNull(host::WindowHandle w) override;
    std::string ClipboardText() override;
    void SetClipboardText(const std::string& text) override;
    void Sleep(int milliseconds) override;
    void ProcessMessages() override;

private:
    void SendWithin(HWND w, UINT message, WPARAM wParam, LPARAM lParam) const;

    // A message-only window: the clipboard's owner while we write it.
    HWND clipboardOwner_ = nullptr;
};

// HWND ↔ the seam's integer handle.
inline HWND ToHwnd(host::WindowHandle w) { return reinterpret_cast<HWND>(static_cast<UINT_PTR>(w)); }
inline host::WindowHandle FromHwnd(HWND w) {
    return static_cast<host::WindowHandle>(reinterpret_cast<UINT_PTR>(w));
}

}  // namespace orvik::win
