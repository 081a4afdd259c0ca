// The ground a set of triangles covers: the area their union encloses and the holes it leaves
// inside, each with the triangles around it (GEOS).
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "geom/Records.h"

namespace orvik {

// A hole inside the union, in drawing units², and the triangles (indices, ascending) with a
// side along its edge.
struct UnionHole {
    double area = 0;
    std::vector<std::size_t> around;
};

struct TriangleUnion {
    double area = 0;  // enclosed by the union's outer edges, holes included
    std::vector<UnionHole> holes;
};

// Corners within kSameVertex of a corner met before are taken as that one, so that neighbours
// drawn a rounding apart close up; flat triangles cover nothing. A hole of less than a millionth
// of the union's area is rounding and left out.
TriangleUnion UniteTriangles(std::span<const TAcadTriangle> triangles);

}  // namespace orvik
