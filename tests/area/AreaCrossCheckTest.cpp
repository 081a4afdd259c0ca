// The table's area against the coordinates': the drift of rows computed from rounded sides,
// arcs the split replaced by chords, and the placed table against its records' exact sides.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "area/AreaCrossCheck.h"
#include "area/AreaRecords.h"

namespace orvik {
namespace {

AreaTableSettings Defaults() { return ReadAreaTableSettings(settings::ToolSettings{}); }

// Drawing units are millimetres under the default divisor 1000.
TAcadPoint P(double xMetres, double yMetres) { return {xMetres * 1000, yMetres * 1000, 0}; }

// A right triangle with legs of 10.004 m: every side rounds down, the table gives 50.00 m²
// where the coordinates give 50.040008 m².
const TAcadTriangle kDrift{P(0, 0), P(10.004, 0), P(0, 10.004)};
// The lot outline as a 10 m square, listed counter-clockwise; the cases that reverse it list the
// same corners clockwise.
const std::vector<TAcadPoint> kSquare{P(0, 0), P(10, 0), P(10, 10), P(0, 10)};
// Two triangles split along the diagonal from (0, 0) to (10, 10), each 50 m², so the table shows
// 100.00 for every square case below.
const std::vector<TAcadTriangle> kSquareSplit{{P(0, 0), P(10, 0), P(10, 10)}, {P(0, 0), P(10, 10), P(0, 10)}};
// A half circle of radius 5 m has area π·5²/2 = 25π/2 ≈ 39.27 m²; it is added to 100 m² wherever
// the top side bulges outwards.
const double kSemicircle = 25 * std::numbers::pi / 2;

// One case of the table-driven check: the triangles the table is built from, the outline with
// optional bulges, and what the check must report.
struct SplitCase {
    const char* name;
    std::vector<TAcadTriangle> triangles;
    std::vector<TAcadPoint> outline;
    // One bulge per outline vertex, for the side from that vertex to the next; an empty list means
    // every side is straight. Bulge 1 on side 2 of kSquare is the side from (10, 10) to (0, 10).
    std::vector<double> bulges;
    // The table's area is compared exactly, since it is a sum of rounded figures.
    double table;
    // Expected coordinate area in m²; 0 makes the loop skip the check, and the inward arc's value
    // is checked against its formula after the loop.
    double coordinates;
    // Expected HasArcs(): true only when some bulge is nonzero, so a list of zero bulges counts as
    // no arcs.
    bool chords;
};

TEST(CheckSplit, TableAgainstOutline) {
    const SplitCase cases[] = {
        {"drifting triangle", {kDrift}, {kDrift.p1, kDrift.p2, kDrift.p3}, {}, 50.00, 50.040008, false},
        {"square", kSquareSplit, kSquare, {}, 100.00, 100, false},
        {"square, clockwise", kSquareSplit, {P(0, 10), P(10, 10), P(10, 0), P(0, 0)}, {}, 100.00, 100, false},
        {"straight bulges", kSquareSplit, kSquare, {0, 0, 0, 0}, 100.00, 100, false},
        // A half circle of radius 5 m over the top side, counter-clockwise and clockwise.
        {"arc", kSquareSplit, kSquare, {0, 0, 1, 0}, 100.00, 100 + kSemicircle, true},
        {"arc, clockwise", kSquareSplit, {P(0, 10), P(10, 10), P(10, 0), P(0, 0)}, {-1, 0, 0, 0}, 100.00,
         100 + kSemicircle, true},
        // An arc bulging into the lot takes area away.
        {"arc inwards", kSquareSplit, kSquare, {0, 0, -0.2, 0}, 100.00, 0, true},
    };
    for (const SplitCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The triangles carry no arcs, so tableArea stays at the split's 100.00 while only
        // coordinateArea follows the bulges.
        const AreaCrossCheck check = CheckSplit(c.triangles, c.outline, c.bulges, Defaults());
        EXPECT_DOUBLE_EQ(check.tableArea, c.table);
        if (c.coordinates > 0) {
            EXPECT_NEAR(check.coordinateArea, c.coordinates, 1e-9);
        }
        EXPECT_EQ(check.HasArcs(), c.chords);
    }
    // Bulge 0.2: θ = 4·atan 0.2, the segment r²/2·(θ − sin θ) with r = 5 / sin(θ/2).
    const double theta = 4 * std::atan(0.2), r = 5 / std::sin(theta / 2);
    // A negative bulge on the counter-clockwise outline curves the top side into the square.
    const AreaCrossCheck inwards = CheckSplit(kSquareSplit, kSquare, std::vector<double>{0, 0, -0.2, 0}, Defaults());
    EXPECT_NEAR(inwards.coordinateArea, 100 - r * r / 2 * (theta - std::sin(theta)), 1e-9);
    // An inward arc is recorded as one segment with a negative area.
    ASSERT_EQ(inwards.arcSegments.size(), 1u);
    EXPECT_NEAR(inwards.arcSegments[0], -r * r / 2 * (theta - std::sin(theta)), 1e-9);
    // Each arc named with its sign, the same whichever way the outline turns.
    for (const auto& [outline, bulges] :
         {std::pair{kSquare, std::vector<double>{0, 0, 1, -0.2}},
          std::pair{std::vector{P(0, 10), P(10, 10), P(10, 0), P(0, 0)}, std::vector<double>{-1, 0, 0, 0.2}}}) {
        // The bulge signs flip with the winding (1 and −0.2 counter-clockwise, −1 and 0.2
        // clockwise), yet both runs report the same signed segments, in the order of the outline's
        // sides.
        const AreaCrossCheck both = CheckSplit(kSquareSplit, outline, bulges, Defaults());
        ASSERT_EQ(both.arcSegments.size(), 2u);
        EXPECT_NEAR(both.arcSegments[0], kSemicircle, 1e-9);
        EXPECT_NEAR(both.arcSegments[1], -r * r / 2 * (theta - std::sin(theta)), 1e-9);
    }
}

// From one drifting triangle: table 50.00 against coordinates 50.040008 m².
TEST(CheckSplit, DifferenceAndPerMille) {
    const AreaCrossCheck check = CheckSplit(std::vector{kDrift}, std::vector{kDrift.p1, kDrift.p2, kDrift.p3}, {},
                                            Defaults());
    // Difference is table minus coordinates: 50.00 − 50.040008 = −0.040008 m².
    EXPECT_NEAR(check.Difference(), -0.040008, 1e-9);
    // The ratio is taken to the coordinate area, giving about −0.7995‰, which the message shows as
    // −0.800‰.
    EXPECT_NEAR(check.PerMille(), -0.040008 / 50.040008 * 1000, 1e-9);
    // Areas and difference with four decimals, the ratio with three, each difference and ratio
    // with its sign.
    EXPECT_EQ(FormatCrossCheck(check), "表 50.0000 m² / 座標 50.0400 m² / 差 -0.0400 m² (-0.800‰)");
    // Fields are set by hand here: with tableArea 50.05 the difference is +0.009992 m² and the
    // ratio about +0.1997‰, shown +0.0100 and +0.200.
    AreaCrossCheck arc = check;
    arc.arcSegments = {1.25, -0.5};
    arc.tableArea = 50.05;
    EXPECT_EQ(FormatCrossCheck(arc),
              "表 50.0500 m² / 座標 50.0400 m² / 差 +0.0100 m² (+0.200‰)（弧を含む：弓形 +1.2500 m²、-0.5000 m²）");
    AreaCrossCheck twice = check;
    // Each overlapping pair of numbers is listed as "3と5".
    twice.overlaps = {{3, 5}, {4, 5}};
    EXPECT_TRUE(FormatCrossCheck(twice).ends_with("‰)（重なり：3と5、4と5）"));
    AreaCrossCheck lost = check;
    // A gap with no surrounding numbers is shown by its area alone.
    lost.gaps = {{1.5, {2, 5, 7}}, {0.25, {}}};
    // The pair reads as 4 of the outline's 9 triangles being missing from the table.
    lost.missing = {{4, 9}};
    EXPECT_TRUE(FormatCrossCheck(lost).ends_with(
        "‰)（すき間：2・5・7に囲まれた 1.5000 m²）（すき間：0.2500 m²）（輪郭の三角形 9 個のうち 4 個が表にありません）"))
        << FormatCrossCheck(lost);
}

// At 1e14 mm doubles are spaced 1/64 mm apart, but 1e14 and 1e14 + 10000 are both whole multiples
// of that spacing, so the shifted square is still exactly 10 m wide and must still give 100 m².
TEST(CheckSplit, FarFromTheOriginTheCoordinateAreaStaysExact) {
    for (const double shift : {0.0, -35e6, 1e13, 1e14}) {
        SCOPED_TRACE(shift);
        std::vector<TAcadPoint> outline = kSquare;
        std::vector<TAcadTriangle> split = kSquareSplit;
        // The comma operator shifts both x and y of each point.
        for (TAcadPoint& p : outline) p.x += shift, p.y += shift;
        for (TAcadTriangle& t : split) {
            for (TAcadPoint* p : {&t.p1, &t.p2, &t.p3}) p->x += shift, p->y += shift;
        }
        const AreaCrossCheck check = CheckSplit(split, outline, {}, Defaults());
        EXPECT_NEAR(check.coordinateArea, 100, 1e-9);
        // The same shifted triangles are also checked without an outline.
        EXPECT_NEAR(CheckTriangles(split, Defaults()).coordinateArea, 100, 1e-9);
    }
}

// A zero, NaN or infinite coordinate area gives no ratio: PerMille is NaN and the message says the
// ratio is undefined.
TEST(CheckSplit, NoRatioToAZeroOrUndefinedArea) {
    for (const double coordinates : {0.0, std::nan(""), HUGE_VAL}) {
        // Only the two areas are set; the other fields keep their defaults.
        AreaCrossCheck check;
        check.tableArea = 1;
        check.coordinateArea = coordinates;
        EXPECT_TRUE(std::isnan(check.PerMille()));
        EXPECT_NE(FormatCrossCheck(check).find("(‰ 不定)"), std::string::npos) << FormatCrossCheck(check);
    }
}

TEST(CheckTriangles, SumOfTheirOwnAreas) {
    std::vector<TAcadTriangle> triangles = kSquareSplit;
    triangles.push_back(kDrift);
    const AreaCrossCheck check = CheckTriangles(triangles, Defaults());
    // Table 100.00 for the square plus 50.00 for the drifting triangle.
    EXPECT_DOUBLE_EQ(check.tableArea, 150.00);
    EXPECT_NEAR(check.coordinateArea, 150.040008, 1e-9);
    // No outline is given, so no arcs can be reported.
    EXPECT_FALSE(check.HasArcs());
}

TEST(CheckTable, FinalAreaAgainstExactSides) {
    // Sides 10.004, 10.004, 14.1478 shown as 10.00, 10.00, 14.15: by three sides Heron gives
    // 50.0000; by base and height 14.15 × 7.07 (2 × 50.040008 / 14.1478 = 7.0739) = 100.0405,
    // halved 50.02.
    const struct {
        // 0 for the three-side table, 1 for base and height.
        int method;
        double table;
    } cases[] = {{0, 50.00}, {1, 50.02}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.method);
        settings::ToolSettings tool;
        tool.method = c.method;
        const AreaTableSettings settings = ReadAreaTableSettings(tool);
        // The table is laid out first and its final area is then checked against the exact sides
        // of its record.
        const AreaTable table = ComputeAreaTable({TableRecordOf(kDrift, 1)}, settings);
        const AreaCrossCheck check = CheckTable(table, settings);
        EXPECT_DOUBLE_EQ(check.tableArea, c.table);
        // The coordinate figure is only expected to within 1e-6 here, against 1e-9 in the tests
        // above.
        EXPECT_NEAR(check.coordinateArea, 50.040008, 1e-6);
    }
}

}  // namespace
}  // namespace orvik
