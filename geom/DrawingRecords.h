// Drawing records filled from picked lines and polylines before triangles are recovered from them.
// Field names keep the drawing-exchange group codes they come from.
#pragma once

#include <cstdint>

#include "geom/Records.h"

namespace orvik {

// A picked line, or one straight edge of a picked polyline.
struct TAcadLineBlk {
    TAcadPoint st;
    TAcadPoint ed;
};

// A picked lightweight polyline.
struct TLwpBlk {
    std::int32_t ihand = 0;  // index of the polyline in the user's selection (0-based)
    std::int16_t code70 = 0;  // bit 1 set: closed
};

// One vertex of a picked polyline; the vertices of one polyline are contiguous and in order.
struct TLwpEle {
    std::int32_t ihand = 0;  // ihand of the owning polyline
    TAcadPoint code10;       // the vertex, z = 0
    double code42 = 0;       // bulge; edges are taken as straight whatever it holds
};

}  // namespace orvik
