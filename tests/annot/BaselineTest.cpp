// 基準線 and a-b反転 on the engine.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tests/support/EngineFixture.h"
#include "annot/Commands.h"
#include "tests/support/FaultSweep.h"

namespace orvik {
namespace {

using testing::EngineFixture;
using testing::SamePt;
using P = host::Point3;

// Sides 6 and 8 on a baseline from (0,0) to (10000,0). Times the default multiplier 1000 they give
// 6000 and 8000, a right triangle on the 10000 line.
struct BaselineFixture : EngineFixture {
    BaselineFixture() {
        settings.sideA = "6";
        settings.sideB = "8";
        Line(0, 0, 10000, 0);
    }
    // Third vertices of the triangles drawn so far: the far end of each H_HEN line from S or E.
    std::vector<P> Apexes() {
        std::vector<P> out;
        for (const cad::LineGeom& l : Lines("H_HEN")) {
            // Both sides end at the apex, off y 0, so each build adds two entries with the same
            // point.
            if (l.end.y != 0) out.push_back(l.end);
        }
        return out;
    }
    std::vector<std::string> Numbers() {
        std::vector<std::string> out;
        for (const cad::Entity* n : NumberTexts()) out.push_back(testing::TextOf(n).text);
        return out;
    }
};

bool Near(const P& p, double x, double y) { return std::fabs(p.x - x) < 1e-6 && std::fabs(p.y - y) < 1e-6; }

// One build on the fixture's baseline. The side answers are queued after the pick, and asked says
// whether the side prompt must appear.
struct BuildCase {
    std::string name;
    bool autoSide;
    std::vector<std::pair<P, P>> extraLines;
    P pick;                 // on the baseline
    std::vector<P> sides;   // answers to "作成側を指示 : "
    P apex;                 // expected third vertex
    bool asked;
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const BuildCase& c, std::ostream* os) { *os << c.name; }

class BaselineBuild : public ::testing::TestWithParam<BuildCase> {};

TEST_P(BaselineBuild, ThirdVertexAndSide) {
    const BuildCase& c = GetParam();
    BaselineFixture f;
    f.settings.autoSide = c.autoSide;
    // The triangle must be numbered 5, and the counter must advance to 6.
    f.settings.nextNumber = 5;
    for (const auto& [a, b] : c.extraLines) f.Line(a.x, a.y, b.x, b.y);
    f.user->Point(c.pick.x, c.pick.y);
    for (const P& s : c.sides) f.user->Point(s.x, s.y);
    Button1Click(f.ctx);

    EXPECT_TRUE(f.messages.shown.empty());
    const std::vector<std::string>& prompts = f.user->Prompts();
    // The side prompt appears exactly once when asked, never otherwise.
    EXPECT_EQ(std::count(prompts.begin(), prompts.end(), "作成側を指示 : "), c.asked ? 1 : 0);
    const auto apexes = f.Apexes();
    ASSERT_EQ(apexes.size(), 2u);
    EXPECT_TRUE(Near(apexes[0], c.apex.x, c.apex.y)) << apexes[0].x << "," << apexes[0].y;
    EXPECT_EQ(f.Numbers(), std::vector<std::string>{"5"});
    EXPECT_EQ(f.settings.nextNumber, 6);
    ASSERT_TRUE(f.state.baselineTriangle);
    EXPECT_TRUE(SamePt(f.state.baselineTriangle->p3, c.apex.x, c.apex.y, 1e-6));
    EXPECT_TRUE(f.state.swapEnabled);
    EXPECT_TRUE(f.state.CreationLog.recording);
    // The log holds the seven entities a later a-b反転 erases.
    EXPECT_EQ(f.state.CreationLog.ids.size(), 7u) << "two sides, three lengths, circle, number";
}

// Fence lines parallel to the baseline, 3000 below and 3000 above it.
const std::pair<P, P> kBelow{{0, -3000, 0}, {10000, -3000, 0}};
const std::pair<P, P> kAbove{{0, 3000, 0}, {10000, 3000, 0}};

INSTANTIATE_TEST_SUITE_P(
    Baselines, BaselineBuild,
    ::testing::Values(
        BuildCase{"SideAFromTheStart", true, {}, {2000, 0, 0}, {{5000, 3000, 0}}, {3600, 4800, 0}, true},
        BuildCase{"SideAFromTheEnd", true, {}, {8000, 0, 0}, {{5000, 3000, 0}}, {6400, 4800, 0}, true},
        BuildCase{"AsksForTheSideBelow", true, {}, {2000, 0, 0}, {{5000, -3000, 0}}, {3600, -4800, 0}, true},
        BuildCase{"LineBelowBuildsAbove", true, {kBelow}, {2000, 0, 0}, {}, {3600, 4800, 0}, false},
        BuildCase{"LineAboveBuildsBelow", true, {kAbove}, {2000, 0, 0}, {}, {3600, -4800, 0}, false},
        BuildCase{"LinesOnBothSidesAsk", true, {kAbove, kBelow}, {2000, 0, 0}, {{5000, -1000, 0}},
                  {3600, -4800, 0}, true},
        BuildCase{"AutoSideOffAsks", false, {kBelow}, {2000, 0, 0}, {{5000, 1000, 0}}, {3600, 4800, 0}, true}),
    [](const auto& info) { return info.param.name; });

// The free case needs one side answer. With a line below, none is queued, and the apex must land
// at y −4800. Remaining 0 checks every queued point was taken.
TEST(Baseline, PolylineBaselineIsNoLineForTheFences) {
    struct Case {
        std::string name;
        bool lineBelow;
        std::vector<P> sides;
        double apexY;
    };
    for (const Case& c : {Case{"free", false, {{5000, 2000, 0}}, 4800},
                          Case{"one line below", true, {}, -4800}}) {
        EngineFixture f;
        f.settings.sideA = "6";
        f.settings.sideB = "8";
        f.Polyline({{0, 0, 0}, {10000, 0, 0}, {10000, 6000, 0}}, false);
        if (c.lineBelow) f.Line(0, -3000, 10000, -3000);
        f.user->Point(2000, 0);
        for (const P& s : c.sides) f.user->Point(s.x, s.y);
        Button1Click(f.ctx);
        ASSERT_TRUE(f.state.baselineTriangle) << c.name;
        EXPECT_TRUE(SamePt(f.state.baselineTriangle->p3, 3600, c.apexY, 1e-6)) << c.name;
        EXPECT_EQ(f.user->Remaining(), 0u) << c.name;
    }
}

// Each failing case must draw nothing and show only its listed message. It must also leave the
// earlier triangle, the enabled swap and the log {77} as they were.
TEST(Baseline, NothingIsBuiltAndThePreviousTriangleStays) {
    struct Case {
        std::string name;
        std::string sideA, sideB;
        bool circle;  // pick a circle instead of the baseline
        std::vector<std::string> messages;
    };
    const std::vector<Case> cases = {
        {"sides too short", "3", "4", false, {"三角が作成できません．"}},
        {"side prompt cancelled", "6", "8", false, {}},
        {"a circle picked", "6", "8", true, {}},
        {"side not a number", "six", "8", false, {}},
    };
    for (const Case& c : cases) {
        BaselineFixture f;
        f.settings.sideA = c.sideA;
        f.settings.sideB = c.sideB;
        cad::AddCircle(f.drawing(), {5000, 8000, 0}, 500);
        const TAcadTriangle previous{{1, 1}, {2, 2}, {3, 1}};
        f.state.baselineTriangle = previous;
        f.state.swapEnabled = true;
        f.state.CreationLog = {{77}, true};
        // (5500,8000) lies on the circle of radius 500 centred at (5000,8000).
        f.user->Point(c.circle ? 5500 : 2000, c.circle ? 8000 : 0);
        Button1Click(f.ctx);
        std::vector<std::string> shown;
        for (const auto& m : f.messages.shown) {
            shown.push_back(m.text);
            EXPECT_EQ(m.caption, "IJcad_Orvik");
        }
        EXPECT_EQ(shown, c.messages) << c.name;
        EXPECT_TRUE(f.Lines("H_HEN").empty()) << c.name;
        EXPECT_TRUE(f.NumberTexts().empty()) << c.name;
        EXPECT_TRUE(SamePt(f.state.baselineTriangle->p3, 3, 1)) << c.name;
        EXPECT_TRUE(f.state.swapEnabled) << c.name;
        EXPECT_EQ(f.state.CreationLog.ids, std::vector<host::ObjectId>{77}) << c.name;
    }
}

// Builds the 6-8 triangle above the baseline with number 5.
void BuildAbove(BaselineFixture& f) {
    f.settings.nextNumber = 5;
    f.user->Point(2000, 0).Point(5000, 3000);
    Button1Click(f.ctx);
    ASSERT_EQ(f.Apexes().size(), 2u);
}

// a-b反転 erases the logged build and redraws with the sides exchanged: apex x 6400, then back to
// 3600. Number 5 is reused, so nextNumber stays 6 and the text and circle count does not change.
TEST(Swap, ExchangesTheSidesKeepingTheNumberAndSwapsBack) {
    BaselineFixture f;
    BuildAbove(f);
    const std::size_t entitiesBefore = f.Live("TEXT").size() + f.Live("CIRCLE").size();
    Button9Click(f.ctx);
    EXPECT_TRUE(f.messages.shown.empty());
    auto apexes = f.Apexes();
    ASSERT_EQ(apexes.size(), 2u) << "the first build's sides are erased";
    EXPECT_TRUE(Near(apexes[0], 6400, 4800));
    EXPECT_EQ(f.Numbers(), std::vector<std::string>{"5"});
    EXPECT_EQ(f.Live("TEXT").size() + f.Live("CIRCLE").size(), entitiesBefore);
    EXPECT_EQ(f.settings.nextNumber, 6);
    EXPECT_TRUE(f.state.CreationLog.recording);

    Button9Click(f.ctx);
    apexes = f.Apexes();
    ASSERT_EQ(apexes.size(), 2u);
    EXPECT_TRUE(Near(apexes[0], 3600, 4800));
    EXPECT_EQ(f.Numbers(), std::vector<std::string>{"5"});
    EXPECT_TRUE(SamePt(f.state.baselineTriangle->p3, 3600, 4800, 1e-6));
}

// With both sides 8000 the apex sits over the midpoint: x 5000, y √(8000² − 5000²) ≈ 6245.
TEST(Swap, EqualSidesRebuildTheSameTriangle) {
    BaselineFixture f;
    f.settings.sideA = "8";
    BuildAbove(f);
    Button9Click(f.ctx);
    const auto apexes = f.Apexes();
    ASSERT_EQ(apexes.size(), 2u);
    EXPECT_TRUE(Near(apexes[0], 5000, std::sqrt(64e6 - 25e6)));
    EXPECT_EQ(f.Numbers(), std::vector<std::string>{"5"});
}

// Once a logged circle is deleted by hand, the first swap stops recording and empties the log. The
// old number stays, so the second swap adds a triangle beside the old one: two texts 5 and four
// apex ends.
TEST(Swap, AfterAHandErasureBothAnnotationsStay) {
    BaselineFixture f;
    BuildAbove(f);
    auto doc = f.engine.Application()->ActiveDocument();
    doc->ObjectIdToObject(f.Live("CIRCLE").at(0)->id)->Delete();
    Button9Click(f.ctx);
    EXPECT_FALSE(f.state.CreationLog.recording);
    EXPECT_TRUE(f.state.CreationLog.ids.empty());
    EXPECT_EQ(f.Numbers(), std::vector<std::string>{"5"});
    Button9Click(f.ctx);  // nothing recorded: erases nothing
    EXPECT_EQ(f.Numbers(), (std::vector<std::string>{"5", "5"}));
    EXPECT_TRUE(f.state.CreationLog.recording);
    EXPECT_EQ(f.Apexes().size(), 4u);
}

// Another command in between turns a-b反転 off, so no number text is added.
TEST(Swap, DisabledAfterAnotherCommand) {
    BaselineFixture f;
    BuildAbove(f);
    f.Outline({{20000, 0, 0}, {23000, 0, 0}, {20000, 4000, 0}});
    f.user->Point(20500, 500);
    Button10Click(f.ctx);  // resets the log and disables a-b反転
    const auto before = f.NumberTexts().size();
    Button9Click(f.ctx);
    EXPECT_EQ(f.NumberTexts().size(), before);
    EXPECT_FALSE(f.state.swapEnabled);
}

std::unique_ptr<cad::Engine> BaselineDrawing() {
    auto engine = std::make_unique<cad::Engine>();
    engine->SetRunning(true);
    cad::AddLine(engine->GetDrawing(), {0, 0, 0}, {10000, 0, 0});
    cad::AddLine(engine->GetDrawing(), {0, -3000, 0}, {10000, -3000, 0});
    return engine;
}

TEST(FaultSweep, Baseline) {
    // The sweep drives 基準線 over this drawing once per autoSide value, with quiet errors.
    for (bool autoSide : {true, false}) {
        testing::FaultSweep sweep;
        sweep.makeEngine = BaselineDrawing;
        sweep.prepare = [autoSide](testing::SweepRun& run) {
            auto user = std::make_shared<cad::ScriptedOperator>();
            user->Point(2000, 0).Point(5000, 3000);
            run.engine.SetOperator(user);
            run.settings.sideA = "6";
            run.settings.sideB = "8";
            run.settings.autoSide = autoSide;
        };
        sweep.command = Button1Click;
        sweep.errors = host::ErrorPolicy::Quiet;
        testing::RunFaultSweep(sweep);
    }
}

TEST(FaultSweep, Swap) {
    // Both area methods are swept, with reporting errors.
    for (int method : {0, 1}) {
        testing::FaultSweep sweep;
        sweep.makeEngine = BaselineDrawing;
        // The fence below lets the build choose its side, so only the pick is queued. The
        // assertion stops a run whose preparation left a-b反転 off.
        sweep.prepare = [method](testing::SweepRun& run) {
            auto user = std::make_shared<cad::ScriptedOperator>();
            user->Point(2000, 0);
            run.engine.SetOperator(user);
            run.settings.sideA = "6";
            run.settings.sideB = "8";
            run.settings.method = method;
            auto connector = run.engine.Connector();
            host::CommandContext ctx{*connector, run.desktop, run.messages, run.settings, run.state};
            Button1Click(ctx);
            ASSERT_TRUE(run.state.swapEnabled);
        };
        sweep.command = Button9Click;
        sweep.errors = host::ErrorPolicy::Reporting;
        testing::RunFaultSweep(sweep);
    }
}

}  // namespace
}  // namespace orvik
