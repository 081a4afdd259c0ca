// Plane geometry of drawing records: the linework an entity shows, its extents, hit tests for
// selection and picking, and the transforms of MOVE, Rotate and Explode.
#pragma once

#include <array>
#include <vector>

#include "cad/BlockWalk.h"
#include "cad/Drawing.h"

namespace orvik::cad {

struct P2 {
    double x = 0;
    double y = 0;
    friend bool operator==(const P2&, const P2&) = default;
};

struct Seg {
    P2 a;
    P2 b;
};

struct Box {
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    bool empty = true;
    void Add(const P2& p);
    void Add(const Box& b);
    bool Intersects(const Box& b) const;
    bool Contains(const P2& p) const;
};

// Rectangle from two corners in any order.
Box RectFromCorners(const P2& a, const P2& b);

// What an entity shows, flattened: segments (arcs broken into chords within a sagitta of
// 1e-4 × radius) and filled areas (text glyph boxes). Non-finite coordinates are dropped.
// A block reference shows its block's contents, placed, within the caps of cad/BlockWalk.h.
struct Shape {
    std::vector<Seg> segs;
    std::vector<std::array<P2, 4>> areas;
    bool capped = false;  // block references expanded to more than kMaxExpandedEntities
    Box Bounds() const;
    bool empty() const { return segs.empty() && areas.empty(); }
};

Shape ShapeOf(const Entity& e, const Drawing& d, long expansionCap = kMaxExpandedEntities);

// Points of an arc from a0 counter-clockwise through sweep (radians, may be negative),
// both ends included.
std::vector<P2> ArcPoints(const P2& center, double radius, double a0, double sweep);
// An arc from p to q with a bulge, as points p … q.
std::vector<P2> BulgePoints(const P2& p, const P2& q, double bulge);

bool InsideRect(const Shape& s, const Box& rect);    // window: every part inside
bool TouchesRect(const Shape& s, const Box& rect);   // crossing: any part inside or crossing
bool CrossesFence(const Shape& s, const std::vector<P2>& fence);
double DistanceTo(const Shape& s, const P2& p);      // infinity for an empty shape

bool SegmentsIntersect(const Seg& s, const Seg& t);
double PointSegmentDistance(const P2& p, const Seg& s);

// The glyph box of a text: ASCII characters 0.7 × height wide, other characters 1.0 × height,
// times the width factor; from the baseline up to the height (no descenders).
std::array<P2, 4> TextBox(const TextGeom& t);
// Recomputes the insertion point (10) of a text that is not left-aligned from its alignment
// point (11), as the host keeps the two consistent.
void PlaceTextFromAlignment(TextGeom& t);
// Changes the alignment keeping the glyph box where it is.
void Realign(TextGeom& t, int halign, int valign);

// A 2D affine map x' = a·x + b·y + tx, y' = c·x + d·y + ty.
struct Affine {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    P2 operator()(const P2& p) const { return {a * p.x + b * p.y + tx, c * p.x + d * p.y + ty}; }
    Point3 operator()(const Point3& p) const {
        const P2 q = (*this)(P2{p.x, p.y});
        return {q.x, q.y, p.z};
    }
    Affine Then(const Affine& next) const;  // next ∘ this
};
Affine Translation(double dx, double dy);
Affine RotationAbout(const P2& base, double angle);
// Block space → reference space of an INSERT.
Affine InsertTransform(const InsertGeom& ins, const P2& blockBase);

// Applies the map to the record's geometry (points, angles, radii; a non-uniform scale takes
// the mean scale for radii and heights). Marks the record modified.
void Transform(Entity& e, const Affine& m);

}  // namespace orvik::cad
