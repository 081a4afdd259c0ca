// The annotation writer on the engine: upright texts, the existing-text windows, side lines,
// number placement, records, creation order and the creation log.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <numbers>
#include <string>
#include <vector>

#include "cad/Drawing.h"
#include "geom/RegionTriangulation.h"
#include "geom/TriangleGeometry.h"
#include "kit/AnnotationWriter.h"
#include "records/HostPoints.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/FaultSweep.h"

namespace orvik {
namespace {

using testing::EngineFixture;
constexpr double kPi = std::numbers::pi;

// doc is declared before target, so it is set before target binds *doc; reordering these members
// would bind a null document.
struct WriterFixture : EngineFixture {
    std::shared_ptr<host::IDocument> doc = engine.Application()->ActiveDocument();
    WriterTarget target{*doc, settings, state.CreationLog};
    // Value-initialized angle settings, used by the tests that do not study rotation.
    host::AngleSettings angles{};

    // LoggedKinds dereferences this result without a check, so every logged id must still name an
    // entity in the drawing.
    const cad::Entity* Entity(host::ObjectId id) { return drawing().FindEntity(id); }
};

// Each segment is tried in both directions; the result folds into one half-turn, so (−10, 10)
// gives −π/4 rather than 3π/4.
TEST(UprightAngle, TextsStandTheSameWayWhicheverWayTheSegmentRuns) {
    struct Case {
        TAcadPoint a, b;
        double expected;
    };
    const std::vector<Case> cases = {
        {{0, 0}, {10, 0}, 0},           {{10, 0}, {0, 0}, 0},
        {{0, 0}, {0, 10}, kPi / 2},     {{0, 10}, {0, 0}, kPi / 2},
        {{0, 0}, {10, 10}, kPi / 4},    {{10, 10}, {0, 0}, kPi / 4},
        {{0, 0}, {-10, 10}, -kPi / 4},  {{-10, 10}, {0, 0}, -kPi / 4},
    };
    // Either direction gives the same text; the rotation value may differ by 2π.
    for (const Case& c : cases) {
        // std::remainder folds the difference into [−π, π], so a result differing by a whole turn
        // still passes.
        EXPECT_NEAR(std::remainder(UprightAngle(c.a, c.b) - c.expected, 2 * kPi), 0, 1e-12)
            << "(" << static_cast<double>(c.b.x) << "," << static_cast<double>(c.b.y) << ")";
    }
}

// With counter (0.3, 0), the length rotation is 0.3 plus the segment angle and the number rotation
// is −0.3; with clockwise90, a segment at 0 gives π/2.
TEST(TextRotation, LengthAndNumberRules) {
    const host::AngleSettings plain{0, 0}, clockwise90{kPi / 2, 1}, counter{0.3, 0};
    EXPECT_DOUBLE_EQ(LengthTextRotation(0, plain), 0);
    EXPECT_DOUBLE_EQ(LengthTextRotation(0, clockwise90), kPi / 2);
    EXPECT_DOUBLE_EQ(NumberTextRotation(clockwise90), kPi / 2);
    EXPECT_DOUBLE_EQ(LengthTextRotation(kPi / 2, clockwise90), 0);  // angBase − π/2
    EXPECT_DOUBLE_EQ(LengthTextRotation(kPi / 2, counter), 0.3 + kPi / 2);
    EXPECT_DOUBLE_EQ(LengthTextRotation(0, counter), 0.3);
    EXPECT_DOUBLE_EQ(NumberTextRotation(counter), -0.3);
}

// The segment is 12345.678 long; divided by the scale 1000 it gives 12.345678, written as "12.35".
// The midpoint x is (1000 + 13345.678) / 2 = 7172.839 on the line y = 500.
TEST(WriteLengthText, RoundedLengthBottomCentreOnTheMidpoint) {
    WriterFixture f;
    f.drawing().AddLayer("H_TEXT");
    WriteLengthText(f.target, {1000, 500}, {13345.678, 500}, 300, 1000, f.angles, false, "H_TEXT");
    const auto texts = f.Live("TEXT");
    ASSERT_EQ(texts.size(), 1u);
    const cad::TextGeom& t = testing::TextOf(texts[0]);
    EXPECT_EQ(t.text, "12.35");
    EXPECT_EQ(texts[0]->layer, "H_TEXT");
    EXPECT_DOUBLE_EQ(t.height, 300);
    EXPECT_DOUBLE_EQ(t.rotation, 0);
    EXPECT_EQ(cad::AlignmentFromPair(t.halign, t.valign), host::kAlignBottomCenter);
    EXPECT_NEAR(t.alignment.x, 7172.839, 1e-9);
    EXPECT_NEAR(t.alignment.y, 500, 1e-9);
}

// With one digit and rounding 0, a length of 2.679 comes out as 2.6, not 2.7.
TEST(WriteLengthText, LengthRoundingSettingsApply) {
    WriterFixture f;
    f.settings.lengthDigits = 1;
    f.settings.lengthRounding = 0;
    WriteLengthText(f.target, {0, 0}, {0, 2679}, 300, 1000, f.angles, false, "0");
    EXPECT_EQ(f.LengthStrings(), std::vector<std::string>{"2.6"});
}

// A 300-high text at (1800, 0) spans y 0 to 300 and meets y = 150; at (1800, 200) it spans 200 to
// 500 and misses both windows. Only a written text enters the creation log.
TEST(WriteLengthText, ExistingTextInEitherWindowSuppressesIt) {
    struct Case {
        std::string name;
        double textX, textY;  // lower left of an existing 300-high text by (0,0)–(4000,0)
        bool written;
    };
    // The windows are the lines y = ±150 from x = 1700 to 2300.
    const std::vector<Case> cases = {
        {"above", 1800, 0, false},
        {"below", 1800, -300, false},
        {"beyond the windows' length", 2400, 0, true},
        {"beyond half a text height", 1800, 200, true},
    };
    for (const Case& c : cases) {
        WriterFixture f;
        cad::AddText(f.drawing(), "4.00", {c.textX, c.textY, 0}, 300);
        f.state.CreationLog.recording = true;
        WriteLengthText(f.target, {0, 0}, {4000, 0}, 300, 1000, f.angles, true, "0");
        EXPECT_EQ(f.Texts().size(), c.written ? 2u : 1u) << c.name;
        EXPECT_EQ(f.state.CreationLog.ids.size(), c.written ? 1u : 0u) << c.name;
        f.target.session.reset();  // the run ends: its check set goes
        // The check must leave no temporary selection sets in the document once the session is
        // gone.
        EXPECT_EQ(testing::TempSetsLeft(*f.doc), std::vector<std::string>{}) << c.name;
    }
}

// Without the check, nothing stops an identical text being written twice.
TEST(WriteLengthText, WithoutTheCheckASecondTextGoesOnTop) {
    WriterFixture f;
    WriteLengthText(f.target, {0, 0}, {4000, 0}, 300, 1000, f.angles, false, "0");
    WriteLengthText(f.target, {0, 0}, {4000, 0}, 300, 1000, f.angles, false, "0");
    EXPECT_EQ(f.LengthStrings(), (std::vector<std::string>{"4.00", "4.00"}));
}

TEST(DrawSideLine, ExistingLineworkThroughTheMidpointSuppressesIt) {
    struct Case {
        std::string name;
        int existing;  // 0 none, 1 line, 2 lightweight polyline
        bool check;
        std::size_t linesAfter;
    };
    // Lines() counts LINE entities only: with the check, an existing line leaves one line (nothing
    // added) and a polyline leaves none; without the check, a second line is added.
    const std::vector<Case> cases = {
        {"free", 0, true, 1}, {"line", 1, true, 1}, {"polyline", 2, true, 0}, {"no check", 1, false, 2}};
    for (const Case& c : cases) {
        WriterFixture f;
        if (c.existing == 1) f.Line(0, 0, 4000, 0);
        if (c.existing == 2) f.Polyline({{-100, 0, 0}, {5000, 0, 0}, {5000, 100, 0}}, false);
        DrawSideLine(f.target, {0, 0}, {4000, 0}, c.check, "0");
        EXPECT_EQ(f.Lines().size(), c.linesAfter) << c.name;
    }
}

// Side lengths 3000, 4000 and 5000 give an inradius of (3000 + 4000 − 5000) / 2 = 1000, so the
// incentre is (1000, 1000). The circle radius is the passed 500, and the record lists the sides
// p1p2, p2p3 and p3p1. The circle is logged before the number.
TEST(WriteNumber, CircleAndTextAtTheIncentreWithTheRecord) {
    WriterFixture f;
    f.state.CreationLog.recording = true;
    const TAcadTriangle t{{0, 0}, {3000, 0}, {0, 4000}};
    WriteNumberThreeSide(f.target, t, 7, 500, 400, {kPi / 2, 1});
    ASSERT_TRUE(f.drawing().FindLayer("H_TEXT")) << "made sure of the text layer";
    const auto circles = f.Live("CIRCLE", "H_TEXT");
    const auto numbers = f.NumberTexts();
    ASSERT_EQ(circles.size(), 1u);
    ASSERT_EQ(numbers.size(), 1u);
    const auto& circle = std::get<cad::CircleGeom>(circles[0]->geometry);
    EXPECT_NEAR(circle.center.x, 1000, 1e-6);  // incentre of the 3-4-5 triangle: r = 1000
    EXPECT_NEAR(circle.center.y, 1000, 1e-6);
    EXPECT_DOUBLE_EQ(circle.radius, 500);
    const cad::TextGeom& text = testing::TextOf(numbers[0]);
    EXPECT_EQ(text.text, "7");
    EXPECT_EQ(numbers[0]->layer, "H_TEXT");
    EXPECT_DOUBLE_EQ(text.rotation, kPi / 2);
    EXPECT_EQ(cad::AlignmentFromPair(text.halign, text.valign), host::kAlignMiddleCenter);
    EXPECT_NEAR(text.alignment.x, 1000, 1e-6);
    EXPECT_EQ(testing::RecordOf(numbers[0]), (std::vector<double>{3000, 5000, 4000}));
    EXPECT_EQ(f.state.CreationLog.ids,
              (std::vector<host::ObjectId>{circles[0]->id, numbers[0]->id}));
}

// All three corners are collinear, so there is no incentre; the number goes to the centroid (1000,
// 0), and the insertion point must still be finite.
TEST(WriteNumber, TriangleWithoutAreaGetsItsNumberAtTheCentroid) {
    WriterFixture f;
    WriteNumberThreeSide(f.target, {{0, 0}, {1000, 0}, {2000, 0}}, 1, 500, 400, f.angles);
    const auto numbers = f.NumberTexts();
    ASSERT_EQ(numbers.size(), 1u);
    EXPECT_NEAR(testing::TextOf(numbers[0]).alignment.x, 1000, 1e-9);
    EXPECT_NEAR(testing::TextOf(numbers[0]).alignment.y, 0, 1e-9);
    EXPECT_TRUE(std::isfinite(testing::TextOf(numbers[0]).insertion.x));
}

// A foot at x = 1000 leaves a 3000-long right triangle toward the base end, so the number goes
// there; a foot at 3000 sends it toward the start; a foot in the middle is a tie, which goes to
// the end.
TEST(WriteNumber, BaseHeightNumberInTheLargerRightTriangleBaseEndOnATie) {
    struct Case {
        std::string name;
        TAcadTriangle t;
        bool inBaseEndHalf;
    };
    const std::vector<Case> cases = {
        {"foot in the middle", {{0, 0}, {4000, 0}, {2000, 1000}}, true},
        {"apex over the start side", {{0, 0}, {4000, 0}, {1000, 1000}}, true},
        {"apex over the end side", {{0, 0}, {4000, 0}, {3000, 1000}}, false},
    };
    for (const Case& c : cases) {
        WriterFixture f;
        TAcadPoint baseStart, baseEnd, apex, foot;
        FindAltitude(c.t, baseStart, baseEnd, apex, foot);
        WriteNumberBaseHeight(f.target, c.t, baseStart, baseEnd, apex, foot, 1, 500, 400, f.angles);
        const auto numbers = f.NumberTexts();
        ASSERT_EQ(numbers.size(), 1u);
        const double x = testing::TextOf(numbers[0]).alignment.x;
        // The sign of the number's offset from the foot, measured along the base direction, tells
        // which half it lies in.
        const bool towardEnd = (x - static_cast<double>(foot.x)) * static_cast<double>(baseEnd.x - baseStart.x) > 0;
        EXPECT_EQ(towardEnd, c.inBaseEndHalf) << c.name;

        // The same triangle through the three-side writer carries the same record.
        WriteNumberThreeSide(f.target, c.t, 2, 500, 400, f.angles);
        const auto both = f.NumberTexts();
        ASSERT_EQ(both.size(), 2u);
        EXPECT_EQ(testing::RecordOf(both[0]), testing::RecordOf(both[1])) << c.name;
    }
}

// The kinds of the logged entities, for the creation order.
std::vector<std::string> LoggedKinds(WriterFixture& f) {
    // Only TEXT entities carrying xdata count as numbers, which separates them from the length
    // texts on the same layer.
    std::vector<std::string> kinds;
    for (host::ObjectId id : f.state.CreationLog.ids) {
        const cad::Entity* e = f.Entity(id);
        std::string kind = e->type + "@" + e->layer;
        if (e->type == "TEXT" && !e->xdata.empty()) kind = "NUMBER@" + e->layer;
        kinds.push_back(kind);
    }
    return kinds;
}

TEST(AnnotateTriangle, CreationOrderOfBothMethodsIntoTheLog) {
    struct Case {
        bool threeSide;
        std::vector<std::string> kinds;
    };
    // Base-height draws a height line on H_TAKASA where three-side writes a third length text;
    // both draw the two side lines first and the circle and number last.
    const std::vector<Case> cases = {
        {true, {"LINE@H_HEN", "LINE@H_HEN", "TEXT@H_TEXT", "TEXT@H_TEXT", "TEXT@H_TEXT",
                "CIRCLE@H_TEXT", "NUMBER@H_TEXT"}},
        {false, {"LINE@H_HEN", "LINE@H_HEN", "TEXT@H_TEXT", "TEXT@H_TEXT", "LINE@H_TAKASA",
                 "CIRCLE@H_TEXT", "NUMBER@H_TEXT"}},
    };
    // Number 5 is taken and the counter advances to 6; the existing base line means three-side
    // adds two lines and base-height adds three.
    for (const Case& c : cases) {
        WriterFixture f;  // a drawing without any of the three layers
        f.Line(0, 0, 6000, 0);
        f.settings.nextNumber = 5;
        f.state.CreationLog.recording = true;
        AnnotateTriangle(f.target, {{0, 0}, {6000, 0}, {2000, 3000}}, 300, 1000, f.angles, c.threeSide);
        EXPECT_EQ(LoggedKinds(f), c.kinds);
        EXPECT_EQ(f.settings.nextNumber, 6);
        EXPECT_EQ(f.Lines().size(), c.threeSide ? 3u : 4u) << "P0–P1 is never drawn";
        const auto numbers = f.NumberTexts();
        ASSERT_EQ(numbers.size(), 1u);
        EXPECT_EQ(testing::TextOf(numbers[0]).text, "5");
    }
}

// The height 3000 is written as "3.00" before the base 6000 as "6.00"; the height line runs from
// the apex (2000, 3000) down to its foot (2000, 0).
TEST(AnnotateTriangle, BaseHeightWritesTheHeightThenTheBase) {
    WriterFixture f;
    AnnotateTriangle(f.target, {{0, 0}, {6000, 0}, {2000, 3000}}, 300, 1000, f.angles, false);
    EXPECT_EQ(f.LengthStrings(), (std::vector<std::string>{"3.00", "6.00"}));
    const auto height = f.Lines("H_TAKASA");
    ASSERT_EQ(height.size(), 1u);
    EXPECT_TRUE(testing::SameSegment(height[0], {2000, 3000, 0}, {2000, 0, 0}, 1e-9));
}

// At kMaxNumber the counter does not advance past the limit.
TEST(AnnotateTriangle, NumberAtTheLimitStaysThere) {
    WriterFixture f;
    f.settings.nextNumber = settings::kMaxNumber;
    AnnotateTriangle(f.target, {{0, 0}, {6000, 0}, {2000, 3000}}, 300, 1000, f.angles, true);
    EXPECT_EQ(f.settings.nextNumber, settings::kMaxNumber);
}

// Ends match in either order; an offset of 0.0009 in both x and y still matches, while 0.0011 in x
// does not.
TEST(WrittenSegments, SameEndsWithinTheToleranceEitherWay) {
    WrittenSegments w;
    w.Add({0, 0}, {10, 0});
    EXPECT_TRUE(w.Contains({0, 0}, {10, 0}));
    EXPECT_TRUE(w.Contains({10.0009, 0.0009}, {0, 0}));
    EXPECT_FALSE(w.Contains({10.0011, 0}, {0, 0}));
    EXPECT_FALSE(w.Contains({0, 0}, {0, 10}));
}

}  // namespace
}  // namespace orvik

namespace orvik {
namespace {

// The triangles of random split polygons, thin ones included: every number, by either method,
// lies inside its own triangle.
TEST(WriteNumber, EveryNumberLiesInsideItsTriangle) {
    // The fixed seed repeats the same 40 star-shaped outlines of 4 to 12 vertices; a failed split
    // is not checked, and the count of at least 200 triangles guards against too many being
    // skipped.
    std::mt19937 rng(4711);
    std::uniform_real_distribution<double> unit(0, 1);
    int triangles = 0;
    for (int trial = 0; trial < 40; ++trial) {
        const int n = 4 + trial % 9;
        std::vector<double> angles(static_cast<std::size_t>(n));
        for (double& a : angles) a = unit(rng) * 2 * kPi;
        std::sort(angles.begin(), angles.end());
        std::vector<TAcadPoint> outline;
        for (double a : angles) {
            const double r = 1000 + 9000 * unit(rng);
            outline.push_back({r * std::cos(a), r * std::sin(a), 0});
        }
        const RegionTriangulation split = TriangulateRegion(outline, 50000);
        for (const TAcadTriangle& t : split.triangles) {
            // A fresh fixture per triangle means NumberTexts holds only this triangle's two
            // numbers.
            WriterFixture f;
            // foot starts at p1, so it holds a defined value even if FindAltitude leaves it unset.
            TAcadPoint baseStart, baseEnd, apex, foot = t.p1;
            FindAltitude(t, baseStart, baseEnd, apex, foot);
            WriteNumberThreeSide(f.target, t, 1, 500, 400, f.angles);
            WriteNumberBaseHeight(f.target, t, baseStart, baseEnd, apex, foot, 2, 500, 400, f.angles);
            const host::Point3 a = ToHost(t.p1), b = ToHost(t.p2), c = ToHost(t.p3);
            for (const cad::Entity* number : f.NumberTexts()) {
                EXPECT_TRUE(testing::InsideTriangle(testing::TextOf(number).alignment, a, b, c, 1e-3))
                    << "trial " << trial << " number " << testing::TextOf(number).text;
            }
            ++triangles;
        }
    }
    EXPECT_GT(triangles, 200);
}

}  // namespace
}  // namespace orvik
