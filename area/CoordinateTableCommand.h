// 座標求積: traces a region as 自動 does, names its vertices K1, K2, … in the drawing (or takes
// the names SIMA読込 drew there), writes each side's length beside it (with boundaryLengths, as
// 長さ記入 does) and places the coordinate area table the way the area table is placed.
#pragma once

#include <functional>

#include "area/AreaTable.h"
#include "kit/CommandFrame.h"
#include "kit/OutlineTrace.h"

namespace orvik {

// The placed table and the traced outline it was computed from (drawing units).
using CoordinateTableObserver = std::function<void(const AreaTable&, const TracedOutline&)>;

// Answers: a point inside the region, then the table's top-left corner (the INSERT). The column
// widths are the settings' coordinateWidths as typed (ReadCoordinateTableWidths); with arcRows
// or a landCategory each arc side adds its row 弓形; with a landCategory it ends with the
// registry's 地積. Corners that stand on SIMA読込's points keep their identity
// (TakeSimaIdentity), a 画地名 inside the outline becomes the table's title, and the table's
// first text carries its corners as a survey record (CoordinateTableRecord). onPlaced hears of
// the table once it is placed.
void CoordinateTableClick(host::CommandContext& ctx, const CoordinateTableObserver& onPlaced = {});

}  // namespace orvik
