// The one walk into block references: the order it visits records in, what it refuses to enter
// (unknown blocks, blocks it already stands in, references past the depth cap), the expansion
// cap, and the placed geometry of references scaled, rotated and mirrored.
#include <gtest/gtest.h>

#include <numbers>
#include <ostream>
#include <string>
#include <vector>

#include "cad/BlockWalk.h"
#include "cad/Geometry.h"
#include "tests/support/NestedBlocks.h"

namespace orvik::cad {
namespace {

Entity Line(const Point3& a, const Point3& b) {
    Entity e;
    e.type = "LINE";
    e.geometry = LineGeom{a, b};
    return e;
}

Entity Insert(const std::string& block, const Point3& at = {}, double xscale = 1, double yscale = 1,
              double rotation = 0) {
    Entity e;
    e.type = "INSERT";
    e.geometry = InsertGeom{block, at, xscale, yscale, 1, rotation};
    return e;
}

// One visited record: what it is (a line by its start's x, a reference by its block), how deep.
struct Visit {
    std::string what;
    int depth = 0;
    bool entered = false;
    friend bool operator==(const Visit&, const Visit&) = default;
    friend void PrintTo(const Visit& v, std::ostream* os) {
        *os << v.what << "@" << v.depth << (v.entered ? " entered" : "");
    }
};

struct Walk {
    std::vector<Visit> visits;
    bool capped = false;
};

// Walks `e` entering every block it may, the level being the depth.
Walk WalkAll(const Drawing& d, const Entity& e) {
    Walk w;
    w.capped = WalkBlocks(
        e, 0, [&d](const std::string& name) { return d.FindBlock(name); },
        [&w](const Entity& part, const BlockDef* block, const int& depth) -> std::optional<int> {
            const auto* ref = std::get_if<InsertGeom>(&part.geometry);
            const std::string what =
                ref ? ref->block : std::to_string(static_cast<int>(std::get<LineGeom>(part.geometry).start.x));
            w.visits.push_back({what, depth, block != nullptr});
            if (block) return depth + 1;
            return std::nullopt;
        });
    return w;
}

TEST(BlockWalk, VisitsDepthFirstInDrawingOrder) {
    Drawing d;
    d.AddToBlock(d.AddBlock("INNER", {0, 0, 0}), Line({2, 0, 0}, {0, 0, 0}));
    BlockDef& outer = d.AddBlock("OUTER", {0, 0, 0});
    d.AddToBlock(outer, Line({1, 0, 0}, {0, 0, 0}));
    d.AddToBlock(outer, Insert("inner"));  // names compare case-insensitively
    d.AddToBlock(outer, Line({3, 0, 0}, {0, 0, 0}));
    const Walk w = WalkAll(d, Insert("OUTER"));
    const std::vector<Visit> expected{
        {"OUTER", 0, true}, {"1", 1, false}, {"inner", 1, true}, {"2", 2, false}, {"3", 1, false}};
    EXPECT_EQ(w.visits, expected);
    EXPECT_FALSE(w.capped);
}

TEST(BlockWalk, LeavesOutWhatItCannotEnter) {
    Drawing d;
    BlockDef& gone = d.AddBlock("GONE", {0, 0, 0});
    d.AddToBlock(gone, Line({3, 0, 0}, {0, 0, 0}));
    gone.erased = true;
    BlockDef& self = d.AddBlock("SELF", {0, 0, 0});
    d.AddToBlock(self, Line({1, 0, 0}, {0, 0, 0}));
    d.AddToBlock(self, Insert("SELF"));
    d.AddToBlock(self, Insert("MISSING"));
    d.AddToBlock(self, Line({2, 0, 0}, {0, 0, 0})).erased = true;
    d.AddToBlock(self, Insert("GONE"));
    const Walk w = WalkAll(d, Insert("SELF"));
    const std::vector<Visit> expected{
        {"SELF", 0, true}, {"1", 1, false}, {"SELF", 1, false}, {"MISSING", 1, false}, {"GONE", 1, false}};
    EXPECT_EQ(w.visits, expected);
}

TEST(BlockWalk, StopsAtTheDepthCap) {
    // B0 holds a line; each Bn a line and a reference to B(n-1): a chain deeper than the cap.
    Drawing d;
    const int levels = kMaxBlockDepth + 3;
    for (int n = 0; n < levels; ++n) {
        BlockDef& b = d.AddBlock("B" + std::to_string(n), {0, 0, 0});
        d.AddToBlock(b, Line({static_cast<double>(n), 0, 0}, {0, 0, 0}));
        if (n > 0) d.AddToBlock(b, Insert("B" + std::to_string(n - 1)));
    }
    const Walk w = WalkAll(d, Insert("B" + std::to_string(levels - 1)));
    int lines = 0, deepest = 0;
    for (const Visit& v : w.visits) {
        if (v.what.front() != 'B') ++lines;
        deepest = std::max(deepest, v.depth);
    }
    EXPECT_EQ(lines, kMaxBlockDepth);
    EXPECT_EQ(deepest, kMaxBlockDepth);
    EXPECT_FALSE(w.visits.back().entered);
}

TEST(BlockWalk, StopsAtTheExpansionCap) {
    const Drawing d = testsupport::TenMillionLinesInOneReference();
    const Walk w = WalkAll(d, d.entities.front());
    EXPECT_TRUE(w.capped);
    EXPECT_EQ(static_cast<long>(w.visits.size()), 1 + kMaxExpandedEntities);
}

TEST(BlockWalk, EntersOnlyWhereTheVisitorSays) {
    Drawing d;
    d.AddToBlock(d.AddBlock("A", {0, 0, 0}), Line({1, 0, 0}, {0, 0, 0}));
    int visits = 0;
    const bool capped = WalkBlocks(
        Insert("A"), 0, [&d](const std::string& name) { return d.FindBlock(name); },
        [&visits](const Entity&, const BlockDef*, const int&) -> std::optional<int> {
            ++visits;
            return std::nullopt;
        });
    EXPECT_EQ(visits, 1);
    EXPECT_FALSE(capped);
}

// The unit segment (1,2)–(2,2) of block L (base point (1,2)) as a reference shows it.
struct Placing {
    const char* name;
    Entity reference;
    P2 a, b;
};

TEST(BlockWalk, PlacesNestedReferencesScaledRotatedAndMirrored) {
    constexpr double kQuarter = std::numbers::pi / 2;
    Drawing d;
    d.AddToBlock(d.AddBlock("L", {1, 2, 0}), Line({1, 2, 0}, {2, 2, 0}));
    // M holds L mirrored in y and turned a quarter: (1,0) → scaled (2,0) → turned (0,2).
    d.AddToBlock(d.AddBlock("M", {0, 0, 0}), Insert("L", {10, 20, 0}, 2, -1, kQuarter));
    const Placing cases[] = {
        {"moved", Insert("L", {5, 5, 0}), {5, 5}, {6, 5}},
        {"scaled", Insert("L", {0, 0, 0}, 3, 3), {0, 0}, {3, 0}},
        {"turned", Insert("L", {0, 0, 0}, 1, 1, kQuarter), {0, 0}, {0, 1}},
        {"mirrored", Insert("L", {0, 0, 0}, -1, 1), {0, 0}, {-1, 0}},
        {"nested", Insert("M"), {10, 20}, {10, 22}},
        {"nested in a scaled, moved reference", Insert("M", {100, 0, 0}, 3, 3), {130, 60}, {130, 66}},
        {"nested in a mirrored reference", Insert("M", {0, 0, 0}, -1, 1), {-10, 20}, {-10, 22}},
    };
    for (const Placing& c : cases) {
        const Shape s = ShapeOf(c.reference, d);
        ASSERT_EQ(s.segs.size(), 1u) << c.name;
        EXPECT_NEAR(s.segs[0].a.x, c.a.x, 1e-9) << c.name;
        EXPECT_NEAR(s.segs[0].a.y, c.a.y, 1e-9) << c.name;
        EXPECT_NEAR(s.segs[0].b.x, c.b.x, 1e-9) << c.name;
        EXPECT_NEAR(s.segs[0].b.y, c.b.y, 1e-9) << c.name;
    }
}

}  // namespace
}  // namespace orvik::cad
