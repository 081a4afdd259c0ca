/*
 * Snaps the triangles' corners together, builds one GEOS polygon per triangle with area and unites
 * them. The area is the sum of the exterior rings of the union's polygon parts. Each interior ring
 * large enough becomes a hole, listed with the triangles that have at least two corners on it.
 * Coordinates are shifted to the first triangle's first corner before GEOS sees them. A failed
 * union reports area NaN.
 */
#include "geom/TriangleUnion.h"

#include <array>
#include <cmath>
#include <limits>

#include "geom/Geos.h"
#include "geom/PlaneGeometry.h"
#include "geom/SegmentDistance.h"

namespace orvik {

namespace {

// Shoelace fan from ring[0], positive when counter-clockwise; the closing point of a closed ring
// repeats ring[0] and adds nothing.
double TwiceSignedArea(const std::vector<PlaneXY>& ring) {
    double twice = 0;
    for (std::size_t i = 1; i + 1 < ring.size(); ++i)
        twice += (ring[i].x - ring[0].x) * (ring[i + 1].y - ring[0].y) - (ring[i + 1].x - ring[0].x) * (ring[i].y - ring[0].y);
    return twice;
}

// Tests each edge of a closed ring, whose last point repeats the first.
bool OnRing(const PlaneXY& p, const std::vector<PlaneXY>& ring) {
    for (std::size_t i = 0; i + 1 < ring.size(); ++i)
        if (DistanceToSegment(p, ring[i], ring[i + 1]) <= kSameVertex) return true;
    return false;
}

GEOSGeometry* TrianglePolygon(const GeosContext& geos, const std::array<PlaneXY, 3>& c) {
    const GEOSContextHandle_t h = geos.Handle();
    // The first corner is repeated to close the ring.
    GEOSCoordSequence* seq = geos.Sequence(std::array<PlaneXY, 4>{c[0], c[1], c[2], c[0]});
    if (!seq) return nullptr;
    GEOSGeometry* shell = GEOSGeom_createLinearRing_r(h, seq);
    return shell ? GEOSGeom_createPolygon_r(h, shell, nullptr, 0) : nullptr;
}

}  // namespace

TriangleUnion UniteTriangles(std::span<const TAcadTriangle> triangles) {
    TriangleUnion result;
    if (triangles.empty()) return result;
    // Coordinates relative to the first corner: survey coordinates far from the origin keep
    // their digits through GEOS's products.
    const TAcadPoint origin = triangles[0].p1;
    std::vector<TAcadPoint> seen;
    // Linear search over the corners kept so far, so snapping is quadratic in the corner count;
    // the first kept corner within tolerance wins.
    auto snap = [&](const TAcadPoint& p) {
        for (const TAcadPoint& q : seen)
            if (SamePoint(p, q, kSameVertex)) return PlaneXY{static_cast<double>(q.x - origin.x), static_cast<double>(q.y - origin.y)};
        seen.push_back(p);
        return PlaneXY{static_cast<double>(p.x - origin.x), static_cast<double>(p.y - origin.y)};
    };
    std::vector<std::array<PlaneXY, 3>> corners;
    for (const TAcadTriangle& t : triangles) corners.push_back({snap(t.p1), snap(t.p2), snap(t.p3)});

    GeosContext geos;
    const GEOSContextHandle_t h = geos.Handle();
    std::vector<GEOSGeometry*> polygons;
    for (const std::array<PlaneXY, 3>& c : corners) {
        const double twice = TwiceSignedArea({c[0], c[1], c[2]});
        // Flat or non-finite triangles get no polygon, but corners keeps one entry per input
        // triangle, so the indices in hole.around follow the input order.
        if (!(twice != 0) || !std::isfinite(twice)) continue;
        if (GEOSGeometry* polygon = TrianglePolygon(geos, c)) polygons.push_back(polygon);
    }
    if (polygons.empty()) return result;
    // A collection, not a multipolygon: its members may overlap.
    const GeosContext::Geometry all = geos.Collect(GEOS_GEOMETRYCOLLECTION, polygons);
    const GeosContext::Geometry united = all ? geos.Own(GEOSUnaryUnion_r(h, all.get())) : nullptr;
    if (!united) {
        result.area = std::numeric_limits<double>::quiet_NaN();
        return result;
    }
    std::vector<std::vector<PlaneXY>> holeRings;
    const int parts = GEOSGetNumGeometries_r(h, united.get());
    for (int i = 0; i < parts; ++i) {
        const GEOSGeometry* part = GEOSGetGeometryN_r(h, united.get(), i);
        // Only polygon parts of the union count; parts of any other geometry type are skipped.
        if (GEOSGeomTypeId_r(h, part) != GEOS_POLYGON) continue;
        result.area += std::fabs(TwiceSignedArea(geos.Coordinates<PlaneXY>(GEOSGetExteriorRing_r(h, part)))) / 2;
        const int holes = GEOSGetNumInteriorRings_r(h, part);
        for (int k = 0; k < holes; ++k) holeRings.push_back(geos.Coordinates<PlaneXY>(GEOSGetInteriorRingN_r(h, part, k)));
    }
    for (const std::vector<PlaneXY>& ring : holeRings) {
        UnionHole hole{std::fabs(TwiceSignedArea(ring)) / 2, {}};
        // Example: a union area of 100 keeps holes above 1e-4. A NaN hole area is dropped as well.
        if (!(hole.area > 1e-6 * result.area)) continue;
        for (std::size_t t = 0; t < corners.size(); ++t) {
            int on = 0;
            for (const PlaneXY& c : corners[t]) on += OnRing(c, ring);
            // Two corners on the hole's edge are taken as a side along it.
            if (on >= 2) hole.around.push_back(t);
        }
        result.holes.push_back(std::move(hole));
    }
    return result;
}

}  // namespace orvik
