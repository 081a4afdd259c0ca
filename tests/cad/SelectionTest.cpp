// Selection sets on real geometry, the host's filters, picks and the previous selection.
#include <cmath>
#include <map>
#include <numbers>
#include <set>

#include <gtest/gtest.h>

#include "tests/support/EngineFixture.h"
#include "cad/Wildcard.h"

namespace orvik::cad {
namespace {

using host::HostError;
using host::Point3;
using host::SelectionFilter;
using testing::EngineFixture;

// A small drawing with one entity of each kind, named for the tables below.
struct Scene : EngineFixture {
    // Maps each entity's id to its short name; Names() reads it with operator[], which would
    // insert and return an empty name for an id missing here.
    std::map<host::ObjectId, std::string> names;
    Scene() : EngineFixture(Build()) {
        // Names follow the order in which Build() adds the six entities, so indexing this array by
        // position relies on drawing().entities keeping that order.
        const char* order[] = {"L1", "L2", "C", "T", "P", "A"};
        for (std::size_t i = 0; i < drawing().entities.size(); ++i) names[drawing().entities[i].id] = order[i];
    }
    // Only L1 is on layer A, and neither line is on layer 0, which is what the layer cases in
    // kSelectCases expect.
    static Drawing Build() {
        Drawing d;
        d.AddLayer("A");
        d.AddLayer("B");
        AddLine(d, {0, 0}, {10, 0}, "A");
        AddLine(d, {20, 20}, {30, 30}, "B");
        AddCircle(d, {50, 50}, 5);
        AddText(d, "12", {100, 100}, 10);  // glyph box 100…114 × 100…110
        // Its first segment runs along y = 20, inside the on-screen crossing box that reaches y =
        // 21 in OnScreenBecomesThePreviousSelection.
        AddLwPolyline(d, {{0, 20}, {10, 20}, {10, 30}});
        // Upper half circle from angle 0 to pi: top at (50, 5), chord on y = 0 from x 45 to 55; at
        // x = 49 the arc is near y = 4.9, so a box at y 1…2 lies between chord and arc.
        AddArc(d, {50, 0}, 5, 0, std::numbers::pi);
        return d;
    }
    // A set, so tests compare membership only: order and repeated items in s do not show.
    std::set<std::string> Names(host::ISelectionSet& s) {
        std::set<std::string> out;
        for (int i = 0; i < s.Count(); ++i) out.insert(names[s.Item(i)->ObjectID()]);
        return out;
    }
};

SelectionFilter Filter(std::int16_t code, const std::string& data) { return {{code}, {data}}; }

struct SelectCase {
    const char* name;
    int mode;
    Point3 a, b;
    SelectionFilter filter;
    std::set<std::string> expected;
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const SelectCase& c, std::ostream* os) { *os << c.name; }

// Entities span x 0…114 and y 0…110, so this box reaches every one and the filter cases test only
// the filter.
const Point3 kFarLow{-100, -100, 0}, kFarHigh{200, 200, 0};

// Circle at (50, 50), radius 5: the box 44…46 lies inside its bounding square, but its nearest
// corner (46, 46) is about 5.66 from the centre, so the miss shows the curve is tested; 49…51 sits
// wholly inside and touches no rim; 54…56 holds the rim point (55, 50). A box inside the text's
// glyph box takes the text. ~LINE drops only the exact type, so the polyline stays. Last gives the
// arc, added last, and a filter rejecting it gives nothing rather than an earlier entity.
const std::vector<SelectCase> kSelectCases = {
    {"crossing catches a line passing through", host::kSelectCrossing, {5, -1}, {6, 1}, {}, {"L1"}},
    {"crossing corners in any order", host::kSelectCrossing, {6, 1}, {5, -1}, {}, {"L1"}},
    {"window needs the whole entity", host::kSelectWindow, {5, -1}, {6, 1}, {}, {}},
    {"window holding the line", host::kSelectWindow, {-1, -1}, {11, 1}, {}, {"L1"}},
    {"crossing in the circle's box corner misses the circle", host::kSelectCrossing, {44, 44}, {46, 46}, {}, {}},
    {"crossing inside the circle misses it", host::kSelectCrossing, {49, 49}, {51, 51}, {}, {}},
    {"crossing on the rim takes the circle", host::kSelectCrossing, {54, 49}, {56, 51}, {}, {"C"}},
    {"crossing inside a text's glyph box", host::kSelectCrossing, {105, 103}, {106, 104}, {}, {"T"}},
    {"crossing over the arc's top", host::kSelectCrossing, {49, 4}, {51, 6}, {}, {"A"}},
    {"crossing under the arc's chord misses it", host::kSelectCrossing, {49, 1}, {51, 2}, {}, {}},
    {"type wildcard *LINE", host::kSelectCrossing, kFarLow, kFarHigh, Filter(0, "*LINE"), {"L1", "L2", "P"}},
    {"type list, any case", host::kSelectCrossing, kFarLow, kFarHigh, Filter(0, "text,Circle"), {"C", "T"}},
    {"negated type", host::kSelectCrossing, kFarLow, kFarHigh, Filter(0, "~LINE"), {"C", "T", "P", "A"}},
    {"layer filter, any case", host::kSelectCrossing, kFarLow, kFarHigh, Filter(8, "a"), {"L1"}},
    {"type and layer together", host::kSelectCrossing, kFarLow, kFarHigh, {{0, 8}, {"LINE", "0"}}, {}},
    {"all", host::kSelectAll, {}, {}, {}, {"L1", "L2", "C", "T", "P", "A"}},
    {"all texts", host::kSelectAll, {}, {}, Filter(0, "TEXT"), {"T"}},
    {"last", host::kSelectLast, {}, {}, {}, {"A"}},
    {"last filtered away", host::kSelectLast, {}, {}, Filter(0, "LINE"), {}},
};

class SelectTable : public ::testing::TestWithParam<SelectCase> {};

TEST_P(SelectTable, Selects) {
    const SelectCase& c = GetParam();
    // A fresh Scene per case, so no other case's selection or erase shapes last or previous.
    Scene s;
    auto set = s.doc->SelectionSets()->Add("S");
    // Only window and crossing take corners; other modes get nullopt, and
    // BadRequestsFailAsHostErrors shows a crossing missing a corner throws.
    const bool corners = c.mode == host::kSelectWindow || c.mode == host::kSelectCrossing;
    set->Select(c.mode, corners ? std::optional<Point3>(c.a) : std::nullopt,
                corners ? std::optional<Point3>(c.b) : std::nullopt, c.filter);
    EXPECT_EQ(s.Names(*set), c.expected);
}

// Test names may hold only letters, digits and underscores, so every other character becomes '_':
// "type wildcard *LINE" becomes type_wildcard__LINE. The cast to unsigned char keeps isalnum
// defined for bytes above 127.
INSTANTIATE_TEST_SUITE_P(Cases, SelectTable, ::testing::ValuesIn(kSelectCases), [](const auto& info) {
    std::string name;
    for (const char* p = info.param.name; *p; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return name;
});

// The fence's first leg from (-1, 5) to (11, -5) meets L1 at (5, 0); the second leg stays at x 11
// or more, clear of L1 and P, and ends at (20, 30), off L2; the third leg meets L2 at (25, 25).
TEST(Selection, FenceTakesWhatItCrosses) {
    Scene s;
    auto set = s.doc->SelectionSets()->Add("F");
    set->SelectByPolygon(host::kSelectFence, {{-1, 5}, {11, -5}, {20, 30}, {30, 20}}, {});
    EXPECT_EQ(s.Names(*set), (std::set<std::string>{"L1", "L2"}));
    EXPECT_THROW(set->SelectByPolygon(host::kSelectFence, {{0, 0}}, {}), HostError);
}

// L1 runs along y = 0, so (5, 0.4) lies 0.4 from it, inside the 0.5 aperture, and (5, 0.6) lies
// outside; the third pick is in range, but the CIRCLE filter rejects the line.
TEST(Selection, AtPointWithinTheApertureOnly) {
    Scene s;
    s.engine.SetPickAperture(0.5);
    auto set = s.doc->SelectionSets()->Add("P");
    set->SelectAtPoint({5, 0.4}, {});
    EXPECT_EQ(s.Names(*set), (std::set<std::string>{"L1"}));
    set->Clear();
    set->SelectAtPoint({5, 0.6}, {});
    EXPECT_EQ(set->Count(), 0);
    set->SelectAtPoint({5, 0.4}, Filter(0, "CIRCLE"));
    EXPECT_EQ(set->Count(), 0);
}

TEST(Selection, OnScreenBecomesThePreviousSelection) {
    Scene s;
    // Scripted answers, taken in order: the crossing box -1…11 × -1…21 catches L1 and P's first
    // segment at y = 20 but not L2, which starts at x = 20; (50, 55) lies on the circle's rim, 5
    // above its centre.
    s.user->Crossing(-1, -1, 11, 21).Point(50, 55);
    auto first = s.doc->SelectionSets()->Add("ONE");
    first->SelectOnScreen(Filter(0, "LINE,LWPOLYLINE"));
    EXPECT_EQ(s.Names(*first), (std::set<std::string>{"L1", "P"}));
    auto previous = s.doc->SelectionSets()->Add("TWO");
    previous->Select(host::kSelectPrevious, std::nullopt, std::nullopt, {});
    EXPECT_EQ(s.Names(*previous), (std::set<std::string>{"L1", "P"}));
    // A pick on the circle's rim.
    auto pick = s.doc->SelectionSets()->Add("THREE");
    pick->SelectOnScreen({});
    EXPECT_EQ(s.Names(*pick), (std::set<std::string>{"C"}));
    // One prompt for each on-screen selection made so far.
    EXPECT_EQ(s.user->Prompts().size(), 2u);
    // The queue is empty now: the user cancels.
    EXPECT_THROW(pick->SelectOnScreen({}), HostError);
}

// Set names compare without case, so ssTemp_1 clashes with SSTEMP_1; failed adds leave the count
// at one, and after Delete the old handle's Count() throws while the name is free again.
TEST(Selection, SetsByName) {
    Scene s;
    auto sets = s.doc->SelectionSets();
    auto a = sets->Add("SSTEMP_1");
    EXPECT_THROW(sets->Add("ssTemp_1"), HostError);
    EXPECT_THROW(sets->Add(""), HostError);
    EXPECT_EQ(sets->Count(), 1);
    EXPECT_EQ(sets->Item(0)->Name(), "SSTEMP_1");
    a->Delete();
    EXPECT_EQ(sets->Count(), 0);
    EXPECT_THROW(a->Count(), HostError);
    EXPECT_NO_THROW(sets->Add("SSTEMP_1"));
}

// Each refused request leaves the set empty, which is why Item(0) still throws after them; group
// 62 is refused in a filter, and so are two codes with one datum.
TEST(Selection, BadRequestsFailAsHostErrors) {
    Scene s;
    auto set = s.doc->SelectionSets()->Add("B");
    const double nan = std::nan("");
    EXPECT_THROW(set->Select(host::kSelectCrossing, Point3{nan, 0, 0}, Point3{1, 1, 0}, {}), HostError);
    EXPECT_THROW(set->Select(host::kSelectCrossing, Point3{0, 0, 0}, std::nullopt, {}), HostError);
    EXPECT_THROW(set->Select(host::kSelectAll, std::nullopt, std::nullopt, Filter(62, "1")), HostError);
    EXPECT_THROW(set->Select(host::kSelectAll, std::nullopt, std::nullopt, {{0, 8}, {"LINE"}}), HostError);
    EXPECT_THROW(set->Select(42, std::nullopt, std::nullopt, {}), HostError);
    EXPECT_THROW(set->Item(0), HostError);
    // A zero-size window is a point: still a valid crossing.
    set->Select(host::kSelectCrossing, Point3{5, 0, 0}, Point3{5, 0, 0}, {});
    EXPECT_EQ(set->Count(), 1);
}

TEST(Selection, ErasedEntitiesAreNotSelected) {
    Scene s;
    auto set = s.doc->SelectionSets()->Add("E");
    set->Select(host::kSelectLast, std::nullopt, std::nullopt, {});
    // The arc, added last, is erased through the selected item, and the set is then cleared of it.
    set->Item(0)->Erase();
    set->Clear();
    set->Select(host::kSelectAll, std::nullopt, std::nullopt, {});
    EXPECT_EQ(set->Count(), 5);
    set->Clear();
    // Last now passes over the erased arc and gives P, the newest entity left.
    set->Select(host::kSelectLast, std::nullopt, std::nullopt, {});
    EXPECT_EQ(s.Names(*set), (std::set<std::string>{"P"}));
}

struct WildcardCase {
    const char* text;
    const char* pattern;
    bool match;
};

// The cases show: * any run, ? one character, # a digit, @ a letter, '.' taking '-' but not 'X',
// [..] a class with ranges and ~ to negate it, a backquote making a comma literal, commas between
// alternatives, and a leading ~ negating the pattern. Matching ignores case and covers the whole
// text, so LINES fails *LINE, * matches empty text and an empty pattern matches nothing.
TEST(Wildcard, ReadsPatternsAsTheHostDoes) {
    const WildcardCase cases[] = {
        {"LINE", "*LINE", true},       {"LWPOLYLINE", "*LINE", true}, {"XLINE", "*line", true},
        {"LINES", "*LINE", false},     {"TEXT", "TEXT,CIRCLE", true}, {"CIRCLE", "text,circle", true},
        {"ARC", "TEXT,CIRCLE", false}, {"LINE", "~LINE", false},      {"ARC", "~LINE", true},
        {"H_TEXT", "H_?EXT", true},    {"L7", "L#", true},            {"LX", "L#", false},
        {"A1", "@#", true},            {"A-B", "A.B", true},          {"AXB", "A.B", false},
        {"B", "[ABC]", true},          {"D", "[A-C]", false},          {"D", "[~A-C]", true},
        {"A,B", "A`,B", true},         {"", "*", true},               {"X", "", false},
    };
    // The message names text and pattern, since every case runs even after one fails.
    for (const auto& c : cases) EXPECT_EQ(WildcardMatch(c.text, c.pattern), c.match) << c.text << " ~ " << c.pattern;
}

}  // namespace
}  // namespace orvik::cad
