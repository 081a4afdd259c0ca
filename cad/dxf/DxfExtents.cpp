#include "cad/dxf/DxfExtents.h"

#include <algorithm>

#include "cad/dxf/DxfTags.h"

namespace orvik::cad::dxf {

namespace {

struct Box {
    bool empty = true;
    Point3 lo, hi;
    void Add(const Point3& p)
    {
        if (empty) {
            lo = hi = p;
            empty = false;
            return;
        }
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
    void AddCircle(const Point3& c, double r)
    {
        Add({c.x - r, c.y - r, c.z});
        Add({c.x + r, c.y + r, c.z});
    }
};

// Points of the 10…18 / 20…28 / 30…38 groups of an untyped record, up to its extended data.
void AddTagPoints(Box& box, const Tags& tags)
{
    Point3 p;
    int pending = -1;
    for (const Tag& t : tags) {
        if (t.code == 0 || t.code == 1001) break;
        if (t.code >= 10 && t.code <= 18) {
            if (pending >= 0) box.Add(p);
            p = {RealValue(t.value), 0, 0};
            pending = t.code;
        } else if (pending >= 0 && t.code == pending + 10) {
            p.y = RealValue(t.value);
        } else if (pending >= 0 && t.code == pending + 20) {
            p.z = RealValue(t.value);
        }
    }
    if (pending >= 0) box.Add(p);
}

}  // namespace

std::optional<std::pair<Point3, Point3>> ModelExtents(const Drawing& d)
{
    Box box;
    for (const Entity& e : d.entities) {
        if (e.erased || e.paperSpace) continue;
        std::visit(
            [&](const auto& g) {
                using G = std::decay_t<decltype(g)>;
                if constexpr (std::is_same_v<G, LineGeom>) {
                    box.Add(g.start);
                    box.Add(g.end);
                } else if constexpr (std::is_same_v<G, CircleGeom> || std::is_same_v<G, ArcGeom>) {
                    box.AddCircle(g.center, g.radius);
                } else if constexpr (std::is_same_v<G, TextGeom>) {
                    box.Add(g.insertion);
                } else if constexpr (std::is_same_v<G, InsertGeom>) {
                    box.Add(g.insertion);
                } else if constexpr (std::is_same_v<G, LwPolylineGeom>) {
                    for (const auto& v : g.vertices) box.Add({v.x, v.y, g.elevation});
                } else if constexpr (std::is_same_v<G, PolylineGeom>) {
                    for (const auto& v : g.vertices) box.Add(v.point);
                } else if constexpr (std::is_same_v<G, LeaderGeom>) {
                    for (const auto& v : g.vertices) box.Add(v);
                } else {
                    AddTagPoints(box, e.tags);
                }
            },
            e.geometry);
    }
    if (box.empty) return std::nullopt;
    return std::make_pair(box.lo, box.hi);
}

}  // namespace orvik::cad::dxf
