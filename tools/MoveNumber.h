// 番号移動's pieces that need no host: the leader's end point, the command texts it types and
// the values of the dimension variables it sets and puts back.
#pragma once

#include <memory>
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

// MOVE of what the window from–to holds, dragged from the base point.
std::string MoveByWindowText(const host::Point3& from, const host::Point3& to, const host::Point3& base);

// What 番号移動 says when the selection holds no number.
inline constexpr char kNotANumberMessage[] =
    "番号を選択してください（番号の円か数字をクリック、または円と数字を窓で囲む）．";

// The number the user picked: its circle; null when the pick was cancelled or failed, or held
// no number (refused).
// A window or crossing must hold exactly the number's text and circle; a click takes the circle
// it hit or the circle centred on the text it hit, and MOVE then takes the number by a window
// round that circle (byWindow), which must hold that circle and one text alone.
struct NumberPick {
    std::shared_ptr<host::ICircle> circle;
    bool byWindow = false;
    bool refused = false;
};
NumberPick PickNumber(host::IDocument& doc);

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
