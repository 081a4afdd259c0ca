// The benchmark drawing: triangles as the commands leave them (three sides, a circle and a
// number text with its record), plus one closed polyline per triangle, until `entities` is
// reached. Shared by the DXF and the view benchmarks so both measure the same file.
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "cad/dxf/DxfFile.h"

namespace orvik::bench {

inline cad::Drawing MakeTriangleDrawing(int entities) {
    using namespace orvik::cad;
    Drawing d;
    d.AddLayer("H_HEN");
    d.AddLayer("H_TEXT");
    int n = 0;
    for (int k = 0; n < entities; ++k) {
        const double x = (k % 200) * 10.0, y = (k / 200) * 10.0;
        const Point3 a{x, y, 0}, b{x + 6, y, 0}, c{x + 3, y + 5, 0};
        AddLine(d, a, b, "H_HEN");
        AddLine(d, b, c, "H_HEN");
        AddLine(d, c, a, "H_HEN");
        AddCircle(d, {x + 3, y + 1.7, 0}, 0.8, "H_TEXT");
        Entity& t = AddText(d, std::to_string(k + 1), {x + 3, y + 1.7, 0}, 0.5, "H_TEXT");
        t.xdata.push_back(XDataApp{"LT_ORVIK", {XDataItem{1010, std::vector<double>{6, std::hypot(3, 5), std::hypot(3, 5)}}}});
        AddLwPolyline(d, {a, b, c}, {}, true, "0");
        n += 6;
    }
    return d;
}

}  // namespace orvik::bench
