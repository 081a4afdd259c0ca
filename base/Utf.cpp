/*
 * Decodes, validates and encodes UTF-8 one code point at a time, and converts between UTF-8 and
 * UTF-16. ReadUtf8 is the single strict decoder: IsValidUtf8 and ReadUtf8Lossy build on it, and
 * ToUtf16 uses the lossy form. ToUtf8 goes the other way through AppendUtf8. Malformed input never
 * stops a conversion; it becomes U+FFFD.
 */
#include "base/Utf.h"

namespace orvik::base {

// Needs a non-empty s, since s[0] is read unchecked. The lead byte sets the length and its payload
// bits, and each continuation byte adds 6 bits. Example: C3 A9 gives 0xC3 & 0x1F = 3, then (3 <<
// 6) | 0x29 = 0xE9.
std::size_t ReadUtf8(std::string_view s, char32_t& cp) {
    const auto lead = static_cast<unsigned char>(s[0]);
    std::size_t length = 0;
    if (lead < 0x80) {
        cp = lead;
        return 1;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2;
        cp = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        cp = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        cp = lead & 0x07;
    } else {
        // Stray continuation bytes (80–BF) and F8–FF are not lead bytes.
        return 0;
    }
    if (s.size() < length) return 0;
    for (std::size_t k = 1; k < length; ++k) {
        const auto c = static_cast<unsigned char>(s[k]);
        if ((c & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (c & 0x3F);
    }
    // Indexed by length, this rejects overlong forms: C0 80 decodes to 0, which is below 0x80. The
    // next checks reject F4 90 80 80 (above U+10FFFF) and ED A0 80 (the surrogate D800).
    static constexpr char32_t kMinimum[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kMinimum[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return length;
}

Utf8Step ReadUtf8Lossy(std::string_view s) {
    char32_t cp = 0;
    const std::size_t length = ReadUtf8(s, cp);
    // A malformed sequence counts as one byte, so the caller resynchronises at the very next byte.
    return length == 0 ? Utf8Step{kReplacementCharacter, 1, true} : Utf8Step{cp, length, false};
}

// Does no range check; a value above U+10FFFF would produce a wrong lead byte. Example: 0xE9 gives
// C3 A9.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Empty input counts as valid.
bool IsValidUtf8(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        char32_t cp = 0;
        const std::size_t length = ReadUtf8(s.substr(i), cp);
        if (length == 0) return false;
        i += length;
    }
    return true;
}

std::u16string ToUtf16(std::string_view utf8) {
    std::u16string out;
    // The UTF-8 size is an upper bound: each byte yields at most one UTF-16 unit, and a 4-byte
    // sequence yields two.
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const Utf8Step step = ReadUtf8Lossy(utf8.substr(i));
        const char32_t cp = step.cp;
        i += step.length;
        if (cp >= 0x10000) {
            // Example: U+1F600 − 0x10000 = 0xF600. Then 0xF600 >> 10 = 0x3D gives D83D, and 0xF600
            // & 0x3FF = 0x200 gives DE00.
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
        // Joins a pair only when a high surrogate is followed by a low one. Example: D83D DE00
        // gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. Any other surrogate is replaced.
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 &&
            utf16[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (utf16[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = kReplacementCharacter;
        }
        AppendUtf8(out, cp);
    }
    return out;
}

}  // namespace orvik::base
