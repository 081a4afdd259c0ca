// Windows of the test's own, with the titles and class names of the host's windows, that record
// the messages they receive.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "host/Host.h"

namespace orvik::win::test {

struct CopyDataRecord {
    std::uint64_t dwData;
    std::uint32_t cbData;
    std::vector<unsigned char> bytes;  // the cbData bytes lpData pointed to
};

// What one window received.
struct Received {
    std::vector<CopyDataRecord> copyData;
    std::u16string chars;  // WM_CHAR codes in order
    int nulls = 0;         // WM_NULL messages
    std::function<void(char16_t)> onChar;
};

// A window of a class registered by the test (top-level, or a child of parent).
class TestWindow {
public:
    TestWindow(const std::wstring& title, const std::wstring& className, HWND parent = nullptr);
    ~TestWindow();
    TestWindow(const TestWindow&) = delete;
    TestWindow& operator=(const TestWindow&) = delete;

    HWND hwnd() const { return hwnd_; }
    host::WindowHandle handle() const;
    Received& received();
    void Destroy();

private:
    HWND hwnd_ = nullptr;
};

}  // namespace orvik::win::test
