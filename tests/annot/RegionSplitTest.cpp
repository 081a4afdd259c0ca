// 自動, 分割 and １点指示 on the engine: the host traces the outline, the command cuts it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>
#include <vector>

#include "annot/Commands.h"
#include "geom/TriangleGeometry.h"
#include "records/LotRecord.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/FaultSweep.h"

namespace orvik {
namespace {

using testing::EngineFixture;
using P = host::Point3;
using Index = std::vector<int>;

// Runs the automatic split (Button10Click), split-only (Button12Click) and one-pick (Button6Click)
// commands, and RegionSplitClick with a listener, on an EngineFixture. Each test draws an outline
// as lines or with an arc, queues a pick inside it and runs a command. It then checks the cuts,
// number texts, side-length texts, the records on numbers, and the settings and state the command
// leaves. Dist measures in the plane only, ignoring z; PolygonArea and RecordArea give reference
// areas. The parameterized RegionSplit suite names triangles and cuts by outline vertex indices.
// Failure tests and fault sweeps for methods 0 and 1 follow.
double Dist(const P& a, const P& b) { return std::hypot(a.x - b.x, a.y - b.y); }

// Shoelace formula. The modulo joins the last vertex back to the first, and the absolute value
// makes either winding positive: for example, kSquare gives 1e8.
double PolygonArea(const std::vector<P>& v) {
    double s = 0;
    for (std::size_t i = 0; i < v.size(); ++i) {
        const P& a = v[i];
        const P& b = v[(i + 1) % v.size()];
        s += a.x * b.y - b.x * a.y;
    }
    return std::fabs(s) / 2;
}

// Heron-style area from the record's three sides; at() throws if the record holds fewer than three
// values.
double RecordArea(const cad::Entity* number) {
    const std::vector<double> r = testing::RecordOf(number);
    return TriangleAreaBySides(r.at(0), r.at(1), r.at(2));
}

// Triangles are index triples into outline, in the order the numbers are written. Cuts are index
// pairs whose first index is where the cut line starts.
struct SplitCase {
    std::string name;
    std::vector<P> outline;  // drawn as lines; the engine traces it from the first vertex
    P pick;
    std::vector<Index> triangles;
    std::vector<Index> cuts;
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const SplitCase& c, std::ostream* os) { *os << c.name; }

class RegionSplit : public ::testing::TestWithParam<SplitCase> {};

TEST_P(RegionSplit, CutsNumbersAndLengthsOfTheSplit) {
    const SplitCase& c = GetParam();
    EngineFixture f;
    f.Outline(c.outline);
    f.settings.nextNumber = 5;
    // Log and swap state are set before the run, so the final checks prove the command clears the
    // log, stops recording and turns swap off.
    f.state.CreationLog = {{1, 2}, true};
    f.state.swapEnabled = true;
    f.user->Point(c.pick.x, c.pick.y);
    Button10Click(f.ctx);

    EXPECT_TRUE(f.messages.shown.empty());
    const auto cuts = f.Lines("H_HEN");
    ASSERT_EQ(cuts.size(), c.cuts.size());
    for (std::size_t i = 0; i < cuts.size(); ++i) {
        EXPECT_TRUE(testing::SameSegment(cuts[i], c.outline[c.cuts[i][0]], c.outline[c.cuts[i][1]]))
            << "cut " << i;
        EXPECT_EQ(cuts[i].start, c.outline[c.cuts[i][0]]) << "cut " << i << " runs from its first point";
    }
    const auto numbers = f.NumberTexts();
    ASSERT_EQ(numbers.size(), c.triangles.size());
    double areaSum = 0;
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        const P& p1 = c.outline[c.triangles[i][0]];
        const P& p2 = c.outline[c.triangles[i][1]];
        const P& p3 = c.outline[c.triangles[i][2]];
        // Numbers count up from 5 in triangle order.
        EXPECT_EQ(testing::TextOf(numbers[i]).text, std::to_string(5 + i));
        EXPECT_TRUE(testing::InsideTriangle(testing::TextOf(numbers[i]).alignment, p1, p2, p3))
            << "number " << 5 + i;
        const std::vector<double> r = testing::RecordOf(numbers[i]);
        ASSERT_EQ(r.size(), 3u);
        // Record order is side p1p2, then p2p3, then p3p1.
        EXPECT_NEAR(r[0], Dist(p1, p2), 1e-9);
        EXPECT_NEAR(r[1], Dist(p2, p3), 1e-9);
        EXPECT_NEAR(r[2], Dist(p3, p1), 1e-9);
        areaSum += RecordArea(numbers[i]);
    }
    // The triangles tile the outline, so their areas sum to the polygon's area.
    EXPECT_NEAR(areaSum, PolygonArea(c.outline), 1e-6);
    // Every outline side and every cut once.
    EXPECT_EQ(f.LengthStrings().size(), c.outline.size() + c.cuts.size());
    EXPECT_EQ(f.settings.nextNumber, 5 + static_cast<int>(c.triangles.size()));
    EXPECT_TRUE(f.Live("LWPOLYLINE").empty()) << "the boundary polyline is erased";
    EXPECT_TRUE(f.state.CreationLog.ids.empty());
    EXPECT_FALSE(f.state.CreationLog.recording);
    EXPECT_FALSE(f.state.swapEnabled);
    EXPECT_FALSE(f.desktop.foregroundRequests.empty());
}

// Square is cut from vertex 3 (0, 10000) to vertex 1 (10000, 0). The six-corner LShape needs four
// triangles and three cuts.
INSTANTIATE_TEST_SUITE_P(
    Regions, RegionSplit,
    ::testing::Values(
        SplitCase{"Triangle", {{0, 0, 0}, {5000, 0, 0}, {1000, 4000, 0}}, {1500, 1000, 0}, {{0, 1, 2}}, {}},
        SplitCase{"Square",
                  {{0, 0, 0}, {10000, 0, 0}, {10000, 10000, 0}, {0, 10000, 0}},
                  {3000, 3000, 0},
                  {{3, 0, 1}, {1, 2, 3}},
                  {{3, 1}}},
        SplitCase{"Pentagon",
                  {{0, 0, 0}, {4000, 0, 0}, {4000, 2000, 0}, {1000, 5000, 0}, {0, 2000, 0}},
                  {2000, 1000, 0},
                  {{2, 3, 4}, {0, 4, 2}, {0, 1, 2}},
                  {{2, 4}, {0, 2}}},
        SplitCase{"LShape",
                  {{0, 0, 0}, {4000, 0, 0}, {4000, 2000, 0}, {2000, 2000, 0}, {2000, 4000, 0}, {0, 4000, 0}},
                  {500, 500, 0},
                  {{0, 1, 2}, {3, 4, 5}, {0, 5, 3}, {0, 2, 3}},
                  {{0, 2}, {3, 5}, {0, 3}}}),
    [](const auto& info) { return info.param.name; });

const std::vector<P> kSquare{{0, 0, 0}, {10000, 0, 0}, {10000, 10000, 0}, {0, 10000, 0}};

// Split-only draws the one square cut but no texts or circles, and leaves the counter at 3.
TEST(RegionSplitModes, SplitOnlyDrawsTheCutsAndNothingElse) {
    EngineFixture f;
    f.Outline(kSquare);
    f.settings.nextNumber = 3;
    f.user->Point(3000, 3000);
    Button12Click(f.ctx);
    EXPECT_EQ(f.Lines("H_HEN").size(), 1u);
    EXPECT_TRUE(f.Live("TEXT").empty());
    EXPECT_TRUE(f.Live("CIRCLE").empty());
    EXPECT_EQ(f.settings.nextNumber, 3);
}

// A 4 × 3 m lot whose south side is a half circle bowing out of it: the boundary keeps that side
// as one edge of bulge 1 (or −1 when run east to west); the split cuts along its chord.
void ArcLot(EngineFixture& f) {
    // The arc has centre (2000, 0) and radius 2000 and runs from π to 2π: the lower half from (0,
    // 0) to (4000, 0), closing the three lines.
    f.Line(4000, 0, 4000, 3000);
    f.Line(4000, 3000, 0, 3000);
    f.Line(0, 3000, 0, 0);
    cad::AddArc(f.drawing(), {2000, 0, 0}, 2000, std::numbers::pi, 2 * std::numbers::pi);
}

TEST(RegionSplitModes, ListenerHearsTheOutlinesBulgesAndTheArcsChordIsDrawn) {
    // Runs once without a listener, checking only the drawing, and once with one, which must hear
    // a single split.
    for (const bool listening : {false, true}) {
        SCOPED_TRACE(listening);
        EngineFixture f;
        ArcLot(f);
        f.user->Point(2000, 1000);
        RegionSplitOptions options;
        std::vector<RegionSplitResult> heard;
        if (listening) options.onSplit = [&](host::CommandRun&, const RegionSplitResult& split) { heard.push_back(split); };
        RegionSplitClick(f.ctx, false, options);
        EXPECT_TRUE(f.messages.shown.empty());
        // The cut and the chord of the arc side, on which a triangle's side length is written.
        const auto sideLines = f.Lines("H_HEN");
        ASSERT_EQ(sideLines.size(), 2u);
        // The second side line is the chord; its ends may come in either order along y = 0.
        const cad::LineGeom& chord = sideLines[1];
        EXPECT_EQ(std::min(chord.start.x, chord.end.x), 0);
        EXPECT_EQ(std::max(chord.start.x, chord.end.x), 4000);
        EXPECT_EQ(chord.start.y, 0);
        EXPECT_EQ(chord.end.y, 0);
        if (!listening) continue;
        ASSERT_EQ(heard.size(), 1u);
        const RegionSplitResult& split = heard[0];
        ASSERT_EQ(split.outline.size(), 4u);
        ASSERT_EQ(split.bulges.size(), split.outline.size());
        for (std::size_t i = 0; i < split.outline.size(); ++i) {
            const TAcadPoint& a = split.outline[i];
            const TAcadPoint& b = split.outline[(i + 1) % split.outline.size()];
            const bool southSide = a.y == 0 && b.y == 0;
            // Only the south side bulges. Its sign follows the side's direction: +1 when it runs
            // east, −1 when it runs west.
            EXPECT_NEAR(split.bulges[i], southSide ? (b.x > a.x ? 1 : -1) : 0, 1e-9) << "side " << i;
        }
        EXPECT_EQ(split.triangles.size(), 2u);
    }
}

// 自動 on the arc lot: each number carries its triangle's corners and the outline it was cut from;
// the triangle on the chord carries the arc, its bulge seen along its own side.
TEST(RegionSplitModes, NumbersCarryTheirTriangleAndOutline) {
    EngineFixture f;
    ArcLot(f);
    f.user->Point(2000, 1000);
    Button10Click(f.ctx);
    const auto numbers = f.NumberTexts();
    ASSERT_EQ(numbers.size(), 2u);
    std::vector<std::string> ids;
    int arcs = 0;
    for (const cad::Entity* e : numbers) {
        // Rebuilds the number's xdata in host form, with group code 1001 for the application name
        // followed by its items, so that LotRecordOf can parse it.
        host::XData data;
        for (const cad::XDataApp& app : e->xdata) {
            if (app.app != kLotRecordApp) continue;
            data.types.push_back(1001);
            data.values.emplace_back(app.app);
            for (const cad::XDataItem& item : app.items) data.types.push_back(item.code), data.values.push_back(item.value);
        }
        const std::optional<LotRecord> lot = LotRecordOf(data);
        ASSERT_TRUE(lot && lot->outline);
        EXPECT_EQ(lot->outline->vertexCount, 4);
        // Chord area 4000 · 3000 = 1.2e7. The arc area is the half circle π · 2000² / 2 = 2e6 · π.
        EXPECT_NEAR(lot->outline->chordArea, 12e6, 1e-3);
        EXPECT_NEAR(lot->outline->arcArea, 2e6 * std::numbers::pi, 1e-3);
        const TAcadTriangle& t = lot->corners;
        // The cross product is twice the triangle's area. Each half of the 1.2e7 rectangle has
        // area 6e6, so the product's magnitude is 12e6.
        EXPECT_NEAR(std::fabs(static_cast<double>((t.p2.x - t.p1.x) * (t.p3.y - t.p1.y) - (t.p3.x - t.p1.x) * (t.p2.y - t.p1.y))),
                    12e6, 1e-3);
        ids.push_back(lot->outline->id);
        for (const SideArc& arc : lot->arcs) {
            ++arcs;
            // Side 0 is p1p2, side 1 is p2p3 and side 2 is p3p1.
            const TAcadPoint& a = arc.side == 0 ? t.p1 : arc.side == 1 ? t.p2 : t.p3;
            const TAcadPoint& b = arc.side == 0 ? t.p2 : arc.side == 1 ? t.p3 : t.p1;
            ASSERT_TRUE(a.y == 0 && b.y == 0);
            // Bulging south: right of the side when it runs east.
            EXPECT_NEAR(arc.bulge, b.x > a.x ? 1 : -1, 1e-9);
        }
    }
    // Only the triangle on the chord carries an arc, and both numbers name the same outline.
    EXPECT_EQ(arcs, 1);
    EXPECT_EQ(ids[0], ids[1]);
}

TEST(RegionSplitModes, OnePickInATriangleWritesItsLengthsAndNumber) {
    EngineFixture f;
    // A 3-4-5 right triangle: the outline is already one triangle, so no cut is drawn.
    f.Outline({{0, 0, 0}, {3000, 0, 0}, {0, 4000, 0}});
    f.user->Point(500, 500);
    Button6Click(f.ctx);
    EXPECT_TRUE(f.Lines("H_HEN").empty());
    auto lengths = f.LengthStrings();
    std::sort(lengths.begin(), lengths.end());
    EXPECT_EQ(lengths, (std::vector<std::string>{"3.00", "4.00", "5.00"}));
    EXPECT_EQ(f.NumberTexts().size(), 1u);
}

TEST(RegionSplitModes, TextsFollowTheDrawingsAngleSettings) {
    EngineFixture f;
    f.Outline({{0, 0, 0}, {3000, 0, 0}, {0, 4000, 0}});
    // Base angle 90 with direction flag 1. Text rotations must follow these settings rather than
    // the default east, counter-clockwise.
    f.drawing().header["ANGBASE"] = 90.0;
    f.drawing().header["ANGDIR"] = std::int16_t{1};
    f.user->Point(500, 500);
    Button6Click(f.ctx);
    for (const cad::Entity* e : f.Live("TEXT")) {
        const cad::TextGeom& t = testing::TextOf(e);
        // Number texts are the ones that carry xdata.
        if (t.text == "3.00" || !e->xdata.empty()) {
            EXPECT_NEAR(t.rotation, std::numbers::pi / 2, 1e-12) << t.text;  // horizontal side, number
        }
        if (t.text == "4.00") {
            EXPECT_NEAR(t.rotation, 0, 1e-12);  // vertical side: angBase − π/2
        }
    }
    EXPECT_EQ(std::get<std::int16_t>(f.Var("AUNITS")), 0) << "AUNITS put back";
}

TEST(RegionSplitModes, BaseHeightWritesASharedBaseOnce) {
    EngineFixture f;
    f.Outline(kSquare);
    f.settings.method = 1;
    f.user->Point(3000, 3000);
    Button10Click(f.ctx);
    auto lengths = f.LengthStrings();
    std::sort(lengths.begin(), lengths.end());
    // Strings sort lexicographically, so "14.14" comes first. The diagonal is 14142 → "14.14", and
    // each height is 1e8 / 14142 ≈ 7071 → "7.07". Each triangle has area 5e7.
    EXPECT_EQ(lengths, (std::vector<std::string>{"14.14", "7.07", "7.07"}));
    EXPECT_EQ(f.Lines("H_TAKASA").size(), 2u);
    EXPECT_EQ(f.NumberTexts().size(), 2u);
    for (const cad::Entity* n : f.NumberTexts()) EXPECT_NEAR(RecordArea(n), 5e7, 1e-3);
}

TEST(RegionSplitFailures, PickOutsideEveryRegion) {
    EngineFixture f;
    f.Outline(kSquare);
    // Outside the square no boundary can be traced: one message, nothing drawn, counter unchanged.
    f.user->Point(20000, 20000);
    Button10Click(f.ctx);
    ASSERT_EQ(f.messages.shown.size(), 1u);
    EXPECT_EQ(f.messages.shown[0].text, "境界を作成できません．");
    EXPECT_EQ(f.messages.shown[0].caption, "Acad_Orvik");
    EXPECT_TRUE(f.Lines("H_HEN").empty());
    EXPECT_TRUE(f.Live("TEXT").empty());
    EXPECT_EQ(f.settings.nextNumber, 1);
}

// A triangle whose base carries two extra vertices where short lines below it meet it.
void TriangleWithTwoBaseVertices(EngineFixture& f, double apexX) {
    // The short lines meet the base at x = 1000 and x = 2000, so the traced boundary gains two
    // vertices on the base.
    f.Outline({{0, 0, 0}, {3000, 0, 0}, {apexX, 2000, 0}});
    f.Line(1000, 0, 1000, -500);
    f.Line(2000, 0, 2000, -500);
}

TEST(RegionSplitFailures, ARowOfCollinearVerticesCannotBeSplit) {
    EngineFixture f;
    // With the apex at 2500, the split stops with a failure message after one cut along the base.
    TriangleWithTwoBaseVertices(f, 2500);
    f.user->Point(2400, 500);
    Button10Click(f.ctx);
    ASSERT_EQ(f.messages.shown.size(), 1u);
    EXPECT_EQ(f.messages.shown[0].text, "分割に失敗しました．");
    EXPECT_EQ(f.messages.shown[0].caption, "IJ_Orvik");
    const auto cuts = f.Lines("H_HEN");
    ASSERT_EQ(cuts.size(), 1u) << "the cut made before the failure stays";
    EXPECT_TRUE(testing::SameSegment(cuts[0], {3000, 0, 0}, {0, 0, 0}));
    EXPECT_TRUE(f.Live("TEXT").empty());
    EXPECT_EQ(f.settings.nextNumber, 1);
}

TEST(RegionSplitFailures, ATriangleWithoutAreaGetsItsNumberOnItsVertices) {
    EngineFixture f;
    // With the apex at 1500, three triangles result, one of them flat on the base. The total area
    // is still 3000 · 2000 / 2 = 3e6.
    TriangleWithTwoBaseVertices(f, 1500);
    f.user->Point(1500, 500);
    Button10Click(f.ctx);
    EXPECT_TRUE(f.messages.shown.empty());
    const auto numbers = f.NumberTexts();
    ASSERT_EQ(numbers.size(), 3u);
    double areaSum = 0;
    for (const cad::Entity* n : numbers) {
        const P at = testing::TextOf(n).alignment;
        EXPECT_TRUE(std::isfinite(at.x) && std::isfinite(at.y));
        // No number lands below the base.
        EXPECT_GE(at.y, -1e-9);
        EXPECT_TRUE(testing::InsideTriangle(at, {0, 0, 0}, {3000, 0, 0}, {1500, 2000, 0}));
        areaSum += RecordArea(n);
    }
    EXPECT_NEAR(areaSum, 3e6, 1e-3);
    // The flat one sits at its centroid on the base.
    EXPECT_EQ(std::count_if(numbers.begin(), numbers.end(),
                            [](const cad::Entity* n) { return std::fabs(testing::TextOf(n).alignment.y) < 1e-9; }),
              1);
}

TEST(RegionSplitFailures, CancelledPickDoesNothing) {
    EngineFixture f;
    f.Outline(kSquare);
    // No point is queued, so the pick is cancelled, and unlike group selection nothing is shown.
    Button10Click(f.ctx);
    EXPECT_TRUE(f.messages.shown.empty());
    EXPECT_TRUE(f.Lines("H_HEN").empty());
}

TEST(RegionSplitFailures, HostNotRunningDoesNothing) {
    EngineFixture f;
    f.Outline(kSquare);
    // With the engine marked as not running, the command draws nothing and shows nothing.
    f.engine.SetRunning(false);
    f.user->Point(3000, 3000);
    Button10Click(f.ctx);
    EXPECT_TRUE(f.messages.shown.empty());
    EXPECT_TRUE(f.Lines("H_HEN").empty());
}

// Draws kSquare as four separate lines, with the modulo closing the last side back to the first
// corner.
std::unique_ptr<cad::Engine> SquareDrawing() {
    auto engine = std::make_unique<cad::Engine>();
    engine->SetRunning(true);
    for (std::size_t i = 0; i < kSquare.size(); ++i) {
        cad::AddLine(engine->GetDrawing(), kSquare[i], kSquare[(i + 1) % kSquare.size()]);
    }
    return engine;
}

TEST(FaultSweep, RegionCommands) {
    for (int method : {0, 1}) {
        // Every pairing of method and command is swept, in quiet error mode.
        for (auto command : {Button10Click, Button12Click, Button6Click}) {
            testing::FaultSweep sweep;
            sweep.makeEngine = SquareDrawing;
            sweep.prepare = [method](testing::SweepRun& run) {
                auto user = std::make_shared<cad::ScriptedOperator>();
                user->Point(3000, 3000);
                run.engine.SetOperator(user);
                run.settings.method = method;
            };
            sweep.command = command;
            sweep.errors = host::ErrorPolicy::Quiet;
            testing::RunFaultSweep(sweep);
        }
    }
}

}  // namespace
}  // namespace orvik
