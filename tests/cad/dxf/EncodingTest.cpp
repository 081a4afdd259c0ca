// Text in code-page files: the code page first, then \U+XXXX escapes, both ways.
#include <gtest/gtest.h>

#include "cad/dxf/DxfEncoding.h"
#include "cad/dxf/DxfFile.h"

namespace orvik::cad::dxf {
namespace {

TEST(TextCodec, Cp932BothWaysWithEscapesForWhatItLacks)
{
    TextCodec cp932 = TextCodec::CodePage(932);
    // "求積" in Shift_JIS, then an escape for 한 (not in CP932).
    const std::string raw = "\x8B\x81\x90\xCF\\U+D55C";
    EXPECT_EQ(cp932.Decode(raw).value(), "求積한");
    EXPECT_EQ(cp932.Encode("求積한"), raw);
    EXPECT_EQ(cp932.Encode("A😀"), "A\\U+D83D\\U+DE00");
    EXPECT_EQ(cp932.Decode("A\\U+D83D\\U+DE00").value(), "A😀");
    // A backslash that is no escape stays as it is.
    EXPECT_EQ(cp932.Decode("\\P\\U+12").value(), "\\P\\U+12");
    EXPECT_FALSE(cp932.Decode("\x81").has_value());  // a lead byte without its trail byte
    // × has no byte form that reads back as itself: it travels as an escape and comes back.
    EXPECT_EQ(cp932.Decode(cp932.Encode("3×4")).value(), "3×4");
}

TEST(TextCodec, Cp1252AndUtf8)
{
    TextCodec cp1252 = TextCodec::CodePage(CodePageNumber("ANSI_1252").value());
    EXPECT_EQ(cp1252.Decode("caf\xE9").value(), "café");
    EXPECT_EQ(cp1252.Encode("café 求"), "caf\xE9 \\U+6C42");
    TextCodec utf8 = TextCodec::Utf8();
    EXPECT_EQ(utf8.Decode("求積").value(), "求積");
    EXPECT_EQ(utf8.Decode("\\U+6C42").value(), "\\U+6C42");  // R2007+ keeps escapes as text
    EXPECT_FALSE(utf8.Decode("\xC3").has_value());
    EXPECT_EQ(CodePageNumber("ansi_932").value(), 932);
    EXPECT_FALSE(CodePageNumber("KLINGON").has_value());
}

TEST(TextCodec, Cp932DrawingRoundTripsItsBytes)
{
    const std::string bytes =
        "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1015\n  9\n$DWGCODEPAGE\n  3\nANSI_932\n  0\nENDSEC\n"
        "  0\nSECTION\n  2\nENTITIES\n  0\nTEXT\n  5\n20\n  8\n\x8B\x81\x90\xCF\n 10\n0.0\n 20\n0.0\n 40\n1.0\n"
        "  1\n\x8E\x4F\x8E\xCE\\U+D55C\n  0\nENDSEC\n  0\nEOF\n";
    const Drawing d = ReadDxf(bytes, "cp932.dxf");
    ASSERT_EQ(d.entities.size(), 1u);
    EXPECT_EQ(d.entities[0].layer, "求積");
    EXPECT_EQ(std::get<TextGeom>(d.entities[0].geometry).text, "三斜한");
    const std::string written = WriteDxf(d);
    EXPECT_NE(written.find("  8\n\x8B\x81\x90\xCF\n"), std::string::npos);
    EXPECT_NE(written.find("  1\n\x8E\x4F\x8E\xCE\\U+D55C\n"), std::string::npos);
}

// A CP1252 file is read as such because one text is not UTF-8 ("caf\xE9"). Once that text is
// gone, the rest ("Ã©", bytes C3 A9) would read as the UTF-8 "é": the file is written with
// escapes instead, and reads back as it was.
TEST(TextCodec, Cp1252TextsThatLookLikeUtf8ReadBackAsTheyWere)
{
    const std::string bytes =
        "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1015\n  9\n$DWGCODEPAGE\n  3\nANSI_1252\n  0\nENDSEC\n"
        "  0\nSECTION\n  2\nENTITIES\n"
        "  0\nTEXT\n  5\n20\n  8\n\xC3\xA9\n 10\n0.0\n 20\n0.0\n 40\n1.0\n  1\n\xC3\xA9\n"
        "  0\nTEXT\n  5\n21\n  8\n0\n 10\n0.0\n 20\n0.0\n 40\n1.0\n  1\ncaf\xE9\n"
        "  0\nENDSEC\n  0\nEOF\n";
    Drawing d = ReadDxf(bytes, "cp1252.dxf");
    ASSERT_EQ(d.entities.size(), 2u);
    ASSERT_EQ(d.entities[0].layer, "\u00C3\u00A9");
    d.entities[1].erased = true;
    const Drawing again = ReadDxf(WriteDxf(d), "rewritten.dxf");
    ASSERT_EQ(again.entities.size(), 1u);
    EXPECT_EQ(again.entities[0].layer, "\u00C3\u00A9");
    EXPECT_EQ(std::get<TextGeom>(again.entities[0].geometry).text, "\u00C3\u00A9");
}

}  // namespace
}  // namespace orvik::cad::dxf
