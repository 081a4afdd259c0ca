// Triangles that cover the same ground.
#pragma once

#include <cstddef>
#include <span>
#include <utility>
#include <vector>

#include "geom/Records.h"

namespace orvik {

// The area two triangles share (either vertex order); 0 for a flat or non-finite second one.
Real TriangleOverlapArea(const TAcadTriangle& a, const TAcadTriangle& b);

// The pairs of triangles (indices, lower first, ascending) that share more than a millionth of
// the smaller one's area: a ground counted twice.
std::vector<std::pair<std::size_t, std::size_t>> OverlappingTriangles(std::span<const TAcadTriangle> triangles);

}  // namespace orvik
