// Integers keep the width of their group: the host hands 16-bit groups (header variables of
// group 70, extended data 1070) to automation as 16-bit integers and 32-bit groups as 32-bit.
#include <gtest/gtest.h>

#include <cstdint>

#include "cad/dxf/DxfFile.h"

namespace orvik::cad::dxf {
namespace {

// Builds an R12 (AC1009) file whose $SNAPMODE value goes in group 70 and whose first extended-data
// integer goes in group 1070; $CECOLOR sits in group 62, while $ORVIKCOUNT and the 1071 item hold
// 70000 in 32-bit groups.
std::string DrawingText(const std::string& snapMode, const std::string& int1070)
{
    return "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1009\n"
           "  9\n$SNAPMODE\n 70\n" + snapMode + "\n  9\n$CECOLOR\n 62\n256\n"
           "  9\n$ORVIKCOUNT\n 90\n70000\n  0\nENDSEC\n"
           "  0\nSECTION\n  2\nENTITIES\n"
           "  0\nLINE\n  8\n0\n 10\n0.0\n 20\n0.0\n 30\n0.0\n 11\n1.0\n 21\n0.0\n 31\n0.0\n"
           "1001\nAPP\n1070\n" + int1070 + "\n1071\n70000\n"
           "  0\nENDSEC\n  0\nEOF\n";
}

TEST(IntegerWidth, SixteenBitGroupsReadAsSixteenBitIntegers)
{
    const Drawing d = ReadDxf(DrawingText("1", "-7"), "widths.dxf");
    EXPECT_EQ(d.header.at("SNAPMODE"), host::Variable(std::int16_t{1}));
    // Group 62 also reads as 16-bit, so the width comes from the group and not only from code 70.
    EXPECT_EQ(d.header.at("CECOLOR"), host::Variable(std::int16_t{256}));
    // 70000 is above the int16 maximum of 32767, so only a 32-bit group can carry it.
    EXPECT_EQ(d.header.at("ORVIKCOUNT"), host::Variable(std::int32_t{70000}));
    ASSERT_EQ(d.entities.size(), 1u);
    ASSERT_EQ(d.entities[0].xdata.size(), 1u);
    const auto& items = d.entities[0].xdata[0].items;
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].value, host::XDataValue(std::int16_t{-7}));
    EXPECT_EQ(items[1].value, host::XDataValue(std::int32_t{70000}));
}

TEST(IntegerWidth, ValuesTooWideForTheirGroupAreKeptAndWrittenAsRead)
{
    // 40000 is above 32767, so neither group 70 nor 1070 fits it; the reader keeps it as int32
    // instead of refusing or wrapping it.
    const std::string text = DrawingText("40000", "40000");
    const Drawing d = ReadDxf(text, "damaged.dxf");
    EXPECT_EQ(d.header.at("SNAPMODE"), host::Variable(std::int32_t{40000}));
    EXPECT_EQ(d.entities[0].xdata[0].items[0].value, host::XDataValue(std::int32_t{40000}));
    // Written back in its original group, the value keeps its text 40000 and is not narrowed.
    const std::string written = WriteDxf(d);
    EXPECT_NE(written.find("$SNAPMODE\n 70\n40000\n"), std::string::npos);
    EXPECT_NE(written.find("1070\n40000\n"), std::string::npos);
}

TEST(IntegerWidth, NewSixteenBitValuesAreWrittenInTheirGroups)
{
    Drawing d = ReadDxf(DrawingText("0", "1"), "widths.dxf");
    d.header["SNAPMODE"] = std::int16_t{1};
    d.entities[0].xdata[0].items[0].value = std::int16_t{-300};
    // Marks the edited entity as changed, as tests here do after editing a read entity, so the
    // writer uses the new xdata value.
    d.entities[0].modified = true;
    // The round trip checks the type as well as the value: -300 must come back as int16.
    const Drawing back = ReadDxf(WriteDxf(d), "again.dxf");
    EXPECT_EQ(back.header.at("SNAPMODE"), host::Variable(std::int16_t{1}));
    EXPECT_EQ(back.entities[0].xdata[0].items[0].value, host::XDataValue(std::int16_t{-300}));
}

}  // namespace
}  // namespace orvik::cad::dxf
