// The character encodings a settings file may use, and conversion to and from UTF-8 through
// the C library's iconv.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace orvik::app {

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

}  // namespace orvik::app
