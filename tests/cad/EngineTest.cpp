// The engine's host objects: variables, layers, extended data, texts, blocks, picks, fault
// injection and bad input.
#include <cmath>
#include <functional>
#include <numbers>
#include <set>

#include <gtest/gtest.h>

#include "tests/support/EngineFixture.h"

namespace orvik::cad {
namespace {

using host::HostError;
using host::Point3;
using host::Variable;
using testing::EngineFixture;

constexpr double kPi = std::numbers::pi;

// Compares each coordinate within tol, so values that come from rotations pass, since cos(pi/2) is
// not exactly 0.
void ExpectNear(const Point3& a, const Point3& b, double tol = 1e-9) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

// A new drawing's variables match the host defaults. Names are looked up in any letter case, and
// VIEWSIZE is only required to be positive.
TEST(Variables, HostDefaultsOfANewDrawing) {
    EngineFixture f;
    const std::pair<const char*, Variable> defaults[] = {
        {"SNAPMODE", std::int16_t{0}}, {"AUNITS", std::int16_t{0}},     {"ANGBASE", 0.0},
        {"ANGDIR", std::int16_t{0}},   {"CLAYER", std::string("0")},    {"DIMASZ", 2.5},
        {"DIMSCALE", 1.0},             {"DIMLDRBLK", std::string()},    {"LASTPOINT", Point3{}},
    };
    for (const auto& [name, value] : defaults) EXPECT_EQ(f.doc->GetVariable(name), value) << name;
    EXPECT_GT(host::AsReal(f.doc->GetVariable("VIEWSIZE")), 0);
    EXPECT_EQ(f.doc->GetVariable("snapmode"), Variable(std::int16_t{0}));
}

// Sets take effect at once, and integers convert into real variables. Setting "." clears DIMLDRBLK
// to empty text, and each refused set throws HostError and keeps the earlier value.
TEST(Variables, SetHoldsAtOnceAndBadSetsFail) {
    EngineFixture f;
    f.doc->SetVariable("SNAPMODE", std::int16_t{1});
    EXPECT_EQ(host::AsInt(f.doc->GetVariable("SNAPMODE")), 1);
    f.doc->SetVariable("DIMASZ", std::int16_t{4});  // an integer for a real, as a VARIANT converts
    EXPECT_EQ(f.doc->GetVariable("DIMASZ"), Variable(4.0));
    f.doc->SetVariable("DIMLDRBLK", std::string("_DOT"));
    EXPECT_EQ(host::AsText(f.doc->GetVariable("DIMLDRBLK")), "_DOT");
    f.doc->SetVariable("DIMLDRBLK", std::string("."));
    EXPECT_EQ(host::AsText(f.doc->GetVariable("DIMLDRBLK")), "");

    EXPECT_THROW(f.doc->GetVariable("NOSUCHVAR"), HostError);
    EXPECT_THROW(f.doc->SetVariable("NOSUCHVAR", std::int16_t{1}), HostError);
    // A real is refused for an integer variable, unlike the reverse.
    EXPECT_THROW(f.doc->SetVariable("SNAPMODE", 1.5), HostError);
    // Each of these throws: 7 is not accepted for SNAPMODE, CLAYER must name an existing layer,
    // VIEWSIZE cannot be set, and a NaN real is refused.
    EXPECT_THROW(f.doc->SetVariable("SNAPMODE", std::int16_t{7}), HostError);
    EXPECT_THROW(f.doc->SetVariable("CLAYER", std::string("MISSING")), HostError);
    EXPECT_THROW(f.doc->SetVariable("VIEWSIZE", 10.0), HostError);
    EXPECT_THROW(f.doc->SetVariable("DIMASZ", std::nan("")), HostError);
    EXPECT_EQ(host::AsInt(f.doc->GetVariable("SNAPMODE")), 1);
}

// Extents cover the live entities. The line spans x -10..30 and y 5..25, and the radius-2 circle
// at the origin pulls y down to -2, so EXTMIN is (-10,-2) and EXTMAX is (30,25).
TEST(Variables, ExtentsAndViewSizeFollowTheEntities) {
    EngineFixture f;
    auto ms = f.doc->ModelSpace();
    ms->AddLine({-10, 5, 0}, {30, 25, 0});
    ms->AddCircle({0, 0, 0}, 2);
    ExpectNear(host::AsPoint(f.doc->GetVariable("EXTMIN")), {-10, -2, 0}, 1e-3);
    ExpectNear(host::AsPoint(f.doc->GetVariable("EXTMAX")), {30, 25, 0}, 1e-3);
    // 40 wide, 27 high: a 1.6-wide view shows it at a height of 27.
    EXPECT_NEAR(host::AsReal(f.doc->GetVariable("VIEWSIZE")), 27, 1e-3);
    // With no aperture set, the pick aperture follows VIEWSIZE/200, here 27/200 = 0.135.
    EXPECT_NEAR(f.engine.PickAperture(), 27.0 / 200, 1e-3);
    auto far = ms->AddLine({500, 500, 0}, {600, 600, 0});
    ExpectNear(host::AsPoint(f.doc->GetVariable("EXTMAX")), {600, 600, 0}, 1e-3);
    // Erasing the far line shrinks the extents back, so erased entities are left out.
    far->Erase();
    ExpectNear(host::AsPoint(f.doc->GetVariable("EXTMAX")), {30, 25, 0}, 1e-3);
}

// A successful GetPoint stores its result as LASTPOINT. Once the script is empty, the next
// GetPoint throws, while the last prompt shown is still the one passed.
TEST(Variables, LastPointFollowsPointInput) {
    EngineFixture f;
    f.user->Point(3, 4, 5);
    EXPECT_EQ(f.doc->Utility()->GetPoint(std::nullopt, "点: "), (Point3{3, 4, 5}));
    EXPECT_EQ(f.doc->GetVariable("LASTPOINT"), Variable(Point3{3, 4, 5}));
    EXPECT_THROW(f.doc->Utility()->GetPoint(std::nullopt, "点: "), HostError);
    EXPECT_EQ(f.user->Prompts().back(), "点: ");
}

// Adding a layer whose name differs only in case returns the existing layer, so the table holds
// just 0 and H_TEXT. A name containing * is refused.
TEST(Layers, NewEntitiesGoOnTheCurrentLayer) {
    EngineFixture f;
    auto layers = f.doc->Layers();
    layers->Add("H_TEXT");
    EXPECT_EQ(layers->Add("h_text")->Name(), "H_TEXT");  // the existing layer, no second one
    EXPECT_EQ(layers->Count(), 2);
    EXPECT_THROW(layers->Add("bad*name"), HostError);
    // CLAYER accepts any letter case but stores the layer's own spelling, and new entities take
    // that layer.
    f.doc->SetVariable("CLAYER", std::string("h_text"));
    EXPECT_EQ(host::AsText(f.doc->GetVariable("CLAYER")), "H_TEXT");
    auto line = f.doc->ModelSpace()->AddLine({0, 0, 0}, {1, 0, 0});
    EXPECT_EQ(line->Layer(), "H_TEXT");
    line->SetLayer("0");
    EXPECT_EQ(line->Layer(), "0");
    // A failed SetLayer leaves the entity on its old layer.
    EXPECT_THROW(line->SetLayer("MISSING"), HostError);
    EXPECT_EQ(line->Layer(), "0");
}

// Each SetXData replaces only the data of the application named in its 1001 group. GetXData
// matches the application in any case, and an empty name returns every group, here 2 + 2 = 4.
TEST(XDataOnEntities, ReplacesPerApplication) {
    EngineFixture f;
    auto text = f.doc->ModelSpace()->AddText("1", {0, 0, 0}, 2);
    EXPECT_TRUE(text->GetXData("LT_ORVIK").empty());
    text->SetXData({{1001, 1010}, {std::string("LT_ORVIK"), std::vector<double>{3, 4, 5}}});
    text->SetXData({{1001, 1000}, {std::string("OTHER"), std::string("x")}});
    text->SetXData({{1001, 1010}, {std::string("LT_ORVIK"), std::vector<double>{6, 7, 8}}});
    const host::XData mine = text->GetXData("lt_orvik");
    ASSERT_EQ(mine.types, (std::vector<std::int16_t>{1001, 1010}));
    EXPECT_EQ(mine.values[0], host::XDataValue(std::string("LT_ORVIK")));
    EXPECT_EQ(mine.values[1], host::XDataValue(std::vector<double>{6, 7, 8}));
    EXPECT_EQ(text->GetXData("OTHER").types.size(), 2u);
    EXPECT_EQ(text->GetXData("").types.size(), 4u);

    // Refused lists: no leading 1001 group, fewer values than types, a 1010 group without a point,
    // a 1070 group with a 32-bit integer, and the group code 999. None of them touches the stored
    // data.
    EXPECT_THROW(text->SetXData({{1000}, {std::string("no app")}}), HostError);
    EXPECT_THROW(text->SetXData({{1001, 1010}, {std::string("A")}}), HostError);
    EXPECT_THROW(text->SetXData({{1001, 1010}, {std::string("A"), std::string("not a point")}}), HostError);
    EXPECT_THROW(text->SetXData({{1001, 1070}, {std::string("A"), std::int32_t{7}}}), HostError);
    EXPECT_THROW(text->SetXData({{1001, 999}, {std::string("A"), std::int16_t{1}}}), HostError);
    const host::XData after = text->GetXData("LT_ORVIK");
    EXPECT_EQ(after.types, mine.types);
    EXPECT_EQ(after.values, mine.values);
}

// Aligned text is placed by its alignment point. The insertion point is derived from that point,
// the height, the rotation and the width of the string.
TEST(Texts, AlignedTextKeepsItsAnchorAndInsertionConsistent) {
    EngineFixture f;
    auto text = f.doc->ModelSpace()->AddText("12.34", {0, 0, 0}, 2);
    EXPECT_EQ(text->Alignment(), host::kAlignLeft);
    text->SetRotation(kPi / 2);
    text->SetAlignment(host::kAlignBottomCenter);
    text->SetTextAlignmentPoint({50, 60, 0});
    EXPECT_EQ(text->Alignment(), host::kAlignBottomCenter);
    EXPECT_EQ(text->TextAlignmentPoint(), (Point3{50, 60, 0}));
    // Five narrow glyphs of 0.7 × 2: the baseline starts 3.5 below the centre, along the text.
    ExpectNear(text->InsertionPoint(), {50, 56.5, 0});
    // A turn about its own anchor leaves the anchor where it is.
    text->Rotate({50, 60, 0}, kPi);
    // Rotating by pi about the anchor keeps the anchor fixed and moves the insertion to the other
    // side, 60 + 3.5 = 63.5. The rotation becomes pi/2 + pi = 3pi/2.
    ExpectNear(text->TextAlignmentPoint(), {50, 60, 0});
    ExpectNear(text->InsertionPoint(), {50, 63.5, 0});
    EXPECT_NEAR(text->Rotation(), 3 * kPi / 2, 1e-12);
    // A longer string grows about the anchor.
    text->SetTextString("12345678");
    // Eight glyphs of 0.7 × 2 make a width of 11.2. Half of that, 5.6, puts the insertion at 60 +
    // 5.6 = 65.6 behind the anchor along the turned baseline.
    ExpectNear(text->TextAlignmentPoint(), {50, 60, 0});
    ExpectNear(text->InsertionPoint(), {50, 65.6, 0});

    // One glyph at height 4 is 2.8 wide. Middle-centre places the insertion half the width left of
    // the anchor and half the height below it: (10 - 1.4, 10 - 2).
    auto middle = f.doc->ModelSpace()->AddText("7", {0, 0, 0}, 4);
    middle->SetAlignment(host::kAlignMiddleCenter);
    middle->SetTextAlignmentPoint({10, 10, 0});
    ExpectNear(middle->InsertionPoint(), {10 - 1.4, 8, 0});
    middle->SetInsertionPoint({0, 0, 0});  // moves the text, anchor included
    // Moving the insertion to the origin shifts the anchor by the same (-8.6, -8), which gives
    // (1.4, 2).
    ExpectNear(middle->TextAlignmentPoint(), {1.4, 2, 0});

    // Alignment 15 is refused, as are a zero height and a NaN point.
    EXPECT_THROW(middle->SetAlignment(15), HostError);
    EXPECT_THROW(middle->SetHeight(0), HostError);
    EXPECT_THROW(middle->SetTextAlignmentPoint({std::nan(""), 0, 0}), HostError);
}

// Crossing windows test the glyph box, with each glyph 0.7 of the height wide. "ABCD" at height 10
// spans 0..28 by 0..10, so a window from (27,9) touches it and a window from x = 29 misses it.
TEST(Texts, CrossingWindowsCatchTheGlyphBox) {
    EngineFixture f;
    auto text = f.doc->ModelSpace()->AddText("ABCD", {0, 0, 0}, 10);  // 28 wide, 10 high
    auto set = f.doc->SelectionSets()->Add("T");
    set->Select(host::kSelectCrossing, Point3{27, 9, 0}, Point3{40, 40, 0}, {});
    EXPECT_EQ(set->Count(), 1);
    set->Clear();
    set->Select(host::kSelectCrossing, Point3{29, 0, 0}, Point3{40, 40, 0}, {});
    EXPECT_EQ(set->Count(), 0);
    // An empty text still has its place.
    f.doc->ModelSpace()->AddText("", {100, 100, 0}, 10);
    set->Select(host::kSelectCrossing, Point3{99, 99, 0}, Point3{101, 101, 0}, {});
    EXPECT_EQ(set->Count(), 1);
}

// A new drawing holds only *Model_Space. Adding a block whose name differs only in case returns
// the existing definition, and a name containing < is refused.
TEST(Blocks, DefinitionsReferencesAndExplode) {
    EngineFixture f;
    auto blocks = f.doc->Blocks();
    EXPECT_EQ(blocks->Count(), 1);
    EXPECT_EQ(blocks->Item(0)->Name(), "*Model_Space");
    auto block = blocks->Add({10, 0, 0}, "TABLE_1");
    EXPECT_EQ(blocks->Add({0, 0, 0}, "table_1")->ObjectID(), block->ObjectID());
    EXPECT_THROW(blocks->Add({0, 0, 0}, "bad<name"), HostError);
    block->AddLine({10, 0, 0}, {20, 0, 0});
    auto text = block->AddText("面積", {10, 5, 0}, 2);
    text->SetXData({{1001, 1000}, {std::string("APP"), std::string("kept")}});
    EXPECT_EQ(blocks->Count(), 2);
    EXPECT_EQ(f.LiveCount(), 0u);  // nothing in model space yet

    // A reference turned by 90° at (100, 50): block x runs along model y.
    Entity& ref = AddInsert(f.drawing(), "TABLE_1", {100, 50, 0}, 2, kPi / 2);
    // AddInsert places a reference with scale 2, turned by pi/2, at (100,50). It is then fetched
    // by its id as a block reference.
    auto insert = host::As<host::IBlockReference>(f.doc->ObjectIdToObject(ref.id));
    ASSERT_TRUE(insert);
    EXPECT_EQ(insert->EntityName(), "AcDbBlockReference");
    const auto parts = insert->Explode();
    ASSERT_EQ(parts.size(), 2u);
    auto line = host::As<host::ILine>(parts[0]);
    ASSERT_TRUE(line);
    // Block point (10,0) is the block's base point, so it maps to the insertion point. (20,0) is
    // 10 along block x; times scale 2 that is 20, and block x runs along model y, giving (100,70).
    ExpectNear(line->StartPoint(), {100, 50, 0});
    ExpectNear(line->EndPoint(), {100, 70, 0});
    auto exploded = host::As<host::IText>(parts[1]);
    ASSERT_TRUE(exploded);
    // Text at block (10,5) is 5 along block y; doubled to 10 and turned onto model -x, it lands at
    // (90,50). The height 2 doubles to 4, and the text takes the reference's rotation of pi/2.
    ExpectNear(exploded->InsertionPoint(), {90, 50, 0});
    EXPECT_NEAR(exploded->Height(), 4, 1e-12);
    EXPECT_NEAR(exploded->Rotation(), kPi / 2, 1e-12);
    EXPECT_EQ(exploded->GetXData("APP").types.size(), 2u);
    EXPECT_EQ(f.LiveCount(), 3u);  // the reference stays until the caller deletes it

    // A block with a live reference cannot be deleted. Once the reference is gone it can be, and
    // its handle then throws on use; *Model_Space itself cannot be deleted.
    EXPECT_THROW(block->Delete(), HostError);  // still referenced
    insert->Delete();
    block->Delete();
    EXPECT_EQ(blocks->Count(), 1);
    EXPECT_THROW(block->Name(), HostError);
    EXPECT_THROW(blocks->Item(0)->Delete(), HostError);
}

// Scripted points are used in order. (5,0.6) is 0.4 from the upper line and 0.6 from the lower
// one, which is outside the 0.55 aperture. (5,0.3) is nearest the lower line, (5,0.5) is 0.5 from
// both, (50,50) hits nothing, and then the script is empty.
TEST(Picks, GetEntityTakesTheNearestWithinTheAperture) {
    EngineFixture f;
    auto ms = f.doc->ModelSpace();
    auto low = ms->AddLine({0, 0, 0}, {10, 0, 0});
    auto high = ms->AddLine({0, 1, 0}, {10, 1, 0});
    f.engine.SetPickAperture(0.55);
    f.user->Point(5, 0.6).Point(5, 0.3).Point(5, 0.5).Point(50, 50);
    auto utility = f.doc->Utility();
    auto picked = utility->GetEntity("線を選択: ");
    EXPECT_EQ(picked.entity->ObjectID(), high->ObjectID());
    EXPECT_EQ(picked.point, (Point3{5, 0.6, 0}));  // the point as given, not snapped
    EXPECT_EQ(utility->GetEntity("").entity->ObjectID(), low->ObjectID());
    EXPECT_EQ(utility->GetEntity("").entity->ObjectID(), high->ObjectID());  // a tie: the one on top
    EXPECT_THROW(utility->GetEntity(""), HostError);  // nothing there
    EXPECT_THROW(utility->GetEntity(""), HostError);  // cancelled
}

// GetEntity takes whatever is nearest, here the text. The Segment target instead prefers a line or
// polyline side within the aperture over text lying on it, and falls back to the text when no side
// is near.
TEST(Picks, ASidePickPrefersLinesAndPolylinesToTheTextOnThem) {
    EngineFixture f;
    auto ms = f.doc->ModelSpace();
    ms->AddLine({0, 0, 0}, {10, 0, 0});
    ms->AddText("10.00", {4, 0.1, 0}, 0.5);  // a length text lying on its side
    AddLwPolyline(f.drawing(), {{20, 0, 0}, {30, 0, 0}, {30, 5, 0}});
    AddText(f.drawing(), "10.00", {24, 0.1, 0}, 0.5);
    AddText(f.drawing(), "x", {50, 0, 0}, 0.5);  // no side near it
    f.engine.SetPickAperture(0.55);
    struct Case {
        Point3 pick;
        const char* any;
        const char* side;
    };
    const Case cases[] = {{{4.5, 0.3, 0}, "AcDbText", "AcDbLine"},
                          {{24.5, 0.3, 0}, "AcDbText", "AcDbPolyline"},
                          {{50.2, 0.2, 0}, "AcDbText", "AcDbText"}};
    auto utility = f.doc->Utility();
    for (const Case& c : cases) {
        f.user->Point(c.pick.x, c.pick.y).Point(c.pick.x, c.pick.y);
        EXPECT_EQ(utility->GetEntity("").entity->EntityName(), c.any);
        EXPECT_EQ(utility->GetEntityFor(host::PickTarget::Segment, "").entity->EntityName(), c.side);
    }
}

// NaN or infinite coordinates, a zero radius and a negative height are refused when an entity is
// created, while a zero-length line is accepted. Records added straight to the drawing skip those
// checks and must stay queryable.
TEST(BadInput, FailsCleanlyOrIsKept) {
    EngineFixture f;
    auto ms = f.doc->ModelSpace();
    const double nan = std::nan(""), inf = INFINITY;
    EXPECT_THROW(ms->AddLine({nan, 0, 0}, {1, 1, 0}), HostError);
    EXPECT_THROW(ms->AddLine({0, 0, 0}, {inf, 1, 0}), HostError);
    EXPECT_THROW(ms->AddCircle({0, 0, 0}, 0), HostError);
    EXPECT_THROW(ms->AddText("x", {0, 0, 0}, -1), HostError);
    auto dot = ms->AddLine({5, 5, 0}, {5, 5, 0});  // zero length: a valid entity
    EXPECT_THROW(dot->Rotate({0, 0, 0}, nan), HostError);
    // Records read from a file may be odd: they are kept and never break a query.
    AddLwPolyline(f.drawing(), {});
    AddLwPolyline(f.drawing(), {{7, 7}});
    AddLine(f.drawing(), {nan, 0}, {1, inf});
    AddCircle(f.drawing(), {20, 20}, -3);
    auto set = f.doc->SelectionSets()->Add("ALL");
    set->Select(host::kSelectAll, std::nullopt, std::nullopt, {});
    // Five records: the zero-length line, the empty polyline, the one-vertex polyline, the
    // non-finite line and the negative circle.
    EXPECT_EQ(set->Count(), 5);
    set->Clear();
    set->Select(host::kSelectCrossing, Point3{-100, -100, 0}, Point3{100, 100, 0}, {});
    EXPECT_EQ(set->Count(), 2);  // the zero-length line and the one-vertex polyline
    // The second item is the one-vertex polyline, whose coordinates come back as the single pair
    // (7,7).
    EXPECT_EQ(host::As<host::ILwPolyline>(set->Item(1))->Coordinates(), (std::vector<double>{7, 7}));
    EXPECT_TRUE(std::isfinite(host::AsReal(f.doc->GetVariable("VIEWSIZE"))));
    // A NaN pick point makes GetEntity throw rather than pick anything.
    f.user->Point(nan, 0);
    EXPECT_THROW(f.doc->Utility()->GetEntity(""), HostError);
}

// Records without ids, including one appended after the engine took the drawing, each receive a
// distinct non-zero id when read. Reading does not set their modified flag.
TEST(ReadDrawings, RecordsWithoutIdsGetTheirOwn) {
    // A reader appends records as it finds them, without ids.
    Drawing d;
    for (int i = 0; i < 3; ++i) {
        Entity e;
        e.type = "LINE";
        e.geometry = LineGeom{{0, i * 1.0, 0}, {10, i * 1.0, 0}};
        e.modified = false;
        d.entities.push_back(e);
    }
    EngineFixture f(std::move(d));
    Entity late;
    late.type = "CIRCLE";
    late.geometry = CircleGeom{{5, 5, 0}, 1};
    f.drawing().entities.push_back(late);  // appended after the engine opened the drawing
    auto set = f.doc->SelectionSets()->Add("ALL");
    set->Select(host::kSelectCrossing, Point3{-1, -1, 0}, Point3{11, 11, 0}, {});
    ASSERT_EQ(set->Count(), 4);
    std::set<host::ObjectId> ids;
    for (int i = 0; i < 4; ++i) ids.insert(set->Item(i)->ObjectID());
    EXPECT_EQ(ids.size(), 4u);
    EXPECT_EQ(ids.count(0), 0u);
    EXPECT_FALSE(f.drawing().entities[0].modified);  // reading ids does not touch the record
}

// The revision grows with each change of entities or blocks and with nothing that only reads,
// selects, picks, adds a layer or sets a system variable.
TEST(Revision, GrowsWithEveryChangeOfTheDrawingOnly) {
    struct Case {
        const char* name;
        std::function<void(EngineFixture&, host::IText&)> act;
        bool changes;
    };
    const Case cases[] = {
        {"read the text and a variable", [](EngineFixture& f, host::IText& t) {
             t.TextString();
             t.GetXData("");
             f.doc->GetVariable("CLAYER");
         }, false},
        {"select all", [](EngineFixture& f, host::IText&) {
             f.doc->SelectionSets()->Add("S")->Select(host::kSelectAll, std::nullopt, std::nullopt, {});
         }, false},
        {"set and restore a variable", [](EngineFixture& f, host::IText&) {
             f.doc->SetVariable("SNAPMODE", std::int16_t{1});
             f.doc->SetVariable("SNAPMODE", std::int16_t{0});
         }, false},
        {"a point picked", [](EngineFixture& f, host::IText&) {
             f.user->Point(1, 2);
             f.doc->Utility()->GetPoint(std::nullopt, "p");
         }, false},
        {"add a line", [](EngineFixture& f, host::IText&) { f.doc->ModelSpace()->AddLine({0, 0, 0}, {1, 0, 0}); }, true},
        {"text string", [](EngineFixture&, host::IText& t) { t.SetTextString("2"); }, true},
        {"extended data", [](EngineFixture&, host::IText& t) {
             t.SetXData({{1001, 1000}, {std::string("APP"), std::string("x")}});
         }, true},
        {"layer of the text", [](EngineFixture& f, host::IText& t) {
             // Adding the layer alone leaves the revision unchanged, so the growth comes from
             // moving the text onto it.
             f.doc->Layers()->Add("A");
             t.SetLayer("A");
         }, true},
        {"a new layer", [](EngineFixture& f, host::IText&) { f.doc->Layers()->Add("B"); }, false},
        {"a new block", [](EngineFixture& f, host::IText&) { f.doc->Blocks()->Add({0, 0, 0}, "T"); }, true},
        {"erase", [](EngineFixture&, host::IText& t) { t.Erase(); }, true},
        {"moved by a command", [](EngineFixture& f, host::IText&) {
             // MOVE over all entities from 0,0 to 5,5, with each answer ended by a carriage
             // return.
             f.doc->SendCommand("MOVE\rALL\r\r0,0\r5,5\r");
         }, true},
        {"changed directly", [](EngineFixture& f, host::IText&) { f.engine.DrawingChanged(); }, true},
    };
    // Each case starts from a fresh fixture with one text already added, so only the action's own
    // effect on the revision is measured.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EngineFixture f;
        auto text = f.doc->ModelSpace()->AddText("1", {0, 0, 0}, 2);
        const long before = f.engine.Revision();
        c.act(f, *text);
        EXPECT_EQ(f.engine.Revision() > before, c.changes);
    }
}

// A connector reports whether the host is running. Once it is stopped, getting the application
// throws, and a document fetched earlier throws after the engine is destroyed.
TEST(Connector, RunningAndGone) {
    auto engine = std::make_unique<Engine>();
    auto connector = engine->Connector();
    EXPECT_TRUE(connector->IsRunning());
    auto doc = connector->GetRunningApplication()->ActiveDocument();
    engine->SetRunning(false);
    EXPECT_FALSE(connector->IsRunning());
    EXPECT_THROW(connector->GetRunningApplication(), HostError);
    engine.reset();  // handles outliving the engine fail instead of dangling
    EXPECT_THROW(doc->GetVariable("CLAYER"), HostError);
}

// A small piece of command work with several host calls: snap off, a temporary set, a pick.
void SmallWork(host::IDocument& doc) {
    // The restore below passes the value as it was read, which keeps SNAPMODE's 16-bit type.
    const Variable snap = doc.GetVariable("SNAPMODE");
    doc.SetVariable("SNAPMODE", std::int16_t{0});
    auto set = doc.SelectionSets()->Add("SSTEMP_1");
    set->Select(host::kSelectAll, std::nullopt, std::nullopt, {});
    // Each Item and EntityName call is counted, so the call total grows with the number of
    // entities in the set.
    for (int i = 0; i < set->Count(); ++i) set->Item(i)->EntityName();
    set->Delete();
    doc.SetVariable("SNAPMODE", snap);
}

// A clean run first counts SmallWork's host calls. Then, for each k, a fresh fixture arms a
// failure at the k-th call, and that call must be the one that throws.
TEST(FaultInjection, TheKthCallFailsOnceAndOnlyIt) {
    long total = 0;
    {
        EngineFixture f;
        AddLine(f.drawing(), {0, 0}, {1, 0});
        AddCircle(f.drawing(), {0, 0}, 1);
        const long start = f.engine.CallCount();
        SmallWork(*f.doc);
        total = f.engine.CallCount() - start;
    }
    ASSERT_GT(total, 8);
    for (long k = 1; k <= total; ++k) {
        EngineFixture f;
        AddLine(f.drawing(), {0, 0}, {1, 0});
        AddCircle(f.drawing(), {0, 0}, 1);
        const long start = f.engine.CallCount();
        f.engine.FailAtCall(k);
        try {
            SmallWork(*f.doc);
            ADD_FAILURE() << "call " << k << " did not fail";
        } catch (const HostError& e) {
            EXPECT_EQ(f.engine.CallCount() - start, k) << e.what();
        }
        // Only that call: the same work runs through afterwards.
        auto sets = f.doc->SelectionSets();
        // A failure can leave SSTEMP_1 behind, and adding a set under an existing name fails. So
        // every remaining set is deleted, highest index first, so that the indices still to visit
        // stay valid.
        for (int i = sets->Count() - 1; i >= 0; --i) sets->Item(i)->Delete();
        // The armed failure is spent, so the same work must now run through.
        EXPECT_NO_THROW(SmallWork(*f.doc)) << "after failing call " << k;
    }
}

}  // namespace
}  // namespace orvik::cad
