// The fault sweep through COM: for every host call k of a clean run, orvik-host.exe's engine
// fails call k while the command runs through the COM client. Every run must leave the watched
// variables and the temporary selection sets as the sweep on the engine requires, report as the
// frame says, and end.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <variant>
#include <vector>

#include "annot/Commands.h"
#include "area/AreaTable.h"
#include "area/CoordinateTableCommand.h"
#include "area/RecordCommands.h"
#include "kit/CommandFrame.h"
#include "kit/HostRoutines.h"
#include "kit/ModuleState.h"
#include "records/AreaRecord.h"
#include "settings/ToolSettings.h"
#include "tests/support/FaultSweep.h"
#include "tests/support/MemoryDesktop.h"
#include "tests/support/RecordingMessageSink.h"
#include "tests/win/com/support/HostServer.h"
#include "tools/Tools.h"

namespace orvik::testing {
namespace {

using testing::FaultSweep;

struct ComSweep {
    FaultSweep sweep;  // command, error policy and watched variables
    std::function<void(host::IDocument&)> draw;
    std::vector<std::string> answers;
    std::function<void(settings::ToolSettings&)> configure;
    // Run in the command's own context before it, with no fault (what the command follows up).
    std::function<void(host::CommandContext&)> before;
};

class ComFaultSweep {
public:
    explicit ComFaultSweep(const ComSweep& s) : s_(s) {}

    // Runs the clean run and one run per host call of it; returns the host calls of the clean
    // run.
    long Run() {
        const long frameCalls = FrameCalls();
        const long calls = RunOnce(0, frameCalls);
        EXPECT_GT(calls, frameCalls) << "the clean run did not reach the command's work";
        for (long k = 1; k <= calls; ++k) RunOnce(k, frameCalls);
        return calls;
    }

private:
    std::shared_ptr<host::IDocument> Fresh() {
        server_.Open("");
        auto doc = server_.Connector().GetRunningApplication()->ActiveDocument();
        if (s_.draw) s_.draw(*doc);
        return doc;
    }

    // Host calls of the running check and the attach through COM.
    long FrameCalls() {
        Fresh();
        host::MemoryDesktop desktop;
        host::RecordingMessageSink messages;
        settings::ToolSettings settings;
        host::ModuleState state;
        host::CommandContext ctx{server_.Connector(), desktop, messages, settings, state};
        const long before = server_.HostCalls();
        host::IsCadRunning(ctx);
        host::Attach(ctx);
        return server_.HostCalls() - before;
    }

    // One run with host call k failing (0: none); returns the host calls of the command.
    long RunOnce(long k, long frameCalls) {
        SCOPED_TRACE(k == 0 ? std::string("clean run") : "host call " + std::to_string(k) + " fails");
        const auto doc = Fresh();
        for (const auto& [name, value] : s_.sweep.watched) doc->SetVariable(name, value);
        const std::string clayer = std::get<std::string>(doc->GetVariable("CLAYER"));
        for (const std::string& answer : s_.answers) server_.Push(answer);
        host::MemoryDesktop desktop;
        host::RecordingMessageSink messages;
        settings::ToolSettings settings;
        if (s_.configure) s_.configure(settings);
        host::ModuleState state;
        host::CommandContext ctx{server_.Connector(), desktop, messages, settings, state};
        if (s_.before) s_.before(ctx);

        const long before = server_.HostCalls();
        server_.FailAtCall(k);
        testing::RunSweptCommand(s_.sweep, ctx);
        server_.FailAtCall(0);
        const long calls = server_.HostCalls() - before;
        testing::CheckRun(s_.sweep, *doc, messages, k, frameCalls, clayer);
        return calls;
    }

    const ComSweep& s_;
    HostServer server_;
};

void Square(host::IDocument& d) {
    const host::Point3 c[] = {{0, 0, 0}, {10000, 0, 0}, {10000, 6000, 0}, {0, 6000, 0}};
    for (int i = 0; i < 4; ++i) d.ModelSpace()->AddLine(c[i], c[(i + 1) % 4]);
}

TEST(ComFaultSweep, AutoOnASquareLot) {
    ComSweep s;
    s.draw = Square;
    s.answers = {"point 5000,3000"};
    s.sweep.command = [](host::CommandContext& ctx) { Button10Click(ctx); };
    EXPECT_GT(ComFaultSweep(s).Run(), 20);
}

void TwoRecords(host::IDocument& d) {
    AttachAreaRecord(*d.ModelSpace()->AddText("1", {0, 0, 0}, 400), 5000, 4000, 3000);
    AttachAreaRecord(*d.ModelSpace()->AddText("2", {100, 0, 0}, 400), 3000, 4000, 5000);
}

void BaselineLines(host::IDocument& d) {
    d.ModelSpace()->AddLine({0, 0, 0}, {10000, 0, 0});
    d.ModelSpace()->AddLine({0, -3000, 0}, {10000, -3000, 0});
}

void BaselineSides(settings::ToolSettings& s) {
    s.sideA = "6";
    s.sideB = "8";
}

struct CommandSweep {
    const char* name;  // of the test
    void (*command)(host::CommandContext&);
    host::ErrorPolicy errors;
    void (*draw)(host::IDocument&);
    std::vector<std::string> answers;
    void (*configure)(settings::ToolSettings&) = nullptr;
    void (*before)(host::CommandContext&) = nullptr;
};

// Every other command of the tool window on a small drawing of its own, each a test of its own:
// a sweep makes as many runs as its clean run makes host calls, each a round trip or more.
const CommandSweep kCommands[] = {
    {"Split", Button12Click, host::ErrorPolicy::Quiet, Square, {"point 5000,3000"}},
    {"OnePoint", Button6Click, host::ErrorPolicy::Quiet, Square, {"point 5000,3000"}},
    {"GroupSelection", Button13Click, host::ErrorPolicy::Reporting,
     [](host::IDocument& d) {
         Square(d);
         d.ModelSpace()->AddLine({0, 0, 0}, {10000, 6000, 0});
     },
     {"all"}},
    {"TwoSides", Button8Click, host::ErrorPolicy::Reporting,
     [](host::IDocument& d) {
         d.ModelSpace()->AddLine({0, 0, 0}, {3000, 0, 0});
         d.ModelSpace()->AddLine({0, 0, 0}, {0, 4000, 0});
     },
     {"point 1500,0", "point 0,2000"}},
    {"Baseline", Button1Click, host::ErrorPolicy::Quiet, BaselineLines, {"point 2000,0", "point 5000,3000"},
     BaselineSides},
    {"Swap", Button9Click, host::ErrorPolicy::Reporting, BaselineLines, {"point 2000,0", "point 5000,3000"},
     BaselineSides, Button1Click},
    {"Max", Button4Click, host::ErrorPolicy::Reporting, TwoRecords, {}},
    {"Table", [](host::CommandContext& ctx) { Button3Click(ctx); }, host::ErrorPolicy::Reporting, TwoRecords,
     {"point 0,-3000"}},
    {"Coordinates", [](host::CommandContext& ctx) { CoordinateTableClick(ctx); }, host::ErrorPolicy::Reporting,
     Square, {"point 5000,3000", "point 20000,0"}},
    {"Length", Button11Click, host::ErrorPolicy::Quiet,
     [](host::IDocument& d) { d.ModelSpace()->AddLine({0, 0, 0}, {12345, 0, 0}); }, {"point 6000,0"}},
    {"Rotate", Button2Click, host::ErrorPolicy::Quiet,
     [](host::IDocument& d) { d.ModelSpace()->AddText("12.35", {0, 0, 0}, 300); }, {"point 100,100"}},
};

void PrintTo(const CommandSweep& c, std::ostream* out) { *out << c.name; }

class ComFaultSweepOf : public ::testing::TestWithParam<CommandSweep> {};

TEST_P(ComFaultSweepOf, EveryHostCall) {
    const CommandSweep& c = GetParam();
    ComSweep s;
    s.draw = c.draw;
    s.answers = c.answers;
    if (c.configure) s.configure = c.configure;
    if (c.before) s.before = c.before;
    s.sweep.command = c.command;
    s.sweep.errors = c.errors;
    EXPECT_GT(ComFaultSweep(s).Run(), 0);
}

INSTANTIATE_TEST_SUITE_P(Command, ComFaultSweepOf, ::testing::ValuesIn(kCommands),
                         [](const ::testing::TestParamInfo<CommandSweep>& info) { return std::string(info.param.name); });

TEST(ComFaultSweep, MoveNumberWithLeader) {
    ComSweep s;
    s.draw = [](host::IDocument& d) {
        d.ModelSpace()->AddText("1", {1000, 1000, 0}, 400);
        d.ModelSpace()->AddCircle({1000, 1000, 0}, 500);
        d.SetVariable("DIMSCALE", 100.0);
    };
    s.answers = {"window 400,400,1600,1600", "point 4000,1000"};
    s.configure = [](settings::ToolSettings& settings) { settings.leaderArrow = true; };
    s.sweep.command = [](host::CommandContext& ctx) { Button5Click(ctx); };
    s.sweep.watched.push_back({"DIMASZ", 2.5});
    s.sweep.watched.push_back({"DIMLDRBLK", std::string("_DOT")});
    EXPECT_GT(ComFaultSweep(s).Run(), 10);
}

}  // namespace
}  // namespace orvik::testing
