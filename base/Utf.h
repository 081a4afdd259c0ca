// UTF-8 code points one at a time: the one reader and writer the settings files, the window-system
// text and the drawing files share.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace orvik::app {

constexpr char32_t kReplacementCharacter = 0xFFFD;

// Length of the UTF-8 sequence at the start of a non-empty `s`, with its code point in `cp`;
// 0 when the sequence is malformed, cut short, overlong, a surrogate or beyond U+10FFFF.
std::size_t ReadUtf8(std::string_view s, char32_t& cp);

// Appends the UTF-8 bytes of `cp` (at most U+10FFFF).
void AppendUtf8(std::string& out, char32_t cp);

// True when `s` is well-formed UTF-8.
bool IsValidUtf8(std::string_view s);

}  // namespace orvik::app
