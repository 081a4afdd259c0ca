// Block references nested deep enough to stand for a hundred million entities: shapes and
// BOUNDARY expand at most kMaxExpandedEntities of them per reference, and BOUNDARY says so; every
// walk of an engine stops at the engine's cap and notes it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "cad/Boundary.h"
#include "cad/EngineState.h"
#include "cad/Geometry.h"
#include "cad/Selection.h"

namespace orvik::cad {
namespace {

Entity Line(const Point3& a, const Point3& b) {
    Entity e;
    e.type = "LINE";
    e.geometry = LineGeom{a, b};
    return e;
}

Entity Insert(const std::string& block, const Point3& at) {
    Entity e;
    e.type = "INSERT";
    InsertGeom g;
    g.block = block;
    g.insertion = at;
    e.geometry = g;
    return e;
}

// B0 is a unit square; each of B1 … B7 holds ten references to the one below, side by side.
// Model space: the reference to B7 inside a square lot.
Drawing NestedBlocks() {
    Drawing d;
    BlockDef& square = d.AddBlock("B0", {0, 0, 0});
    square.entities = {Line({0, 0, 0}, {1, 0, 0}), Line({1, 0, 0}, {1, 1, 0}), Line({1, 1, 0}, {0, 1, 0}),
                       Line({0, 1, 0}, {0, 0, 0})};
    double width = 1;
    for (int level = 1; level <= 7; ++level) {
        BlockDef& block = d.AddBlock("B" + std::to_string(level), {0, 0, 0});
        for (int i = 0; i < 10; ++i) block.entities.push_back(Insert("B" + std::to_string(level - 1), {i * 2 * width, 0, 0}));
        width *= 20;
    }
    AddInsert(d, "B7", {0, 0, 0});
    AddLwPolyline(d, {{-10, -10}, {2 * width, -10}, {2 * width, 10}, {-10, 10}}, {}, true);
    return d;
}

TEST(NestedBlocks, AShapeStopsAtTheCap) {
    const Drawing d = NestedBlocks();
    const Shape shape = ShapeOf(d.entities.front(), d);
    EXPECT_TRUE(shape.capped);
    EXPECT_LE(shape.segs.size(), static_cast<std::size_t>(4 * kMaxExpandedEntities));
}

TEST(NestedBlocks, BoundarySaysItLeftTheRestOut) {
    EngineState st(NestedBlocks());
    const BoundaryOutcome r = TraceBoundary(st, {-5, 5}, 0);
    EXPECT_NE(r.message.find("more than " + std::to_string(kMaxExpandedEntities)), std::string::npos) << r.message;
}

// A block of blocks: B2 holds three references to B1, B1 three to the unit square B0, so the
// reference to B2 beside the lot expands to 9 squares (48 records: 36 lines, 12 references).
Drawing FanOutBesideALot() {
    Drawing d;
    BlockDef& square = d.AddBlock("B0", {0, 0, 0});
    square.entities = {Line({0, 0, 0}, {1, 0, 0}), Line({1, 0, 0}, {1, 1, 0}), Line({1, 1, 0}, {0, 1, 0}),
                       Line({0, 1, 0}, {0, 0, 0})};
    for (int level = 1; level <= 2; ++level) {
        BlockDef& block = d.AddBlock("B" + std::to_string(level), {0, 0, 0});
        for (int i = 0; i < 3; ++i) block.entities.push_back(Insert("B" + std::to_string(level - 1), {0, 2.0 * i, 0}));
    }
    AddLwPolyline(d, {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {}, true);
    AddInsert(d, "B2", {3, 3, 0});
    return d;
}

struct Walk {
    const char* name;
    std::function<void(EngineState&)> run;
};

// The index made within a cap the reference fits in, then the cap lowered: each walk on its own.
TEST(NestedBlocks, EveryWalkOfTheEngineStopsAtItsCap) {
    const std::vector<Walk> walks{
        {"BOUNDARY", [](EngineState& st) { TraceBoundary(st, {1, 1}, 0); }},
        {"the index", [](EngineState& st) { st.BlocksChanged(); st.Candidates(st.Extents()); }},
        {"a pick", [](EngineState& st) { st.PickAt({3.5, 3}); }},
        {"a window selection", [](EngineState& st) { InRectangle(st, st.Extents(), false); }},
    };
    for (const Walk& walk : walks) {
        SCOPED_TRACE(walk.name);
        EngineState st(FanOutBesideALot());
        st.expansionCap = 48;
        st.Candidates(st.Extents());
        walk.run(st);
        EXPECT_FALSE(st.expansionCapped) << "the whole reference fits";
        st.expansionCap = 20;
        walk.run(st);
        EXPECT_TRUE(st.expansionCapped);
    }
}

TEST(NestedBlocks, BoundaryNamesTheCapItStoppedAt) {
    EngineState st(FanOutBesideALot());
    st.expansionCap = 20;
    const BoundaryOutcome r = TraceBoundary(st, {1, 1}, 0);
    EXPECT_TRUE(r.outline.has_value()) << "the lot is still found";
    EXPECT_NE(r.message.find("more than 20 entities"), std::string::npos) << r.message;
}

}  // namespace
}  // namespace orvik::cad
