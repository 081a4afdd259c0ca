// Host calls per annotated triangle for 自動, 群選択 and 作成 on the example lot, through the
// embedded engine. Over COM every host call is a cross-process round trip (and so is each
// release of a proxy), so this count is what the commands cost there; bench/com measures the
// same scenarios through orvik-host.exe, releases included.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "annot/Commands.h"
#include "area/AreaTable.h"
#include "cad/Engine.h"
#include "cad/dxf/DxfFile.h"
#include "kit/CommandFrame.h"
#include "kit/ModuleState.h"
#include "settings/ToolSettings.h"
#include "tests/support/MemoryDesktop.h"
#include "tests/support/RecordingMessageSink.h"

namespace {

using namespace orvik;

const cad::Drawing& Lot() {
    static const cad::Drawing lot = [] {
        const char* root = std::getenv("ORVIK_SOURCE_DIR");
        return cad::dxf::LoadDxf(std::string(root ? root : ".") + "/examples/lot.dxf");
    }();
    return lot;
}

// Runs one command the way the tool window does: a fresh context and module state.
void Click(cad::Engine& engine, const std::function<void(host::CommandContext&)>& command) {
    const auto connector = engine.Connector();
    host::MemoryDesktop desktop;
    host::RecordingMessageSink messages;
    settings::ToolSettings settings;
    host::ModuleState state;
    host::CommandContext ctx{*connector, desktop, messages, settings, state};
    command(ctx);
    if (!messages.shown.empty()) throw std::runtime_error("message: " + messages.shown[0].text);
}

// Number circles in the drawing: one per annotated triangle.
int NumberCircles(cad::Engine& engine) {
    int n = 0;
    for (const cad::Entity& e : engine.GetDrawing().entities) n += !e.erased && e.type == "CIRCLE";
    return n;
}

struct Scenario {
    std::function<void(cad::Engine&, cad::ScriptedOperator&)> prepare;  // not measured
    const char* answer;  // the pick of the measured command
    std::function<void(host::CommandContext&)> command;
    bool countsAllTriangles;  // 作成: the table's rows are the triangles already there
};

void Measure(benchmark::State& state, const Scenario& scenario) {
    long calls = 0;
    int triangles = 0;
    for (auto _ : state) {
        state.PauseTiming();
        cad::Engine engine(Lot());
        auto user = std::make_shared<cad::ScriptedOperator>();
        engine.SetOperator(user);
        if (scenario.prepare) scenario.prepare(engine, *user);
        const int before = scenario.countsAllTriangles ? 0 : NumberCircles(engine);
        user->Push(scenario.answer);
        const long callsBefore = engine.CallCount();
        state.ResumeTiming();
        Click(engine, scenario.command);
        state.PauseTiming();
        calls += engine.CallCount() - callsBefore;
        triangles += NumberCircles(engine) - before;
        state.ResumeTiming();
    }
    if (triangles == 0) {
        state.SkipWithError("no triangle was annotated");
        return;
    }
    state.counters["triangles"] = static_cast<double>(triangles) / static_cast<double>(state.iterations());
    state.counters["calls/triangle"] = static_cast<double>(calls) / triangles;
}

void AutoClick(host::CommandContext& ctx) { Button10Click(ctx); }
void SplitClick(host::CommandContext& ctx) { Button12Click(ctx); }
void GroupClick(host::CommandContext& ctx) { Button13Click(ctx); }

void AutoFirst(cad::Engine& engine, cad::ScriptedOperator& user) {
    user.Push("point 9000,8000");
    Click(engine, AutoClick);
}

void Auto(benchmark::State& state) { Measure(state, {nullptr, "point 9000,8000", AutoClick, false}); }

void Group(benchmark::State& state) {
    Measure(state, {[](cad::Engine& engine, cad::ScriptedOperator& user) {
                        user.Push("point 9000,8000");
                        Click(engine, SplitClick);
                    },
                    "all", GroupClick, false});
}

void Table(benchmark::State& state) {
    Measure(state, {AutoFirst, "point 24000,30000", [](host::CommandContext& ctx) { Button3Click(ctx); }, true});
}

BENCHMARK(Auto)->Name("engine/自動")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(Group)->Name("engine/群選択")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(Table)->Name("engine/作成")->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
