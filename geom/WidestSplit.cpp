// The split that keeps triangles wide: the outline's triangulation with the largest smallest
// angle, as the region split's triangles and cuts.
#include "geom/RegionTriangulation.h"
#include "geom/WidestTriangulation.h"

namespace orvik {

RegionTriangulation TriangulateRegionWidest(std::span<const TAcadPoint> outline, double viewSize) {
    RegionTriangulation result;
    const auto split = WidestTriangulation(outline, 10 * viewSize);
    if (!split) return result;
    auto at = [&](int i) { return outline[static_cast<std::size_t>(i)]; };
    for (const auto& [i, j] : split->diagonals) result.cuts.push_back({at(i), at(j)});
    for (const auto& t : split->triangles) result.triangles.push_back({at(t[0]), at(t[1]), at(t[2])});
    result.ok = true;
    return result;
}

}  // namespace orvik
