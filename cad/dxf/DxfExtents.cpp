/*
 * Computes the model-space bounds of a drawing by growing a box point by point. Erased and
 * paper-space entities are skipped. Typed geometry adds its own points, and untyped records add
 * their coordinate groups. A block reference takes its block's box, measured once and cached per
 * block, and places that box's corners by the reference's scale, rotation and insertion. Measuring
 * a block pushes it onto a BlockPath, so BlockToEnter sees the nesting while the block's own
 * references are visited.
 */
#include "cad/dxf/DxfExtents.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "base/Text.h"
#include "cad/BlockWalk.h"
#include "cad/dxf/DxfTags.h"

namespace orvik::cad::dxf {

namespace {

struct Box {
    // While empty, lo and hi mean nothing: the first Add sets both to its point, so a default zero
    // point never widens the box.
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
    // Only x and y are widened, at the centre's z, so an arc counts as its full circle; centre
    // (1,2,0) with r 3 adds (-2,-1,0) and (4,5,0).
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
    // The x code (10…18) of the point being assembled, or -1 before the first one; a y or z counts
    // only when its code is that x code plus 10 or 20, and a missing one stays 0.
    int pending = -1;
    for (const Tag& t : tags) {
        // Stops at the next record's 0 group or at the first 1001 group of extended data, so XData
        // points do not count.
        if (t.code == 0 || t.code == 1001) break;
        if (t.code >= 10 && t.code <= 18) {
            // A new x group closes the point before it.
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

// Bounds of entities, block references by the bounds of what their block holds, placed. Each
// block is measured once; the walk's guards decide which references count by their block.
class Extents {
public:
    explicit Extents(const Drawing& d)
    {
        // Keys are upper-cased, and lookups upper-case too, so a reference finds its block
        // whatever the case; erased blocks are left out, so references to them count by their
        // insertion point alone.
        for (const BlockDef& b : d.blocks)
            if (!b.erased) blocks_.emplace(base::ToUpper(b.name), &b);
    }

    void AddEntities(Box& box, const std::vector<Entity>& entities)
    {
        for (const Entity& e : entities) {
            // The same filter holds inside blocks, because BlockBox measures their entities
            // through this method.
            if (e.erased || e.paperSpace) continue;
            AddEntity(box, e);
        }
    }

private:
    void AddEntity(Box& box, const Entity& e)
    {
        std::visit(PerKind{
                       [&](const std::monostate&) { AddTagPoints(box, OriginalTags(e)); },
                       [&](const LineGeom& g) {
                           box.Add(g.start);
                           box.Add(g.end);
                       },
                       [&](const CircleGeom& g) { box.AddCircle(g.center, g.radius); },
                       [&](const ArcGeom& g) { box.AddCircle(g.center, g.radius); },
                       [&](const TextGeom& g) { box.Add(g.insertion); },
                       [&](const InsertGeom& g) { AddInsert(box, e, g); },
                       [&](const LwPolylineGeom& g) {
                           for (const auto& v : g.vertices) box.Add({v.x, v.y, g.elevation});
                       },
                       [&](const PolylineGeom& g) {
                           for (const auto& v : g.vertices) box.Add(v.point);
                       },
                       [&](const LeaderGeom& g) {
                           for (const auto& v : g.vertices) box.Add(v);
                       },
                   },
                   e.geometry);
    }

    // The corners of the block's bounds, scaled, rotated and moved to the insertion point; the
    // insertion point alone when the block is not entered (unknown, nested too deep, or one it
    // stands in) or empty.
    void AddInsert(Box& box, const Entity& e, const InsertGeom& g)
    {
        const auto find = [this](const std::string& name) -> const BlockDef* {
            const auto it = blocks_.find(base::ToUpper(name));
            return it == blocks_.end() ? nullptr : it->second;
        };
        // A null block, or one with an empty box, adds only the insertion point.
        const BlockDef* b = BlockToEnter(e, path_, find);
        const Box* inner = b ? &BlockBox(*b) : nullptr;
        if (!inner || inner->empty) {
            box.Add(g.insertion);
            return;
        }
        // The rotation goes straight to cos and sin, so it is in radians here. Each of the eight
        // corners is taken relative to the block's base, scaled per axis, and rotated in XY about
        // the insertion point; z is only scaled and moved. For example, corner (2,0), base (0,0),
        // xscale 2 and rotation π/2 give bx 4, by 0, so the corner lands at insertion + (0,4).
        const double c = std::cos(g.rotation), s = std::sin(g.rotation);
        for (const double x : {inner->lo.x, inner->hi.x})
            for (const double y : {inner->lo.y, inner->hi.y})
                for (const double z : {inner->lo.z, inner->hi.z}) {
                    const double bx = (x - b->base.x) * g.xscale, by = (y - b->base.y) * g.yscale;
                    box.Add({g.insertion.x + bx * c - by * s, g.insertion.y + bx * s + by * c,
                             g.insertion.z + (z - b->base.z) * g.zscale});
                }
    }

    const Box& BlockBox(const BlockDef& b)
    {
        // The cache is keyed by the block's address, so a block referenced many times is walked
        // once.
        if (auto it = boxes_.find(&b); it != boxes_.end()) return it->second;
        Box measured;
        // Push and Pop must pair around the walk; the nested references inside reach BlockToEnter
        // with this block on the path.
        path_.Push(&b);
        AddEntities(measured, b.entities);
        path_.Pop();
        // std::map references stay valid across later inserts, so the returned box survives nested
        // measurements.
        return boxes_.emplace(&b, measured).first->second;
    }

    std::map<std::string, const BlockDef*> blocks_;
    std::map<const BlockDef*, Box> boxes_;
    BlockPath path_;
};

}  // namespace

std::optional<std::pair<Point3, Point3>> ModelExtents(const Drawing& d)
{
    Box box;
    Extents(d).AddEntities(box, d.entities);
    // This holds when no entity adds a point, for example when all are erased or in paper space.
    if (box.empty) return std::nullopt;
    return std::make_pair(box.lo, box.hi);
}

}  // namespace orvik::cad::dxf
