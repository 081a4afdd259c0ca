/*
 * Checks BoxTree's queries on four unit boxes. Window and segment queries return the ids of the
 * boxes they touch, with edges and corners counting. Nearest returns the closest ids, and a count
 * caps the result. Remove needs both the box and the id to match. Bounds covers every item, and is
 * empty after Clear.
 */
#include "geom/BoxTree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace orvik {
namespace {

// The order of ids from a query is not relied on, so both sides are sorted before comparing.
std::vector<std::int64_t> Sorted(std::vector<std::int64_t> ids) {
    std::sort(ids.begin(), ids.end());
    return ids;
}

// Unit boxes at (0,0), (2,0), (4,0) and (0,4): ids 1 to 4.
BoxTree FourBoxes() {
    BoxTree tree;
    tree.Build({{{0, 0, 1, 1}, 1}, {{2, 0, 3, 1}, 2}, {{4, 0, 5, 1}, 3}, {{0, 4, 1, 5}, 4}});
    return tree;
}

TEST(BoxTree, WindowsAndSegmentsMeetTheBoxesTheyTouch) {
    const BoxTree tree = FourBoxes();
    struct Case {
        const char* name;
        std::vector<std::int64_t> ids;
        std::vector<std::int64_t> expected;
    };
    // The first window has zero height (y 0.5 to 0.5) and still meets boxes 1 and 2. The second
    // window meets box 2 only at its corner (3,1). The diagonal x + y = 5 runs corner to corner
    // through boxes 4 and 3. For Nearest, (2.2,2) lies 1 from box 2 and about 1.56 from box 1,
    // against about 2.06 and 2.33 from boxes 3 and 4.
    const Case cases[] = {
        {"window over two", tree.Meeting({0.5, 0.5, 2.5, 0.5}), {1, 2}},
        {"window touching an edge", tree.Meeting({3, 1, 3.5, 2}), {2}},
        {"window over none", tree.Meeting({1.5, 1.5, 1.8, 3}), {}},
        // The segment's own box meets all four; the segment itself passes through box 1 only.
        {"slanted segment", tree.MeetingSegment(0.5, 0.5, 4.5, 4.5), {1}},
        {"diagonal segment", tree.MeetingSegment(0, 5, 5, 0), {4, 3}},
        {"nearest two", tree.Nearest(2.2, 2, 2), {1, 2}},
    };
    for (const Case& c : cases) EXPECT_EQ(Sorted(c.ids), Sorted(c.expected)) << c.name;
}

TEST(BoxTree, ALimitedQueryStopsAtTheLimit) {
    const BoxTree tree = FourBoxes();
    // A limit of 2 over a window holding all four gives exactly 2; a limit of 0 gives none; no
    // limit gives all 4.
    EXPECT_EQ(tree.Meeting({-1, -1, 6, 6}, 2).size(), 2u);
    EXPECT_EQ(tree.Meeting({-1, -1, 6, 6}, 0).size(), 0u);
    EXPECT_EQ(tree.MeetingSegment(-1, 0.5, 6, 0.5, 1).size(), 1u);
    EXPECT_EQ(tree.Meeting({-1, -1, 6, 6}).size(), 4u);
}

TEST(BoxTree, RemoveTakesOutOnlyTheItemOfThatBoxAndId) {
    BoxTree tree = FourBoxes();
    tree.Remove({2, 0, 3, 1}, 1);  // box of 2, id of 1: no such item
    tree.Remove({0, 0, 1, 1}, 1);
    tree.Insert({0, 0, 1, 1}, 7);
    // The first Remove matched nothing, so one removal and one insertion leave the count at 4.
    EXPECT_EQ(tree.Size(), 4u);
    EXPECT_EQ(Sorted(tree.Meeting({0, 0, 3, 1})), (std::vector<std::int64_t>{2, 7}));
}

TEST(BoxTree, BoundsOfEverythingAndNoneWhenEmpty) {
    BoxTree tree = FourBoxes();
    const std::optional<TreeBox> b = tree.Bounds();
    ASSERT_TRUE(b);
    EXPECT_EQ(b->minX, 0);
    EXPECT_EQ(b->minY, 0);
    EXPECT_EQ(b->maxX, 5);
    EXPECT_EQ(b->maxY, 5);
    tree.Clear();
    EXPECT_FALSE(tree.Bounds());
    EXPECT_EQ(tree.Size(), 0u);
}

}  // namespace
}  // namespace orvik
