// The drawing extents written as $EXTMIN/$EXTMAX.
#pragma once

#include <optional>
#include <utility>

#include "cad/Drawing.h"

namespace orvik::cad::dxf {

// Bounds of the model-space entities that are not erased: typed geometry exactly (circles and
// arcs by their full circle, block references by the bounds of their block's contents, placed),
// other entities by their coordinate groups. Nothing when model space is empty.
std::optional<std::pair<Point3, Point3>> ModelExtents(const Drawing& d);

}  // namespace orvik::cad::dxf
