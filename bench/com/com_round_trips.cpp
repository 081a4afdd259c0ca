// Round trips per annotated triangle (member calls plus releases, as orvik-host.exe counts
// them, plus the client's name lookups) and time per triangle for 自動, 群選択 and 作成 on the example lot, through the COM
// client. Every cross-process round trip costs about as much as any other, so the round trips
// are the figure to keep low; the time shows what they cost under the emulator or OS at hand.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>

#include "annot/Commands.h"
#include "area/AreaTable.h"
#include "kit/CommandFrame.h"
#include "kit/ModuleState.h"
#include "settings/ToolSettings.h"
#include "tests/support/MemoryDesktop.h"
#include "tests/support/RecordingMessageSink.h"
#include "tests/win/com/support/HostServer.h"

namespace {

using orvik::testing::CallCounts;
using orvik::testing::HostServer;

HostServer& Server() {
    static HostServer server;
    return server;
}

std::string Lot() {
    const char* root = std::getenv("ORVIK_SOURCE_DIR");
    return orvik::testing::WindowsPath(std::string(root ? root : ".") + "/examples/lot.dxf");
}

// Runs one command the way the tool window does: a fresh context and module state.
void Click(const std::function<void(orvik::host::CommandContext&)>& command) {
    orvik::host::MemoryDesktop desktop;
    orvik::host::RecordingMessageSink messages;
    orvik::settings::ToolSettings settings;
    orvik::host::ModuleState state;
    orvik::host::CommandContext ctx{Server().Connector(), desktop, messages, settings, state};
    command(ctx);
    if (!messages.shown.empty()) throw std::runtime_error("message: " + messages.shown[0].text);
}

// Number circles in the drawing: one per annotated triangle.
int NumberCircles() {
    auto doc = Server().Connector().GetRunningApplication()->ActiveDocument();
    auto set = doc->SelectionSets()->Add("BENCH_COUNT");
    set->Select(orvik::host::kSelectAll, std::nullopt, std::nullopt, {{0}, {"CIRCLE"}});
    const int n = set->Count();
    set->Delete();
    return n;
}

struct Scenario {
    std::function<void()> prepare;  // on the freshly opened lot, not measured
    const char* answer;             // the pick of the measured command
    std::function<void(orvik::host::CommandContext&)> command;
    bool countsAllTriangles;        // 作成: the table's rows are the triangles already there
};

void Measure(benchmark::State& state, const Scenario& scenario) {
    CallCounts total;
    long lookups = 0;  // GetIDsOfNames: the host does not count them among its calls
    int triangles = 0;
    double seconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Server().Open(Lot());
        if (scenario.prepare) scenario.prepare();
        const int before = scenario.countsAllTriangles ? 0 : NumberCircles();
        Server().Push(scenario.answer);
        Server().ResetCounts();
        const long lookupsBefore = Server().Connector().NameLookups();
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        Click(scenario.command);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.PauseTiming();
        lookups += Server().Connector().NameLookups() - lookupsBefore;
        const CallCounts counts = Server().Counts();
        total.invokes += counts.invokes;
        total.releases += counts.releases;
        triangles += NumberCircles() - before;
        state.ResumeTiming();
    }
    if (triangles == 0) {
        state.SkipWithError("no triangle was annotated");
        return;
    }
    const double t = triangles;
    state.counters["triangles"] = t / static_cast<double>(state.iterations());
    state.counters["calls/triangle"] = total.invokes / t;
    state.counters["releases/triangle"] = total.releases / t;
    state.counters["lookups/triangle"] = lookups / t;
    state.counters["round_trips/triangle"] = (total.roundTrips() + lookups) / t;
    state.counters["ms/triangle"] = 1000 * seconds / t;
}

void Auto(benchmark::State& state) {
    Measure(state,
            {nullptr, "point 9000,8000", [](auto& ctx) { orvik::Button10Click(ctx); }, false});
}

void Group(benchmark::State& state) {
    Measure(state, {[] {
                        Server().Push("point 9000,8000");
                        Click([](auto& ctx) { orvik::Button12Click(ctx); });
                    },
                    "all", [](auto& ctx) { orvik::Button13Click(ctx); }, false});
}

void Table(benchmark::State& state) {
    Measure(state, {[] {
                        Server().Push("point 9000,8000");
                        Click([](auto& ctx) { orvik::Button10Click(ctx); });
                    },
                    "point 24000,30000", [](auto& ctx) { orvik::Button3Click(ctx); }, true});
}

BENCHMARK(Auto)->Name("COM/自動")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(Group)->Name("COM/群選択")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(Table)->Name("COM/作成")->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
