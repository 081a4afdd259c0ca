// Which command each button of the tool window runs, and how the command line names it: one
// table that both windows and the command line run their commands through. A command runs with
// hooks that tell the caller of the triangles it made, the tables it placed and the
// cross-check of each split and table.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/Controls.h"
#include "area/AreaCrossCheck.h"
#include "area/AreaTable.h"
#include "kit/CommandFrame.h"

namespace orvik::app {

// A triangle a step split, numbered or tabulated: its number text (empty when it got none),
// its sides in metres and its area in m² from its coordinates or its record's exact sides.
struct StepTriangle {
    std::string number;
    double a = 0;
    double b = 0;
    double c = 0;
    double area = 0;
};

struct StepHooks {
    std::function<void(const std::vector<StepTriangle>&)> onTriangles;
    AreaTableObserver onTablePlaced;  // area tables (作成) and coordinate tables (座標求積)
    // The table's area against the coordinates' after each split and each area table placed.
    std::function<void(const AreaCrossCheck&)> onCrossCheck;
};

struct CommandStep {
    ControlId button;          // the tool window's button; its caption names the step too
    std::string_view name;     // English name on the command line
    std::string_view answers;  // the answers its prompts take, for orvik --help
    void (*run)(host::CommandContext&, const StepHooks&);

    std::string_view Caption() const { return Row(button).caption; }
};

std::span<const CommandStep> CommandSteps();

// The step of a button; null for a control that runs none.
const CommandStep* FindCommandStep(ControlId button);

// The step of an English name (any letter case) or a caption; null when none.
const CommandStep* FindCommandStep(std::string_view word);

}  // namespace orvik::app
