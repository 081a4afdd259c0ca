// Entities read from a file keep pointing into its text: an unchanged one is written as its
// bytes only where they are what the writer writes; its groups outlive the drawing it was read into.
#include <gtest/gtest.h>

#include <optional>

#include "cad/dxf/DxfFile.h"

namespace orvik::cad::dxf {
namespace {

std::string OldFile(const std::string& entities)
{
    return "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1015\n  9\n$DWGCODEPAGE\n  3\nANSI_1252\n  0\nENDSEC\n"
           "  0\nSECTION\n  2\nENTITIES\n" +
           entities + "  0\nENDSEC\n  0\nEOF\n";
}

// The ENTITIES section of `dxf`, between its name and its ENDSEC.
std::string EntitiesOf(const std::string& dxf)
{
    const std::string start = "  2\nENTITIES\n";
    const std::size_t from = dxf.find(start);
    if (from == std::string::npos) return "(no ENTITIES section)";
    const std::size_t to = dxf.find("  0\nENDSEC\n", from);
    return dxf.substr(from + start.size(), to - from - start.size());
}

struct WrittenCase {
    const char* name;
    std::string entities;  // as read
    std::string written;   // as saved
};

void PrintTo(const WrittenCase& c, std::ostream* os) { *os << c.name; }

class UnchangedEntity : public ::testing::TestWithParam<WrittenCase> {};

// An entity nobody changed comes back with the same groups, written the way this writer writes
// groups: a copy of its bytes would keep what the file had instead.
TEST_P(UnchangedEntity, IsWrittenInTheWritersForm)
{
    const WrittenCase& c = GetParam();
    const Drawing d = ReadDxf(OldFile(c.entities), "kept.dxf");
    ASSERT_EQ(d.entities.size(), 1u);
    EXPECT_EQ(EntitiesOf(WriteDxf(d)), c.written);
}

const std::string kLine = "  0\nLINE\n  5\n2F0\n  8\n0\n 10\n1.5\n 20\n2.0\n 30\n0.0\n 11\n3.0\n 21\n4.0\n 31\n0.0\n";

INSTANTIATE_TEST_SUITE_P(
    Forms, UnchangedEntity,
    ::testing::Values(
        WrittenCase{"AsWritten", kLine, kLine},
        WrittenCase{"CarriageReturns", "  0\r\nLINE\r\n  5\r\n2F0\r\n  8\r\n0\r\n 10\r\n1.5\r\n 20\r\n2.0\r\n 30\r\n0.0\r\n 11\r\n3.0\r\n 21\r\n4.0\r\n 31\r\n0.0\r\n", kLine},
        WrittenCase{"CodesNotAligned", "0\nLINE\n5\n2F0\n8\n0\n10\n1.5\n20\n2.0\n30\n0.0\n11\n3.0\n21\n4.0\n31\n0.0\n", kLine},
        WrittenCase{"CodeWithLeadingZero", "  0\nLINE\n  5\n2F0\n  8\n0\n010\n1.5\n 20\n2.0\n 30\n0.0\n 11\n3.0\n 21\n4.0\n 31\n0.0\n", kLine},
        WrittenCase{"TypeWithSpaces", "  0\nLINE  \n  5\n2F0\n  8\n0\n 10\n1.5\n 20\n2.0\n 30\n0.0\n 11\n3.0\n 21\n4.0\n 31\n0.0\n", kLine},
        // "\U+00E9" is é, which CP1252 has: the text keeps the form it was read in.
        WrittenCase{"EscapedCharacter", "  0\nTEXT\n  5\n2A\n  8\n0\n  1\ncaf\\U+00E9\n", "  0\nTEXT\n  5\n2A\n  8\n0\n  1\ncaf\\U+00E9\n"},
        WrittenCase{"CodePageText", "  0\nTEXT\n  5\n2A\n  8\n0\n  1\ncaf\xe9\n", "  0\nTEXT\n  5\n2A\n  8\n0\n  1\ncaf\xe9\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(KeptText, EntityOutlivesTheDrawingItWasReadInto)
{
    std::optional<Drawing> read = ReadDxf(OldFile(kLine + "  0\nCIRCLE\n  5\n2F1\n  8\n0\n 10\n1.0\n 20\n1.0\n 30\n0.0\n 40\n2.0\n"), "kept.dxf");
    Drawing copy;
    copy.Add(read->entities[0]);
    Entity circle = read->entities[1];
    read.reset();
    EXPECT_EQ(OriginalTags(circle).size(), 6u);
    EXPECT_EQ(OriginalTags(circle).back(), (Tag{40, "2.0"}));
    const Drawing again = ReadDxf(WriteDxf(copy), "copy.dxf");
    ASSERT_EQ(again.entities.size(), 1u);
    EXPECT_EQ(std::get<LineGeom>(again.entities[0].geometry).end, (Point3{3, 4, 0}));
}

TEST(KeptText, ChangedEntityKeepsItsOtherGroups)
{
    Drawing d = ReadDxf(OldFile("  0\nLINE\n  5\n2F0\n  8\n0\n 62\n5\n 10\n1.5\n 20\n2.0\n 30\n0.0\n 11\n3.0\n 21\n4.0\n 31\n0.0\n"), "kept.dxf");
    ASSERT_EQ(d.entities.size(), 1u);
    EXPECT_EQ(d.entities[0].color, 5);
    std::get<LineGeom>(d.entities[0].geometry).end.x = 9;
    d.entities[0].modified = true;
    EXPECT_EQ(EntitiesOf(WriteDxf(d)), "  0\nLINE\n  5\n2F0\n  8\n0\n 62\n5\n 10\n1.5\n 20\n2.0\n 30\n0.0\n 11\n9.0\n 21\n4.0\n 31\n0.0\n");
}

}  // namespace
}  // namespace orvik::cad::dxf
