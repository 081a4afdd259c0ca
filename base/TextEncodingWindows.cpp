// Code pages through MultiByteToWideChar and WideCharToMultiByte.
#include <windows.h>

#include <stdexcept>

#include "base/TextEncoding.h"
#include "base/Utf.h"

namespace orvik::base {

// Keeps the code page as the UINT the Win32 calls take, so every call passes it unchanged.
struct CodePageConverter::Platform {
    UINT codePage;
};

CodePageConverter::CodePageConverter(int codePage)
    : codePage_(codePage), platform_(new Platform{static_cast<UINT>(codePage)}) {
    // Zero and negative numbers are refused before the cast result is checked, since a negative
    // int would otherwise turn into a large unrelated UINT.
    if (codePage <= 0 || !IsValidCodePage(platform_->codePage))
        throw std::runtime_error("code page CP" + std::to_string(codePage) + " is not available");
    RequireAsciiCompatible();
}

CodePageConverter::CodePageConverter(CodePageConverter&&) noexcept = default;
CodePageConverter& CodePageConverter::operator=(CodePageConverter&&) noexcept = default;
CodePageConverter::~CodePageConverter() = default;

// Works in two passes: a first call with no buffer returns the UTF-16 length, and a second call
// fills the buffer. MB_ERR_INVALID_CHARS turns bytes that are invalid in the page into a failure
// (nullopt) instead of substituted characters.
std::optional<std::string> CodePageConverter::PlatformDecode(std::string_view bytes) {
    // Empty input returns early because a zero length makes the API fail, and that would read as
    // an error.
    if (bytes.empty()) return std::string();
    const int size = static_cast<int>(bytes.size());
    const int units = MultiByteToWideChar(platform_->codePage, MB_ERR_INVALID_CHARS, bytes.data(), size, nullptr, 0);
    if (units <= 0) return std::nullopt;
    std::u16string wide(static_cast<std::size_t>(units), u'\0');
    MultiByteToWideChar(platform_->codePage, MB_ERR_INVALID_CHARS, bytes.data(), size,
                        reinterpret_cast<wchar_t*>(wide.data()), units);
    return ToUtf8(wide);
}

// Malformed UTF-8 has already become U+FFFD in ToUtf16. WC_NO_BEST_FIT_CHARS together with
// usedDefault makes any character the page lacks (including that U+FFFD) fail as nullopt, instead
// of mapping it to a look-alike or to the default character.
std::optional<std::string> CodePageConverter::PlatformEncode(std::string_view utf8) {
    if (utf8.empty()) return std::string();
    const std::u16string wide = ToUtf16(utf8);
    const auto* units = reinterpret_cast<const wchar_t*>(wide.data());
    const int count = static_cast<int>(wide.size());
    BOOL usedDefault = FALSE;
    const int size = WideCharToMultiByte(platform_->codePage, WC_NO_BEST_FIT_CHARS, units, count, nullptr, 0,
                                         nullptr, &usedDefault);
    if (size <= 0 || usedDefault) return std::nullopt;
    std::string bytes(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(platform_->codePage, WC_NO_BEST_FIT_CHARS, units, count, bytes.data(), size, nullptr,
                        &usedDefault);
    // Checked again because the filling pass reports substitution on its own.
    if (usedDefault) return std::nullopt;
    return bytes;
}

}  // namespace orvik::base
