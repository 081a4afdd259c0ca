/*
 * Turns each drawing record into flat linework for hit testing and extents, and maps records
 * through 2D affine transforms. ShapeOf walks a record and any nested block contents, composing
 * each reference's placement with its parent's map. ShapeInto then breaks each visible part into
 * segments, with arcs and bulges split into chords, and into four-corner text boxes, dropping
 * non-finite points. The rectangle, fence and distance tests work only on that flattened Shape.
 * The text helpers keep a text's insertion and alignment points consistent through a shared
 * glyph-width estimate.
 */
#include "cad/Geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <optional>
#include <string>

#include "cad/BlockWalk.h"
#include "geom/SegmentDistance.h"

namespace orvik::cad {

namespace {

constexpr double kPi = std::numbers::pi;

bool Finite(const P2& p) { return std::isfinite(p.x) && std::isfinite(p.y); }
P2 Flat(const Point3& p) { return {p.x, p.y}; }

// Twice the signed area of triangle o, a, b. It is positive when b lies left of the direction o→a.
// For example, o (0,0), a (1,0) and b (0,1) give 1.
double Cross(const P2& o, const P2& a, const P2& b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// A segment with any non-finite end is dropped silently, so callers never see NaN or infinite
// coordinates.
void AddSeg(Shape& s, const P2& a, const P2& b) {
    if (Finite(a) && Finite(b)) s.segs.push_back({a, b});
}

void AddChain(Shape& s, const std::vector<P2>& pts) {
    for (std::size_t i = 1; i < pts.size(); ++i) AddSeg(s, pts[i - 1], pts[i]);
}

// A single vertex yields a zero-length segment so it still has extents and can be picked. A closed
// polyline adds the edge from the last vertex back to the first through the modulo, so 3 closed
// vertices give 3 edges and 3 open ones give 2. A zero or non-finite bulge draws a straight edge.
template <class Vertex, class XY>
void AddPolyline(Shape& s, const std::vector<Vertex>& vs, bool closed, XY xy) {
    if (vs.size() == 1) AddSeg(s, xy(vs[0]), xy(vs[0]));
    const std::size_t n = vs.size();
    const std::size_t edges = n < 2 ? 0 : (closed ? n : n - 1);
    for (std::size_t i = 0; i < edges; ++i) {
        const P2 p = xy(vs[i]);
        const P2 q = xy(vs[(i + 1) % n]);
        if (vs[i].bulge == 0 || !std::isfinite(vs[i].bulge))
            AddSeg(s, p, q);
        else
            AddChain(s, BulgePoints(p, q, vs[i].bulge));
    }
}

// The tolerance is relative to the radius, so the count depends only on the sweep. The radius is
// checked only for finiteness. For a full circle, the step is about 0.02828, 2π/step ≈ 222.1,
// which rounds up to 223 and then to 224. A zero sweep is clamped up to 4, and a NaN sweep returns
// 0.
int ArcSteps(double radius, double sweep) {
    // Chord count for a sagitta of 1e-4 × radius: step angle 2·acos(1 − 1e-4).
    const double step = 2 * std::acos(1 - 1e-4);
    const double n = std::ceil(std::fabs(sweep) / step);
    if (!std::isfinite(n) || !std::isfinite(radius)) return 0;
    // Even, so that a full circle has a point exactly opposite its start.
    const int steps = static_cast<int>(std::clamp(n, 4.0, 2048.0));
    return steps + steps % 2;
}

// Continuation bytes count nothing, so each character is counted once. For example, "Ab" with
// height 2 and width factor 1 gives 1.4 × 2 = 2.8.
double TextWidth(const TextGeom& t) {
    double units = 0;
    for (std::size_t i = 0; i < t.text.size(); ++i) {
        const auto c = static_cast<unsigned char>(t.text[i]);
        if (c < 0x80)
            units += 0.7;
        else if ((c & 0xC0) != 0x80)  // lead byte of a multi-byte character
            units += 1.0;
    }
    return units * t.height * t.widthFactor;
}

// Texts for which this holds are laid out between their two points. TextBox takes their width and
// angle from those points, and the anchor-offset placement skips them.
bool AlignedOrFit(const TextGeom& t) { return t.valign == 0 && (t.halign == 3 || t.halign == 5); }

// Anchor of an alignment relative to the left end of the baseline, in text axes.
P2 AnchorOffset(int halign, int valign, double width, double height) {
    // With valign 0, halign 4 anchors at the box centre, and halign 3 and 5 get offset 0. For
    // example, halign 1 with width 4 gives (2, 0).
    P2 o;
    if (valign == 0) {
        if (halign == 1) o.x = width / 2;
        if (halign == 2) o.x = width;
        if (halign == 4) o = {width / 2, height / 2};
        return o;
    }
    o.x = halign == 1 ? width / 2 : halign == 2 ? width : 0;
    o.y = valign == 2 ? height / 2 : valign == 3 ? height : 0;
    return o;
}

// Counter-clockwise rotation of a vector about the origin.
P2 Rotated(const P2& v, double angle) {
    const double c = std::cos(angle), s = std::sin(angle);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// What one record shows by itself (block references show nothing of their own), mapped by m.
void ShapeInto(Shape& s, const Entity& e, const Affine& m) {
    // Parts are built unmapped, then mapped through AddSeg so that points made non-finite by m are
    // also dropped. A text box is kept only when all four mapped corners are finite. A negative
    // radius draws nothing.
    Shape local;
    std::visit(PerKind{
                   [](const std::monostate&) {},
                   [](const InsertGeom&) {},
                   [&](const LineGeom& g) { AddSeg(local, Flat(g.start), Flat(g.end)); },
                   [&](const LwPolylineGeom& g) {
                       AddPolyline(local, g.vertices, g.closed, [](const LwVertex& v) { return P2{v.x, v.y}; });
                   },
                   [&](const PolylineGeom& g) {
                       AddPolyline(local, g.vertices, g.closed,
                                   [](const PolylineGeom::Vertex& v) { return Flat(v.point); });
                   },
                   [&](const TextGeom& g) {
                       const auto box = TextBox(g);
                       if (std::all_of(box.begin(), box.end(), Finite)) local.areas.push_back(box);
                   },
                   [&](const CircleGeom& g) {
                       if (g.radius >= 0) AddChain(local, ArcPoints(Flat(g.center), g.radius, 0, 2 * kPi));
                   },
                   [&](const ArcGeom& g) {
                       // The sweep is normalised into (0, 2π]. For example, start 3π/2 and end π/2
                       // give fmod −π, which becomes π. Equal angles give 2π, a full circle.
                       double sweep = std::fmod(g.endAngle - g.startAngle, 2 * kPi);
                       if (sweep <= 0) sweep += 2 * kPi;
                       if (g.radius >= 0) AddChain(local, ArcPoints(Flat(g.center), g.radius, g.startAngle, sweep));
                   },
                   [&](const LeaderGeom& g) {
                       std::vector<P2> pts;
                       for (const auto& p : g.vertices) pts.push_back(Flat(p));
                       AddChain(local, pts);
                   },
               },
               e.geometry);
    for (auto& seg : local.segs) AddSeg(s, m(seg.a), m(seg.b));
    for (auto& area : local.areas) {
        std::array<P2, 4> mapped;
        for (int i = 0; i < 4; ++i) mapped[i] = m(area[i]);
        if (std::all_of(mapped.begin(), mapped.end(), Finite)) s.areas.push_back(mapped);
    }
}

// Treats a point on an edge as inside, since a zero cross product sets neither flag. The test is
// correct only for a convex quad with corners in order.
bool InConvexQuad(const std::array<P2, 4>& q, const P2& p) {
    bool pos = false, neg = false;
    for (int i = 0; i < 4; ++i) {
        const double c = Cross(q[i], q[(i + 1) % 4], p);
        pos = pos || c > 0;
        neg = neg || c < 0;
    }
    return !(pos && neg);
}

std::array<Seg, 4> Edges(const std::array<P2, 4>& q) {
    return {Seg{q[0], q[1]}, Seg{q[1], q[2]}, Seg{q[2], q[3]}, Seg{q[3], q[0]}};
}

std::array<P2, 4> Corners(const Box& r) {
    return {P2{r.minX, r.minY}, P2{r.maxX, r.minY}, P2{r.maxX, r.maxY}, P2{r.minX, r.maxY}};
}

// A segment entirely inside the box is caught by its endpoints. One passing through is caught by
// an edge crossing.
bool SegTouchesRect(const Seg& s, const Box& r) {
    if (r.Contains(s.a) || r.Contains(s.b)) return true;
    for (const auto& edge : Edges(Corners(r)))
        if (SegmentsIntersect(s, edge)) return true;
    return false;
}

}  // namespace

// Non-finite points are ignored. The first finite point sets all four bounds and clears empty.
void Box::Add(const P2& p) {
    if (!Finite(p)) return;
    if (empty) {
        minX = maxX = p.x;
        minY = maxY = p.y;
        empty = false;
        return;
    }
    minX = std::min(minX, p.x);
    minY = std::min(minY, p.y);
    maxX = std::max(maxX, p.x);
    maxY = std::max(maxY, p.y);
}

// Adding an empty box changes nothing. Otherwise its two extreme corners are enough.
void Box::Add(const Box& b) {
    if (b.empty) return;
    Add(P2{b.minX, b.minY});
    Add(P2{b.maxX, b.maxY});
}

// Bounds are inclusive, so boxes that only share an edge intersect. An empty box never intersects
// or contains anything.
bool Box::Intersects(const Box& b) const {
    return !empty && !b.empty && minX <= b.maxX && b.minX <= maxX && minY <= b.maxY && b.minY <= maxY;
}

bool Box::Contains(const P2& p) const {
    return !empty && p.x >= minX && p.x <= maxX && p.y >= minY && p.y <= maxY;
}

Box RectFromCorners(const P2& a, const P2& b) {
    Box r;
    if (!Finite(a) || !Finite(b)) return r;
    r.Add(a);
    r.Add(b);
    return r;
}

Box Shape::Bounds() const {
    Box b;
    for (const auto& s : segs) {
        b.Add(s.a);
        b.Add(s.b);
    }
    for (const auto& q : areas)
        for (const auto& p : q) b.Add(p);
    return b;
}

// For a reference whose block was found, the callback returns the reference's placement followed
// by the parent map m, and the walk applies it to that block's contents. Every other part is drawn
// under m. The callback relies on a found block coming only with INSERT geometry. The walk's
// result sets capped.
Shape ShapeOf(const Entity& e, const Drawing& d, long expansionCap) {
    Shape s;
    s.capped = WalkBlocks(
        e, Affine{}, [&d](const std::string& name) { return d.FindBlock(name); },
        [&s](const Entity& part, const BlockDef* block, const Affine& m) -> std::optional<Affine> {
            if (block) return InsertTransform(std::get<InsertGeom>(part.geometry), Flat(block->base)).Then(m);
            ShapeInto(s, part, m);
            return std::nullopt;
        },
        expansionCap);
    return s;
}

// Returns n + 1 points with angles spaced evenly from a0 to a0 + sweep. It returns none when
// ArcSteps gives 0.
std::vector<P2> ArcPoints(const P2& center, double radius, double a0, double sweep) {
    const int n = ArcSteps(radius, sweep);
    std::vector<P2> pts;
    if (n == 0) return pts;
    pts.reserve(n + 1);
    for (int i = 0; i <= n; ++i) {
        const double a = a0 + sweep * i / n;
        pts.push_back({center.x + radius * std::cos(a), center.y + radius * std::sin(a)});
    }
    return pts;
}

// The bulge is tan(sweep/4). For example, p (0,0), q (2,0) and bulge 1 give sweep π and radius 1.
// The centre is (1,0) because cos(π/2) is 0. The start angle is π, and the points run
// counter-clockwise through (1,−1) to q. Above bulge 1, the cosine turns negative and the centre
// moves to the other side of the chord.
std::vector<P2> BulgePoints(const P2& p, const P2& q, double bulge) {
    const double chord = std::hypot(q.x - p.x, q.y - p.y);
    if (chord == 0 || bulge == 0) return {p, q};
    const double sweep = 4 * std::atan(bulge);  // signed: positive counter-clockwise
    const double radius = chord / (2 * std::sin(std::fabs(sweep) / 2));
    // Centre: from the chord's midpoint along its normal, to the left for a positive bulge.
    const P2 mid{(p.x + q.x) / 2, (p.y + q.y) / 2};
    const double h = radius * std::cos(sweep / 2);  // signed distance mid → centre along left normal
    const P2 normal{-(q.y - p.y) / chord, (q.x - p.x) / chord};
    const double sign = sweep > 0 ? 1 : -1;
    const P2 center{mid.x + sign * normal.x * h, mid.y + sign * normal.y * h};
    const double a0 = std::atan2(p.y - center.y, p.x - center.x);
    std::vector<P2> pts = ArcPoints(center, radius, a0, sweep);
    if (pts.empty()) return {p, q};
    pts.front() = p;  // exact ends, so that chains stay connected
    pts.back() = q;
    return pts;
}

// A strict sign change on both sides means a proper crossing. Failing that, a zero cross product
// plus a bounds check catches touching endpoints and collinear overlap. Collinear segments that do
// not overlap fail the bounds check.
bool SegmentsIntersect(const Seg& s, const Seg& t) {
    const double d1 = Cross(t.a, t.b, s.a), d2 = Cross(t.a, t.b, s.b);
    const double d3 = Cross(s.a, s.b, t.a), d4 = Cross(s.a, s.b, t.b);
    if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0)))
        return true;
    auto onSeg = [](const P2& a, const P2& b, const P2& p) {
        return std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= p.y &&
               p.y <= std::max(a.y, b.y);
    };
    return (d1 == 0 && onSeg(t.a, t.b, s.a)) || (d2 == 0 && onSeg(t.a, t.b, s.b)) ||
           (d3 == 0 && onSeg(s.a, s.b, t.a)) || (d4 == 0 && onSeg(s.a, s.b, t.b));
}

double PointSegmentDistance(const P2& p, const Seg& s) {
    return DistanceToSegment({p.x, p.y}, {s.a.x, s.a.y}, {s.b.x, s.b.y});
}

// Window selection. An empty shape or empty window never counts, and every segment end and box
// corner must be inside, edges included.
bool InsideRect(const Shape& s, const Box& rect) {
    if (s.empty() || rect.empty) return false;
    for (const auto& seg : s.segs)
        if (!rect.Contains(seg.a) || !rect.Contains(seg.b)) return false;
    for (const auto& q : s.areas)
        for (const auto& p : q)
            if (!rect.Contains(p)) return false;
    return true;
}

// A box lying wholly inside the window is caught by its edges' endpoints.
bool TouchesRect(const Shape& s, const Box& rect) {
    if (rect.empty) return false;
    for (const auto& seg : s.segs)
        if (SegTouchesRect(seg, rect)) return true;
    for (const auto& q : s.areas) {
        for (const auto& edge : Edges(q))
            if (SegTouchesRect(edge, rect)) return true;
        if (InConvexQuad(q, Corners(rect)[0])) return true;  // window inside the text box
    }
    return false;
}

// The fence is an open polyline through consecutive points. Fewer than two points never cross, and
// a leg with a non-finite end is skipped. A shape lying wholly on one side of the fence does not
// cross it.
bool CrossesFence(const Shape& s, const std::vector<P2>& fence) {
    for (std::size_t i = 1; i < fence.size(); ++i) {
        const Seg f{fence[i - 1], fence[i]};
        if (!Finite(f.a) || !Finite(f.b)) continue;
        for (const auto& seg : s.segs)
            if (SegmentsIntersect(f, seg)) return true;
        for (const auto& q : s.areas)
            for (const auto& edge : Edges(q))
                if (SegmentsIntersect(f, edge)) return true;
    }
    return false;
}

// A point inside or on a text box returns 0 at once. A non-finite point returns infinity.
double DistanceTo(const Shape& s, const P2& p) {
    double best = std::numeric_limits<double>::infinity();
    if (!Finite(p)) return best;
    for (const auto& seg : s.segs) best = std::min(best, PointSegmentDistance(p, seg));
    for (const auto& q : s.areas) {
        if (InConvexQuad(q, p)) return 0;
        for (const auto& edge : Edges(q)) best = std::min(best, PointSegmentDistance(p, edge));
    }
    return best;
}

// Corners run from the insertion point along the baseline, then up to the height: baseline start,
// baseline end, top end, top start. Aligned and fit text ignore rotation and the width estimate.
std::array<P2, 4> TextBox(const TextGeom& t) {
    double width = TextWidth(t);
    double angle = t.rotation;
    if (AlignedOrFit(t)) {
        width = std::hypot(t.alignment.x - t.insertion.x, t.alignment.y - t.insertion.y);
        angle = std::atan2(t.alignment.y - t.insertion.y, t.alignment.x - t.insertion.x);
    }
    const P2 o = Flat(t.insertion);
    auto at = [&](double x, double y) {
        const P2 v = Rotated({x, y}, angle);
        return P2{o.x + v.x, o.y + v.y};
    };
    return {at(0, 0), at(width, 0), at(width, t.height), at(0, t.height)};
}

void PlaceTextFromAlignment(TextGeom& t) {
    // For example, halign 1 with width 4, rotation 0 and alignment point (10,5) gives offset
    // (2,0), so the insertion point becomes (8,5). The alignment point's z is kept.
    if ((t.halign == 0 && t.valign == 0) || AlignedOrFit(t)) return;
    const P2 off = Rotated(AnchorOffset(t.halign, t.valign, TextWidth(t), t.height), t.rotation);
    t.insertion = {t.alignment.x - off.x, t.alignment.y - off.y, t.alignment.z};
}

// The insertion point is never moved, so the glyph box stays put. Left alignment copies the
// insertion point into the alignment point. Aligned and fit place the alignment point one text
// width along the rotation. Other alignments use the anchor offset.
void Realign(TextGeom& t, int halign, int valign) {
    const double width = TextWidth(t);
    t.halign = halign;
    t.valign = valign;
    if (halign == 0 && valign == 0) {
        t.alignment = t.insertion;
        return;
    }
    const P2 off = AlignedOrFit(t) ? Rotated({width, 0}, t.rotation)
                                   : Rotated(AnchorOffset(halign, valign, width, t.height), t.rotation);
    t.alignment = {t.insertion.x + off.x, t.insertion.y + off.y, t.insertion.z};
}

Affine Affine::Then(const Affine& n) const {
    Affine r;
    // Composition: applies this map first, then n. For example, Translation(1,0) followed by a 90°
    // turn about the origin sends (0,0) to (0,1), giving tx 0 and ty 1.
    r.a = n.a * a + n.b * c;
    r.b = n.a * b + n.b * d;
    r.c = n.c * a + n.d * c;
    r.d = n.c * b + n.d * d;
    r.tx = n.a * tx + n.b * ty + n.tx;
    r.ty = n.c * tx + n.d * ty + n.ty;
    return r;
}

Affine Translation(double dx, double dy) {
    Affine m;
    m.tx = dx;
    m.ty = dy;
    return m;
}

Affine RotationAbout(const P2& base, double angle) {
    const double c = std::cos(angle), s = std::sin(angle);
    Affine m;
    m.a = c;
    m.b = -s;
    m.c = s;
    m.d = c;
    // The translation is chosen so that base maps to itself: base minus the rotated base.
    m.tx = base.x - (c * base.x - s * base.y);
    m.ty = base.y - (s * base.x + c * base.y);
    return m;
}

// Scales the block's axes, rotates them, then translates so the block base lands on the insertion
// point. zscale plays no part in the 2D map.
Affine InsertTransform(const InsertGeom& ins, const P2& base) {
    const double c = std::cos(ins.rotation), s = std::sin(ins.rotation);
    Affine m;
    m.a = ins.xscale * c;
    m.b = -ins.yscale * s;
    m.c = ins.xscale * s;
    m.d = ins.yscale * c;
    m.tx = ins.insertion.x - (m.a * base.x + m.b * base.y);
    m.ty = ins.insertion.y - (m.c * base.x + m.d * base.y);
    return m;
}

void Transform(Entity& e, const Affine& m) {
    // The scale is the geometric mean of the axis scales, √|det|, and turn is the angle the x axis
    // is rotated by. A negative determinant means a mirror.
    const double det = m.a * m.d - m.b * m.c;
    const double scale = std::sqrt(std::fabs(det));
    const double turn = std::atan2(m.c, m.a);
    // Maps a unit direction through m and subtracts the translation, so only the linear part sets
    // the new angle.
    auto mapAngle = [&](double angle) {
        const P2 v = m(P2{std::cos(angle), std::sin(angle)});
        return std::atan2(v.y - m.ty, v.x - m.tx);
    };
    std::visit(PerKind{
                   [](std::monostate&) {},
                   [&](LineGeom& g) {
                       g.start = m(g.start);
                       g.end = m(g.end);
                   },
                   [&](LwPolylineGeom& g) {
                       for (auto& v : g.vertices) {
                           const P2 p = m(P2{v.x, v.y});
                           v.x = p.x;
                           v.y = p.y;
                           // A mirror reverses the turning direction, so bulge signs flip.
                           if (det < 0) v.bulge = -v.bulge;
                       }
                   },
                   [&](PolylineGeom& g) {
                       for (auto& v : g.vertices) {
                           v.point = m(v.point);
                           if (det < 0) v.bulge = -v.bulge;
                       }
                   },
                   [&](TextGeom& g) {
                       g.insertion = m(g.insertion);
                       g.alignment = m(g.alignment);
                       g.height *= scale;
                       g.rotation += turn;
                   },
                   [&](CircleGeom& g) {
                       g.center = m(g.center);
                       g.radius *= scale;
                   },
                   [&](ArcGeom& g) {
                       g.center = m(g.center);
                       g.radius *= scale;
                       const double s = mapAngle(g.startAngle), t = mapAngle(g.endAngle);
                       // A mirror swaps start and end so the arc still runs counter-clockwise. For
                       // example, under x → −x the span 0..π/2 maps to π..π/2, which is stored as
                       // start π/2 and end π.
                       g.startAngle = det < 0 ? t : s;
                       g.endAngle = det < 0 ? s : t;
                   },
                   [&](InsertGeom& g) {
                       g.insertion = m(g.insertion);
                       g.rotation += turn;
                       g.xscale *= scale;
                       g.yscale *= scale;
                       g.zscale *= scale;
                   },
                   [&](LeaderGeom& g) {
                       for (auto& p : g.vertices) p = m(p);
                   },
               },
               e.geometry);
    // Only the modified flag is set here. No revision count is touched.
    e.modified = true;
}

}  // namespace orvik::cad
