// 座標求積表: the area of an outline from its vertices' survey coordinates, as a table of the
// same form as the area table (so it is drawn and placed the same way).
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "area/AreaTableLayout.h"
#include "geom/Records.h"
#include "records/SurveyRecord.h"

namespace orvik {

// A vertex in survey axes: X is north (the drawing's y), Y is east (the drawing's x), both in
// metres (drawing units divided by the scale divisor).
struct SurveyPoint {
    std::string name;   // K1, K2, …, or the SIMA point's 点名
    TAcadPoint drawing;  // where it stands in the drawing
    double x = 0;
    double y = 0;
    std::optional<SurveyCorner> origin;  // the SIMA point it stands on, when one does
};

// The outline's vertices clockwise from the one nearest the top-left corner of its extent,
// named K1, K2, … (a surveyor's habit).
std::vector<SurveyPoint> SurveyPoints(std::span<const TAcadPoint> outline, double scaleDivisor);

// An arc side of the outline: the circular segment (弓形) between it and its chord.
struct CoordinateArc {
    std::string from, to;  // names of the chord's ends
    double chord = 0;      // m
    double radius = 0;     // m
    double area = 0;       // m², + where the arc bulges out of the outline, − where it bulges in
};

// The arc sides of an outline from the bulge of each side (one per vertex, 0 for a straight
// side), named by the points SurveyPoints gave the same outline.
std::vector<CoordinateArc> CoordinateArcs(std::span<const TAcadPoint> outline, std::span<const double> bulges,
                                          std::span<const SurveyPoint> points, double scaleDivisor);

// Column widths of 点名, X, Y, Xn-1−Xn+1 and 倍面積 in drawing units from the setting's text
// ("1500,3500,3500,3500,4500"). Raises AreaTableSettingsError, naming the setting 幅3, unless
// it holds five positive numbers.
std::vector<double> ReadCoordinateTableWidths(const std::string& text);

// The table: a header, one row per point (X and Y with 3 decimals, the difference of the X of
// the points before and after it, its double area Y × difference with the area digits), then
// the totals. Each arc adds a row before the totals: 弓形, its chord, its radius, its chord's
// ends and twice its signed area in 倍面積. The totals come from the exact area of the shown
// coordinates (whole thousandths, never doubles) with the arcs' segments added, not from the
// rounded rows: 倍面積 and 面積 with the area digits, then 地積 as the registry states it when
// settings have a 地目; without one the last row is 面積 with the final digits. Where the shown
// 倍面積 rows do not add up to the total shown, a note under the table says so with their sum. The heights
// come from settings, the five column widths from widths.
AreaTable ComputeCoordinateTable(std::span<const SurveyPoint> points, AreaTableSettings settings,
                                 const std::vector<double>& widths, std::span<const CoordinateArc> arcs = {});

}  // namespace orvik
