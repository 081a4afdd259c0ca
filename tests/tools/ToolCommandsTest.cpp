// 長さ記入, 文字回転 and 番号移動 on the embedded engine, with their fault sweeps.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "cad/Drawing.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/FaultSweep.h"
#include "tools/MoveNumber.h"
#include "tools/Tools.h"

namespace orvik {
namespace {

using testing::EngineFixture;
constexpr double kPi = std::numbers::pi;

// Angle in [0, 2π).
double Normalized(double a) {
    // std::fmod keeps the sign of its input, so -π/2 becomes 3π/2 after adding 2π.
    a = std::fmod(a, 2 * kPi);
    if (a < 0) a += 2 * kPi;
    // A turn of 180° and back can land within rounding of 2π; folding that to 0 lets the tests
    // compare against 0.
    if (a > 2 * kPi - 1e-12) a = 0;
    return a;
}

struct ToolFixture : EngineFixture {
    // Fixture tests drive the active document of the fixture's engine through this handle.
    std::shared_ptr<host::IDocument> doc = engine.Application()->ActiveDocument();

    // Combines the stored horizontal and vertical alignment into the single code the host
    // constants use, such as kAlignBottomCenter.
    int Alignment(const cad::TextGeom& t) { return cad::AlignmentFromPair(t.halign, t.valign); }
};

// ---- 長さ記入 ----

struct WrittenLength {
    std::string text;
    double x;
    double y;
    double rotation;
};

// Scripts one pick, runs 長さ記入 through Button11Click, then returns every live TEXT, not just new
// ones, checking each is bottom-centre on H_TEXT. Rotation is normalized so callers can compare
// with 0 or π/2.
std::vector<WrittenLength> WriteLengthOf(ToolFixture& f, double pickX, double pickY) {
    f.user->Point(pickX, pickY);
    Button11Click(f.ctx);
    std::vector<WrittenLength> out;
    for (const cad::Entity* e : f.Live("TEXT")) {
        const cad::TextGeom& t = testing::TextOf(e);
        EXPECT_EQ(f.Alignment(t), host::kAlignBottomCenter);
        EXPECT_EQ(e->layer, "H_TEXT");
        out.push_back({t.text, t.alignment.x, t.alignment.y, Normalized(t.rotation)});
    }
    return out;
}

// Drawing the line in either direction must give the same upright text: 12345 units are written as
// "12.35", centred at the midpoint x 6172.5.
TEST(WriteLengthCommand, LineEitherWayGetsOneUprightText) {
    for (const bool reversed : {false, true}) {
        ToolFixture f;
        if (reversed) {
            f.Line(12345, 0, 0, 0);
        } else {
            f.Line(0, 0, 12345, 0);
        }
        // The layer must not exist beforehand, so the command is what creates H_TEXT.
        ASSERT_FALSE(f.drawing().FindLayer("H_TEXT"));
        const std::vector<WrittenLength> texts = WriteLengthOf(f, 6000, 0);
        ASSERT_EQ(texts.size(), 1u) << (reversed ? "right to left" : "left to right");
        EXPECT_EQ(texts[0].text, "12.35");
        EXPECT_DOUBLE_EQ(texts[0].x, 6172.5);
        EXPECT_DOUBLE_EQ(texts[0].y, 0);
        EXPECT_DOUBLE_EQ(texts[0].rotation, 0);
        EXPECT_TRUE(f.messages.shown.empty());
    }
}

TEST(WriteLengthCommand, SecondPassOnTheSameSideWritesNothing) {
    ToolFixture f;
    f.Line(0, 0, 12345, 0);
    WriteLengthOf(f, 6000, 0);
    // WriteLengthOf lists all live texts, so a size of 1 here means the second pick added nothing.
    EXPECT_EQ(WriteLengthOf(f, 3000, 0).size(), 1u);
}

TEST(WriteLengthCommand, ClosingSideOfAClosedPolyline) {
    ToolFixture f;
    // The closing side runs from (0,5000) back to (0,0). The pick at (10,2400) lies beside it, and
    // the expected text is "5.00" at the midpoint (0,2500), turned π/2.
    f.Polyline({{0, 0, 0}, {10000, 0, 0}, {10000, 5000, 0}, {0, 5000, 0}}, true);
    const std::vector<WrittenLength> texts = WriteLengthOf(f, 10, 2400);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "5.00");
    EXPECT_DOUBLE_EQ(texts[0].x, 0);
    EXPECT_DOUBLE_EQ(texts[0].y, 2500);
    EXPECT_DOUBLE_EQ(texts[0].rotation, kPi / 2);
}

TEST(WriteLengthCommand, NoSideNoTextNoMessage) {
    struct Case {
        const char* what;
        void (*draw)(ToolFixture&);
    };
    // A circle and a two-vertex open polyline both pass through the pick (1000,0), and both must
    // yield no text and no message box.
    const Case cases[] = {
        {"circle",
         [](ToolFixture& f) {
             cad::AddCircle(f.drawing(), {0, 0, 0}, 1000);
         }},
        {"two-vertex polyline",
         [](ToolFixture& f) {
             f.Polyline({{-1000, 0, 0}, {1000, 0, 0}}, false);
         }},
    };
    for (const Case& c : cases) {
        ToolFixture f;
        c.draw(f);
        EXPECT_TRUE(WriteLengthOf(f, 1000, 0).empty()) << c.what;
        EXPECT_TRUE(f.messages.shown.empty()) << c.what;
    }
}

TEST(WriteLengthCommand, CancelledPickRestoresSnapAndSendsEscape) {
    ToolFixture f;
    f.Line(0, 0, 12345, 0);
    // SNAPMODE is set to 1 beforehand, and the cancelled pick must leave it reading 1.
    f.doc->SetVariable("SNAPMODE", std::int16_t{1});
    f.user->Cancel();
    Button11Click(f.ctx);
    EXPECT_EQ(f.doc->GetVariable("SNAPMODE"), host::Variable{std::int16_t{1}});
    EXPECT_TRUE(f.Texts().empty());
    EXPECT_TRUE(f.messages.shown.empty());
}

// ---- 文字回転 ----

struct RotateFixture : ToolFixture {
    std::shared_ptr<host::IText> text;

    // A length text as the annotation writer leaves it: bottom centre on the side's midpoint.
    void LengthText() {
        // Places the same text the 12345-unit line gets from 長さ記入.
        text = doc->ModelSpace()->AddText("12.35", {6172.5, 0, 0}, 300);
        text->SetAlignment(host::kAlignBottomCenter);
        text->SetTextAlignmentPoint({6172.5, 0, 0});
    }
    // The angle is given as text in the settings; Button2Click runs 文字回転 on the scripted pick.
    void Rotate(const std::string& degrees, double pickX, double pickY) {
        settings.rotateAngle = degrees;
        user->Point(pickX, pickY);
        Button2Click(ctx);
    }
};

TEST(RotateTextCommand, TurnsAboutTheAlignmentPointAndBackAgain) {
    RotateFixture f;
    f.LengthText();
    // After half a turn about (6172.5, 0) the bottom-centred text hangs below its baseline, which
    // is why the second pick is at y -100.
    f.Rotate("180.0", 6172.5, 100);
    EXPECT_NEAR(Normalized(f.text->Rotation()), kPi, 1e-12);
    EXPECT_NEAR(f.text->TextAlignmentPoint().x, 6172.5, 1e-9);
    EXPECT_NEAR(f.text->TextAlignmentPoint().y, 0, 1e-9);
    f.Rotate("180.0", 6172.5, -100);
    EXPECT_NEAR(Normalized(f.text->Rotation()), 0, 1e-12);
    EXPECT_NEAR(f.text->TextAlignmentPoint().x, 6172.5, 1e-9);
    EXPECT_TRUE(f.messages.shown.empty());
}

TEST(RotateTextCommand, LeftAlignedTextTurnsAboutItsInsertionPoint) {
    RotateFixture f;
    f.text = f.doc->ModelSpace()->AddText("ABC", {100, 200, 0}, 300);
    // The pick (150,300) lies on the unturned 300-high text. -90° normalizes to 3π/2, and the
    // insertion point (100,200) must not move.
    f.Rotate("-90", 150, 300);
    EXPECT_NEAR(Normalized(f.text->Rotation()), 3 * kPi / 2, 1e-12);
    EXPECT_NEAR(f.text->InsertionPoint().x, 100, 1e-9);
    EXPECT_NEAR(f.text->InsertionPoint().y, 200, 1e-9);
}

TEST(RotateTextCommand, AngleThatIsNoNumberTurnsNothing) {
    RotateFixture f;
    f.LengthText();
    // RotateAngleRadians gives 0 for text that is no number, so rotation and alignment point stay
    // exactly as they were.
    f.Rotate("abc", 6172.5, 100);
    EXPECT_EQ(f.text->Rotation(), 0);
    EXPECT_EQ(f.text->TextAlignmentPoint(), (host::Point3{6172.5, 0, 0}));
    EXPECT_TRUE(f.messages.shown.empty());
}

TEST(RotateTextCommand, AnythingButATextIsRefused) {
    RotateFixture f;
    cad::AddCircle(f.drawing(), {0, 0, 0}, 1000);
    // SNAPMODE is set to 1 so the test can show the refusal path leaves it as it was.
    f.doc->SetVariable("SNAPMODE", std::int16_t{1});
    f.Rotate("180.0", 1000, 0);
    ASSERT_EQ(f.messages.shown.size(), 1u);
    EXPECT_EQ(f.messages.shown[0].text, "TEXTではありません．");
    EXPECT_EQ(f.messages.shown[0].caption, "IJcad_Orvik");
    EXPECT_EQ(f.doc->GetVariable("SNAPMODE"), host::Variable{std::int16_t{1}});
}

// ---- 番号移動 ----

struct MoveFixture : ToolFixture {
    static constexpr double kX = 1000;
    static constexpr double kY = 1000;

    MoveFixture() {
        // DIMASZ 2.5 and a quoted DIMLDRBLK are the values the tests expect to read back after the
        // command; DIMSCALE 100 feeds the arrow size.
        doc->SetVariable("DIMASZ", 2.5);
        doc->SetVariable("DIMLDRBLK", std::string("\"_DOT\""));
        doc->SetVariable("DIMSCALE", 100.0);
    }
    // Number circle and text at (kX, kY), in the given drawing order.
    void Number(bool circleFirst) {
        auto text = [&] {
            const auto t = doc->ModelSpace()->AddText("1", {kX, kY, 0}, 400);
            t->SetAlignment(host::kAlignMiddleCenter);
            t->SetTextAlignmentPoint({kX, kY, 0});
        };
        if (!circleFirst) text();
        doc->ModelSpace()->AddCircle({kX, kY, 0}, 500);
        if (circleFirst) text();
    }
    void Move(double toX, double toY) {
        // The window from (400,400) to (1600,1600) holds the whole radius-500 circle. The second
        // point is where the number goes; Button5Click runs 番号移動.
        user->Window(kX - 600, kY - 600, kX + 600, kY + 600).Point(toX, toY);
        Button5Click(ctx);
    }
    std::vector<cad::LeaderGeom> Leaders() {
        std::vector<cad::LeaderGeom> out;
        for (const cad::Entity* e : Live("LEADER"))
            out.push_back(std::get<cad::LeaderGeom>(e->geometry));
        return out;
    }
    host::Point3 CircleCentre() {
        // Reads the first live circle; at(0) throws if none is left.
        return std::get<cad::CircleGeom>(Live("CIRCLE").at(0)->geometry).center;
    }
};

void ExpectPoint(const host::Point3& p, double x, double y) {
    EXPECT_NEAR(p.x, x, 1e-9);
    EXPECT_NEAR(p.y, y, 1e-9);
}

TEST(MoveNumberCommand, LeaderFromTheOldCentreToTheMovedRim) {
    struct Case {
        const char* what;
        bool circleFirst;
        double toX, toY;
        double endX, endY;
    };
    // The leader ends on the moved circle's rim facing the old centre: moving to (4000,1000) gives
    // 4000 − 500 = 3500, and moving up to (1000,4000) gives y 3500.
    const Case cases[] = {
        {"right, text first", false, 4000, 1000, 3500, 1000},
        {"right, circle first", true, 4000, 1000, 3500, 1000},
        {"up", false, 1000, 4000, 1000, 3500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MoveFixture f;
        f.Number(c.circleFirst);
        f.Move(c.toX, c.toY);
        ExpectPoint(f.CircleCentre(), c.toX, c.toY);
        const std::vector<cad::LeaderGeom> leaders = f.Leaders();
        ASSERT_EQ(leaders.size(), 1u);
        ASSERT_EQ(leaders[0].vertices.size(), 2u);
        ExpectPoint(leaders[0].vertices[0], MoveFixture::kX, MoveFixture::kY);
        ExpectPoint(leaders[0].vertices[1], c.endX, c.endY);
        // Drawn with DIMASZ 400 / DIMSCALE 100 and the default arrowhead; both put back.
        EXPECT_DOUBLE_EQ(leaders[0].arrowSize, 400);
        EXPECT_EQ(leaders[0].arrowBlock, "");  // "." is kept as "": closed filled
        // Both dimension variables must read again as before the command, with DIMLDRBLK written
        // back without its quotes.
        EXPECT_EQ(f.doc->GetVariable("DIMASZ"), host::Variable{2.5});
        EXPECT_EQ(f.doc->GetVariable("DIMLDRBLK"), host::Variable{std::string("_DOT")});
        // With the arrow on, the connector is a LEADER only, never a plain LINE.
        EXPECT_TRUE(f.Lines().empty());
        EXPECT_TRUE(f.messages.shown.empty());
    }
}

TEST(MoveNumberCommand, DimScaleZeroCountsAsOne) {
    MoveFixture f;
    // DIMSCALE 0 is taken as 1, and the expected arrow size is still 400.
    f.doc->SetVariable("DIMSCALE", 0.0);
    f.Number(false);
    f.Move(4000, 1000);
    ASSERT_EQ(f.Leaders().size(), 1u);
    EXPECT_DOUBLE_EQ(f.Leaders()[0].arrowSize, 400);
    EXPECT_EQ(f.doc->GetVariable("DIMASZ"), host::Variable{2.5});
}

TEST(MoveNumberCommand, PlainLineWithoutArrow) {
    MoveFixture f;
    // With leaderArrow off, a plain LINE runs from the old centre to the rim at (3500,1000).
    // DIMLDRBLK is left with its quotes, as set.
    f.settings.leaderArrow = false;
    f.Number(false);
    f.Move(4000, 1000);
    EXPECT_TRUE(f.Leaders().empty());
    const std::vector<cad::LineGeom> lines = f.Lines();
    ASSERT_EQ(lines.size(), 1u);
    ExpectPoint(lines[0].start, MoveFixture::kX, MoveFixture::kY);
    ExpectPoint(lines[0].end, 3500, 1000);
    EXPECT_EQ(f.doc->GetVariable("DIMLDRBLK"), host::Variable{std::string("\"_DOT\"")});
}

TEST(MoveNumberCommand, CancelledMoveDrawsNothing) {
    // Both connector modes are checked: a cancel after the window moves nothing, draws nothing and
    // leaves DIMASZ at 2.5.
    for (const bool arrow : {true, false}) {
        MoveFixture f;
        f.settings.leaderArrow = arrow;
        f.Number(false);
        f.user->Window(400, 400, 1600, 1600).Cancel();
        Button5Click(f.ctx);
        ExpectPoint(f.CircleCentre(), MoveFixture::kX, MoveFixture::kY);
        EXPECT_TRUE(f.Leaders().empty());
        EXPECT_TRUE(f.Lines().empty());
        EXPECT_EQ(f.doc->GetVariable("DIMASZ"), host::Variable{2.5});
    }
}

// A click on the circle's rim or on the digit takes the whole number, as a window round it does.
TEST(MoveNumberCommand, AClickOnTheCircleOrTheDigitTakesTheNumber) {
    // The rim click (1500,1000) is the centre plus the radius; the digit click is the centre
    // itself.
    const std::pair<const char*, host::Point3> clicks[] = {{"rim", {1500, 1000, 0}}, {"digit", {1000, 1000, 0}}};
    for (const auto& [what, at] : clicks) {
        SCOPED_TRACE(what);
        MoveFixture f;
        f.Number(false);
        f.Line(-5000, 1000, -4000, 1000);  // something else in the drawing stays put
        f.user->Point(at.x, at.y).Point(4000, 1000);
        Button5Click(f.ctx);
        EXPECT_TRUE(f.messages.shown.empty());
        // Both scripted points must be used, so a single click stands in for the window and no
        // further prompt is asked.
        EXPECT_EQ(f.user->Remaining(), 0u);
        ExpectPoint(f.CircleCentre(), 4000, 1000);
        ExpectPoint(std::get<cad::TextGeom>(f.Live("TEXT").at(0)->geometry).alignment, 4000, 1000);
        ASSERT_EQ(f.Leaders().size(), 1u);
        ExpectPoint(f.Leaders()[0].vertices[1], 3500, 1000);
        ExpectPoint(f.Lines().at(0).start, -5000, 1000);
    }
}

TEST(MoveNumberCommand, PickThatIsNotOneNumberIsRefused) {
    struct Case {
        const char* what;
        void (*draw)(MoveFixture&);
    };
    // Each case puts something other than exactly one circle with its digit inside the window.
    // CircleCentre reads the first circle, which in every case sits at (1000,1000) and must not
    // move.
    const Case cases[] = {
        {"two circles",
         [](MoveFixture& f) {
             f.doc->ModelSpace()->AddCircle({1000, 1000, 0}, 500);
             f.doc->ModelSpace()->AddCircle({1000, 1000, 0}, 400);
         }},
        {"one circle",
         [](MoveFixture& f) {
             f.doc->ModelSpace()->AddCircle({1000, 1000, 0}, 500);
         }},
        {"number and a second text",
         [](MoveFixture& f) {
             f.Number(false);
             f.doc->ModelSpace()->AddText("x", {900, 900, 0}, 100);
         }},
    };
    for (const Case& c : cases) {
        MoveFixture f;
        c.draw(f);
        f.Move(4000, 1000);
        ExpectPoint(f.CircleCentre(), 1000, 1000);
        EXPECT_TRUE(f.Leaders().empty()) << c.what;
        ASSERT_EQ(f.messages.shown.size(), 1u) << c.what;
        EXPECT_EQ(f.messages.shown[0].text, kNotANumberMessage) << c.what;
    }
}

// A click whose number cannot be taken alone by a window round its circle, or that hits a text
// no circle is centred on, is refused too.
TEST(MoveNumberCommand, AClickThatTakesNoNumberAloneIsRefused) {
    struct Case {
        const char* what;
        void (*draw)(MoveFixture&);
        host::Point3 click;
    };
    // The stray text at (1200,700) lies inside the window round the circle, the text in the second
    // case has no circle, and (8000,8000) hits nothing.
    const Case cases[] = {
        {"a text inside the circle beside the number",
         [](MoveFixture& f) {
             f.Number(false);
             f.doc->ModelSpace()->AddText("x", {1200, 700, 0}, 100);
         },
         {1500, 1000, 0}},
        {"a text without a circle", [](MoveFixture& f) { f.doc->ModelSpace()->AddText("12", {1000, 1000, 0}, 400); },
         {1100, 1100, 0}},
        {"nothing", [](MoveFixture& f) { f.Number(false); }, {8000, 8000, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MoveFixture f;
        c.draw(f);
        f.user->Point(c.click.x, c.click.y).Point(4000, 1000);
        Button5Click(f.ctx);
        EXPECT_TRUE(f.Leaders().empty());
        ASSERT_EQ(f.messages.shown.size(), 1u);
        EXPECT_EQ(f.messages.shown[0].text, kNotANumberMessage);
    }
}

// ---- Fault sweeps ----

std::unique_ptr<cad::Engine> EngineWith(void (*draw)(host::IDocument&)) {
    // Each sweep run gets an engine that is already running and holds its drawing before the
    // command starts.
    auto engine = std::make_unique<cad::Engine>();
    engine->SetRunning(true);
    draw(*engine->Application()->ActiveDocument());
    return engine;
}

TEST(ToolsFaultSweep, WriteLength) {
    testing::FaultSweep sweep;
    sweep.makeEngine = [] {
        return EngineWith([](host::IDocument& d) {
            d.ModelSpace()->AddLine({0, 0, 0}, {12345, 0, 0});
        });
    };
    // prepare gives each run a fresh scripted operator with the same pick, so every run starts
    // from the same input.
    sweep.prepare = [](testing::SweepRun& run) {
        auto user = std::make_shared<cad::ScriptedOperator>();
        user->Point(6000, 0);
        run.engine.SetOperator(user);
    };
    sweep.command = [](host::CommandContext& ctx) { Button11Click(ctx); };
    testing::RunFaultSweep(sweep);
}

TEST(ToolsFaultSweep, RotateText) {
    testing::FaultSweep sweep;
    sweep.makeEngine = [] {
        return EngineWith([](host::IDocument& d) {
            d.ModelSpace()->AddText("12.35", {0, 0, 0}, 300);
        });
    };
    sweep.prepare = [](testing::SweepRun& run) {
        auto user = std::make_shared<cad::ScriptedOperator>();
        user->Point(100, 100);
        run.engine.SetOperator(user);
    };
    sweep.command = [](host::CommandContext& ctx) { Button2Click(ctx); };
    testing::RunFaultSweep(sweep);
}

TEST(ToolsFaultSweep, MoveNumber) {
    // Both the leader and the plain-line paths are swept. prepare captures arrow by value because
    // the lambda is stored in the sweep.
    for (const bool arrow : {true, false}) {
        SCOPED_TRACE(arrow ? "leader" : "line");
        testing::FaultSweep sweep;
        sweep.makeEngine = [] {
            return EngineWith([](host::IDocument& d) {
                d.ModelSpace()->AddText("1", {1000, 1000, 0}, 400);
                d.ModelSpace()->AddCircle({1000, 1000, 0}, 500);
                d.SetVariable("DIMSCALE", 100.0);
            });
        };
        sweep.prepare = [arrow](testing::SweepRun& run) {
            auto user = std::make_shared<cad::ScriptedOperator>();
            user->Window(400, 400, 1600, 1600).Point(4000, 1000);
            run.engine.SetOperator(user);
            run.settings.leaderArrow = arrow;
        };
        sweep.command = [](host::CommandContext& ctx) { Button5Click(ctx); };
        // The values listed with DIMASZ and DIMLDRBLK are the ones MoveFixture's tests expect to
        // read back after the command.
        sweep.watched.push_back({"DIMASZ", 2.5});
        sweep.watched.push_back({"DIMLDRBLK", std::string("_DOT")});
        testing::RunFaultSweep(sweep);
    }
}

}  // namespace
}  // namespace orvik
