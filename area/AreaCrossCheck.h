// The area the table gives beside the area the coordinates give. The table computes every row
// from sides rounded to the length digits, so its sum drifts from the outline's area; the
// surveyor sees by how much after every split and every table.
#pragma once

#include <cmath>
#include <limits>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "area/AreaTableLayout.h"
#include "geom/Records.h"

namespace orvik {

struct AreaCrossCheck {
    double tableArea = 0;       // the table's final 面積, as drawn (m² with the divisor applied)
    double coordinateArea = 0;  // the outline's or the triangles' area from coordinates
    // The circular segment (弓形) of each arc side of the outline that the split replaced by its
    // chord, in m² and in outline order: positive where the arc bulges out of the lot (the
    // triangles leave it out), negative where it bulges in.
    std::vector<double> arcSegments;
    // Numbers of triangles that cover the same ground, each pair once: the table counts it twice.
    std::vector<std::pair<int, int>> overlaps;
    // Holes inside the ground the triangles cover, in m², with the numbers of the triangles
    // around each: ground the table leaves out.
    struct Gap {
        double area = 0;
        std::vector<int> around;
    };
    std::vector<Gap> gaps;
    // Per traced outline some of whose triangles are missing: how many of how many.
    struct Missing {
        int missing = 0;
        int of = 0;
    };
    std::vector<Missing> missing;
    // The number texts of a table's records that were left out or whose number repeats or is
    // missing (作成): the table stands for less, or less clearly, than the drawing's numbers.
    std::vector<RecordFault> records;

    bool HasArcs() const { return !arcSegments.empty(); }
    double Difference() const { return tableArea - coordinateArea; }
    // NaN when the coordinate area is 0 or not finite: no ratio to show.
    double PerMille() const {
        const double ratio = Difference() / coordinateArea * 1000;
        return coordinateArea != 0 && std::isfinite(ratio) ? ratio : std::numeric_limits<double>::quiet_NaN();
    }
};

// The record a triangle would get once annotated, as the table takes it: its plan sides P1–P2,
// P2–P3, P3–P1.
AreaRecord TableRecordOf(const TAcadTriangle& triangle, int number);

// A split of an outline: the table those triangles would give against the shoelace area of the
// outline (its chords plus the arc segments given by bulges, one per vertex, 0 for a straight
// side; an empty bulge list means straight sides).
AreaCrossCheck CheckSplit(std::span<const TAcadTriangle> triangles, std::span<const TAcadPoint> outline,
                          std::span<const double> bulges, const AreaTableSettings& settings);

// Triangles without an outline (a group of picked segments): against the sum of their own areas,
// with the pairs that overlap, the triangles numbered from firstNumber in their order.
AreaCrossCheck CheckTriangles(std::span<const TAcadTriangle> triangles, const AreaTableSettings& settings,
                              int firstNumber = 1);

// A placed table: its final area against the areas of its records' exact sides.
AreaCrossCheck CheckTable(const AreaTable& table, const AreaTableSettings& settings);

// A placed coordinate table: its 面積 against the area of the outline it lists, arcs included
// as for CheckSplit (the table lists the corners only).
AreaCrossCheck CheckCoordinateTable(const AreaTable& table, std::span<const TAcadPoint> outline,
                                    std::span<const double> bulges, const AreaTableSettings& settings);

// "表 294.61 m² / 座標 294.51 m² / 差 +0.10 m² (+0.34‰)", with "（弧を含む：弓形 +10.6999 m²）"
// naming each arc's segment when there are arcs, "（重なり：1と3）" naming overlapping triangles,
// "（すき間：2・5・7に囲まれた 12.5000 m²）" naming each hole and "（輪郭の三角形 9 個のうち 4 個が
// 表にありません）" for each outline that lost triangles; "（除外：「7」辺の長さが三角形に
// なりません）" and "（番号：「2」同じ番号が2行あります）" name the records' faults.
std::string FormatCrossCheck(const AreaCrossCheck& check);

}  // namespace orvik
