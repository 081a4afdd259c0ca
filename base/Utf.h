// UTF-8 code points one at a time, and UTF-8 ↔ UTF-16: the one reader and writer the settings
// files, the window-system text (UTF-16 on Windows) and the drawing files share.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace orvik::base {

constexpr char32_t kReplacementCharacter = 0xFFFD;

// Length of the UTF-8 sequence at the start of a non-empty `s`, with its code point in `cp`;
// 0 when the sequence is malformed, cut short, overlong, a surrogate or beyond U+10FFFF.
std::size_t ReadUtf8(std::string_view s, char32_t& cp);

// The code point at the start of a non-empty `s` and the bytes it takes; a malformed sequence
// reads as one byte of U+FFFD.
struct Utf8Step {
    char32_t cp;
    std::size_t length;
    bool malformed;
};
Utf8Step ReadUtf8Lossy(std::string_view s);

// Appends the UTF-8 bytes of `cp` (at most U+10FFFF).
void AppendUtf8(std::string& out, char32_t cp);

// True when `s` is well-formed UTF-8.
bool IsValidUtf8(std::string_view s);

// Invalid sequences (a malformed UTF-8 byte, an unpaired surrogate) become U+FFFD.
std::u16string ToUtf16(std::string_view utf8);
std::string ToUtf8(std::u16string_view utf16);

}  // namespace orvik::base
