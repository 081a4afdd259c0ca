// A table against the lot records of its texts: the ground the triangles cover, the outlines
// they were cut from, and the arcs along their sides.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "area/LotCheck.h"

namespace orvik {
namespace {

AreaTableSettings Defaults() { return ReadAreaTableSettings(settings::ToolSettings{}); }

// Drawing units are millimetres under the default divisor 1000.
TAcadPoint P(double xMetres, double yMetres) { return {xMetres * 1000, yMetres * 1000, 0}; }

// A 10 m square traced with a half circle over its top side (bulge 1 from (10, 10) to (0, 10)),
// split into two triangles; the upper one has the chord as its side P2–P3.
const double kSemicircle = 25 * std::numbers::pi / 2;
const OutlineOrigin kSquare{"square", 4, 100e6, 0};
const OutlineOrigin kArced{"arced", 4, 100e6, kSemicircle * 1e6};
const TAcadTriangle kLower{P(0, 0), P(10, 0), P(10, 10)};
const TAcadTriangle kUpper{P(0, 0), P(10, 10), P(0, 10)};

NumberedLot Numbered(int number, const TAcadTriangle& t, std::optional<OutlineOrigin> outline = kSquare,
                     std::vector<SideArc> arcs = {}) {
    return {std::to_string(number), LotRecord{t, std::move(outline), std::move(arcs)}};
}

TEST(CheckLots, TableAgainstTheGroundAndTheOutlines) {
    // A 2 m square cut out of the middle of a 6 m square by eight triangles (no outline).
    const std::vector<TAcadTriangle> frame{
        {P(0, 0), P(6, 0), P(4, 2)}, {P(0, 0), P(4, 2), P(2, 2)}, {P(6, 0), P(6, 6), P(4, 4)},
        {P(6, 0), P(4, 4), P(4, 2)}, {P(6, 6), P(0, 6), P(2, 4)}, {P(6, 6), P(2, 4), P(4, 4)},
        {P(0, 6), P(0, 0), P(2, 2)}, {P(0, 6), P(2, 2), P(2, 4)}};
    std::vector<NumberedLot> framed;
    for (std::size_t i = 0; i < frame.size(); ++i) framed.push_back(Numbered(static_cast<int>(i + 1), frame[i], std::nullopt));
    struct Case {
        const char* name;
        std::vector<NumberedLot> lots;
        double coordinates;  // m²
        std::vector<std::pair<int, int>> overlaps;
        std::vector<AreaCrossCheck::Missing> missing;
        std::vector<double> arcs;
        std::size_t gaps = 0;
    };
    const Case cases[] = {
        {"whole outline", {Numbered(1, kLower), Numbered(2, kUpper)}, 100, {}, {}, {}},
        {"one of two missing", {Numbered(1, kLower)}, 100, {}, {{1, 2}}, {}},
        {"the same triangle twice", {Numbered(1, kLower), Numbered(2, kUpper), Numbered(3, kLower)}, 100, {{1, 3}}, {}, {}},
        {"an arc along a side", {Numbered(1, kLower, kArced), Numbered(2, kUpper, kArced, {{1, 1.0}})},
         100 + kSemicircle, {}, {}, {kSemicircle}},
        // The outline's arcs count with the triangle that carries them missing.
        {"the arc's triangle missing", {Numbered(1, kLower, kArced)}, 100 + kSemicircle, {}, {{1, 2}}, {}},
        {"a hole among picked triangles", framed, 36, {}, {}, {}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const AreaCrossCheck check = CheckLots(12.5, c.lots, Defaults());
        EXPECT_EQ(check.tableArea, 12.5);
        EXPECT_NEAR(check.coordinateArea, c.coordinates, 1e-6);
        EXPECT_EQ(check.overlaps, c.overlaps);
        ASSERT_EQ(check.missing.size(), c.missing.size());
        for (std::size_t i = 0; i < c.missing.size(); ++i) {
            EXPECT_EQ(check.missing[i].missing, c.missing[i].missing);
            EXPECT_EQ(check.missing[i].of, c.missing[i].of);
        }
        ASSERT_EQ(check.arcSegments.size(), c.arcs.size());
        for (std::size_t i = 0; i < c.arcs.size(); ++i) EXPECT_NEAR(check.arcSegments[i], c.arcs[i], 1e-6);
        EXPECT_EQ(check.gaps.size(), c.gaps);
    }
    const AreaCrossCheck framedCheck = CheckLots(32, framed, Defaults());
    ASSERT_EQ(framedCheck.gaps.size(), 1u);
    EXPECT_NEAR(framedCheck.gaps[0].area, 4, 1e-9);
    EXPECT_EQ(framedCheck.gaps[0].around, (std::vector<int>{2, 4, 6, 8}));
}

// Each arc gives its row: chord, radius and the segment it adds (an arc bulging out of the
// triangle) or takes away, whichever way the triangle runs; in the order of the numbers.
TEST(ArcsOfLots, ChordRadiusAndSignedSegment) {
    const TAcadTriangle clockwise{kUpper.p1, kUpper.p3, kUpper.p2};
    const std::vector<NumberedLot> lots{
        Numbered(3, clockwise, kArced, {{1, -1.0}}),  // P2–P3 runs (0, 10) → (10, 10): bulging up
        Numbered(1, kUpper, kArced, {{1, -0.25}}),    // bulging down, into the triangle
        Numbered(2, kLower, kArced, {}),
        {"4", std::nullopt},
    };
    const std::vector<TableArc> arcs = ArcsOfLots(lots);
    ASSERT_EQ(arcs.size(), 2u);
    const double theta = 4 * std::atan(0.25), r = 5000 / std::sin(theta / 2);
    EXPECT_NEAR(arcs[0].chord, 10000, 1e-9);
    EXPECT_NEAR(arcs[0].radius, r, 1e-6);
    EXPECT_NEAR(arcs[0].area, -r * r / 2 * (theta - std::sin(theta)), 1e-3);
    EXPECT_NEAR(arcs[1].radius, 5000, 1e-6);
    EXPECT_NEAR(arcs[1].area, kSemicircle * 1e6, 1e-3);
    EXPECT_FALSE(EveryTextHasLot(lots));
    EXPECT_TRUE(EveryTextHasLot(std::span(lots).first(3)));
    EXPECT_FALSE(EveryTextHasLot({}));
}

}  // namespace
}  // namespace orvik
