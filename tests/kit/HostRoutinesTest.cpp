/*
 * Tests the host helper routines against a fake document that records each host call as a string
 * in `drawing.log.calls` and refuses any call whose text is in `log.failing`. The log serves both
 * as the check, for the order and number of calls, and as the way faults are injected. Refused
 * calls still appear in it, so retries can be counted. Most tests share one pattern: a case table,
 * a fresh fake per case, then a comparison of the fake's sets, layers, variables or log with what
 * the case expects.
 */
#include "kit/HostRoutines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numbers>

#include "tests/kit/FakeContext.h"

namespace orvik::host {
namespace {

using test::FakeContext;
using test::FakeDocument;

// Lists the names in the fake's own set order, so a test can check both which sets are left and
// that nothing extra is.
std::vector<std::string> SetNames(FakeDocument& doc) {
    std::vector<std::string> names;
    for (const auto& s : doc.drawing.sets) names.push_back(s->Name());
    return names;
}

void AddSets(FakeDocument& doc, const std::vector<std::string>& names) {
    for (const std::string& name : names) doc.SelectionSets()->Add(name);
}

// Only names of the form SSTEMP_ followed by digits, in any letter case, count; the new number is
// the highest plus one. For example, SSTEMP_2 and ssTemp_5 give SSTEMP_6, and SSTEMP_007 reads as
// 7 and gives SSTEMP_8. An empty, signed, lettered or prefixed suffix is ignored, and so is one
// too long to read. SSTEMP_2147483647 still gives 2147483648, so the next number is not capped at
// a 32-bit int.
TEST(GetTempSelectionSet, NumbersAfterTheHighestTempSetInAnyLetterCase) {
    struct Case {
        std::vector<std::string> existing;
        std::string added;
    };
    const Case cases[] = {
        {{}, "SSTEMP_1"},
        {{"SSTEMP_2", "ssTemp_5", "MYSET_9"}, "SSTEMP_6"},
        {{"MYSET_9", "SSTEMP9"}, "SSTEMP_1"},
        {{"SSTEMP_x"}, "SSTEMP_1"},
        {{"SSTEMP_"}, "SSTEMP_1"},
        {{"SSTEMP_3a", "SSTEMP_-4"}, "SSTEMP_1"},
        {{"SSTEMP_007"}, "SSTEMP_8"},
        {{"XSSTEMP_9"}, "SSTEMP_1"},
        {{"SSTEMP_99999999999999999999999"}, "SSTEMP_1"},
        {{"SSTEMP_2147483647"}, "SSTEMP_2147483648"},
    };
    for (const Case& c : cases) {
        FakeDocument doc;
        AddSets(doc, c.existing);
        const auto set = GetTempSelectionSet(doc);
        EXPECT_EQ(set->Name(), c.added) << ::testing::PrintToString(c.existing);
        // Each call adds exactly one set, whatever the existing names were.
        EXPECT_EQ(doc.drawing.sets.size(), c.existing.size() + 1);
    }
}

// The guard's set is named like any temp set and is deleted both at a normal scope end and while a
// HostError passes through the scope.
TEST(TempSelectionSet, IsDeletedWhenTheGuardEndsAlsoAfterAFailure) {
    FakeDocument doc;
    AddSets(doc, {"MINE"});
    {
        TempSelectionSet set(doc);
        EXPECT_EQ(set->Name(), "SSTEMP_1");
    }
    EXPECT_EQ(SetNames(doc), std::vector<std::string>{"MINE"});
    EXPECT_THROW(
        {
            TempSelectionSet set(doc);
            throw HostError("pick cancelled");
        },
        HostError);
    EXPECT_EQ(SetNames(doc), std::vector<std::string>{"MINE"});
}

// With every Delete refused, the guard calls Delete twice and then lets its destructor finish
// without throwing, leaving SSTEMP_1 in the drawing.
TEST(TempSelectionSet, ARefusedDeleteIsTriedOnceMoreAndNeverThrows) {
    FakeDocument doc;
    doc.drawing.log.failing = {"Delete SSTEMP_1"};
    int deleteCalls = 0;
    EXPECT_NO_THROW({ TempSelectionSet set(doc); });
    for (const auto& call : doc.drawing.log.calls) deleteCalls += call == "Delete SSTEMP_1";
    EXPECT_EQ(deleteCalls, 2);  // refused both times: the guard gives up without throwing
    EXPECT_EQ(SetNames(doc), std::vector<std::string>{"SSTEMP_1"});
}

// An existing layer is matched without regard to letter case and keeps its stored spelling, while
// a new layer is added with the caller's spelling. CLAYER takes the caller's spelling only when
// makeCurrent is true. For example, h_hen is added as h_hen, not H_HEN.
TEST(EnsureLayer, ComparesWithoutLetterCaseAndAddsWithTheCallersCase) {
    struct Case {
        std::string name;
        bool makeCurrent;
        bool existed;
        std::vector<std::string> layersAfter;
        std::string clayer;
    };
    const Case cases[] = {
        {"h_text", false, true, {"0", "H_TEXT"}, "0"},
        {"h_text", true, true, {"0", "H_TEXT"}, "h_text"},
        {"H_HEN", false, false, {"0", "H_TEXT", "H_HEN"}, "0"},
        {"h_hen", true, false, {"0", "H_TEXT", "h_hen"}, "h_hen"},
        {"層", true, false, {"0", "H_TEXT", "層"}, "層"},
    };
    for (const Case& c : cases) {
        FakeDocument doc;
        doc.drawing.layers = {"0", "H_TEXT"};
        EXPECT_EQ(EnsureLayer(doc, c.name, c.makeCurrent), c.existed) << c.name;
        // The first host call must be a single FindItem with the caller's name, rather than a walk
        // over the layer list.
        EXPECT_EQ(doc.drawing.log.calls.front(), "Layers.FindItem " + c.name) << "looked up, not scanned";
        EXPECT_EQ(doc.drawing.layers, c.layersAfter) << c.name;
        EXPECT_EQ(AsText(doc.drawing.variables["CLAYER"]), c.clayer) << c.name;
    }
}

// A refused Select or a refused set creation gives 0, just like an empty drawing. A refused Delete
// still returns the found id, 9.
TEST(LastEntityId, GivesTheLastEntityOrZeroAndNeverLeavesItsSet) {
    struct Case {
        const char* name;
        std::vector<ObjectId> entities;
        std::string failing;
        ObjectId id;
    };
    const Case cases[] = {
        {"two entities", {5, 9}, "", 9},
        {"empty drawing", {}, "", 0},
        {"select refused", {5, 9}, "Select SSTEMP_1 4", 0},
        {"set not created", {5, 9}, "SelectionSets.Add SSTEMP_1", 0},
        {"delete refused", {5, 9}, "Delete SSTEMP_1", 9},
    };
    for (const Case& c : cases) {
        FakeDocument doc;
        doc.drawing.entities = c.entities;
        if (!c.failing.empty()) doc.drawing.log.failing = {c.failing};
        EXPECT_EQ(LastEntityId(doc), c.id) << c.name;
        if (c.failing.starts_with("Delete")) continue;  // refused twice: the set stays
        EXPECT_TRUE(doc.drawing.sets.empty()) << c.name;
    }
}

// The fake starts with AUNITS at 3. The log pins the order: AUNITS is saved, switched to 0, both
// angle variables are read, and then 3 is put back last.
TEST(ReadAngleSettings, ReadsInDegreesWithAunitsZeroAndPutsAunitsBack) {
    FakeDocument doc;
    const AngleSettings angles = ReadAngleSettings(doc);
    EXPECT_DOUBLE_EQ(angles.angBase, std::numbers::pi / 2);
    EXPECT_EQ(angles.angDir, 1);
    EXPECT_EQ(doc.drawing.log.calls,
              (std::vector<std::string>{"Get AUNITS", "Set AUNITS 0", "Get ANGBASE", "Get ANGDIR",
                                        "Set AUNITS 3"}));
}

// Every failing step, including the switch to 0 itself, must still leave AUNITS at 3. An ANGDIR
// holding text instead of a number must also raise HostError.
TEST(ReadAngleSettings, PutsAunitsBackWhenAReadFails) {
    for (const char* failing : {"Get ANGBASE", "Get ANGDIR", "Set AUNITS 0"}) {
        FakeDocument doc;
        doc.drawing.log.failing = {failing};
        EXPECT_THROW(ReadAngleSettings(doc), HostError) << failing;
        EXPECT_EQ(AsInt(doc.drawing.variables["AUNITS"]), 3) << failing;
    }
    FakeDocument wrongType;
    wrongType.drawing.variables["ANGDIR"] = std::string("CW");
    EXPECT_THROW(ReadAngleSettings(wrongType), HostError);
    EXPECT_EQ(AsInt(wrongType.drawing.variables["AUNITS"]), 3);
}

// The fake starts with SNAPMODE at 1, which is the value put back when the guard ends.
TEST(SnapOff, SwitchesSnapOffForItsLifeAndPutsTheSavedValueBack) {
    FakeDocument doc;
    {
        SnapOff snap(doc);
        EXPECT_EQ(AsInt(doc.drawing.variables["SNAPMODE"]), 0);
    }
    EXPECT_EQ(AsInt(doc.drawing.variables["SNAPMODE"]), 1);
}

TEST(SnapOff, ARefusedRestoreIsTriedOnceMoreAndNeverThrows) {
    // RefuseOnce rejects only the first restore to 1, so the second try succeeds. The always case
    // refuses both tries and shows the guard stops after two without throwing.
    struct RefuseOnce : FakeDocument {
        int refusals = 1;
        void SetVariable(const std::string& name, const Variable& value) override {
            if (name == "SNAPMODE" && AsInt(value) == 1 && refusals-- > 0) throw HostError("busy");
            FakeDocument::SetVariable(name, value);
        }
    } once;
    { SnapOff snap(once); }
    EXPECT_EQ(AsInt(once.drawing.variables["SNAPMODE"]), 1);

    FakeDocument always;
    always.drawing.log.failing = {"Set SNAPMODE 1"};
    EXPECT_NO_THROW({ SnapOff snap(always); });
    EXPECT_EQ(std::count(always.drawing.log.calls.begin(), always.drawing.log.calls.end(),
                         "Set SNAPMODE 1"),
              2);
}

// For busy polls N, the host state is asked N+1 times, with one sleep of the given interval and
// one message pump per ask. For busy 3, that means four of each.
TEST(WaitForHostIdle, SleepsAndHandlesWindowMessagesUntilTheHostIsQuiescent) {
    for (int busy : {0, 3}) {
        FakeContext t;
        t.connector.app->busyPolls = busy;
        WaitForHostIdle(t.ctx, *t.connector.app, 200);
        EXPECT_EQ(t.desktop.sleeps, std::vector<int>(busy + 1, 200));
        EXPECT_EQ(t.desktop.processMessagesCalls, busy + 1) << "the tool window stays responsive";
        EXPECT_EQ(t.log().calls, std::vector<std::string>(busy + 1, "GetGcadState"));
    }
}

// A 1000 ms limit at 200 ms steps allows five sleeps before the wait gives up with a Busy
// HostError whose text must contain the limit as searched for below.
TEST(WaitForHostIdle, GivesUpOnAHostThatStaysBusyWithAClearMessage) {
    FakeContext t;
    t.state.hostIdleLimitMs = 1000;
    t.connector.app->busyPolls = 1'000'000;
    try {
        WaitForHostIdle(t.ctx, *t.connector.app, 200);
        ADD_FAILURE() << "the wait did not end";
    } catch (const HostError& e) {
        EXPECT_EQ(e.kind(), HostErrorKind::Busy);
        EXPECT_NE(std::string(e.what()).find("1 秒"), std::string::npos) << e.what();
    }
    EXPECT_EQ(t.desktop.sleeps, std::vector<int>(5, 200));
}

// With the default limit and 100 ms steps, the total time slept must fall between two and ten
// minutes.
TEST(WaitForHostIdle, TheDefaultBoundLetsTheUserPickForMinutes) {
    FakeContext t;
    t.connector.app->busyPolls = 1'000'000;
    EXPECT_THROW(WaitForHostIdle(t.ctx, *t.connector.app, 100), HostError);
    const long long waited = 100LL * static_cast<long long>(t.desktop.sleeps.size());
    EXPECT_GE(waited, 2 * 60 * 1000);
    EXPECT_LE(waited, 10 * 60 * 1000);
}

// Attach must ask for the running application, then its window, then the active document, in that
// order. It also stores the application in the state and brings its window to the foreground.
TEST(Attach, StoresTheApplicationBringsItsWindowForwardAndTakesTheActiveDocument) {
    FakeContext t;
    const WindowHandle hostWindow = t.desktop.AddWindow("IJCAD 2023", "Afx:1:8:2", 9);
    t.connector.app->window = hostWindow;
    const CommandRun run = Attach(t.ctx);
    EXPECT_EQ(t.state.CadApp, t.connector.app);
    EXPECT_EQ(run.doc, t.connector.app->document);
    EXPECT_EQ(t.desktop.foreground, hostWindow);
    EXPECT_EQ(t.log().calls,
              (std::vector<std::string>{"GetRunningApplication", "HWND", "ActiveDocument"}));
}

}  // namespace
}  // namespace orvik::host
