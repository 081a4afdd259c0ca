// 番号移動 and 文字回転 pieces: leader end points, the command texts (read by the engine's
// command line), the values of the dimension variables, the rotate angle.
#include <gtest/gtest.h>

#include <numbers>
#include <string>

#include "tests/support/EngineFixture.h"
#include "tools/MoveNumber.h"
#include "tools/RotateText.h"

namespace orvik {
namespace {

TEST(LeaderEnd, EndsOnTheRimOfTheMovedCircleFacingTheOldCentre) {
    struct Case {
        const char* what;
        TAcadPoint oldCentre;
        TAcadPoint newCentre;
        TAcadPoint end;
    };
    const Case cases[] = {
        {"moved right", {100, 200, 0}, {3100, 200, 0}, {2600, 200, 0}},
        {"moved up", {100, 200, 0}, {100, 3200, 0}, {100, 2700, 0}},
        {"moved left", {100, 200, 0}, {-2900, 200, 0}, {-2400, 200, 0}},
        {"not moved: straight down", {100, 200, 0}, {100, 200, 0}, {100, -300, 0}},
    };
    for (const Case& c : cases) {
        const TAcadPoint e = LeaderEnd(c.oldCentre, c.newCentre, 500);
        EXPECT_EQ(e.x, c.end.x) << c.what;
        EXPECT_EQ(e.y, c.end.y) << c.what;
    }
}

TEST(LeaderEnd, DiagonalMoveStaysOnTheRim) {
    const TAcadPoint e = LeaderEnd({0, 0, 0}, {3000, 4000, 7}, 500);
    EXPECT_NEAR(static_cast<double>(e.x), 2700, 1e-9);
    EXPECT_NEAR(static_cast<double>(e.y), 3600, 1e-9);
    EXPECT_EQ(e.z, 7);  // z of the new centre
}

// The texts typed into the host's command line do what the command means: the picked number
// lands where the user clicked, the leader runs between the points given.
TEST(MoveNumberCommands, TypedTextsMoveTheNumberAndDrawTheLeaderWhereMeant) {
    testing::EngineFixture f;
    const host::Point3 centre{1234.5678, -2.5, 0};
    const auto circle = f.doc->ModelSpace()->AddCircle(centre, 500);
    f.user->Crossing(700, -600, 1800, 600).Point(4000.25, 300.125);
    f.doc->SelectionSets()->Add("PICK")->SelectOnScreen({});  // the host's previous selection
    f.doc->SendCommand(MoveCommandText(centre));
    EXPECT_NEAR(circle->Center().x, 4000.25, 5e-4);
    EXPECT_NEAR(circle->Center().y, 300.125, 5e-4);

    f.doc->SendCommand(LeaderCommandText({1, 2, 3}, {1500.25, -0.125, 9}));
    const auto* leader = std::get_if<cad::LeaderGeom>(&f.drawing().entities.back().geometry);
    ASSERT_NE(leader, nullptr);
    ASSERT_EQ(leader->vertices.size(), 2u);
    EXPECT_NEAR(leader->vertices[0].x, 1, 5e-5);
    EXPECT_NEAR(leader->vertices[0].y, 2, 5e-5);
    EXPECT_NEAR(leader->vertices[1].x, 1500.25, 5e-5);
    EXPECT_NEAR(leader->vertices[1].y, -0.125, 5e-5);
}

TEST(MoveNumberCommands, ArrowSizeUnderDimScale) {
    EXPECT_EQ(LeaderArrowSize(400, 100), 4);
    EXPECT_EQ(LeaderArrowSize(400, 1), 400);
    EXPECT_EQ(LeaderArrowSize(400, 0), 400);  // DIMSCALE 0 counts as 1
}

TEST(MoveNumberCommands, LeaderBlockRestoredWithoutQuotes) {
    EXPECT_EQ(LeaderBlockToRestore("\"_DOT\""), "_DOT");
    EXPECT_EQ(LeaderBlockToRestore("_ARCHTICK"), "_ARCHTICK");
    EXPECT_EQ(LeaderBlockToRestore(""), ".");
    EXPECT_EQ(LeaderBlockToRestore("\"\""), ".");
}

TEST(RotateAngleRadians, DegreesOrNothing) {
    const struct {
        std::string text;
        double radians;
    } cases[] = {{"180.0", std::numbers::pi}, {"-90", -std::numbers::pi / 2}, {" 45 ", std::numbers::pi / 4},
                 {"abc", 0}, {"", 0}};
    for (const auto& c : cases) {
        settings::ToolSettings s;
        s.rotateAngle = c.text;
        EXPECT_DOUBLE_EQ(RotateAngleRadians(s), c.radians) << c.text;
    }
}

}  // namespace
}  // namespace orvik
