/*
 * Checks GeosContext over the GEOS reentrant API. Points go in through Sequence and come back
 * unchanged through Coordinates. A refused geometry leaves the last error message, without a line
 * end. Collect takes over the member geometries it is given.
 */
#include "geom/Geos.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace orvik {
namespace {

struct Point {
    double x = 0;
    double y = 0;
    // A defaulted == lets whole vectors of points be compared in one expectation.
    friend bool operator==(const Point&, const Point&) = default;
};

TEST(GeosContext, CoordinatesComeBackAsTheyWentIn) {
    GeosContext geos;
    const std::vector<Point> points{{0, 0}, {3.5, -1}, {1e7, 2e-9}};
    // Own takes the raw result of a GEOS call made on this context's handle, and gives a Geometry
    // that tests as a bool and exposes get().
    const GeosContext::Geometry line = geos.Own(GEOSGeom_createLineString_r(geos.Handle(), geos.Sequence(points)));
    ASSERT_TRUE(line);
    EXPECT_EQ(geos.Coordinates<Point>(line.get()), points);
    // A null geometry yields no coordinates instead of an error.
    EXPECT_TRUE(geos.Coordinates<Point>(nullptr).empty());
    EXPECT_TRUE(geos.Error().empty());
}

TEST(GeosContext, KeepsTheLastErrorWithoutItsLineEnd) {
    GeosContext geos;
    // A ring of two points is refused.
    const GeosContext::Geometry ring =
        geos.Own(GEOSGeom_createLinearRing_r(geos.Handle(), geos.Sequence(std::array<Point, 2>{{{0, 0}, {1, 1}}})));
    // GEOS returns null for the two-point ring, and Own of null tests false.
    EXPECT_FALSE(ring);
    ASSERT_FALSE(geos.Error().empty());
    EXPECT_NE(geos.Error().back(), '\n');
}

TEST(GeosContext, CollectTakesTheMembers) {
    GeosContext geos;
    std::vector<GEOSGeometry*> members;
    for (double x : {0.0, 5.0})
        members.push_back(GEOSGeom_createLineString_r(geos.Handle(), geos.Sequence(std::array<Point, 2>{{{x, 0}, {x, 1}}})));
    const GeosContext::Geometry all = geos.Collect(GEOS_MULTILINESTRING, members);
    ASSERT_TRUE(all);
    // Collect empties the vector, so no member pointer is left for the caller to free or reuse.
    EXPECT_TRUE(members.empty());
    EXPECT_EQ(GEOSGetNumGeometries_r(geos.Handle(), all.get()), 2);
}

}  // namespace
}  // namespace orvik
