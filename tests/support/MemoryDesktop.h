// An in-memory window system: windows with titles, classes, processes and children, a
// clipboard and a virtual clock. Every message and foreground request is recorded, and hooks
// let a test play the receiving program (e.g. put a history on the clipboard after COPYHIST).
// Sleep only advances the clock, so nothing ever really waits.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "host/Desktop.h"

namespace orvik::host {

class MemoryDesktop : public IDesktop {
public:
    struct CopyData {
        WindowHandle window;
        std::uint64_t dwData;
        std::uint32_t cbData;
        std::u16string buffer;
    };
    struct Char {
        WindowHandle window;
        char16_t code;
    };

    // Adds a window as the last child of parent (0: the last top-level window); returns its
    // handle (never 0).
    WindowHandle AddWindow(const std::string& title, const std::string& className,
                           std::uint32_t processId, WindowHandle parent = 0);
    // The window and its descendants stop being windows.
    void DestroyWindow(WindowHandle w);
    void SetIconic(WindowHandle w, bool iconic);

    // UTF-8 text of every WM_CHAR sent to w so far.
    std::string TypedText(WindowHandle w) const;
    // UTF-8 text of every WM_CHAR sent to any window so far.
    std::string TypedText() const;

    // Calls action whenever the characters typed into one window so far end with suffix.
    void OnTyped(const std::string& suffix, std::function<void()> action);
    // Called for every WM_CHAR after it is recorded.
    std::function<void(WindowHandle, char16_t)> onChar;
    // Called for every Sleep after the clock advanced.
    std::function<void(int milliseconds)> onSleep;

    std::vector<CopyData> copyData;       // WM_COPYDATA, in order
    std::vector<Char> chars;              // WM_CHAR, in order
    std::vector<WindowHandle> nulls;      // WM_NULL, in order
    std::vector<WindowHandle> foregroundRequests;
    std::vector<WindowHandle> openIconRequests;
    std::vector<int> sleeps;
    WindowHandle foreground = 0;
    std::string clipboard;
    std::int64_t clockMs = 0;
    int processMessagesCalls = 0;

    std::vector<WindowHandle> TopLevelWindows() override;
    std::string WindowTitle(WindowHandle w) override;
    std::string ClassName(WindowHandle w) override;
    std::uint32_t ProcessId(WindowHandle w) override;
    WindowHandle FirstChild(WindowHandle w) override;
    WindowHandle NextSibling(WindowHandle w) override;
    WindowHandle FindChild(WindowHandle parent, const std::string& title) override;
    bool IsWindow(WindowHandle w) override;
    bool IsIconic(WindowHandle w) override;
    void OpenIcon(WindowHandle w) override;
    bool SetForeground(WindowHandle w) override;
    void SendCopyData(WindowHandle w, std::uint64_t dwData, std::uint32_t cbData,
                      const std::u16string& buffer) override;
    void SendChar(WindowHandle w, char16_t code) override;
    void PostNull(WindowHandle w) override;
    std::string ClipboardText() override;
    void SetClipboardText(const std::string& text) override;
    void Sleep(int milliseconds) override;
    void ProcessMessages() override;

private:
    struct Window {
        std::string title;
        std::string className;
        std::uint32_t processId = 0;
        WindowHandle parent = 0;
        std::vector<WindowHandle> children;
        bool iconic = false;
    };
    struct TypedHook {
        std::u16string suffix;
        std::function<void()> action;
    };

    const Window* Find(WindowHandle w) const;
    Window* Find(WindowHandle w);
    const std::vector<WindowHandle>& Siblings(const Window& w) const;

    std::map<WindowHandle, Window> windows_;
    std::vector<WindowHandle> topLevel_;
    std::map<WindowHandle, std::u16string> typed_;
    std::vector<TypedHook> typedHooks_;
    WindowHandle nextHandle_ = 0x1000;
};

}  // namespace orvik::host
