#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "geom/PointInPolygon.h"

namespace orvik {
namespace {

TAcadPoint P(Real x, Real y) { return {x, y, 0}; }

// An L-shaped lot, counter-clockwise: the notch is the square (5..10, 5..10).
const std::vector<TAcadPoint> kLot = {P(0, 0), P(10, 0), P(10, 5), P(5, 5), P(5, 10), P(0, 10)};

struct InsideCase {
    const char* name;
    TAcadPoint p;
    bool inside;
};

TEST(PointInPolygon, EvenOddWithHalfCrossingsAtVertices) {
    const InsideCase cases[] = {
        {"inside the wide part", P(2, 2), true},
        {"inside the tall part", P(2, 8), true},
        {"in the notch", P(7, 7), false},
        {"below the lot", P(2, -1), false},
        {"right of the lot", P(12, 2), false},
        {"ray through the vertex (5,5)", P(5, 2), true},
        {"ray through the vertex (10,5)", P(10 - 1e-9, 2), true},
        // The ray runs along the left edge: it only meets the top edge's last point, one half, which
        // rounds to one crossing.
        {"ray along the left edge from below", P(0, -1), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PointInPolygon(c.p, kLot, static_cast<int>(kLot.size()), 1000), c.inside);
    }
}

TEST(PointInPolygon, RayMustReachTheEdgesAndCountIsRespected) {
    EXPECT_FALSE(PointInPolygon(P(2, 2), kLot, 6, 5));   // ray stops short of the top edge
    EXPECT_TRUE(PointInPolygon(P(2, 2), kLot, 6, 9));
    // The first four vertices only: the quadrilateral (0,0),(10,0),(10,5),(5,5).
    EXPECT_FALSE(PointInPolygon(P(2, 3), kLot, 4, 1000));
    EXPECT_TRUE(PointInPolygon(P(2, 3), kLot, 6, 1000));
    EXPECT_FALSE(PointInPolygon(P(2, 2), kLot, 0, 1000));
    EXPECT_FALSE(PointInPolygon(P(2, 2), kLot, -3, 1000));
    // A count beyond the list is cut to the list.
    EXPECT_TRUE(PointInPolygon(P(2, 2), kLot, 600, 1000));
    EXPECT_FALSE(PointInPolygon(P(std::numeric_limits<Real>::quiet_NaN(), 2), kLot, 6, 1000));
}

struct CrossCase {
    const char* name;
    TAcadPoint a, b;
    bool crosses;
};

TEST(SegmentCrossesPolygon, TouchingAtTheEndsDoesNotCount) {
    const CrossCase cases[] = {
        {"diagonal across the notch", P(10, 0), P(0, 10), true},
        {"inner diagonal of the wide part", P(0, 0), P(10, 5), false},
        {"vertex to vertex inside", P(0, 0), P(5, 5), false},
        {"end on an edge", P(2, 2), P(10, 2), false},
        {"wholly outside", P(20, 20), P(30, 30), false},
        {"through an edge", P(2, 2), P(12, 2), true},
        {"crossing 0.0011 from an end", P(9.9989, 2), P(12, 2), true},
        {"crossing 0.0005 from an end", P(9.9995, 2), P(12, 2), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SegmentCrossesPolygon(c.a, c.b, kLot, static_cast<int>(kLot.size())), c.crosses);
    }
}

}  // namespace
}  // namespace orvik
