// The drawing view on the 100,000-entity drawing of dxf_load_save: opening it for the view
// (read, scene, index), one full frame zoomed to its extents and one zoomed in, and the snap
// search of a point pick.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <cmath>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "app/gui/FramePainter.h"
#include "app/gui/ViewIndex.h"
#include "app/picture/FontSetup.h"
#include "app/picture/PictureFile.h"
#include "bench/TriangleDrawing.h"
#include "cad/dxf/DxfFile.h"

namespace {

using namespace orvik;
using namespace orvik::cad;

constexpr int kEntities = 100000;
const QSize kFrame(1280, 800);

const std::filesystem::path& BenchFile() {
    static const std::filesystem::path file = [] {
        auto path = std::filesystem::temp_directory_path() / ("orvik-view-bench-" + std::to_string(::getpid()) + ".dxf");
        dxf::SaveDxf(orvik::bench::MakeTriangleDrawing(kEntities), path);
        return path;
    }();
    return file;
}

app::picture::OffscreenGui& Gui() {
    static app::picture::OffscreenGui gui;
    return gui;
}

const app::gui::ViewIndex& Index() {
    static const app::gui::ViewIndex index = [] {
        Gui();
        return app::gui::ViewIndex(app::picture::BuildScene(dxf::LoadDxf(BenchFile())));
    }();
    return index;
}

void BM_OpenForView(benchmark::State& state) {
    Gui();
    BenchFile();
    for (auto _ : state) {
        app::gui::ViewIndex index(app::picture::BuildScene(dxf::LoadDxf(BenchFile())));
        benchmark::DoNotOptimize(index.Extents());
    }
}
BENCHMARK(BM_OpenForView)->Unit(benchmark::kMillisecond)->Iterations(2);

// zoom: 1 = the whole drawing, n = 1/n of its width around its centre.
void Frame(benchmark::State& state, double zoom) {
    const app::gui::ViewIndex& index = Index();
    QImage image(kFrame, QImage::Format_ARGB32_Premultiplied);
    const QRectF device(QPointF(0, 0), QSizeF(kFrame));
    QTransform view = app::picture::FitTransform(index.Extents(), device, 0.04);
    QTransform zoomed;
    zoomed.translate(device.center().x(), device.center().y());
    zoomed.scale(zoom, zoom);
    zoomed.translate(-device.center().x(), -device.center().y());
    view = view * zoomed;
    app::gui::FramePainter painter;
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter p(&image);
        painter.Paint(p, index, view, device);
    }
    state.counters["outlines"] = static_cast<double>(painter.LastPathCount());
}

void BM_FrameWholeDrawing(benchmark::State& state) { Frame(state, 1); }
BENCHMARK(BM_FrameWholeDrawing)->Unit(benchmark::kMillisecond);

void BM_FrameZoomedIn(benchmark::State& state) { Frame(state, 20); }
BENCHMARK(BM_FrameZoomedIn)->Unit(benchmark::kMillisecond);

// The culling alone: what the R-tree gives for the whole drawing.
void BM_CullWholeDrawing(benchmark::State& state) {
    const app::gui::ViewIndex& index = Index();
    std::vector<int> paths, texts;
    for (auto _ : state) index.Visible(index.Extents(), paths, texts);
    state.counters["outlines"] = static_cast<double>(paths.size());
}
BENCHMARK(BM_CullWholeDrawing)->Unit(benchmark::kMillisecond);

// A point pick's snap search with an 8-pixel aperture, at the whole-drawing zoom and zoomed in.
void Snap(benchmark::State& state, double unitsPerPixel) {
    const app::gui::ViewIndex& index = Index();
    const QRectF e = index.Extents();
    int k = 0;
    for (auto _ : state) {
        const QPointF p(e.left() + std::fmod(k * 37.17, e.width()), e.top() + std::fmod(k * 23.71, e.height()));
        benchmark::DoNotOptimize(index.Snap(p, 8 * unitsPerPixel));
        ++k;
    }
}

void BM_SnapWholeDrawing(benchmark::State& state) {
    Snap(state, Index().Extents().width() / kFrame.width());
}
BENCHMARK(BM_SnapWholeDrawing)->Unit(benchmark::kMicrosecond);

void BM_SnapZoomedIn(benchmark::State& state) {
    Snap(state, Index().Extents().width() / kFrame.width() / 20);
}
BENCHMARK(BM_SnapZoomedIn)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
