#include "area/CoordinateTable.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "base/NumberText.h"
#include "geom/AcadCtrl2016.h"
#include "geom/ArcSegment.h"

namespace orvik {

namespace {

constexpr int kCoordinateDigits = 3;
constexpr std::size_t kColumns = 5;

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
                          static_cast<double>(p.x) / scaleDivisor});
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
    const std::size_t m = headers.size();
    const std::size_t n = points.size() + arcs.size();  // body rows
    const std::size_t rowCount = n + 4;
    std::vector<double> x(m + 1, 0.0);  // left edges; x[m] is the width
    for (std::size_t k = 0; k < m; ++k) x[k + 1] = x[k] + s.widths.at(k);
    const double h = s.rowHeight;
    auto top = [&](std::size_t r) { return -static_cast<double>(r) * h; };
    auto middle = [&](std::size_t r) { return top(r) - h / 2; };
    for (std::size_t r = 0; r <= rowCount; ++r) table.lines.push_back({{0, top(r), 0}, {x[m], top(r), 0}});
    for (std::size_t k = 0; k <= m; ++k) {
        const bool full = k == 0 || k == m || k == m - 1;
        table.lines.push_back({{x[k], 0, 0}, {x[k], -static_cast<double>(full ? rowCount : n + 1) * h, 0}});
    }
    table.rows.push_back(headers);
    for (std::size_t k = 0; k < m; ++k) {
        table.texts.push_back({headers[k], {x[k] + s.widths[k] / 2, middle(0), 0}, host::kAlignMiddleCenter});
    }
    auto putCell = [&](std::size_t r, std::size_t k, const std::string& text) {
        table.texts.push_back({text, {x[k + 1] - h / 2, middle(r), 0}, host::kAlignMiddleRight});
    };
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
        const std::vector<std::string> cells{points[i].name, xs[i], ys[i], difference, twice};
        table.rows.push_back(cells);
        for (std::size_t k = 0; k < m; ++k) putCell(i + 1, k, cells[k]);
    }
    for (std::size_t a = 0; a < arcs.size(); ++a) {
        const CoordinateArc& arc = arcs[a];
        const std::string twice = area(2 * arc.area);
        sum += Shown(twice);
        const std::vector<std::string> cells{"弓形", "弦" + coordinate(arc.chord), "R" + coordinate(arc.radius),
                                             arc.from + "-" + arc.to, twice};
        table.rows.push_back(cells);
        for (std::size_t k = 0; k < m; ++k) putCell(count + a + 1, k, cells[k]);
    }
    auto totalRow = [&](std::size_t r, const std::string& label, const std::string& value) {
        std::vector<std::string> cells(m);
        cells[m - 2] = label;
        cells[m - 1] = value;
        table.rows.push_back(cells);
        putCell(r, m - 2, label);
        putCell(r, m - 1, value);
    };
    totalRow(n + 1, "倍面積", area(sum));
    totalRow(n + 2, "面積", area(sum / 2));
    // With a 地目 the registry's rule takes the place of the final rounding; half the sum has
    // one decimal more than its rows.
    totalRow(n + 3, "地積",
             s.landCategory ? RegisteredAreaText(sum / 2, s.areaDigits + 1, *s.landCategory)
                            : FormatRounded(s.finalDigits, s.finalRounding, sum / 2));
    return table;
}

}  // namespace orvik
