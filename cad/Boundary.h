// BOUNDARY: the outline of the smallest closed region around a point, traced from the
// drawing's lines, polylines, arcs and circles with GEOS.
//
// The linework inside a window around the point is snapped (endpoints closer than the gap
// tolerance become one; an endpoint that close to another segment is put on it), noded by a
// unary union and polygonized; the smallest face containing the point wins. The window grows
// until the face lies inside it, so a pick costs what its neighbourhood costs. Arcs are traced
// as chords and come back as single edges with their bulge.
#pragma once

#include <optional>
#include <string>

#include "cad/EngineState.h"

namespace orvik::cad {

struct BoundaryOutcome {
    std::optional<LwPolylineGeom> outline;  // closed, counter-clockwise; none when no region
    std::string message;                    // why there is none, or that block references were cut short
};

BoundaryOutcome TraceBoundary(EngineState& st, const P2& point, double gapTolerance);

// The same on the whole drawing at once (no growing window): the reference the benchmark
// compares the windowed search against.
BoundaryOutcome TraceBoundaryWholeDrawing(EngineState& st, const P2& point, double gapTolerance);

}  // namespace orvik::cad
