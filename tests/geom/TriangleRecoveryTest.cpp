#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "geom/TriangleOverlap.h"
#include "geom/TriangleRecovery.h"
#include "geom/TrianglesAlongLines.h"

namespace orvik {
namespace {

TAcadPoint P(Real x, Real y) { return {x, y, 0}; }
TAcadLine L(TAcadPoint a, TAcadPoint b) { return {a, b}; }
using Segs = std::vector<TAcadLine>;

bool Same(const TAcadPoint& a, const TAcadPoint& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

bool Same(const TAcadTriangle& a, const TAcadTriangle& b) {
    return Same(a.p1, b.p1) && Same(a.p2, b.p2) && Same(a.p3, b.p3);
}

void ExpectTriangles(const std::vector<TAcadLine>& segments, const std::vector<TAcadTriangle>& expected) {
    for (const auto& found : {CollectTriangles(segments), CollectTrianglesReference(segments)}) {
        ASSERT_EQ(found.size(), expected.size());
        for (std::size_t i = 0; i < found.size(); ++i) EXPECT_TRUE(Same(found[i], expected[i])) << "triangle " << i;
    }
}

const TAcadPoint A = P(0, 0), B = P(10, 0), C = P(4, 6), D = P(10, 8), E = P(0, 8);

TEST(CollectTriangles, VertexOrderFollowsTheSearch) {
    // A→B, C→B, A→C: the first two meet at B (their ends), A→C closes.
    ExpectTriangles({L(A, B), L(C, B), L(A, C)}, {{B, A, C}});
    // The closing segment may run either way.
    ExpectTriangles({L(A, B), L(C, B), L(C, A)}, {{B, A, C}});
    // Shared starts.
    ExpectTriangles({L(A, B), L(A, C), L(B, C)}, {{A, B, C}});
}

TEST(CollectTriangles, LaterEndTestOverwritesAnEarlierOne) {
    // A zero-length-ish pair: both ends of segment 0 meet both ends of segment 1 (A→A' twice);
    // test 4 (end with end) wins, so X is the first segment's end.
    const TAcadPoint a2 = P(0.0001, 0);
    const auto found = CollectTrianglesReference(Segs{L(A, a2), L(A, a2), L(A, a2)});
    ASSERT_EQ(found.size(), 1u);
    EXPECT_TRUE(Same(found[0], {a2, A, A}));
    EXPECT_EQ(found.size(), CollectTriangles(Segs{L(A, a2), L(A, a2), L(A, a2)}).size());
}

TEST(CollectTriangles, SplitQuadrilaterals) {
    // Four sides and one diagonal: two triangles.
    ExpectTriangles({L(A, B), L(B, D), L(D, E), L(E, A), L(A, D)}, {{B, A, D}, {E, D, A}});
    // Both diagonals: the four two-sides-and-a-diagonal triangles, none at the diagonals' crossing.
    const std::vector<TAcadLine> both = {L(A, B), L(B, D), L(D, E), L(E, A), L(A, D), L(B, E)};
    ExpectTriangles(both, {{B, A, D}, {A, B, E}, {D, B, E}, {E, D, A}});
}

TEST(CollectTriangles, DuplicateSideGivesTheTriangleTwice) {
    ExpectTriangles({L(A, B), L(B, C), L(C, A), L(C, A)}, {{B, A, C}, {B, A, C}});
}

struct ToleranceCase {
    const char* name;
    Real off;  // added to x and y of the moved end
    std::size_t whenShared;  // triangles when the moved end is one of the first two's shared ends
    std::size_t whenClosing;  // triangles when it is an end of the closing segment
};

TEST(CollectTriangles, CircleForTheSharedEndSquareForTheClosingSegment) {
    const ToleranceCase cases[] = {
        {"0.0007 in x and y (distance 0.00099)", 0.0007L, 1, 1},
        {"0.0009 in x and y (distance 0.00127)", 0.0009L, 0, 1},
        {"0.0011 in x and y", 0.0011L, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TAcadPoint moved = P(A.x + c.off, A.y + c.off);
        // Segment 1 starts at the moved copy of A: the shared end of the first two.
        EXPECT_EQ(CollectTriangles(Segs{L(A, B), L(moved, C), L(B, C)}).size(), c.whenShared);
        EXPECT_EQ(CollectTrianglesReference(Segs{L(A, B), L(moved, C), L(B, C)}).size(), c.whenShared);
        // The closing segment ends at the moved copy of A.
        EXPECT_EQ(CollectTriangles(Segs{L(B, A), L(B, C), L(C, moved)}).size(), c.whenClosing);
        EXPECT_EQ(CollectTrianglesReference(Segs{L(B, A), L(B, C), L(C, moved)}).size(), c.whenClosing);
    }
}

TEST(CollectTriangles, NothingToFind) {
    ExpectTriangles({}, {});
    ExpectTriangles({L(A, B), L(B, C)}, {});
    ExpectTriangles({L(A, B), L(B, C), L(C, D)}, {});
    // A side made of two collinear pieces is no side.
    const TAcadPoint mid = P(5, 0);
    ExpectTriangles({L(A, mid), L(mid, B), L(B, C), L(C, A)}, {});
    // Ends with NaN or infinite coordinates match nothing.
    const Real nan = std::numeric_limits<Real>::quiet_NaN(), inf = std::numeric_limits<Real>::infinity();
    ExpectTriangles({L(P(nan, 0), B), L(B, C), L(C, P(nan, 0))}, {});
    ExpectTriangles({L(P(inf, 0), B), L(B, C), L(C, P(inf, 0))}, {});
}

TEST(CollectTriangles, HugeCoordinatesStillMatch) {
    const TAcadPoint far1 = P(1e30L, 1e30L), far2 = P(1e30L, -1e30L), far3 = P(-1e30L, 0);
    ExpectTriangles({L(far1, far2), L(far2, far3), L(far3, far1)}, {{far2, far1, far3}});
    // Ends either side of the coordinate size where the index changes its cell arithmetic.
    const TAcadPoint below = P(1e12L - 0.0003L, 5), above = P(1e12L + 0.0003L, 5), apex = P(1e12L - 10, 20);
    const TAcadPoint foot = P(1e12L - 20, 5);
    ExpectTriangles({L(foot, below), L(above, apex), L(apex, foot)}, {{below, foot, apex}});
}

// Segments of a triangulated grid of jittered points, shuffled and randomly reversed, with some
// ends pushed close to the tolerance (either side of it) and some exact duplicates.
std::vector<TAcadLine> RandomSplit(std::mt19937& rng, int columns, int rows) {
    std::uniform_real_distribution<double> jitter(-0.3, 0.3);
    std::vector<TAcadPoint> grid;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) grid.push_back(P(c * 2 + jitter(rng), r * 2 + jitter(rng)));
    auto at = [&](int c, int r) { return grid[static_cast<std::size_t>(r * columns + c)]; };
    std::vector<TAcadLine> segments;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            if (c + 1 < columns) segments.push_back(L(at(c, r), at(c + 1, r)));
            if (r + 1 < rows) segments.push_back(L(at(c, r), at(c, r + 1)));
            if (c + 1 < columns && r + 1 < rows) segments.push_back(L(at(c, r), at(c + 1, r + 1)));
            if (c + 1 < columns && r + 1 < rows && rng() % 4 == 0) segments.push_back(L(at(c + 1, r), at(c, r + 1)));
        }
    }
    // Offsets around both tolerance shapes: inside the circle, between circle and square, outside.
    const Real offsets[] = {0.0007L, 0.00099L, 0.0009L, 0.000999999L, 0.001L, 0.0010001L, 1e-9L};
    std::uniform_int_distribution<int> pick(0, 6);
    for (auto& s : segments) {
        if (rng() % 3 == 0) {
            TAcadPoint& end = rng() % 2 ? s.st : s.ed;
            end.x += (rng() % 2 ? 1 : -1) * offsets[pick(rng)];
            end.y += (rng() % 2 ? 1 : -1) * offsets[pick(rng)];
        }
        if (rng() % 2) std::swap(s.st, s.ed);
    }
    const std::size_t copies = segments.size() / 10;
    for (std::size_t i = 0; i < copies; ++i) segments.push_back(segments[rng() % segments.size()]);
    std::shuffle(segments.begin(), segments.end(), rng);
    return segments;
}

TEST(CollectTriangles, AgreesWithTheTripleLoopOnPerturbedSplits) {
    std::mt19937 rng(20261216);
    std::size_t total = 0;
    for (int round = 0; round < 40; ++round) {
        const auto segments = RandomSplit(rng, 2 + round % 7, 2 + round % 5);
        const auto fast = CollectTriangles(segments);
        const auto reference = CollectTrianglesReference(segments);
        ASSERT_EQ(fast.size(), reference.size()) << "round " << round;
        for (std::size_t i = 0; i < fast.size(); ++i) ASSERT_TRUE(Same(fast[i], reference[i])) << "round " << round;
        total += reference.size();
    }
    EXPECT_GT(total, 100u);  // the inputs really hold triangles
}

TEST(CollectTriangles, AgreesWithTheTripleLoopOnClusteredEnds) {
    // Many ends in a few tolerance-sized clusters: dense candidate lists, cells on both sides of
    // cell borders (the clusters sit on multiples of the cell width).
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> spread(-0.0012, 0.0012);
    const TAcadPoint centres[] = {P(0, 0), P(0.002, 0), P(0.002, 0.002), P(-0.004, 0.002)};
    std::size_t total = 0;
    for (int round = 0; round < 20; ++round) {
        std::vector<TAcadLine> segments;
        for (int i = 0; i < 60; ++i) {
            const TAcadPoint& a = centres[rng() % 4];
            const TAcadPoint& b = centres[rng() % 4];
            segments.push_back(L(P(a.x + spread(rng), a.y + spread(rng)), P(b.x + spread(rng), b.y + spread(rng))));
        }
        const auto fast = CollectTriangles(segments);
        const auto reference = CollectTrianglesReference(segments);
        ASSERT_EQ(fast.size(), reference.size()) << "round " << round;
        for (std::size_t i = 0; i < fast.size(); ++i) ASSERT_TRUE(Same(fast[i], reference[i])) << "round " << round;
        total += reference.size();
    }
    EXPECT_GT(total, 0u);  // the clusters really close triangles
}

Real TotalArea(const std::vector<TAcadTriangle>& triangles) {
    Real total = 0;
    for (const TAcadTriangle& t : triangles)
        total += std::fabs((t.p2.x - t.p1.x) * (t.p3.y - t.p1.y) - (t.p3.x - t.p1.x) * (t.p2.y - t.p1.y)) / 2;
    return total;
}

TEST(CollectTrianglesAlongLines, SidesThatArePartsOfDrawnLines) {
    // Triangle a-b-c (area 40) and lot r0..r3 (10 × 6), drawn with whole lines.
    const TAcadPoint a = P(0, 0), b = P(10, 0), c = P(5, 8), m = P(5, 0), n = P(7.5, 4);
    const TAcadPoint r0 = P(0, 0), r1 = P(10, 0), r2 = P(10, 6), r3 = P(0, 6), v = P(4, 0);
    const TAcadPoint nearV = P(4.0004, 0.0003);  // within the tolerance of the side
    struct Case {
        const char* name;
        Segs segments;
        std::size_t triangles;
        Real area;
    };
    const Case cases[] = {
        {"no end inside a segment: as CollectTriangles", {L(a, b), L(b, c), L(c, a)}, 1, 40},
        {"a median ending inside a side: its two halves, not the whole",
         {L(a, b), L(b, c), L(c, a), L(m, c)}, 2, 40},
        {"a line from outside ending on a side: the whole stays",
         {L(a, b), L(b, c), L(c, a), L(m, P(5, -5))}, 1, 40},
        {"a line ending inside, reaching nothing: the whole stays",
         {L(a, b), L(b, c), L(c, a), L(m, P(5, 3))}, 1, 40},
        {"a chord between two sides and a diagonal: three parts",
         {L(a, b), L(b, c), L(c, a), L(m, n), L(a, n)}, 3, 40},
        {"a lot split at a vertex a neighbour's line put on its side",
         {L(r0, r1), L(r1, r2), L(r2, r3), L(r3, r0), L(v, P(4, -5)), L(v, r3), L(v, r2)}, 3, 60},
        {"the same with the neighbour's end off the side by less than the tolerance",
         {L(r0, r1), L(r1, r2), L(r2, r3), L(r3, r0), L(nearV, P(4, -5)), L(nearV, r3), L(nearV, r2)}, 3, 60},
        {"the same split drawn as a closed run of parts: nothing to cut",
         {L(r0, v), L(v, r1), L(r1, r2), L(r2, r3), L(r3, r0), L(v, r3), L(v, r2)}, 3, 60},
    };
    for (const Case& k : cases) {
        const auto found = CollectTrianglesAlongLines(k.segments);
        EXPECT_EQ(found.size(), k.triangles) << k.name;
        EXPECT_NEAR(static_cast<double>(TotalArea(found)), static_cast<double>(k.area), 1e-2) << k.name;
    }
}

TEST(CollectTrianglesAlongLines, KeepsTheOrderAndVerticesWhereNothingIsCut) {
    const std::vector<TAcadLine> both = {L(A, B), L(B, D), L(D, E), L(E, A), L(A, D), L(B, E)};
    const auto found = CollectTrianglesAlongLines(both);
    const auto plain = CollectTriangles(both);
    ASSERT_EQ(found.size(), plain.size());
    for (std::size_t i = 0; i < found.size(); ++i) EXPECT_TRUE(Same(found[i], plain[i])) << "triangle " << i;
}

TEST(TriangleOverlap, SharedGroundOfTwoTriangles) {
    const TAcadTriangle abd{A, B, D}, dba{D, B, A};
    struct Case {
        const char* name;
        TAcadTriangle a, b;
        Real area;
    };
    const Case cases[] = {
        {"the same triangle, either turn", abd, dba, 40},
        {"neighbours along a side", abd, {A, D, E}, 0},
        {"apart", abd, {P(20, 0), P(30, 0), P(20, 5)}, 0},
        {"crossing diagonals of a rectangle: a quarter", abd, {A, B, E}, 20},
        {"a flat second one", abd, {A, B, P(5, 0)}, 0},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(static_cast<double>(TriangleOverlapArea(c.a, c.b)), static_cast<double>(c.area), 1e-9) << c.name;
        EXPECT_NEAR(static_cast<double>(TriangleOverlapArea(c.b, c.a)), static_cast<double>(c.area), 1e-9) << c.name;
    }
}

TEST(TriangleOverlap, PairsOfTheTrianglesOfARectangleWithBothDiagonals) {
    const std::vector<TAcadLine> both = {L(A, B), L(B, D), L(D, E), L(E, A), L(A, D), L(B, E)};
    const auto found = CollectTriangles(both);  // {B, A, D}, {A, B, E}, {D, B, E}, {E, D, A}
    using Pairs = std::vector<std::pair<std::size_t, std::size_t>>;
    EXPECT_EQ(OverlappingTriangles(found), (Pairs{{0, 1}, {0, 2}, {1, 3}, {2, 3}}));
    EXPECT_EQ(OverlappingTriangles(CollectTriangles(Segs{L(A, B), L(B, D), L(D, E), L(E, A), L(A, D)})), Pairs{});
}

TEST(PolylinesToSegments, ClosedAndOpenPolylinesAfterThePickedLines) {
    const TAcadPoint v0 = P(0, 0), v1 = P(10, 0), v2 = P(5, 7);
    std::vector<TAcadLineBlk> lines = {{P(-1, -1), P(-2, -2)}};
    const std::vector<TLwpBlk> polys = {{1, 1}, {2, 0}};
    const std::vector<TLwpEle> verts = {{1, v0, 0}, {1, v1, 0}, {1, v2, 0},
                                        {2, v0, 0}, {2, v1, 0}, {2, v2, 0}, {2, v0, 0}};
    PolylinesToSegments(lines, polys, verts);
    const std::vector<TAcadLineBlk> expected = {{P(-1, -1), P(-2, -2)}, {v0, v1}, {v1, v2}, {v2, v0},
                                                {v0, v1}, {v1, v2}, {v2, v0}};
    ASSERT_EQ(lines.size(), expected.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_TRUE(Same(lines[i].st, expected[i].st)) << i;
        EXPECT_TRUE(Same(lines[i].ed, expected[i].ed)) << i;
    }
    // The closed and the open-but-returning polyline give the same triangle (V1, V0, V2).
    std::vector<TAcadLine> closed, open;
    for (std::size_t i = 1; i <= 3; ++i) closed.push_back({lines[i].st, lines[i].ed});
    for (std::size_t i = 4; i <= 6; ++i) open.push_back({lines[i].st, lines[i].ed});
    ExpectTriangles(closed, {{v1, v0, v2}});
    ExpectTriangles(open, {{v1, v0, v2}});
}

TEST(PolylinesToSegments, CursorSkipsForeignVerticesAndSurvivesMissingOnes) {
    const TAcadPoint a = P(0, 0), b = P(1, 0), c = P(2, 0), d = P(3, 0);
    std::vector<TAcadLineBlk> lines;
    // Polyline 9 has no vertex records; polyline 5's run is preceded by a stray record of 7.
    const std::vector<TLwpBlk> polys = {{9, 1}, {5, 0}, {6, 1}, {8, 1}};
    const std::vector<TLwpEle> verts = {{7, d, 0}, {5, a, 0}, {5, b, 0}, {6, c, 0}, {8, a, 0}};
    PolylinesToSegments(lines, polys, verts);
    // 5: a→b; 6: one vertex, closed: c→c; 8: one vertex, closed: a→a.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_TRUE(Same(lines[0].st, a) && Same(lines[0].ed, b));
    EXPECT_TRUE(Same(lines[1].st, c) && Same(lines[1].ed, c));
    EXPECT_TRUE(Same(lines[2].st, a) && Same(lines[2].ed, a));
    // An open polyline of one vertex gives nothing; the other lists are only read.
    std::vector<TAcadLineBlk> none;
    PolylinesToSegments(none, std::vector<TLwpBlk>{{1, 0}}, std::vector<TLwpEle>{{1, a, 0}});
    EXPECT_TRUE(none.empty());
}

}  // namespace
}  // namespace orvik
