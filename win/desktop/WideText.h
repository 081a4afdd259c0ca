// UTF-8 (the program's text) to and from the UTF-16 of the wide Win32 calls.
#pragma once

#include <string>
#include <string_view>

#include "base/Utf.h"

namespace orvik::win {

inline std::wstring Wide(std::string_view utf8) {
    const std::u16string u16 = base::ToUtf16(utf8);
    return std::wstring(u16.begin(), u16.end());
}

inline std::string Utf8(std::wstring_view utf16) {
    return base::ToUtf8(std::u16string(utf16.begin(), utf16.end()));
}

}  // namespace orvik::win
