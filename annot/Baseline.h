// Triangle from a baseline: two typed sides on a picked line, the side of the line chosen from
// the drawing or by the user, and the swap of the two sides on the last triangle built.
#pragma once

#include "geom/Records.h"
#include "kit/CommandFrame.h"

namespace orvik {

// Builds and annotates the triangle on S–E whose side a starts at the end nearer to R.
void BuildTriangleFromBaseline(host::CommandRun& run, const TAcadPoint& r, const TAcadPoint& s,
                               const TAcadPoint& e);

}  // namespace orvik
