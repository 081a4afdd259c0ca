/*
 * Checks NearestSegmentFraction and DistanceToSegment together on a table of named cases. The
 * fraction is the position of the nearest point along a→b, clamped to 0..1. The distance is
 * measured to that nearest point.
 */
#include "geom/SegmentDistance.h"

#include <gtest/gtest.h>

namespace orvik {
namespace {

TEST(SegmentDistance, NearestPointWithinTheSegment) {
    struct Case {
        const char* name;
        PlaneXY p, a, b;
        double fraction;
        double distance;
    };
    // Reversed case: the foot of (3,4) is x = 3, which lies (10 − 3) / 10 = 0.7 of the way from
    // (10,0). A segment without length gives fraction 0 and the distance to a, which is 5.
    const Case cases[] = {
        {"foot inside", {3, 4}, {0, 0}, {10, 0}, 0.3, 4},
        {"before the start", {-3, 4}, {0, 0}, {10, 0}, 0, 5},
        {"beyond the end", {13, -4}, {0, 0}, {10, 0}, 1, 5},
        {"on the segment", {5, 5}, {0, 0}, {10, 10}, 0.5, 0},
        {"reversed segment", {3, 4}, {10, 0}, {0, 0}, 0.7, 4},
        {"segment without length", {3, 4}, {0, 0}, {0, 0}, 0, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_DOUBLE_EQ(NearestSegmentFraction(c.p, c.a, c.b), c.fraction);
        EXPECT_DOUBLE_EQ(DistanceToSegment(c.p, c.a, c.b), c.distance);
    }
}

}  // namespace
}  // namespace orvik
