// ２辺指示 on the engine: two picked sides that meet at a corner become a numbered triangle.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/support/EngineFixture.h"
#include "annot/Commands.h"
#include "tests/support/FaultSweep.h"

namespace orvik {
namespace {

using testing::EngineFixture;
using P = host::Point3;

// Runs the two-sides command (Button8Click) on an EngineFixture. Each test draws lines or a
// polyline, queues two picks and runs the command. When the picked sides share an end, it checks
// the drawn closing side, the length texts, the number, its record and the counter. Otherwise it
// checks the one message that the sides do not meet. Later tests cover an existing third side, the
// base-height method, polyline sides, cancelled or off-side picks, a setting that is not a number,
// and fault sweeps for methods 0 and 1.
struct Seg {
    P a, b;
};

// completes selects which branch of the test runs; record is empty for cases that fail.
struct TwoSideCase {
    std::string name;
    std::vector<Seg> lines;
    P pickA, pickB;
    bool completes;
    std::vector<double> record;  // a, b, c when completed
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const TwoSideCase& c, std::ostream* os) { *os << c.name; }

const char* const kNotJoined = "2 線分の端点がつながっていません．";

class TwoSides : public ::testing::TestWithParam<TwoSideCase> {};

TEST_P(TwoSides, CompletesOrSaysTheSidesDoNotMeet) {
    const TwoSideCase& c = GetParam();
    EngineFixture f;
    for (const Seg& s : c.lines) f.Line(s.a.x, s.a.y, s.b.x, s.b.y);
    f.settings.nextNumber = 5;
    // The first pick selects the first side and the second pick the other; both are queued before
    // the command runs.
    f.user->Point(c.pickA.x, c.pickA.y).Point(c.pickB.x, c.pickB.y);
    Button8Click(f.ctx);
    // On failure nothing is drawn and the counter stays at 5.
    if (!c.completes) {
        ASSERT_EQ(f.messages.shown.size(), 1u);
        EXPECT_EQ(f.messages.shown[0].text, kNotJoined);
        EXPECT_EQ(f.messages.shown[0].caption, "Acad_Orvik");
        EXPECT_TRUE(f.Live("TEXT").empty());
        EXPECT_TRUE(f.Lines("H_HEN").empty());
        EXPECT_EQ(f.settings.nextNumber, 5);
        return;
    }
    EXPECT_TRUE(f.messages.shown.empty());
    const auto third = f.Lines("H_HEN");
    ASSERT_EQ(third.size(), 1u);
    // The closing side joins the free ends (3000, 0) and (0, 4000), in either direction.
    EXPECT_TRUE(testing::SameSegment(third[0], {3000, 0, 0}, {0, 4000, 0}, 1e-6));
    auto lengths = f.LengthStrings();
    std::sort(lengths.begin(), lengths.end());
    EXPECT_EQ(lengths, (std::vector<std::string>{"3.00", "4.00", "5.00"}));
    const auto numbers = f.NumberTexts();
    ASSERT_EQ(numbers.size(), 1u);
    EXPECT_EQ(testing::TextOf(numbers[0]).text, "5");
    const std::vector<double> r = testing::RecordOf(numbers[0]);
    ASSERT_EQ(r.size(), 3u);
    // The record lists the first picked side, the closing side, then the second picked side: 3000,
    // 5000, 4000, or 4000, 5000, 3000 when the picks are reversed.
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(r[i], c.record[i], 1e-6);
    EXPECT_TRUE(testing::InsideTriangle(testing::TextOf(numbers[0]).alignment, {0, 0, 0}, {3000, 0, 0},
                                        {0, 4000, 0}));
    EXPECT_EQ(f.settings.nextNumber, 6);
}

// A 0.005 gap still joins through the lines' intersection, but 0.02 does not. A T junction, a
// crossing, parallel lines or one line picked twice never form a corner.
INSTANTIATE_TEST_SUITE_P(
    Picks, TwoSides,
    ::testing::Values(
        TwoSideCase{"RightTriangle", {{{0, 0, 0}, {3000, 0, 0}}, {{0, 0, 0}, {0, 4000, 0}}},
                    {1500, 0, 0}, {0, 2000, 0}, true, {3000, 5000, 4000}},
        TwoSideCase{"ReversedLinesAndPicks", {{{3000, 0, 0}, {0, 0, 0}}, {{0, 4000, 0}, {0, 0, 0}}},
                    {0, 2000, 0}, {1500, 0, 0}, true, {4000, 5000, 3000}},
        TwoSideCase{"GapOf0005UsesTheIntersection", {{{0, 0, 0}, {3000, 0, 0}}, {{0, 0.005, 0}, {0, 4000, 0}}},
                    {1500, 0, 0}, {0, 2000, 0}, true, {3000, 5000, 4000}},
        TwoSideCase{"GapOf002", {{{0, 0, 0}, {3000, 0, 0}}, {{0, 0.02, 0}, {0, 4000, 0}}},
                    {1500, 0, 0}, {0, 2000, 0}, false, {}},
        TwoSideCase{"TJunction", {{{0, 0, 0}, {3000, 0, 0}}, {{1500, 0, 0}, {1500, 4000, 0}}},
                    {500, 0, 0}, {1500, 2000, 0}, false, {}},
        TwoSideCase{"Crossing", {{{0, 0, 0}, {3000, 0, 0}}, {{1500, -2000, 0}, {1500, 2000, 0}}},
                    {500, 0, 0}, {1500, 1000, 0}, false, {}},
        TwoSideCase{"Parallel", {{{0, 0, 0}, {3000, 0, 0}}, {{0, 1000, 0}, {3000, 1000, 0}}},
                    {1500, 0, 0}, {1500, 1000, 0}, false, {}},
        TwoSideCase{"SameLineTwice", {{{0, 0, 0}, {3000, 0, 0}}}, {1000, 0, 0}, {2000, 0, 0}, false, {}}),
    [](const auto& info) { return info.param.name; });

void RightAngle(EngineFixture& f) {
    f.Line(0, 0, 3000, 0);
    f.Line(0, 0, 0, 4000);
}

TEST(TwoSidesMore, AnExistingThirdSideIsNotDrawnAgain) {
    EngineFixture f;
    RightAngle(f);
    // The hypotenuse already exists, so no closing line is drawn; all three lengths are still
    // written.
    f.Line(3000, 0, 0, 4000);
    f.user->Point(1500, 0).Point(0, 2000);
    Button8Click(f.ctx);
    EXPECT_TRUE(f.Lines("H_HEN").empty());
    EXPECT_EQ(f.LengthStrings().size(), 3u);
    EXPECT_EQ(f.NumberTexts().size(), 1u);
}

TEST(TwoSidesMore, BaseHeightWritesTheHypotenuseAndTheHeight) {
    EngineFixture f;
    RightAngle(f);
    f.settings.method = 1;
    f.user->Point(1500, 0).Point(0, 2000);
    Button8Click(f.ctx);
    auto lengths = f.LengthStrings();
    std::sort(lengths.begin(), lengths.end());
    // Base 5000. The height is 3000 · 4000 / 5000 = 2400 → "2.40", with its foot on 4x + 3y =
    // 12000 at (1920, 1440).
    EXPECT_EQ(lengths, (std::vector<std::string>{"2.40", "5.00"}));
    const auto height = f.Lines("H_TAKASA");
    ASSERT_EQ(height.size(), 1u);
    EXPECT_TRUE(testing::SameSegment(height[0], {0, 0, 0}, {1920, 1440, 0}, 1e-6));
    const auto numbers = f.NumberTexts();
    ASSERT_EQ(numbers.size(), 1u);
    const std::vector<double> r = testing::RecordOf(numbers[0]);
    // The record keeps the three sides, 3000 + 4000 + 5000, whatever the method writes.
    EXPECT_NEAR(r[0] + r[1] + r[2], 12000, 1e-6) << "the whole triangle's sides";
}

TEST(TwoSidesMore, SidesOfAPolyline) {
    EngineFixture f;
    // An open polyline whose two segments are the picked sides.
    f.Polyline({{3000, 0, 0}, {0, 0, 0}, {0, 4000, 0}}, false);
    f.user->Point(1500, 0).Point(0, 2000);
    Button8Click(f.ctx);
    EXPECT_EQ(f.Lines("H_HEN").size(), 1u);
    EXPECT_EQ(f.NumberTexts().size(), 1u);
}

TEST(TwoSidesMore, QuietPicks) {
    struct Case {
        std::string name;
        std::vector<P> picks;  // a missing answer cancels
        // How many picks are asked for before the command stops without a message.
        std::size_t prompts;
    };
    const std::vector<Case> cases = {
        {"first cancelled", {}, 1},
        {"first on a circle", {{5000, 500, 0}}, 1},
        {"second cancelled", {{1500, 0, 0}}, 2},
        {"second on a circle", {{1500, 0, 0}, {5000, 500, 0}}, 2},
    };
    for (const Case& c : cases) {
        EngineFixture f;
        RightAngle(f);
        cad::AddCircle(f.drawing(), {5000, 0, 0}, 500);
        for (const P& p : c.picks) f.user->Point(p.x, p.y);
        Button8Click(f.ctx);
        EXPECT_TRUE(f.messages.shown.empty()) << c.name;
        EXPECT_EQ(f.user->Prompts().size(), c.prompts) << c.name;
        EXPECT_TRUE(f.Live("TEXT").empty()) << c.name;
    }
}

TEST(TwoSidesMore, ASettingThatIsNotANumberIsReported) {
    EngineFixture f;
    RightAngle(f);
    // The side text height cannot be read as a number, so the error is reported and nothing is
    // drawn.
    f.settings.sideTextHeight = "abc";
    f.user->Point(1500, 0).Point(0, 2000);
    Button8Click(f.ctx);
    EXPECT_EQ(testing::ErrorReports(f.messages), 1);
    EXPECT_TRUE(f.Lines("H_HEN").empty());
    EXPECT_EQ(f.settings.nextNumber, 1);
}

TEST(FaultSweep, TwoSides) {
    for (int method : {0, 1}) {
        testing::FaultSweep sweep;
        sweep.makeEngine = [] {
            auto engine = std::make_unique<cad::Engine>();
            engine->SetRunning(true);
            cad::AddLine(engine->GetDrawing(), {0, 0, 0}, {3000, 0, 0});
            // The second side is a polyline with an extra short segment at its far end.
            cad::AddLwPolyline(engine->GetDrawing(), {{0, 0, 0}, {0, 4000, 0}, {-10, 4000, 0}});
            return engine;
        };
        sweep.prepare = [method](testing::SweepRun& run) {
            auto user = std::make_shared<cad::ScriptedOperator>();
            user->Point(1500, 0).Point(0, 2000);
            run.engine.SetOperator(user);
            run.settings.method = method;
        };
        sweep.command = Button8Click;
        sweep.errors = host::ErrorPolicy::Reporting;
        testing::RunFaultSweep(sweep);
    }
}

}  // namespace
}  // namespace orvik
