// Block references nested deep enough to stand for a hundred million entities: shapes and
// BOUNDARY expand at most kMaxExpandedEntities of them per reference, and BOUNDARY says so.
#include <gtest/gtest.h>

#include <string>

#include "cad/Boundary.h"
#include "cad/EngineState.h"
#include "cad/Geometry.h"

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

}  // namespace
}  // namespace orvik::cad
