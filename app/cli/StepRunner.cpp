/*
 * Drives the steps as scripted clicks. Each step gets a ScriptedOperator filled from its answers
 * and runs its command against one shared CommandContext. While the command runs, the hooks fill
 * that step's StepRecord with triangles and cross-checks. All messages go through one
 * StreamMessageSink: its count before and after a step decides failure, and its newest entries
 * become the step's messages. The engine's running flag is set at the start, and its operator is
 * cleared at the end.
 */
#include "app/cli/StepRunner.h"

#include <algorithm>
#include <exception>

#include "app/PromptText.h"
#include "app/cli/StreamMessageSink.h"
#include "area/SimaImport.h"
#include "base/Text.h"
#include "cad/Operator.h"
#include "kit/ModuleState.h"
#include "kit/NullDesktop.h"

namespace orvik::app::cli {

namespace {

// Answers are queued in the order they were typed, so the first prompt takes the first answer.
std::shared_ptr<cad::ScriptedOperator> OperatorFor(const Step& step) {
    auto op = std::make_shared<cad::ScriptedOperator>();
    for (const Answer& a : step.answers) {
        switch (a.kind) {
            case Answer::Kind::Point: op->Point(a.x1, a.y1); break;
            case Answer::Kind::Window: op->Window(a.x1, a.y1, a.x2, a.y2); break;
            case Answer::Kind::Crossing: op->Crossing(a.x1, a.y1, a.x2, a.y2); break;
            case Answer::Kind::All: op->All(); break;
            case Answer::Kind::Cancel: op->Cancel(); break;
        }
    }
    return op;
}

const char* WhatIsAsked(cad::PickRequest request) {
    switch (request) {
        case cad::PickRequest::kPoint: return "a point";
        case cad::PickRequest::kEntity: return "a point on an entity";
        case cad::PickRequest::kSide: return "a point on a side";
        case cad::PickRequest::kSelection: return "a selection";
    }
    return "an answer";
}

// Whether a check names an outline some of whose triangles were not found.
bool LeavesOutTriangles(const std::vector<AreaCrossCheck>& checks) {
    return std::any_of(checks.begin(), checks.end(), [](const AreaCrossCheck& c) { return !c.missing.empty(); });
}

// 作成 of the numbers the user picked: a table of part of a lot is what was asked for.
bool TabulatesPickedNumbers(const CommandStep& command, const settings::ToolSettings& settings) {
    return command.button == ControlId::Button3 && !settings.allData;
}

}  // namespace

StepsReport RunSteps(cad::Engine& engine, settings::ToolSettings& settings,
                     const std::vector<Step>& steps, std::ostream& err, const SimaFile* sima) {
    StepsReport report;
    engine.SetRunning(true);
    host::NullDesktop desktop;
    StreamMessageSink messages(err);
    host::ModuleState state;
    std::shared_ptr<host::IHostConnector> connector = engine.Connector();
    host::CommandContext ctx{*connector, desktop, messages, settings, state};
    StepHooks hooks;
    // Reserving every record up front means push_back never reallocates, so the pointer current,
    // which the hooks use, never dangles.
    report.steps.reserve(steps.size());  // current stays valid
    StepRecord* current = nullptr;
    // Both hooks write to whatever current points at, and the loop sets current before each
    // command runs.
    hooks.onCrossCheck = [&](const AreaCrossCheck& check) { current->checks.push_back(check); };
    hooks.onTriangles = [&](const std::vector<StepTriangle>& triangles) {
        current->triangles.insert(current->triangles.end(), triangles.begin(), triangles.end());
    };

    if (sima) {
        SimaImportClick(ctx, *sima);
        // The import's messages stay in the sink's count, so the first step's shownBefore starts
        // after them and no step record holds them.
        report.failed = messages.Count() != 0;
    }
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const Step& step = steps[i];
        const CommandStep& command = *step.command;
        const std::string label = "step " + std::to_string(i + 1) + " (" + step.typed + ")";
        report.steps.push_back({label, std::string(command.name), {}, {}, {}});
        current = &report.steps.back();
        auto op = OperatorFor(step);
        engine.SetOperator(op);
        int shownBefore = messages.Count();
        try {
            command.run(ctx, hooks);
        } catch (const std::exception& e) {
            // Commands stop their failures at the frame; anything else is a fault of ours.
            err << "orvik: " << label << " failed: " << e.what() << std::endl;
            report.failed = true;
        }
        if (messages.Count() != shownBefore) report.failed = true;
        // Missing triangles fail the run, except for 作成 with allData off, where a table of only
        // part of a lot was asked for.
        if (LeavesOutTriangles(current->checks) && !TabulatesPickedNumbers(command, settings)) {
            err << "orvik: " << label << ": triangles of a traced outline are missing (see its cross-check)" << std::endl;
            report.failed = true;
        }
        // The sink's messages after position shownBefore are exactly those this step showed.
        current->messages.assign(messages.Shown().begin() + shownBefore, messages.Shown().end());
        if (op->Remaining() > 0) {
            err << "orvik: " << label << ": " << op->Remaining() << " answer"
                << (op->Remaining() == 1 ? " was" : "s were") << " not asked for" << std::endl;
            report.failed = true;
        }
        if (const auto& missing = op->Unanswered()) {
            err << "orvik: " << label << ": no answer for " << WhatIsAsked(missing->first) << " at the prompt \""
                << base::TrimSpaceAndControls(JapanesePrompt(missing->second)) << "\"" << std::endl;
            report.unanswered = true;
            // A step that ran out of answers ends the loop; the later steps neither run nor get
            // records.
            break;
        }
    }
    engine.SetOperator(nullptr);
    return report;
}

}  // namespace orvik::app::cli
