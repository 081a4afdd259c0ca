// The slab sum of upright-ray crossings against the scan over every side it stands in for: equal
// to the last bit on rays that pass vertices, run along sides, end on them, or start on them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "geom/PointInPolygon.h"
#include "geom/UprightRays.h"
#include "tests/geom/Outlines.h"

namespace orvik {
namespace {

using testgeom::Poly;
using testgeom::Shifted;
using testgeom::Spikes;

double ScanSum(const Poly& poly, const TAcadPoint& p, double rayLength) {
    TAcadPoint rayEnd = p;
    rayEnd.y += rayLength;
    double sum = 0;
    for (std::size_t i = 0; i < poly.size(); ++i) sum += RayCrossingWeight(p, rayEnd, poly[i], poly[(i + 1) % poly.size()]);
    return sum;
}

struct Shape {
    std::string name;
    Poly poly;
};

void PrintTo(const Shape& s, std::ostream* os) { *os << s.name; }

const Poly kLot{{0, 0}, {10, 0}, {10, 5}, {5, 5}, {5, 10}, {0, 10}};

std::vector<Shape> Shapes() {
    return {
        {"LShape", kLot},
        {"Spikes", Spikes(200, 4000, 4150)},
        {"SpikesInSurveyCoordinates", Shifted(Spikes(200, 4000, 4150), -35123456.789, 12345678.901)},
        // Sides that cross: the slabs they share are asked side by side.
        {"BowTie", {{0, 0}, {20, 20}, {20, 0}, {0, 20}}},
        // Upright sides, sides along one line, teeth whose tips share their x with the spine.
        {"Comb", {{0, 0}, {9, 0}, {9, 6}, {8, 6}, {8, 1}, {7, 1}, {7, 6}, {6, 6}, {6, 1}, {5, 1}, {5, 6},
                  {4, 6}, {4, 3}, {4, 1}, {3, 1}, {3, 6}, {0, 6}, {0, 3}}},
        // Vertices within the point tolerance of each other and of an upright ray through them.
        {"WithinTolerance", {{0, 0}, {5000, 0}, {5000.0004, 0.0003}, {5000, 4000}, {0.0002, 4000}, {0, 4000}}},
        // Sides longer in x than the tree keeps.
        {"LongSides", {{-2e8, 0}, {2e8, 1}, {2e8, 50}, {0, 10}, {-2e8, 50}}},
        {"RepeatedVertex", {{0, 0}, {4000, 0}, {4000, 0}, {4000, 3000}, {2000, 5000}, {0, 3000}}},
    };
}

// Rays from every vertex, from beside it in x by less and more than the point tolerance, from
// the middle of every side and of vertex pairs, from random points; long, ending at a vertex's
// height, and short.
std::vector<TAcadPoint> Starts(const Poly& poly) {
    std::vector<TAcadPoint> starts;
    for (std::size_t i = 0; i < poly.size(); ++i) {
        const TAcadPoint& v = poly[i];
        const TAcadPoint& w = poly[(i + 1) % poly.size()];
        for (const double dx : {0.0, 0.0005, -0.0005, 0.001, 0.0015, -0.002, 1e-9})
            for (const double dy : {0.0, -1.0, -0.0004})
                starts.push_back({v.x + dx, v.y + dy, 0});
        starts.push_back({(v.x + w.x) / 2, (v.y + w.y) / 2, 0});
        const TAcadPoint& u = poly[(i + poly.size() / 2) % poly.size()];
        starts.push_back({(v.x + u.x) / 2, (v.y + u.y) / 2, 0});
    }
    std::mt19937 rng(7);
    std::uniform_int_distribution<std::size_t> pick(0, poly.size() - 1);
    std::uniform_real_distribution<double> unit(0, 1);
    for (int k = 0; k < 200; ++k) {
        const TAcadPoint& a = poly[pick(rng)];
        const TAcadPoint& b = poly[pick(rng)];
        const double t = unit(rng);
        starts.push_back({a.x + t * (b.x - a.x), a.y + t * (b.y - a.y) - unit(rng), 0});
    }
    return starts;
}

class UprightRaysShapes : public ::testing::TestWithParam<Shape> {};

TEST_P(UprightRaysShapes, SumsWhatTheScanSums) {
    const Poly& poly = GetParam().poly;
    const UprightRays rays(poly);
    Real top = -std::numeric_limits<Real>::infinity(), bottom = std::numeric_limits<Real>::infinity();
    for (const TAcadPoint& v : poly) top = std::max(top, v.y), bottom = std::min(bottom, v.y);
    for (const TAcadPoint& p : Starts(poly)) {
        std::vector<double> lengths{static_cast<double>(10 * (top - bottom) + 10), static_cast<double>(top - bottom) / 3};
        // Ending at the height of the vertices nearest in x: on a side the ray may cross.
        Poly near = poly;
        std::sort(near.begin(), near.end(), [&](const TAcadPoint& a, const TAcadPoint& b) {
            return std::fabs(a.x - p.x) < std::fabs(b.x - p.x);
        });
        near.resize(std::min<std::size_t>(near.size(), 6));
        for (const TAcadPoint& v : near)
            if (v.y - p.y > 0.001) lengths.push_back(static_cast<double>(v.y - p.y));
        for (const double length : lengths) {
            const std::optional<double> sum = rays.Sum(p, length);
            ASSERT_TRUE(sum.has_value());
            ASSERT_EQ(*sum, ScanSum(poly, p, length))
                << "from (" << static_cast<double>(p.x) << ", " << static_cast<double>(p.y) << ") up " << length;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Polygons, UprightRaysShapes, ::testing::ValuesIn(Shapes()),
                         [](const auto& info) { return info.param.name; });

TEST(UprightRays, LeavesToTheScanWhatItCannotAnswer) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const UprightRays lot(kLot);
    EXPECT_FALSE(lot.Sum({nan, 2, 0}, 100).has_value());
    EXPECT_FALSE(lot.Sum({2, inf, 0}, 100).has_value());
    EXPECT_FALSE(lot.Sum({2, 2, 0}, 0).has_value());
    EXPECT_FALSE(lot.Sum({2, 2, 0}, -100).has_value());
    EXPECT_FALSE(lot.Sum({2, 2, 0}, inf).has_value());
    EXPECT_FALSE(UprightRays(Poly{{0, 0}, {10, 0}, {nan, 5}, {0, 10}}).Sum({2, 2, 0}, 100).has_value());
    EXPECT_EQ(UprightRays(Poly{}).Sum({2, 2, 0}, 100), 0.0);
}

}  // namespace
}  // namespace orvik
