// What the writer adds so that R12 readers and the header's extents show the drawing as it is:
// a leader's arrowhead drawn as a filled triangle, block references measured by their contents.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "cad/dxf/DxfFile.h"
#include "cad/dxf/DxfTags.h"

namespace orvik::cad::dxf {
namespace {

constexpr const char* kR12 =
    "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1009\n  0\nENDSEC\n"
    "  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n  8\n0\n 10\n0.0\n 20\n0.0\n 11\n1.0\n 21\n1.0\n  0\nENDSEC\n  0\nEOF\n";

// The groups of the first record of `type` (after its 0 group); empty when there is none.
Tags FirstRecord(const Tags& all, const std::string& type)
{
    for (std::size_t i = 0; i < all.size(); ++i)
        if (all[i].code == 0 && all[i].value == type) {
            std::size_t j = i + 1;
            while (j < all.size() && all[j].code != 0) ++j;
            return Tags(all.begin() + static_cast<std::ptrdiff_t>(i) + 1, all.begin() + static_cast<std::ptrdiff_t>(j));
        }
    return {};
}

double Value(const Tags& record, int code)
{
    for (const Tag& t : record)
        if (t.code == code) return RealValue(t.value);
    ADD_FAILURE() << "no group " << code;
    return NAN;
}

TEST(R12Output, LeaderKeepsItsArrowheadAsAFilledTriangle)
{
    Drawing d = ReadDxf(kR12, "old.dxf");
    d.AddLayer("NUMBERS");
    Entity e;
    e.type = "LEADER";
    e.layer = "NUMBERS";
    e.geometry = LeaderGeom{{{10, 10, 0}, {13, 14, 0}, {20, 14, 0}}, true, 2.5, "", "Standard"};
    d.Add(e);
    const Tags all = SplitTags(WriteDxf(d), "r12.dxf").tags;
    EXPECT_TRUE(FirstRecord(all, "LEADER").empty());
    EXPECT_FALSE(FirstRecord(all, "POLYLINE").empty());
    const Tags solid = FirstRecord(all, "SOLID");
    ASSERT_FALSE(solid.empty()) << "no arrowhead";
    EXPECT_EQ(solid[0], (Tag{8, "NUMBERS"}));
    // Tip on the first vertex, base 2.5 along the first segment (3-4-5), 2.5/3 wide.
    EXPECT_NEAR(Value(solid, 10), 10, 1e-12);
    EXPECT_NEAR(Value(solid, 20), 10, 1e-12);
    const double baseX = (Value(solid, 11) + Value(solid, 12)) / 2, baseY = (Value(solid, 21) + Value(solid, 22)) / 2;
    EXPECT_NEAR(baseX, 10 + 1.5, 1e-12);
    EXPECT_NEAR(baseY, 10 + 2.0, 1e-12);
    EXPECT_NEAR(std::hypot(Value(solid, 11) - Value(solid, 12), Value(solid, 21) - Value(solid, 22)), 2.5 / 3, 1e-12);
    EXPECT_EQ(Value(solid, 13), Value(solid, 12));
    EXPECT_EQ(Value(solid, 23), Value(solid, 22));

    // Without an arrow, no triangle.
    Drawing plain = ReadDxf(kR12, "old.dxf");
    e.geometry = LeaderGeom{{{10, 10, 0}, {13, 14, 0}}, false, 2.5, "", "Standard"};
    plain.Add(e);
    EXPECT_TRUE(FirstRecord(SplitTags(WriteDxf(plain), "r12.dxf").tags, "SOLID").empty());
}

TEST(Extents, BlockReferencesCountByTheirPlacedContents)
{
    Drawing d;
    BlockDef& b = d.AddBlock("MARK", {1, 0, 0});
    Entity circle;
    circle.type = "CIRCLE";
    circle.geometry = CircleGeom{{11, 0, 0}, 1};
    d.AddToBlock(b, circle);
    // Block bounds 10…12 × -1…1 around base (1,0): scaled 2 → 18…22 × -2…2, turned 90°.
    AddInsert(d, "mark", {100, 100, 0}, 2, std::numbers::pi / 2);
    AddLine(d, {0, 0, 0}, {1, 1, 0});
    const Tags all = SplitTags(WriteDxf(d), "extents.dxf").tags;
    const auto header = [&](const std::string& name, int code) -> double {
        for (std::size_t i = 0; i < all.size(); ++i)
            if (all[i].code == 9 && all[i].value == "$" + name)
                for (std::size_t j = i + 1; j < all.size() && all[j].code != 9; ++j)
                    if (all[j].code == code) return RealValue(all[j].value);
        return NAN;
    };
    EXPECT_NEAR(header("EXTMIN", 10), 0, 1e-9);
    EXPECT_NEAR(header("EXTMIN", 20), 0, 1e-9);
    EXPECT_NEAR(header("EXTMAX", 10), 102, 1e-9);
    EXPECT_NEAR(header("EXTMAX", 20), 122, 1e-9);
}

}  // namespace
}  // namespace orvik::cad::dxf
