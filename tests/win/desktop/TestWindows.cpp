/*
 * Implements TestWindow. Each instance registers a window class whose procedure is RecordingProc,
 * tolerating a class already registered. It then creates a top-level or child window of that class
 * and adds an empty Received entry, keyed by its HWND, to a process-wide map. RecordingProc looks
 * up each message's window in that map and records WM_COPYDATA payloads, WM_CHAR codes and WM_NULL
 * counts. Other messages, or messages for windows not in the map, go to DefWindowProcW. The entry
 * stays until Destroy runs, explicitly or from the destructor.
 */
#include "tests/win/desktop/TestWindows.h"

#include <map>
#include <stdexcept>

#include "win/desktop/Win32Desktop.h"

namespace orvik::win::test {
namespace {

// A function-local static, built on first use and shared by every TestWindow and by RecordingProc.
std::map<HWND, Received>& Receipts() {
    static std::map<HWND, Received> receipts;
    return receipts;
}

LRESULT CALLBACK RecordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Messages sent during CreateWindowExW, such as WM_NCCREATE and WM_CREATE, arrive before the
    // constructor inserts the entry, so they find nothing and fall through to DefWindowProcW.
    auto found = Receipts().find(window);
    if (found != Receipts().end()) {
        Received& r = found->second;
        switch (message) {
            case WM_COPYDATA: {
                const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
                // The bytes are copied now because lpData is valid only while the WM_COPYDATA call
                // lasts.
                const auto* bytes = static_cast<const unsigned char*>(data->lpData);
                r.copyData.push_back({data->dwData, data->cbData,
                                      std::vector<unsigned char>(bytes, bytes + data->cbData)});
                // TRUE is what SendMessage hands back to the sender as acceptance.
                return TRUE;
            }
            case WM_CHAR:
                r.chars.push_back(static_cast<char16_t>(wParam));
                // onChar runs after the code is appended, so a callback already sees the current
                // character in chars.
                if (r.onChar) r.onChar(static_cast<char16_t>(wParam));
                return 0;
            case WM_NULL:
                ++r.nulls;
                return 0;
        }
    }
    return ::DefWindowProcW(window, message, wParam, lParam);
}

void Register(const std::wstring& className) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = RecordingProc;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.lpszClassName = className.c_str();
    // Several TestWindows share a class name, so ERROR_CLASS_ALREADY_EXISTS is expected on later
    // registrations; the first registration, also with RecordingProc, stays in force.
    if (!::RegisterClassExW(&wc) && ::GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
        throw std::runtime_error("RegisterClassExW failed");
}

}  // namespace

TestWindow::TestWindow(const std::wstring& title, const std::wstring& className, HWND parent) {
    Register(className);
    // Top-level windows are created hidden, because WS_OVERLAPPEDWINDOW lacks WS_VISIBLE; children
    // are made visible.
    const DWORD style = parent ? WS_CHILD | WS_VISIBLE : WS_OVERLAPPEDWINDOW;
    hwnd_ = ::CreateWindowExW(0, className.c_str(), title.c_str(), style, 0, 0, 200, 100, parent,
                              nullptr, ::GetModuleHandleW(nullptr), nullptr);
    if (!hwnd_) throw std::runtime_error("CreateWindowExW failed (no display and no null driver?)");
    // operator[] default-constructs the empty Received record for this HWND.
    Receipts()[hwnd_];
}

TestWindow::~TestWindow() { Destroy(); }

host::WindowHandle TestWindow::handle() const { return FromHwnd(hwnd_); }

Received& TestWindow::received() { return Receipts().at(hwnd_); }

void TestWindow::Destroy() {
    if (!hwnd_) return;
    // IsWindow skips a window already gone, for example a child whose parent was destroyed first;
    // the map entry is removed either way.
    if (::IsWindow(hwnd_)) ::DestroyWindow(hwnd_);
    Receipts().erase(hwnd_);
    hwnd_ = nullptr;
}

}  // namespace orvik::win::test
