/*
 * Detects, decodes and encodes the settings-file encodings. UTF-8 and UTF-16 are converted here,
 * while CP932 goes through CodePageConverter, whose platform calls are checked to keep ASCII and
 * whose encodings are checked by decoding them back. Decoding never fails but reports loss,
 * putting U+FFFD for bad input; encoding returns nothing for invalid UTF-8 or for a character the
 * code page lacks.
 */
#include "base/TextEncoding.h"

#include <stdexcept>
#include <string>

#include "base/Utf.h"

namespace orvik::base {

namespace {

constexpr int kShiftJis = 932;

// Lead bytes of Shift_JIS (CP932) double-byte characters.
bool IsShiftJisLead(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

Decoded DecodeUtf8Lossy(std::string_view bytes) {
    Decoded decoded;
    for (std::size_t i = 0; i < bytes.size();) {
        // Advances by the length ReadUtf8Lossy reports and sets lossy once any step reports
        // malformed input.
        const auto [cp, length, malformed] = ReadUtf8Lossy(bytes.substr(i));
        decoded.lossy = decoded.lossy || malformed;
        AppendUtf8(decoded.text, cp);
        i += length;
    }
    return decoded;
}

Decoded DecodeUtf16Lossy(std::string_view bytes, bool bigEndian) {
    std::u16string units;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        // Example: big-endian bytes 0x00 0x41 give lo 0x41 and hi 0x00, the unit U+0041.
        const auto lo = static_cast<unsigned char>(bytes[i + (bigEndian ? 1 : 0)]);
        const auto hi = static_cast<unsigned char>(bytes[i + (bigEndian ? 0 : 1)]);
        units += static_cast<char16_t>(lo | (hi << 8));
    }
    Decoded decoded{ToUtf8(units), false};
    // ToUtf8 turned each unpaired surrogate into U+FFFD.
    for (std::size_t i = 0; i < units.size(); ++i) {
        const bool high = units[i] >= 0xD800 && units[i] <= 0xDBFF;
        const bool low = units[i] >= 0xDC00 && units[i] <= 0xDFFF;
        // A high surrogate followed by a low one is a pair and both are skipped; any other
        // surrogate marks the text lossy.
        const bool paired = high && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF;
        if (paired) ++i;
        else if (high || low) decoded.lossy = true;
    }
    // A trailing odd byte cannot form a unit; the loop above left it out.
    if (bytes.size() % 2 != 0) {
        decoded.text += "\xEF\xBF\xBD";
        decoded.lossy = true;
    }
    return decoded;
}

std::string EncodeUtf16(std::string_view utf8, bool bigEndian) {
    std::string out;
    // Writes no byte-order mark; ByteOrderMark gives it separately.
    for (char16_t unit : ToUtf16(utf8)) {
        const char lo = static_cast<char>(unit & 0xFF), hi = static_cast<char>(unit >> 8);
        out += bigEndian ? hi : lo;
        out += bigEndian ? lo : hi;
    }
    return out;
}

// Shift_JIS character by character, so that one bad character costs only itself.
Decoded DecodeShiftJisLossy(std::string_view bytes) {
    CodePageConverter converter(kShiftJis);
    if (std::optional<std::string> whole = converter.Decode(bytes)) return {std::move(*whole), false};
    Decoded decoded{std::string(), true};
    // Reached only when the whole text failed. A lead byte with a byte after it is tried as a
    // pair; on failure one U+FFFD is written and only the lead byte is skipped, so its second byte
    // is tried again as a character of its own.
    for (std::size_t i = 0; i < bytes.size();) {
        const std::size_t n = IsShiftJisLead(static_cast<unsigned char>(bytes[i])) && i + 1 < bytes.size() ? 2 : 1;
        if (std::optional<std::string> one = converter.Decode(bytes.substr(i, n))) {
            decoded.text += *one;
            i += n;
        } else {
            decoded.text += "\xEF\xBF\xBD";
            i += 1;
        }
    }
    return decoded;
}

}  // namespace

TextEncoding DetectEncoding(std::string_view bytes) {
    if (bytes.starts_with("\xEF\xBB\xBF")) return TextEncoding::Utf8Bom;
    if (bytes.starts_with("\xFF\xFE")) return TextEncoding::Utf16LE;
    if (bytes.starts_with("\xFE\xFF")) return TextEncoding::Utf16BE;
    // The UTF-8 mark is tested before the UTF-16 ones; without a mark, any text that is not valid
    // UTF-8 falls to CP932.
    return IsValidUtf8(bytes) ? TextEncoding::Utf8 : TextEncoding::Cp932;
}

std::string_view ByteOrderMark(TextEncoding encoding) {
    switch (encoding) {
        case TextEncoding::Utf8Bom: return "\xEF\xBB\xBF";
        case TextEncoding::Utf16LE: return "\xFF\xFE";
        case TextEncoding::Utf16BE: return "\xFE\xFF";
        case TextEncoding::Utf8:
        case TextEncoding::Cp932: break;
    }
    return "";
}

int CodeUnitSize(TextEncoding encoding) {
    return encoding == TextEncoding::Utf16LE || encoding == TextEncoding::Utf16BE ? 2 : 1;
}

Decoded DecodeToUtf8(std::string_view bytes, TextEncoding encoding) {
    switch (encoding) {
        case TextEncoding::Utf16LE: return DecodeUtf16Lossy(bytes, false);
        case TextEncoding::Utf16BE: return DecodeUtf16Lossy(bytes, true);
        case TextEncoding::Cp932: return DecodeShiftJisLossy(bytes);
        case TextEncoding::Utf8:
        case TextEncoding::Utf8Bom: break;
    }
    return DecodeUtf8Lossy(bytes);
}

std::optional<std::string> EncodeFromUtf8(std::string_view text, TextEncoding encoding) {
    if (!IsValidUtf8(text)) return std::nullopt;
    switch (encoding) {
        case TextEncoding::Utf16LE: return EncodeUtf16(text, false);
        case TextEncoding::Utf16BE: return EncodeUtf16(text, true);
        // A new converter each call; its constructor throws std::runtime_error when the platform
        // lacks CP932.
        case TextEncoding::Cp932: return CodePageConverter(kShiftJis).Encode(text);
        case TextEncoding::Utf8:
        case TextEncoding::Utf8Bom: break;
    }
    return std::string(text);
}

void CodePageConverter::RequireAsciiCompatible() {
    std::string ascii;
    // Bytes 0x01 to 0x7F must map to themselves in both directions; that is what lets Decode
    // return pure ASCII input without asking the platform.
    for (int c = 1; c < 0x80; ++c) ascii += static_cast<char>(c);
    if (PlatformDecode(ascii) != ascii || PlatformEncode(ascii) != ascii)
        throw std::runtime_error("code page CP" + std::to_string(codePage_) + " does not keep ASCII");
}

std::optional<std::string> CodePageConverter::Decode(std::string_view bytes) {
    bool ascii = true;
    for (char c : bytes) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    if (ascii) return std::string(bytes);
    return PlatformDecode(bytes);
}

std::optional<std::string> CodePageConverter::Encode(std::string_view utf8) {
    if (!IsValidUtf8(utf8)) return std::nullopt;
    std::optional<std::string> bytes = PlatformEncode(utf8);
    // Some tables map a character to bytes that read back as another one (CP932 in iconv:
    // U+00D7 → 0xD7, which is ﾗ); such a character has no code here.
    if (!bytes || PlatformDecode(*bytes) != std::optional<std::string>(utf8)) return std::nullopt;
    return bytes;
}

}  // namespace orvik::base
