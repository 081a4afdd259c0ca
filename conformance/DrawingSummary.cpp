/*
 * Builds the sorted text summary of a drawing: DrawingSummary selects every entity through a
 * temporary selection set and turns each one into a line with EntityLine. EntityLine writes the
 * class name and layer, then the geometry of the lines, circles, texts, lightweight polylines and
 * block references it recognises. All numbers go through Number, with six fixed decimals, so
 * values that differ only beyond that print alike.
 */
#include "conformance/DrawingSummary.h"

#include <algorithm>
#include <cstdio>
#include <type_traits>
#include <variant>

#include "kit/HostRoutines.h"

namespace orvik::conformance {

namespace {

// Fixed notation with six decimals, e.g. 2.5 becomes 2.500000.
std::string Number(double v) {
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.6f", v);
    return buffer;
}

std::string PointText(const host::Point3& p) { return "(" + Number(p.x) + "," + Number(p.y) + "," + Number(p.z) + ")"; }

// Each group becomes " code=value": strings as they are, point lists as numbers each followed by
// ";", and integer or real values as six-decimal numbers.
std::string XDataText(const host::XData& data) {
    std::string s;
    for (std::size_t i = 0; i < data.types.size(); ++i) {
        s += " " + std::to_string(data.types[i]) + "=";
        std::visit(
            [&](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, std::string>) s += v;
                else if constexpr (std::is_same_v<T, std::vector<double>>) {
                    for (double d : v) s += Number(d) + ";";
                } else s += Number(static_cast<double>(v));
            },
            data.values[i]);
    }
    return s;
}

std::string EntityLine(host::IEntity& e) {
    std::string s = e.EntityName() + " [" + e.Layer() + "]";
    if (const auto line = dynamic_cast<host::ILine*>(&e)) {
        s += " " + PointText(line->StartPoint()) + "-" + PointText(line->EndPoint());
    } else if (const auto circle = dynamic_cast<host::ICircle*>(&e)) {
        s += " " + PointText(circle->Center()) + " r" + Number(circle->Radius());
    } else if (const auto text = dynamic_cast<host::IText*>(&e)) {
        const int alignment = text->Alignment();
        // A left-aligned text is placed by its insertion point, and any other alignment by its
        // alignment point.
        s += " \"" + text->TextString() + "\" " +
             PointText(alignment == host::kAlignLeft ? text->InsertionPoint() : text->TextAlignmentPoint()) + " h" +
             Number(text->Height()) + " a" + Number(text->Rotation()) + " " + std::to_string(alignment);
        // Only texts have the tool's extended data summarised; an empty record adds nothing.
        const host::XData record = text->GetXData("LT_ORVIK");
        if (!record.empty()) s += " {" + XDataText(record) + " }";
    } else if (const auto polyline = dynamic_cast<host::ILwPolyline*>(&e)) {
        const std::vector<double> xy = polyline->Coordinates();
        // i + 1 < size stops before a trailing number that has no pair.
        for (std::size_t i = 0; i + 1 < xy.size(); i += 2) s += " " + Number(xy[i]) + "," + Number(xy[i + 1]);
        s += polyline->Closed() ? " closed" : "";
    } else if (const auto reference = dynamic_cast<host::IBlockReference*>(&e)) {
        s += " " + reference->Name() + " " + PointText(reference->InsertionPoint());
    }
    return s;
}

}  // namespace

std::vector<std::string> DrawingSummary(host::IDocument& doc) {
    // Select-all with no corner points and no filter takes every entity in the drawing.
    const host::TempSelectionSet set(doc);
    set->Select(host::kSelectAll, std::nullopt, std::nullopt, {});
    std::vector<std::string> lines;
    const int count = set->Count();
    for (int i = 0; i < count; ++i) lines.push_back(EntityLine(*set->Item(i)));
    // Sorting removes the host's entity order from the result.
    std::sort(lines.begin(), lines.end());
    return lines;
}

}  // namespace orvik::conformance
