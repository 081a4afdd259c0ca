// 作成 (Button3): the area table of the drawing's numbered triangles, drawn into a temporary
// block, placed by the user with the host's INSERT, exploded into plain lines and texts.
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "area/AreaTableLayout.h"
#include "kit/CommandFrame.h"

namespace orvik {

// Receives each table the user has placed, with the cell texts as drawn.
using AreaTableObserver = std::function<void(const AreaTable&)>;

// Draws the table of the sorted records into a new block Orvik_N, lets the user place it
// (INSERT, then waiting until the host is idle), explodes the placed reference and deletes the
// definition, also when a host call fails on the way. Returns the table when it was placed.
std::optional<AreaTable> BuildAreaTable(host::CommandRun& run,
                                        const std::vector<AreaRecord>& sortedRecords,
                                        const AreaTableSettings& settings, std::span<const TableArc> arcs = {});

// Draws a computed table (the area table or another of its form) into a new block Orvik_N and
// places it as BuildAreaTable does. False when the user placed nothing.
bool PlaceTable(host::CommandRun& run, const AreaTable& table, const AreaTableSettings& settings);

// The settings' tsuboRow adds the row 坪 under 面積, a landCategory the row 地積, arcRows (or a
// landCategory) a row 弓形 for each arc of a traced outline along a listed triangle's side.
void Button3Click(host::CommandContext& ctx);
// The same, telling onPlaced about the table once it is placed, with the lot records of its
// texts (the command line keeps them).
void Button3Click(host::CommandContext& ctx, const AreaTableObserver& onPlaced);

}  // namespace orvik
