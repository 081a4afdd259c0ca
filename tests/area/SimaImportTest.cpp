// SIMA読込 on the engine: the sides of parcels once each, the names of every point, the scale
// divisor of the settings, and nothing drawn when a setting cannot give the scale.
#include <gtest/gtest.h>

#include <algorithm>

#include "area/SimaImport.h"
#include "area/SimaTables.h"
#include "tests/support/EngineFixture.h"

namespace orvik {
namespace {

using testing::EngineFixture;

// Two 10 × 10 m parcels side by side sharing the side K2–K3, and a mark of no parcel.
SimaFile TwoParcels() {
    SimaFile f;
    f.points = {{"1", "K1", 10, 0, std::nullopt}, {"2", "K2", 10, 10, std::nullopt}, {"3", "K3", 0, 10, std::nullopt},
                {"4", "K4", 0, 0, std::nullopt},  {"5", "K5", 10, 20, std::nullopt}, {"6", "K6", 0, 20, std::nullopt},
                {"7", "杭", 5, 30, std::nullopt}};
    f.parcels = {{"1", "P1", {0, 1, 2, 3}, true}, {"2", "P2", {1, 4, 5, 2}, true}};
    return f;
}

TEST(SimaImport, SharedSidesOnceAndEveryName) {
    EngineFixture h;
    SimaImportClick(h.ctx, TwoParcels());
    EXPECT_TRUE(h.messages.shown.empty());
    const auto sides = h.Live("LINE", "H_HEN");
    EXPECT_EQ(sides.size(), 7u);  // 4 + 4 less the shared one
    for (const cad::Entity* e : sides) {
        const auto& g = std::get<cad::LineGeom>(e->geometry);
        // Y east is x, X north is y, in millimetres at the default scale.
        for (const host::Point3& p : {g.start, g.end}) {
            EXPECT_TRUE(p.x == 0 || p.x == 10000 || p.x == 20000) << p.x;
            EXPECT_TRUE(p.y == 0 || p.y == 10000) << p.y;
        }
    }
    const auto names = h.Texts("H_TEXT");
    ASSERT_EQ(names.size(), 9u);  // seven points, two 画地名
    EXPECT_TRUE(std::any_of(names.begin(), names.end(), [](const cad::TextGeom* t) { return t->text == "杭"; }));
}

TEST(SimaImport, ScaleDivisorOfTheSettings) {
    EngineFixture h;
    h.settings.scaleDivisor = "100";
    SimaImportClick(h.ctx, TwoParcels());
    double right = 0;
    for (const cad::Entity* e : h.Live("LINE", "H_HEN")) right = std::max(right, std::get<cad::LineGeom>(e->geometry).end.x);
    EXPECT_EQ(right, 2000);
}

TEST(SimaImport, UnusableSettingDrawsNothing) {
    EngineFixture h;
    h.settings.scaleDivisor = "x";
    SimaImportClick(h.ctx, TwoParcels());
    EXPECT_EQ(h.messages.shown.size(), 1u);
    EXPECT_EQ(h.LiveCount(), 0u);
}

// A file made by hand rather than read may hold parcels too small to draw: they are passed over.
TEST(SimaImport, ParcelsTooSmallToDrawArePassedOver) {
    EngineFixture h;
    SimaFile f = TwoParcels();
    f.parcels = {{"1", "P1", {0, 1}, true}, {"2", "P2", {0}, false}, {"3", "P3", {}, false}};
    SimaImportClick(h.ctx, f);
    EXPECT_TRUE(h.messages.shown.empty());
    EXPECT_TRUE(h.Live("LINE").empty());
    EXPECT_EQ(h.Texts().size(), f.points.size());
}

// A U-shaped parcel, whose centroid lies in its notch, a 3-point open line sharing one side with
// it, and a point of no name: the open line has no closing side, the 画地名 stands inside the
// parcel, every label carries its record, and the file's notes reach the prompt line.
TEST(SimaImport, OpenLinesParcelNamesAndRecords) {
    EngineFixture h;
    SimaFile f;
    // Drawing x (east) and y (north) in metres.
    const std::pair<double, double> u[] = {{30, 30}, {20, 30}, {20, 10}, {10, 10}, {10, 30}, {0, 30}, {0, 0}, {30, 0}};
    for (const auto& [east, north] : u) f.points.push_back({std::to_string(f.points.size() + 1), "U", north, east, std::nullopt});
    f.points.push_back({"9", "", 50, 50, 2.0});
    f.parcels = {{"1", "848-1", {0, 1, 2, 3, 4, 5, 6, 7}, true}, {"2", "", {8, 0, 1}, false}};
    f.notes = {"line 3: a note"};
    SimaImportClick(h.ctx, f);
    ASSERT_TRUE(h.messages.shown.empty());
    EXPECT_EQ(h.Live("LINE", "H_HEN").size(), 9u);  // eight sides and the open line's first
    EXPECT_TRUE(h.LogHas("SIMA: line 3: a note"));

    int points = 0;
    for (const PlacedSurveyRecord& placed : DrawingSurveyRecords(*h.doc)) {
        const SurveyRecord& r = placed.record;
        if (r.kind == SurveyKind::Point) {
            ++points;
            ASSERT_EQ(r.corners.size(), 1u);
            if (r.corners[0].number == "9") {
                EXPECT_EQ(r.corners[0].height, 2.0);
            }
        } else if (r.kind == SurveyKind::ClosedParcel) {
            EXPECT_EQ(r.parcelName, "848-1");
            EXPECT_EQ(r.corners.size(), 8u);
            // In the right arm, not at the centroid (15, 13.6) in the notch.
            EXPECT_GT(placed.at.x, 20000);
            EXPECT_GT(placed.at.y, 10000);
        } else {
            EXPECT_EQ(r.kind, SurveyKind::OpenLine);
            EXPECT_EQ(r.parcelNumber, "2");
            EXPECT_EQ(r.corners.size(), 3u);
        }
    }
    EXPECT_EQ(points, 9);
    const auto texts = h.Texts("H_TEXT");
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [](const cad::TextGeom* t) { return t->text == "9"; }));
}

}  // namespace
}  // namespace orvik
