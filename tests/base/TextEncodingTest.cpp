// One table of code-page cases for whichever platform twin is built (iconv on POSIX,
// MultiByteToWideChar / WideCharToMultiByte on Windows): both must give these very bytes.
#include "base/TextEncoding.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace orvik::base {
namespace {

// One conversion case: UTF-8 text and the bytes it must become in the given Windows code page
// number.
struct CodePageCase {
    const char* name;
    int codePage;
    std::string utf8;
    std::optional<std::string> bytes;  // nothing: the text has no code of its own there
};

const CodePageCase kCodePageCases[] = {
    {"ascii", 932, "Layer_0 \\ ~", "Layer_0 \\ ~"},
    {"hiragana", 932, "あ", "\x82\xA0"},
    {"kanji", 932, "求積表", "\x8B\x81\x90\xCF\x95\x5C"},
    {"half-width katakana", 932, "ｱｲ", "\xB1\xB2"},
    {"full-width tilde", 932, "～", "\x81\x60"},
    {"circled digit", 932, "①", "\x87\x40"},
    {"multiplication sign", 932, "×", "\x81\x7E"},
    {"IBM extension kanji", 932, "髙", "\xFB\xFC"},
    {"yen sign has no code of its own", 932, "¥", std::nullopt},
    {"wave dash reads back as another", 932, "〜", std::nullopt},
    {"e acute not in Shift_JIS", 932, "é", std::nullopt},
    {"simplified Chinese", 936, "中文", "\xD6\xD0\xCE\xC4"},
    {"traditional Chinese", 950, "中文", "\xA4\xA4\xA4\xE5"},
    {"Korean", 949, "한", "\xC7\xD1"},
    {"Western", 1252, "é€Ÿ", "\xE9\x80\x9F"},
    {"Cyrillic", 1251, "Ж", "\xC6"},
    {"Central European", 1250, "ř", "\xF8"},
    {"kanji in Western", 1252, "漢", std::nullopt},
};

TEST(CodePages, SameBytesOnEveryPlatform) {
    for (const CodePageCase& c : kCodePageCases) {
        SCOPED_TRACE(c.name);
        CodePageConverter converter(c.codePage);
        // Encode gives nullopt when a character has no code of its own in the page, as é has none
        // in 932.
        EXPECT_EQ(converter.Encode(c.utf8), c.bytes);
        // Only texts that encode are decoded back, and they must come back unchanged, so each such
        // row checks a full round trip.
        if (c.bytes) {
            EXPECT_EQ(converter.Decode(*c.bytes), std::optional<std::string>(c.utf8));
        }
    }
}

TEST(CodePages, InvalidBytesAndTextFail) {
    CodePageConverter shiftJis(932);
    EXPECT_EQ(shiftJis.Decode("\x82\xA0\x82"), std::nullopt) << "a lead byte cut short";
    EXPECT_EQ(shiftJis.Encode("\xE3\x81"), std::nullopt) << "malformed UTF-8";
    // A negative code page number is refused when the converter is built, with runtime_error.
    EXPECT_THROW(CodePageConverter(-5), std::runtime_error);
}

// Texts pass through ASCII unconverted, so a code page that reads ASCII bytes as other
// characters would not read back what it wrote.
TEST(CodePages, OnlyCodePagesThatKeepAsciiAreTaken) {
    for (int codePage : {1025 /* EBCDIC Cyrillic */, 1200 /* UTF-16 */, 50220 /* ISO-2022-JP */}) {
        SCOPED_TRACE(codePage);
        EXPECT_THROW(CodePageConverter{codePage}, std::runtime_error);
    }
    // These code pages keep ASCII and must construct without throwing.
    for (int codePage : {932, 936, 1251, 1252}) EXPECT_NO_THROW(CodePageConverter{codePage}) << codePage;
}

// One file-decoding case, run through DecodeToUtf8 and, when lossless, back through
// EncodeFromUtf8.
struct FileTextCase {
    const char* name;
    TextEncoding encoding;
    std::string bytes;  // without byte-order mark
    std::string utf8;
    // Whether decoding had to replace something; such text is not expected to encode back to the
    // same bytes.
    bool lossy;
};

const FileTextCase kFileTextCases[] = {
    {"Shift_JIS", TextEncoding::Cp932, "\x95\xD3=\x82\xA0", "辺=あ", false},
    {"Shift_JIS, one bad character kept apart", TextEncoding::Cp932, "\x82\xA0\x82", "あ\xEF\xBF\xBD", true},
    {"UTF-16LE with a surrogate pair", TextEncoding::Utf16LE, std::string("\x42\x30=\x00\x3D\xD8\x00\xDE", 8), "あ=😀", false},
    {"UTF-16BE", TextEncoding::Utf16BE, std::string("\x30\x42\x00=", 4), "あ=", false},
    {"UTF-16LE, unpaired surrogate", TextEncoding::Utf16LE, std::string("\x3D\xD8\x41\x00", 4), "\xEF\xBF\xBD" "A", true},
    {"UTF-16LE, odd byte at the end", TextEncoding::Utf16LE, std::string("\x41\x00\x42", 3), "A\xEF\xBF\xBD", true},
    {"UTF-8, bad byte", TextEncoding::Utf8, "a\xFF" "b", "a\xEF\xBF\xBD" "b", true},
};

TEST(FileText, DecodesEachEncodingAndMarksLoss) {
    for (const FileTextCase& c : kFileTextCases) {
        SCOPED_TRACE(c.name);
        // Decoding does not fail outright: it returns text plus a lossy flag, and replaces what it
        // cannot read.
        const Decoded decoded = DecodeToUtf8(c.bytes, c.encoding);
        EXPECT_EQ(decoded.text, c.utf8);
        EXPECT_EQ(decoded.lossy, c.lossy);
        // Only lossless rows round-trip, since a replaced character cannot give back the bytes it
        // stood for.
        if (!c.lossy) {
            EXPECT_EQ(EncodeFromUtf8(c.utf8, c.encoding), std::optional<std::string>(c.bytes));
        }
    }
}

TEST(FileText, DetectsTheEncodingOfAFile) {
    // A byte-order mark decides first: the UTF-8 mark gives Utf8Bom, FF FE little-endian UTF-16,
    // FE FF big-endian.
    EXPECT_EQ(DetectEncoding("\xEF\xBB\xBFx"), TextEncoding::Utf8Bom);
    EXPECT_EQ(DetectEncoding("\xFF\xFEx\x00"), TextEncoding::Utf16LE);
    EXPECT_EQ(DetectEncoding("\xFE\xFF\x00x"), TextEncoding::Utf16BE);
    // Valid UTF-8 without a mark is Utf8, kept apart from Utf8Bom.
    EXPECT_EQ(DetectEncoding("辺=1"), TextEncoding::Utf8);
    // Bytes with no mark that are not valid UTF-8 are taken as Cp932 here.
    EXPECT_EQ(DetectEncoding("\x95\xD3=1"), TextEncoding::Cp932);
}

}  // namespace
}  // namespace orvik::base
