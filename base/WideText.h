// UTF-8 (the program's text) to and from the UTF-16 of the wide Win32 and COM calls, where
// wchar_t is 16 bits. Invalid sequences become U+FFFD, as in base/Utf.h.
#pragma once

#include <string>
#include <string_view>

#include "base/Utf.h"

namespace orvik::base {

static_assert(sizeof(wchar_t) == 2, "the wide text of Windows");

inline std::wstring Wide(std::string_view utf8) {
    const std::u16string u16 = ToUtf16(utf8);
    return std::wstring(u16.begin(), u16.end());
}

inline std::string Utf8(std::wstring_view utf16) {
    return ToUtf8(std::u16string(utf16.begin(), utf16.end()));
}

}  // namespace orvik::base
