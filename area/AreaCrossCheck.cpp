/*
 * Compares the area a table computes with the area the coordinates give, for a split, a group of
 * triangles, a placed table or a placed coordinate table. Outline checks go through CheckOutline.
 * It takes a shoelace sum of the chords, adds each arc's segment and makes the result positive for
 * either winding. Triangle checks sum each triangle's own area instead. Table areas come from
 * ComputeAreaTable over records made by TableRecordOf, and every area is divided by the square of
 * settings.scaleDivisor before FormatCrossCheck joins the numbers and notes into one line.
 */
#include "area/AreaCrossCheck.h"

#include <cmath>

#include "area/AreaRecords.h"
#include "base/NumberText.h"
#include "geom/ArcSegment.h"
#include "geom/PlaneGeometry.h"
#include "geom/TriangleGeometry.h"
#include "geom/TriangleOverlap.h"

namespace orvik {

namespace {

double Squared(double v) { return v * v; }

// Twice the signed area of the outline's chords (positive counter-clockwise), summed relative to
// the first vertex: survey coordinates far from the origin lose nothing to the products.
double SignedChordArea2(std::span<const TAcadPoint> outline) {
    // With fewer than three vertices the loop never runs, so the result is 0, the same as for an
    // empty outline.
    if (outline.empty()) return 0;
    const TAcadPoint& o = outline[0];
    long double sum = 0;
    // The sum fans out from vertex 0. For the square (0,0),(1,0),(1,1),(0,1) the two terms are 1
    // and 1, giving 2, which is twice the area 1.
    for (std::size_t i = 1; i + 1 < outline.size(); ++i) {
        const Real px = outline[i].x - o.x, py = outline[i].y - o.y;
        const Real qx = outline[i + 1].x - o.x, qy = outline[i + 1].y - o.y;
        sum += px * qy - qx * py;
    }
    return static_cast<double>(sum);
}

AreaTable TableOf(std::span<const TAcadTriangle> triangles, const AreaTableSettings& settings) {
    std::vector<AreaRecord> records;
    for (std::size_t i = 0; i < triangles.size(); ++i) {
        records.push_back(TableRecordOf(triangles[i], static_cast<int>(i + 1)));
    }
    return ComputeAreaTable(records, settings);
}

double TriangleCoordinateArea(const TAcadTriangle& t) {
    const TAcadPoint corners[] = {t.p1, t.p2, t.p3};
    // fabs makes the result independent of the corner order.
    return std::fabs(SignedChordArea2(corners)) / 2;
}

// Fixed decimals; signed adds "+" before a value that is not negative.
std::string Fixed(double value, int decimals, bool sign) {
    const std::string text = base::FixedText(value, decimals);
    // A zero counts as not negative, so it also gets "+".
    return sign && value >= 0 ? "+" + text : text;
}

// "+0.340‰", or words where there is no ratio (never a 0‰ that would look like a match).
std::string PerMilleText(double perMille) {
    return std::isnan(perMille) ? std::string("‰ 不定") : Fixed(perMille, 3, true) + "‰";
}

// The outline's area from coordinates, each arc side's segment included and named.
AreaCrossCheck CheckOutline(std::span<const TAcadPoint> outline, std::span<const double> bulges,
                            const AreaTableSettings& settings) {
    AreaCrossCheck check;
    double signedArea = SignedChordArea2(outline) / 2;
    // A clockwise outline gives a negative sum and orientation -1. Multiplying by it makes the
    // area positive and keeps each segment's sign relative to the lot. A sum of exactly 0 counts
    // as counter-clockwise.
    const double orientation = signedArea < 0 ? -1 : 1;
    // Bulges beyond the number of vertices are ignored, and an empty list leaves every side
    // straight.
    for (std::size_t i = 0; i < bulges.size() && i < outline.size(); ++i) {
        if (bulges[i] == 0) continue;
        // The side from the last vertex closes back to vertex 0.
        const double segment = ArcSegmentArea(outline[i], outline[(i + 1) % outline.size()], bulges[i]);
        signedArea += segment;
        // Drawing units² become m² through the divisor's square: with a divisor of 10, 500 becomes
        // 5.
        check.arcSegments.push_back(orientation * segment / Squared(settings.scaleDivisor));
    }
    // The segments join the signed sum before orientation is applied, so the area and the segments
    // share one sign convention.
    check.coordinateArea = orientation * signedArea / Squared(settings.scaleDivisor);
    return check;
}

// "（弧を含む：弓形 +10.6999 m²、-0.5000 m²）"; empty without arcs.
std::string ArcsNote(std::span<const double> segments) {
    if (segments.empty()) return "";
    std::string note = "（弧を含む：弓形 ";
    for (std::size_t i = 0; i < segments.size(); ++i) note += (i ? "、" : "") + Fixed(segments[i], 4, true) + " m²";
    return note + "）";
}

// "（重なり：1と3、2と4）"; empty without overlaps.
std::string OverlapsNote(std::span<const std::pair<int, int>> overlaps) {
    if (overlaps.empty()) return "";
    std::string note = "（重なり：";
    for (std::size_t i = 0; i < overlaps.size(); ++i)
        note += (i ? "、" : "") + std::to_string(overlaps[i].first) + "と" + std::to_string(overlaps[i].second);
    return note + "）";
}

// "（すき間：2・5・7に囲まれた 12.5000 m²）" per hole; empty without holes.
std::string GapsNote(std::span<const AreaCrossCheck::Gap> gaps) {
    std::string note;
    for (const AreaCrossCheck::Gap& gap : gaps) {
        note += "（すき間：";
        for (std::size_t i = 0; i < gap.around.size(); ++i) note += (i ? "・" : "") + std::to_string(gap.around[i]);
        // A hole with no triangles listed around it shows only its area.
        note += (gap.around.empty() ? "" : "に囲まれた ") + Fixed(gap.area, 4, false) + " m²）";
    }
    return note;
}

std::string MissingNote(std::span<const AreaCrossCheck::Missing> missing) {
    std::string note;
    for (const AreaCrossCheck::Missing& m : missing)
        note += "（輪郭の三角形 " + std::to_string(m.of) + " 個のうち " + std::to_string(m.missing) + " 個が表にありません）";
    return note;
}

// The faults of one kind, listed or left out, in one note.
std::string RecordsNote(std::span<const RecordFault> faults, bool listed) {
    std::string names;
    for (const RecordFault& f : faults) {
        // Only faults whose listed flag matches are named, so one call gives the 除外 note and the
        // other the 番号 note.
        if (f.listed == listed) names += (names.empty() ? "" : "、") + ("「" + f.numberText + "」" + f.reason);
    }
    if (names.empty()) return names;
    return (listed ? "（番号：" : "（除外：") + names + "）";
}

}  // namespace

AreaRecord TableRecordOf(const TAcadTriangle& t, int number) {
    // The sides go through RoundedAreaRecord, the same eight-decimal rounding that
    // CollectAreaRecords applies, so this record matches what a collected record would hold.
    return RoundedAreaRecord(std::to_string(number), static_cast<double>(Distance2D(t.p1, t.p2)),
                       static_cast<double>(Distance2D(t.p2, t.p3)), static_cast<double>(Distance2D(t.p3, t.p1)));
}

AreaCrossCheck CheckSplit(std::span<const TAcadTriangle> triangles, std::span<const TAcadPoint> outline,
                          std::span<const double> bulges, const AreaTableSettings& settings) {
    AreaCrossCheck check = CheckOutline(outline, bulges, settings);
    check.tableArea = TableOf(triangles, settings).area;
    return check;
}

AreaCrossCheck CheckTriangles(std::span<const TAcadTriangle> triangles, const AreaTableSettings& settings,
                              int firstNumber) {
    AreaCrossCheck check;
    check.tableArea = TableOf(triangles, settings).area;
    double sum = 0;
    for (const TAcadTriangle& t : triangles) sum += TriangleCoordinateArea(t);
    // Overlapping ground is summed twice here, just as in the table, so the difference cannot show
    // it. The overlapping pairs are named separately instead.
    check.coordinateArea = sum / Squared(settings.scaleDivisor);
    // Pair indices count from 0, so index 0 becomes firstNumber.
    for (const auto& [a, b] : OverlappingTriangles(triangles))
        check.overlaps.emplace_back(firstNumber + static_cast<int>(a), firstNumber + static_cast<int>(b));
    return check;
}

AreaCrossCheck CheckTable(const AreaTable& table, const AreaTableSettings& settings) {
    AreaCrossCheck check;
    check.tableArea = table.area;
    double sum = 0;
    // TriangleAreaBySides gives each record's area from its three sides. The scaled sum is
    // compared with the table's final area.
    for (const AreaRecord& r : table.records) sum += TriangleAreaBySides(r.a, r.b, r.c);
    check.coordinateArea = sum / Squared(settings.scaleDivisor);
    return check;
}

AreaCrossCheck CheckCoordinateTable(const AreaTable& table, std::span<const TAcadPoint> outline,
                                    std::span<const double> bulges, const AreaTableSettings& settings) {
    AreaCrossCheck check = CheckOutline(outline, bulges, settings);
    check.tableArea = table.area;
    return check;
}

std::string FormatCrossCheck(const AreaCrossCheck& check) {
    // The notes follow in a fixed order: arcs, overlaps, holes, missing triangles, then the 除外
    // faults before the 番号 faults. A kind with no entries adds nothing.
    return "表 " + Fixed(check.tableArea, 4, false) + " m² / 座標 " + Fixed(check.coordinateArea, 4, false) +
           " m² / 差 " + Fixed(check.Difference(), 4, true) + " m² (" + PerMilleText(check.PerMille()) + ")" +
           ArcsNote(check.arcSegments) + OverlapsNote(check.overlaps) + GapsNote(check.gaps) +
           MissingNote(check.missing) + RecordsNote(check.records, false) + RecordsNote(check.records, true);
}

}  // namespace orvik
