// The split that keeps triangles wide: its dynamic programming (valid diagonals, then the
// choice) on a wavy lot outline of n vertices, beside ear cutting of the same outline; the
// counters give the smallest angle each reaches in degrees and whether it split the whole lot.
#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "geom/RegionTriangulation.h"
#include "geom/WidestTriangulation.h"

namespace {

using orvik::TAcadPoint;

constexpr double kViewSize = 1e6;

// A star-shaped outline of radius 100 000 ± 30 000 with 7 waves and a finer ripple, so that
// most vertices are concave corners and many diagonals are invalid.
std::vector<TAcadPoint> WavyLot(int n) {
    std::vector<TAcadPoint> p;
    for (int i = 0; i < n; ++i) {
        const double a = 2 * std::numbers::pi * i / n;
        const double r = 100000 + 30000 * std::sin(7 * a) + 5000 * std::sin(n / 3.0 * a);
        p.push_back({r * std::cos(a), r * std::sin(a), 0});
    }
    return p;
}

double Degrees(double radians) { return radians * 180 / std::numbers::pi; }

void BM_Widest(benchmark::State& state) {
    const std::vector<TAcadPoint> lot = WavyLot(static_cast<int>(state.range(0)));
    double smallest = 0;
    bool ok = false;
    for (auto _ : state) {
        const orvik::RegionTriangulation split = orvik::TriangulateRegionWidest(lot, kViewSize);
        benchmark::DoNotOptimize(split.triangles.data());
        smallest = orvik::SmallestAngle(split.triangles);
        ok = split.ok;
    }
    state.counters["smallest_deg"] = Degrees(smallest);
    state.counters["complete"] = ok;
}
BENCHMARK(BM_Widest)->Arg(100)->Arg(300)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_EarCutting(benchmark::State& state) {
    const std::vector<TAcadPoint> lot = WavyLot(static_cast<int>(state.range(0)));
    double smallest = 0;
    bool ok = false;
    for (auto _ : state) {
        const orvik::RegionTriangulation split = orvik::TriangulateRegion(lot, kViewSize);
        benchmark::DoNotOptimize(split.triangles.data());
        smallest = orvik::SmallestAngle(split.triangles);
        ok = split.ok;
    }
    state.counters["smallest_deg"] = Degrees(smallest);
    state.counters["complete"] = ok;  // ear cutting may stop at its pass limit
}
BENCHMARK(BM_EarCutting)->Arg(100)->Arg(300)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
