// SIMA読込 on the engine: the sides of parcels once each, the names of every point, the scale
// divisor of the settings, and nothing drawn when a setting cannot give the scale.
#include <gtest/gtest.h>

#include <algorithm>

#include "area/SimaImport.h"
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
    f.parcels = {{"1", "P1", {0, 1, 2, 3}}, {"2", "P2", {1, 4, 5, 2}}};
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
    ASSERT_EQ(names.size(), 7u);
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

}  // namespace
}  // namespace orvik
