/*
 * Tests segment picking against a real engine driven by a scripted operator.
 * NearestPolylineSegment chooses, among a polyline's segments, the one whose foot is nearest a
 * given point. PickSegment asks the operator for one point and reads the entity found there: a
 * line gives its stored ends, a polyline its nearest segment, and anything else no segment. Each
 * test builds a drawing, hands it to Picking, queues operator answers, and compares the result
 * within 1e-9.
 */
#include "kit/SegmentPick.h"

#include <gtest/gtest.h>

#include "cad/Engine.h"

namespace orvik::host {
namespace {

// Owns the engine that holds the drawing. The operator is attached before the active document is
// taken, so that prompts from the document reach the scripted answers.
struct Picking {
    cad::Engine engine;
    std::shared_ptr<cad::ScriptedOperator> op = std::make_shared<cad::ScriptedOperator>();
    std::shared_ptr<IDocument> doc;

    explicit Picking(cad::Drawing drawing) : engine(std::move(drawing)) {
        engine.SetOperator(op);
        doc = engine.Application()->ActiveDocument();
    }
    // Turns an id from the drawing back into the polyline interface that NearestPolylineSegment
    // takes.
    std::shared_ptr<ILwPolyline> Polyline(ObjectId id) {
        return As<ILwPolyline>(doc->ObjectIdToObject(id));
    }
};

// The point coordinates are cast to double and compared with a tolerance of 1e-9, because feet are
// computed values.
void ExpectPoint(const TAcadPoint& p, double x, double y, double z = 0) {
    EXPECT_NEAR(static_cast<double>(p.x), x, 1e-9);
    EXPECT_NEAR(static_cast<double>(p.y), y, 1e-9);
    EXPECT_NEAR(static_cast<double>(p.z), z, 1e-9);
}

TEST(NearestPolylineSegment, ChoosesTheNearestFootEarlierSegmentsWinningTies) {
    struct Case {
        const char* name;
        std::vector<Point3> vertices;
        bool closed;
        Point3 pick;
        bool ok;
        Point3 start, end, foot;
    };
    const std::vector<Point3> corner = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}};
    const std::vector<Point3> square = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}};
    const std::vector<Point3> straight = {{0, 0, 0}, {10, 0, 0}, {20, 0, 0}};
    // Worked ties and bounds. For (9,1) on corner, both segments lie at distance 1, so the first
    // one wins. For closed corner at (4,6), the closing segment along y=x has its foot at (5,5),
    // about 1.41 away, which beats 6 for the others. For square at (5,5), all four segments lie at
    // 5, so the first wins. The corner's extents have a diagonal of about 14.14, so (5,-20) at
    // distance 20 is rejected, while (5,-14) at distance 14 is kept.
    const Case cases[] = {
        {"first segment", corner, false, {5, -1, 0}, true, {0, 0, 0}, {10, 0, 0}, {5, 0, 0}},
        {"second segment", corner, false, {11, 5, 0}, true, {10, 0, 0}, {10, 10, 0}, {10, 5, 0}},
        {"tie: the lower index wins", corner, false, {9, 1, 0}, true, {0, 0, 0}, {10, 0, 0},
         {9, 0, 0}},
        {"open: no closing segment", corner, false, {4, 7, 0}, true, {10, 0, 0}, {10, 10, 0},
         {10, 7, 0}},
        {"closed: the closing segment runs first to last", corner, true, {4, 6, 0}, true,
         {0, 0, 0}, {10, 10, 0}, {5, 5, 0}},
        {"closed: a tie keeps the earlier segment", square, true, {5, 5, 0}, true, {0, 0, 0},
         {10, 0, 0}, {5, 0, 0}},
        {"closed: the closing segment when strictly nearer", square, true, {1, 5, 0}, true,
         {0, 0, 0}, {0, 10, 0}, {0, 5, 0}},
        {"beyond the end of every segment", straight, false, {25, 3, 0}, false, {}, {}, {}},
        {"two vertices offer nothing", {{0, 0, 0}, {10, 0, 0}}, false, {5, 1, 0}, false, {}, {},
         {}},
        {"farther than the extents' diagonal", corner, false, {5, -20, 0}, false, {}, {}, {}},
        {"just within the extents' diagonal", corner, false, {5, -14, 0}, true, {0, 0, 0},
         {10, 0, 0}, {5, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cad::Drawing drawing;
        const ObjectId id = cad::AddLwPolyline(drawing, c.vertices, {}, c.closed).id;
        Picking t(std::move(drawing));
        const PickedSegment s = NearestPolylineSegment(*t.doc, *t.Polyline(id), c.pick);
        ASSERT_EQ(s.ok, c.ok);
        // The pick point is handed back unchanged even when no segment was found.
        EXPECT_EQ(s.pickPoint, c.pick);
        if (!c.ok) continue;
        ExpectPoint(s.start, c.start.x, c.start.y);
        ExpectPoint(s.end, c.end.x, c.end.y);
        ExpectPoint(s.foot, c.foot.x, c.foot.y);
    }
}

// A bulge of 1.0 on the first segment is ignored: its chord from (0,0) to (10,0) is what gets
// measured, so the foot lands at (5,0).
TEST(NearestPolylineSegment, TakesAnArcSegmentAsItsChord) {
    cad::Drawing drawing;
    const ObjectId id =
        cad::AddLwPolyline(drawing, {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}, {1.0, 0, 0}).id;
    Picking t(std::move(drawing));
    const PickedSegment s = NearestPolylineSegment(*t.doc, *t.Polyline(id), {5, 1, 0});
    ASSERT_TRUE(s.ok);
    ExpectPoint(s.start, 0, 0);
    ExpectPoint(s.end, 10, 0);
    ExpectPoint(s.foot, 5, 0);
}

// The line's ends keep their z values of 3 and 5, while the pick point comes back at z 0. The
// operator must see the prompt exactly once.
TEST(PickSegment, ALineGivesItsEndsAsStored) {
    cad::Drawing drawing;
    cad::AddLine(drawing, {1, 2, 3}, {7, 2, 5});
    Picking t(std::move(drawing));
    t.op->Point(4, 2);
    const PickedSegment s = PickSegment(*t.doc, "辺を選択");
    ASSERT_TRUE(s.ok);
    ExpectPoint(s.start, 1, 2, 3);
    ExpectPoint(s.end, 7, 2, 5);
    EXPECT_EQ(s.pickPoint, (Point3{4, 2, 0}));
    EXPECT_EQ(t.op->Prompts(), std::vector<std::string>{"辺を選択"});
}

TEST(PickSegment, APolylineGivesTheSegmentNearestThePick) {
    cad::Drawing drawing;
    cad::AddLwPolyline(drawing, {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}});
    Picking t(std::move(drawing));
    t.op->Point(10, 4);
    const PickedSegment s = PickSegment(*t.doc, "辺を選択");
    ASSERT_TRUE(s.ok);
    ExpectPoint(s.start, 10, 0);
    ExpectPoint(s.end, 10, 10);
    ExpectPoint(s.foot, 10, 4);
}

// A circle gives ok false without throwing. The second call finds no scripted answer left, and
// that empty answer surfaces as a HostError rather than as ok false.
TEST(PickSegment, OtherEntitiesGiveNothingAndACancelIsAnError) {
    cad::Drawing drawing;
    cad::AddCircle(drawing, {0, 0, 0}, 5);
    Picking t(std::move(drawing));
    t.op->Point(5, 0);
    EXPECT_FALSE(PickSegment(*t.doc, "辺を選択").ok);
    EXPECT_THROW(PickSegment(*t.doc, "辺を選択"), HostError);  // the operator has no answer left
}

}  // namespace
}  // namespace orvik::host
