// The ground triangles cover: area enclosed, holes left inside and the triangles around them.
#include <gtest/gtest.h>

#include <vector>

#include "geom/TriangleUnion.h"

namespace orvik {
namespace {

// A 3 × 3 grid of unit squares (side 1000) split into two triangles each, numbered row by row:
// square (i, j) gives triangles 2·(3j + i) and 2·(3j + i) + 1. Offset moves the whole grid.
std::vector<TAcadTriangle> Grid(double offset = 0) {
    std::vector<TAcadTriangle> out;
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 3; ++i) {
            const Real x = offset + i * 1000, y = offset + j * 1000;
            out.push_back({{x, y, 0}, {x + 1000, y, 0}, {x + 1000, y + 1000, 0}});
            out.push_back({{x, y, 0}, {x + 1000, y + 1000, 0}, {x, y + 1000, 0}});
        }
    }
    return out;
}

TEST(UniteTriangles, AreaHolesAndTheTrianglesAroundThem) {
    struct Case {
        const char* name;
        std::vector<TAcadTriangle> triangles;
        double area;
        std::vector<double> holes;
    };
    std::vector<TAcadTriangle> centreless = Grid();
    centreless.erase(centreless.begin() + 8, centreless.begin() + 10);  // the middle square
    std::vector<TAcadTriangle> cornerless = Grid();
    cornerless.erase(cornerless.begin(), cornerless.begin() + 2);  // a corner square: no hole
    std::vector<TAcadTriangle> apart = Grid();
    apart[5].p3.x += 0.0004;  // a corner a rounding off its neighbours' (2000, 1000)
    std::vector<TAcadTriangle> twice = Grid();
    twice.push_back(twice[0]);
    std::vector<TAcadTriangle> flat = Grid();
    flat.push_back({{0, 0, 0}, {1000, 0, 0}, {3000, 0, 0}});
    const Case cases[] = {
        {"grid", Grid(), 9e6, {}},
        {"far from the origin", Grid(-45e6), 9e6, {}},
        {"middle square missing", centreless, 9e6, {1e6}},
        {"corner square missing", cornerless, 8e6, {}},
        {"corners a rounding apart", apart, 9e6, {}},
        {"a triangle twice", twice, 9e6, {}},
        {"a flat triangle", flat, 9e6, {}},
        {"nothing", {}, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TriangleUnion u = UniteTriangles(c.triangles);
        EXPECT_NEAR(u.area, c.area, 1e-3);
        ASSERT_EQ(u.holes.size(), c.holes.size());
        for (std::size_t i = 0; i < c.holes.size(); ++i) EXPECT_NEAR(u.holes[i].area, c.holes[i], 1e-3);
    }
    // Around the missing middle square: the triangles of the four squares beside it with a side
    // on its edge (one of each square), none of the corner squares'.
    const TriangleUnion u = UniteTriangles(centreless);
    ASSERT_EQ(u.holes.size(), 1u);
    EXPECT_EQ(u.holes[0].around, (std::vector<std::size_t>{3, 6, 9, 12}));
}

}  // namespace
}  // namespace orvik
