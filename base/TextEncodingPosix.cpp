// Code pages through the C library's iconv.
#include <iconv.h>

#include <cerrno>
#include <stdexcept>

#include "base/TextEncoding.h"

namespace orvik::base {

namespace {

// iconv's name of a Windows code page.
std::string IconvName(int codePage) {
    // 936 and 950 get iconv's names GBK and BIG5; any other page becomes "CP" and its number, 932
    // giving "CP932".
    switch (codePage) {
        case 936: return "GBK";
        case 950: return "BIG5";
        default: return "CP" + std::to_string(codePage);
    }
}

class Iconv {
public:
    // iconv_open returns (iconv_t)-1 on failure; the message names whichever side is not UTF-8.
    Iconv(const std::string& to, const std::string& from) : cd_(iconv_open(to.c_str(), from.c_str())) {
        if (cd_ == reinterpret_cast<iconv_t>(-1))
            throw std::runtime_error("code page " + (to == "UTF-8" ? from : to) + " is not available");
    }
    ~Iconv() { iconv_close(cd_); }
    Iconv(const Iconv&) = delete;
    Iconv& operator=(const Iconv&) = delete;

    // The whole input converted, or nothing at the first invalid or incomplete sequence.
    std::optional<std::string> Convert(std::string_view input) {
        // Resets the shift state so nothing from an earlier, possibly failed, call carries over.
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        std::string out;
        char buffer[4096];
        char* in = const_cast<char*>(input.data());  // iconv's signature; it does not write
        std::size_t left = input.size();
        while (true) {
            char* dst = buffer;
            std::size_t room = sizeof buffer;
            // Converts through a 4096-byte buffer; E2BIG means the buffer is full, so its content
            // is kept and the loop goes on. Once the input is used up, the null-input call flushes
            // any closing shift sequence.
            const std::size_t result = left > 0 ? iconv(cd_, &in, &left, &dst, &room)
                                                : iconv(cd_, nullptr, nullptr, &dst, &room);
            const int error = errno;
            out.append(buffer, static_cast<std::size_t>(dst - buffer));
            if (result == static_cast<std::size_t>(-1)) {
                if (error == E2BIG) continue;
                return std::nullopt;
            }
            // Ends after a flush call that wrote nothing.
            if (left == 0 && dst == buffer) return out;
        }
    }

private:
    iconv_t cd_;
};

}  // namespace

struct CodePageConverter::Platform {
    Iconv toUtf8;
    Iconv fromUtf8;
};

CodePageConverter::CodePageConverter(int codePage)
    : codePage_(codePage),
      platform_(new Platform{{"UTF-8", IconvName(codePage)}, {IconvName(codePage), "UTF-8"}}) {
    // Runs after both descriptors are open; a throw here frees them through platform_.
    RequireAsciiCompatible();
}

// Defaulted here, where Platform is complete, since unique_ptr must be able to destroy it.
CodePageConverter::CodePageConverter(CodePageConverter&&) noexcept = default;
CodePageConverter& CodePageConverter::operator=(CodePageConverter&&) noexcept = default;
CodePageConverter::~CodePageConverter() = default;

std::optional<std::string> CodePageConverter::PlatformDecode(std::string_view bytes) {
    return platform_->toUtf8.Convert(bytes);
}

std::optional<std::string> CodePageConverter::PlatformEncode(std::string_view utf8) {
    return platform_->fromUtf8.Convert(utf8);
}

}  // namespace orvik::base
