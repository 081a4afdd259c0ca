/*
 * Finds the smallest closed region around a picked point by gathering nearby linework, closing
 * near-misses, and letting GEOS node and polygonize it. Trace drives the search. It rejects points
 * that have a free ray to the drawing's edge. It then gathers linework in a square window through
 * LineworkIn, AddLinework and AddEntity, which also expand block references, snaps it with
 * SnapEndpoints, and asks SmallestFace for the face containing the point. Arcs travel as chord
 * polylines that carry an index into Linework::arcs, so Outline can fold their chord points back
 * into bulged edges. The window doubles, or jumps to hold the face found, until the face sits
 * clear of the window's edge or the window covers the drawing.
 */
#include "cad/Boundary.h"

#include <geos_c.h>

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <numbers>
#include <optional>
#include <string>
#include <unordered_map>

#include "cad/BlockWalk.h"
#include "cad/SpatialIndex.h"

namespace orvik::cad {

namespace {

constexpr double kPi = std::numbers::pi;

// Centre and radius in drawing coordinates, after the placement map has been applied.
struct ArcInfo {
    P2 center;
    double radius = 0;
};

// One piece of linework; `arc` indexes the arc it was traced from, -1 for straight pieces.
struct Chain {
    std::vector<P2> pts;
    int arc = -1;
};

// Every chain is already mapped into drawing coordinates; arcs is shared by index through
// Chain::arc.
struct Linework {
    std::vector<Chain> chains;
    std::vector<ArcInfo> arcs;
    bool capped = false;  // a block reference expanded to more than kMaxExpandedEntities
};

bool Finite(const P2& p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// Maps each point through m and drops consecutive duplicates. A chain left with fewer than two
// points, such as a zero-length line, adds nothing. The arc record is appended only when the chain
// is kept, so arc indices stay dense.
void AddChain(Linework& lw, std::vector<P2> pts, const Affine& m, std::optional<ArcInfo> arc) {
    Chain c;
    for (const P2& p : pts) {
        const P2 q = m(p);
        if (!Finite(q)) return;  // linework with a non-finite point is left out
        if (c.pts.empty() || !(c.pts.back() == q)) c.pts.push_back(q);
    }
    if (c.pts.size() < 2) return;
    if (arc) {
        c.arc = static_cast<int>(lw.arcs.size());
        lw.arcs.push_back(*arc);
    }
    lw.chains.push_back(std::move(c));
}

// A circle stays a circle only under a uniform placement. Its radius then scales by the square
// root of the absolute determinant: a uniform scale of 2 gives determinant 4 and doubles the
// radius. Otherwise the chain is kept as plain straight pieces.
std::optional<ArcInfo> MappedArc(const P2& center, double radius, const Affine& m, bool uniform) {
    if (!uniform) return std::nullopt;
    const double scale = std::sqrt(std::fabs(m.a * m.d - m.b * m.c));
    return ArcInfo{m(center), radius * scale};
}

// Each edge runs from vertex i to the next one, wrapping to vertex 0 when closed. The bulge stored
// on vertex i shapes the edge that leaves it.
template <class Vertex, class XY>
void AddPolyline(Linework& lw, const std::vector<Vertex>& vs, bool closed, XY xy, const Affine& m, bool uniform) {
    const std::size_t n = vs.size();
    const std::size_t edges = n < 2 ? 0 : (closed ? n : n - 1);
    for (std::size_t i = 0; i < edges; ++i) {
        const P2 p = xy(vs[i]), q = xy(vs[(i + 1) % n]);
        const double bulge = vs[i].bulge;
        const double chord = std::hypot(q.x - p.x, q.y - p.y);
        // A zero or non-finite bulge, or a zero-length chord, gives a straight edge; the arc
        // formulas below divide by the chord.
        if (bulge == 0 || !std::isfinite(bulge) || chord == 0) {
            AddChain(lw, {p, q}, m, std::nullopt);
            continue;
        }
        // The bulge is the tangent of a quarter of the sweep, so sweep = 4·atan(bulge). For
        // example, bulge 1 gives sweep π; with a chord of 2 the radius is 2/(2·sin(π/2)) = 1 and h
        // = 0, which puts the centre at the chord's midpoint. h is the signed offset of the centre
        // from that midpoint along the chord's left normal.
        const double sweep = 4 * std::atan(bulge);
        const double radius = chord / (2 * std::sin(std::fabs(sweep) / 2));
        const double h = radius * std::cos(sweep / 2) * (sweep > 0 ? 1 : -1);
        const P2 center{(p.x + q.x) / 2 - (q.y - p.y) / chord * h, (p.y + q.y) / 2 + (q.x - p.x) / chord * h};
        AddChain(lw, BulgePoints(p, q, bulge), m, MappedArc(center, radius, m, uniform));
    }
}

// Where a record of the walk sits: the map to the drawing and whether it keeps circles circles.
struct Placement {
    Affine m;
    bool uniform = true;
};

// The linework one record shows by itself (block references show nothing of their own).
void AddEntity(Linework& lw, const Entity& e, const Affine& m, bool uniform) {
    // Geometry types not listed here fall through every branch and add no linework.
    std::visit(
        [&](const auto& g) {
            using G = std::decay_t<decltype(g)>;
            if constexpr (std::is_same_v<G, LineGeom>) {
                AddChain(lw, {{g.start.x, g.start.y}, {g.end.x, g.end.y}}, m, std::nullopt);
            } else if constexpr (std::is_same_v<G, LwPolylineGeom>) {
                AddPolyline(lw, g.vertices, g.closed, [](const LwVertex& v) { return P2{v.x, v.y}; }, m, uniform);
            } else if constexpr (std::is_same_v<G, PolylineGeom>) {
                AddPolyline(lw, g.vertices, g.closed,
                            [](const PolylineGeom::Vertex& v) { return P2{v.point.x, v.point.y}; }, m, uniform);
            } else if constexpr (std::is_same_v<G, CircleGeom>) {
                if (g.radius > 0) {
                    const P2 c{g.center.x, g.center.y};
                    AddChain(lw, ArcPoints(c, g.radius, 0, 2 * kPi), m, MappedArc(c, g.radius, m, uniform));
                }
            } else if constexpr (std::is_same_v<G, ArcGeom>) {
                // The sweep is taken counter-clockwise from start to end and brought into (0, 2π].
                // For example, 350° to 10° gives −340° and then 20°; equal angles give a full
                // circle.
                double sweep = std::fmod(g.endAngle - g.startAngle, 2 * kPi);
                if (sweep <= 0) sweep += 2 * kPi;
                const P2 c{g.center.x, g.center.y};
                if (g.radius > 0)
                    AddChain(lw, ArcPoints(c, g.radius, g.startAngle, sweep), m, MappedArc(c, g.radius, m, uniform));
            }
        },
        e.geometry);
}

// The linework a record shows, through the block references it makes, at most `cap` records
// of blocks per reference.
void AddLinework(Linework& lw, const Entity& e, const Drawing& d, long cap) {
    // An erased record contributes nothing, not even through its block references.
    if (e.erased) return;
    // For each record reached, the callback draws a plain record at its placement. For a reference
    // whose block was found, it returns the placement its block's records are drawn at, built from
    // the insert transform and the parent's map. The walk's result becomes the capped flag.
    const bool capped = WalkBlocks(
        e, Placement{}, [&d](const std::string& name) { return d.FindBlock(name); },
        [&lw](const Entity& part, const BlockDef* block, const Placement& at) -> std::optional<Placement> {
            if (!block) {
                AddEntity(lw, part, at.m, at.uniform);
                return std::nullopt;
            }
            const InsertGeom& g = std::get<InsertGeom>(part.geometry);
            // Uniformity is inherited: once any enclosing reference scales x and y differently,
            // nested arcs stay chords. Signs are ignored, so a mirror with xscale −1 and yscale 1
            // still counts as uniform.
            const bool uniform = at.uniform && std::fabs(std::fabs(g.xscale) - std::fabs(g.yscale)) <= 1e-12 * std::fabs(g.xscale);
            return Placement{InsertTransform(g, {block->base.x, block->base.y}).Then(at.m), uniform};
        },
        cap);
    // The flag only ever turns on, over all records added to this linework.
    lw.capped = lw.capped || capped;
}

// Endpoints closer than tol become one point; an endpoint that close to another segment is
// moved onto it. GEOS nodes only exact contacts.
void SnapEndpoints(Linework& lw, double tol) {
    // A non-positive tolerance leaves the linework exactly as collected.
    if (tol <= 0) return;
    struct End {
        std::size_t chain;
        bool last;
        P2 p;
    };
    // Each chain gives two ends; AddChain keeps only chains of at least two points, so front and
    // back always exist.
    std::vector<End> ends;
    for (std::size_t i = 0; i < lw.chains.size(); ++i) {
        ends.push_back({i, false, lw.chains[i].pts.front()});
        ends.push_back({i, true, lw.chains[i].pts.back()});
    }
    std::vector<std::size_t> order(ends.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    // Sorting by x lets the pair scan below stop as soon as the x gap exceeds tol, instead of
    // testing every pair.
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return ends[a].p.x < ends[b].p.x; });
    std::vector<std::size_t> rep(ends.size());
    for (std::size_t i = 0; i < rep.size(); ++i) rep[i] = i;
    // Union-find with path halving. Ends within tol of each other, directly or through a chain of
    // such pairs, share one root: ends at x = 0, 0.8 and 1.6 with tol 1 all join, although the
    // outer two are 1.6 apart.
    auto root = [&](std::size_t i) {
        while (rep[i] != i) i = rep[i] = rep[rep[i]];
        return i;
    };
    for (std::size_t a = 0; a < order.size(); ++a)
        for (std::size_t b = a + 1; b < order.size() && ends[order[b]].p.x - ends[order[a]].p.x <= tol; ++b) {
            const P2 &p = ends[order[a]].p, &q = ends[order[b]].p;
            if (std::hypot(p.x - q.x, p.y - q.y) <= tol) rep[root(order[b])] = root(order[a]);
        }
    // An end counts as joined when its group has more than one member; only lone ends try the T
    // snap below.
    std::vector<int> members(ends.size(), 0);
    for (std::size_t i = 0; i < ends.size(); ++i) ++members[root(i)];
    std::vector<bool> joined(ends.size());
    for (std::size_t i = 0; i < ends.size(); ++i) joined[i] = members[root(i)] > 1;
    // Every end takes its root's position, so all ends of a group get exactly the same
    // coordinates.
    for (auto& e : ends) e.p = ends[root(&e - ends.data())].p;
    for (const auto& e : ends) {
        auto& pts = lw.chains[e.chain].pts;
        (e.last ? pts.back() : pts.front()) = e.p;
    }

    // Endpoint onto a nearby segment of another chain (a T that stops just short).
    SpatialIndex segments;
    // One box per segment, tagged with its index into segOf so that a query hit maps back to a
    // chain and a position.
    std::vector<std::pair<Box, std::int64_t>> boxes;
    std::vector<std::pair<std::size_t, std::size_t>> segOf;  // (chain, first point index)
    for (std::size_t c = 0; c < lw.chains.size(); ++c)
        for (std::size_t k = 1; k < lw.chains[c].pts.size(); ++k) {
            Box b;
            b.Add(lw.chains[c].pts[k - 1]);
            b.Add(lw.chains[c].pts[k]);
            boxes.emplace_back(b, static_cast<std::int64_t>(segOf.size()));
            segOf.emplace_back(c, k - 1);
        }
    segments.Build(boxes);
    // A lone endpoint near another chain: onto its nearest vertex when one lies within the
    // tolerance, otherwise it becomes a vertex of the segment it nearly touches, so that the
    // two share one exact point for the noding.
    struct Insertion {
        std::size_t segment;
        double t;
        P2 p;
    };
    std::vector<std::vector<Insertion>> inserted(lw.chains.size());
    for (auto& e : ends) {
        if (joined[&e - ends.data()]) continue;  // a joint of several pieces stays where it is
        Box near;
        near.Add(P2{e.p.x - tol, e.p.y - tol});
        near.Add(P2{e.p.x + tol, e.p.y + tol});
        std::optional<P2> vertex;
        // Starting the best distance at tol limits the vertex search to the tolerance. Because of
        // <=, a later vertex at equal distance replaces an earlier one.
        double vertexDistance = tol;
        std::optional<Insertion> onSegment;
        std::size_t onChain = 0;
        for (std::int64_t s : segments.Query(near)) {
            const auto [c, k] = segOf[s];
            // Segments of the end's own chain are skipped, so an end never snaps onto its own
            // chain.
            if (c == e.chain) continue;
            const P2 a = lw.chains[c].pts[k], b = lw.chains[c].pts[k + 1];
            for (const P2& v : {a, b}) {
                const double dv = std::hypot(v.x - e.p.x, v.y - e.p.y);
                if (dv <= vertexDistance) {
                    vertex = v;
                    vertexDistance = dv;
                }
            }
            const double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
            if (len2 == 0) continue;
            // t is the end's projection along the segment, and only strictly interior hits count.
            // When t <= 0 or t >= 1, the distance to the segment is the distance to a or b, which
            // the vertex search already covers. The first qualifying segment is kept, not the
            // nearest one.
            const double t = ((e.p.x - a.x) * dx + (e.p.y - a.y) * dy) / len2;
            if (t > 0 && t < 1 && !onSegment && PointSegmentDistance(e.p, {a, b}) <= tol) {
                onSegment = Insertion{k, t, e.p};
                onChain = c;
            }
        }
        // A vertex within tol takes precedence over any segment hit; the segment is split only
        // when no such vertex exists.
        if (vertex)
            e.p = *vertex;
        else if (onSegment)
            inserted[onChain].push_back(*onSegment);
    }
    // The ends are written back only after all queries, so every query above ran against the same
    // segments.
    for (const auto& e : ends) {
        auto& pts = lw.chains[e.chain].pts;
        (e.last ? pts.back() : pts.front()) = e.p;
    }
    // Insertions are sorted by segment and then by t, so splicing them after point k keeps each
    // chain's order along its path. The inserted point is the end's own position, which gives both
    // chains one exactly shared point.
    for (std::size_t c = 0; c < lw.chains.size(); ++c) {
        auto& list = inserted[c];
        if (list.empty()) continue;
        std::sort(list.begin(), list.end(), [](const Insertion& a, const Insertion& b) {
            return a.segment != b.segment ? a.segment < b.segment : a.t < b.t;
        });
        std::vector<P2> pts;
        const auto& old = lw.chains[c].pts;
        std::size_t next = 0;
        for (std::size_t k = 0; k < old.size(); ++k) {
            pts.push_back(old[k]);
            for (; next < list.size() && list[next].segment == k; ++next) pts.push_back(list[next].p);
        }
        lw.chains[c].pts = std::move(pts);
    }
}

// Key built from a point's exact bit pattern, so only exactly equal coordinates share a key.
struct PointKey {
    std::uint64_t x, y;
    bool operator==(const PointKey&) const = default;
};
struct PointKeyHash {
    // x is multiplied before it is combined with y, so swapped coordinates usually hash
    // differently.
    std::size_t operator()(const PointKey& k) const { return std::hash<std::uint64_t>()(k.x * 0x9E3779B97F4A7C15ull ^ k.y); }
};
PointKey KeyOf(const P2& p) {
    PointKey k{};
    const double x = p.x == 0 ? 0.0 : p.x, y = p.y == 0 ? 0.0 : p.y;  // -0 and 0 are one point
    std::memcpy(&k.x, &x, sizeof x);
    std::memcpy(&k.y, &y, sizeof y);
    return k;
}

// GEOS in one reentrant context; every geometry freed by RAII.
class Geos {
public:
    // The error handler writes into error_ through its address, and the destructor finishes the
    // context. Copying is therefore deleted: a copy would finish the same context twice and would
    // not receive its own messages.
    Geos() : h_(GEOS_init_r()) { GEOSContext_setErrorMessageHandler_r(h_, &Geos::OnError, &error_); }
    ~Geos() { GEOS_finish_r(h_); }
    Geos(const Geos&) = delete;
    Geos& operator=(const Geos&) = delete;
    GEOSContextHandle_t h() const { return h_; }
    const std::string& error() const { return error_; }

    struct Deleter {
        GEOSContextHandle_t h;
        void operator()(GEOSGeometry* g) const {
            if (g) GEOSGeom_destroy_r(h, g);
        }
    };
    using Ptr = std::unique_ptr<GEOSGeometry, Deleter>;
    // Wraps a raw GEOS result so it is destroyed with this context. A null result gives an empty
    // pointer, which the deleter ignores.
    Ptr Own(GEOSGeometry* g) const { return Ptr(g, Deleter{h_}); }

private:
    // Replaces the previous message rather than appending to it, and strips trailing line breaks.
    static void OnError(const char* message, void* userdata) {
        auto* out = static_cast<std::string*>(userdata);
        *out = message;
        while (!out->empty() && (out->back() == '\n' || out->back() == '\r')) out->pop_back();
    }
    GEOSContextHandle_t h_;
    std::string error_;
};

struct Face {
    std::vector<P2> ring;  // exterior ring, first point not repeated
    Box bounds;
};

// The smallest face of the noded linework that contains the point.
std::optional<Face> SmallestFace(Geos& geos, const Linework& lw, const P2& point, std::string& error) {
    const GEOSContextHandle_t h = geos.h();
    std::vector<GEOSGeometry*> lines;
    for (const Chain& c : lw.chains) {
        if (c.pts.size() < 2) continue;
        GEOSCoordSequence* seq = GEOSCoordSeq_create_r(h, static_cast<unsigned>(c.pts.size()), 2);
        // A chain whose coordinate sequence cannot be created is left out without an error.
        if (!seq) continue;
        for (std::size_t i = 0; i < c.pts.size(); ++i) GEOSCoordSeq_setXY_r(h, seq, static_cast<unsigned>(i), c.pts[i].x, c.pts[i].y);
        if (GEOSGeometry* line = GEOSGeom_createLineString_r(h, seq)) lines.push_back(line);
    }
    if (lines.empty()) return std::nullopt;
    // Once the collection exists it holds the lines; if it cannot be made, they are destroyed here
    // one by one.
    auto multi = geos.Own(GEOSGeom_createCollection_r(h, GEOS_MULTILINESTRING, lines.data(), static_cast<unsigned>(lines.size())));
    if (!multi) {
        for (auto* g : lines) GEOSGeom_destroy_r(h, g);
        error = geos.error();
        return std::nullopt;
    }
    // The unary union splits lines where they cross or touch. Polygonize only closes rings from
    // edges that meet at shared end points.
    auto noded = geos.Own(GEOSUnaryUnion_r(h, multi.get()));
    if (!noded) {
        error = geos.error();
        return std::nullopt;
    }
    const GEOSGeometry* input = noded.get();
    auto faces = geos.Own(GEOSPolygonize_r(h, &input, 1));
    auto pt = geos.Own(GEOSGeom_createPointFromXY_r(h, point.x, point.y));
    if (!faces || !pt) {
        error = geos.error();
        return std::nullopt;
    }
    const GEOSGeometry* best = nullptr;
    double bestArea = 0;
    const int count = GEOSGetNumGeometries_r(h, faces.get());
    for (int i = 0; i < count; ++i) {
        const GEOSGeometry* face = GEOSGetGeometryN_r(h, faces.get(), i);
        // GEOS predicates return 1 for true, 0 for false and 2 on error, and only a definite 1
        // counts. Contains excludes the boundary, so a point lying on a face's edge falls in no
        // face.
        if (GEOSContains_r(h, face, pt.get()) != 1) continue;
        double area = 0;
        if (GEOSArea_r(h, face, &area) != 1) continue;
        // Nested faces all contain the point, so the one with the smallest area is the innermost.
        if (!best || area < bestArea) {
            best = face;
            bestArea = area;
        }
    }
    if (!best) return std::nullopt;
    const GEOSGeometry* ring = GEOSGetExteriorRing_r(h, best);
    const GEOSCoordSequence* seq = ring ? GEOSGeom_getCoordSeq_r(h, ring) : nullptr;
    unsigned size = 0;
    // A closed ring needs at least four coordinates, a triangle plus the repeated first point;
    // anything shorter is treated as no face.
    if (!seq || !GEOSCoordSeq_getSize_r(h, seq, &size) || size < 4) return std::nullopt;
    Face f;
    for (unsigned i = 0; i + 1 < size; ++i) {  // the ring repeats its first point at the end
        double x = 0, y = 0;
        GEOSCoordSeq_getXY_r(h, seq, i, &x, &y);
        f.ring.push_back({x, y});
        f.bounds.Add(f.ring.back());
    }
    return f;
}

// Shoelace formula, positive for counter-clockwise rings. For example, (0,0), (1,0), (1,1), (0,1)
// give the terms 0 + 1 + 1 + 0 = 2, so the area is 1.
double SignedArea(const std::vector<P2>& ring) {
    double a = 0;
    for (std::size_t i = 0; i < ring.size(); ++i) {
        const P2 &p = ring[i], &q = ring[(i + 1) % ring.size()];
        a += p.x * q.y - q.x * p.y;
    }
    return a / 2;
}

// Sweep from a to b around the arc's centre in the direction of travel through `via`.
double SignedSweep(const ArcInfo& arc, const P2& a, const P2& via, const P2& b) {
    // Angles are measured counter-clockwise from a, and travel is counter-clockwise when via comes
    // no later than b. With the centre at the origin, a = (1,0) and b = (−1,0): via (0,1) gives
    // π/2 ≤ π, so the sweep is +π; via (0,−1) gives 3π/2 > π, so the result is −(2π − π) = −π.
    // When a equals b, the result is a full turn of +2π.
    const double aa = std::atan2(a.y - arc.center.y, a.x - arc.center.x);
    const double av = std::atan2(via.y - arc.center.y, via.x - arc.center.x);
    const double ab = std::atan2(b.y - arc.center.y, b.x - arc.center.x);
    auto ccw = [](double from, double to) {
        double d = std::fmod(to - from, 2 * kPi);
        if (d < 0) d += 2 * kPi;
        return d;
    };
    const bool counterClockwise = ccw(aa, av) <= ccw(aa, ab) || a == b;
    double sweep = ccw(aa, ab);
    if (a == b) sweep = 2 * kPi;
    if (counterClockwise) return sweep;
    return -(a == b ? 2 * kPi : 2 * kPi - sweep);
}

// The face's outline as polyline vertices: counter-clockwise, from its lowest-left vertex; the
// chord points of an arc folded back into one edge with its bulge (split in two where the arc
// turns more than half a circle).
LwPolylineGeom Outline(std::vector<P2> ring, const Linework& lw) {
    // Interior chord points → their arc; a point that other linework also passes is a junction
    // and stays a vertex.
    std::unordered_map<PointKey, int, PointKeyHash> uses;
    // uses counts each occurrence of a point over all chains, ends included, so snapped joints and
    // shared vertices count more than once.
    for (const Chain& c : lw.chains)
        for (const P2& p : c.pts) ++uses[KeyOf(p)];
    std::unordered_map<PointKey, int, PointKeyHash> arcPoint;
    for (const Chain& c : lw.chains)
        if (c.arc >= 0)
            for (std::size_t i = 1; i + 1 < c.pts.size(); ++i)
                if (uses[KeyOf(c.pts[i])] == 1) arcPoint.emplace(KeyOf(c.pts[i]), c.arc);
    // The ring is put counter-clockwise, so the outline's orientation and the signs of its bulges
    // do not depend on the order GEOS returned.
    if (SignedArea(ring) < 0) std::reverse(ring.begin(), ring.end());
    const std::size_t n = ring.size();
    std::vector<int> arcOf(n, -1);
    for (std::size_t i = 0; i < n; ++i)
        if (auto it = arcPoint.find(KeyOf(ring[i])); it != arcPoint.end()) arcOf[i] = it->second;

    // start becomes the lowest, then leftmost, ring point that is not a chord point, so the
    // polyline begins on a kept vertex.
    std::size_t start = n;
    for (std::size_t i = 0; i < n; ++i) {
        if (arcOf[i] >= 0) continue;
        if (start == n || ring[i].y < ring[start].y || (ring[i].y == ring[start].y && ring[i].x < ring[start].x)) start = i;
    }
    if (start == n) {  // a ring made only of chord points: keep the lowest-left one anyway
        start = 0;
        for (std::size_t i = 1; i < n; ++i)
            if (ring[i].y < ring[start].y || (ring[i].y == ring[start].y && ring[i].x < ring[start].x)) start = i;
        // Marking this point as kept gives the walk below a vertex to start from and to stop at.
        arcOf[start] = -1;
    }

    LwPolylineGeom out;
    out.closed = true;
    std::size_t i = start;
    // Each step emits vertex i and the edges up to the next kept vertex j. The walk ends on
    // returning to start, so each ring point is handled once.
    do {
        // The run of chord points after vertex i, up to the next kept vertex j.
        std::size_t j = (i + 1) % n;
        std::vector<std::size_t> run;
        while (j != start && arcOf[j] >= 0) {
            run.push_back(j);
            j = (j + 1) % n;
        }
        const bool oneArc = !run.empty() && std::all_of(run.begin(), run.end(), [&](std::size_t k) {
            return arcOf[k] == arcOf[run.front()];
        });
        if (run.empty()) {
            out.vertices.push_back({ring[i].x, ring[i].y, 0});
        } else if (!oneArc) {  // chords of different arcs meet: keep them as straight edges
            out.vertices.push_back({ring[i].x, ring[i].y, 0});
            for (std::size_t k : run) out.vertices.push_back({ring[k].x, ring[k].y, 0});
        } else {
            // When all chord points belong to one arc, the edge from i to j gets bulge
            // tan(sweep/4). The sweep's sign follows the direction from i through the first chord
            // point. A quarter turn, π/2, gives tan(π/8) ≈ 0.414.
            const ArcInfo& arc = lw.arcs[arcOf[run.front()]];
            const double sweep = SignedSweep(arc, ring[i], ring[run.front()], ring[j]);
            // The 1e-9 slack keeps a semicircle whose computed sweep lands a hair above π as a
            // single edge.
            if (std::fabs(sweep) <= kPi + 1e-9) {
                out.vertices.push_back({ring[i].x, ring[i].y, std::tan(sweep / 4)});
            } else {
                // Splitting avoids bulges that grow without bound. A whole circle, sweep 2π, would
                // need tan(π/2); split at its middle chord point, it becomes two halves with bulge
                // tan(π/4) = 1 each.
                std::size_t mid = run.front();  // the chord point nearest half the turn
                double bestGap = 4 * kPi;
                for (std::size_t k : run) {
                    const double gap = std::fabs(SignedSweep(arc, ring[i], ring[run.front()], ring[k]) - sweep / 2);
                    if (gap < bestGap) {
                        bestGap = gap;
                        mid = k;
                    }
                }
                const double first = SignedSweep(arc, ring[i], ring[run.front()], ring[mid]);
                out.vertices.push_back({ring[i].x, ring[i].y, std::tan(first / 4)});
                out.vertices.push_back({ring[mid].x, ring[mid].y, std::tan((sweep - first) / 4)});
            }
        }
        i = j;
    } while (i != start);
    return out;
}

// Builds linework only from the candidates the engine returns for window. The capped flag is also
// folded into the engine state, where it stays set once on.
Linework LineworkIn(EngineState& st, const Box& window, double gapTolerance) {
    Linework lw;
    for (const Entity* e : st.Candidates(window)) AddLinework(lw, *e, st.drawing, st.expansionCap);
    st.expansionCapped = st.expansionCapped || lw.capped;
    SnapEndpoints(lw, gapTolerance);
    return lw;
}

// True when a ray from the point straight to the drawing's edge meets no linework at all: then
// no closed outline can surround the point, and the costly search for one is skipped.
bool OpenToTheOutside(EngineState& st, const P2& point, const Box& extents, double gapTolerance) {
    // Rays end one unit past the extents, beyond all linework. Each ray is checked against the
    // candidates for its box, widened by the gap tolerance so that pieces snapping could pull
    // across are not missed. One free ray is enough to return true.
    const P2 ends[] = {{extents.maxX + 1, point.y}, {extents.minX - 1, point.y},
                       {point.x, extents.maxY + 1}, {point.x, extents.minY - 1}};
    for (const P2& end : ends) {
        Box ray = RectFromCorners(point, end);
        ray.minX -= gapTolerance;
        ray.minY -= gapTolerance;
        ray.maxX += gapTolerance;
        ray.maxY += gapTolerance;
        bool hit = false;
        for (const Entity* e : st.Candidates(ray)) {
            const Shape shape = st.ShapeOf(*e);
            hit = std::any_of(shape.segs.begin(), shape.segs.end(), [&](const Seg& s) {
                const Seg r{point, end};  // an end within the gap tolerance may be snapped across
                return SegmentsIntersect(s, r) || PointSegmentDistance(s.a, r) <= gapTolerance ||
                       PointSegmentDistance(s.b, r) <= gapTolerance;
            });
            if (hit) break;
        }
        if (!hit) return true;
    }
    return false;
}

BoundaryOutcome Trace(EngineState& st, const P2& point, double gapTolerance, bool wholeDrawing) {
    const std::string none = "Valid boundary not found around the point.";
    const Box extents = st.Extents();
    // A non-finite point, an empty drawing or a point outside the extents fails at once with the
    // generic message.
    if (!Finite(point) || extents.empty || !extents.Contains(point)) return {std::nullopt, none};
    if (!wholeDrawing && OpenToTheOutside(st, point, extents, gapTolerance)) return {std::nullopt, none};
    // One GEOS context serves every round of the loop.
    Geos geos;
    const double size = std::max(extents.maxX - extents.minX, extents.maxY - extents.minY);
    // In whole-drawing mode the half-width already covers the extents from any point inside them.
    // Otherwise the first window is small: extents 10000 across with gap 0.5 give max(10, 4, 1e-9)
    // = 10, a 20-by-20 window.
    double half = wholeDrawing ? 2 * size + 1 : std::max({size / 1000, gapTolerance * 8, 1e-9});
    while (true) {
        Box window;
        window.Add(P2{point.x - half, point.y - half});
        window.Add(P2{point.x + half, point.y + half});
        // Once the window covers the extents, growing it adds no linework, so this round's answer
        // is final.
        const bool covers = window.minX <= extents.minX && window.minY <= extents.minY && window.maxX >= extents.maxX &&
                            window.maxY >= extents.maxY;
        const Linework lw = LineworkIn(st, window, gapTolerance);
        // The capped message is returned with a found outline as well, so a cut-short expansion is
        // reported either way.
        const std::string capped = lw.capped ? "BOUNDARY: a block reference expands to more than " +
                                                   std::to_string(st.expansionCap) + " entities; the rest was left out."
                                             : "";
        std::string error;
        const std::optional<Face> face = SmallestFace(geos, lw, point, error);
        // A GEOS error ends the trace at once instead of growing the window.
        if (!error.empty()) return {std::nullopt, "BOUNDARY failed: " + error};
        // A face is accepted only if it stays 2·gap clear of every window edge. Linework left
        // outside the window could still reach a face that comes close to that edge.
        const double margin = 2 * gapTolerance;
        if (face && (covers || (face->bounds.minX > window.minX + margin && face->bounds.minY > window.minY + margin &&
                                face->bounds.maxX < window.maxX - margin && face->bounds.maxY < window.maxY - margin)))
            return {Outline(face->ring, lw), capped};
        if (covers) return {std::nullopt, capped.empty() ? none : capped};
        double next = 2 * half;
        // Each round at least doubles the half-width, or jumps to 1.25 times the face's farthest
        // side from the point. For example, half 10 with a face reaching 30 to the right gives
        // 37.5. The window therefore keeps growing until it covers the extents.
        if (face)  // grow at once to hold the face found so far
            next = std::max({next, 1.25 * std::fabs(face->bounds.minX - point.x), 1.25 * std::fabs(face->bounds.maxX - point.x),
                             1.25 * std::fabs(face->bounds.minY - point.y), 1.25 * std::fabs(face->bounds.maxY - point.y)});
        half = next;
    }
}

}  // namespace

// Windowed search, with the early exit when a ray from the point is free.
BoundaryOutcome TraceBoundary(EngineState& st, const P2& point, double gapTolerance) {
    return Trace(st, point, gapTolerance, false);
}

// No free-ray check and a single round, because the first window already covers the drawing.
BoundaryOutcome TraceBoundaryWholeDrawing(EngineState& st, const P2& point, double gapTolerance) {
    return Trace(st, point, gapTolerance, true);
}

}  // namespace orvik::cad
