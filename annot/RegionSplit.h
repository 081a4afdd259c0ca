// Closed-region split: the host traces the outline around a picked point, the polygon is cut
// into triangles by ear cutting that prefers the corner nearest to 60°, the cuts are drawn as
// side lines and every triangle is annotated.
#pragma once

#include <span>
#include <vector>

#include "geom/Records.h"
#include "host/CommandFrame.h"

namespace orvik {

// The triangles of one outline in the order made (the numbering order) and the cuts in the
// order drawn. ok is false when the pass limit was reached before three vertices were left;
// the triangles and cuts made until then are kept.
struct RegionTriangulation {
    std::vector<TAcadTriangle> triangles;
    std::vector<TAcadLine> cuts;
    bool ok = false;
};

// Whether the cut A–B may be made: its midpoint inside both polygons (even–odd, a ray of
// 10 × viewSize) and no edge of either crossed away from A and B.
bool IsValidDiagonal(const TAcadPoint& a, const TAcadPoint& b, std::span<const TAcadPoint> working,
                     std::span<const TAcadPoint> outline, double viewSize);

// Ear cutting of an outline polygon with the pass limit 4 × n.
RegionTriangulation TriangulateRegion(std::span<const TAcadPoint> outline, double viewSize);

// The work after the pick: trace the boundary around pick, split it, draw the cuts and, when
// annotate, write lengths and numbers.
void SplitRegion(host::CommandRun& run, const TAcadPoint& pick, bool annotate);

}  // namespace orvik
