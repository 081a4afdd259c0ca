/*
 * Tests RunCommand, the frame wrapped around a command's work, against the scripted FakeContext
 * host. A FrameRow switches on the optional steps (reset, cancel, escape first, snap off, escape
 * last) and picks the ErrorPolicy. The tests read the fake host's ordered call log, the desktop's
 * copyData and foreground requests, and the message sink. From these they check the order of
 * steps, what is restored on every path, and which failures are shown under Quiet and under
 * Reporting. Work() supplies the command body: a lambda that logs "work" and optionally throws
 * HostError.
 */
#include "kit/CommandFrame.h"

#include <gtest/gtest.h>

#include "base/NumberText.h"
#include "kit/AnnotationWriter.h"
#include "kit/HostRoutines.h"
#include "kit/NewEntities.h"
#include "tests/kit/FakeContext.h"

namespace orvik::host {
namespace {

using test::FakeContext;
using Calls = std::vector<std::string>;

// Every optional step is on, so the callers differ only in their error policy.
FrameRow FullRow(ErrorPolicy errors) {
    FrameRow row;
    row.reset = true;
    row.cancel = 2;
    row.escapeFirst = true;
    row.snapOff = true;
    row.escapeLast = true;
    row.errors = errors;
    return row;
}

// The work as the fake host sees it: one logged call, then maybe a failure.
std::function<void(CommandRun&)> Work(FakeContext& t, const char* failure = nullptr) {
    // Captures the context by reference, so the lambda must not outlive it; a null failure means
    // the work succeeds.
    return [&t, failure](CommandRun&) {
        t.log().Call("work");
        if (failure) throw HostError(failure);
    };
}

// The host log of a clean full run: the three attach calls, the first escape, the snap read and
// switch-off, the work, then the snap restored to the value read (the fake starts at 1) and the
// last escape.
const Calls kFullRun = {"GetRunningApplication", "HWND",           "ActiveDocument",
                        "SendCommand ESC",       "Get SNAPMODE",   "Set SNAPMODE 0",
                        "work",                  "Set SNAPMODE 1", "SendCommand ESC"};

TEST(RunCommand, RunsTheStepsInOrder) {
    FakeContext t;
    const WindowHandle cad = t.desktop.AddWindow("AutoCAD 2023", "AfxMDIFrame140u", 5);
    // A recording creation log with two ids and swap enabled; the reset step is expected to clear
    // all three.
    t.state.CreationLog = {{11, 12}, true};
    t.state.swapEnabled = true;
    EXPECT_TRUE(RunCommand(t.ctx, FullRow(ErrorPolicy::Quiet), Work(t)));
    EXPECT_EQ(t.log().calls, kFullRun);
    EXPECT_TRUE(t.state.CreationLog.ids.empty());
    EXPECT_FALSE(t.state.CreationLog.recording);
    EXPECT_FALSE(t.state.swapEnabled);
    // With the CAD window present, the run sends two WM_COPYDATA messages to it, and the first
    // begins with unit 3.
    ASSERT_EQ(t.desktop.copyData.size(), 2u);
    EXPECT_EQ(t.desktop.copyData[0].window, cad);
    EXPECT_EQ(t.desktop.copyData[0].buffer[0], 3);
    // Attaching keeps the connector's application in the module state.
    EXPECT_EQ(t.state.CadApp, t.connector.app);
    // 0x77 is the fake application's window, which the run asks to bring forward once after
    // attaching.
    EXPECT_EQ(t.desktop.foregroundRequests, std::vector<WindowHandle>{0x77});
    EXPECT_TRUE(t.messages.shown.empty());
}

// A default row switches every step off, so the creation log survives and nothing is sent to the
// CAD window.
TEST(RunCommand, AnEmptyRowOnlyAttachesAndWorks) {
    FakeContext t;
    t.state.CreationLog = {{11}, true};
    t.desktop.AddWindow("AutoCAD 2023", "AfxMDIFrame140u", 5);
    EXPECT_TRUE(RunCommand(t.ctx, FrameRow{}, Work(t)));
    EXPECT_EQ(t.log().calls, (Calls{"GetRunningApplication", "HWND", "ActiveDocument", "work"}));
    EXPECT_EQ(t.state.CreationLog.ids, std::vector<ObjectId>{11});
    EXPECT_TRUE(t.desktop.copyData.empty());
}

// When IsRunning answers false, the run returns false before any host call or message, and the
// state is left untouched.
TEST(RunCommand, DoesNothingAtAllWhenTheHostIsNotRunning) {
    FakeContext t;
    t.connector.running = false;
    t.state.CreationLog = {{11}, true};
    EXPECT_FALSE(RunCommand(t.ctx, FullRow(ErrorPolicy::Reporting), Work(t)));
    EXPECT_TRUE(t.log().calls.empty());
    EXPECT_TRUE(t.messages.shown.empty());
    EXPECT_EQ(t.state.CreationLog.ids, std::vector<ObjectId>{11});
}

// Not installed makes IsRunning throw, and the other rows make an attach call throw; each is shown
// once with the Stop icon and the tool's caption, the run returns false, and the work is never
// called.
TEST(RunCommand, FailuresBeforeTheWorkAreReportedEvenInQuietCommands) {
    struct Case {
        const char* name;
        bool installed;
        const char* failing;
    };
    const Case cases[] = {
        {"host not installed", false, ""},
        {"host gone before attaching", true, "GetRunningApplication"},
        {"no active document", true, "ActiveDocument"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeContext t;
        t.connector.installed = c.installed;
        // The empty entry of the first row matches no logged call, since every logged name is
        // non-empty.
        t.log().failing = {c.failing};
        EXPECT_FALSE(RunCommand(t.ctx, FullRow(ErrorPolicy::Quiet), Work(t)));
        ASSERT_EQ(t.messages.shown.size(), 1u);
        EXPECT_EQ(t.messages.shown[0].icon, MessageIcon::Stop);
        EXPECT_EQ(t.messages.shown[0].caption, kApplicationTitle);
        EXPECT_EQ(std::count(t.log().calls.begin(), t.log().calls.end(), "work"), 0);
    }
}

// The run returns true in each row because attaching succeeded, SNAPMODE ends at 1 and the last
// call is the escape, whichever call or work failed; only Reporting rows show the failure, with an
// OK-only Stop box.
TEST(RunCommand, RestoresSnapAndEscapesOnEveryPathAndFollowsTheErrorPolicy) {
    struct Case {
        const char* name;
        ErrorPolicy errors;
        const char* workFailure;
        const char* failingCall;
        int reports;
    };
    const Case cases[] = {
        {"quiet, work fails", ErrorPolicy::Quiet, "pick cancelled", "", 0},
        {"reporting, work fails", ErrorPolicy::Reporting, "pick cancelled", "", 1},
        {"quiet, escape first fails", ErrorPolicy::Quiet, nullptr, "SendCommand ESC", 0},
        {"reporting, snap read fails", ErrorPolicy::Reporting, nullptr, "Get SNAPMODE", 1},
        {"reporting, snap off fails", ErrorPolicy::Reporting, nullptr, "Set SNAPMODE 0", 1},
        {"reporting, clean run", ErrorPolicy::Reporting, nullptr, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeContext t;
        t.log().failing = {c.failingCall};
        EXPECT_TRUE(RunCommand(t.ctx, FullRow(c.errors), Work(t, c.workFailure)));
        // A failed "Set SNAPMODE 0" is logged but never stored, so the value stays 1 in that row
        // too.
        EXPECT_EQ(AsInt(t.doc().drawing.variables["SNAPMODE"]), 1);
        EXPECT_EQ(t.log().calls.back(), "SendCommand ESC");  // escape last, whatever happened
        ASSERT_EQ(static_cast<int>(t.messages.shown.size()), c.reports);
        if (c.reports == 1) {
            EXPECT_EQ(t.messages.shown[0].icon, MessageIcon::Stop);
            EXPECT_EQ(t.messages.shown[0].caption, kApplicationTitle);
            EXPECT_EQ(t.messages.shown[0].buttons, MessageButtons::Ok);
        }
    }
}

// Under Quiet, only the Gone and Busy kinds are shown; Reporting shows every kind, each with the
// HostError's own text.
TEST(RunCommand, QuietCommandsStillReportALostOrBusyHost) {
    struct Case {
        HostErrorKind kind;
        int quietReports;
    };
    const Case cases[] = {
        {HostErrorKind::Failed, 0},    {HostErrorKind::Cancelled, 0}, {HostErrorKind::InvalidCall, 0},
        {HostErrorKind::Gone, 1},      {HostErrorKind::Busy, 1},
    };
    for (const Case& c : cases) {
        for (ErrorPolicy errors : {ErrorPolicy::Quiet, ErrorPolicy::Reporting}) {
            // Combines both enum values into one number so each pair gets a distinct trace, as
            // long as the policy values stay below 10.
            SCOPED_TRACE(static_cast<int>(c.kind) * 10 + static_cast<int>(errors));
            FakeContext t;
            // Designated initializers set only the policy, so every other step stays off.
            RunCommand(t.ctx, FrameRow{.errors = errors},
                       [&](CommandRun&) { throw HostError("the host's text", c.kind); });
            const int expected = errors == ErrorPolicy::Reporting ? 1 : c.quietReports;
            ASSERT_EQ(static_cast<int>(t.messages.shown.size()), expected);
            if (expected == 1) {
                EXPECT_EQ(t.messages.shown[0].text, "the host's text");
            }
        }
    }
}

// A conversion failure from outside the host layer is shown with its own message text.
TEST(RunCommand, ReportsTheTextOfAnyStandardException) {
    FakeContext t;
    RunCommand(t.ctx, FrameRow{.errors = ErrorPolicy::Reporting},
               [](CommandRun&) { throw base::ConversionError("'abc' is not a valid number"); });
    ASSERT_EQ(t.messages.shown.size(), 1u);
    EXPECT_EQ(t.messages.shown[0].text, "'abc' is not a valid number");
}

// The last escape fails while nothing else does; only the Reporting run shows that.
TEST(RunCommand, AFailedEscapeLastIsReportedOnlyByReportingCommands) {
    for (ErrorPolicy errors : {ErrorPolicy::Quiet, ErrorPolicy::Reporting}) {
        FakeContext t;
        FrameRow row{.escapeLast = true, .errors = errors};
        t.log().failing = {"SendCommand ESC"};
        RunCommand(t.ctx, row, Work(t));
        EXPECT_EQ(t.messages.shown.size(), errors == ErrorPolicy::Reporting ? 1u : 0u);
    }
}

// Stands for a new entity: only its Layer put is of interest.
struct Added {
    // The body does nothing: the layer effects the test checks are the CLAYER calls in the host
    // log and the messages shown.
    void SetLayer(const std::string&) {}
};

// What a quiet command leaves on the host is never swallowed: a current layer the host would not
// put back, whether the run's own NewEntities or its annotation writer's session put it back,
// and a locked layer, found before anything is written on it.
TEST(RunCommand, EvenQuietCommandsReportALayerTheyCouldNotPutBackOrWriteOn) {
    // The factory On calls to make each new entity.
    const auto add = [] { return std::make_shared<Added>(); };
    // Two routes to adding on layer T: the run's own NewEntities, and the session of the
    // annotation writer's target.
    const std::function<void(CommandRun&)> works[] = {
        [&](CommandRun& run) {
            NewEntities adding(*run.doc, run.app);
            adding.On("T", add);
        },
        [&](CommandRun& run) {
            const WriterTarget target = TargetOf(run);
            target.session->Adding(target.doc).On("T", add);
        },
    };
    for (const auto& work : works) {
        FakeContext t;
        t.doc().drawing.layers = {"0", "T"};
        // Putting CLAYER back to "0" fails, so each route must end with a message that starts with
        // kLayerNotRestored.
        t.log().failing = {"Set CLAYER 0"};
        RunCommand(t.ctx, FrameRow{}, work);
        ASSERT_EQ(t.messages.shown.size(), 1u);
        EXPECT_EQ(t.messages.shown[0].icon, MessageIcon::Stop);
        // rfind from position 0 matches only at the start, so this checks a prefix.
        EXPECT_EQ(t.messages.shown[0].text.rfind(kLayerNotRestored, 0), 0u) << t.messages.shown[0].text;

        // A second context where T is locked: the lock is reported by name, and CLAYER is never
        // set to T.
        FakeContext locked;
        locked.doc().drawing.layers = {"0", "T"};
        locked.doc().drawing.lockedLayers = {"T"};
        RunCommand(locked.ctx, FrameRow{}, work);
        ASSERT_EQ(locked.messages.shown.size(), 1u);
        EXPECT_NE(locked.messages.shown[0].text.find("「T」はロックされている"), std::string::npos)
            << locked.messages.shown[0].text;
        EXPECT_EQ(std::ranges::count(locked.log().calls, "Set CLAYER T"), 0);
    }
}

// ShowMessage uses no icon and an OK button, then fetches the host window through HWND and asks
// for it to come forward a second time.
TEST(CommandRun, ShowMessageUsesAnOkBoxThenBringsTheHostForward) {
    FakeContext t;
    RunCommand(t.ctx, FrameRow{}, [](CommandRun& run) {
        run.ShowMessage("境界を作成できません．", "Acad_Orvik");
    });
    ASSERT_EQ(t.messages.shown.size(), 1u);
    EXPECT_EQ(t.messages.shown[0].text, "境界を作成できません．");
    EXPECT_EQ(t.messages.shown[0].caption, "Acad_Orvik");
    EXPECT_EQ(t.messages.shown[0].icon, MessageIcon::None);
    EXPECT_EQ(t.messages.shown[0].buttons, MessageButtons::Ok);
    EXPECT_EQ(t.log().calls.back(), "HWND");
    EXPECT_EQ(t.desktop.foregroundRequests.size(), 2u);  // attach, then after the message
}

}  // namespace
}  // namespace orvik::host
