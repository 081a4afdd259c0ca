// 番号移動 and 文字回転 pieces without a host: leader end points, command texts, the values of
// the dimension variables, the rotate angle.
#include <gtest/gtest.h>

#include <numbers>
#include <string>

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

TEST(MoveNumberCommands, TextsTypedIntoTheHost) {
    EXPECT_EQ(MoveCommandText({1234.5678, -2.5, 0}), "MOVE\rPRE\r\r1234.568,-2.500,0.000\r");
    EXPECT_EQ(LeaderCommandText({1, 2, 3}, {1500.25, -0.125, 9}),
              "_LEADER 1.0000,2.0000 1500.2500,-0.1250\r\r\rN ");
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
    EXPECT_DOUBLE_EQ(RotateAngleRadians("180.0"), std::numbers::pi);
    EXPECT_DOUBLE_EQ(RotateAngleRadians("-90"), -std::numbers::pi / 2);
    EXPECT_EQ(RotateAngleRadians("abc"), 0);
    EXPECT_EQ(RotateAngleRadians(""), 0);
}

}  // namespace
}  // namespace orvik
