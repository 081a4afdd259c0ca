/*
 * Keeps one QApplication for the GUI test program and gives test folders, mouse input at drawing
 * coordinates and the drawing's DXF text. The application is made on the first EnsureApplication
 * call and destroyed by a gtest environment once all tests end. PickScript queues actions and a 5
 * ms timer hands the first one to the view only while the view is waiting for a pick, so the
 * actions run inside the command's nested event loop.
 */
#include "GuiTestSupport.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QTest>
#include <cmath>
#include <memory>

#include "app/gui/ApplicationSetup.h"
#include "cad/dxf/DxfFile.h"

namespace orvik::app::gui::testing {

namespace {

// Owns the application; EnsureApplication fills it and ApplicationEnd empties it.
std::unique_ptr<QApplication> application;

// Ends the application after the last test, before the program's static objects go.
class ApplicationEnd : public ::testing::Environment {
public:
    void TearDown() override { application.reset(); }
};

// Registering at static initialisation makes gtest run TearDown after the last test.
[[maybe_unused]] ::testing::Environment* const applicationEnd =
    ::testing::AddGlobalTestEnvironment(new ApplicationEnd);

}  // namespace

void EnsureApplication() {
    // A second call, or an application made elsewhere, leaves the existing one in place.
    if (QApplication::instance() != nullptr) return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    BeforeApplication();
    // QApplication keeps references to argc and argv, so they must outlive it; statics do.
    static int argc = 1;
    static char name[] = "gui_tests";
    static char* argv[] = {name, nullptr};
    application = std::make_unique<QApplication>(argc, argv);
    AfterApplication();
}

std::filesystem::path SourceDir() {
    const char* dir = std::getenv("ORVIK_SOURCE_DIR");
    return dir != nullptr ? std::filesystem::path(dir) : std::filesystem::current_path();
}

std::filesystem::path FreshFolder(const std::string& name) {
    const auto dir = std::filesystem::temp_directory_path() / ("orvik-gui-" + name + "-" + std::to_string(::getpid()));
    // Removing first drops anything left by an earlier run; the pid in the name keeps parallel
    // test programs apart.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

PickScript::PickScript(DrawingView& view) : view_(view) {
    timer_.setInterval(5);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
        // An action that is not yet waited for stays queued until the next tick.
        if (!view_.Picking() || actions_.empty()) return;
        auto action = std::move(actions_.front());
        actions_.pop_front();
        action(view_);
    });
    timer_.start();
}

PickScript& PickScript::Then(std::function<void(DrawingView&)> action) {
    actions_.push_back(std::move(action));
    return *this;
}

QPoint PixelOf(DrawingView& view, double x, double y) {
    const QPointF p = view.ToPixel(QPointF(x, y));
    return {static_cast<int>(std::lround(p.x())), static_cast<int>(std::lround(p.y()))};
}

void ClickAt(DrawingView& view, double x, double y) {
    const QPoint p = PixelOf(view, x, y);
    QTest::mouseMove(&view, p);
    QTest::mouseClick(&view, Qt::LeftButton, {}, p);
}

void DragFromTo(DrawingView& view, double x1, double y1, double x2, double y2) {
    const QPoint a = PixelOf(view, x1, y1), b = PixelOf(view, x2, y2);
    QTest::mousePress(&view, Qt::LeftButton, {}, a);
    // The midpoint move gives the view a motion event between press and release.
    QTest::mouseMove(&view, (a + b) / 2);
    QTest::mouseMove(&view, b);
    QTest::mouseRelease(&view, Qt::LeftButton, {}, b);
}

std::string DrawingText(MainWindow& window) { return cad::dxf::WriteDxf(window.Engine().GetDrawing()); }

}  // namespace orvik::app::gui::testing
