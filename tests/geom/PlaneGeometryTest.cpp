/*
 * Pins down the edge behaviour of the plane geometry helpers. It covers LineAngle's snapping to
 * axis directions, PolarPoint's exact moves along axes, SamePoint's strict square,
 * PointOnSegment's tolerance, VertexAngle, IntersectLines' parameter ranges and
 * PerpendicularFoot's out-parameter. Most tests run a case table in a loop, with SCOPED_TRACE or a
 * streamed name to tell failing rows apart. NaN and infinity rows check for false or NaN results
 * instead of a crash.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "geom/PlaneGeometry.h"

namespace orvik {
namespace {

// Kept in Real, the type the helpers return, so the axis results below can be compared exactly.
constexpr Real kPi = std::numbers::pi_v<Real>;
constexpr Real kNaN = std::numeric_limits<Real>::quiet_NaN();
constexpr Real kInf = std::numeric_limits<Real>::infinity();

TAcadPoint P(Real x, Real y, Real z = 0) { return {x, y, z}; }

struct AngleCase {
    TAcadPoint a, b;
    Real expected;
};

// The rows show results lying in [0, 2π): (1,-1) gives 7π/4, not -π/4. Coincident points give
// 3π/2.
TEST(LineAngle, SnapsNearAxisDirectionsAndCoversEveryQuadrant) {
    const AngleCase cases[] = {
        {P(0, 0), P(0, 5), kPi / 2},
        {P(0, 0), P(0, -5), 3 * kPi / 2},
        {P(0, 0), P(9e-6, 5), kPi / 2},        // within 1e-5 of the axis: exact
        {P(3, 3), P(3, 3), 3 * kPi / 2},       // coincident
        {P(0, 0), P(-5, 9e-6), kPi},
        {P(0, 0), P(5, -9e-6), 0},
        {P(0, 0), P(5, 0), 0},
        {P(0, 0), P(1, 1), kPi / 4},
        {P(0, 0), P(-1, 1), 3 * kPi / 4},
        {P(0, 0), P(-1, -1), 5 * kPi / 4},
        {P(0, 0), P(1, -1), 7 * kPi / 4},
    };
    for (const auto& c : cases) {
        // Real is cast to double so the trace message can print it.
        SCOPED_TRACE(testing::Message() << "(" << double(c.b.x) << "," << double(c.b.y) << ")");
        // Axis results must be exact; all other angles need only come within 1e-15.
        if (c.expected == kPi / 2 || c.expected == 3 * kPi / 2 || c.expected == kPi || c.expected == 0)
            EXPECT_EQ(LineAngle(c.a, c.b), c.expected);
        else
            EXPECT_NEAR(double(LineAngle(c.a, c.b)), double(c.expected), 1e-15);
    }
}

TEST(LineAngle, SnappingIsOnCoordinateDifferenceNotAngle) {
    // 2e-5 off the axis over a length of 1e6 is a far smaller angle, yet it does not snap.
    EXPECT_NE(LineAngle(P(0, 0), P(2e-5, 1e6)), kPi / 2);
    // 2e-5 over 1e6 is about 2e-11 rad off the axis, but the x difference of 2e-5 exceeds 1e-5, so
    // the angle stays just below π/2.
    EXPECT_LT(LineAngle(P(0, 0), P(2e-5, 1e6)), kPi / 2);
}

TEST(LineAngle, NanGivesNanAndInfinityDoesNotCrash) {
    EXPECT_TRUE(std::isnan(LineAngle(P(0, 0), P(kNaN, 1))));
    EXPECT_TRUE(std::isnan(LineAngle(P(0, 0), P(1, kNaN))));
    // (inf, 1) still gives exactly 0, while (inf, inf) gives NaN.
    EXPECT_EQ(LineAngle(P(0, 0), P(kInf, 1)), 0);
    EXPECT_TRUE(std::isnan(LineAngle(P(0, 0), P(kInf, kInf))));
}

// z is carried over unchanged. At distance 10, a plain cos(π/2) of about 6.1e-17 would leave x off
// by about 6e-16, more than one step from 1, so these exact results show axis angles are treated
// apart.
TEST(PolarPoint, AxisAnglesMoveOneCoordinateExactly) {
    const TAcadPoint base = P(1, 2, 7);
    struct Case {
        double angle;
        TAcadPoint expected;
    } cases[] = {
        {0.0, P(11, 2, 7)},
        {static_cast<double>(kPi / 2), P(1, 12, 7)},
        {static_cast<double>(kPi), P(-9, 2, 7)},
        {static_cast<double>(3 * kPi / 2), P(1, -8, 7)},
    };
    for (const auto& c : cases) {
        const TAcadPoint r = PolarPoint(base, 10, c.angle);
        EXPECT_EQ(r.x, c.expected.x) << c.angle;
        EXPECT_EQ(r.y, c.expected.y) << c.angle;
        EXPECT_EQ(r.z, 7);
    }
    // LineAngle's axis results, held in a double, hit the exact branch.
    const TAcadPoint up = PolarPoint(base, 10, static_cast<double>(LineAngle(P(0, 0), P(0, 3))));
    EXPECT_EQ(up.x, 1);
}

// 2 at π/6 gives (√3, 1), and a negative distance goes the opposite way along the angle.
TEST(PolarPoint, GeneralAngleAndNegativeDistance) {
    const TAcadPoint r = PolarPoint(P(0, 0), 2, std::numbers::pi / 6);
    EXPECT_NEAR(double(r.x), std::sqrt(3.0), 1e-15);
    EXPECT_NEAR(double(r.y), 1.0, 1e-15);
    const TAcadPoint back = PolarPoint(P(0, 0), -10, 0.0);
    EXPECT_EQ(back.x, -10);
}

TEST(SamePoint, IsAStrictSquare) {
    // The distance of 1.27e-3 exceeds the tolerance, but each coordinate difference of 9e-4 is
    // below it. The test is per coordinate, a square rather than a circle.
    EXPECT_TRUE(SamePoint(P(0, 0), P(9e-4, 9e-4), 0.001));  // distance about 1.27e-3
    EXPECT_FALSE(SamePoint(P(0, 0), P(0.002, 0), 0.001));
    EXPECT_FALSE(SamePoint(P(0, 0), P(0.25, 0), 0.25));     // strict at the edge (exact binary)
    EXPECT_FALSE(SamePoint(P(0, 0), P(kNaN, 0), 0.001));
}

TEST(PointOnSegment, ThinEllipseAroundTheSegment) {
    const TAcadPoint a = P(0, 0), b = P(10, 0);
    EXPECT_TRUE(PointOnSegment(P(5, 0), a, b));
    EXPECT_TRUE(PointOnSegment(P(0, 0), a, b));
    // 4e-6 past the end still counts; 0.001 past it, or 0.1 to the side, does not.
    EXPECT_TRUE(PointOnSegment(P(10 + 4e-6, 0), a, b));  // slightly beyond the end
    EXPECT_FALSE(PointOnSegment(P(10.001, 0), a, b));
    EXPECT_FALSE(PointOnSegment(P(5, 0.1), a, b));
    EXPECT_FALSE(PointOnSegment(P(kNaN, 0), a, b));
}

// The angle between the two arms, in [0, π]: arms at 0° and -45° give π/4.
TEST(VertexAngle, TakesTheSmallerAngle) {
    EXPECT_DOUBLE_EQ(VertexAngle(P(1, 0), P(0, 0), P(0, 1)), std::numbers::pi / 2);
    EXPECT_DOUBLE_EQ(VertexAngle(P(1, 0), P(0, 0), P(1, -1)), std::numbers::pi / 4);
    EXPECT_DOUBLE_EQ(VertexAngle(P(1, 0), P(0, 0), P(-1, 0)), std::numbers::pi);
}

struct IntersectCase {
    const char* name;
    TAcadPoint p1, p2, p3, p4;
    bool segmentsOnly;
    bool expected;
    TAcadPoint x;
};

// The rows show that each segment excludes its first point and includes its second. A meeting at
// p1 or p3 fails, while the same meeting at p2 or p4 succeeds.
TEST(IntersectLines, ParameterRangeAndParallels) {
    const TAcadPoint sentinel = P(-99, -99, -99);
    const IntersectCase cases[] = {
        {"meet at first segment's first point", P(0, 0), P(10, 0), P(0, -5), P(0, 5), true, false, sentinel},
        {"same, first segment reversed", P(10, 0), P(0, 0), P(0, -5), P(0, 5), true, true, P(0, 0)},
        {"meet at second segment's first point", P(-5, 0), P(5, 0), P(0, 0), P(0, 5), true, false, sentinel},
        {"meet at second segment's second point", P(-5, 0), P(5, 0), P(0, 5), P(0, 0), true, true, P(0, 0)},
        {"beyond, lines only", P(0, 0), P(1, 0), P(5, -1), P(5, 1), false, true, P(5, 0)},
        {"beyond, segments only", P(0, 0), P(1, 0), P(5, -1), P(5, 1), true, false, sentinel},
        {"parallel", P(0, 0), P(1, 0), P(0, 1), P(1, 1), false, false, sentinel},
        {"zero-length segment", P(0, 0), P(0, 0), P(0, 1), P(1, 1), false, false, sentinel},
        {"NaN", P(0, 0), P(1, kNaN), P(0, 1), P(1, 0), false, false, sentinel},
        {"infinity", P(0, 0), P(kInf, 1), P(0, 1), P(1, 0), false, false, sentinel},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TAcadPoint x = sentinel;
        TAcadPoint p1 = c.p1;
        // The found point takes p1's z, 3. When nothing is found, x is left at the sentinel, hence
        // -99.
        p1.z = 3;
        EXPECT_EQ(IntersectLines(p1, c.p2, c.p3, c.p4, c.segmentsOnly, x), c.expected);
        EXPECT_NEAR(double(x.x), double(c.x.x), 1e-15);
        EXPECT_NEAR(double(x.y), double(c.x.y), 1e-15);
        EXPECT_EQ(x.z, c.expected ? 3 : -99);
    }
}

TEST(PerpendicularFoot, OnAndOffTheSegment) {
    TAcadPoint f;
    EXPECT_TRUE(PerpendicularFoot(P(5, 3), P(0, 0), P(10, 0), true, f));
    EXPECT_NEAR(double(f.x), 5, 1e-12);
    EXPECT_NEAR(double(f.y), 0, 1e-12);
    EXPECT_FALSE(PerpendicularFoot(P(15, 3), P(0, 0), P(10, 0), true, f));
    EXPECT_NEAR(double(f.x), 15, 1e-12);  // written even when off the segment
    // With segmentsOnly false, a foot beyond the segment's end is accepted.
    EXPECT_TRUE(PerpendicularFoot(P(15, 3), P(0, 0), P(10, 0), false, f));
    // Oblique line: the foot of (0, 2) on y = x is (1, 1).
    EXPECT_TRUE(PerpendicularFoot(P(0, 2), P(0, 0), P(4, 4), true, f));
    EXPECT_NEAR(double(f.x), 1, 1e-12);
    EXPECT_NEAR(double(f.y), 1, 1e-12);
}

// With no direction to project on, or a NaN point, the call returns false before writing f.
TEST(PerpendicularFoot, CoincidentLineEndsLeaveTheFootUntouched) {
    TAcadPoint f = P(-1, -1);
    EXPECT_FALSE(PerpendicularFoot(P(5, 3), P(2, 2), P(2, 2), false, f));
    EXPECT_EQ(f.x, -1);
    EXPECT_FALSE(PerpendicularFoot(P(kNaN, 3), P(0, 0), P(10, 0), false, f));
    EXPECT_EQ(f.x, -1);
}

}  // namespace
}  // namespace orvik
