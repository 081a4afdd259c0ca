// Closed-region split: the host traces the outline around a picked point (kit/OutlineTrace), the polygon is cut
// into triangles by ear cutting that prefers the corner nearest to 60°, the cuts are drawn as
// side lines and every triangle is annotated.
#pragma once

#include <functional>
#include <span>
#include <vector>

#include "geom/Records.h"
#include "geom/RegionTriangulation.h"
#include "kit/CommandFrame.h"
#include "kit/OutlineTrace.h"

namespace orvik {

// A finished split: the traced outline, the bulge of each outline side (the host keeps an arc
// of the boundary as one side with its bulge; the triangles use its chord) and the triangles in
// numbering order.
struct RegionSplitResult {
    std::vector<TAcadPoint> outline;
    std::vector<double> bulges;
    std::vector<TAcadTriangle> triangles;
};

// What a caller asks of a split besides the drawing: to hear of each finished one, while the
// command still has the host.
struct RegionSplitOptions {
    std::function<void(host::CommandRun&, const RegionSplitResult&)> onSplit;
};

// The work after the pick: trace the boundary around pick, split it, draw the cuts and the
// chords of arc sides and, when annotate, write lengths and numbers.
void SplitRegion(host::CommandRun& run, const TAcadPoint& pick, bool annotate,
                 const RegionSplitOptions& options = {});

}  // namespace orvik
