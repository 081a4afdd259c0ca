// The window's commands as the command line names them.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "area/AreaCrossCheck.h"
#include "area/AreaTable.h"
#include "host/CommandFrame.h"

namespace orvik::app::cli {

// A triangle a step split, numbered or tabulated: its number text (empty when it got none),
// its sides in metres and its area in m² from its coordinates or its record's exact sides.
struct StepTriangle {
    std::string number;
    double a = 0;
    double b = 0;
    double c = 0;
    double area = 0;
};

// What the step runner wants to hear from a command besides its effects on the drawing.
struct StepHooks {
    std::function<void(const std::vector<StepTriangle>&)> onTriangles;
    AreaTableObserver onTablePlaced;
    // The table's area against the coordinates' after each split and each table placed.
    std::function<void(const AreaCrossCheck&)> onCrossCheck;
    bool widestSplit = false;  // 自動 and 分割 keep triangles wide
    bool tsuboRow = false;     // 作成 adds the row 坪
};

struct CommandEntry {
    const char* name;     // English name
    const char* caption;  // the button's caption
    const char* answers;  // the answers its prompts take, for --help
    void (*run)(host::CommandContext&, const StepHooks&);
};

std::span<const CommandEntry> Commands();

// Index into Commands() of an English name (case-insensitive) or a caption; -1 when none.
int FindCommand(const std::string& word);

}  // namespace orvik::app::cli
