// The fault sweep over a small command that uses every step of the frame and the host routines.
#include "tests/support/FaultSweep.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cad/Engine.h"
#include "kit/SegmentPick.h"

namespace orvik::host {
namespace {

// Draws a copy of the picked side on the side layer, two units up.
void CopySide(CommandContext& ctx, ErrorPolicy errors) {
    // Every optional frame step is switched on, so the sweep has a host call to fail at in each of
    // them. The errors policy is passed straight through, so the two tests at the end can run this
    // same command under both policies.
    FrameRow row{.reset = true, .cancel = 1, .escapeFirst = true, .snapOff = true,
                 .escapeLast = true, .errors = errors};
    RunCommand(ctx, row, [&](CommandRun& run) {
        ReadAngleSettings(*run.doc);
        EnsureLayer(*run.doc, ctx.settings.sideLayer, false);
        {
            // The guard sits in its own block, so its set is deleted before the pick. The sweep
            // can then see whether a fault during Clear or Select still leaves the set behind.
            TempSelectionSet set(*run.doc);
            set->Clear();
            set->Select(kSelectAll, std::nullopt, std::nullopt, SelectionFilter{});
        }
        // The pick takes the single scripted point (10,5), which lies on the polyline's second
        // segment from (10,0) to (10,10). The closing segment is 3.5 away, so the copy runs from
        // (10,2) to (10,12).
        const PickedSegment side = PickSegment(*run.doc, "辺を選択");
        if (!side.ok) return;
        const double up = 2;
        auto line = run.doc->ModelSpace()->AddLine(
            {double(side.start.x), double(side.start.y) + up, 0},
            {double(side.end.x), double(side.end.y) + up, 0});
        line->SetLayer(ctx.settings.sideLayer);
        // Throwing here, instead of returning, sends a mismatch through RunCommand's error path
        // like any failed host call.
        if (LastEntityId(*run.doc) != line->ObjectID()) throw HostError("not the last entity");
        run.BringHostToFront();
    });
}

testing::FaultSweep Sweep(ErrorPolicy errors) {
    testing::FaultSweep sweep;
    // This is a factory rather than a single engine, so each run that calls it gets the same
    // one-polyline drawing afresh.
    sweep.makeEngine = [] {
        cad::Drawing drawing;
        cad::AddLwPolyline(drawing, {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}, {}, true);
        return std::make_unique<cad::Engine>(std::move(drawing));
    };
    sweep.prepare = [](testing::SweepRun& run) {
        auto op = std::make_shared<cad::ScriptedOperator>();
        op->Point(10, 5);
        run.engine.SetOperator(op);
    };
    sweep.command = [errors](CommandContext& ctx) { CopySide(ctx, errors); };
    sweep.errors = errors;
    sweep.check = [](testing::SweepRun& run) {
        // Only for k equal to zero is the drawing checked: the polyline plus the copied line make
        // two entities.
        if (run.k != 0) return;
        EXPECT_EQ(run.engine.GetDrawing().entities.size(), 2u) << "the clean run draws one line";
    };
    return sweep;
}

// Commands with the faults the sweep exists for: state put back on the normal path only.
void SnapBackOnlyWhenAllGoesWell(CommandContext& ctx) {
    // SNAPMODE is put back only if Regen returns normally. A fault in Regen leaves snap off, which
    // is the leftover the test expects the sweep to report.
    RunCommand(ctx, FrameRow{}, [](CommandRun& run) {
        const Variable saved = run.doc->GetVariable("SNAPMODE");
        run.doc->SetVariable("SNAPMODE", std::int16_t{0});
        run.doc->Regen(0);
        run.doc->SetVariable("SNAPMODE", saved);
    });
}

// The set is deleted only if Select and Count both succeed, so a fault in either leaves SSTEMP_1
// behind.
void SelectionSetDeletedOnlyWhenAllGoesWell(CommandContext& ctx) {
    RunCommand(ctx, FrameRow{}, [](CommandRun& run) {
        const auto set = run.doc->SelectionSets()->Add("SSTEMP_1");
        set->Select(kSelectAll, std::nullopt, std::nullopt, SelectionFilter{});
        set->Count();
        set->Delete();
    });
}

// The failures a sweep reports, caught instead of failing the calling test.
std::vector<std::string> SweepFailures(void (*command)(CommandContext&)) {
    // This reuses Sweep's engine and scripted pick but swaps in the faulty command and drops the
    // entity check. What gets collected is then only the sweep's own complaints.
    testing::FaultSweep sweep = Sweep(ErrorPolicy::Quiet);
    sweep.command = command;
    sweep.check = nullptr;
    ::testing::TestPartResultArray results;
    {
        // While this reporter lives, gtest failures raised on this thread go into results instead
        // of failing the test, and reading the results happens after its scope ends.
        const ::testing::ScopedFakeTestPartResultReporter reporter(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
        testing::RunFaultSweep(sweep);
    }
    std::vector<std::string> failures;
    for (int i = 0; i < results.size(); ++i) failures.push_back(results.GetTestPartResult(i).message());
    return failures;
}

TEST(FaultSweep, CatchesStateLeftBehindWhenACallFails) {
    struct Case {
        const char* name;
        void (*command)(CommandContext&);
        const char* complaint;
    };
    const Case cases[] = {
        {"SNAPMODE", SnapBackOnlyWhenAllGoesWell, "SNAPMODE not restored"},
        {"selection set", SelectionSetDeletedOnlyWhenAllGoesWell, "temporary selection set left"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::string> failures = SweepFailures(c.command);
        ASSERT_FALSE(failures.empty()) << "the sweep missed it";
        for (const std::string& failure : failures) {
            EXPECT_NE(failure.find(c.complaint), std::string::npos) << failure;
            // Each complaint must name the leftover state and contain "fails". A complaint from
            // the clean run, which lacks that word, would break this check.
            EXPECT_NE(failure.find("fails"), std::string::npos) << "only a faulted run: " << failure;
        }
    }
}

TEST(FaultSweep, QuietCommandRestoresEverythingAndStaysSilent) {
    EXPECT_GT(testing::RunFaultSweep(Sweep(ErrorPolicy::Quiet)), 10);
}

// This is the same command and check as the quiet test; only the error policy handed to the frame
// differs.
TEST(FaultSweep, ReportingCommandRestoresEverythingAndReportsAtMostOnce) {
    EXPECT_GT(testing::RunFaultSweep(Sweep(ErrorPolicy::Reporting)), 10);
}

}  // namespace
}  // namespace orvik::host
