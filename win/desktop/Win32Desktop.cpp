/*
 * Implements IDesktop on user32. Window enumeration and lookup convert between HWNDs and integer
 * handles with ToHwnd and FromHwnd, and messages to other programs go through SendWithin with a
 * time-out. Clipboard text is read and written through two RAII helpers: OpenedClipboard, which
 * retries the open, and GlobalText, which owns the memory until SetClipboardData takes it. Writing
 * needs a message-only owner window, which is created on the first write and destroyed with the
 * object.
 */
#include "win/desktop/Win32Desktop.h"

#include <cwchar>

#include "base/WideText.h"

namespace orvik::win {
namespace {

// Titles and class names are read up to 255 characters, as the host routines compare them.
constexpr int kTextUnits = 256;

// The clipboard, opened for one read or write; another program may hold it for a moment.
class OpenedClipboard {
public:
    explicit OpenedClipboard(HWND owner) {
        // Up to 50 tries 10 ms apart, about half a second, before it throws a HostError.
        for (int attempt = 0; attempt < 50; ++attempt) {
            if (::OpenClipboard(owner)) return;
            ::Sleep(10);
        }
        throw host::HostError("クリップボードを開けませんでした。ほかのプログラムが使用中です。");
    }
    // Only runs after a successful open, because a constructor that throws leaves no object to
    // destroy.
    ~OpenedClipboard() { ::CloseClipboard(); }
    OpenedClipboard(const OpenedClipboard&) = delete;
    OpenedClipboard& operator=(const OpenedClipboard&) = delete;
};

// Global memory until the clipboard takes it.
class GlobalText {
public:
    explicit GlobalText(const std::wstring& text)
        : memory_(::GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t))) {
        if (!memory_) throw host::HostError("クリップボードに書くメモリを確保できませんでした。");
        auto* target = static_cast<wchar_t*>(::GlobalLock(memory_));
        std::wmemcpy(target, text.c_str(), text.size() + 1);
        ::GlobalUnlock(memory_);
    }
    ~GlobalText() {
        if (memory_) ::GlobalFree(memory_);
    }
    GlobalText(const GlobalText&) = delete;
    GlobalText& operator=(const GlobalText&) = delete;

    HGLOBAL get() const { return memory_; }
    // After a successful SetClipboardData the memory belongs to the system, so release keeps the
    // destructor from freeing it; if anything throws before that, the destructor frees it.
    void release() { memory_ = nullptr; }  // now the clipboard's

private:
    HGLOBAL memory_;
};

HWND CreateClipboardOwner() {
    // The window class is registered once per process, on first use, as a function-local static.
    static const ATOM windowClass = [] {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = ::DefWindowProcW;
        wc.hInstance = ::GetModuleHandleW(nullptr);
        wc.lpszClassName = L"OrvikClipboardOwner";
        return ::RegisterClassExW(&wc);
    }();
    // HWND_MESSAGE makes the window message-only: it is never shown and EnumWindows does not list
    // it. If registration failed, creation returns null, and SetClipboardText checks for that.
    return ::CreateWindowExW(0, MAKEINTATOM(windowClass), L"", 0, 0, 0, 0, 0, HWND_MESSAGE,
                             nullptr, ::GetModuleHandleW(nullptr), nullptr);
}

BOOL CALLBACK CollectWindow(HWND window, LPARAM list) {
    // lParam holds the address of TopLevelWindows' vector, and returning TRUE keeps the
    // enumeration going over every top-level window.
    reinterpret_cast<std::vector<host::WindowHandle>*>(list)->push_back(FromHwnd(window));
    return TRUE;
}

}  // namespace

Win32Desktop::Win32Desktop() = default;

Win32Desktop::~Win32Desktop() {
    if (clipboardOwner_) ::DestroyWindow(clipboardOwner_);
}

std::vector<host::WindowHandle> Win32Desktop::TopLevelWindows() {
    std::vector<host::WindowHandle> windows;
    ::EnumWindows(CollectWindow, reinterpret_cast<LPARAM>(&windows));
    return windows;
}

std::string Win32Desktop::WindowTitle(host::WindowHandle w) {
    wchar_t text[kTextUnits];
    // Text longer than 255 units is cut off. A zero or negative length, for no text or a dead
    // window, gives an empty string.
    const int length = ::GetWindowTextW(ToHwnd(w), text, kTextUnits);
    return base::Utf8(std::wstring_view(text, length > 0 ? length : 0));
}

std::string Win32Desktop::ClassName(host::WindowHandle w) {
    wchar_t text[kTextUnits];
    const int length = ::GetClassNameW(ToHwnd(w), text, kTextUnits);
    return base::Utf8(std::wstring_view(text, length > 0 ? length : 0));
}

std::uint32_t Win32Desktop::ProcessId(host::WindowHandle w) {
    DWORD process = 0;
    ::GetWindowThreadProcessId(ToHwnd(w), &process);
    return process;
}

host::WindowHandle Win32Desktop::FirstChild(host::WindowHandle w) {
    return FromHwnd(::GetWindow(ToHwnd(w), GW_CHILD));
}

host::WindowHandle Win32Desktop::NextSibling(host::WindowHandle w) {
    return FromHwnd(::GetWindow(ToHwnd(w), GW_HWNDNEXT));
}

host::WindowHandle Win32Desktop::FindChild(host::WindowHandle parent, const std::string& title) {
    return FromHwnd(::FindWindowExW(ToHwnd(parent), nullptr, nullptr, base::Wide(title).c_str()));
}

// Handle 0 is rejected before the Win32 call.
bool Win32Desktop::IsWindow(host::WindowHandle w) { return w != 0 && ::IsWindow(ToHwnd(w)); }

bool Win32Desktop::IsIconic(host::WindowHandle w) { return ::IsIconic(ToHwnd(w)); }

void Win32Desktop::OpenIcon(host::WindowHandle w) { ::OpenIcon(ToHwnd(w)); }

bool Win32Desktop::SetForeground(host::WindowHandle w) { return ::SetForegroundWindow(ToHwnd(w)); }

void Win32Desktop::SendCopyData(host::WindowHandle w, std::uint64_t dwData, std::uint32_t cbData,
                                const std::u16string& buffer) {
    // The receiver reads cbData bytes from lpData: never more than the buffer and its terminator.
    if (cbData > (buffer.size() + 1) * sizeof(char16_t))
        throw host::HostError("WM_COPYDATA: cbData is larger than the buffer",
                              host::HostErrorKind::InvalidCall);
    COPYDATASTRUCT data{};
    data.dwData = static_cast<ULONG_PTR>(dwData);
    data.cbData = cbData;
    // The send is synchronous, so pointing at the string's own storage is enough. The const_cast
    // is needed because COPYDATASTRUCT takes a non-const pointer.
    data.lpData = const_cast<char16_t*>(buffer.c_str());
    SendWithin(ToHwnd(w), WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data));
}

// The character code goes in wParam, where WM_CHAR carries it.
void Win32Desktop::SendChar(host::WindowHandle w, char16_t code) { SendWithin(ToHwnd(w), WM_CHAR, code, 0); }

void Win32Desktop::SendWithin(HWND w, UINT message, WPARAM wParam, LPARAM lParam) const {
    // A hung receiver must not hang the tool: after the time-out it counts as a host gone.
    DWORD_PTR answer = 0;
    // SMTO_ABORTIFHUNG returns at once for a receiver the system considers hung. A time-out, a
    // failed send or a vanished window all throw the Gone kind.
    if (!::SendMessageTimeoutW(w, message, wParam, lParam, SMTO_ABORTIFHUNG | SMTO_NORMAL, sendTimeoutMs, &answer)) {
        throw host::HostError("CAD が応答しません。CAD が固まっているか、終了した可能性があります。",
                              host::HostErrorKind::Gone);
    }
}

// Posted, not sent, so it returns without waiting for the receiver.
void Win32Desktop::PostNull(host::WindowHandle w) { ::PostMessageW(ToHwnd(w), WM_NULL, 0, 0); }

std::string Win32Desktop::ClipboardText() {
    const OpenedClipboard clipboard(nullptr);
    HANDLE data = ::GetClipboardData(CF_UNICODETEXT);
    // No Unicode text on the clipboard, or memory that cannot be locked, gives an empty string,
    // not an error.
    if (!data) return {};
    const auto* text = static_cast<const wchar_t*>(::GlobalLock(data));
    if (!text) return {};
    // Bounding wcsnlen by the block size stops at the terminator and never reads past the block,
    // even when the terminator is missing.
    const std::size_t units = ::GlobalSize(data) / sizeof(wchar_t);
    std::string result = base::Utf8(std::wstring_view(text, ::wcsnlen(text, units)));
    ::GlobalUnlock(data);
    return result;
}

void Win32Desktop::SetClipboardText(const std::string& text) {
    // EmptyClipboard makes the opener the owner; a null owner would make SetClipboardData fail.
    if (!clipboardOwner_) clipboardOwner_ = CreateClipboardOwner();
    if (!clipboardOwner_) throw host::HostError("クリップボードを使うウィンドウを作れませんでした。");
    // The memory is filled before the clipboard is opened, so it stays open only for the
    // empty-and-set step.
    GlobalText memory(base::Wide(text));
    const OpenedClipboard clipboard(clipboardOwner_);
    ::EmptyClipboard();
    if (!::SetClipboardData(CF_UNICODETEXT, memory.get()))
        throw host::HostError("クリップボードに書けませんでした。");
    memory.release();
}

// A negative duration becomes 0.
void Win32Desktop::Sleep(int milliseconds) { ::Sleep(milliseconds > 0 ? milliseconds : 0); }

void Win32Desktop::ProcessMessages() {
    MSG message;
    while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        // WM_QUIT is posted again and pumping stops, so any messages still queued stay for that
        // loop.
        if (message.message == WM_QUIT) {
            // Left for the program's own message loop, which ends on it.
            ::PostQuitMessage(static_cast<int>(message.wParam));
            return;
        }
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
    }
}

}  // namespace orvik::win
