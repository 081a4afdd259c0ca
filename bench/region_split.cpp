// Region split: ear cutting of convex, comb-shaped, jagged and star-shaped n-gons (time per vertex; the
// growth exponent follows from the per-vertex times across n; goal: 100 000 vertices in 2 s), the whole 分割 command on the engine
// (BOUNDARY included), and host calls per annotated triangle for both area methods.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <random>
#include <vector>

#include "annot/Commands.h"
#include "annot/RegionSplit.h"
#include "cad/Drawing.h"
#include "cad/Engine.h"
#include "cad/Operator.h"
#include "kit/CommandFrame.h"
#include "kit/ModuleState.h"
#include "settings/ToolSettings.h"
#include "tests/support/MemoryDesktop.h"
#include "tests/support/RecordingMessageSink.h"

namespace {

using orvik::TAcadPoint;
using orvik::host::Point3;

// A regular n-gon of radius 100 000 drawing units, counter-clockwise from (r, 0).
std::vector<TAcadPoint> Convex(int n) {
    std::vector<TAcadPoint> p;
    for (int i = 0; i < n; ++i) {
        const double a = 2 * std::numbers::pi * i / n;
        p.push_back({100000 * std::cos(a), 100000 * std::sin(a), 0});
    }
    return p;
}

// A comb of n/4 teeth (n vertices): a spine 1000 high, teeth 500 wide and 10 000 high with
// 500 wide gaps, counter-clockwise from the lower left corner.
std::vector<TAcadPoint> Comb(int n) {
    const int teeth = n / 4;
    const double d = 500, spine = 1000, height = 10000;
    std::vector<TAcadPoint> p{{0, 0, 0}, {(2 * teeth - 1) * d, 0, 0}};
    for (int i = teeth - 1; i >= 0; --i) {
        p.push_back({2 * d * i + d, height, 0});
        p.push_back({2 * d * i, height, 0});
        if (i > 0) {
            p.push_back({2 * d * i, spine, 0});
            p.push_back({2 * d * i - d, spine, 0});
        }
    }
    return p;
}

// A digitised outline: n vertices at even angles whose radius strays at random from 100 000 by
// up to a quarter of the distance between neighbours.
std::vector<TAcadPoint> Jagged(int n) {
    std::mt19937 rng(20);
    const double spacing = 2 * std::numbers::pi * 100000 / n;
    std::uniform_real_distribution<double> stray(-spacing / 4, spacing / 4);
    std::vector<TAcadPoint> p;
    for (int i = 0; i < n; ++i) {
        const double a = 2 * std::numbers::pi * i / n;
        const double r = 100000 + stray(rng);
        p.push_back({r * std::cos(a), r * std::sin(a), 0});
    }
    return p;
}

// A star of n/2 spikes 1.5 m high on a circle of 40 m (drawing units mm): every other vertex
// reflex. Its reflex corners lie nearer to 60° than its tips, so every cut is followed by all of
// them tried and rejected again, and the pass limit ends the split after a few cuts.
std::vector<TAcadPoint> Star(int n) {
    std::vector<TAcadPoint> p;
    for (int i = 0; i < n; ++i) {
        const double a = 2 * std::numbers::pi * i / n;
        const double r = i % 2 ? 40000 : 41500;
        p.push_back({r * std::cos(a), r * std::sin(a), 0});
    }
    return p;
}

using Shape = std::vector<TAcadPoint> (*)(int);

void Triangulate(benchmark::State& state, Shape shape) {
    const int n = static_cast<int>(state.range(0));
    const std::vector<TAcadPoint> outline = shape(n);
    bool ok = false;
    for (auto _ : state) {
        const orvik::RegionTriangulation r = orvik::TriangulateRegion(outline, 300000);
        ok = r.ok;
        benchmark::DoNotOptimize(r.triangles.data());
    }
    state.SetComplexityN(n);
    state.counters["vertices"] = n;
    state.counters["ok"] = ok;
    state.counters["s_per_vertex"] =
        benchmark::Counter(n, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_TriangulateConvex(benchmark::State& state) { Triangulate(state, Convex); }
void BM_TriangulateComb(benchmark::State& state) { Triangulate(state, Comb); }
void BM_TriangulateJagged(benchmark::State& state) { Triangulate(state, Jagged); }
void BM_TriangulateStar(benchmark::State& state) { Triangulate(state, Star); }

// One command context on an engine whose drawing holds the outline as lines.
struct Session {
    orvik::cad::Engine engine;
    std::shared_ptr<orvik::host::IHostConnector> connector = engine.Connector();
    orvik::host::MemoryDesktop desktop;
    orvik::host::RecordingMessageSink messages;
    orvik::settings::ToolSettings settings;
    orvik::host::ModuleState state;
    orvik::host::CommandContext ctx{*connector, desktop, messages, settings, state};

    Session(const std::vector<TAcadPoint>& outline, double pickX, double pickY) {
        engine.SetRunning(true);
        for (std::size_t i = 0; i < outline.size(); ++i) {
            const TAcadPoint& a = outline[i];
            const TAcadPoint& b = outline[(i + 1) % outline.size()];
            orvik::cad::AddLine(engine.GetDrawing(), {static_cast<double>(a.x), static_cast<double>(a.y), 0},
                                {static_cast<double>(b.x), static_cast<double>(b.y), 0});
        }
        auto user = std::make_shared<orvik::cad::ScriptedOperator>();
        user->Point(pickX, pickY);
        engine.SetOperator(user);
    }
};

void SplitCommand(benchmark::State& state, Shape shape, double pickX, double pickY) {
    const int n = static_cast<int>(state.range(0));
    const std::vector<TAcadPoint> outline = shape(n);
    std::size_t cuts = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto session = std::make_unique<Session>(outline, pickX, pickY);
        const std::size_t before = session->engine.GetDrawing().entities.size();
        state.ResumeTiming();
        orvik::Button12Click(session->ctx);
        state.PauseTiming();
        cuts = session->engine.GetDrawing().entities.size() - before;
        session.reset();
        state.ResumeTiming();
    }
    state.SetComplexityN(n);
    state.counters["vertices"] = n;
    state.counters["entities_added"] = static_cast<double>(cuts);
    state.counters["s_per_vertex"] =
        benchmark::Counter(n, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_SplitCommandConvex(benchmark::State& state) { SplitCommand(state, Convex, 0, 0); }
void BM_SplitCommandComb(benchmark::State& state) { SplitCommand(state, Comb, 250, 500); }

// Host calls of 自動 or 群選択 per annotated triangle; range(0) is the area method.
void CallsPerTriangle(benchmark::State& state, bool groupSelection) {
    const int n = 40;
    const std::vector<TAcadPoint> outline = Convex(n);
    double perTriangle = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto session = std::make_unique<Session>(outline, 0, 0);
        session->settings.method = static_cast<int>(state.range(0));
        if (groupSelection) {
            // Split first (not counted), then pick everything for the group selection.
            orvik::Button12Click(session->ctx);
            auto user = std::make_shared<orvik::cad::ScriptedOperator>();
            user->All();
            session->engine.SetOperator(user);
        }
        const long before = session->engine.CallCount();
        const int firstNumber = session->settings.nextNumber;
        state.ResumeTiming();
        if (groupSelection) {
            orvik::Button13Click(session->ctx);
        } else {
            orvik::Button10Click(session->ctx);
        }
        state.PauseTiming();
        const int triangles = session->settings.nextNumber - firstNumber;
        perTriangle = triangles > 0
                          ? static_cast<double>(session->engine.CallCount() - before) / triangles
                          : 0;
        session.reset();
        state.ResumeTiming();
    }
    state.counters["host_calls_per_triangle"] = perTriangle;
}

void BM_CallsPerTriangleRegionSplit(benchmark::State& state) { CallsPerTriangle(state, false); }
void BM_CallsPerTriangleGroupSelection(benchmark::State& state) { CallsPerTriangle(state, true); }

}  // namespace

BENCHMARK(BM_TriangulateConvex)->RangeMultiplier(10)->Range(10, 100000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_TriangulateComb)->Arg(12)->RangeMultiplier(10)->Range(100, 100000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_TriangulateJagged)->RangeMultiplier(10)->Range(10, 100000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_TriangulateStar)->RangeMultiplier(10)->Range(10, 100000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_SplitCommandConvex)->RangeMultiplier(10)->Range(10, 1000)->Arg(3000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_SplitCommandComb)->RangeMultiplier(10)->Range(12, 1000)->Arg(3000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_CallsPerTriangleRegionSplit)->DenseRange(0, 1)->ArgName("method")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CallsPerTriangleGroupSelection)->DenseRange(0, 1)->ArgName("method")->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
