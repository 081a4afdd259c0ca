// Pictures of orvik-gui for the documentation: the view of the example lot after 自動 and 作成
// with the tool window over it, the area table following the mouse, the tool window's tabs
// and the sheet dialog. Written into the folder named by ORVIK_SCREENSHOT_DIR (docs/ when refreshed by hand),
// else into a temporary folder.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTabWidget>
#include <QTest>
#include <set>

#include "GuiTestSupport.h"
#include "app/WindowSteps.h"
#include "app/gui/SheetDialog.h"
#include "tests/support/RecordingMessageSink.h"

namespace orvik::app::gui::testing {
namespace {

std::filesystem::path ShotFolder() {
    const char* dir = std::getenv("ORVIK_SCREENSHOT_DIR");
    return dir != nullptr ? std::filesystem::path(dir) : FreshFolder("shots");
}

// Not blank: more than a few colours in the picture.
bool ShowsSomething(const QImage& image) {
    std::set<QRgb> colours;
    for (int y = 0; y < image.height(); y += 3) {
        for (int x = 0; x < image.width(); x += 3) colours.insert(image.pixel(x, y));
    }
    return colours.size() > 4;
}

TEST(Screenshots, ViewAfterAutoAndTableAndTheToolWindowsTabs) {
    EnsureApplication();
    const auto dir = ShotFolder();
    host::RecordingMessageSink messages;
    MainWindow w(FreshFolder("shots-settings") / "orvik-gui.ini", &messages);
    w.resize(1000, 720);
    w.show();
    QApplication::processEvents();
    ASSERT_TRUE(w.Open(QString::fromStdString((SourceDir() / "examples" / "lot.dxf").string())));

    PickScript script(w.View());
    script.Then([](DrawingView& v) { ClickAt(v, 9000, 8000); });
    QTest::mouseClick(w.Tools().Control(ControlId::Button10), Qt::LeftButton);
    // The table follows the mouse until the click: pictured on its way.
    QImage inserting;
    script.Then([&](DrawingView& v) {
        v.SetView({9000, 13000}, 55);
        QTest::mouseMove(&v, PixelOf(v, 20000, 26000));
        inserting = w.grab().toImage();
        ClickAt(v, 24000, 30000);
    });
    QTest::mouseClick(w.Tools().Control(ControlId::Button3), Qt::LeftButton);
    ASSERT_TRUE(ShowsSomething(inserting));
    ASSERT_TRUE(inserting.save(QString::fromStdString((dir / "gui-insert.png").string())));
    ASSERT_EQ(script.Remaining(), 0u);
    w.View().ZoomExtents();
    QApplication::processEvents();

    // The main window with the tool window where it floats over it.
    QImage view = w.grab().toImage();
    {
        QPainter p(&view);
        p.drawPixmap(w.Tools().pos() - w.pos(), w.Tools().grab());
    }
    ASSERT_TRUE(ShowsSomething(view));
    ASSERT_TRUE(view.save(QString::fromStdString((dir / "gui-view.png").string())));

    // The tabs side by side, the last one's status line after the split and the table.
    ToolWindow& tools = w.Tools();
    const QSize one = tools.size();
    QImage tabs(one.width() * kTabCount + (kTabCount - 1) * 8, one.height(), QImage::Format_ARGB32);
    tabs.fill(Qt::white);
    {
        QPainter p(&tabs);
        for (int i = 0; i < kTabCount; ++i) {
            tools.Tabs()->setCurrentIndex(i);
            QApplication::processEvents();
            const QImage tab = tools.grab().toImage();
            ASSERT_TRUE(ShowsSomething(tab));
            p.drawImage(i * (one.width() + 8), 0, tab);
        }
    }
    ASSERT_TRUE(tabs.save(QString::fromStdString((dir / "gui-tool-window.png").string())));

    // The sheet dialog as シート出力… opens it on this drawing: 地積 offered from its table.
    SheetSettings lot;
    lot.district = "さくら市中央一丁目";
    lot.lotNumber = "123番4";
    lot.zone = 9;
    lot.datum = 2024;
    const std::vector<TableRecord> tables = TablesOfDrawing(*w.Engine().Connector());
    SheetDialog dialog(w.Engine().GetDrawing(), tables, lot, &w);
    dialog.show();
    QApplication::processEvents();
    const QImage sheet = dialog.grab().toImage();
    ASSERT_TRUE(ShowsSomething(sheet));
    ASSERT_TRUE(sheet.save(QString::fromStdString((dir / "gui-sheet-dialog.png").string())));
}

}  // namespace
}  // namespace orvik::app::gui::testing
