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

    // Runs the clean run and one run per host call of it, or of part `part` of `parts` of those
    // calls; returns the host calls of the clean run.
    long Run(int part = 1, int parts = 1) {
        const long frameCalls = FrameCalls();
        const long calls = RunOnce(0, frameCalls);
        EXPECT_GT(calls, frameCalls) << "the clean run did not reach the command's work";
        for (long k = calls * (part - 1) / parts + 1; k <= calls * part / parts; ++k) RunOnce(k, frameCalls);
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

void OneRecord(host::IDocument& d) {
    AttachAreaRecord(*d.ModelSpace()->AddText("1", {0, 0, 0}, 400), 5000, 4000, 3000);
}

void TwoRecords(host::IDocument& d) {
    OneRecord(d);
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
    int parts = 1;  // tests its runs are shared among
};

// Every other command of the tool window on a small drawing of its own, each a test of its own
// (or several, sharing its runs): a sweep makes as many runs as its clean run makes host calls,
// each run a round trip or more per call, so the drawings are the smallest that reach every call.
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
    // One row: a second makes the same calls again, at a cost that grows with the square of them.
    {"Table", [](host::CommandContext& ctx) { Button3Click(ctx); }, host::ErrorPolicy::Reporting, OneRecord,
     {"point 0,-3000"}},
    // A triangle: each further corner is a row whose calls repeat the others'.
    {"Coordinates", [](host::CommandContext& ctx) { CoordinateTableClick(ctx); }, host::ErrorPolicy::Reporting,
     [](host::IDocument& d) {
         const host::Point3 c[] = {{0, 0, 0}, {10000, 0, 0}, {0, 6000, 0}};
         for (int i = 0; i < 3; ++i) d.ModelSpace()->AddLine(c[i], c[(i + 1) % 3]);
     },
     {"point 2000,2000", "point 20000,0"}, nullptr, nullptr, 3},
    {"Length", Button11Click, host::ErrorPolicy::Quiet,
     [](host::IDocument& d) { d.ModelSpace()->AddLine({0, 0, 0}, {12345, 0, 0}); }, {"point 6000,0"}},
    {"Rotate", Button2Click, host::ErrorPolicy::Quiet,
     [](host::IDocument& d) { d.ModelSpace()->AddText("12.35", {0, 0, 0}, 300); }, {"point 100,100"}},
};

// One test's share of a command's sweep.
struct SweepPart {
    const CommandSweep* command;
    int part;
};

void PrintTo(const SweepPart& p, std::ostream* out) { *out << p.command->name << " part " << p.part; }

std::vector<SweepPart> SweepParts() {
    std::vector<SweepPart> parts;
    for (const CommandSweep& c : kCommands) {
        for (int part = 1; part <= c.parts; ++part) parts.push_back({&c, part});
    }
    return parts;
}

class ComFaultSweepOf : public ::testing::TestWithParam<SweepPart> {};

TEST_P(ComFaultSweepOf, EveryHostCall) {
    const CommandSweep& c = *GetParam().command;
    ComSweep s;
    s.draw = c.draw;
    s.answers = c.answers;
    if (c.configure) s.configure = c.configure;
    if (c.before) s.before = c.before;
    s.sweep.command = c.command;
    s.sweep.errors = c.errors;
    EXPECT_GT(ComFaultSweep(s).Run(GetParam().part, c.parts), 0);
}

INSTANTIATE_TEST_SUITE_P(Command, ComFaultSweepOf, ::testing::ValuesIn(SweepParts()),
                         [](const ::testing::TestParamInfo<SweepPart>& info) {
                             const CommandSweep& c = *info.param.command;
                             return c.parts == 1 ? std::string(c.name)
                                                 : std::string(c.name) + "Part" + std::to_string(info.param.part);
                         });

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
