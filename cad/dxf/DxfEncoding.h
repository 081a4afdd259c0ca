// Text encoding of DXF string values. R2007 and later files are UTF-8; older files use the code
// page named by $DWGCODEPAGE, with "\U+XXXX" escapes for characters outside it. In memory every
// string is UTF-8.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/TextEncoding.h"

namespace orvik::cad::dxf {

// Windows code page of a $DWGCODEPAGE value ("ANSI_932" → 932); nothing for an unknown name.
std::optional<int> CodePageNumber(std::string_view dwgCodePage);

// Whether a file of this code page whose texts are all valid UTF-8 is read as UTF-8: a
// single-byte code page. Double-byte ones can look like UTF-8 by chance, so they are trusted.
bool IsSingleByteCodePage(int codePage);

class TextCodec {
public:
    // Utf8: the file is R2007+; otherwise `codePage` is the file's code page (std::runtime_error
    // when the system lacks it).
    static TextCodec Utf8();
    // An old file whose texts are UTF-8 although it names a code page: UTF-8 bytes, with the
    // "\U+XXXX" escapes of old files decoded. Encoding writes every character beyond ASCII as
    // an escape, which readers show right whether they believe the code page or UTF-8.
    static TextCodec Utf8WithEscapes();
    static TextCodec CodePage(int codePage);
    TextCodec(TextCodec&&) noexcept;
    TextCodec& operator=(TextCodec&&) noexcept;
    ~TextCodec();

    // File bytes → UTF-8: the code page first, then "\U+XXXX" escapes. Nothing when the bytes
    // are not valid in the file's encoding.
    std::optional<std::string> Decode(std::string_view raw);
    // Decode in place; false (and `text` unspecified) when the bytes are not valid.
    bool DecodeInPlace(std::string& text);
    // UTF-8 → file bytes; characters the code page lacks become "\U+XXXX".
    std::string Encode(std::string_view utf8);

    bool IsUtf8() const { return impl_ == nullptr; }
    // Whether Encode can give other bytes than its input.
    bool Encodes() const { return impl_ != nullptr || escapes_; }

private:
    explicit TextCodec(std::unique_ptr<base::CodePageConverter> impl, bool escapes = true);
    std::unique_ptr<base::CodePageConverter> impl_;
    bool escapes_;  // "\U+XXXX" escapes are decoded
};

}  // namespace orvik::cad::dxf
