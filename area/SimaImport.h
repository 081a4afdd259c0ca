// SIMA読込 (--sima): the parcels and points of a SIMA file drawn in survey axes.
#pragma once

#include "area/SimaFile.h"
#include "kit/CommandFrame.h"

namespace orvik {

// Draws every parcel's sides as lines on the side-line layer (a side two parcels share once)
// and every point's name up and right of it on the text layer, as 座標求積 names vertices: X
// (north) is the drawing's y, Y (east) its x, metres times the scale divisor. A point of no
// parcel gets its name only. The settings are checked before anything is drawn.
void SimaImportClick(host::CommandContext& ctx, const SimaFile& file);

}  // namespace orvik
