#include "app/TextEncoding.h"

#include "app/Utf.h"

#include <iconv.h>

#include <cerrno>
#include <stdexcept>

namespace orvik::app {

namespace {

const char* IconvName(TextEncoding encoding) {
    switch (encoding) {
        case TextEncoding::Utf16LE: return "UTF-16LE";
        case TextEncoding::Utf16BE: return "UTF-16BE";
        case TextEncoding::Cp932: return "CP932";
        case TextEncoding::Utf8:
        case TextEncoding::Utf8Bom: break;
    }
    return "UTF-8";
}

class Converter {
public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {
        if (cd_ == reinterpret_cast<iconv_t>(-1)) {
            throw std::runtime_error(std::string("iconv cannot convert ") + from + " to " + to);
        }
    }
    ~Converter() { iconv_close(cd_); }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Converts as much as possible into out; returns false on an invalid or incomplete
    // sequence, with in/left pointing at it.
    bool Run(const char*& in, std::size_t& left, std::string& out) {
        char buffer[4096];
        while (left > 0) {
            char* dst = buffer;
            std::size_t room = sizeof buffer;
            char* src = const_cast<char*>(in);  // iconv's signature, it does not write
            const std::size_t result = iconv(cd_, &src, &left, &dst, &room);
            const int error = errno;
            in = src;
            out.append(buffer, static_cast<std::size_t>(dst - buffer));
            if (result != static_cast<std::size_t>(-1)) continue;
            if (error == E2BIG) continue;
            iconv(cd_, nullptr, nullptr, nullptr, nullptr);  // reset the shift state
            return false;
        }
        char* dst = buffer;
        std::size_t room = sizeof buffer;
        iconv(cd_, nullptr, nullptr, &dst, &room);
        out.append(buffer, static_cast<std::size_t>(dst - buffer));
        return true;
    }

private:
    iconv_t cd_;
};

}  // namespace

TextEncoding DetectEncoding(std::string_view bytes) {
    if (bytes.starts_with("\xEF\xBB\xBF")) return TextEncoding::Utf8Bom;
    if (bytes.starts_with("\xFF\xFE")) return TextEncoding::Utf16LE;
    if (bytes.starts_with("\xFE\xFF")) return TextEncoding::Utf16BE;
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
    Converter converter("UTF-8", IconvName(encoding));
    Decoded decoded;
    const char* in = bytes.data();
    std::size_t left = bytes.size();
    const std::size_t unit = static_cast<std::size_t>(CodeUnitSize(encoding));
    while (!converter.Run(in, left, decoded.text)) {
        decoded.text += "\xEF\xBF\xBD";  // U+FFFD
        decoded.lossy = true;
        const std::size_t skip = left < unit ? left : unit;
        in += skip;
        left -= skip;
    }
    return decoded;
}

std::optional<std::string> EncodeFromUtf8(std::string_view text, TextEncoding encoding) {
    Converter converter(IconvName(encoding), "UTF-8");
    std::string out;
    const char* in = text.data();
    std::size_t left = text.size();
    if (!converter.Run(in, left, out)) return std::nullopt;
    return out;
}

}  // namespace orvik::app
