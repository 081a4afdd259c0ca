// Values no reader would take back if written as they are: line breaks inside a value, header
// values the group cannot hold, and the file named when the binary form refuses a value.
#include <gtest/gtest.h>

#include <string>

#include "cad/dxf/DxfBinary.h"
#include "cad/dxf/DxfFile.h"
#include "tests/cad/dxf/Oracle.h"

namespace orvik::cad::dxf {
namespace {

using namespace std::string_literals;
using testing::ScratchDir;

// An R2000 drawing of one line whose header holds `header` (groups as DXF text).
std::string DrawingText(const std::string& header)
{
    return "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n" + header +
           "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n0.0\n20\n0.0\n11\n1.0\n21\n1.0\n0\nENDSEC\n0\nEOF\n";
}

TEST(HostileValues, LineFeedsInsideValuesAreWrittenInCaretForm)
{
    Drawing d = ReadDxf(DrawingText(""), "lot.dxf");
    d.AddLayer("A\nB");
    AddText(d, "one\ntwo", {0, 0, 0}, 2.5, "A\nB");
    const std::string text = WriteDxf(d);
    EXPECT_NE(text.find("\nA^JB\n"), std::string::npos);
    EXPECT_NE(text.find("\none^Jtwo\n"), std::string::npos);
    // Both our readers take it, as text and as binary.
    const Drawing again = ReadDxf(text, "again.dxf");
    EXPECT_EQ(again.entities.size(), d.entities.size());
    const Drawing binary = ReadDxf(TextToBinary(text, 2), "again-binary.dxf");
    EXPECT_EQ(binary.entities.size(), d.entities.size());
}

struct HeaderCase {
    const char* name;
    std::string header;  // as read
    std::string kept;    // must be written back as it is
    bool binary;         // and can then be written as binary DXF (the value as read fits it)
};

void PrintTo(const HeaderCase& c, std::ostream* os) { *os << c.name; }

class HeaderValues : public ::testing::TestWithParam<HeaderCase> {};

TEST_P(HeaderValues, ThatDoNotFitTheGroupKeepTheirText)
{
    const HeaderCase& c = GetParam();
    const Drawing d = ReadDxf(DrawingText(c.header), "header.dxf");
    const std::string text = WriteDxf(d);
    EXPECT_NE(text.find(c.kept), std::string::npos) << text;
    if (c.binary) {
        EXPECT_NO_THROW(TextToBinary(text, 2));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Groups, HeaderValues,
    ::testing::Values(
        // The second group sets the value the first would be written with.
        HeaderCase{"HugeRealForA16BitGroup", "9\n$SURFU\n70\n6\n9\n$SURFU\n41\n4.24e88\n", "$SURFU\n 70\n6\n", true},
        HeaderCase{"FractionForA16BitGroup", "9\n$SURFV\n70\n6\n9\n$SURFV\n40\n2.5\n", "$SURFV\n 70\n6\n", true},
        HeaderCase{"IntegerBeyond32Bits", "9\n$USERI1\n90\n99999999999\n", "$USERI1\n 90\n99999999999\n", false},
        HeaderCase{"Int32ForA16BitGroup", "9\n$SURFTAB1\n70\n6\n9\n$SURFTAB1\n90\n70000\n", "$SURFTAB1\n 70\n6\n", true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HostileValues, ABinarySaveThatFailsNamesTheFile)
{
    const std::string text = WriteDxf(ReadDxf(DrawingText(""), "lot.dxf"));
    Drawing d = ReadDxf(TextToBinary(text, 2), "lot.dxf");
    d.AddLayer("a\0b"s);
    const auto file = ScratchDir() / "refused.dxf";
    try {
        SaveDxf(d, file);
        FAIL() << "saved";
    } catch (const DxfError& e) {
        EXPECT_EQ(e.file(), file);
        EXPECT_EQ(std::string(e.what()).rfind(file.string() + ": ", 0), 0u) << e.what();
        EXPECT_NE(e.reason().find("zero byte"), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace orvik::cad::dxf
