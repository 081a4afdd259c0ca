// Triangles recovered from a drawing's segments: polylines as segments, and every three segments
// meeting end to end. Vertex order follows the segments and is never changed afterwards.
#pragma once

#include <span>
#include <vector>

#include "geom/DrawingRecords.h"
#include "geom/Records.h"

namespace orvik {

// Appends one line record per polyline edge (closed polylines: the closing edge last), polyline by
// polyline. A polyline without vertex records adds nothing and does not move the vertex cursor.
void PolylinesToSegments(std::vector<TAcadLineBlk>& lines, std::span<const TLwpBlk> polylines,
                         std::span<const TLwpEle> vertices);

// Every triangle whose sides are three segments meeting end to end: the first two share an end
// (Distance2D < 0.001), the third joins their other ends (SamePoint, 0.001). p1 is the shared end,
// p2 the other end of the lower-numbered segment, p3 that of the middle one; triangles come in
// the order of their segment indices (first, then second, then third). Ends with NaN or infinite
// coordinates never match. Uses an index over the segment ends.
std::vector<TAcadTriangle> CollectTriangles(std::span<const TAcadLine> segments);

// The same result by looking at every ordered triple of segments: the oracle for CollectTriangles.
std::vector<TAcadTriangle> CollectTrianglesReference(std::span<const TAcadLine> segments);

}  // namespace orvik
