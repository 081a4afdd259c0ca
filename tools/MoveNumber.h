// 番号移動's pieces that need no host: the leader's end point, the command texts it types and
// the values of the dimension variables it sets and puts back.
#pragma once

#include <string>

#include "geom/Records.h"
#include "host/Host.h"

namespace orvik {

// The point of the moved circle (centre newCentre, radius r) that faces the old centre:
// PolarPoint(newCentre, r, LineAngle(newCentre, oldCentre)), z from newCentre.
TAcadPoint LeaderEnd(const TAcadPoint& oldCentre, const TAcadPoint& newCentre, double radius);

// "MOVE\rPRE\r\r" and the base point with three decimals: the previous selection is dragged
// from the old centre.
std::string MoveCommandText(const host::Point3& base);

// "_LEADER " from the arrow point to the end (four decimals, no z), closing the point input
// and choosing no annotation.
std::string LeaderCommandText(const host::Point3& arrow, const host::Point3& end);

// DIMLDRBLK as it is put back: double quotes removed, "." for the default when that leaves
// nothing.
std::string LeaderBlockToRestore(const std::string& reported);

// DIMASZ that draws an arrowhead of arrowSize drawing units under dimScale; a DIMSCALE of 0
// counts as 1.
double LeaderArrowSize(double arrowSize, double dimScale);

}  // namespace orvik
