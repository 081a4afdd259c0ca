// Ear cutting of outline polygons, without a host.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "geom/RegionTriangulation.h"
#include "geom/PlaneGeometry.h"
#include "geom/TriangleGeometry.h"

namespace orvik {
namespace {

using Poly = std::vector<TAcadPoint>;
using Index = std::vector<int>;

// One view size shared by every fixed-outline case, so their expected output depends only on the
// outline; the random-polygon test passes 10000 instead.
constexpr double kViewSize = 100;

// Exact comparison of x and y, ignoring z: the triangles and cuts are expected to reuse the
// outline's own vertices unchanged, so no tolerance is needed.
bool Same(const TAcadPoint& p, const TAcadPoint& q) { return p.x == q.x && p.y == q.y; }

// Each expectation names outline vertices by index, so a case states exactly which vertex sits at
// each triangle corner and each cut end.
struct SplitCase {
    std::string name;
    Poly outline;
    std::vector<Index> triangles;  // vertex indices into the outline, in order
    std::vector<Index> cuts;       // from, to
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const SplitCase& c, std::ostream* os) { *os << c.name; }

class SplitCases : public ::testing::TestWithParam<SplitCase> {};

// Corners are compared in order, so triangle i must have p1, p2 and p3 equal to the listed
// vertices in that sequence; a rotated but otherwise equal triangle fails.
TEST_P(SplitCases, GivesTheExactTrianglesAndCuts) {
    const SplitCase& c = GetParam();
    const RegionTriangulation r = TriangulateRegion(c.outline, kViewSize);
    ASSERT_TRUE(r.ok);
    ASSERT_EQ(r.triangles.size(), c.triangles.size());
    for (std::size_t i = 0; i < c.triangles.size(); ++i) {
        const TAcadTriangle& t = r.triangles[i];
        const Index& want = c.triangles[i];
        EXPECT_TRUE(Same(t.p1, c.outline[want[0]]) && Same(t.p2, c.outline[want[1]]) &&
                    Same(t.p3, c.outline[want[2]]))
            << "triangle " << i;
    }
    // Cuts are compared by their st and ed ends, so a cut running the other way counts as wrong.
    ASSERT_EQ(r.cuts.size(), c.cuts.size());
    for (std::size_t i = 0; i < c.cuts.size(); ++i) {
        EXPECT_TRUE(Same(r.cuts[i].st, c.outline[c.cuts[i][0]]) &&
                    Same(r.cuts[i].ed, c.outline[c.cuts[i][1]]))
            << "cut " << i;
    }
}

// For the square, vertex 0 is cut off first as triangle (3, 0, 1) with the cut from vertex 3 to
// vertex 1, leaving (1, 2, 3); every case has n − 2 triangles and n − 3 cuts. Case names become
// test names, so they must stay single words.
INSTANTIATE_TEST_SUITE_P(
    Outlines, SplitCases,
    ::testing::Values(
        SplitCase{"Triangle", {{0, 0}, {5, 0}, {1, 4}}, {{0, 1, 2}}, {}},
        SplitCase{"Square", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {{3, 0, 1}, {1, 2, 3}}, {{3, 1}}},
        SplitCase{"Pentagon",
                  {{0, 0}, {4, 0}, {4, 2}, {1, 5}, {0, 2}},
                  {{2, 3, 4}, {0, 4, 2}, {0, 1, 2}},
                  {{2, 4}, {0, 2}}},
        SplitCase{"LShape",
                  {{0, 0}, {4, 0}, {4, 2}, {2, 2}, {2, 4}, {0, 4}},
                  {{0, 1, 2}, {3, 4, 5}, {0, 5, 3}, {0, 2, 3}},
                  {{0, 2}, {3, 5}, {0, 3}}}),
    [](const auto& info) { return info.param.name; });

// The self-crossing outline must fail before any cut is recorded.
TEST(Triangulation, BowTieNeverFindsACut) {
    const Poly bowTie{{0, 0}, {2, 2}, {2, 0}, {0, 2}};
    const RegionTriangulation r = TriangulateRegion(bowTie, kViewSize);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.cuts.empty());
}

// Four vertices on y = 0 under an apex at (2.5, 2): the result fails yet still holds the one cut
// already made, from (3, 0) back to (0, 0).
TEST(Triangulation, CollinearRowThatNoCutSplitsFailsKeepingTheFirstCut) {
    const Poly row{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {2.5, 2}};
    const RegionTriangulation r = TriangulateRegion(row, kViewSize);
    EXPECT_FALSE(r.ok);
    ASSERT_EQ(r.cuts.size(), 1u);
    EXPECT_TRUE(Same(r.cuts[0].st, row[3]) && Same(r.cuts[0].ed, row[0]));
}

// Moving the apex to (1.5, 2) lets the split succeed, but its last triangle lies on the collinear
// row, so Heron's formula gives exactly zero.
TEST(Triangulation, CollinearVerticesCanLeaveATriangleWithoutArea) {
    const Poly outline{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {1.5, 2}};
    const RegionTriangulation r = TriangulateRegion(outline, kViewSize);
    ASSERT_TRUE(r.ok);
    ASSERT_EQ(r.triangles.size(), 3u);
    const TAcadTriangle& last = r.triangles.back();
    EXPECT_EQ(TriangleAreaBySides(static_cast<double>(Distance2D(last.p1, last.p2)),
                                  static_cast<double>(Distance2D(last.p2, last.p3)),
                                  static_cast<double>(Distance2D(last.p3, last.p1))),
              0.0);
}

// Two vertices and an empty outline both fail.
TEST(Triangulation, TooFewVerticesFail) {
    EXPECT_FALSE(TriangulateRegion(Poly{{0, 0}, {1, 0}}, kViewSize).ok);
    EXPECT_FALSE(TriangulateRegion(Poly{}, kViewSize).ok);
}

// Sums in long double and takes the absolute value, so either orientation gives a positive area;
// the unit square gives terms 0, 1, 1, 0, so 2 / 2 = 1.
double ShoelaceArea(const Poly& p) {
    long double s = 0;
    for (std::size_t i = 0; i < p.size(); ++i) {
        const TAcadPoint& a = p[i];
        const TAcadPoint& b = p[(i + 1) % p.size()];
        s += a.x * b.y - b.x * a.y;
    }
    return static_cast<double>(std::fabs(s) / 2);
}

// Area from the three side lengths alone, so it is positive whatever the triangle's turn or corner
// order.
double HeronArea(const TAcadTriangle& t) {
    return TriangleAreaBySides(static_cast<double>(Distance2D(t.p1, t.p2)),
                               static_cast<double>(Distance2D(t.p2, t.p3)),
                               static_cast<double>(Distance2D(t.p3, t.p1)));
}

// Random simple polygons: convex ones (points on a circle) and star-shaped ones (random radii
// around the origin, angles sorted), in both orientations.
Poly RandomPolygon(std::mt19937& rng, int n, bool star, bool clockwise) {
    // Sorted angles put consecutive points counterclockwise around the origin, which keeps the
    // polygon simple; a fixed radius of 1000 makes it convex, and a radius between 500 and 2000
    // per point makes it star-shaped.
    std::uniform_real_distribution<double> unit(0, 1);
    std::vector<double> angles(static_cast<std::size_t>(n));
    for (double& a : angles) a = unit(rng) * 2 * std::numbers::pi;
    std::sort(angles.begin(), angles.end());
    Poly p;
    for (double a : angles) {
        const double r = star ? 500 + 1500 * unit(rng) : 1000;
        p.push_back({r * std::cos(a), r * std::sin(a), 0});
    }
    if (clockwise) std::reverse(p.begin(), p.end());
    return p;
}

// The fixed seed repeats the same 120 polygons on every run; n cycles through 3 to 16, and trial %
// 2 and trial % 4 select all four combinations of shape and orientation. Skipped failures may
// number at most 19, since more than 100 must be checked.
TEST(Triangulation, SplitOfAnNGonGivesNMinusTwoTrianglesCoveringItsArea) {
    std::mt19937 rng(12345);
    int checked = 0;
    for (int trial = 0; trial < 120; ++trial) {
        const int n = 3 + trial % 14;
        const Poly p = RandomPolygon(rng, n, trial % 2 == 1, trial % 4 >= 2);
        const RegionTriangulation r = TriangulateRegion(p, 10000);
        if (!r.ok) continue;  // a star with a nearly straight or very sharp corner may fail
        ++checked;
        ASSERT_EQ(r.triangles.size(), static_cast<std::size_t>(n - 2)) << "trial " << trial;
        EXPECT_EQ(r.cuts.size(), static_cast<std::size_t>(n - 3));
        double sum = 0;
        for (const TAcadTriangle& t : r.triangles) sum += HeronArea(t);
        EXPECT_NEAR(sum, ShoelaceArea(p), 1e-6 * ShoelaceArea(p)) << "trial " << trial;
    }
    EXPECT_GT(checked, 100);
}

}  // namespace
}  // namespace orvik
