// Whole sessions at the drawing view by simulated mouse and keys, on the example lot and on
// small fixtures: what a person does with orvik-gui gives what the orvik command line gives.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QFileInfo>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <fstream>
#include <cmath>
#include <optional>
#include <sstream>

#include "GuiTestSupport.h"
#include "app/TitleBlockTexts.h"
#include "app/cli/Orvik.h"
#include "app/gui/SheetDialog.h"
#include "cad/dxf/DxfFile.h"
#include "tests/support/MissingTool.h"
#include "tests/support/NestedBlocks.h"
#include "tests/support/PdfText.h"
#include "tests/support/RecordingMessageSink.h"

namespace orvik::app::gui::testing {
namespace {

std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Number texts with their area record: the triangles the commands annotated.
int NumberedTriangles(const cad::Drawing& d) {
    int n = 0;
    for (const cad::Entity& e : d.entities) {
        if (e.erased || e.type != "TEXT") continue;
        for (const cad::XDataApp& x : e.xdata) n += x.app == "LT_ORVIK" ? 1 : 0;
    }
    return n;
}

void PressButton(MainWindow& w, ControlId button) {
    QTest::mouseClick(w.Tools().Control(button), Qt::LeftButton);
}

class GuiSession : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureApplication();
        dir_ = FreshFolder(::testing::UnitTest::GetInstance()->current_test_info()->name());
        window_ = std::make_unique<MainWindow>(dir_ / "orvik-gui.ini", &messages_);
        window_->show();
        // A view of a fixed even size, so that round drawing points fall on whole pixels.
        window_->View().setFixedSize(800, 600);
        QApplication::processEvents();
    }

    MainWindow& W() { return *window_; }

    std::filesystem::path dir_;
    host::RecordingMessageSink messages_;
    std::unique_ptr<MainWindow> window_;
};

TEST_F(GuiSession, AutoAndTableByMouseSaveWhatTheCommandLineMakes) {
    const auto lot = SourceDir() / "examples" / "lot.dxf";
    ASSERT_TRUE(W().Open(QString::fromStdString(lot.string())));
    W().View().SetView({16000, 19000}, 100);  // 100 drawing units per pixel

    PickScript script(W().View());
    std::vector<QString> prompts;
    std::vector<bool> previews;  // a block following the mouse at each pick
    script.Then([&](DrawingView& v) {
        prompts.push_back(W().Prompt());
        previews.push_back(v.HasPreview());
        ClickAt(v, 9000, 8000);
    });
    PressButton(W(), ControlId::Button10);  // 自動
    EXPECT_FALSE(W().Running());
    EXPECT_TRUE(W().Modified());
    EXPECT_TRUE(W().windowTitle().startsWith("lot.dxf"));
    script.Then([&](DrawingView& v) {
        prompts.push_back(W().Prompt());
        previews.push_back(v.HasPreview());
        ClickAt(v, 24000, 30000);
    });
    PressButton(W(), ControlId::Button3);  // 作成
    EXPECT_EQ(script.Remaining(), 0u);
    ASSERT_EQ(prompts.size(), 2u);
    EXPECT_FALSE(prompts[0].isEmpty());
    EXPECT_TRUE(prompts[1].startsWith("挿入点を指定")) << prompts[1].toStdString();  // INSERT's, in Japanese
    EXPECT_EQ(previews, (std::vector<bool>{false, true}));  // the table follows the mouse
    EXPECT_FALSE(W().View().HasPreview());
    EXPECT_TRUE(W().Prompt().isEmpty());  // the prompt line clears after the command
    EXPECT_TRUE(messages_.shown.empty()) << messages_.shown.front().text;

    const auto saved = dir_ / "gui.dxf";
    ASSERT_TRUE(W().SaveTo(QString::fromStdString(saved.string())));
    EXPECT_FALSE(W().Modified());

    const auto expected = dir_ / "cli.dxf";
    std::ostringstream out, err;
    ASSERT_EQ(cli::RunOrvik({"-o", expected.string(), lot.string(), "自動", "9000,8000", "作成", "24000,30000"}, out, err),
              cli::kExitOk)
        << err.str();
    EXPECT_GT(NumberedTriangles(cad::dxf::LoadDxf(saved)), 2);
    EXPECT_EQ(ReadFile(saved), ReadFile(expected));
}

TEST_F(GuiSession, EscapeAtThePickCancelsAndRestoresTheVariables) {
    ASSERT_TRUE(W().Open(QString::fromStdString((SourceDir() / "examples" / "lot.dxf").string())));
    cad::Drawing& d = W().Engine().GetDrawing();
    d.header["SNAPMODE"] = std::int16_t{1};
    d.header["AUNITS"] = std::int16_t{2};
    const std::string before = DrawingText(W());

    PickScript script(W().View());
    script.Then([](DrawingView& v) { QTest::keyClick(&v, Qt::Key_Escape); });
    PressButton(W(), ControlId::Button10);

    EXPECT_EQ(script.Remaining(), 0u);
    EXPECT_FALSE(W().View().Picking());
    EXPECT_EQ(DrawingText(W()), before);  // SNAPMODE and AUNITS back, nothing drawn
    EXPECT_FALSE(W().Modified());
    EXPECT_EQ(W().Model().Settings().nextNumber, 1);
    EXPECT_TRUE(W().Tools().isEnabled());
}

// The user presses 自動 with the focus in the tool window: the pick takes the keyboard, so
// Escape typed at once cancels it, even where no window manager moves the focus (the key is
// sent to the tool window); after the command the main window keeps the keyboard.
TEST_F(GuiSession, APickOwnsTheKeyboardWhereverTheFocusWas) {
    ASSERT_TRUE(W().Open(QString::fromStdString((SourceDir() / "examples" / "lot.dxf").string())));
    W().View().SetView({16000, 19000}, 100);
    const std::string before = DrawingText(W());
    ToolWindow& tools = W().Tools();
    tools.activateWindow();
    tools.Control(ControlId::Edit16)->setFocus();
    QApplication::processEvents();

    bool cancelledByKey = false;
    PickScript script(W().View());
    script.Then([&](DrawingView& v) {
        QTest::keyClick(tools.windowHandle(), Qt::Key_Escape);
        cancelledByKey = !v.Picking();
        v.CancelPick();  // a key that went elsewhere must not leave the test waiting
    });
    PressButton(W(), ControlId::Button10);
    EXPECT_TRUE(cancelledByKey);
    EXPECT_EQ(DrawingText(W()), before);

    script.Then([](DrawingView& v) { ClickAt(v, 9000, 8000); });
    PressButton(W(), ControlId::Button10);
    ASSERT_NE(DrawingText(W()), before);
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    EXPECT_EQ(focus->window(), &W());
    ASSERT_EQ(QGuiApplication::focusWindow(), W().windowHandle());
    QTest::keyClick(QGuiApplication::focusWindow(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(DrawingText(W()), before);
}

// A block drawn only up to the expansion cap: the status bar says so.
TEST_F(GuiSession, ABlockCutAtTheExpansionCapIsNamedInTheStatusBar) {
    const cad::Drawing d = testsupport::TenMillionLinesInOneReference();
    const auto nested = dir_ / "nested.dxf";
    cad::dxf::SaveDxf(d, nested);
    ASSERT_TRUE(W().Open(QString::fromStdString(nested.string())));
    EXPECT_TRUE(W().CapNote().contains("20000")) << W().CapNote().toStdString();
    ASSERT_TRUE(W().Open(QString::fromStdString((SourceDir() / "examples" / "lot.dxf").string())));
    EXPECT_TRUE(W().CapNote().isEmpty()) << "a drawing without such a block has no note";
}

// A side pick on a triangle whose bottom side carries its length text: the highlight is the one
// segment a click takes (the side, not the text over it, not the whole polyline); a click where
// only the text lies is refused with a note on the prompt line and the pick goes on.
TEST_F(GuiSession, ASidePickHighlightsTheSegmentAClickTakesAndSaysWhenItMisses) {
    cad::Drawing d;
    cad::AddLwPolyline(d, {{0, 0, 0}, {1000, 0, 0}, {500, 800, 0}}, {}, true);
    cad::AddText(d, "10.00", {450, 0, 0}, 40);
    const auto file = dir_ / "side.dxf";
    cad::dxf::SaveDxf(d, file);
    ASSERT_TRUE(W().Open(QString::fromStdString(file.string())));
    W().View().SetView({500, 400}, 2);  // an aperture of 16 drawing units

    const auto hover = [](DrawingView& v, double x, double y) {
        QTest::mouseMove(&v, PixelOf(v, x, y));
        return v.Highlight();
    };
    struct Case {
        const char* name;
        ControlId button;
        QPointF at;
        QLineF side;
    };
    const Case cases[] = {
        {"２辺指示, left side", ControlId::Button8, {250, 390}, {{0, 0}, {500, 800}}},
        {"長さ記入, bottom side under its text", ControlId::Button11, {520, 5}, {{0, 0}, {1000, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PickHighlight seen;
        PickScript script(W().View());
        script.Then([&](DrawingView& v) {
            seen = hover(v, c.at.x(), c.at.y());
            QTest::keyClick(&v, Qt::Key_Escape);
        });
        PressButton(W(), c.button);
        EXPECT_EQ(script.Remaining(), 0u);
        EXPECT_TRUE(seen.usable);
        EXPECT_EQ(seen.lines, std::vector<QLineF>{c.side});
        EXPECT_TRUE(seen.areas.empty());
    }

    PickHighlight overText;
    bool waiting = false;
    QString note;
    PickScript script(W().View());
    script.Then([&](DrawingView& v) {
        overText = hover(v, 520, 35);  // inside the text, 35 units above the side
        ClickAt(v, 520, 35);
        waiting = v.Picking();
        note = W().Prompt();
    });
    script.Then([](DrawingView& v) { ClickAt(v, 520, 5); });
    const std::size_t before = W().Engine().GetDrawing().entities.size();
    PressButton(W(), ControlId::Button11);  // 長さ記入
    EXPECT_EQ(script.Remaining(), 0u);
    EXPECT_FALSE(overText.usable);
    EXPECT_TRUE(overText.lines.empty());
    EXPECT_TRUE(waiting);
    EXPECT_TRUE(note.startsWith("長さ記入の1辺を選択")) << note.toStdString();
    EXPECT_TRUE(note.endsWith("ここに選べる辺はありません")) << note.toStdString();
    EXPECT_GT(W().Engine().GetDrawing().entities.size(), before);  // the length written at the second click
    EXPECT_TRUE(messages_.shown.empty()) << messages_.shown.front().text;
}

// Two triangles of lines: a window over the first and the left side of the second takes only
// the first triangle; a crossing over the same rectangle also cuts the second one's other sides.
TEST_F(GuiSession, WindowAndCrossingSelectTheRightLinesForGroupSelection) {
    struct Case {
        const char* name;
        bool leftToRight;
        int triangles;
    };
    for (const Case& c : {Case{"window", true, 1}, Case{"crossing", false, 2}}) {
        SCOPED_TRACE(c.name);
        cad::Drawing d;
        cad::AddLine(d, {0, 0, 0}, {1000, 0, 0});
        cad::AddLine(d, {1000, 0, 0}, {500, 800, 0});
        cad::AddLine(d, {500, 800, 0}, {0, 0, 0});
        cad::AddLine(d, {2000, 0, 0}, {3000, 0, 0});
        cad::AddLine(d, {3000, 0, 0}, {2500, 800, 0});
        cad::AddLine(d, {2500, 800, 0}, {2000, 0, 0});
        const auto file = dir_ / (std::string(c.name) + ".dxf");
        cad::dxf::SaveDxf(d, file);
        ASSERT_TRUE(W().Open(QString::fromStdString(file.string())));
        W().View().SetView({1500, 400}, 5);

        PickScript script(W().View());
        script.Then([&](DrawingView& v) {
            if (c.leftToRight) DragFromTo(v, -100, 900, 2600, -100);
            else DragFromTo(v, 2600, 900, -100, -100);
        });
        PressButton(W(), ControlId::Button13);  // 群選択
        EXPECT_EQ(script.Remaining(), 0u);
        EXPECT_EQ(NumberedTriangles(W().Engine().GetDrawing()), c.triangles);
        EXPECT_TRUE(messages_.shown.empty());
    }
}

TEST_F(GuiSession, UndoBringsBackTheDrawingBeforeTheCommandAndRedoTheOneAfter) {
    ASSERT_TRUE(W().Open(QString::fromStdString((SourceDir() / "examples" / "lot.dxf").string())));
    W().View().SetView({16000, 19000}, 100);
    const std::string before = DrawingText(W());
    PickScript script(W().View());
    script.Then([](DrawingView& v) { ClickAt(v, 9000, 8000); });
    PressButton(W(), ControlId::Button10);
    const std::string after = DrawingText(W());
    ASSERT_NE(after, before);
    const int numberAfter = W().Model().Settings().nextNumber;
    ASSERT_GT(numberAfter, 1);
    auto* number = static_cast<QLineEdit*>(W().Tools().Control(ControlId::Edit16));

    W().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&W()));
    QTest::keyClick(&W(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(DrawingText(W()), before);
    EXPECT_FALSE(W().Modified());
    EXPECT_EQ(W().Model().Settings().nextNumber, 1);  // the No. the command started from
    EXPECT_EQ(number->text(), "1");
    QTest::keyClick(&W(), Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(DrawingText(W()), after);
    EXPECT_TRUE(W().Modified());
    EXPECT_EQ(W().Model().Settings().nextNumber, numberAfter);
    EXPECT_EQ(number->text(), QString::number(numberAfter));
    EXPECT_EQ(W().View().Index().Scene().paths.size() + W().View().Index().Scene().texts.size(),
              [&] {
                  const picture::Scene s = picture::BuildScene(W().Engine().GetDrawing());
                  return s.paths.size() + s.texts.size();
              }());  // the view shows the drawing undone and redone
}

// 番号移動: a window round number 1 picks its text and circle; at MOVE's second point they follow
// the mouse, joined to the old centre, and the number lands where the user clicks.
TEST_F(GuiSession, MoveNumberDragsFromTheOldCentreToTheClick) {
    ASSERT_TRUE(W().Open(QString::fromStdString((SourceDir() / "examples" / "lot.dxf").string())));
    W().View().SetView({16000, 19000}, 100);
    PickScript script(W().View());
    script.Then([](DrawingView& v) { ClickAt(v, 9000, 8000); });
    PressButton(W(), ControlId::Button10);

    auto circleOfNumberOne = [&]() -> const cad::CircleGeom* {
        const cad::Drawing& d = W().Engine().GetDrawing();
        for (const cad::Entity& t : d.entities) {
            const auto* text = std::get_if<cad::TextGeom>(&t.geometry);
            if (t.erased || !text || text->text != "1" || t.xdata.empty()) continue;
            for (const cad::Entity& c : d.entities) {
                const auto* circle = std::get_if<cad::CircleGeom>(&c.geometry);
                if (!c.erased && circle && std::hypot(circle->center.x - text->alignment.x, circle->center.y - text->alignment.y) < 1) {
                    return circle;
                }
            }
        }
        return nullptr;
    };
    const cad::CircleGeom* before = circleOfNumberOne();
    ASSERT_NE(before, nullptr);
    const double x = before->center.x, y = before->center.y, r = before->radius;
    W().View().SetView({x, y}, 5);  // close in, so that the window takes the number only

    std::optional<QPointF> anchor;
    bool moving = false;
    script.Then([&](DrawingView& v) { DragFromTo(v, x - r - 50, y + r + 50, x + r + 50, y - r - 50); });
    script.Then([&](DrawingView& v) {
        anchor = v.Anchor();
        moving = v.HasPreview();
        ClickAt(v, x + 1000, y + 500);
    });
    PressButton(W(), ControlId::Button5);
    EXPECT_EQ(script.Remaining(), 0u);
    // MOVE's base point is written with three decimals.
    EXPECT_TRUE(moving);  // the number and its circle follow the mouse
    ASSERT_TRUE(anchor.has_value());
    EXPECT_NEAR(anchor->x(), x, 1e-3);
    EXPECT_NEAR(anchor->y(), y, 1e-3);
    const cad::CircleGeom* after = circleOfNumberOne();
    ASSERT_NE(after, nullptr);
    EXPECT_NEAR(after->center.x, x + 1000, 1e-3);
    EXPECT_NEAR(after->center.y, y + 500, 1e-3);
    EXPECT_FALSE(W().View().Anchor().has_value());
    EXPECT_TRUE(messages_.shown.empty());

    // A click on the digit or on the circle takes the number as the window did.
    W().View().SetView({x + 2000, y + 1000}, 8);
    const QPointF clicks[] = {{x + 1000, y + 500}, {x + 2000 + r, y + 1000}};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i == 0 ? "digit" : "circle");
        script.Then([&](DrawingView& v) { ClickAt(v, clicks[i].x(), clicks[i].y()); });
        script.Then([&](DrawingView& v) { ClickAt(v, x + 2000 * (i + 1), y + 1000 * (i + 1)); });
        PressButton(W(), ControlId::Button5);
        EXPECT_EQ(script.Remaining(), 0u);
        ASSERT_NE(circleOfNumberOne(), nullptr);
        EXPECT_NEAR(circleOfNumberOne()->center.x, x + 2000 * (i + 1), 1e-3);
        EXPECT_NEAR(circleOfNumberOne()->center.y, y + 1000 * (i + 1), 1e-3);
        EXPECT_TRUE(messages_.shown.empty());
    }
}

// Opening a drawing starts No. after its highest number (1 without any), whatever the drawing
// before it left.
TEST_F(GuiSession, OpeningADrawingNumbersFromItsHighestNumber) {
    const auto lot = QString::fromStdString((SourceDir() / "examples" / "lot.dxf").string());
    ASSERT_TRUE(W().Open(lot));
    W().View().SetView({16000, 19000}, 100);
    PickScript script(W().View());
    script.Then([](DrawingView& v) { ClickAt(v, 9000, 8000); });
    PressButton(W(), ControlId::Button10);  // 自動
    const int numbered = W().Model().Settings().nextNumber;
    ASSERT_GT(numbered, 2);
    const auto saved = QString::fromStdString((dir_ / "numbered.dxf").string());
    ASSERT_TRUE(W().SaveTo(saved));

    ASSERT_TRUE(W().Open(lot));
    EXPECT_EQ(W().Model().Settings().nextNumber, 1);
    ASSERT_TRUE(W().Open(saved));
    EXPECT_EQ(W().Model().Settings().nextNumber, numbered);
    EXPECT_EQ(static_cast<QLineEdit*>(W().Tools().Control(ControlId::Edit16))->text(), QString::number(numbered));
    EXPECT_FALSE(W().Modified());
    EXPECT_TRUE(messages_.shown.empty());
}

// A 自動 that finds no lot at the click leaves the drawing as it was: not marked as changed.
TEST_F(GuiSession, AFailedCommandLeavesTheDrawingUnchanged) {
    ASSERT_TRUE(W().Open(QString::fromStdString((SourceDir() / "examples" / "lot.dxf").string())));
    W().View().SetView({16000, 19000}, 100);
    const std::string before = DrawingText(W());
    PickScript script(W().View());
    script.Then([](DrawingView& v) { ClickAt(v, -15000, -5000); });
    PressButton(W(), ControlId::Button10);
    EXPECT_EQ(script.Remaining(), 0u);
    EXPECT_FALSE(messages_.shown.empty());
    EXPECT_FALSE(W().Modified());
    EXPECT_FALSE(W().isWindowModified());
    EXPECT_EQ(W().Model().Settings().nextNumber, 1);
}

TEST_F(GuiSession, ADxfDroppedOnTheWindowIsOpened) {
    const auto lot = SourceDir() / "examples" / "lot.dxf";
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QString::fromStdString(lot.string()))});
    QDragEnterEvent enter(QPoint(100, 100), Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(&W(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(100, 100), Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(&W(), &drop);
    EXPECT_TRUE(W().File().endsWith("lot.dxf"));
    EXPECT_FALSE(W().View().Index().Scene().paths.empty());
    EXPECT_TRUE(W().windowTitle().startsWith("lot.dxf"));
}

TEST_F(GuiSession, AnUnreadableDrawingShowsAMessageAndKeepsTheOpenOne) {
    struct Case {
        const char* name;
        std::string bytes;
        std::string message;  // the message's start
    };
    const Case cases[] = {
        {"picture.png", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), "DXF ファイルではありません: picture.png"},
        {"empty.dxf", "", "DXF ファイルではありません: empty.dxf"},
        {"broken.dxf", "0\nSECTION\n2\nENTITIES\n0\nLINE\n", "DXF ファイルを読み込めません: broken.dxf\n"},
    };
    ASSERT_TRUE(W().Open(QString::fromStdString((SourceDir() / "examples" / "lot.dxf").string())));
    const std::string before = DrawingText(W());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        messages_.shown.clear();
        const auto file = dir_ / c.name;
        std::ofstream(file, std::ios::binary) << c.bytes;
        EXPECT_FALSE(W().Open(QString::fromStdString(file.string())));
        ASSERT_EQ(messages_.shown.size(), 1u);
        EXPECT_EQ(messages_.shown[0].icon, host::MessageIcon::Stop);
        EXPECT_TRUE(messages_.shown[0].text.starts_with(c.message)) << messages_.shown[0].text;
        EXPECT_EQ(DrawingText(W()), before);
        EXPECT_TRUE(W().File().endsWith("lot.dxf"));
    }
}

// Save As adds ".dxf" to a name without it (any letter case counts); the File menu lists the
// drawings opened and saved, newest first, and keeps the list for the next start.
TEST_F(GuiSession, SaveAsAddsTheExtensionAndTheFileMenuListsRecentDrawings) {
    const auto lot = QString::fromStdString((SourceDir() / "examples" / "lot.dxf").string());
    ASSERT_TRUE(W().Open(lot));
    struct Case {
        const char* typed;
        const char* saved;
    };
    for (const Case& c : {Case{"plain", "plain.dxf"}, Case{"upper.DXF", "upper.DXF"}, Case{"two.dots", "two.dots.dxf"}}) {
        SCOPED_TRACE(c.typed);
        W().SetDrawingChooser([&] { return QString::fromStdString((dir_ / c.typed).string()); });
        ASSERT_TRUE(W().SaveAs());
        EXPECT_TRUE(std::filesystem::exists(dir_ / c.saved));
        EXPECT_EQ(W().File(), QString::fromStdString((dir_ / c.saved).string()));
    }
    W().SetDrawingChooser([] { return QString(); });  // cancelled
    EXPECT_FALSE(W().SaveAs());

    const QString last = QString::fromStdString((dir_ / "two.dots.dxf").string());
    ASSERT_EQ(W().RecentFiles().size(), 4);
    EXPECT_EQ(W().RecentFiles().front(), last);
    EXPECT_EQ(W().RecentFiles().back(), QFileInfo(lot).absoluteFilePath());
    auto* menu = W().findChild<QMenu*>("recentFiles");
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->actions().size(), 4);
    // Each with its folder: two drawings of one name stay apart.
    EXPECT_EQ(menu->actions().front()->text(), "two.dots.dxf　（" + QString::fromStdString(dir_.string()) + "）");
    menu->actions().back()->trigger();  // lot.dxf again, now the newest
    EXPECT_EQ(W().File(), QFileInfo(lot).absoluteFilePath());
    EXPECT_EQ(menu->actions().front()->text(), "lot.dxf　（" + QFileInfo(lot).absolutePath() + "）");
    EXPECT_TRUE(W().StatusNote().isEmpty()) << "opening is no save";
    W().SaveTo(last);
    EXPECT_EQ(W().StatusNote(), "図面を保存しました：" + last);

    MainWindow again(dir_ / "orvik-gui.ini", &messages_);
    EXPECT_EQ(again.RecentFiles(), W().RecentFiles());
    EXPECT_TRUE(messages_.shown.empty());
}

// The last tab's check boxes run 自動 and 作成 exactly as the command line's --set keys do, and
// the status lines show the cross-check the command line prints for the step until another
// drawing is opened.
TEST_F(GuiSession, LastTabOptionsSplitAndTabulateAsTheCommandLineDoes) {
    struct Case {
        const char* name;
        bool widest;
        bool tsubo;
    };
    const Case cases[] = {{"見やすさ優先", true, false}, {"見やすさ優先 and 坪", true, true}, {"坪", false, true}};
    const auto lot = SourceDir() / "examples" / "lot.dxf";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MainWindow w(dir_ / (std::string(c.name) + ".ini"), &messages_);
        w.show();
        w.View().setFixedSize(800, 600);
        ASSERT_TRUE(w.Open(QString::fromStdString(lot.string())));
        w.View().SetView({16000, 19000}, 100);
        ToolWindow& tools = w.Tools();
        tools.Tabs()->setCurrentIndex(4);
        if (c.widest) QTest::mouseClick(tools.Control(ControlId::CheckBox5), Qt::LeftButton, {}, QPoint(5, 8));
        if (c.tsubo) QTest::mouseClick(tools.Control(ControlId::CheckBox6), Qt::LeftButton, {}, QPoint(5, 8));
        EXPECT_EQ(w.Model().Settings().widestSplit, c.widest);
        EXPECT_EQ(w.Model().Settings().tsuboRow, c.tsubo);
        auto* status = static_cast<QLabel*>(tools.Control(ControlId::Label27));
        EXPECT_TRUE(status->text().isEmpty());

        PickScript script(w.View());
        script.Then([](DrawingView& v) { ClickAt(v, 9000, 8000); });
        PressButton(w, ControlId::Button10);  // 自動
        const QString afterSplit = status->text();
        EXPECT_EQ(w.CrossCheck(), afterSplit);  // in the main window's status bar too
        script.Then([](DrawingView& v) { ClickAt(v, 24000, 30000); });
        PressButton(w, ControlId::Button3);  // 作成
        EXPECT_EQ(script.Remaining(), 0u);
        EXPECT_TRUE(messages_.shown.empty());
        const auto saved = dir_ / "gui.dxf";
        ASSERT_TRUE(w.SaveTo(QString::fromStdString(saved.string())));

        const auto expected = dir_ / "cli.dxf";
        std::vector<std::string> args{"-o", expected.string(), lot.string()};
        if (c.widest) args.insert(args.end(), {"--set", "Bunkatu=1"});
        if (c.tsubo) args.insert(args.end(), {"--set", "Tsubo=1"});
        args.insert(args.end(), {"自動", "9000,8000", "作成", "24000,30000"});
        std::ostringstream out, err;
        ASSERT_EQ(cli::RunOrvik(args, out, err), cli::kExitOk) << err.str();
        EXPECT_EQ(ReadFile(saved), ReadFile(expected));
        // "step 1 (自動): 表 … m² / 座標 … m² / 差 …" on the command line; "自動：表 …" in the window.
        const std::string printed = out.str();
        const std::string prefix = "step 1 (自動): ";
        const std::size_t at = printed.find(prefix);
        ASSERT_NE(at, std::string::npos) << printed;
        const std::string line = printed.substr(at + prefix.size(), printed.find('\n', at) - at - prefix.size());
        EXPECT_EQ(afterSplit.toStdString(), "自動：" + line);
        EXPECT_TRUE(status->text().startsWith(QString::fromUtf8("作成：表 "))) << status->text().toStdString();
        EXPECT_EQ(w.CrossCheck(), status->text());
        // Another drawing: the figures of this one go.
        ASSERT_TRUE(w.Open(QString::fromStdString(lot.string())));
        EXPECT_TRUE(w.CrossCheck().isEmpty());
        EXPECT_TRUE(status->text().isEmpty());
    }
}

// A SIMA file by hand (layout: A00, A01,<点番号>,<点名>,<X north>,<Y east>,<Z>, … A99;
// D00,<画地番号>,<画地名>,1, B01,<点番号>,<点名>, per vertex and the first again, D99), a 20 × 10 m
// lot above the example lot (LF line ends).
const char kSimaLot[] =
    "G00,01,lot,\nA00,\n"
    "A01,1,K1,110.000,200.000,0.000,\nA01,2,K2,110.000,220.000,0.000,\n"
    "A01,3,K3,100.000,220.000,0.000,\nA01,4,K4,100.000,200.000,0.000,\n"
    "A99,\nD00,1,P1,1,\nB01,1,K1,\nB01,2,K2,\nB01,3,K3,\nB01,4,K4,\nB01,1,K1,\nD99,\n";

// SIMA読込 draws the file as --sima does, 座標求積 runs on it, SIMA保存 writes what --sima-out
// writes (and, before there is anything to write, says so and writes nothing); a malformed file
// is one message in Japanese and no change.
TEST_F(GuiSession, SimaButtonsReadAndWriteAsTheCommandLineDoes) {
    const auto lot = SourceDir() / "examples" / "lot.dxf";
    const auto sim = dir_ / "lot.sim";
    std::ofstream(sim, std::ios::binary) << kSimaLot;
    const auto broken = dir_ / "broken.sim";
    std::ofstream(broken, std::ios::binary) << std::string(kSimaLot).replace(std::string(kSimaLot).find("B01,3"), 5, "B01,9");
    std::filesystem::path toRead = broken;
    W().SetSimaChoosers([&] { return QString::fromStdString(toRead.string()); },
                        [&] { return QString::fromStdString((dir_ / "gui").string()); });
    ASSERT_TRUE(W().Open(QString::fromStdString(lot.string())));
    const std::size_t entities = W().Engine().GetDrawing().entities.size();
    PressButton(W(), ControlId::Button18);
    ASSERT_EQ(messages_.shown.size(), 1u);
    EXPECT_EQ(messages_.shown[0].text, "図面に座標求積表も SIMA の線もありません．");
    EXPECT_FALSE(std::filesystem::exists(dir_ / "gui.sim"));
    EXPECT_FALSE(W().Modified());
    messages_.shown.clear();

    PressButton(W(), ControlId::Button17);
    ASSERT_EQ(messages_.shown.size(), 1u);
    EXPECT_NE(messages_.shown[0].text.find("\n11 行目の B01：点 9 を指していますが、その点の A01 がありません"),
              std::string::npos)
        << messages_.shown[0].text;
    EXPECT_EQ(messages_.shown[0].text.find("line"), std::string::npos) << messages_.shown[0].text;
    EXPECT_EQ(W().Engine().GetDrawing().entities.size(), entities);
    EXPECT_FALSE(W().Modified());
    messages_.shown.clear();

    toRead = sim;
    W().View().SetView({0, 0}, 10);  // far from the parcel
    PressButton(W(), ControlId::Button17);
    EXPECT_TRUE(messages_.shown.empty());
    EXPECT_EQ(W().Engine().GetDrawing().entities.size(), entities + 4 + 4 + 1);  // sides, names and the 画地名
    EXPECT_TRUE(W().Modified());
    EXPECT_EQ(W().StatusNote(), "SIMA を読み込みました：4 点、1 画地（lot.sim）");
    // The view shows what it drew, beside the tool window.
    const QRect free = W().View().FreeRect();
    for (const QPointF corner : {QPointF(200000, 100000), QPointF(220000, 110000)})
        EXPECT_TRUE(free.contains(W().View().ToPixel(corner).toPoint())) << corner.x() << "," << corner.y();
    W().View().SetView({215000, 108000}, 100);
    PickScript script(W().View());
    script.Then([](DrawingView& v) { ClickAt(v, 210000, 105000); });
    script.Then([](DrawingView& v) { ClickAt(v, 240000, 120000); });
    PressButton(W(), ControlId::Button15);  // 座標求積
    EXPECT_EQ(script.Remaining(), 0u);
    PressButton(W(), ControlId::Button18);
    EXPECT_TRUE(messages_.shown.empty());
    EXPECT_TRUE(W().StatusNote().startsWith("SIMA を保存しました：")) << W().StatusNote().toStdString();

    const auto cli = dir_ / "cli.sim";
    std::ostringstream out, err;
    ASSERT_EQ(cli::RunOrvik({"-o", (dir_ / "cli.dxf").string(), "--sima", sim.string(), "--sima-out", cli.string(),
                             lot.string(), "座標求積", "210000,105000", "240000,120000"},
                            out, err),
              cli::kExitOk)
        << err.str();
    EXPECT_EQ(ReadFile(dir_ / "gui.sim"), ReadFile(cli));
    EXPECT_NE(ReadFile(cli).find("B01,4,K4,"), std::string::npos);
}

// 座標求積 with the width list typed on the last tab, then the save button: the drawing and the
// workbook are those of the command line given the same steps and --set Haba3. Before there is
// a table the button says so and writes nothing.
TEST_F(GuiSession, SaveButtonWritesTheDrawingsTablesAsTheCommandLineDoes) {
    if (!kWorkbooks) ORVIK_SKIP_WITHOUT("libxlsxwriter");
    const auto lot = SourceDir() / "examples" / "lot.dxf";
    ASSERT_TRUE(W().Open(QString::fromStdString(lot.string())));
    W().View().SetView({16000, 19000}, 100);
    ToolWindow& tools = W().Tools();
    auto* save = tools.Control(ControlId::Button16);
    W().SetWorkbookChooser([&] { return QString::fromStdString((dir_ / "empty").string()); });
    QTest::mouseClick(save, Qt::LeftButton);
    ASSERT_EQ(messages_.shown.size(), 1u);
    EXPECT_EQ(messages_.shown[0].text, "図面に求積表も座標求積表もありません．");
    EXPECT_FALSE(std::filesystem::exists(dir_ / "empty.xlsx"));
    messages_.shown.clear();
    tools.Tabs()->setCurrentIndex(4);
    auto* widths = static_cast<QLineEdit*>(tools.Control(ControlId::Edit25));
    widths->selectAll();
    QTest::keyClicks(widths, "1200,3000,3000,3000,4000");
    EXPECT_EQ(W().Model().Settings().coordinateWidths, "1200,3000,3000,3000,4000");

    PickScript script(W().View());
    script.Then([](DrawingView& v) { ClickAt(v, 9000, 8000); });
    PressButton(W(), ControlId::Button10);  // 自動
    script.Then([](DrawingView& v) { ClickAt(v, 24000, 30000); });
    PressButton(W(), ControlId::Button3);  // 作成
    script.Then([](DrawingView& v) { ClickAt(v, 9000, 8000); }).Then([](DrawingView& v) { ClickAt(v, 30000, 30000); });
    PressButton(W(), ControlId::Button15);  // 座標求積
    EXPECT_EQ(script.Remaining(), 0u);
    EXPECT_TRUE(messages_.shown.empty()) << messages_.shown.front().text;

    const auto book = dir_ / "gui.xlsx";
    int asked = 0;
    W().SetWorkbookChooser([&] {
        ++asked;
        return QString::fromStdString((dir_ / "gui").string());  // the extension is added
    });
    QTest::mouseClick(save, Qt::LeftButton);
    EXPECT_EQ(asked, 1);
    ASSERT_TRUE(std::filesystem::exists(book));
    const auto saved = dir_ / "gui.dxf";
    ASSERT_TRUE(W().SaveTo(QString::fromStdString(saved.string())));

    const auto expected = dir_ / "cli.dxf";
    const auto expectedBook = dir_ / "cli.xlsx";
    std::ostringstream out, err;
    ASSERT_EQ(cli::RunOrvik({"-o", expected.string(), "--table-xlsx", expectedBook.string(), "--set",
                             "Haba3=1200,3000,3000,3000,4000", lot.string(), "自動", "9000,8000", "作成",
                             "24000,30000", "座標求積", "9000,8000", "30000,30000"},
                            out, err),
              cli::kExitOk)
        << err.str();
    EXPECT_EQ(ReadFile(saved), ReadFile(expected));
    // Read back by openpyxl: every sheet's cells (values and formulas) as the command line's.
    const std::string script_ =
        "import sys,openpyxl\n"
        "def cells(f):\n"
        "    out=[]\n"
        "    for d in (True,False):\n"
        "        b=openpyxl.load_workbook(f,data_only=d)\n"
        "        out.append([(n,[[c.value for c in r] for r in b[n].iter_rows()]) for n in b.sheetnames])\n"
        "    return out\n"
        "a,b=cells(sys.argv[1]),cells(sys.argv[2])\n"
        "print(\" \".join(n for n,_ in a[0]), len(a[0][1][1]), a==b)\n";
    const std::string command = "/usr/bin/python3 -c '" + script_ + "' '" + book.string() + "' '" + expectedBook.string() + "' 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buffer[256];
    while (fgets(buffer, sizeof buffer, pipe)) output += buffer;
    ASSERT_EQ(pclose(pipe), 0) << output;
    // Two sheets; the coordinate table of the picked triangle has a header, three points and
    // two totals (倍面積 and 面積: no 地目).
    EXPECT_EQ(output, "求積表1 座標求積表1 6 True\n");
}

// A lot on a road edge that runs past both its corners (see the command line's test): 分割 by a
// click, then 群選択 by a window that leaves out the road edge. The status line and the tool
// window's check name the missing triangle; undo takes the line back with the drawing.
TEST_F(GuiSession, GroupByWindowNamesTheMissingTriangleAndUndoTakesTheLineBack) {
    cad::Drawing d;
    cad::AddLine(d, {-5000, 0, 0}, {15000, 0, 0});
    const std::vector<cad::Point3> rest{{10000, 0, 0}, {12000, 6000, 0}, {6000, 10000, 0}, {0, 8000, 0}, {-2000, 4000, 0}, {0, 0, 0}};
    for (std::size_t i = 0; i + 1 < rest.size(); ++i) cad::AddLine(d, rest[i], rest[i + 1]);
    const auto file = dir_ / "road.dxf";
    cad::dxf::SaveDxf(d, file);
    ASSERT_TRUE(W().Open(QString::fromStdString(file.string())));
    W().View().SetView({5000, 5000}, 40);

    PickScript script(W().View());
    script.Then([](DrawingView& v) { ClickAt(v, 5000, 4000); });
    PressButton(W(), ControlId::Button12);  // 分割
    const QString afterSplit = W().CrossCheck();
    ASSERT_TRUE(afterSplit.startsWith("分割")) << afterSplit.toStdString();
    script.Then([](DrawingView& v) { DragFromTo(v, -3000, 11000, 13000, -1000); });
    PressButton(W(), ControlId::Button13);  // 群選択
    EXPECT_EQ(script.Remaining(), 0u);
    EXPECT_EQ(NumberedTriangles(W().Engine().GetDrawing()), 3);
    EXPECT_TRUE(W().CrossCheck().contains("（輪郭の三角形 4 個のうち 1 個が表にありません）")) << W().CrossCheck().toStdString();
    auto* box = static_cast<QLabel*>(W().Tools().Control(ControlId::Label27));
    EXPECT_EQ(box->text(), W().CrossCheck());
    EXPECT_TRUE(messages_.shown.empty());

    W().Undo();
    EXPECT_EQ(W().CrossCheck(), afterSplit);
    EXPECT_EQ(box->text(), afterSplit);
    W().Undo();
    EXPECT_TRUE(W().CrossCheck().isEmpty());
    EXPECT_TRUE(box->text().isEmpty());
    W().Redo();
    EXPECT_EQ(W().CrossCheck(), afterSplit);

    // A line longer than the box scrolls in it; none of it is cut off.
    W().Model().SetCrossCheck(W().CrossCheck().toStdString() + std::string(4, ' ') + "（弧を含む：弓形 +10.6999 m²）（重なり：1と2、1と3、2と4、3と4）");
    W().Tools().Refresh();
    auto* tabs = W().Tools().findChild<QTabWidget*>();
    ASSERT_NE(tabs, nullptr);
    tabs->setCurrentIndex(tabs->count() - 1);  // 拡張, where the box is
    QApplication::processEvents();
    auto* area = qobject_cast<QScrollArea*>(box->parentWidget()->parentWidget());
    ASSERT_NE(area, nullptr);
    EXPECT_GT(area->verticalScrollBar()->maximum(), 0);
    EXPECT_EQ(box->text().toStdString(), W().Model().CrossCheck());

    // A window that catches no triangle says so.
    script.Then([](DrawingView& v) { DragFromTo(v, 20000, 20000, 21000, 19000); });
    PressButton(W(), ControlId::Button13);
    ASSERT_EQ(messages_.shown.size(), 1u);
    EXPECT_NE(messages_.shown[0].text.find("三角形がありません"), std::string::npos) << messages_.shown[0].text;
}

// What the sheet dialog offers for 地積 and its check of blank entries, read while it is open.
struct SheetOffer {
    QString area;
    QString check;
};
SheetOffer OfferOfSheetDialog(MainWindow& w) {
    SheetOffer offer{"?", "?"};
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<SheetDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr) return;
        offer = {dialog->findChild<QLineEdit*>("area")->placeholderText(), dialog->Check()};
        dialog->reject();
    });
    w.ExportSheetWithDialog();
    return offer;
}

// The sheet takes the 地積 of the drawing as it is: undo takes a table back, redo brings it
// again, and another drawing opened offers none of the last one's.
TEST_F(GuiSession, SheetTakesTheAreaOfTheDrawingAsItIs) {
    const auto lot = QString::fromStdString((SourceDir() / "examples" / "lot.dxf").string());
    ASSERT_TRUE(W().Open(lot));
    W().View().SetView({16000, 19000}, 100);
    PickScript script(W().View());
    script.Then([](DrawingView& v) { ClickAt(v, 9000, 8000); });
    script.Then([](DrawingView& v) { ClickAt(v, -19000, 30000); });
    W().Model().Settings().landCategory = 1;  // 宅地: 座標求積's table ends with a row 地積
    PressButton(W(), ControlId::Button15);
    ASSERT_EQ(script.Remaining(), 0u);
    // The example lot's coordinate area (see the README), cut to 1/100 m².
    const SheetOffer placed = OfferOfSheetDialog(W());
    EXPECT_EQ(placed.area, "表から 294.51");
    EXPECT_FALSE(placed.check.contains("地積")) << placed.check.toStdString();

    W().Undo();
    const SheetOffer undone = OfferOfSheetDialog(W());
    EXPECT_EQ(undone.area, "");
    EXPECT_TRUE(undone.check.contains("地積")) << undone.check.toStdString();
    const std::string undonePdf = (dir_ / "undone.pdf").string();
    ASSERT_TRUE(W().ExportSheet(QString::fromStdString(undonePdf), SheetSettings{}));
    W().Redo();
    EXPECT_EQ(OfferOfSheetDialog(W()).area, "表から 294.51");
    const std::string redonePdf = (dir_ / "redone.pdf").string();
    ASSERT_TRUE(W().ExportSheet(QString::fromStdString(redonePdf), SheetSettings{}));

    // A table the window never saw placed (drawn by the command line) is the drawing's too.
    const auto drawn = dir_ / "drawn.dxf";
    std::ostringstream out, err;
    ASSERT_EQ(cli::RunOrvik({"-o", drawn.string(), "--set", "Timoku=3", lot.toStdString(), "座標求積", "9000,8000",
                             "-19000,30000"},
                            out, err),
              cli::kExitOk)
        << err.str();
    ASSERT_TRUE(W().Open(QString::fromStdString(drawn.string())));
    EXPECT_EQ(OfferOfSheetDialog(W()).area, "表から 294");  // 地目 other than 宅地: whole m²
    ASSERT_TRUE(W().Open(lot));
    EXPECT_EQ(OfferOfSheetDialog(W()).area, "");

    // The sheets written meanwhile: the undone table's 地積 is on neither but the redone one's.
    if (!orvik::testing::HavePdfToText()) ORVIK_SKIP_WITHOUT("poppler-utils (pdftotext)");
    EXPECT_EQ(orvik::testing::PdfText(undonePdf).find("294.51"), std::string::npos);
    EXPECT_NE(orvik::testing::PdfText(redonePdf).find("294.51 m²"), std::string::npos);
}

// Home fits the drawing in the part of the view the tool window leaves free.
TEST_F(GuiSession, HomeFitsTheDrawingBesideTheToolWindow) {
    ASSERT_TRUE(W().Open(QString::fromStdString((SourceDir() / "examples" / "lot.dxf").string())));
    W().Tools().move(W().View().mapToGlobal(QPoint(10, 10)));
    QApplication::processEvents();
    W().View().SetView({0, 0}, 1000);
    W().View().setFocus();
    QTest::keyClick(&W().View(), Qt::Key_Home);
    const QRect tools(W().View().mapFromGlobal(W().Tools().frameGeometry().topLeft()), W().Tools().frameGeometry().size());
    const QRectF extents = W().View().Index().Extents();
    const QRectF shown(W().View().ToPixel(extents.topLeft()), W().View().ToPixel(extents.bottomRight()));
    EXPECT_FALSE(shown.normalized().intersects(tools)) << "the drawing lies under the tool window";
    EXPECT_TRUE(QRectF(W().View().rect()).contains(shown.normalized()));
}

}  // namespace
}  // namespace orvik::app::gui::testing
