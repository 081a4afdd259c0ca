// orvik-gui's main window on the 100,000-entity drawing of dxf_load_save: opening it to its
// first full frame (read, engine, scene, index, the No. from the drawing, the paint) and one
// wheel step (the zoom at the cursor and the frame it repaints).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QWheelEvent>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "app/gui/ApplicationSetup.h"
#include "app/gui/MainWindow.h"
#include "bench/TriangleDrawing.h"
#include "cad/dxf/DxfFile.h"
#include "tests/support/RecordingMessageSink.h"

namespace {

using namespace orvik;

constexpr int kEntities = 100000;
const QSize kView(1280, 800);

const std::filesystem::path& Folder() {
    static const std::filesystem::path folder = [] {
        auto path = std::filesystem::temp_directory_path() / ("orvik-window-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(path);
        cad::dxf::SaveDxf(bench::MakeTriangleDrawing(kEntities), path / "drawing.dxf");
        return path;
    }();
    return folder;
}

struct Window {
    host::RecordingMessageSink messages;
    app::gui::MainWindow window{Folder() / "orvik-gui.ini", &messages};
    Window() {
        window.show();
        window.View().setFixedSize(kView);
        QApplication::processEvents();
    }
    bool Open() { return window.Open(QString::fromStdString((Folder() / "drawing.dxf").string())); }
};

void BM_OpenToFirstFrame(benchmark::State& state) {
    Window w;
    for (auto _ : state) {
        if (!w.Open()) state.SkipWithError("not opened");
        benchmark::DoNotOptimize(w.window.View().grab());
    }
}
BENCHMARK(BM_OpenToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(3);

// Alternately in and out at the centre, so that every step shows most of the drawing.
void BM_WheelStepWholeDrawing(benchmark::State& state) {
    Window w;
    if (!w.Open()) state.SkipWithError("not opened");
    app::gui::DrawingView& view = w.window.View();
    const QPointF centre(kView.width() / 2.0, kView.height() / 2.0);
    int step = 0;
    for (auto _ : state) {
        const int delta = step++ % 2 == 0 ? 120 : -120;
        QWheelEvent wheel(centre, view.mapToGlobal(centre), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(&view, &wheel);
        benchmark::DoNotOptimize(view.grab());
    }
}
BENCHMARK(BM_WheelStepWholeDrawing)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    app::gui::BeforeApplication();
    QApplication application(argc, argv);
    app::gui::AfterApplication();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::remove_all(Folder());
    return 0;
}
