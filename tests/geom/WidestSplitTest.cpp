// The split that keeps triangles wide: every triangle inside the outline, areas adding up, the
// numbering walking from neighbour to neighbour, and never a smaller angle than ear cutting.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "geom/RegionTriangulation.h"
#include "geom/PointInPolygon.h"
#include "geom/WidestTriangulation.h"

namespace orvik {
namespace {

constexpr double kView = 1e6;

double SignedArea(const std::vector<TAcadPoint>& v) {
    long double s = 0;
    for (std::size_t i = 0; i < v.size(); ++i) {
        const TAcadPoint& a = v[i];
        const TAcadPoint& b = v[(i + 1) % v.size()];
        s += a.x * b.y - b.x * a.y;
    }
    return static_cast<double>(s / 2);
}

double TriangleArea(const TAcadTriangle& t) { return SignedArea({t.p1, t.p2, t.p3}); }

TAcadPoint Centroid(const TAcadTriangle& t) {
    return {(t.p1.x + t.p2.x + t.p3.x) / 3, (t.p1.y + t.p2.y + t.p3.y) / 3, 0};
}

std::vector<TAcadPoint> Points(std::initializer_list<std::array<double, 2>> xy) {
    std::vector<TAcadPoint> v;
    for (const auto& p : xy) v.push_back({p[0], p[1], 0});
    return v;
}

// A star with alternating radii: concave everywhere but convex at its tips.
std::vector<TAcadPoint> Star(int tips, double inner, double outer) {
    std::vector<TAcadPoint> v;
    for (int i = 0; i < 2 * tips; ++i) {
        const double r = i % 2 == 0 ? outer : inner;
        const double a = std::numbers::pi * i / tips;
        v.push_back({r * std::cos(a), r * std::sin(a), 0});
    }
    return v;
}

struct Outline {
    std::string name;
    std::vector<TAcadPoint> points;
};

std::vector<Outline> Outlines() {
    std::vector<Outline> cases{
        {"Square", Points({{0, 0}, {10, 0}, {10, 10}, {0, 10}})},
        {"LShape", Points({{0, 0}, {20, 0}, {20, 8}, {8, 8}, {8, 20}, {0, 20}})},
        {"ClockwiseL", Points({{0, 20}, {8, 20}, {8, 8}, {20, 8}, {20, 0}, {0, 0}})},
        {"ConcaveLot", Points({{0, 0}, {30, 2}, {31, 14}, {18, 12}, {17, 25}, {33, 27}, {32, 40}, {2, 38}, {4, 20},
                               {1, 9}})},
        {"Comb", Points({{0, 0}, {40, 0}, {40, 20}, {35, 20}, {35, 5}, {25, 5}, {25, 20}, {15, 20}, {15, 5}, {5, 5},
                         {5, 20}, {0, 20}})},
        {"Collinear", Points({{0, 0}, {5, 0}, {10, 0}, {10, 10}, {0, 10}})},
        {"Star", Star(7, 40, 100)},
    };
    return cases;
}

class WidestSplit : public ::testing::TestWithParam<Outline> {};

TEST_P(WidestSplit, TrianglesFillTheOutlineAndFollowEachOther) {
    const std::vector<TAcadPoint>& v = GetParam().points;
    const RegionTriangulation split = TriangulateRegionWidest(v, kView);
    ASSERT_TRUE(split.ok);
    ASSERT_EQ(split.triangles.size(), v.size() - 2);
    EXPECT_EQ(split.cuts.size(), v.size() - 3);
    const double orientation = SignedArea(v) > 0 ? 1 : -1;
    double sum = 0;
    for (std::size_t i = 0; i < split.triangles.size(); ++i) {
        const TAcadTriangle& t = split.triangles[i];
        // Same turn as the outline, so no triangle folds over.
        EXPECT_GE(orientation * TriangleArea(t), 0) << i;
        EXPECT_TRUE(PointInPolygon(Centroid(t), v, static_cast<int>(v.size()), 10 * kView)) << i;
        sum += std::fabs(TriangleArea(t));
        // Every triangle after the first meets an earlier one along a side.
        if (i == 0) continue;
        bool meets = false;
        for (std::size_t j = 0; j < i && !meets; ++j) {
            int shared = 0;
            for (const TAcadPoint& p : {t.p1, t.p2, t.p3}) {
                for (const TAcadPoint& q : {split.triangles[j].p1, split.triangles[j].p2, split.triangles[j].p3}) {
                    shared += p.x == q.x && p.y == q.y;
                }
            }
            meets = shared == 2;
        }
        EXPECT_TRUE(meets) << i;
    }
    EXPECT_NEAR(sum, std::fabs(SignedArea(v)), 1e-9 * std::fabs(SignedArea(v)));
}

TEST_P(WidestSplit, SmallestAngleAtLeastEarCutting) {
    const std::vector<TAcadPoint>& v = GetParam().points;
    const RegionTriangulation ears = TriangulateRegion(v, kView);
    const RegionTriangulation widest = TriangulateRegionWidest(v, kView);
    ASSERT_TRUE(ears.ok);
    ASSERT_TRUE(widest.ok);
    EXPECT_GE(SmallestAngle(widest.triangles), SmallestAngle(ears.triangles) - 1e-12);
}

INSTANTIATE_TEST_SUITE_P(Outlines, WidestSplit, ::testing::ValuesIn(Outlines()),
                         [](const auto& info) { return info.param.name; });

TEST(WidestTriangulation, StripReachesTheBestSmallestAngle) {
    // A strip 10 × 2 with a vertex halfway along each long side: a fan from a corner gives
    // angles near 11°, the best split atan(2/5) ≈ 21.8° in every triangle.
    const auto strip = Points({{0, 0}, {5, 0}, {10, 0}, {10, 2}, {5, 2}, {0, 2}});
    const RegionTriangulation split = TriangulateRegionWidest(strip, kView);
    ASSERT_TRUE(split.ok);
    // The best any triangulation of this strip reaches: atan(2/5) at every triangle.
    EXPECT_NEAR(SmallestAngle(split.triangles), std::atan(2.0 / 5.0), 1e-12);
}

TEST(WidestTriangulation, NothingForTooFewVertices) {
    EXPECT_FALSE(WidestTriangulation(Points({{0, 0}, {1, 0}}), kView));
    EXPECT_FALSE(TriangulateRegionWidest(Points({{0, 0}, {1, 0}}), kView).ok);
}

}  // namespace
}  // namespace orvik
