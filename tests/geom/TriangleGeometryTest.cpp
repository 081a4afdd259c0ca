/*
 * Checks the triangle helpers from TriangleGeometry against small triangles whose answers can be
 * worked by hand. ThirdVertex is checked for how many candidates it counts and for the order of
 * its outputs. TriangleIncenter, TriangleCentroid and FindAltitude are checked against known
 * centres, bases, apexes and feet. Results are compared exactly where they are whole numbers and
 * within 1e-12 otherwise.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "geom/TriangleGeometry.h"

namespace orvik {
namespace {

// z defaults to 0, so plane cases need only x and y.
TAcadPoint P(Real x, Real y, Real z = 0) { return {x, y, z}; }

struct ThirdVertexCase {
    const char* name;
    TAcadPoint a, b;
    double fromA, fromB;
    int expected;
};

TEST(ThirdVertex, CountsTrianglesAndTouchingSides) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // With base 10, sides 6 and 8 give two mirror points. Sides 4 and 6 add up to exactly 10, so
    // they touch at one point. Sides 2 and 3 fall short. A zero base with zero sides counts as one
    // touching point.
    const ThirdVertexCase cases[] = {
        {"3-4-5 triangle", P(0, 0), P(10, 0), 6, 8, 2},
        {"sides just reach", P(0, 0), P(10, 0), 4, 6, 1},
        {"sides too short", P(0, 0), P(10, 0), 2, 3, 0},
        {"one side too long", P(0, 0), P(10, 0), 30, 3, 0},
        {"coincident base ends", P(1, 1), P(1, 1), 5, 5, 0},
        {"zero sides on zero base", P(1, 1), P(1, 1), 0, 0, 1},
        {"NaN side", P(0, 0), P(10, 0), nan, 8, 0},
        {"infinite side", P(0, 0), P(10, 0), inf, 8, 0},
        {"NaN base end", P(0, 0), P(nan, 0), 6, 8, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The −7 sentinel shows that the outputs stay unwritten whenever fewer than two candidates
        // are found.
        TAcadPoint c1 = P(-7, -7), c2 = P(-7, -7);
        EXPECT_EQ(ThirdVertex(c.a, c.b, c.fromA, c.fromB, c1, c2), c.expected);
        if (c.expected != 2) {
            EXPECT_EQ(c1.x, -7);
        }
    }
}

TEST(ThirdVertex, LeftCandidateFirst) {
    TAcadPoint c1, c2;
    // x = (36 − 64 + 100) / 20 = 3.6 and y = ±√(36 − 12.96) = ±4.8. The candidate left of A→B (+y)
    // comes first, and z is taken from A.
    ASSERT_EQ(ThirdVertex(P(0, 0, 4), P(10, 0), 6, 8, c1, c2), 2);
    EXPECT_NEAR(double(c1.x), 3.6, 1e-12);
    EXPECT_NEAR(double(c1.y), 4.8, 1e-12);
    EXPECT_NEAR(double(c2.x), 3.6, 1e-12);
    EXPECT_NEAR(double(c2.y), -4.8, 1e-12);
    EXPECT_EQ(c1.z, 4);
    // Base running right to left: left of A→B is now below.
    ASSERT_EQ(ThirdVertex(P(10, 0), P(0, 0), 8, 6, c1, c2), 2);
    EXPECT_LT(c1.y, 0);
    EXPECT_GT(c2.y, 0);
}

TEST(TriangleIncenter, MeetsTheInternalBisectors) {
    // 3-4-5 right triangle: inradius 1, incentre (1, 1), whatever the vertex order.
    const TAcadPoint a = P(0, 0, 2), b = P(4, 0), c = P(0, 3);
    // The inradius is (3 + 4 − 5) / 2 = 1. Rotated orders and one reversed order must all give
    // (1,1).
    for (const auto& [p1, p2, p3] : {std::tuple{a, b, c}, std::tuple{b, c, a}, std::tuple{c, a, b},
                                     std::tuple{a, c, b}}) {
        const TAcadPoint m = TriangleIncenter(p1, p2, p3);
        EXPECT_NEAR(double(m.x), 1, 1e-12);
        EXPECT_NEAR(double(m.y), 1, 1e-12);
    }
    EXPECT_EQ(TriangleIncenter(a, b, c).z, 2);
}

TEST(TriangleIncenter, DegenerateTriangleFallsBackToCentroid) {
    // Collinear points have no inscribed circle, so the result is the centroid, (0 + 3 + 6) / 3 =
    // 3.
    const TAcadPoint m = TriangleIncenter(P(0, 0), P(3, 0), P(6, 0));
    EXPECT_NEAR(double(m.x), 3, 1e-12);
    EXPECT_NEAR(double(m.y), 0, 1e-12);
    const TAcadPoint same = TriangleIncenter(P(2, 2), P(2, 2), P(2, 2));
    EXPECT_EQ(same.x, 2);
    EXPECT_EQ(same.y, 2);
}

TEST(TriangleCentroid, MeanOfVertices) {
    // Each coordinate is the mean of the three vertices: x = 6 / 3, y = 9 / 3 and z = 3 / 3.
    const TAcadPoint m = TriangleCentroid(P(0, 0, 3), P(6, 0, 0), P(0, 9, 0));
    EXPECT_EQ(m.x, 2);
    EXPECT_EQ(m.y, 3);
    EXPECT_EQ(m.z, 1);
}

struct AltitudeCase {
    const char* name;
    TAcadTriangle t;
    TAcadPoint baseStart, baseEnd, apex, foot;
};

TEST(FindAltitude, LongestSideWithTiesInSideOrder) {
    // In the first case, sides 1 and 2 both measure √73, so side 1 (p1→p2) is the base. The foot
    // is p1 + 18/73·(3,8), since (6,0)·(3,8) / 73 = 18/73.
    const AltitudeCase cases[] = {
        {"sides 1 and 2 tie", {P(-3, 0), P(0, 8), P(3, 0)}, P(-3, 0), P(0, 8), P(3, 0),
         P(-3 + 6 * 9 / 73.0L, 8 * 6 * 3 / 73.0L)},
        {"sides 2 and 3 tie", {P(-3, 0), P(3, 0), P(0, 8)}, P(3, 0), P(0, 8), P(-3, 0),
         P(3 - 6 * 9 / 73.0L, 8 * 6 * 3 / 73.0L)},
        {"side 3 longest", {P(0, 0), P(1, 1), P(10, 0)}, P(10, 0), P(0, 0), P(1, 1), P(1, 0)},
        {"equilateral takes side 1", {P(0, 0), P(2, 0), P(1, std::sqrt(3.0L))}, P(0, 0), P(2, 0),
         P(1, std::sqrt(3.0L)), P(1, 0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TAcadPoint s, e, a, f;
        FindAltitude(c.t, s, e, a, f);
        EXPECT_EQ(s.x, c.baseStart.x);
        EXPECT_EQ(s.y, c.baseStart.y);
        EXPECT_EQ(e.x, c.baseEnd.x);
        EXPECT_EQ(e.y, c.baseEnd.y);
        EXPECT_EQ(a.x, c.apex.x);
        EXPECT_EQ(a.y, c.apex.y);
        EXPECT_NEAR(double(f.x), double(c.foot.x), 1e-12);
        EXPECT_NEAR(double(f.y), double(c.foot.y), 1e-12);
    }
}

TEST(FindAltitude, PointTriangleLeavesFootUntouched) {
    // All three vertices coincide, so there is no altitude: the base ends are still set, but the
    // foot keeps its preset.
    TAcadPoint s, e, a, f = P(-5, -5);
    FindAltitude({P(1, 1), P(1, 1), P(1, 1)}, s, e, a, f);
    EXPECT_EQ(s.x, 1);
    EXPECT_EQ(f.x, -5);
}

}  // namespace
}  // namespace orvik
