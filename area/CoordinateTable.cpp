#include "area/CoordinateTable.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "base/NumberText.h"
#include "geom/ArcSegment.h"
#include "geom/PlaneGeometry.h"
#include "geom/Rounding.h"

namespace orvik {

namespace {

constexpr int kCoordinateDigits = 3;
constexpr std::size_t kColumns = 5;

// The number a rounded text shows: the value every later figure is computed from.
double Shown(const std::string& text) { return base::TextToReal(text); }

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
    const std::vector<std::string> headers{"点名", "X", "Y", "Xn-1−Xn+1", "倍面積"};
    const std::size_t n = points.size() + arcs.size();  // body rows
    const TableGrid grid = MakeTableGrid(s.widths, headers.size(), s.rowHeight);
    DrawGridLines(table, grid, n + 4, n);
    PutHeader(table, grid, headers);
    auto coordinate = [&](double v) { return FormatRounded(kCoordinateDigits, s.lengthRounding, v); };
    auto area = [&](double v) { return FormatRounded(s.areaDigits, s.areaRounding, v); };

    std::vector<std::string> xs, ys;
    for (const SurveyPoint& p : points) {
        xs.push_back(coordinate(p.x));
        ys.push_back(coordinate(p.y));
    }
    double sum = 0;
    const std::size_t count = points.size();
    for (std::size_t i = 0; i < count; ++i) {
        const std::string& before = xs[(i + count - 1) % count];
        const std::string& after = xs[(i + 1) % count];
        const std::string difference = coordinate(Shown(before) - Shown(after));
        const std::string twice = area(Shown(ys[i]) * Shown(difference));
        sum += Shown(twice);
        PutRow(table, grid, i + 1, {points[i].name, xs[i], ys[i], difference, twice});
    }
    for (std::size_t a = 0; a < arcs.size(); ++a) {
        const CoordinateArc& arc = arcs[a];
        const std::string twice = area(2 * arc.area);
        sum += Shown(twice);
        PutRow(table, grid, count + a + 1,
               {"弓形", "弦" + coordinate(arc.chord), "R" + coordinate(arc.radius), arc.from + "-" + arc.to, twice});
    }
    const std::string half = area(sum / 2);
    PutTotalRow(table, grid, n + 1, "倍面積", area(sum));
    PutTotalRow(table, grid, n + 2, "面積", half);
    table.area = Shown(half);
    // With a 地目 the registry's rule takes the place of the final rounding; half the sum has
    // one decimal more than its rows.
    PutTotalRow(table, grid, n + 3, "地積",
                s.landCategory ? RegisteredAreaText(sum / 2, s.areaDigits + 1, *s.landCategory)
                               : FormatRounded(s.finalDigits, s.finalRounding, sum / 2));
    return table;
}

}  // namespace orvik
