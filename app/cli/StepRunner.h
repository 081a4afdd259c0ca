// Runs the steps of one command line on an open drawing.
#pragma once

#include <ostream>
#include <vector>

#include "app/cli/Arguments.h"
#include "app/CommandSteps.h"
#include "app/cli/TableCsv.h"
#include "area/AreaCrossCheck.h"
#include "area/SimaFile.h"
#include "cad/Engine.h"
#include "settings/ToolSettings.h"

namespace orvik::app::cli {

// What one step did, for the cross-check lines and the run's report.
struct StepRecord {
    std::string label;    // "step N (WORD)"
    std::string command;  // English name
    std::vector<StepTriangle> triangles;
    std::vector<AreaCrossCheck> checks;
    std::vector<std::string> messages;  // "CAPTION: TEXT"
};

struct StepsReport {
    bool failed = false;  // a step showed a message, failed, left answers unused or missed triangles of an outline
    bool unanswered = false;  // a step asked for more answers than it was given; no later step ran
    std::vector<StepRecord> steps;
};

// Runs the steps in order on the engine's drawing with one settings record and one program
// state, as the tool window would run the clicks. Each step's answers are its operator's
// queue; an answer left over is reported on err. A prompt that finds the queue empty is
// cancelled, named on err, and ends the run. Message boxes go to err as "CAPTION: TEXT". A step
// whose check misses triangles of a traced outline fails the run (but for 作成 of picked
// numbers), with a line on err. A SIMA
// file is drawn before the first step (a message it shows makes the run failed).
StepsReport RunSteps(cad::Engine& engine, settings::ToolSettings& settings,
                     const std::vector<Step>& steps, std::ostream& err, const SimaFile* sima = nullptr);

}  // namespace orvik::app::cli
