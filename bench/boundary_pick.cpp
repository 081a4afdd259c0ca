// A BOUNDARY pick through the growing query window against polygonizing the whole drawing,
// in drawings of 1,000 / 10,000 / 100,000 segments, grid-like and random. The counter
// "whole/pick" is how many times faster the windowed pick is.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <numbers>
#include <random>

#include "cad/Boundary.h"
#include "cad/EngineState.h"

namespace {

using orvik::cad::AddLine;
using orvik::cad::Drawing;
using orvik::cad::EngineState;
using orvik::cad::P2;

// Cells of a k × k grid with jittered nodes, each edge its own segment.
Drawing GridDrawing(int segments, std::mt19937& rng) {
    // A k × k grid has 2k(k+1) edges. Example: 1000 gives k = floor(√500) = 22, which is 1012
    // segments. At least 2 keeps a closed cell.
    const int k = std::max(2, static_cast<int>(std::sqrt(segments / 2.0)));
    // Jitter of ±2 on a spacing of 10 keeps neighbouring nodes apart, so edges meet only at nodes.
    std::uniform_real_distribution<double> jitter(-2, 2);
    std::vector<std::vector<P2>> node(k + 1, std::vector<P2>(k + 1));
    for (int i = 0; i <= k; ++i)
        for (int j = 0; j <= k; ++j) node[i][j] = {i * 10 + jitter(rng), j * 10 + jitter(rng)};
    Drawing d;
    for (int i = 0; i <= k; ++i)
        for (int j = 0; j <= k; ++j) {
            const P2 p = node[i][j];
            // Each node adds only its edges toward i+1 and j+1, so every edge is added once.
            if (i < k) AddLine(d, {p.x, p.y}, {node[i + 1][j].x, node[i + 1][j].y});
            if (j < k) AddLine(d, {p.x, p.y}, {node[i][j + 1].x, node[i][j + 1].y});
        }
    return d;
}

// Random strokes three mean spacings long: plenty of small faces, dangles and crossings.
Drawing RandomDrawing(int segments, std::mt19937& rng) {
    // A side of √n·10 gives a mean spacing of 10, and half = 15 makes each stroke 30 long.
    // Example: 10000 segments gives a side of 1000.
    const double side = std::sqrt(static_cast<double>(segments)) * 10;
    std::uniform_real_distribution<double> pos(0, side), angle(0, 2 * std::numbers::pi);
    Drawing d;
    for (int i = 0; i < segments; ++i) {
        const double x = pos(rng), y = pos(rng), a = angle(rng), half = 15;
        AddLine(d, {x - half * std::cos(a), y - half * std::sin(a)}, {x + half * std::cos(a), y + half * std::sin(a)});
    }
    return d;
}

double Milliseconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

void BoundaryPick(benchmark::State& state, bool grid) {
    const int segments = static_cast<int>(state.range(0));
    // A fixed seed gives the same drawing and pick on every run.
    std::mt19937 rng(42);
    EngineState st(grid ? GridDrawing(segments, rng) : RandomDrawing(segments, rng));
    const orvik::cad::Box ext = st.Extents();
    // A pick inside a closed face near the middle of the drawing.
    std::uniform_real_distribution<double> near(0.4, 0.6);
    P2 pick{};
    // Samples up to 200 points in the middle band and stops at the first one with an outline. If
    // none has one, the last point is used; both methods then return no outline and agree on 0
    // vertices.
    for (int tries = 0; tries < 200; ++tries) {
        pick = {ext.minX + near(rng) * (ext.maxX - ext.minX), ext.minY + near(rng) * (ext.maxY - ext.minY)};
        if (orvik::cad::TraceBoundary(st, pick, 1e-6).outline) break;
    }
    // The whole-drawing trace is timed once, outside the loop, because it is the slow side.
    const auto wholeStart = std::chrono::steady_clock::now();
    const auto whole = orvik::cad::TraceBoundaryWholeDrawing(st, pick, 1e-6);
    const double wholeMs = Milliseconds(std::chrono::steady_clock::now() - wholeStart);

    std::size_t vertices = 0;
    double pickMs = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const auto r = orvik::cad::TraceBoundary(st, pick, 1e-6);
        // Times only the TraceBoundary call, leaving out the vertex count.
        pickMs += Milliseconds(std::chrono::steady_clock::now() - start);
        vertices = r.outline ? r.outline->vertices.size() : 0;
        benchmark::DoNotOptimize(vertices);
    }
    pickMs /= static_cast<double>(state.iterations());
    const std::size_t wholeVertices = whole.outline ? whole.outline->vertices.size() : 0;
    // Vertex counts are the agreement check between the two methods.
    if (vertices != wholeVertices) state.SkipWithError("windowed pick and whole drawing disagree");
    state.counters["vertices"] = static_cast<double>(vertices);
    state.counters["pick_ms"] = pickMs;
    state.counters["whole_ms"] = wholeMs;
    // Guards against dividing by a zero pick time.
    state.counters["whole/pick"] = pickMs > 0 ? wholeMs / pickMs : 0;
}

void Grid(benchmark::State& state) { BoundaryPick(state, true); }
void Random(benchmark::State& state) { BoundaryPick(state, false); }

// A fixed 20 iterations keeps the largest drawings from running long.
BENCHMARK(Grid)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(Random)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
