// SendCommand: the command texts this system sends, read as the host's command line reads them.
#include <cmath>

#include <gtest/gtest.h>

#include "tests/support/EngineFixture.h"
#include "tests/support/CommaLocale.h"

namespace orvik::cad {
namespace {

using host::HostError;
using host::Point3;
using testing::EngineFixture;

// Reads the LASTPOINT system variable as a point.
Point3 LastPoint(host::IDocument& doc) { return host::AsPoint(doc.GetVariable("LASTPOINT")); }

// A number: text and circle at (10,10), as the numbering writes them.
struct NumberScene : EngineFixture {
    // Puts a circle and a middle-centred text at (10,10), then answers a selection with a queued
    // crossing window from (5,5) to (15,15) that takes both; the set is deleted, and the MOVE
    // texts reach these objects through PRE.
    NumberScene() {
        auto ms = doc->ModelSpace();
        ms->AddCircle({10, 10, 0}, 3);
        auto t = ms->AddText("7", {10, 10, 0}, 2);
        t->SetAlignment(host::kAlignMiddleCenter);
        t->SetTextAlignmentPoint({10, 10, 0});
        user->Crossing(5, 5, 15, 15);
        auto set = doc->SelectionSets()->Add("PICK");
        set->SelectOnScreen({});
        set->Delete();
    }
};

TEST(CommandLine, MoveTakesThePreviousSelectionAndAsksForTheSecondPoint) {
    NumberScene f;
    f.user->Point(40, 10);
    // MOVE takes PRE, an empty return ends the selection, 10,10,0 is the base point, and the
    // second point comes from the operator queue at (40,10), a displacement of (30,0).
    f.doc->SendCommand("MOVE\rPRE\r\r10.000,10.000,0.000\r");
    EXPECT_TRUE(f.app->GetGcadState()->IsQuiescent());
    const auto& circle = std::get<CircleGeom>(f.drawing().entities[0].geometry);
    const auto& text = std::get<TextGeom>(f.drawing().entities[1].geometry);
    EXPECT_EQ(circle.center, (Point3{40, 10, 0}));
    EXPECT_EQ(text.alignment, (Point3{40, 10, 0}));
    // LASTPOINT holds the second point, not the base point.
    EXPECT_EQ(LastPoint(*f.doc), (Point3{40, 10, 0}));
    ASSERT_FALSE(f.user->Prompts().empty());
    EXPECT_EQ(f.user->Prompts().back(), "Specify second point or <use first point as displacement>: ");
}

// A window toolkit may set a comma-decimal locale; typed points and the operator's answers keep
// their decimals all the same.
TEST(CommandLine, NumbersDoNotFollowTheProcessLocale) {
    // Sets a comma-decimal locale for this test's scope, if one exists.
    const testsupport::CommaLocale locale;
    if (!locale.active()) GTEST_SKIP() << "no comma-decimal locale available";
    NumberScene f;
    // The operator answers with text whose decimals use points.
    f.user->Push("point 40.125,10.5");
    f.doc->SendCommand("MOVE\rPRE\r\r10.25,10.5,0\r");
    const auto& circle = std::get<CircleGeom>(f.drawing().entities[0].geometry);
    // Displacement is (40.125 − 10.25, 10.5 − 10.5) = (29.875, 0), added to the circle's centre
    // (10,10).
    EXPECT_EQ(circle.center, (Point3{10 + 40.125 - 10.25, 10, 0}));
    EXPECT_EQ(LastPoint(*f.doc), (Point3{40.125, 10.5, 0}));
    // The relative polar point @0.5<90 adds 0.5 at 90 degrees to (1.5,2.75), giving y = 3.25.
    f.doc->SendCommand("_LEADER 1.5,2.75 @0.5<90\r\r\rN ");
    const auto* leader = std::get_if<LeaderGeom>(&f.drawing().entities.back().geometry);
    ASSERT_NE(leader, nullptr);
    ASSERT_EQ(leader->vertices.size(), 2u);
    EXPECT_EQ(leader->vertices[0], (Point3{1.5, 2.75, 0}));
    // Only y is checked, and only to within 1e-12, because the angle goes through floating-point
    // trigonometry.
    EXPECT_NEAR(leader->vertices[1].y, 3.25, 1e-12);
}

TEST(CommandLine, CancelledMoveMovesNothing) {
    NumberScene f;  // the operator's queue is empty: the second point is cancelled
    f.doc->SendCommand("MOVE\rPRE\r\r10.000,10.000,0.000\r");
    EXPECT_EQ(std::get<CircleGeom>(f.drawing().entities[0].geometry).center, (Point3{10, 10, 0}));
    EXPECT_EQ(LastPoint(*f.doc), (Point3{10, 10, 0}));  // the base point was a point input
    // The cancelled prompt still shows in the log as *Cancel*.
    EXPECT_TRUE(f.LogHas("*Cancel*"));
}

TEST(CommandLine, EscapeInsideMoveCancelsIt) {
    NumberScene f;
    f.user->Point(40, 10);
    // The escape follows the base point, so MOVE ends before it would take the queued point.
    f.doc->SendCommand("MOVE\rPRE\r\r10,10\r\x1b");
    EXPECT_EQ(std::get<CircleGeom>(f.drawing().entities[0].geometry).center, (Point3{10, 10, 0}));
    // The queued point is never consumed.
    EXPECT_EQ(f.user->Remaining(), 1u);
}

TEST(CommandLine, LeaderTakesArrowSizeAndBlockAtCreation) {
    EngineFixture f;
    f.doc->SetVariable("DIMSCALE", 100.0);
    f.doc->SetVariable("DIMASZ", 4.0);
    f.doc->SetVariable("DIMLDRBLK", std::string("."));
    f.doc->SendCommand("_LEADER 10.0000,10.0000 20.0000,10.0000\r\r\rN ");
    ASSERT_EQ(f.drawing().entities.size(), 1u);
    const Entity& e = f.drawing().entities[0];
    EXPECT_EQ(e.type, "LEADER");
    const auto& g = std::get<LeaderGeom>(e.geometry);
    ASSERT_EQ(g.vertices.size(), 2u);
    EXPECT_EQ(g.vertices[0], (Point3{10, 10, 0}));
    EXPECT_EQ(g.vertices[1], (Point3{20, 10, 0}));
    // The arrow size is DIMASZ times DIMSCALE, 4 × 100 = 400, fixed when the leader is made.
    EXPECT_DOUBLE_EQ(g.arrowSize, 400);
    // DIMLDRBLK "." leaves the leader's arrow block name empty.
    EXPECT_EQ(g.arrowBlock, "");
    EXPECT_EQ(LastPoint(*f.doc), (Point3{20, 10, 0}));
    // Changing the variables afterwards leaves the leader as it was made.
    f.doc->SetVariable("DIMASZ", 2.5);
    EXPECT_DOUBLE_EQ(std::get<LeaderGeom>(f.drawing().entities[0].geometry).arrowSize, 400);
    EXPECT_EQ(f.doc->ModelSpace()->Name(), "*Model_Space");
}

TEST(CommandLine, InsertExpressionPlacesTheBlockAtTheOperatorsPoint) {
    EngineFixture f;
    // The block's base is the origin, so its line's ends become offsets from the insertion point.
    auto block = f.doc->Blocks()->Add({0, 0, 0}, "Orvik_1");
    block->AddLine({0, 0, 0}, {100, -50, 0});
    f.user->Point(1000, 2000);
    // The expression gives scale 1 and rotation 0 but no insertion point, which is asked of the
    // operator and answered by the queued (1000,2000).
    f.doc->SendCommand("(command \"_-INSERT\" \"Orvik_1\" \"S\" 1 \"R\" 0)(princ)\r");
    EXPECT_TRUE(f.app->GetGcadState()->IsQuiescent());
    ASSERT_EQ(f.LiveCount(), 1u);
    const Entity& ref = f.drawing().entities.back();
    ASSERT_EQ(ref.type, "INSERT");
    auto insert = host::As<host::IBlockReference>(f.doc->ObjectIdToObject(ref.id));
    ASSERT_TRUE(insert);
    EXPECT_EQ(insert->Name(), "Orvik_1");
    EXPECT_EQ(insert->InsertionPoint(), (Point3{1000, 2000, 0}));
    // The last prompt shows the insertion point came from the operator.
    EXPECT_EQ(f.user->Prompts().back(), "Specify insertion point or [Basepoint/Scale/X/Y/Z/Rotate]: ");
    const auto parts = insert->Explode();
    ASSERT_EQ(parts.size(), 1u);
    auto line = host::As<host::ILine>(parts[0]);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->StartPoint(), (Point3{1000, 2000, 0}));
    // (1000 + 100, 2000 − 50) = (1100, 1950): the block's line shifted by the insertion point at
    // scale 1 and rotation 0.
    EXPECT_EQ(line->EndPoint(), (Point3{1100, 1950, 0}));
}

TEST(CommandLine, CancelledInsertAddsNothing) {
    EngineFixture f;
    f.doc->Blocks()->Add({0, 0, 0}, "Orvik_1")->AddLine({0, 0, 0}, {1, 1, 0});
    // With no queued point the insertion point is cancelled and no reference is left behind.
    f.doc->SendCommand("(command \"_-INSERT\" \"Orvik_1\" \"S\" 1 \"R\" 0)(princ)\r");
    EXPECT_EQ(f.LiveCount(), 0u);
}

// Texts that must change nothing in the drawing, with what the command line says.
struct QuietCase {
    const char* name;
    std::string text;
    const char* logged;  // part of a log line; "" = nothing in particular
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const QuietCase& c, std::ostream* os) { *os << c.name; }

// Each row's text must leave the drawing as it was; some are malformed, some cancelled, some
// commands the engine refuses.
const std::vector<QuietCase> kQuietCases = {
    {"escape alone", "\x1b", "*Cancel*"},
    {"cancel character", "\x03", "*Cancel*"},
    {"unknown command", "FOO\r", "Unknown command \"FOO\""},
    {"commands the engine does not run are not executed", "LINE 0,0 10,10\r\r", "Unknown command \"LINE\""},
    {"boundary dialog", "BOUNDARY\r", "-BOUNDARY"},
    {"boundary with bad options", "_-BOUNDARY X Y Z\r\r", "Invalid input: \"X\""},
    {"boundary with a bad point", "_-BOUNDARY A O P \r1.0,abc\r\r", "Invalid input: \"1.0,abc\""},
    {"insert of a missing block", "(command \"_-INSERT\" \"NOPE\" \"S\" 1 \"R\" 0)(princ)\r", "Block \"NOPE\" not found"},
    {"unbalanced expression", "(command \"_-INSERT\" \"X\"\r", ""},
    {"unknown function", "(setq a 1)\r", "no function definition: SETQ"},
    {"nested expression", "(command (list 1 2))\r", "expression not available"},
    {"empty text", "", ""},
    {"only returns", "\r\r\r \n", ""},
    {"word without its return", "MOVE", ""},
    {"move with nothing selected", "MOVE\rPRE\r\r10,10\r", "Nothing selected."},
    {"leader with one point", "_LEADER 1,1\r\r\r", "Invalid input: \"\""},
    {"control and high bytes", std::string("\x01\x02\xff\xfe(\"\x7f ))\r", 11), ""},
    {"NaN point", "_LEADER nan,1 2,2\r\r\rN ", "Invalid input: \"nan,1\""},
};

class QuietTable : public ::testing::TestWithParam<QuietCase> {};

// A fixture with one line from (0,0) to (10,0); a case passes if sending its text does not throw,
// adds or removes nothing, leaves that line's end alone, logs the expected words and returns the
// host to quiescence.
TEST_P(QuietTable, ChangesNothing) {
    const QuietCase& c = GetParam();
    EngineFixture f;
    AddLine(f.drawing(), {0, 0}, {10, 0});
    const auto before = f.drawing().entities.size();
    EXPECT_NO_THROW(f.doc->SendCommand(c.text));
    EXPECT_EQ(f.drawing().entities.size(), before);
    EXPECT_EQ(std::get<LineGeom>(f.drawing().entities[0].geometry).end, (Point3{10, 0, 0}));
    // An empty logged string skips the log check.
    if (*c.logged) {
        // On failure, prints the whole command-line log.
        EXPECT_TRUE(f.LogHas(c.logged)) << ::testing::PrintToString(f.engine.CommandLineLog());
    }
    EXPECT_TRUE(f.app->GetGcadState()->IsQuiescent());
}

INSTANTIATE_TEST_SUITE_P(Cases, QuietTable, ::testing::ValuesIn(kQuietCases), [](const auto& info) {
    std::string name;
    for (const char* p = info.param.name; *p; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return name;
});

TEST(CommandLine, RandomTextsNeverThrow) {
    // Texts stitched from the pieces the command line reacts to, with random operator answers.
    const char* pieces[] = {"MOVE", "_-BOUNDARY", "_LEADER", "_-INSERT", "(command ", "(princ)", "\"", ")", "(",
                            " ", "\r", "\n", "\x1b", "\x03", "PRE", "ALL", "L", "A", "O", "P", "N", "S", "R",
                            "U", "D", "5,5", "1e308,-1e308", "@3<45", "@", "nan,0", "0,0,0", "-", "_", "\"Orvik_1\"",
                            "1", "0", "\xff", ",", "<"};
    // A fixed seed and a linear congruential step give the same 300 texts on every run; next(n)
    // returns a value from 0 to n − 1.
    unsigned seed = 2024;
    auto next = [&](unsigned n) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % n;
    };
    for (int round = 0; round < 300; ++round) {
        EngineFixture f;
        // Each round starts from a fresh fixture with a closed square and the block Orvik_1, so
        // pieces naming PRE, ALL or "Orvik_1" have something to act on.
        AddLwPolyline(f.drawing(), {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {}, true);
        f.doc->Blocks()->Add({0, 0, 0}, "Orvik_1")->AddLine({0, 0, 0}, {1, 1, 0});
        // Three operator answers are queued, each a point, a crossing window, select-all or a
        // cancel, chosen at random.
        for (int k = 0; k < 3; ++k) {
            switch (next(4)) {
                case 0: f.user->Point(next(20), next(20)); break;
                case 1: f.user->Crossing(next(20), next(20), next(20), next(20)); break;
                case 2: f.user->All(); break;
                default: f.user->Cancel();
            }
        }
        std::string text;
        // One to twelve pieces; sizeof pieces / sizeof *pieces is the array's element count, so
        // any piece may be picked.
        for (unsigned n = next(12) + 1; n > 0; --n) text += pieces[next(sizeof pieces / sizeof *pieces)];
        EXPECT_NO_THROW(f.doc->SendCommand(text)) << ::testing::PrintToString(text);
        // Even texts that leave a command half-finished must return the host to quiescence.
        EXPECT_TRUE(f.app->GetGcadState()->IsQuiescent());
    }
}

TEST(CommandLine, BoundaryPicksSeveralPointsBeforeTheReturn) {
    EngineFixture f;
    // A rectangle split by a line at x = 10 into two cells, with one pick in each.
    AddLwPolyline(f.drawing(), {{0, 0}, {20, 0}, {20, 10}, {0, 10}}, {}, true);
    AddLine(f.drawing(), {10, 0}, {10, 10});
    f.doc->SendCommand("_-BOUNDARY 5,5 15,5\r\r");
    // The two starting entities plus one polyline per pick give 4.
    EXPECT_EQ(f.drawing().entities.size(), 4u);
    EXPECT_TRUE(f.LogHas("BOUNDARY created 2 polylines"));
}

TEST(CommandLine, BusyHostReportsQuiescentLater) {
    EngineFixture f;
    // The host answers IsQuiescent false for the next two polls, then true.
    f.engine.SetBusyPolls(2);
    f.doc->SendCommand("\x1b");
    auto state = f.app->GetGcadState();
    EXPECT_FALSE(state->IsQuiescent());
    EXPECT_FALSE(state->IsQuiescent());
    EXPECT_TRUE(state->IsQuiescent());
}

}  // namespace
}  // namespace orvik::cad
