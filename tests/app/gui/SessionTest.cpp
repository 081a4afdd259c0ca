// Whole sessions at the drawing view by simulated mouse and keys, on the example lot and on
// small fixtures: what a person does with orvik-gui gives what the orvik command line gives.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QPushButton>
#include <QTest>
#include <fstream>
#include <cmath>
#include <optional>
#include <sstream>

#include "GuiTestSupport.h"
#include "app/cli/Orvik.h"
#include "cad/dxf/DxfFile.h"
#include "host/RecordingMessageSink.h"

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
    EXPECT_TRUE(prompts[1].startsWith("Specify insertion point"));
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

    W().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&W()));
    QTest::keyClick(&W(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(DrawingText(W()), before);
    EXPECT_FALSE(W().Modified());
    QTest::keyClick(&W(), Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(DrawingText(W()), after);
    EXPECT_TRUE(W().Modified());
    EXPECT_EQ(W().View().Index().Scene().paths.size() + W().View().Index().Scene().texts.size(),
              [&] {
                  const picture::Scene s = picture::BuildScene(W().Engine().GetDrawing());
                  return s.paths.size() + s.texts.size();
              }());  // the view shows the drawing undone and redone
}

// 番号移動: a window round number 1 picks its text and circle; MOVE's second point is joined to
// the old centre while the user moves, and the number lands where the user clicks.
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
    script.Then([&](DrawingView& v) { DragFromTo(v, x - r - 50, y + r + 50, x + r + 50, y - r - 50); });
    script.Then([&](DrawingView& v) {
        anchor = v.Anchor();
        ClickAt(v, x + 1000, y + 500);
    });
    PressButton(W(), ControlId::Button5);
    EXPECT_EQ(script.Remaining(), 0u);
    // MOVE's base point is written with three decimals.
    ASSERT_TRUE(anchor.has_value());
    EXPECT_NEAR(anchor->x(), x, 1e-3);
    EXPECT_NEAR(anchor->y(), y, 1e-3);
    const cad::CircleGeom* after = circleOfNumberOne();
    ASSERT_NE(after, nullptr);
    EXPECT_NEAR(after->center.x, x + 1000, 1e-3);
    EXPECT_NEAR(after->center.y, y + 500, 1e-3);
    EXPECT_FALSE(W().View().Anchor().has_value());
    EXPECT_TRUE(messages_.shown.empty());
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
    ASSERT_TRUE(W().Open(QString::fromStdString((SourceDir() / "examples" / "lot.dxf").string())));
    const std::string before = DrawingText(W());
    const auto broken = dir_ / "broken.dxf";
    std::ofstream(broken) << "0\nSECTION\n2\nENTITIES\n0\nLINE\n";
    EXPECT_FALSE(W().Open(QString::fromStdString(broken.string())));
    ASSERT_EQ(messages_.shown.size(), 1u);
    EXPECT_EQ(messages_.shown[0].icon, host::MessageIcon::Stop);
    EXPECT_EQ(DrawingText(W()), before);
    EXPECT_TRUE(W().File().endsWith("lot.dxf"));
}

}  // namespace
}  // namespace orvik::app::gui::testing
