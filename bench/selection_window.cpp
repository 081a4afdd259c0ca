// Crossing-window selections through the R-tree against a linear scan of every entity, in
// drawings of 10,000 and 100,000 segments. The counter "scan/rtree" is the speed-up.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <numbers>
#include <random>

#include "cad/EngineState.h"
#include "cad/Selection.h"

namespace {

using orvik::cad::Box;
using orvik::cad::Drawing;
using orvik::cad::EngineState;
using orvik::cad::P2;

// Each segment is 30 units long, centred at a uniform random point in the side-by-side square and
// turned by a uniform random angle; sharing the seeded rng with the windows keeps both repeatable.
Drawing RandomDrawing(int segments, double side, std::mt19937& rng) {
    std::uniform_real_distribution<double> pos(0, side), angle(0, 2 * std::numbers::pi);
    Drawing d;
    for (int i = 0; i < segments; ++i) {
        const double x = pos(rng), y = pos(rng), a = angle(rng), half = 15;
        orvik::cad::AddLine(d, {x - half * std::cos(a), y - half * std::sin(a)},
                            {x + half * std::cos(a), y + half * std::sin(a)});
    }
    return d;
}

// Tests every model entity's shape against the rectangle, giving the reference count that the
// R-tree selection must match.
std::size_t LinearScan(EngineState& st, const Box& rect) {
    std::size_t n = 0;
    for (const auto* e : st.ModelEntities())
        if (orvik::cad::TouchesRect(orvik::cad::ShapeOf(*e, st.drawing), rect)) ++n;
    return n;
}

void CrossingWindow(benchmark::State& state) {
    const int segments = static_cast<int>(state.range(0));
    // The side grows with the square root of the count, so density stays constant: 10,000 segments
    // give a 1,000-unit square, about one segment per 100 square units.
    const double side = std::sqrt(static_cast<double>(segments)) * 10;
    std::mt19937 rng(7);
    EngineState st(RandomDrawing(segments, side, rng));
    std::uniform_real_distribution<double> pos(0, side * 0.95);
    std::vector<Box> windows;  // windows of 5 % of the drawing's side
    for (int i = 0; i < 64; ++i) {
        const P2 a{pos(rng), pos(rng)};
        windows.push_back(orvik::cad::RectFromCorners(a, {a.x + side * 0.05, a.y + side * 0.05}));
    }
    st.Index();  // built once, as for an opened drawing

    // The scan is timed once, outside the benchmark loop, and averaged over the 64 windows.
    const auto scanStart = std::chrono::steady_clock::now();
    std::size_t scanned = 0;
    for (const Box& w : windows) scanned += LinearScan(st, w);
    const double scanMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - scanStart).count() /
                          static_cast<double>(windows.size());

    std::size_t found = 0;
    double treeMs = 0;
    for (auto _ : state) {
        found = 0;
        const auto start = std::chrono::steady_clock::now();
        for (const Box& w : windows) found += orvik::cad::InRectangle(st, w, true).size();
        treeMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        benchmark::DoNotOptimize(found);
    }
    // Average per window and iteration: 10 iterations of 64 windows divide the total by 640.
    treeMs /= static_cast<double>(state.iterations() * windows.size());
    // found holds the last iteration's total over all windows, so it is compared with the scan's
    // total over the same windows.
    if (found != scanned) state.SkipWithError("R-tree and linear scan disagree");
    state.counters["selected"] = static_cast<double>(found) / windows.size();
    state.counters["rtree_ms"] = treeMs;
    state.counters["scan_ms"] = scanMs;
    // The ratio is left at 0 when the tree time rounds to zero, avoiding a division by zero.
    state.counters["scan/rtree"] = treeMs > 0 ? scanMs / treeMs : 0;
}

BENCHMARK(CrossingWindow)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
