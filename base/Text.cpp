/*
 * ASCII-only case mapping and trimming. The trims return views into the caller's text, so they
 * stay valid only as long as that text does.
 */
#include "base/Text.h"

#include <algorithm>

namespace orvik::base {

namespace {

char UpperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

template <class IsTrimmed>
std::string_view TrimWith(std::string_view text, IsTrimmed isTrimmed) {
    while (!text.empty() && isTrimmed(text.front())) text.remove_prefix(1);
    while (!text.empty() && isTrimmed(text.back())) text.remove_suffix(1);
    return text;
}

}  // namespace

std::string ToUpper(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), UpperAscii);
    return out;
}

// The four-iterator std::equal returns false for different lengths.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char x, char y) { return UpperAscii(x) == UpperAscii(y); });
}

std::string_view TrimBlanks(std::string_view text) {
    return TrimWith(text, [](char c) { return c == ' ' || c == '\t'; });
}

std::string_view TrimSpaceAndControls(std::string_view text) {
    // Covers bytes 0x00 to 0x20; bytes from 0x80, such as UTF-8 lead bytes, are kept.
    return TrimWith(text, [](char c) { return static_cast<unsigned char>(c) <= ' '; });
}

}  // namespace orvik::base
