#include "cad/dxf/DxfEncoding.h"

#include "app/Utf.h"

#include <iconv.h>

#include <cerrno>
#include <cstdio>
#include <stdexcept>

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
        if (u < 0) { out += s[i++]; continue; }
        i += 7;
        char32_t cp = static_cast<char32_t>(u);
        if (u >= 0xD800 && u <= 0xDBFF) {
            const long lo = EscapeAt(s, i);
            if (lo >= 0xDC00 && lo <= 0xDFFF) {
                cp = 0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (static_cast<char32_t>(lo) - 0xDC00);
                i += 7;
            } else {
                cp = app::kReplacementCharacter;
            }
        } else if (u >= 0xDC00 && u <= 0xDFFF) {
            cp = app::kReplacementCharacter;
        }
        app::AppendUtf8(out, cp);
    }
    return out;
}

void AppendEscape(std::string& out, char32_t cp)
{
    char buf[16];
    auto one = [&](unsigned v) {
        std::snprintf(buf, sizeof buf, "\\U+%04X", v);
        out += buf;
    };
    if (cp >= 0x10000) {
        cp -= 0x10000;
        one(0xD800 + static_cast<unsigned>(cp >> 10));
        one(0xDC00 + static_cast<unsigned>(cp & 0x3FF));
    } else {
        one(static_cast<unsigned>(cp));
    }
}

}  // namespace

std::optional<std::string> IconvNameOfCodePage(std::string_view name)
{
    std::string upper;
    for (char c : name) upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    while (!upper.empty() && upper.back() == ' ') upper.pop_back();
    if (upper.rfind("ANSI_", 0) != 0) {
        if (upper == "DOS932" || upper == "SJIS") return "CP932";
        return std::nullopt;
    }
    const std::string number = upper.substr(5);
    if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
    if (number == "936") return "GBK";
    if (number == "950") return "BIG5";
    return "CP" + number;
}

struct TextCodec::Impl {
    iconv_t toUtf8;
    iconv_t fromUtf8;
    ~Impl()
    {
        iconv_close(toUtf8);
        iconv_close(fromUtf8);
    }
};

TextCodec::TextCodec(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
TextCodec::TextCodec(TextCodec&&) noexcept = default;
TextCodec& TextCodec::operator=(TextCodec&&) noexcept = default;
TextCodec::~TextCodec() = default;

TextCodec TextCodec::Utf8() { return TextCodec(nullptr); }

TextCodec TextCodec::CodePage(const std::string& iconvName)
{
    iconv_t to = iconv_open("UTF-8", iconvName.c_str());
    if (to == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("code page " + iconvName + " is not available");
    iconv_t from = iconv_open(iconvName.c_str(), "UTF-8");
    if (from == reinterpret_cast<iconv_t>(-1)) {
        iconv_close(to);
        throw std::runtime_error("code page " + iconvName + " is not available");
    }
    return TextCodec(std::unique_ptr<Impl>(new Impl{to, from}));
}

std::optional<std::string> TextCodec::Decode(std::string_view raw)
{
    if (!impl_) {
        if (IsAscii(raw) || app::IsValidUtf8(raw)) return std::string(raw);
        return std::nullopt;
    }
    if (IsAscii(raw)) return DecodeEscapes(raw);
    std::string out(raw.size() * 4, '\0');
    char* in = const_cast<char*>(raw.data());
    std::size_t inLeft = raw.size();
    char* dst = out.data();
    std::size_t outLeft = out.size();
    iconv(impl_->toUtf8, nullptr, nullptr, nullptr, nullptr);
    if (iconv(impl_->toUtf8, &in, &inLeft, &dst, &outLeft) == static_cast<std::size_t>(-1)) return std::nullopt;
    out.resize(out.size() - outLeft);
    return DecodeEscapes(out);
}

bool TextCodec::DecodeInPlace(std::string& text)
{
    if (IsAscii(text)) {
        if (impl_ && text.find('\\') != std::string::npos) text = DecodeEscapes(text);
        return true;
    }
    if (!impl_) return app::IsValidUtf8(text);
    auto decoded = Decode(text);
    if (!decoded) return false;
    text = std::move(*decoded);
    return true;
}

bool TextCodec::ReadsBackAs(std::string_view bytes, std::string_view utf8)
{
    char back[16];
    char* in = const_cast<char*>(bytes.data());
    std::size_t inLeft = bytes.size();
    char* dst = back;
    std::size_t outLeft = sizeof back;
    iconv(impl_->toUtf8, nullptr, nullptr, nullptr, nullptr);
    if (iconv(impl_->toUtf8, &in, &inLeft, &dst, &outLeft) == static_cast<std::size_t>(-1)) return false;
    return std::string_view(back, sizeof back - outLeft) == utf8;
}

std::string TextCodec::Encode(std::string_view utf8)
{
    if (!impl_ || IsAscii(utf8)) return std::string(utf8);
    std::string out;
    out.reserve(utf8.size() * 2);
    char buf[64];
    for (std::size_t i = 0; i < utf8.size();) {
        char32_t cp;
        std::size_t n = app::ReadUtf8(utf8.substr(i), cp);
        if (n == 0) {  // malformed input: keep the byte's code point as an escape
            AppendEscape(out, static_cast<unsigned char>(utf8[i]));
            ++i;
            continue;
        }
        if (cp < 0x80) {
            out += static_cast<char>(cp);
            i += n;
            continue;
        }
        char* in = const_cast<char*>(utf8.data() + i);
        std::size_t inLeft = n;
        char* dst = buf;
        std::size_t outLeft = sizeof buf;
        iconv(impl_->fromUtf8, nullptr, nullptr, nullptr, nullptr);
        const bool converted = iconv(impl_->fromUtf8, &in, &inLeft, &dst, &outLeft) != static_cast<std::size_t>(-1);
        const std::string_view bytes(buf, sizeof buf - outLeft);
        // Some code-page tables map a character to bytes that read back as another one
        // (CP932: U+00D7 → 0xD7, which is ﾗ); such a character travels as an escape.
        if (converted && ReadsBackAs(bytes, utf8.substr(i, n)))
            out += bytes;
        else
            AppendEscape(out, cp);
        i += n;
    }
    return out;
}

}  // namespace orvik::cad::dxf
