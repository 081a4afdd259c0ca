// The outline of a closed region around a picked point, as the host's BOUNDARY traces it.
#pragma once

#include <vector>

#include "geom/Records.h"
#include "kit/CommandFrame.h"

namespace orvik {

// A traced boundary: its vertices and the bulge of each side (0 for a straight one).
struct TracedOutline {
    std::vector<TAcadPoint> points;
    std::vector<double> bulges;
};

// The outline around pick as the host's BOUNDARY traces it (the temporary polyline erased; the
// bulges cost one host call per vertex); empty, after the message, when no boundary could be
// made; also empty when the boundary is not a polyline.
TracedOutline TraceRegionOutline(host::CommandRun& run, const TAcadPoint& pick);

}  // namespace orvik
