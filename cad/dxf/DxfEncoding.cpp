/*
 * Turns DXF string bytes into UTF-8 and UTF-8 back into file bytes. A TextCodec either holds a
 * code page converter or none, in which case the bytes are treated as UTF-8. "\U+XXXX" escapes,
 * including surrogate pairs, are decoded by DecodeEscapes in code-page mode and in UTF-8 mode when
 * escapes are on. AppendEscape writes them for characters the output cannot hold. CodePageNumber
 * and IsSingleByteCodePage read and classify code page names.
 */
#include "cad/dxf/DxfEncoding.h"

#include <charconv>

#include "base/Text.h"
#include "base/Utf.h"

namespace orvik::cad::dxf {

namespace {

bool IsAscii(std::string_view s)
{
    for (unsigned char c : s)
        if (c >= 0x80) return false;
    return true;
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "\U+XXXX" at s[i]: its code unit, or -1.
long EscapeAt(std::string_view s, std::size_t i)
{
    // Needs seven characters: a backslash, 'U' or 'u', '+' and four hex digits. "\U+00E9" gives
    // 0xE9.
    if (i + 7 > s.size() || s[i] != '\\' || (s[i + 1] != 'U' && s[i + 1] != 'u') || s[i + 2] != '+') return -1;
    long v = 0;
    for (std::size_t k = 3; k < 7; ++k) {
        const int d = HexDigit(s[i + k]);
        if (d < 0) return -1;
        v = v * 16 + d;
    }
    return v;
}

std::string DecodeEscapes(std::string_view s)
{
    if (s.find("\\U+") == std::string_view::npos && s.find("\\u+") == std::string_view::npos) return std::string(s);
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        long u = EscapeAt(s, i);
        // A backslash that does not start a full escape is kept as text.
        if (u < 0) { out += s[i++]; continue; }
        i += 7;
        char32_t cp = static_cast<char32_t>(u);
        // A high surrogate joins a following low one: \U+D83D\U+DE00 gives 0x10000 + (0x3D << 10)
        // + 0x200 = 0x1F600. A lone high or low surrogate becomes the replacement character, and
        // whatever follows a lone high one is read on its own.
        if (u >= 0xD800 && u <= 0xDBFF) {
            const long lo = EscapeAt(s, i);
            if (lo >= 0xDC00 && lo <= 0xDFFF) {
                cp = 0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (static_cast<char32_t>(lo) - 0xDC00);
                i += 7;
            } else {
                cp = base::kReplacementCharacter;
            }
        } else if (u >= 0xDC00 && u <= 0xDFFF) {
            cp = base::kReplacementCharacter;
        }
        base::AppendUtf8(out, cp);
    }
    return out;
}

void AppendEscape(std::string& out, char32_t cp)
{
    auto one = [&](unsigned v) {
        static constexpr char kHex[] = "0123456789ABCDEF";
        out += "\\U+";
        for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(v >> shift) & 0xF];
    };
    // Characters past 0xFFFF go out as a surrogate pair, the inverse of DecodeEscapes: 0x1F600
    // gives \U+D83D\U+DE00.
    if (cp >= 0x10000) {
        cp -= 0x10000;
        one(0xD800 + static_cast<unsigned>(cp >> 10));
        one(0xDC00 + static_cast<unsigned>(cp & 0x3FF));
    } else {
        one(static_cast<unsigned>(cp));
    }
}

}  // namespace

std::optional<int> CodePageNumber(std::string_view name)
{
    const std::string upper = base::ToUpper(base::TrimBlanks(name));
    if (upper == "DOS932" || upper == "SJIS") return 932;
    // Apart from the two aliases, only "ANSI_" followed by a positive number is recognised, after
    // upper-casing: "ansi_1252" gives 1252.
    if (!upper.starts_with("ANSI_")) return std::nullopt;
    const std::string_view number = std::string_view(upper).substr(5);
    int value = 0;
    const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (number.empty() || ec != std::errc() || end != number.data() + number.size() || value <= 0) return std::nullopt;
    return value;
}

bool IsSingleByteCodePage(int codePage)
{
    // False only for 932, 936, 949, 950 and 1361; every other number counts as single-byte.
    return codePage != 932 && codePage != 936 && codePage != 949 && codePage != 950 && codePage != 1361;
}

TextCodec::TextCodec(std::unique_ptr<base::CodePageConverter> impl, bool escapes)
    : impl_(std::move(impl)), escapes_(escapes)
{
}
TextCodec::TextCodec(TextCodec&&) noexcept = default;
TextCodec& TextCodec::operator=(TextCodec&&) noexcept = default;
TextCodec::~TextCodec() = default;

TextCodec TextCodec::Utf8() { return TextCodec(nullptr, false); }
TextCodec TextCodec::Utf8WithEscapes() { return TextCodec(nullptr, true); }

TextCodec TextCodec::CodePage(int codePage)
{
    return TextCodec(std::make_unique<base::CodePageConverter>(codePage));
}

std::optional<std::string> TextCodec::Decode(std::string_view raw)
{
    if (!impl_) {
        // Without a converter the bytes must be ASCII or valid UTF-8. Escapes are decoded only for
        // Utf8WithEscapes.
        if (!IsAscii(raw) && !base::IsValidUtf8(raw)) return std::nullopt;
        return escapes_ ? DecodeEscapes(raw) : std::string(raw);
    }
    // With a converter, ASCII bytes skip it. Escapes are then decoded whatever escapes_ says.
    if (IsAscii(raw)) return DecodeEscapes(raw);
    std::optional<std::string> out = impl_->Decode(raw);
    if (!out) return std::nullopt;
    return DecodeEscapes(*out);
}

bool TextCodec::DecodeInPlace(std::string& text)
{
    // ASCII text is rewritten only when escapes_ is set and a backslash appears.
    if (IsAscii(text)) {
        if (escapes_ && text.find('\\') != std::string::npos) text = DecodeEscapes(text);
        return true;
    }
    // Plain UTF-8 mode only validates, with no copy. On any failure `text` is left unchanged.
    if (!impl_ && !escapes_) return base::IsValidUtf8(text);
    auto decoded = Decode(text);
    if (!decoded) return false;
    text = std::move(*decoded);
    return true;
}

std::string TextCodec::Encode(std::string_view utf8)
{
    if (!Encodes() || IsAscii(utf8)) return std::string(utf8);
    std::string out;
    out.reserve(utf8.size() * 2);
    // Works one code point at a time. Without a converter, every non-ASCII character becomes an
    // escape.
    for (std::size_t i = 0; i < utf8.size();) {
        char32_t cp;
        std::size_t n = base::ReadUtf8(utf8.substr(i), cp);
        if (n == 0) {  // malformed input: keep the byte's code point as an escape
            // A stray byte C3 becomes \U+00C3.
            AppendEscape(out, static_cast<unsigned char>(utf8[i]));
            ++i;
            continue;
        }
        if (cp < 0x80) {
            out += static_cast<char>(cp);
            i += n;
            continue;
        }
        // A character without a code of its own in the code page travels as an escape.
        if (std::optional<std::string> bytes = impl_ ? impl_->Encode(utf8.substr(i, n)) : std::nullopt)
            out += *bytes;
        else
            AppendEscape(out, cp);
        i += n;
    }
    return out;
}

}  // namespace orvik::cad::dxf
