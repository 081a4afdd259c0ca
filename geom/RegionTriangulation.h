// An outline polygon cut into triangles by diagonals inside it: by ear cutting that prefers the
// corner nearest to 60°, or as the triangulation whose smallest angle is largest.
#pragma once

#include <span>
#include <vector>

#include "geom/Records.h"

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

// The triangulation by valid diagonals whose smallest angle is largest, numbered so that
// neighbours mostly follow each other; ok is false when the outline has none.
RegionTriangulation TriangulateRegionWidest(std::span<const TAcadPoint> outline, double viewSize);

}  // namespace orvik
