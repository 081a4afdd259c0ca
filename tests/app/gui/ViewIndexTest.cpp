// The view's index: culling by the view, snapping (end points before nearest points, within the
// aperture only), and segments drawn once per pen.
#include <gtest/gtest.h>

#include <algorithm>

#include "GuiTestSupport.h"
#include "app/gui/ViewIndex.h"

namespace orvik::app::gui::testing {
namespace {

// Two lines and a closed square whose bottom side lies over the first line.
ViewIndex Fixture() {
    EnsureApplication();
    cad::Drawing d;
    cad::AddLine(d, {0, 0, 0}, {100, 0, 0});
    cad::AddLine(d, {500, 500, 0}, {600, 600, 0});
    cad::AddLwPolyline(d, {{0, 0, 0}, {100, 0, 0}, {100, 100, 0}, {0, 100, 0}}, {}, true);
    return ViewIndex(picture::BuildScene(d));
}

TEST(ViewIndex, SnapsToEndPointsFirstThenToTheNearestPointWithinTheAperture) {
    const ViewIndex index = Fixture();
    struct Case {
        QPointF at;
        double aperture;
        SnapHit::Kind kind;
        QPointF point;
    };
    const Case cases[] = {
        {{3, 2}, 5, SnapHit::kEndpoint, {0, 0}},     // an end beats the nearer line
        {{50, 2}, 5, SnapHit::kNearest, {50, 0}},    // no end near: foot on the line
        {{50, 2}, 1, SnapHit::kNone, {}},            // the line beyond the aperture
        {{552, 548}, 5, SnapHit::kNearest, {550, 550}},
        {{300, 300}, 20, SnapHit::kNone, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(std::make_pair(c.at.x(), c.at.y())));
        const SnapHit hit = index.Snap(c.at, c.aperture);
        EXPECT_EQ(hit.kind, c.kind);
        if (c.kind != SnapHit::kNone) {
            EXPECT_NEAR(hit.point.x(), c.point.x(), 1e-9);
            EXPECT_NEAR(hit.point.y(), c.point.y(), 1e-9);
        }
    }
}

TEST(ViewIndex, CullsByTheViewAndDrawsASharedSegmentOnce) {
    const ViewIndex index = Fixture();
    std::vector<int> paths, texts;
    index.Visible(QRectF(400, 400, 300, 300), paths, texts);
    EXPECT_EQ(paths, std::vector<int>{1});
    index.Visible(QRectF(-10, -10, 50, 50), paths, texts);
    std::sort(paths.begin(), paths.end());
    EXPECT_EQ(paths, (std::vector<int>{0, 2}));
    // The square's bottom side is the first line: three of its four sides are its own.
    EXPECT_EQ(index.Lines(0).size(), 1u);
    EXPECT_EQ(index.Lines(2).size(), 3u);
    EXPECT_EQ(index.Outline(2).front().size(), 5);  // snapping still sees the whole square
    EXPECT_EQ(index.PathAt({60, 98}, 5), 2);
    EXPECT_EQ(index.PathAt({300, 300}, 5), -1);
}

}  // namespace
}  // namespace orvik::app::gui::testing
