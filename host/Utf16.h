// UTF-8 ↔ UTF-16 for the window-system calls, which speak UTF-16 (WM_CHAR, WM_COPYDATA).
#pragma once

#include <string>
#include <string_view>

namespace orvik::host {

// Invalid sequences become U+FFFD.
std::u16string ToUtf16(std::string_view utf8);
std::string ToUtf8(std::u16string_view utf16);

}  // namespace orvik::host
