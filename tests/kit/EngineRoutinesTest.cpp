// The host routines on the embedded engine, as the commands use them.
#include <gtest/gtest.h>

#include "cad/Engine.h"
#include "kit/HostRoutines.h"
#include "tests/support/MemoryDesktop.h"
#include "tests/support/RecordingMessageSink.h"

namespace orvik::host {
namespace {

// The engine is declared first, so the connector and document taken from it are built after it;
// ctx holds references to the members above it and must stay after them.
struct OnEngine {
    cad::Engine engine;
    std::shared_ptr<IHostConnector> connector = engine.Connector();
    MemoryDesktop desktop;
    RecordingMessageSink messages;
    settings::ToolSettings settings;
    ModuleState state;
    CommandContext ctx{*connector, desktop, messages, settings, state};
    std::shared_ptr<IDocument> doc = engine.Application()->ActiveDocument();
};

// Only SSTEMP_ numbers count, in any case: from 2 and 5 the next is 6, and MYSET_9 is ignored. The
// set is deleted when it leaves scope, taking the count from 4 back to 3.
TEST(EngineRoutines, TempSetNumberingCountsOnlyThePrefixInAnyCase) {
    OnEngine t;
    for (const char* name : {"SSTEMP_2", "ssTemp_5", "MYSET_9"}) t.doc->SelectionSets()->Add(name);
    {
        TempSelectionSet set(*t.doc);
        EXPECT_EQ(set->Name(), "SSTEMP_6");
        EXPECT_EQ(t.doc->SelectionSets()->Count(), 4);
    }
    EXPECT_EQ(t.doc->SelectionSets()->Count(), 3);
}

// An existing layer is matched in any case and nothing is added; the result is true for the
// existing H_TEXT and false for H_HEN, which is created.
TEST(EngineRoutines, EnsureLayerMatchesAnyCaseAndMakesTheMatchCurrent) {
    OnEngine t;
    t.doc->Layers()->Add("H_TEXT");
    const int layers = t.doc->Layers()->Count();
    EXPECT_TRUE(EnsureLayer(*t.doc, "h_text", true));
    EXPECT_EQ(t.doc->Layers()->Count(), layers);
    // The routine sets CLAYER to "h_text"; the host reports the layer's own spelling.
    EXPECT_EQ(AsText(t.doc->GetVariable("CLAYER")), "H_TEXT");
    EXPECT_FALSE(EnsureLayer(*t.doc, "H_HEN", false));
    EXPECT_EQ(t.doc->Layers()->Count(), layers + 1);
}

// 0 on an empty drawing, the newest line's id afterwards, and no selection set is left behind.
TEST(EngineRoutines, LastEntityIdFollowsTheDrawing) {
    OnEngine t;
    EXPECT_EQ(LastEntityId(*t.doc), 0);
    t.doc->ModelSpace()->AddLine({0, 0, 0}, {1, 0, 0});
    const auto second = t.doc->ModelSpace()->AddLine({0, 1, 0}, {1, 1, 0});
    EXPECT_EQ(LastEntityId(*t.doc), second->ObjectID());
    EXPECT_EQ(t.doc->SelectionSets()->Count(), 0);
}

// Makes each of the first five host calls fail in turn; whichever one fails, AUNITS ends back at
// 2, and when the read succeeds ANGBASE comes back as 30 degrees in radians.
TEST(EngineRoutines, ReadAngleSettingsRestoresAunitsWhateverCallFails) {
    for (long k = 1; k <= 5; ++k) {
        OnEngine t;
        t.doc->SetVariable("AUNITS", std::int16_t{2});
        t.doc->SetVariable("ANGBASE", 30.0);
        t.engine.FailAtCall(k);
        try {
            const AngleSettings angles = ReadAngleSettings(*t.doc);
            EXPECT_NEAR(angles.angBase, 30 * 3.14159265358979323846 / 180, 1e-12);
        } catch (const HostError&) {
        }
        // Failures are switched off before the check, so reading AUNITS cannot itself fail.
        t.engine.FailAtCall(0);
        EXPECT_EQ(AsInt(t.doc->GetVariable("AUNITS")), 2) << "host call " << k << " failed";
    }
}

// With the ESC already run, the wait finds the host quiescent after a single sleep of the given
// 100.
TEST(EngineRoutines, WaitForHostIdleReturnsOnceTheSentCommandHasRun) {
    OnEngine t;
    auto app = t.engine.Application();
    t.doc->SendCommand("\x1b");
    WaitForHostIdle(t.ctx, *app, 100);
    EXPECT_TRUE(app->GetGcadState()->IsQuiescent());
    EXPECT_EQ(t.desktop.sleeps, std::vector<int>{100});
}

}  // namespace
}  // namespace orvik::host
