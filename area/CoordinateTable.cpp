#include "area/CoordinateTable.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "base/NumberText.h"
#include "geom/ArcSegment.h"
#include "geom/PlaneGeometry.h"
#include "geom/RegisteredArea.h"
#include "geom/Rounding.h"

namespace orvik {

namespace {

constexpr int kCoordinateDigits = 3;
constexpr std::size_t kColumns = 5;

// The number a rounded text shows: the value every later figure is computed from.
double Shown(const std::string& text) { return base::TextToReal(text); }

// Decimals of the exact area: coordinates in mm make twice the area a whole number of mm²,
// and an arc's segment is carried to 10^-9 m².
constexpr int kExactDecimals = 9;
constexpr ExactCount kHalfMm2InExactSteps = 500;  // 10^-6 m² / 2 in steps of 10^-9 m²

// A coordinate text ("-123.456", "7.5") as whole thousandths.
ExactCount Thousandths(const std::string& text) {
    const bool negative = !text.empty() && text.front() == '-';
    ExactCount value = 0;
    int decimals = -1;
    for (char c : text) {
        if (c == '.') {
            decimals = 0;
        } else if (c >= '0' && c <= '9' && decimals < kCoordinateDigits) {
            value = value * 10 + (c - '0');
            if (decimals >= 0) ++decimals;
        }
    }
    for (int d = std::max(decimals, 0); d < kCoordinateDigits; ++d) value *= 10;
    return negative ? -value : value;
}

// The area of the outline through the shown coordinates (the shoelace sum, in whole numbers)
// with each arc's segment added, cut toward −∞ at 10^-9 m² (a segment has no finite decimal
// form).
ExactArea ExactTableArea(const std::vector<std::string>& xs, const std::vector<std::string>& ys,
                         std::span<const CoordinateArc> arcs) {
    const std::size_t count = xs.size();
    ExactCount twiceMm2 = 0;
    for (std::size_t i = 0; i < count; ++i)
        twiceMm2 += Thousandths(ys[i]) * (Thousandths(xs[(i + count - 1) % count]) - Thousandths(xs[(i + 1) % count]));
    long double segments = 0;
    for (const CoordinateArc& arc : arcs) segments += arc.area;
    const auto segmentSteps = static_cast<ExactCount>(std::floor(segments * 1e9L));
    return {twiceMm2 * kHalfMm2InExactSteps + segmentSteps, kExactDecimals};
}

}  // namespace

std::vector<double> ReadCoordinateTableWidths(const std::string& text) {
    std::vector<std::string> pieces;
    SplitCommaList(text, pieces);
    const std::string wanted = "座標求積表の幅3には " + std::to_string(kColumns) +
                               " 列の 0 より大きい幅をカンマで区切って入れてください：\"" + text + "\"";
    if (pieces.size() != kColumns) throw AreaTableSettingsError(wanted);
    std::vector<double> widths;
    for (const std::string& piece : pieces) {
        const std::optional<double> width = base::ParseReal(piece);
        if (!width || !(*width > 0)) throw AreaTableSettingsError(wanted);
        widths.push_back(*width);
    }
    return widths;
}

std::vector<SurveyPoint> SurveyPoints(std::span<const TAcadPoint> outline, double scaleDivisor) {
    const std::size_t n = outline.size();
    if (n == 0) return {};
    long double twice = 0;
    Real left = outline[0].x, top = outline[0].y;
    for (std::size_t i = 0; i < n; ++i) {
        const TAcadPoint& p = outline[i];
        const TAcadPoint& q = outline[(i + 1) % n];
        twice += p.x * q.y - q.x * p.y;
        left = std::min(left, p.x);
        top = std::max(top, p.y);
    }
    std::size_t start = 0;
    Real nearest = std::numeric_limits<Real>::infinity();
    for (std::size_t i = 0; i < n; ++i) {
        const Real d = std::hypot(outline[i].x - left, outline[i].y - top);
        if (d < nearest) {
            nearest = d;
            start = i;
        }
    }
    // A counter-clockwise outline is walked backwards.
    const bool clockwise = twice < 0;
    std::vector<SurveyPoint> points;
    for (std::size_t k = 0; k < n; ++k) {
        const std::size_t i = clockwise ? (start + k) % n : (start + n - k) % n;
        const TAcadPoint& p = outline[i];
        points.push_back({"K" + std::to_string(k + 1), p, static_cast<double>(p.y) / scaleDivisor,
                          static_cast<double>(p.x) / scaleDivisor, std::nullopt});
    }
    return points;
}

std::vector<CoordinateArc> CoordinateArcs(std::span<const TAcadPoint> outline, std::span<const double> bulges,
                                          std::span<const SurveyPoint> points, double scaleDivisor) {
    long double twice = 0;
    for (std::size_t i = 0; i < outline.size(); ++i) {
        const TAcadPoint& p = outline[i];
        const TAcadPoint& q = outline[(i + 1) % outline.size()];
        twice += (p.x - outline[0].x) * (q.y - outline[0].y) - (q.x - outline[0].x) * (p.y - outline[0].y);
    }
    const double orientation = twice < 0 ? -1 : 1;
    // The table's index of a vertex; the list's size when none has it.
    auto indexOf = [&](const TAcadPoint& p) {
        std::size_t k = 0;
        while (k < points.size() && !(points[k].drawing.x == p.x && points[k].drawing.y == p.y)) ++k;
        return k;
    };
    auto nameOf = [&](std::size_t k) { return k < points.size() ? points[k].name : std::string(); };
    std::vector<CoordinateArc> arcs;
    for (std::size_t i = 0; i < bulges.size() && i < outline.size(); ++i) {
        if (bulges[i] == 0 || !std::isfinite(bulges[i])) continue;
        const TAcadPoint& p = outline[i];
        const TAcadPoint& q = outline[(i + 1) % outline.size()];
        const double chord = static_cast<double>(Distance2D(p, q)) / scaleDivisor;
        const double radius = ArcRadius(p, q, bulges[i]) / scaleDivisor;
        const double segment = ArcSegmentArea(p, q, bulges[i]) / (scaleDivisor * scaleDivisor);
        // Named in the table's order of the points.
        std::size_t from = indexOf(p), to = indexOf(q);
        if (to < points.size() && (to + 1) % points.size() == from) std::swap(from, to);
        arcs.push_back({nameOf(from), nameOf(to), chord, radius, orientation * segment});
    }
    return arcs;
}

AreaTable ComputeCoordinateTable(std::span<const SurveyPoint> points, AreaTableSettings s,
                                 const std::vector<double>& widths, std::span<const CoordinateArc> arcs) {
    s.widths = widths;
    AreaTable table;
    table.kind = TableKind::Coordinate;
    const std::vector<std::string> headers{"点名", "X", "Y", "Xn-1−Xn+1", "倍面積"};
    const std::size_t n = points.size() + arcs.size();  // body rows
    const std::size_t totals = s.landCategory ? 3 : 2;
    const TableGrid grid = MakeTableGrid(s.widths, headers.size(), s.rowHeight);
    DrawGridLines(table, grid, n + 1 + totals, n);
    PutHeader(table, grid, headers);
    auto coordinate = [&](double v) { return FormatRounded(kCoordinateDigits, s.lengthRounding, v); };
    auto area = [&](double v) { return FormatRounded(s.areaDigits, s.areaRounding, v); };

    std::vector<std::string> xs, ys;
    for (const SurveyPoint& p : points) {
        xs.push_back(coordinate(p.x));
        ys.push_back(coordinate(p.y));
    }
    const std::size_t count = points.size();
    double rowsSum = 0;  // of the 倍面積 rows as shown
    for (std::size_t i = 0; i < count; ++i) {
        const std::string& before = xs[(i + count - 1) % count];
        const std::string& after = xs[(i + 1) % count];
        const std::string difference = coordinate(Shown(before) - Shown(after));
        const std::string twice = area(Shown(ys[i]) * Shown(difference));
        rowsSum += Shown(twice);
        PutRow(table, grid, i + 1, {points[i].name, xs[i], ys[i], difference, twice});
    }
    for (std::size_t a = 0; a < arcs.size(); ++a) {
        const CoordinateArc& arc = arcs[a];
        const std::string twice = area(2 * arc.area);
        rowsSum += Shown(twice);
        PutRow(table, grid, count + a + 1,
               {"弓形", "弦" + coordinate(arc.chord), "R" + coordinate(arc.radius), arc.from + "-" + arc.to, twice});
    }
    // The totals come from the exact area, not from the rounded rows above.
    const ExactArea exact = ExactTableArea(xs, ys, arcs);
    const double half = Shown(ExactAreaText(exact));
    const std::string total = area(2 * half);
    PutTotalRow(table, grid, n + 1, "倍面積", total);
    // The rows are rounded, the total is not: where they part, the table says so.
    if (area(rowsSum) != total)
        PutNote(table, s.rowHeight, "※倍面積は座標から直接求めた値（各行の倍面積の計は " + area(rowsSum) + "）");
    // Without a 地目 nothing here is the registry's: the last row is 面積 at the final digits.
    const std::string areaText = s.landCategory ? area(half) : FormatRounded(s.finalDigits, s.finalRounding, half);
    PutTotalRow(table, grid, n + 2, "面積", areaText);
    table.area = Shown(areaText);
    if (s.landCategory)
        PutTotalRow(table, grid, n + 3, "地積", RegisteredAreaOfDecimalText(ExactAreaText(exact), *s.landCategory));
    return table;
}

}  // namespace orvik
