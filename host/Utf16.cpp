/*
 * Converts text between UTF-8 and UTF-16, decoding with app::ReadUtf8 and encoding with
 * app::AppendUtf8. Code points above U+FFFF travel as surrogate pairs, and malformed input in
 * either direction becomes U+FFFD.
 */
#include "host/Utf16.h"

#include "app/Utf.h"

namespace orvik::host {

std::u16string ToUtf16(std::string_view utf8) {
    std::u16string out;
    // The reserve always suffices, since no UTF-8 byte sequence, valid or not, yields more UTF-16
    // units than it has bytes.
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        // Invalid input yields U+FFFD and skips one byte.
        char32_t cp = 0;
        std::size_t length = app::ReadUtf8(utf8.substr(i), cp);
        if (length == 0) {
            cp = app::kReplacementCharacter;
            length = 1;
        }
        i += length;
        if (cp >= 0x10000) {
            // For U+1F600, cp - 0x10000 is 0xF600, giving high 0xD83D and low 0xDE00.
            out += static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
        } else {
            out += static_cast<char16_t>(cp);
        }
    }
    return out;
}

std::string ToUtf8(std::u16string_view utf16) {
    std::string out;
    out.reserve(utf16.size());
    for (std::size_t i = 0; i < utf16.size(); ++i) {
        char32_t cp = utf16[i];
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 &&
            utf16[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (utf16[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = app::kReplacementCharacter;
        }
        app::AppendUtf8(out, cp);
    }
    return out;
}

}  // namespace orvik::host
