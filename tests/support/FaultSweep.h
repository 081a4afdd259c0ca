// Fault sweep for commands (GoogleTest and the embedded engine).
//
// The command runs once cleanly, then once for every host call k of that clean run, each time on
// a fresh engine whose k-th host call fails. Every run must:
//   - let no exception escape the command;
//   - leave the watched variables (SNAPMODE and AUNITS, preset to non-default values) as they
//     were, and no temporary selection set (SSTEMP_…) in the drawing;
//   - report as the frame says: a failure in the running check or the attach is reported once
//     whatever the policy; later, a quiet command reports nothing but what it could not put back
//     on the host (a current layer, the end of its UNDO step: never swallowed), and a reporting
//     command at most once (the host routines swallow some failures on purpose, e.g. in
//     LastEntityId);
//   - leave CLAYER as it found it, or say so: a current layer reported as not put back is one
//     that was not, and one that was not is reported.
// A reporting command must report in at least one run, so that the policy is really wired.
//
//   testing::FaultSweep sweep;
//   sweep.makeEngine = [] { return std::make_unique<cad::Engine>(MyDrawing()); };
//   sweep.prepare = [](SweepRun& run) { run.engine.SetOperator(MyPicks()); };
//   sweep.command = [](host::CommandContext& ctx) { annot::Button8Click(ctx); };
//   sweep.errors = host::ErrorPolicy::Reporting;
//   RunFaultSweep(sweep);
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "base/Text.h"
#include "cad/Engine.h"
#include "kit/CommandFrame.h"
#include "kit/HostRoutines.h"
#include "kit/NewEntities.h"
#include "settings/ToolSettings.h"
#include "tests/support/MemoryDesktop.h"
#include "tests/support/RecordingMessageSink.h"

namespace orvik::testing {

// One run of the sweep: everything the command saw.
struct SweepRun {
    long k = 0;  // the failing host call; 0 in the clean run
    cad::Engine& engine;
    host::MemoryDesktop& desktop;
    host::RecordingMessageSink& messages;
    settings::ToolSettings& settings;
    host::ModuleState& state;
};

struct FaultSweep {
    // The drawing every run starts from.
    std::function<std::unique_ptr<cad::Engine>()> makeEngine = [] {
        return std::make_unique<cad::Engine>();
    };
    // Before the command: operator answers, settings, message-box answers (same every run).
    std::function<void(SweepRun&)> prepare;
    std::function<void(host::CommandContext&)> command;
    host::ErrorPolicy errors = host::ErrorPolicy::Quiet;
    // Set before every run and expected unchanged after it.
    std::vector<std::pair<std::string, host::Variable>> watched = {{"SNAPMODE", std::int16_t{1}},
                                                                   {"AUNITS", std::int16_t{1}}};
    // Further checks of every run (the clean one included).
    std::function<void(SweepRun&)> check;
};

// Whether a message says what a run could not put back on the host.
inline bool IsLeftOnHost(const host::ShownMessage& m) {
    return m.text.starts_with(host::kLayerNotRestored) || m.text.starts_with(host::kUndoStepOpen);
}

// Message boxes of the general error handler; with exceptLeftOnHost, those saying what a run
// could not put back left out.
inline int ErrorReports(const host::RecordingMessageSink& messages, bool exceptLeftOnHost = false) {
    int reports = 0;
    for (const host::ShownMessage& m : messages.shown) {
        if (exceptLeftOnHost && IsLeftOnHost(m)) continue;
        reports += m.icon == host::MessageIcon::Stop && m.caption == host::kApplicationTitle;
    }
    return reports;
}

inline bool ReportsLayerNotRestored(const host::RecordingMessageSink& messages) {
    return std::any_of(messages.shown.begin(), messages.shown.end(), [](const host::ShownMessage& m) {
        return m.text.find(host::kLayerNotRestored) != std::string::npos;
    });
}

// Names of the selection sets whose name begins with SSTEMP_ in any letter case.
inline std::vector<std::string> TempSetsLeft(host::IDocument& doc) {
    std::vector<std::string> left;
    const auto sets = doc.SelectionSets();
    for (int i = 0; i < sets->Count(); ++i) {
        std::string name = sets->Item(i)->Name();
        if (base::ToUpper(name).starts_with("SSTEMP_")) left.push_back(name);
    }
    return left;
}

// The command of one run; no exception may escape it. Also used by sweeps over other hosts.
inline void RunSweptCommand(const FaultSweep& sweep, host::CommandContext& ctx) {
    try {
        sweep.command(ctx);
    } catch (const std::exception& e) {
        ADD_FAILURE() << "exception escaped the command: " << e.what();
    } catch (...) {
        ADD_FAILURE() << "unknown exception escaped the command";
    }
}

// What one run must leave on any host, host call k having failed (0: none): the watched
// variables as they were set, CLAYER as it was unless reported, no temporary selection set, and
// the reports the frame allows. frameCalls: the host calls of the running check and the attach;
// clayer: CLAYER before the run. Returns the reports.
inline int CheckRun(const FaultSweep& sweep, host::IDocument& doc, const host::RecordingMessageSink& messages,
                    long k, long frameCalls, const std::string& clayer) {
    for (const auto& [name, value] : sweep.watched) {
        EXPECT_EQ(doc.GetVariable(name), value) << name << " not restored";
    }
    const bool layerLeft = !base::EqualsIgnoreCase(std::get<std::string>(doc.GetVariable("CLAYER")), clayer);
    EXPECT_EQ(ReportsLayerNotRestored(messages), layerLeft)
        << (layerLeft ? "CLAYER left changed without a word" : "CLAYER reported as not put back, but it was");
    EXPECT_EQ(TempSetsLeft(doc), std::vector<std::string>{}) << "temporary selection set left";
    const int reports = ErrorReports(messages);
    if (k >= 1 && k <= frameCalls) {
        EXPECT_EQ(reports, 1) << "a failure before the work is always reported";
    } else if (sweep.errors == host::ErrorPolicy::Quiet) {
        EXPECT_EQ(ErrorReports(messages, true), 0) << "a quiet command reported";
        EXPECT_LE(reports, 1) << "more than one report";
    } else {
        EXPECT_LE(reports, 1) << "more than one report";
    }
    return reports;
}

namespace detail {

// Host calls of the running check and the attach, which every command makes first.
inline long FrameCalls(const FaultSweep& sweep) {
    auto engine = sweep.makeEngine();
    host::MemoryDesktop desktop;
    host::RecordingMessageSink messages;
    settings::ToolSettings settings;
    host::ModuleState state;
    auto connector = engine->Connector();
    host::CommandContext ctx{*connector, desktop, messages, settings, state};
    const long before = engine->CallCount();
    host::IsCadRunning(ctx);
    host::Attach(ctx);
    return engine->CallCount() - before;
}

struct RunOutcome {
    long calls = 0;  // host calls the command made
    int reports = 0;
};

// One run with host call k failing (0: none).
inline RunOutcome RunOnce(const FaultSweep& sweep, long k, long frameCalls) {
    SCOPED_TRACE(k == 0 ? std::string("clean run") : "host call " + std::to_string(k) + " fails");
    auto engine = sweep.makeEngine();
    host::MemoryDesktop desktop;
    host::RecordingMessageSink messages;
    settings::ToolSettings settings;
    host::ModuleState state;
    SweepRun run{k, *engine, desktop, messages, settings, state};
    if (sweep.prepare) sweep.prepare(run);
    auto connector = engine->Connector();
    const auto doc = engine->Application()->ActiveDocument();
    for (const auto& [name, value] : sweep.watched) doc->SetVariable(name, value);
    const std::string clayer = std::get<std::string>(doc->GetVariable("CLAYER"));

    host::CommandContext ctx{*connector, desktop, messages, settings, state};
    const long before = engine->CallCount();
    engine->FailAtCall(k);
    RunSweptCommand(sweep, ctx);
    engine->FailAtCall(0);
    const long calls = engine->CallCount() - before;

    const int reports = CheckRun(sweep, *doc, messages, k, frameCalls, clayer);
    if (sweep.check) sweep.check(run);
    return {calls, reports};
}

}  // namespace detail

// Runs the sweep; returns the number of host calls of the clean run (= the faulted runs made).
inline long RunFaultSweep(const FaultSweep& sweep) {
    const long frameCalls = detail::FrameCalls(sweep);
    const long calls = detail::RunOnce(sweep, 0, frameCalls).calls;
    EXPECT_GT(calls, frameCalls) << "the clean run did not reach the command's work";
    bool workFailureReported = false;
    for (long k = 1; k <= calls; ++k) {
        const detail::RunOutcome outcome = detail::RunOnce(sweep, k, frameCalls);
        workFailureReported = workFailureReported || (k > frameCalls && outcome.reports > 0);
    }
    if (sweep.errors == host::ErrorPolicy::Reporting) {
        EXPECT_TRUE(workFailureReported) << "no failure of the work was ever reported";
    }
    return calls;
}

}  // namespace orvik::testing
