// BOUNDARY through SendCommand: the outline polyline it leaves as the drawing's last entity.
#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/EngineFixture.h"
#include "cad/Boundary.h"
#include "cad/EngineState.h"

namespace orvik::cad {
namespace {

using testing::BoundaryText;
using testing::EngineFixture;

// Expected outline vertex: its position and the bulge of the edge that starts there.
struct V {
    double x, y, bulge;
};

// Adds one LINE per side of a closed ring; the index wraps with modulo, so three points give three
// lines, the last from ring[2] back to ring[0].
void Lines(Drawing& d, const std::vector<Point3>& ring) {
    for (std::size_t i = 0; i < ring.size(); ++i) AddLine(d, ring[i], ring[(i + 1) % ring.size()]);
}

// One boundary case: how to fill the drawing, the point picked, and the expected outline vertices
// in order.
struct BoundaryCase {
    const char* name;
    std::function<void(Drawing&)> build;
    P2 pick;
    std::vector<V> expected;  // empty: no boundary
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const BoundaryCase& c, std::ostream* os) { *os << c.name; }

// A bulge is the tangent of a quarter of the arc's sweep, so a quarter arc (π/2) has tan(π/8) ≈
// 0.414, and a half arc has tan(π/4) = 1, the bulge in the half-disc and circle rows.
const double kQuarterBulge = std::tan(std::numbers::pi / 8);

const std::vector<BoundaryCase> kCases = {
    {"triangle of lines", [](Drawing& d) { Lines(d, {{0, 0}, {10, 0}, {5, 8}}); }, {5, 3},
     {{0, 0, 0}, {10, 0, 0}, {5, 8, 0}}},
    {"clockwise quadrilateral polyline comes back counter-clockwise",
     [](Drawing& d) { AddLwPolyline(d, {{0, 0}, {-1, 6}, {12, 8}, {10, 0}}, {}, true); }, {5, 4},
     {{0, 0, 0}, {10, 0, 0}, {12, 8, 0}, {-1, 6, 0}}},
    {"pentagon", [](Drawing& d) { Lines(d, {{2, 0}, {8, 0}, {10, 6}, {5, 10}, {0, 6}}); }, {5, 5},
     {{2, 0, 0}, {8, 0, 0}, {10, 6, 0}, {5, 10, 0}, {0, 6, 0}}},
    {"L shape", [](Drawing& d) { AddLwPolyline(d, {{0, 0}, {10, 0}, {10, 4}, {4, 4}, {4, 10}, {0, 10}}, {}, true); },
     {2, 8}, {{0, 0, 0}, {10, 0, 0}, {10, 4, 0}, {4, 4, 0}, {4, 10, 0}, {0, 10, 0}}},
    {"collinear vertices where outside lines meet the outline",
     [](Drawing& d) {
         Lines(d, {{0, 0}, {3, 0}, {1.5, 2}});
         // Both outside lines end on the triangle's base, at x = 1 and x = 2, which therefore
         // appear as extra collinear vertices in the outline.
         AddLine(d, {1, 0}, {1, -1});
         AddLine(d, {2, -1}, {2, 0});
     },
     {1.5, 0.5}, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {1.5, 2, 0}}},
    {"line crossing the region splits it",
     [](Drawing& d) {
         AddLwPolyline(d, {{0, 0}, {30, 0}, {30, 10}, {0, 10}}, {}, true);
         // The vertical line at x = 20 cuts the rectangle, and the pick at (25,5) lies in the
         // right-hand part only.
         AddLine(d, {20, -5}, {20, 15});
     },
     {25, 5}, {{20, 0, 0}, {30, 0, 0}, {30, 10, 0}, {20, 10, 0}}},
    {"half disc: the arc is one edge with its bulge",
     [](Drawing& d) {
         AddLine(d, {-5, 0}, {5, 0});
         AddArc(d, {0, 0}, 5, 0, std::numbers::pi);
     },
     {0, 2}, {{-5, 0, 0}, {5, 0, 1}}},
    {"a line touching the arc splits the arc edge",
     [](Drawing& d) {
         AddLine(d, {-5, 0}, {5, 0});
         AddArc(d, {0, 0}, 5, 0, std::numbers::pi);
         // This line starts at the arc's top (0,5), splitting the arc into two quarter arcs, each
         // with kQuarterBulge.
         AddLine(d, {0, 5}, {0, 8});
     },
     {0, 2}, {{-5, 0, 0}, {5, 0, kQuarterBulge}, {0, 5, kQuarterBulge}}},
    {"bulged polyline edge",
     [](Drawing& d) { AddLwPolyline(d, {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {0, 0, 0, -0.5}, true); }, {5, 5},
     {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, -0.5}}},
    {"circle: two half-circle edges", [](Drawing& d) { AddCircle(d, {0, 0}, 5); }, {1, 1},
     {{5, 0, 1}, {-5, 0, 1}}},
    {"island is left out",
     [](Drawing& d) {
         AddLwPolyline(d, {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {}, true);
         AddLwPolyline(d, {{4, 4}, {6, 4}, {6, 6}, {4, 6}}, {}, true);
     },
     {2, 2}, {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}},
    {"pick inside the island traces the island",
     [](Drawing& d) {
         AddLwPolyline(d, {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {}, true);
         AddLwPolyline(d, {{4, 4}, {6, 4}, {6, 6}, {4, 6}}, {}, true);
     },
     {5, 5}, {{4, 4, 0}, {6, 4, 0}, {6, 6, 0}, {4, 6, 0}}},
    {"gap below the tolerance is closed",
     [](Drawing& d) {
         AddLine(d, {0, 0}, {10, 0});
         AddLine(d, {10, 0}, {5, 8});
         // The end misses (0,0) by 4e-7 and still closes; the next case misses by 0.01 and finds
         // no boundary.
         AddLine(d, {5, 8}, {0, 0.0000004});
     },
     {5, 3}, {{0, 0, 0}, {10, 0, 0}, {5, 8, 0}}},
    {"gap above the tolerance stays open",
     [](Drawing& d) {
         AddLine(d, {0, 0}, {10, 0});
         AddLine(d, {10, 0}, {5, 8});
         AddLine(d, {5, 8}, {0, 0.01});
     },
     {5, 3}, {}},
    {"point outside everything", [](Drawing& d) { Lines(d, {{0, 0}, {10, 0}, {5, 8}}); }, {50, 50}, {}},
    {"point outside the triangle but inside the extents", [](Drawing& d) { Lines(d, {{0, 0}, {10, 0}, {5, 8}}); },
     {9, 7}, {}},
    {"point on an edge", [](Drawing& d) { Lines(d, {{0, 0}, {10, 0}, {5, 8}}); }, {5, 0}, {}},
    {"empty drawing", [](Drawing&) {}, {0, 0}, {}},
    {"cell of a grid of long lines",
     [](Drawing& d) {
         for (int i = 0; i <= 40; ++i) {
             AddLine(d, {i * 10.0, 0}, {i * 10.0, 400});
             AddLine(d, {0, i * 10.0}, {400, i * 10.0});
         }
     },
     {255, 135}, {{250, 130, 0}, {260, 130, 0}, {260, 140, 0}, {250, 140, 0}}},
    {"linework with NaN and zero-length pieces is skipped",
     [](Drawing& d) {
         Lines(d, {{0, 0}, {10, 0}, {5, 8}});
         // NaN, zero-length, one-vertex and empty pieces must not disturb the triangle around the
         // pick.
         AddLine(d, {std::nan(""), 0}, {3, 3});
         AddLine(d, {2, 2}, {2, 2});
         AddLwPolyline(d, {{1, 1}}, {}, true);
         AddLwPolyline(d, {}, {}, true);
     },
     {5, 3}, {{0, 0, 0}, {10, 0, 0}, {5, 8, 0}}},
};

class BoundaryTable : public ::testing::TestWithParam<BoundaryCase> {};

// Each case builds its drawing behind an engine fixture and sends a BOUNDARY command text for the
// pick; the result is either no new entity or exactly one closed LWPOLYLINE appended last.
TEST_P(BoundaryTable, OutlineVertices) {
    const BoundaryCase& c = GetParam();
    Drawing d;
    // CLAYER names H_TEXT, and the e.layer check below expects the outline on that layer.
    d.AddLayer("H_TEXT");
    d.header["CLAYER"] = std::string("H_TEXT");
    c.build(d);
    // The fixture takes the built drawing by move, so d is not used afterwards.
    EngineFixture f(std::move(d));
    // Counted before the command so a failed trace can be shown to add nothing.
    const std::size_t before = f.drawing().entities.size();
    f.doc->SendCommand(BoundaryText(c.pick.x, c.pick.y));
    // Whatever the outcome, the command must finish and leave the host quiescent.
    EXPECT_TRUE(f.app->GetGcadState()->IsQuiescent());
    if (c.expected.empty()) {
        EXPECT_EQ(f.drawing().entities.size(), before);
        // A missing boundary adds no entity and leaves this message in the log.
        EXPECT_TRUE(f.LogHas("Valid boundary not found"));
        return;
    }
    ASSERT_EQ(f.drawing().entities.size(), before + 1);
    const Entity& e = f.drawing().entities.back();
    EXPECT_EQ(e.type, "LWPOLYLINE");
    EXPECT_EQ(e.layer, "H_TEXT");
    const auto& g = std::get<LwPolylineGeom>(e.geometry);
    EXPECT_TRUE(g.closed);
    // Vertices are compared index by index, so the starting vertex and the counter-clockwise order
    // are part of the result, as the clockwise-input row shows.
    ASSERT_EQ(g.vertices.size(), c.expected.size());
    for (std::size_t i = 0; i < g.vertices.size(); ++i) {
        EXPECT_NEAR(g.vertices[i].x, c.expected[i].x, 1e-9) << "vertex " << i;
        EXPECT_NEAR(g.vertices[i].y, c.expected[i].y, 1e-9) << "vertex " << i;
        EXPECT_NEAR(g.vertices[i].bulge, c.expected[i].bulge, 1e-9) << "vertex " << i;
    }
    // The tool reads it back as the last entity through the host interfaces.
    auto last = host::As<host::ILwPolyline>(f.doc->ObjectIdToObject(e.id));
    ASSERT_TRUE(last);
    // Coordinates lists x and y for each vertex, so four vertices give eight numbers.
    EXPECT_EQ(last->Coordinates().size(), 2 * c.expected.size());
}

INSTANTIATE_TEST_SUITE_P(Cases, BoundaryTable, ::testing::ValuesIn(kCases), [](const auto& info) {
    std::string name;
    // Test names may hold only letters, digits and underscores, so every other character becomes
    // '_', e.g. "L shape" becomes L_shape.
    for (const char* p = info.param.name; *p; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return name;
});

TEST(Boundary, WindowedSearchAgreesWithWholeDrawing) {
    // Random linework: a pick through the growing window gives the face that polygonizing
    // everything gives.
    Drawing d;
    // A fixed-seed linear congruential generator makes the random drawing the same on every run.
    unsigned seed = 12345;
    auto next = [&] {
        seed = seed * 1103515245u + 12345u;
        // The bits above the lowest eight, modulo 100000 and divided by 100, give values from 0 to
        // 999.99.
        return static_cast<double>((seed >> 8) % 100000) / 100.0;
    };
    for (int i = 0; i < 40; ++i) {  // lines from side to side: every inner point has a face
        AddLine(d, {0, next()}, {1000, next()});
        AddLine(d, {next(), 0}, {next(), 1000});
    }
    for (int i = 0; i < 200; ++i) {  // short strokes: dangles and extra nodes
        const double x = next(), y = next();
        // Each stroke's offsets are (next() - 500) / 20, roughly −25 to +25 in x and in y.
        AddLine(d, {x, y}, {x + (next() - 500) / 20, y + (next() - 500) / 20});
    }
    EngineState st(std::move(d));
    int found = 0;
    for (int k = 0; k < 20; ++k) {
        const P2 p{next(), next()};
        // Both searches use the same tolerance, 1e-6, so any difference comes from the window
        // alone.
        const BoundaryOutcome windowed = TraceBoundary(st, p, 1e-6);
        const BoundaryOutcome whole = TraceBoundaryWholeDrawing(st, p, 1e-6);
        // They must agree on whether a face exists before their vertices are compared.
        ASSERT_EQ(windowed.outline.has_value(), whole.outline.has_value()) << p.x << "," << p.y;
        if (!whole.outline) continue;
        ++found;
        ASSERT_EQ(windowed.outline->vertices.size(), whole.outline->vertices.size());
        for (std::size_t i = 0; i < whole.outline->vertices.size(); ++i) {
            EXPECT_DOUBLE_EQ(windowed.outline->vertices[i].x, whole.outline->vertices[i].x);
            EXPECT_DOUBLE_EQ(windowed.outline->vertices[i].y, whole.outline->vertices[i].y);
        }
    }
    // Requiring more than 15 of the 20 picks to find a face keeps the test from passing on picks
    // that find nothing.
    EXPECT_GT(found, 15);
}

}  // namespace
}  // namespace orvik::cad
