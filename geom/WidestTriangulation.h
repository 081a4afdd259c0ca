// The triangulation of a simple polygon, by diagonals inside it, whose smallest angle is as
// large as possible (ties broken by the second smallest), numbered so that each triangle but
// where the order has to go back meets the one before it along a side.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "geom/Records.h"

namespace orvik {

struct IndexTriangulation {
    std::vector<std::array<int, 3>> triangles;  // vertex indices in the polygon's own turn
    std::vector<std::pair<int, int>> diagonals;  // each once, in the order first used
};

// The three angles of a triangle in radians (0 for a side of no length).
std::array<double, 3> TriangleAngles(const TAcadPoint& a, const TAcadPoint& b, const TAcadPoint& c);

// The smallest angle of any of the triangles, in radians; π when there are none.
double SmallestAngle(std::span<const TAcadTriangle> triangles);

// Dynamic programming over the polygon's vertex ranges, O(n³) time and O(n²) memory. A
// diagonal is valid when its midpoint lies inside (even–odd, a ray of rayLength) and it meets
// no side away from its ends. Nothing for fewer than three vertices or when no triangulation
// by valid diagonals exists (a self-crossing outline).
std::optional<IndexTriangulation> WidestTriangulation(std::span<const TAcadPoint> polygon, double rayLength);

}  // namespace orvik
