// 群選択 on the engine: triangles among picked lines and polylines.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <utility>
#include <string>
#include <vector>

#include "annot/Commands.h"
#include "annot/GroupSelection.h"
#include "area/LotCheck.h"
#include "geom/TriangleGeometry.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/FaultSweep.h"

namespace orvik {
namespace {

using testing::EngineFixture;
using P = host::Point3;

// Runs the group-selection command (Button13Click) on an EngineFixture. Each test draws lines or
// polylines, queues selection answers on the scripted operator and runs the command. It then
// checks the number texts, side-length texts, helper lines, the settings counter and any shown
// messages. A pick with no queued answer is cancelled, so every test that expects output queues
// All(), Window() or Crossing() first. RoadEdgeLot and DrawingCheck link this command to the split
// command (Button12Click) and to the drawing-wide lot check. The fault sweep repeats the command
// for methods 0 and 1.
void RectangleLines(EngineFixture& f) {
    f.Outline({{0, 0, 0}, {6000, 0, 0}, {6000, 4000, 0}, {0, 4000, 0}});
    f.Line(0, 0, 6000, 4000);
}

// Takes the vector by value and sorts the copy lexicographically, so texts can be compared
// regardless of the order they were written in.
std::vector<std::string> Sorted(std::vector<std::string> v) {
    std::sort(v.begin(), v.end());
    return v;
}

// Keeps the order in which NumberTexts returns the number entities.
std::vector<std::string> NumberStrings(EngineFixture& f) {
    std::vector<std::string> out;
    for (const cad::Entity* n : f.NumberTexts()) out.push_back(testing::TextOf(n).text);
    return out;
}

TEST(GroupSelection, RectangleAsFiveLinesThreeSide) {
    EngineFixture f;
    RectangleLines(f);
    // Starting at 4, the two triangles get "4" and "5", and the counter ends at 6.
    f.settings.nextNumber = 4;
    f.user->All();
    Button13Click(f.ctx);
    EXPECT_TRUE(f.messages.shown.empty());
    EXPECT_EQ(NumberStrings(f), (std::vector<std::string>{"4", "5"}));
    // The 6000 × 4000 rectangle's diagonal is √(6000² + 4000²) ≈ 7211 → "7.21". Each outer side is
    // written once, and the diagonal shared by both triangles is also written once, which gives
    // five strings.
    EXPECT_EQ(Sorted(f.LengthStrings()),
              (std::vector<std::string>{"4.00", "4.00", "6.00", "6.00", "7.21"}));
    EXPECT_EQ(f.settings.nextNumber, 6);
    // Only the four outline lines and the diagonal exist, so three-side mode adds no line.
    EXPECT_EQ(f.Lines().size(), 5u) << "no side lines drawn";
    for (const cad::Entity* n : f.NumberTexts()) {
        const auto r = testing::RecordOf(n);
        // Each half of the rectangle has area 6000 · 4000 / 2 = 1.2e7, rebuilt from the three side
        // lengths stored on the number.
        EXPECT_NEAR(TriangleAreaBySides(r[0], r[1], r[2]), 1.2e7, 1e-3);
    }
    EXPECT_TRUE(testing::InsideTriangle(testing::TextOf(f.NumberTexts()[0]).alignment, {6000, 0, 0},
                                        {0, 0, 0}, {6000, 4000, 0}));
    // The command must leave no temporary selection sets in the active document.
    EXPECT_EQ(testing::TempSetsLeft(*f.engine.Application()->ActiveDocument()),
              std::vector<std::string>{});
    EXPECT_FALSE(f.desktop.foregroundRequests.empty());
}

TEST(GroupSelection, RectangleBaseHeightSharesTheDiagonalBase) {
    EngineFixture f;
    RectangleLines(f);
    // Method 1 writes base and height. The height from each free corner to the diagonal is 6000 ·
    // 4000 / 7211 ≈ 3328 → "3.33". The shared diagonal base is written once.
    f.settings.method = 1;
    f.user->All();
    Button13Click(f.ctx);
    EXPECT_EQ(Sorted(f.LengthStrings()), (std::vector<std::string>{"3.33", "3.33", "7.21"}));
    // One height line per triangle.
    EXPECT_EQ(f.Lines("H_TAKASA").size(), 2u);
    EXPECT_EQ(NumberStrings(f), (std::vector<std::string>{"1", "2"}));
}

TEST(GroupSelection, ClosedPolylinePlusDiagonalGivesTheSameTriangles) {
    EngineFixture f;
    // The same corners as a closed polyline: its segments act as sides just like separate lines.
    f.Polyline({{0, 0, 0}, {6000, 0, 0}, {6000, 4000, 0}, {0, 4000, 0}}, true);
    f.Line(0, 0, 6000, 4000);
    f.user->All();
    Button13Click(f.ctx);
    EXPECT_EQ(NumberStrings(f), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(Sorted(f.LengthStrings()),
              (std::vector<std::string>{"4.00", "4.00", "6.00", "6.00", "7.21"}));
}

TEST(GroupSelection, EndsJoinWithinTheTolerance) {
    struct Case {
        double gap;
        std::size_t numbers;
    };
    // The gap is added to both x and y, so the ends lie gap · √2 apart: about 0.00099 for 0.0007,
    // which closes the triangle, and about 0.0028 for 0.002, which does not.
    for (const Case& c : {Case{0.0007, 1}, Case{0.002, 0}}) {
        EngineFixture f;
        f.Line(0, 0, 3000, 0);
        f.Line(3000 + c.gap, c.gap, 0, 4000);
        f.Line(0, 4000, 0, 0);
        f.user->All();
        Button13Click(f.ctx);
        EXPECT_EQ(f.NumberTexts().size(), c.numbers) << "gap " << c.gap;
        EXPECT_EQ(f.LengthStrings().size(), 3 * c.numbers) << "gap " << c.gap;
        // Exactly one message appears when no triangle closes, and none when one does.
        EXPECT_EQ(f.messages.shown.size(), c.numbers == 0 ? 1u : 0u) << "gap " << c.gap;
    }
}

TEST(GroupSelection, ASideDrawnTwiceStillNumbersEachTriangleOnce) {
    EngineFixture f;
    RectangleLines(f);
    f.Line(6000, 4000, 0, 0);  // the diagonal again, reversed
    f.user->All();
    Button13Click(f.ctx);
    // The duplicated diagonal must not yield a second copy of either triangle. The result is still
    // two numbers, five lengths and a counter of 3.
    EXPECT_EQ(NumberStrings(f), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(f.LengthStrings().size(), 5u);
    EXPECT_EQ(f.settings.nextNumber, 3);
}

TEST(GroupSelection, SameTriangleIgnoresVertexOrder) {
    // SameTriangle compares the corners in any order: moving one corner by 0.0009 still matches,
    // while 0.0011 or a different third corner does not.
    const TAcadTriangle t{{0, 0}, {10, 0}, {0, 10}};
    EXPECT_TRUE(SameTriangle(t, {{0, 10}, {0.0009, 0}, {10, 0}}));
    EXPECT_FALSE(SameTriangle(t, {{0, 10}, {0.0011, 0}, {10, 0}}));
    EXPECT_FALSE(SameTriangle(t, {{0, 10}, {10, 0}, {10, 10}}));
}

TEST(GroupSelection, ASecondRunWritesEverythingAgainWithNewNumbers) {
    EngineFixture f;
    RectangleLines(f);
    // Two queued answers, one for each run below.
    f.user->All().All();
    Button13Click(f.ctx);
    Button13Click(f.ctx);
    // The second run does not treat the first run's texts as done. It numbers 3 and 4 and writes
    // five more lengths, for 10 in all.
    EXPECT_EQ(NumberStrings(f), (std::vector<std::string>{"1", "2", "3", "4"}));
    EXPECT_EQ(f.LengthStrings().size(), 10u);
}

TEST(GroupSelection, NothingUsableSelected) {
    struct Case {
        std::string name;
        void (*draw)(EngineFixture&);
        std::vector<std::string> messages;
    };
    const std::vector<Case> cases = {
        {"circles and texts",
         [](EngineFixture& f) {
             cad::AddCircle(f.drawing(), {0, 0, 0}, 100);
             cad::AddText(f.drawing(), "x", {0, 0, 0}, 100);
         },
         {kNoTriangleMessage}},
        {"two lines", [](EngineFixture& f) { f.Line(0, 0, 10, 0); f.Line(10, 0, 0, 10); }, {kNoTriangleMessage}},
        {"three lines that do not close",
         [](EngineFixture& f) { f.Line(0, 0, 10, 0); f.Line(10, 0, 0, 10); f.Line(0, 10, -5, 0); },
         {kNoTriangleMessage}},
        {"a polyline without a segment",
         [](EngineFixture& f) { f.Polyline({{0, 0, 0}}, false); },
         {"線分またはポリラインではありません．."}},
        {"empty drawing", [](EngineFixture&) {}, {kNoTriangleMessage}},
    };
    // Each case must show exactly its listed messages, each with the caption "IJ_Orvik". No number
    // is written and the counter stays at 1.
    for (const Case& c : cases) {
        EngineFixture f;
        c.draw(f);
        f.user->All();
        Button13Click(f.ctx);
        std::vector<std::string> shown;
        for (const auto& m : f.messages.shown) {
            shown.push_back(m.text);
            EXPECT_EQ(m.caption, "IJ_Orvik") << c.name;
        }
        EXPECT_EQ(shown, c.messages) << c.name;
        EXPECT_TRUE(f.NumberTexts().empty()) << c.name;
        EXPECT_EQ(f.settings.nextNumber, 1) << c.name;
    }
}

// A lot whose bottom side lies on a road edge that runs past both corners: a window round the
// lot takes its own lines and the cuts of 分割 but not the road edge, so the triangle on it is
// not found. The cuts know the outline, so the check of the drawing names the missing one.
void RoadEdgeLot(EngineFixture& f) {
    f.Line(-5000, 0, 15000, 0);  // the road edge
    // The lot runs from (10000, 0) round to (0, 0). Its bottom side has no line of its own and
    // lies only on the road edge.
    const std::vector<P> rest{{10000, 0, 0}, {12000, 6000, 0}, {6000, 10000, 0}, {0, 8000, 0}, {-2000, 4000, 0}, {0, 0, 0}};
    for (std::size_t i = 0; i + 1 < rest.size(); ++i) f.Line(rest[i].x, rest[i].y, rest[i + 1].x, rest[i + 1].y);
}

// Runs the lot check over the fixture's document, using the area-table settings read from the
// fixture's settings.
std::optional<AreaCrossCheck> DrawingCheck(EngineFixture& f) {
    return CheckDrawingLots(*f.doc, ReadAreaTableSettings(f.settings));
}

TEST(GroupSelection, AfterSplitTheCheckNamesTheTrianglesTheWindowMissed) {
    struct Case {
        const char* name;
        void (*select)(cad::ScriptedOperator&);
        std::size_t numbers;
        std::vector<std::pair<int, int>> missing;  // missing, of
    };
    // The window's x range of −3000…13000 encloses the lot but not the road edge, which spans
    // −5000…15000. A crossing, given right to left, also takes the edge.
    const Case cases[] = {
        {"window inside the road edge", [](cad::ScriptedOperator& u) { u.Window(-3000, -1000, 13000, 11000); }, 3, {{1, 4}}},
        {"crossing that takes the road edge", [](cad::ScriptedOperator& u) { u.Crossing(13000, 11000, -3000, -1000); }, 4, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EngineFixture f;
        RoadEdgeLot(f);
        f.user->Point(5000, 4000);
        // The six-corner outline splits into four triangles with three cuts.
        Button12Click(f.ctx);  // 分割
        ASSERT_TRUE(f.messages.shown.empty());
        ASSERT_EQ(f.Lines("H_HEN").size(), 3u);
        c.select(*f.user);
        Button13Click(f.ctx);  // 群選択
        EXPECT_TRUE(f.messages.shown.empty());
        EXPECT_EQ(f.NumberTexts().size(), c.numbers);
        // The lot's shoelace area is 2.08e8 / 2 = 1.04e8 mm², which is 104 m².
        const std::optional<AreaCrossCheck> check = DrawingCheck(f);
        ASSERT_TRUE(check);
        std::vector<std::pair<int, int>> missing;
        // Each entry pairs how many triangles are missing with how many the outline has: one of
        // four for the window.
        for (const AreaCrossCheck::Missing& m : check->missing) missing.emplace_back(m.missing, m.of);
        EXPECT_EQ(missing, c.missing);
        // What is missing of the outline counts on the coordinates' side: the lot's whole area.
        EXPECT_NEAR(check->coordinateArea, 104.0, 1e-6);
    }
}

// The same three cuts drawn by hand carry no split record. The check cannot tie the three found
// triangles to an outline, so it reports nothing missing.
TEST(GroupSelection, LinesWithoutASplitsRecordKeepTheTrianglesOwnCheck) {
    EngineFixture f;
    RoadEdgeLot(f);
    f.Line(0, 0, 12000, 6000);
    f.Line(0, 0, 6000, 10000);
    f.Line(-2000, 4000, 6000, 10000);  // the same cuts, drawn by hand
    f.user->Window(-3000, -1000, 13000, 11000);
    Button13Click(f.ctx);
    EXPECT_EQ(f.NumberTexts().size(), 3u);
    const std::optional<AreaCrossCheck> check = DrawingCheck(f);
    ASSERT_TRUE(check);
    EXPECT_TRUE(check->missing.empty());
}

TEST(GroupSelection, CancelledSelectionIsReported) {
    EngineFixture f;
    RectangleLines(f);
    Button13Click(f.ctx);  // no answer: the pick is cancelled, which the host reports as an error
    // In reporting mode the cancelled pick counts as one error report.
    EXPECT_EQ(testing::ErrorReports(f.messages), 1) << "a reporting command shows the cancelled pick";
    EXPECT_TRUE(f.NumberTexts().empty());
    EXPECT_EQ(testing::TempSetsLeft(*f.engine.Application()->ActiveDocument()),
              std::vector<std::string>{});
}

TEST(FaultSweep, GroupSelection) {
    // Each method gets a fresh sweep. makeEngine builds the closed rectangle plus diagonal, and
    // prepare queues a select-all and sets the method.
    for (int method : {0, 1}) {
        testing::FaultSweep sweep;
        sweep.makeEngine = [] {
            auto engine = std::make_unique<cad::Engine>();
            engine->SetRunning(true);
            cad::Drawing& d = engine->GetDrawing();
            cad::AddLwPolyline(d, {{0, 0, 0}, {6000, 0, 0}, {6000, 4000, 0}, {0, 4000, 0}}, {}, true);
            cad::AddLine(d, {0, 0, 0}, {6000, 4000, 0});
            return engine;
        };
        sweep.prepare = [method](testing::SweepRun& run) {
            auto user = std::make_shared<cad::ScriptedOperator>();
            user->All();
            run.engine.SetOperator(user);
            run.settings.method = method;
        };
        sweep.command = Button13Click;
        sweep.errors = host::ErrorPolicy::Reporting;
        testing::RunFaultSweep(sweep);
    }
}

}  // namespace
}  // namespace orvik
