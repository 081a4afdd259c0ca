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

}  // namespace
}  // namespace orvik::cad::dxf
