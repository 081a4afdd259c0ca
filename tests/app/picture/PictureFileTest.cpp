// Pictures are checked at the pixels where a line, an arc, a text or an arrowhead must be, not
// against a stored image.
#include <gtest/gtest.h>

#include <unistd.h>

#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <filesystem>
#include <numbers>

#include "app/picture/AciColors.h"
#include "app/picture/FontSetup.h"
#include "app/picture/PictureFile.h"
#include "cad/Drawing.h"
#include "cad/Geometry.h"
#include "tests/support/NestedBlocks.h"

namespace orvik::app::picture {
namespace {

namespace fs = std::filesystem;

class PictureTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { gui_ = new OffscreenGui; }
    static void TearDownTestSuite() {
        delete gui_;
        fs::remove_all(Folder());
    }

    // One folder per process: builds may run these tests side by side.
    static fs::path Folder() {
        return fs::temp_directory_path() / ("orvik_picture_tests_" + std::to_string(getpid()));
    }

    fs::path Temp(const std::string& name) {
        fs::create_directories(Folder());
        return Folder() / name;
    }

    // The device point of a drawing point in a picture of `image`'s size.
    static QPoint Device(const cad::Drawing& d, const QImage& image, double x, double y) {
        Scene scene = BuildScene(d);
        QTransform t = FitTransform(scene.Extents(), QRectF(image.rect()), PictureOptions{}.margin);
        return t.map(QPointF(x, y)).toPoint();
    }

    // Darkest pixel within r pixels of p: 0 black … 255 white.
    static int Darkest(const QImage& image, QPoint p, int r = 2) {
        int best = 255;
        for (int dy = -r; dy <= r; ++dy) {
            for (int dx = -r; dx <= r; ++dx) {
                QPoint q = p + QPoint(dx, dy);
                if (image.rect().contains(q)) best = std::min(best, qGray(image.pixel(q)));
            }
        }
        return best;
    }

    static int DarkPixelsIn(const QImage& image, QRect r) {
        int count = 0;
        r = r.normalized().intersected(image.rect());
        for (int y = r.top(); y <= r.bottom(); ++y) {
            for (int x = r.left(); x <= r.right(); ++x) count += qGray(image.pixel(x, y)) < 128;
        }
        return count;
    }

    static OffscreenGui* gui_;
};

OffscreenGui* PictureTest::gui_ = nullptr;

// A 10 m line with a text above its middle and a half-circle bulge beside it.
cad::Drawing SampleDrawing() {
    cad::Drawing d;
    cad::AddLine(d, {0, 0, 0}, {10000, 0, 0});
    cad::Entity& t = cad::AddText(d, "12.35", {5000, 500, 0}, 600);
    auto& g = std::get<cad::TextGeom>(t.geometry);
    g.halign = 1;  // bottom centre on (5000, 500)
    g.valign = 1;
    g.alignment = {5000, 500, 0};
    // From (0, -4000) to (4000, -4000), bulge 1: a half circle bulging down to (2000, -6000).
    cad::AddLwPolyline(d, {{0, -4000, 0}, {4000, -4000, 0}}, {1, 0});
    return d;
}

TEST_F(PictureTest, PngShowsLineTextAndArcWhereTheyBelong) {
    cad::Drawing d = SampleDrawing();
    fs::path file = Temp("sample.png");
    SavePng(d, file.string());
    QImage image(QString::fromStdString(file.string()));
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.width(), PictureOptions{}.longSide);

    // The line: dark along it, white a little above and below it.
    for (double x : {1000.0, 3000.0, 8000.0}) {
        QPoint p = Device(d, image, x, 0);
        EXPECT_LT(Darkest(image, p), 100) << "line at x " << x;
        EXPECT_EQ(Darkest(image, p + QPoint(0, 12), 1), 255) << "below the line at x " << x;
    }
    // The text: ink between its baseline and its cap height, centred on x 5000; none beyond it.
    QPoint bottomLeft = Device(d, image, 4000, 500);
    QPoint topRight = Device(d, image, 6000, 1100);
    EXPECT_GT(DarkPixelsIn(image, QRect(bottomLeft, topRight)), 50);
    EXPECT_EQ(DarkPixelsIn(image, QRect(Device(d, image, 6600, 500), Device(d, image, 9000, 1100))), 0);
    EXPECT_EQ(DarkPixelsIn(image, QRect(Device(d, image, 1000, 500), Device(d, image, 3400, 1100))), 0);
    // The bulge: the half circle passes through (2000, -6000), not along its chord.
    EXPECT_LT(Darkest(image, Device(d, image, 2000, -6000)), 100);
    EXPECT_EQ(Darkest(image, Device(d, image, 2000, -4000), 1), 255);
}

TEST_F(PictureTest, JapaneseTextAndLayerColours) {
    cad::Drawing d;
    d.AddLayer("筆界").color = 1;  // red
    cad::AddLine(d, {0, 0, 0}, {10000, 0, 0}, "筆界");
    cad::AddText(d, "求積表", {0, 1000, 0}, 1000);
    fs::path file = Temp("japanese.png");
    SavePng(d, file.string());
    QImage image(QString::fromStdString(file.string()));
    ASSERT_FALSE(image.isNull());
    // The most strongly inked pixel across the line is red.
    QPoint p = Device(d, image, 5000, 0);
    QRgb line = image.pixel(p);
    for (int dy = -2; dy <= 2; ++dy) {
        QRgb c = image.pixel(p + QPoint(0, dy));
        if (qGreen(c) < qGreen(line)) line = c;
    }
    EXPECT_GT(qRed(line), 200);
    EXPECT_GT(qRed(line) - qGreen(line), 120);
    EXPECT_EQ(qGreen(line), qBlue(line));
    // Three full-width glyphs about as wide as high each: ink over most of 0…3000.
    EXPECT_GT(DarkPixelsIn(image, QRect(Device(d, image, 0, 1000), Device(d, image, 900, 2000))), 20);
    EXPECT_GT(DarkPixelsIn(image, QRect(Device(d, image, 2000, 1000), Device(d, image, 2900, 2000))), 20);
}

TEST_F(PictureTest, LeaderArrowheadIsFilledAtItsFirstPoint) {
    cad::Drawing d;
    cad::Entity leader;
    leader.type = "LEADER";
    leader.geometry = cad::LeaderGeom{{{0, 0, 0}, {10000, 0, 0}}, true, 1200, "", "Standard"};
    d.Add(leader);
    cad::AddCircle(d, {10000, 0, 0}, 500);
    fs::path file = Temp("leader.png");
    SavePng(d, file.string());
    QImage image(QString::fromStdString(file.string()));
    QPoint inHead = Device(d, image, 700, 100);  // inside the head, off the shaft
    EXPECT_LT(Darkest(image, inHead, 0), 100);
    QPoint offShaft = Device(d, image, 5000, 150);  // as far off the shaft, past the head
    EXPECT_EQ(Darkest(image, offShaft, 0), 255);
}

// Angles turn counter-clockwise in the drawing, whatever Qt's own convention.
TEST_F(PictureTest, ArcsRotatedTextsAndInsertsTurnTheDrawingsWay) {
    cad::Drawing d;
    // A frame that fixes the extents and stays clear of everything looked at.
    cad::AddLwPolyline(d, {{-10000, -10000, 0}, {10000, -10000, 0}, {10000, 10000, 0}, {-10000, 10000, 0}},
                       {}, true);
    // A quarter arc from 0° to 90° around the origin, radius 5000.
    cad::AddArc(d, {0, 0, 0}, 5000, 0, std::numbers::pi / 2);
    // A text turned by 90°: it runs upwards from (-6000, -8000).
    cad::Entity& t = cad::AddText(d, "WWWWW", {-6000, -8000, 0}, 600);
    std::get<cad::TextGeom>(t.geometry).rotation = std::numbers::pi / 2;
    // A block with a line from (0, 0) to (1000, 0), inserted at (6000, -6000) turned by 90°
    // and scaled 2: the line runs from (6000, -6000) up to (6000, -4000).
    cad::BlockDef& block = d.AddBlock("B", {0, 0, 0});
    cad::Entity line;
    line.type = "LINE";
    line.geometry = cad::LineGeom{{0, 0, 0}, {1000, 0, 0}};
    d.AddToBlock(block, line);
    cad::AddInsert(d, "B", {6000, -6000, 0}, 2, std::numbers::pi / 2);

    fs::path file = Temp("angles.png");
    SavePng(d, file.string());
    QImage image(QString::fromStdString(file.string()));
    const double r45 = 5000 / std::numbers::sqrt2;
    EXPECT_LT(Darkest(image, Device(d, image, r45, r45)), 100) << "arc at 45°";
    EXPECT_EQ(Darkest(image, Device(d, image, -r45, r45)), 255) << "no arc at 135°";
    EXPECT_EQ(Darkest(image, Device(d, image, r45, -r45)), 255) << "no arc at 315°";
    // The turned text: ink left of its baseline, above its start, none below or right of it.
    EXPECT_GT(DarkPixelsIn(image, QRect(Device(d, image, -6500, -7500), Device(d, image, -6100, -5000))), 20);
    EXPECT_EQ(DarkPixelsIn(image, QRect(Device(d, image, -5900, -7500), Device(d, image, -5000, -5000))), 0);
    EXPECT_LT(Darkest(image, Device(d, image, 6000, -5000)), 100) << "inserted line";
    EXPECT_EQ(Darkest(image, Device(d, image, 7000, -6000)), 255) << "not turned the other way";
}

TEST_F(PictureTest, NestedReferencesStopAtTheExpansionCap) {
    const cad::Drawing d = testsupport::TenMillionLinesInOneReference();
    const Scene scene = BuildScene(d);
    EXPECT_TRUE(scene.capped);
    EXPECT_LE(scene.paths.size(), static_cast<std::size_t>(cad::kMaxExpandedEntities));
    EXPECT_TRUE(SavePng(d, Temp("capped.png").string()).capped) << "the file's writer says so too";
    EXPECT_FALSE(SaveSvg(SampleDrawing(), Temp("whole.svg").string()).capped);
}

TEST_F(PictureTest, SvgDrawsTheSameLineAndText) {
    cad::Drawing d = SampleDrawing();
    fs::path file = Temp("sample.svg");
    SaveSvg(d, file.string());
    QSvgRenderer svg(QString::fromStdString(file.string()));
    ASSERT_TRUE(svg.isValid());
    QImage image(svg.defaultSize(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    {
        QPainter p(&image);
        svg.render(&p);
    }
    EXPECT_LT(Darkest(image, Device(d, image, 3000, 0)), 100);
    EXPECT_GT(DarkPixelsIn(image, QRect(Device(d, image, 4000, 500), Device(d, image, 6000, 1100))), 50);
}

TEST_F(PictureTest, EmptyDrawingAndUnwritableFile) {
    cad::Drawing empty;
    fs::path file = Temp("empty.png");
    SavePng(empty, file.string());
    QImage image(QString::fromStdString(file.string()));
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(DarkPixelsIn(image, image.rect()), 0);
    EXPECT_THROW(SavePng(empty, "/nonexistent-dir/x.png"), PictureError);
    EXPECT_THROW(SaveSvg(empty, "/nonexistent-dir/x.svg"), PictureError);
}

TEST_F(PictureTest, ErasedEntitiesAndLayersThatAreOffAreLeftOut) {
    cad::Drawing d;
    d.AddLayer("OFF").color = -3;
    cad::AddLine(d, {0, 0, 0}, {1000, 1000, 0});
    cad::AddLine(d, {0, 1000, 0}, {1000, 0, 0}, "OFF");
    cad::AddLine(d, {0, 500, 0}, {1000, 500, 0}).erased = true;
    Scene scene = BuildScene(d);
    EXPECT_EQ(scene.paths.size(), 1u);
}

TEST(AciColorTest, PaletteOnPaper) {
    EXPECT_EQ(AciColor(1), QColor(255, 0, 0));
    EXPECT_EQ(AciColor(5), QColor(0, 0, 255));
    EXPECT_EQ(AciColor(7), QColor(0, 0, 0));  // white on screen, black on paper
    EXPECT_EQ(AciColor(20).rgb(), QColor(255, 63, 0).rgb());
    EXPECT_EQ(AciColor(13).rgb(), QColor(165, 82, 82).rgb());
    EXPECT_EQ(AciColor(250).rgb(), QColor(51, 51, 51).rgb());
    EXPECT_EQ(AciColor(11).rgb(), QColor(255, 127, 127).rgb());
    EXPECT_EQ(AciColor(256), QColor(Qt::black));
}

}  // namespace
}  // namespace orvik::app::picture
