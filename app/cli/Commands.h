// The window's commands as the command line names them.
#pragma once

#include <span>
#include <string>

#include "area/AreaCrossCheck.h"
#include "area/AreaTable.h"
#include "host/CommandFrame.h"

namespace orvik::app::cli {

// What the step runner wants to hear from a command besides its effects on the drawing.
struct StepHooks {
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
