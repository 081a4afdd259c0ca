// Making a drawing sheet: a 40 m lot with a grid of lines and texts at 1/250 as a PDF and as a
// 400 dpi Group 4 TIFF, on A4, B4 and A3. The counter peak_rss_MB is the process's peak so far (the cases
// run smallest first, so each one's figure is its own peak unless an earlier one was higher).
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <string>

#include "app/picture/FontSetup.h"
#include "app/sheet/SheetFile.h"
#include "cad/Drawing.h"

namespace {

using namespace orvik;

app::picture::OffscreenGui& Gui() {
    static app::picture::OffscreenGui gui;
    return gui;
}

cad::Drawing GridLot() {
    cad::Drawing d;
    constexpr double kSide = 40000;
    cad::AddLwPolyline(d, {{0, 0, 0}, {kSide, 0, 0}, {kSide, kSide, 0}, {0, kSide, 0}}, {}, true);
    for (int i = 1; i < 20; ++i) {
        const double at = kSide * i / 20;
        cad::AddLine(d, {at, 0, 0}, {at, kSide, 0});
        cad::AddLine(d, {0, at, 0}, {kSide, at, 0});
        cad::AddText(d, std::to_string(i) + "番", {at + 200, at + 200, 0}, 500);
    }
    return d;
}

double PeakRssMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024;  // kilobytes on Linux
}

void BM_Sheet(benchmark::State& state) {
    Gui();
    const bool tiff = state.range(0) == 1;
    app::SheetSettings settings;
    const app::Paper papers[] = {app::Paper::A4, app::Paper::B4, app::Paper::A3};  // smallest first
    settings.paper = papers[state.range(1)];
    const app::sheet::SheetContent sheet =
        app::sheet::MakeSheet(GridLot(), settings, app::TitleEntries(settings, {}));
    std::size_t bytes = 0;
    for (auto _ : state) {
        const QByteArray file = tiff ? app::sheet::SheetTiff(sheet) : app::sheet::SheetPdf(sheet);
        bytes = static_cast<std::size_t>(file.size());
        benchmark::DoNotOptimize(file.constData());
    }
    state.counters["file_kB"] = static_cast<double>(bytes) / 1024;
    state.counters["peak_rss_MB"] = PeakRssMegabytes();
    state.SetLabel(std::string(tiff ? "TIFF " : "PDF ") + std::string(app::PaperName(settings.paper)));
}
BENCHMARK(BM_Sheet)->ArgsProduct({{0, 1}, {0, 1, 2}})->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
