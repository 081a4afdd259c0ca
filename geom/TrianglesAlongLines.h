// Triangles along segments that other segments end inside.
#pragma once

#include <span>
#include <vector>

#include "geom/Records.h"

namespace orvik {

// Every triangle whose sides lie along the segments, also where a side is only part of a
// segment: each segment is followed in the list by its parts between the points where another
// segment ends inside it (within 0.001 of it, farther than 0.001 from its ends), and
// CollectTriangles runs on that list. A triangle found whole is left out when a segment ending
// inside one of its sides reaches its opposite corner or another side, for its parts are found
// instead. Without such ends the result is CollectTriangles'.
std::vector<TAcadTriangle> CollectTrianglesAlongLines(std::span<const TAcadLine> segments);

}  // namespace orvik
