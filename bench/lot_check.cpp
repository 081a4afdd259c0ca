// The check of a table against its texts' lot records (union of the triangles, holes, overlaps,
// the outline's missing triangles) on a long strip-shaped lot of one traced outline, one
// triangle left out so that every part of the check has work.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "area/LotCheck.h"

namespace {

using namespace orvik;

constexpr int kSizes[] = {10, 100, 300, 1000, 3000};

// A strip of cells 3000 × 5000 drawing units, two triangles per cell, numbered along it.
std::vector<NumberedLot> Strip(int triangles) {
    const int cells = std::max(1, triangles / 2);
    const OutlineOrigin outline{"strip", 2 * cells + 2, cells * 3000.0 * 5000.0, 0};
    std::vector<NumberedLot> lots;
    for (int i = 0; i < cells; ++i) {
        const Real x = i * 3000.0L;
        const TAcadPoint a{x, 0, 0}, b{x + 3000, 0, 0}, c{x + 3000, 5000, 0}, d{x, 5000, 0};
        lots.push_back({std::to_string(2 * i + 1), LotRecord{{a, b, c}, outline, {}}});
        lots.push_back({std::to_string(2 * i + 2), LotRecord{{a, c, d}, outline, {}}});
    }
    lots.erase(lots.begin() + static_cast<std::ptrdiff_t>(lots.size() / 2));
    return lots;
}

void CheckStrip(benchmark::State& state) {
    const std::vector<NumberedLot> lots = Strip(static_cast<int>(state.range(0)));
    const AreaTableSettings settings = ReadAreaTableSettings(settings::ToolSettings{});
    for (auto _ : state) {
        AreaCrossCheck check = CheckLots(1, lots, settings);
        benchmark::DoNotOptimize(check.coordinateArea);
    }
    state.counters["triangles"] = static_cast<double>(lots.size());
}

}  // namespace

BENCHMARK(CheckStrip)->ArgsProduct({{std::begin(kSizes), std::end(kSizes)}})->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
