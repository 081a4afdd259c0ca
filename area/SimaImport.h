// SIMA読込 (--sima): the parcels and points of a SIMA file drawn in survey axes.
#pragma once

#include "area/SimaFile.h"
#include "kit/CommandFrame.h"

namespace orvik {

// Draws every parcel's sides as lines on the side-line layer (a side two parcels share once; an
// open 画地 without a closing side), every point's name (its number when it has none) up and
// right of it on the text layer, as 座標求積 names vertices, and every 画地名 (its 画地番号 when it
// has none) inside its parcel (beside the first side of an open one): X (north) is the drawing's y, Y (east) its x, metres
// times the scale divisor. A point of no parcel gets its name only. Each point name carries the
// point's survey record and each 画地名 its parcel's (records/SurveyRecord.h), so that 座標求積
// and SIMA保存 keep the file's numbers, names and heights. The file's notes go to the prompt
// line. The settings are checked before anything is drawn.
void SimaImportClick(host::CommandContext& ctx, const SimaFile& file);

}  // namespace orvik
