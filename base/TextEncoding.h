// Character encodings: the ones a settings file may use, and the Windows code pages of drawing
// files (932 Shift_JIS, 936 GBK, 949, 950 Big5, 1250–1258, …).
//
// The conversions of a code page are the platform's (iconv on POSIX, MultiByteToWideChar and
// WideCharToMultiByte on Windows, in TextEncodingPosix.cpp / TextEncodingWindows.cpp); both give
// the same bytes for the same text. Everything else here is portable.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace orvik::base {

enum class TextEncoding {
    Utf8,     // no byte-order mark
    Utf8Bom,
    Utf16LE,  // with byte-order mark
    Utf16BE,  // with byte-order mark
    Cp932,    // Shift_JIS as Windows writes it
};

// The encoding of a file's bytes: a byte-order mark names it; otherwise valid UTF-8 is UTF-8
// and anything else is taken as CP932.
TextEncoding DetectEncoding(std::string_view bytes);

// The byte-order mark written at the start of a file in this encoding ("" for none).
std::string_view ByteOrderMark(TextEncoding encoding);

// Bytes of one code unit (2 for UTF-16, else 1).
int CodeUnitSize(TextEncoding encoding);

struct Decoded {
    std::string text;    // UTF-8
    bool lossy = false;  // some bytes could not be decoded and became U+FFFD
};

// Decodes bytes (without byte-order mark) to UTF-8; undecodable bytes become U+FFFD.
Decoded DecodeToUtf8(std::string_view bytes, TextEncoding encoding);

// Encodes UTF-8 text; nullopt when a character has no code in the encoding.
std::optional<std::string> EncodeFromUtf8(std::string_view text, TextEncoding encoding);

// One Windows code page in both directions. Strict: invalid bytes or a character without a
// code of its own fail (no replacement characters, no best-fit look-alikes).
class CodePageConverter {
public:
    // std::runtime_error when the platform does not know the code page or when its bytes below
    // 0x80 are not ASCII (EBCDIC, UTF-16, ISO-2022): texts pass through ASCII unconverted.
    explicit CodePageConverter(int codePage);
    CodePageConverter(CodePageConverter&&) noexcept;
    CodePageConverter& operator=(CodePageConverter&&) noexcept;
    ~CodePageConverter();

    int CodePage() const { return codePage_; }
    // Bytes → UTF-8; nothing when a byte sequence is not valid in the code page.
    std::optional<std::string> Decode(std::string_view bytes);
    // UTF-8 → bytes; nothing when the text is not valid UTF-8 or a character has no code that
    // reads back as that character.
    std::optional<std::string> Encode(std::string_view utf8);

private:
    struct Platform;  // the platform's converter (one per twin)
    std::optional<std::string> PlatformDecode(std::string_view bytes);
    std::optional<std::string> PlatformEncode(std::string_view utf8);
    void RequireAsciiCompatible();

    int codePage_;
    std::unique_ptr<Platform> platform_;
};

}  // namespace orvik::base
