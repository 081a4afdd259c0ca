// Where the sheet puts things, and the drawing at true scale: millimetres of paper per drawing
// millimetre, north up, and the choice of orientation.
#include <gtest/gtest.h>

#include <cmath>

#include "app/picture/FontSetup.h"
#include "app/sheet/SheetContent.h"
#include "app/sheet/SheetLayout.h"
#include "cad/Drawing.h"

namespace orvik::app::sheet {
namespace {

// Checks each paper in both orientations: its size in millimetres, a page without margins, and the
// frame, title block and drawing area nested inside it.
TEST(SheetLayout, PaperSizesAndTheTitleBlockAlongTheBottom) {
    struct Case {
        Paper paper;
        Orientation orientation;
        double width, height;  // mm
    };
    const Case cases[] = {
        {Paper::A4, Orientation::Portrait, 210, 297}, {Paper::A4, Orientation::Landscape, 297, 210},
        {Paper::A3, Orientation::Portrait, 297, 420}, {Paper::A3, Orientation::Landscape, 420, 297},
        {Paper::B4, Orientation::Portrait, 257, 364},  // JIS B4, not ISO's 250 × 353
        {Paper::B4, Orientation::Landscape, 364, 257},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(PaperName(c.paper)) + " " + std::string(OrientationName(c.orientation)));
        const SheetLayout l = LayoutSheet(c.paper, c.orientation);
        EXPECT_NEAR(l.paper.width(), c.width, 0.5);
        EXPECT_NEAR(l.paper.height(), c.height, 0.5);
        EXPECT_NEAR(l.page.fullRect(QPageLayout::Millimeter).width(), c.width, 0.5);
        // With zero margins the page's full rectangle is the paper, so sheet millimetres map
        // straight onto it.
        EXPECT_EQ(l.page.margins(), QMarginsF());
        EXPECT_TRUE(QRectF(QPointF(0, 0), l.paper).contains(l.frame));
        EXPECT_TRUE(l.frame.contains(l.titleBlock));
        EXPECT_TRUE(l.frame.contains(l.drawingArea));
        EXPECT_DOUBLE_EQ(l.titleBlock.bottom(), l.frame.bottom());
        EXPECT_DOUBLE_EQ(l.titleBlock.width(), l.frame.width());
        // Sheet y grows downward, so the drawing area ends at or above the title block's top.
        EXPECT_LE(l.drawingArea.bottom(), l.titleBlock.top());
    }
}

TEST(SheetLayout, TheDrawingAtScaleCentredWithNorthUp) {
    // The area spans 180 × 232 mm and starts 15 mm in from the corner.
    const QRectF area(15, 15, 180, 232);
    // A 6 m × 8 m box: its diagonal of 10 m measures 40 mm at 1/250 and 20 mm at 1/500.
    const QRectF extents(0, 0, 6000, 8000);
    for (int scale : {250, 500}) {
        SCOPED_TRACE(scale);
        // An empty result means the extents do not fit the area at this scale.
        const auto t = PlaceAtScale(extents, area, scale);
        ASSERT_TRUE(t);
        const QPointF a = t->map(QPointF(0, 0));
        const QPointF b = t->map(QPointF(6000, 8000));
        // 10000 / 250 = 40 mm and 10000 / 500 = 20 mm.
        EXPECT_NEAR(std::hypot(b.x() - a.x(), b.y() - a.y()), 10000.0 / scale, 1e-9);
        EXPECT_GT(b.x(), a.x());
        EXPECT_LT(b.y(), a.y());  // drawing y (north) is up the sheet
        EXPECT_NEAR(t->map(extents.center()).x(), area.center().x(), 1e-9);
        EXPECT_NEAR(t->map(extents.center()).y(), area.center().y(), 1e-9);
    }
    // 180 mm wide holds 45 m at 1/250 exactly, not a millimetre more.
    EXPECT_TRUE(PlaceAtScale(QRectF(0, 0, 45000, 1000), area, 250));
    // 45250 / 250 = 181 mm, one millimetre wider than the area.
    EXPECT_FALSE(PlaceAtScale(QRectF(0, 0, 45250, 1000), area, 250));
    // 58250 / 250 = 233 mm, one millimetre taller than the 232 mm area.
    EXPECT_FALSE(PlaceAtScale(QRectF(0, 0, 1000, 58250), area, 250));
    EXPECT_TRUE(PlaceAtScale(QRectF(), area, 250));  // nothing drawn
}

class MakeSheetTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { gui_ = new picture::OffscreenGui; }
    static void TearDownTestSuite() { delete gui_; }
    static picture::OffscreenGui* gui_;
};
picture::OffscreenGui* MakeSheetTest::gui_ = nullptr;

cad::Drawing Box(double width, double height) {
    cad::Drawing d;
    cad::AddLwPolyline(d, {{0, 0, 0}, {width, 0, 0}, {width, height, 0}, {0, height, 0}}, {}, true);
    return d;
}

TEST_F(MakeSheetTest, AutoTakesPortraitWhenTheDrawingFitsItElseLandscape) {
    struct Case {
        double width, height;  // drawing mm
        Orientation asked;
        Orientation laidOut;
    };
    // At the default 1/250, 40 × 50 m is 160 × 200 mm and fits portrait B4's 227 × 299 mm, while
    // 60 × 30 m is 240 × 120 mm, too wide for it. An explicit Landscape is kept even where
    // portrait would fit.
    const Case cases[] = {
        {40000, 50000, Orientation::Auto, Orientation::Portrait},
        {60000, 30000, Orientation::Auto, Orientation::Landscape},
        {30000, 30000, Orientation::Landscape, Orientation::Landscape},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        SheetSettings settings;
        settings.orientation = c.asked;
        const SheetContent sheet = MakeSheet(Box(c.width, c.height), settings, {});
        EXPECT_EQ(sheet.layout.paper, LayoutSheet(Paper::B4, c.laidOut).paper);  // the default paper
        // Every path is drawn in black, whatever colour the drawing gave it.
        EXPECT_TRUE(std::all_of(sheet.scene.paths.begin(), sheet.scene.paths.end(),
                                [](const picture::ScenePath& p) { return p.color == Qt::black; }));
    }
}

TEST_F(MakeSheetTest, ADrawingLargerThanThePaperAtItsScaleIsRefusedWithItsSize) {
    SheetSettings settings;
    settings.orientation = Orientation::Portrait;
    try {
        // 60 × 30 m at the default 1/250 is 240 × 120 mm, and 240 exceeds portrait B4's 227 mm.
        MakeSheet(Box(60000, 30000), settings, {});
        FAIL() << "no SheetError";
    } catch (const SheetError& e) {
        // The message gives both the drawing's size on paper and the space the sheet leaves for
        // it.
        EXPECT_NE(std::string(e.what()).find("measures 240 x 120 mm"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("more than B4 leaves for it in portrait (227 x 299 mm)"), std::string::npos) << e.what();
    }
    // At 1/500 it fits.
    settings.scale = 500;
    // At 1/500 the box is 120 × 60 mm.
    EXPECT_NO_THROW(MakeSheet(Box(60000, 30000), settings, {}));
}

}  // namespace
}  // namespace orvik::app::sheet
