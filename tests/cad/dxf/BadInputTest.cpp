// Input that is not a sound DXF drawing: a DxfError naming the file and the line, never a crash
// and never a partly loaded drawing.
#include <gtest/gtest.h>

#include <fstream>

#include "cad/dxf/DxfFile.h"
#include "tests/cad/dxf/Oracle.h"

namespace orvik::cad::dxf {
namespace {

// Without extra the header spans 10 lines, which the expected line numbers below build on.
std::string Header(const std::string& version, const std::string& extra = "")
{
    return "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\n" + version + "\n" + extra + "  0\nENDSEC\n";
}

std::string Entities(const std::string& body) { return "  0\nSECTION\n  2\nENTITIES\n" + body + "  0\nENDSEC\n"; }

const std::string kLine = "  0\nLINE\n  5\n1F\n  8\n0\n 10\n1.0\n 20\n2.0\n 11\n3.0\n 21\n4.0\n";

struct BadCase {
    const char* name;
    std::string bytes;
    std::size_t line;    // expected line; 0 = not tied to a line
    const char* reason;  // part of the message
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }

class BadInput : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadInput, ErrorNamesFileAndLine)
{
    const BadCase& c = GetParam();
    const auto file = testing::ScratchDir() / "bad.dxf";
    // Binary mode keeps the bytes unchanged, and the temporary stream closes at the end of the
    // statement, so the file is complete before LoadDxf reads it.
    std::ofstream(file, std::ios::binary) << c.bytes;
    try {
        LoadDxf(file);
        FAIL() << "loaded without error";
    } catch (const DxfError& e) {
        EXPECT_EQ(e.file(), file);
        EXPECT_EQ(e.line(), c.line) << e.what();
        EXPECT_NE(e.reason().find(c.reason), std::string::npos) << e.what();
        // what() must carry the path as well as the reason.
        EXPECT_NE(std::string(e.what()).find(file.string()), std::string::npos);
    }
}

const std::string kGood = Header("AC1015") + Entities(kLine) + "  0\nEOF\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, BadInput,
    ::testing::Values(
        BadCase{"Empty", "", 0, "empty file"},
        BadCase{"BinaryDxfWithoutGroups", std::string("AutoCAD Binary DXF\r\n\x1a\0", 22), 0, "at byte 22: the first group code"},
        BadCase{"Dwg", std::string("AC1032\0\0\0\0\0\x01", 12), 1, "DWG"},
        BadCase{"Truncated", kGood.substr(0, kGood.size() - 12), 30, "without \"0 EOF\""},
        BadCase{"OddLineCount", Header("AC1015") + "  0\n", 11, "no value"},
        BadCase{"OverlongLine", Header("AC1015") + "999\n" + std::string(100000, 'x') + "\n  0\nEOF\n", 12, "line longer"},
        BadCase{"GroupCodeNotNumber", Header("AC1015") + "abc\nLINE\n  0\nEOF\n", 11, "group code expected"},
        BadCase{"CoordinateNotNumber", Header("AC1015") + Entities("  0\nLINE\n 10\n1,5\n") + "  0\nEOF\n", 18,
                "needs a number"},
        BadCase{"IntegerNotNumber", Header("AC1015") + Entities("  0\nLINE\n 62\nred\n") + "  0\nEOF\n", 18,
                "needs an integer"},
        BadCase{"UnknownVersion", Header("AC1099") + Entities(kLine) + "  0\nEOF\n", 8, "unknown DXF version"},
        // Entities with a taken handle are renumbered; other records are not.
        BadCase{"DuplicateHandles",
                Header("AC1015") + "  0\nSECTION\n  2\nOBJECTS\n  0\nDICTIONARY\n  5\n1F\n  0\nDICTIONARY\n  5\n1F\n  0\nENDSEC\n  0\nEOF\n",
                21, "duplicate handle 1F"},
        BadCase{"HandleNotHex", Header("AC1015") + Entities("  0\nLINE\n  5\nXYZ\n") + "  0\nEOF\n", 17, "not hexadecimal"},
        BadCase{"InvalidUtf8", Header("AC1032") + Entities("  0\nTEXT\n  1\n\xff\xfe\n") + "  0\nEOF\n", 18, "not valid UTF-8"},
        BadCase{"SectionNotClosed", Header("AC1015") + "  0\nSECTION\n  2\nENTITIES\n" + kLine + "  0\nEOF\n", 29,
                "ENDSEC"},
        BadCase{"SectionTwice", Header("AC1015") + Entities("") + Entities("") + "  0\nEOF\n", 19, "appears twice"},
        BadCase{"GarbageBetweenSections", Header("AC1015") + "  0\nLINE\n  0\nEOF\n", 11, "expected \"0 SECTION\""}),
    [](const auto& info) { return std::string(info.param.name); });

// A missing file also fails as DxfError, not as another exception type.
TEST(BadInput, MissingFileIsAnError)
{
    EXPECT_THROW(LoadDxf(testing::ScratchDir() / "absent.dxf"), DxfError);
}

TEST(BadInput, WellFormedFixtureLoads)
{
    // The fixture the cases above damage is itself sound.
    const Drawing d = ReadDxf(kGood, "good.dxf");
    ASSERT_EQ(d.entities.size(), 1u);
    // The end point comes from groups 11 and 21; with no group 31, z is 0.
    EXPECT_EQ(std::get<LineGeom>(d.entities[0].geometry).end, (Point3{3, 4, 0}));
}

}  // namespace
}  // namespace orvik::cad::dxf
