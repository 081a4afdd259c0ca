/*
 * Defines the conformance cases, each a function that drives a CaseHost's drawing through the host
 * automation interface and throws CaseFailure at the first check that does not hold. Checks go
 * through Expect, ExpectEq and ExpectKind, which build their messages with the Shown overloads; a
 * HostError that a case does not expect leaves the case unchanged, since only KindOf catches one.
 * Cases add their own entities, layers and sets and count on the drawing being new and empty, as
 * CaseHost promises. The kCases table gives each case its needsPicks and needsFiles flags, and
 * ConformanceCases returns that table as a span.
 */
#include "conformance/ConformanceCases.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "kit/HostRoutines.h"

namespace orvik::conformance {

namespace {

using host::HostError;
using host::HostErrorKind;
using host::Point3;

// Renders a value for a failure message: strings are quoted, and numbers go through
// std::to_string, so a double shows six decimals, e.g. 2.5 as 2.500000.
std::string Shown(const std::string& v) { return "\"" + v + "\""; }
std::string Shown(double v) { return std::to_string(v); }
std::string Shown(int v) { return std::to_string(v); }
std::string Shown(std::size_t v) { return std::to_string(v); }
std::string Shown(const Point3& p) { return "(" + Shown(p.x) + ", " + Shown(p.y) + ", " + Shown(p.z) + ")"; }
std::string Shown(const std::vector<std::string>& names) {
    std::string s = "[";
    // The separator goes before every name after the first: once s holds more than the opening
    // bracket, ", " is prepended, so {"A", "B"} gives [A, B].
    for (const std::string& n : names) s += (s.size() > 1 ? ", " : "") + n;
    return s + "]";
}
std::string Shown(const host::Variable& v) {
    // Puts the held alternative's name before its value, so a failure shows a type mismatch such
    // as int32 0 against int16 0 even when the numbers agree.
    return std::visit(
        [](const auto& x) -> std::string {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, std::int16_t>) return "int16 " + std::to_string(x);
            else if constexpr (std::is_same_v<T, std::int32_t>) return "int32 " + std::to_string(x);
            else if constexpr (std::is_same_v<T, double>) return "real " + std::to_string(x);
            else if constexpr (std::is_same_v<T, std::string>) return "text \"" + x + "\"";
            else return "point " + Shown(x);
        },
        v);
}
// Fallback for a type with no exact overload above; an exact non-template overload wins overload
// resolution, so only otherwise unprintable types show this placeholder.
template <class T>
std::string Shown(const T&) {
    return "(a value)";
}

void Expect(bool holds, const std::string& what) {
    // The first failing check ends the case: the exception carries what, and nothing after it in
    // the case runs.
    if (!holds) throw CaseFailure(what);
}

template <class A, class B>
void ExpectEq(const A& got, const B& wanted, const std::string& what) {
    // got == wanted is compared as given, but wanted is converted to got's type before it is
    // shown, so both sides print through the same Shown overload.
    if (!(got == wanted)) throw CaseFailure(what + ": got " + Shown(got) + ", expected " + Shown(A(wanted)));
}

// The kind of the HostError fn raises; a failure when it raises none.
HostErrorKind KindOf(const std::function<void()>& fn, const std::string& what) {
    try {
        // Any exception other than HostError, including a CaseFailure thrown inside fn, passes
        // through to the caller.
        fn();
    } catch (const HostError& e) {
        return e.kind();
    }
    // Reached only when fn returned normally.
    throw CaseFailure(what + ": the host accepted it");
}

void ExpectKind(const std::function<void()>& fn, HostErrorKind kind, const std::string& what) {
    const HostErrorKind got = KindOf(fn, what);
    // Only the kind is compared; the HostError's message plays no part in the check.
    if (got != kind) throw CaseFailure(what + ": the host failed it with another kind of error");
}

// A selection filter on group code 0, the DXF entity type, whose value may list types or use a
// wildcard, as in TEXT,CIRCLE or *LINE.
host::SelectionFilter TypeFilter(const std::string& types) { return {{0}, {types}}; }

void VariablesKeepTheirTypes(CaseHost& host) {
    const auto doc = host.Document();
    // The second of each pair is the expected index into host::Variable's alternatives, so
    // SNAPMODE, AUNITS and ANGDIR must share one alternative, ANGBASE and DIMASZ another, CLAYER
    // and DIMLDRBLK a third, and EXTMIN its own.
    const std::pair<const char*, std::size_t> cases[] = {{"SNAPMODE", 0}, {"AUNITS", 0}, {"ANGDIR", 0},
                                                         {"ANGBASE", 2},  {"DIMASZ", 2}, {"CLAYER", 3},
                                                         {"EXTMIN", 4},   {"DIMLDRBLK", 3}};
    for (const auto& [name, alternative] : cases) {
        // Only index() is compared, not the value, so the check passes whatever the drawing's
        // current settings are.
        ExpectEq(doc->GetVariable(name).index(), alternative, std::string("the type of ") + name);
    }
    const host::SnapOff snapOff(*doc);  // the user's SNAPMODE comes back at the end
    // Each value is built as host::Variable of an exact alternative type, so the read-back
    // equality below also requires the type to be kept.
    doc->SetVariable("SNAPMODE", std::int16_t{1});
    ExpectEq(doc->GetVariable("SNAPMODE"), host::Variable(std::int16_t{1}), "SNAPMODE set to 1");
    const host::VariableRestorer angBase(*doc, "ANGBASE");
    doc->SetVariable("ANGBASE", 0.5);
    ExpectEq(doc->GetVariable("ANGBASE"), host::Variable(0.5), "ANGBASE set to 0.5");
    doc->SetVariable("CLAYER", std::string("0"));
    ExpectEq(doc->GetVariable("CLAYER"), host::Variable(std::string("0")), "CLAYER set to 0");
}

void IntegerVariableRefusesTheOtherIntegerType(CaseHost& host) {
    const auto doc = host.Document();
    // Read before the refused writes, so the later comparison proves that a failed write leaves
    // the value as it was.
    const host::Variable before = doc->GetVariable("SNAPMODE");
    for (const char* name : {"SNAPMODE", "AUNITS"}) {
        // An int32_t holding the same number must be refused as an invalid call, not converted to
        // the variable's own integer type.
        ExpectKind([&] { doc->SetVariable(name, std::int32_t{0}); }, HostErrorKind::InvalidCall,
                   std::string("a 32-bit integer for ") + name);
    }
    ExpectEq(doc->GetVariable("SNAPMODE"), before, "SNAPMODE after the refused write");
    // An unknown name must raise InvalidCall rather than return some default value.
    ExpectKind([&] { doc->GetVariable("NOSUCHVARIABLE"); }, HostErrorKind::InvalidCall, "an unknown variable");
}

void LayerAndBlockNamesIgnoreLetterCase(CaseHost& host) {
    const auto doc = host.Document();
    doc->Layers()->Add("H_TEXT");
    // Lookup ignores letter case, but the stored name keeps the spelling it was added with;
    // FindItem gives a null pointer when nothing matches.
    const auto layer = doc->Layers()->FindItem("h_text");
    Expect(layer != nullptr, "layer H_TEXT found as h_text");
    ExpectEq(layer->Name(), std::string("H_TEXT"), "the layer's name");
    // A longer name with the same prefix must not match: whole names are compared.
    Expect(!doc->Layers()->FindItem("H_TEXT2"), "no layer H_TEXT2");

    doc->Blocks()->Add({0, 0, 0}, "Orvik_7");
    const auto block = doc->Blocks()->FindItem("ORVIK_7");
    Expect(block != nullptr, "block Orvik_7 found as ORVIK_7");
    ExpectEq(block->Name(), std::string("Orvik_7"), "the block's name");
    Expect(!doc->Blocks()->FindItem("Orvik_8"), "no block Orvik_8");

    // Made current in another letter case, the layer reads back as it is named.
    const host::VariableRestorer clayer(*doc, "CLAYER");
    // Given the lower-case name, EnsureLayer must find the existing layer and report it; CLAYER
    // then holds the stored spelling, not the one passed.
    Expect(host::EnsureLayer(*doc, "h_text", true), "h_text existed");
    ExpectEq(doc->GetVariable("CLAYER"), host::Variable(std::string("H_TEXT")), "CLAYER");
}

void SelectionSetNamesAreUniqueWithoutLetterCase(CaseHost& host) {
    const auto doc = host.Document();
    const auto sets = doc->SelectionSets();
    // Counted first, so the count checks hold whatever sets the host already has.
    const int before = sets->Count();
    const auto added = sets->Add("ssTemp_5");
    ExpectEq(added->Name(), std::string("ssTemp_5"), "the set's name");
    // Any HostError kind passes here; only acceptance of the duplicate fails the case.
    KindOf([&] { sets->Add("SSTEMP_5"); }, "a second set SSTEMP_5");
    ExpectEq(sets->Count(), before + 1, "sets after the refused one");
    // The next temporary set counts every letter case of the prefix.
    const auto temp = host::GetTempSelectionSet(*doc);
    // With ssTemp_5 taken, the routine must count it as SSTEMP_5 and choose SSTEMP_6.
    ExpectEq(temp->Name(), std::string("SSTEMP_6"), "the next temporary set");
    // Deleting both sets brings the count back to its first value, which the last check needs.
    temp->Delete();
    added->Delete();
    ExpectEq(sets->Count(), before, "sets after deleting both");
}

void XDataAbsentIsEmpty(CaseHost& host) {
    const auto line = host.Document()->ModelSpace()->AddLine({0, 0, 0}, {1, 0, 0});
    const host::XData none = line->GetXData("LT_ORVIK");
    // An application with no data on the entity gives two empty lists, not an error.
    Expect(none.types.empty() && none.values.empty(), "no extended data on a new line");
    line->Delete();
}

void XDataRoundTripKeepsEveryValueType(CaseHost& host) {
    host::XData data;
    // Keeps types and values index-aligned: each code is pushed together with its value.
    const auto add = [&](std::int16_t code, host::XDataValue value) {
        data.types.push_back(code);
        data.values.push_back(std::move(value));
    };
    // 1001 opens the record with the application name, the name GetXData reads it back by.
    add(1001, std::string("LT_ORVIK"));
    add(1000, std::string("面積,12.50000000"));
    // 1002 braces open and close a group; the record mixes strings, three-number points (1010 to
    // 1013), reals (1040 to 1042) and both integer widths (1070, 1071).
    add(1002, std::string("{"));
    add(1003, std::string("0"));
    add(1005, std::string("1F"));
    add(1010, std::vector<double>{1.5, -2.25, 0});
    add(1011, std::vector<double>{3, 4, 5});
    add(1012, std::vector<double>{0.1, 0.2, 0.3});
    add(1013, std::vector<double>{0, 0, 1});
    add(1040, 1234.5678);
    add(1041, 2.5);
    add(1042, 0.75);
    add(1070, std::int16_t{-7});
    add(1071, std::int32_t{100000});
    add(1002, std::string("}"));
    const auto text = host.Document()->ModelSpace()->AddText("1", {0, 0, 0}, 2.5);
    text->SetXData(data);

    const host::XData back = text->GetXData("LT_ORVIK");
    Expect(back.types == data.types, "the group codes read back");
    // The values are variants, so equality also requires each one to come back as the same
    // alternative, such as int16_t for 1070 and int32_t for 1071.
    Expect(back.values == data.values, "the values read back with their types");
    // 1070 is 16-bit only.
    host::XData wide{{1001, 1070}, {std::string("LT_ORVIK"), std::int32_t{1}}};
    ExpectKind([&] { text->SetXData(wide); }, HostErrorKind::InvalidCall, "a 32-bit integer in group 1070");
    text->Delete();
}

void LastEntityAfterSendCommandIsTheBoundary(CaseHost& host) {
    const auto doc = host.Document();
    const auto space = doc->ModelSpace();
    const Point3 corners[] = {{0, 0, 0}, {100, 0, 0}, {100, 60, 0}, {0, 60, 0}};
    // (i + 1) % 4 wraps the fourth edge back to the first corner, closing a 100 × 60 rectangle.
    for (int i = 0; i < 4; ++i) space->AddLine(corners[i], corners[(i + 1) % 4]);
    // Taken before the command, so that a new last entity can be told apart from the lines.
    const host::ObjectId before = host::LastEntityId(*doc);
    Expect(before != 0, "a last entity after adding lines");

    // The internal point 50,30 is the rectangle's centre; the prompts are answered inside the
    // command string, as a user would type them.
    doc->SendCommand("_-BOUNDARY A O P \r50,30\r\r");
    const host::ObjectId after = host::LastEntityId(*doc);
    Expect(after != before, "BOUNDARY added an entity");
    const auto outline = host::As<host::ILwPolyline>(doc->ObjectIdToObject(after));
    Expect(outline != nullptr, "the boundary is a lightweight polyline");
    ExpectEq(outline->EntityName(), std::string("AcDbPolyline"), "its class name");
    ExpectEq(outline->ObjectID(), after, "its id");
    Expect(outline->Closed(), "it is closed");
    std::vector<std::pair<double, double>> vertices;
    // A flat list x0, y0, x1, y1, …: two numbers per vertex.
    const std::vector<double> xy = outline->Coordinates();
    ExpectEq(xy.size(), std::size_t{8}, "coordinates of 4 vertices");
    for (std::size_t i = 0; i < xy.size(); i += 2) vertices.emplace_back(xy[i], xy[i + 1]);
    // Sorting makes the check independent of the start vertex and of the winding the host chose.
    std::sort(vertices.begin(), vertices.end());
    Expect(vertices == std::vector<std::pair<double, double>>{{0, 0}, {0, 60}, {100, 0}, {100, 60}},
           "its vertices are the rectangle's corners");
}

// examples/arc_lot.dxf: a 16 × 12 m lot whose south side is an arc of radius 32.5 m from
// (0, 0) to (16000, 0), bowing south. Its boundary keeps that side as one edge with its bulge.
void BoundaryKeepsAnArcSideAsItsBulge(CaseHost& host) {
    // Open replaces the case's drawing, so Document is read only after it.
    host.Open("examples/arc_lot.dxf");
    const auto doc = host.Document();
    // 8000,6000 lies inside the 16 × 12 m lot in drawing units.
    doc->SendCommand("_-BOUNDARY A O P \r8000,6000\r\r");
    const auto outline = host::As<host::ILwPolyline>(doc->ObjectIdToObject(host::LastEntityId(*doc)));
    Expect(outline != nullptr, "the boundary is a lightweight polyline");
    const std::vector<double> xy = outline->Coordinates();
    ExpectEq(xy.size(), std::size_t{8}, "coordinates of 4 vertices");
    const int n = static_cast<int>(xy.size() / 2);
    // bulges[i] is checked against the side from vertex i to vertex i + 1, wrapping at the end.
    const std::vector<double> bulges = host::ReadBulges(*outline, xy.size() / 2);
    // The arc turns left when run west to east: tan(sweep / 4), sign by the run's direction.
    const double arcBulge = std::tan(std::asin(8000.0 / 32500) / 2);
    int arcs = 0;
    for (int i = 0; i < n; ++i) {
        const double x0 = xy[2 * i], y0 = xy[2 * i + 1];
        const double x1 = xy[2 * ((i + 1) % n)], y1 = xy[2 * ((i + 1) % n) + 1];
        // Only the arc side has both ends on y = 0; the other three sides are straight and must
        // have bulge 0.
        const bool roadSide = std::fabs(y0) < 1e-6 && std::fabs(y1) < 1e-6;
        // Run eastward the bulge is positive and run westward it is negative, so either winding of
        // the outline passes.
        const double expected = roadSide ? (x1 > x0 ? arcBulge : -arcBulge) : 0;
        Expect(std::fabs(bulges[static_cast<std::size_t>(i)] - expected) < 1e-9,
               "the bulge of side " + std::to_string(i) + " is " + Shown(expected));
        arcs += roadSide;
    }
    // Exactly one side may carry the bulge: the arc must stay a single edge, not be split.
    ExpectEq(arcs, 1, "arc sides");
    // -1 and n are the indices just outside 0..n-1; both must be refused as invalid calls.
    for (int index : {-1, n}) {
        ExpectKind([&] { outline->Bulge(index); }, HostErrorKind::InvalidCall, "bulge " + std::to_string(index));
    }
}

void CancelledOrEmptyPickIsCancelled(CaseHost& host) {
    const auto doc = host.Document();
    // The line gives GetEntity something to hit at 5,0 and nothing at 500,500.
    doc->ModelSpace()->AddLine({0, 0, 0}, {10, 0, 0});
    const auto utility = doc->Utility();
    const auto set = doc->SelectionSets()->Add("PICKS");
    struct Case {
        const char* what;
        const char* answer;  // nullptr: no answer left (the user pressed Escape at once)
        std::function<void()> pick;
    };
    // An empty pick and a missing answer must both end as Cancelled, the same as Escape.
    const Case cases[] = {
        {"GetEntity, Escape", "cancel", [&] { utility->GetEntity("pick"); }},
        {"GetEntity, nothing there", "point 500,500", [&] { utility->GetEntity("pick"); }},
        {"GetPoint, Escape", "cancel", [&] { utility->GetPoint(std::nullopt, "point"); }},
        {"GetPoint with base, no answer", nullptr, [&] { utility->GetPoint(Point3{1, 1, 0}, "point"); }},
        {"SelectOnScreen, Escape", "cancel", [&] { set->SelectOnScreen({}); }},
    };
    for (const Case& c : cases) {
        // Pushing nothing leaves the scripted user with no answer, which the host must treat as a
        // cancel.
        if (c.answer) host.Push(c.answer);
        ExpectKind(c.pick, HostErrorKind::Cancelled, c.what);
    }
    // 5,0 lies on the line from 0,0 to 10,0, so this pick must succeed and return that point.
    host.Push("point 5,0");
    const host::PickedEntity picked = utility->GetEntity("pick");
    ExpectEq(picked.point, Point3{5, 0, 0}, "the picked point");
    Expect(host::As<host::ILine>(picked.entity) != nullptr, "the picked entity is the line");
    set->Delete();
}

void AddedEntitiesReadBack(CaseHost& host) {
    const auto doc = host.Document();
    const auto space = doc->ModelSpace();
    const auto line = space->AddLine({1, 2, 0}, {3, 4, 0});
    ExpectEq(line->StartPoint(), Point3{1, 2, 0}, "the line's start");
    ExpectEq(line->EndPoint(), Point3{3, 4, 0}, "the line's end");
    ExpectEq(line->EntityName(), std::string("AcDbLine"), "the line's class name");

    const auto circle = space->AddCircle({5, 6, 0}, 2.5);
    ExpectEq(circle->Center(), Point3{5, 6, 0}, "the circle's centre");
    // Exact equality: the radius passed in must read back unchanged.
    ExpectEq(circle->Radius(), 2.5, "the circle's radius");

    doc->Layers()->Add("H_HEN");
    circle->SetLayer("H_HEN");
    ExpectEq(circle->Layer(), std::string("H_HEN"), "the circle's layer");
    // SetLayer must refuse a layer missing from the table rather than create it.
    ExpectKind([&] { circle->SetLayer("NO_SUCH_LAYER"); }, HostErrorKind::InvalidCall, "a layer that does not exist");

    // Every alignment the tool writes, with its alignment point.
    for (int alignment : {host::kAlignMiddleCenter, host::kAlignMiddleRight, host::kAlignBottomCenter}) {
        const std::string what = "alignment " + std::to_string(alignment);
        const auto text = space->AddText("12.345", {0, 0, 0}, 2.5);
        text->SetAlignment(alignment);
        text->SetTextAlignmentPoint({10, 20, 0});
        text->SetRotation(0.5);
        text->SetTextString("辺 12.345");
        ExpectEq(text->Alignment(), alignment, what);
        ExpectEq(text->TextAlignmentPoint(), Point3{10, 20, 0}, what + ": the alignment point");
        // Only the rotation is compared within a tolerance, 1e-12; the other values must come back
        // exactly.
        Expect(std::fabs(text->Rotation() - 0.5) < 1e-12, what + ": the rotation");
        ExpectEq(text->TextString(), std::string("辺 12.345"), what + ": the text");
        ExpectEq(text->Height(), 2.5, what + ": the height");
        // Found again by id, typed from the host's own class name.
        const auto again = host::As<host::IText>(doc->ObjectIdToObject(text->ObjectID()));
        Expect(again != nullptr, what + ": found again by its id as a text");
        ExpectEq(again->Alignment(), alignment, what + ": again");
        text->Delete();
    }
    const auto left = space->AddText("L", {7, 8, 0}, 1);
    // A text added without SetAlignment is left-aligned, and its insertion point is the point it
    // was added at.
    ExpectEq(left->Alignment(), static_cast<int>(host::kAlignLeft), "a new text's alignment");
    ExpectEq(left->InsertionPoint(), Point3{7, 8, 0}, "a new text's insertion point");

    line->Erase();
    // After Erase any HostError kind passes; only a successful read fails the case.
    KindOf([&] { line->StartPoint(); }, "reading an erased line");
    // line is not deleted: it was already erased above.
    circle->Delete();
    left->Delete();
}

// The insertion point is typed with the command, as a user answering INSERT's prompt would.
void InsertedBlockExplodesIntoItsEntitiesInPlace(CaseHost& host) {
    const auto doc = host.Document();
    // The base point is the origin, so each part's offset from the insertion point equals its
    // block coordinates.
    const auto block = doc->Blocks()->Add({0, 0, 0}, "Orvik_903");
    block->AddLine({0, 0, 0}, {10, 0, 0});
    block->AddCircle({5, 5, 0}, 1);
    block->AddText("表", {1, 1, 0}, 2);
    // Scale 1 and rotation 0 leave only a move by 100,200.
    doc->SendCommand("(command \"_-INSERT\" \"Orvik_903\" \"S\" 1 \"R\" 0 \"100,200\")(princ)\r");

    const auto reference = host::As<host::IBlockReference>(doc->ObjectIdToObject(host::LastEntityId(*doc)));
    Expect(reference != nullptr, "the last entity is the block reference");
    ExpectEq(reference->Name(), std::string("Orvik_903"), "the reference's block");
    ExpectEq(reference->InsertionPoint(), Point3{100, 200, 0}, "the reference's insertion point");

    const auto parts = reference->Explode();
    // The casts below rely on Explode returning the parts in the order they were added to the
    // block.
    ExpectEq(parts.size(), std::size_t{3}, "exploded parts");
    const auto line = host::As<host::ILine>(parts[0]);
    const auto circle = host::As<host::ICircle>(parts[1]);
    const auto text = host::As<host::IText>(parts[2]);
    Expect(line && circle && text, "the parts are a line, a circle and a text, in order");
    ExpectEq(line->StartPoint(), Point3{100, 200, 0}, "the line moved with the reference");
    // Centre 5,5 plus the insertion point 100,200 gives 105,205.
    ExpectEq(circle->Center(), Point3{105, 205, 0}, "the circle moved with the reference");
    ExpectEq(text->TextString(), std::string("表"), "the text");
    for (const auto& part : parts) part->Delete();
    reference->Delete();
}

// The selection cases that need no user; with picks, also the on-screen ones.
void SelectionModes(CaseHost& host, bool onScreen) {
    const auto doc = host.Document();
    const auto space = doc->ModelSpace();
    // The layout the cases rely on: a line from x 0 to 10 on y = 0, a circle spanning 45..55, a
    // text at 100,100, and a second line added last at 200,200.
    space->AddLine({0, 0, 0}, {10, 0, 0});
    space->AddCircle({50, 50, 0}, 5);
    space->AddText("T", {100, 100, 0}, 2);
    space->AddLine({200, 200, 0}, {210, 210, 0});
    const auto set = doc->SelectionSets()->Add("MODES");
    struct Case {
        const char* what;
        const char* answer;  // the user's answer for SelectOnScreen
        std::function<void(host::ISelectionSet&)> select;
        std::vector<std::string> names;  // the selected entities' class names, sorted
    };
    // Window keeps entities wholly inside -1,-1 to 60,60, namely the first line and the circle;
    // crossing 5,-1 to 46,60 also takes those it cuts (the line's x 5..10 and the circle's edge at
    // 45); the fence's second leg passes about 3.3 from the circle's centre, inside radius 5; last
    // is the 200,200 line.
    const Case cases[] = {
        {"all, TEXT,CIRCLE", nullptr, [](auto& s) { s.Select(host::kSelectAll, {}, {}, TypeFilter("TEXT,CIRCLE")); },
         {"AcDbCircle", "AcDbText"}},
        {"all, *LINE", nullptr, [](auto& s) { s.Select(host::kSelectAll, {}, {}, TypeFilter("*LINE")); },
         {"AcDbLine", "AcDbLine"}},
        {"window", nullptr, [](auto& s) { s.Select(host::kSelectWindow, Point3{-1, -1, 0}, Point3{60, 60, 0}, {}); },
         {"AcDbCircle", "AcDbLine"}},
        {"crossing", nullptr,
         [](auto& s) { s.Select(host::kSelectCrossing, Point3{5, -1, 0}, Point3{46, 60, 0}, {}); },
         {"AcDbCircle", "AcDbLine"}},
        {"last", nullptr, [](auto& s) { s.Select(host::kSelectLast, {}, {}, {}); }, {"AcDbLine"}},
        {"at point", nullptr, [](auto& s) { s.SelectAtPoint({5, 0, 0}, {}); }, {"AcDbLine"}},
        {"at point, filtered out", nullptr, [](auto& s) { s.SelectAtPoint({5, 0, 0}, TypeFilter("TEXT")); }, {}},
        {"fence", nullptr,
         [](auto& s) { s.SelectByPolygon(host::kSelectFence, {{5, -5, 0}, {5, 5, 0}, {55, 50, 0}}, {}); },
         {"AcDbCircle", "AcDbLine"}},
        {"on screen, window", "window -1,-1,60,60", [](auto& s) { s.SelectOnScreen({}); },
         {"AcDbCircle", "AcDbLine"}},
        {"on screen, all, filtered", "all", [](auto& s) { s.SelectOnScreen(TypeFilter("TEXT")); }, {"AcDbText"}},
    };
    for (const Case& c : cases) {
        // Cases with an answer need a scripted user; when onScreen is false they are skipped.
        if (c.answer && !onScreen) continue;
        // Clear keeps an earlier case's selection from adding to this one.
        set->Clear();
        if (c.answer) host.Push(c.answer);
        c.select(*set);
        std::vector<std::string> names;
        for (int i = 0; i < set->Count(); ++i) names.push_back(set->Item(i)->EntityName());
        // Sorted, since the order in which a set holds its entities is not part of the check.
        std::sort(names.begin(), names.end());
        ExpectEq(names, c.names, c.what);
    }
    set->Delete();
}

// Captureless lambdas convert to the run function pointer, so one SelectionModes serves a case
// without picks and a case with them.
constexpr ConformanceCase kCases[] = {
    {"VariablesKeepTheirTypes", false, false, VariablesKeepTheirTypes},
    {"IntegerVariableRefusesTheOtherIntegerType", false, false, IntegerVariableRefusesTheOtherIntegerType},
    {"LayerAndBlockNamesIgnoreLetterCase", false, false, LayerAndBlockNamesIgnoreLetterCase},
    {"SelectionSetNamesAreUniqueWithoutLetterCase", false, false, SelectionSetNamesAreUniqueWithoutLetterCase},
    {"XDataAbsentIsEmpty", false, false, XDataAbsentIsEmpty},
    {"XDataRoundTripKeepsEveryValueType", false, false, XDataRoundTripKeepsEveryValueType},
    {"LastEntityAfterSendCommandIsTheBoundary", false, false, LastEntityAfterSendCommandIsTheBoundary},
    {"BoundaryKeepsAnArcSideAsItsBulge", false, true, BoundaryKeepsAnArcSideAsItsBulge},
    {"CancelledOrEmptyPickIsCancelled", true, false, CancelledOrEmptyPickIsCancelled},
    {"AddedEntitiesReadBack", false, false, AddedEntitiesReadBack},
    {"InsertedBlockExplodesIntoItsEntitiesInPlace", false, false, InsertedBlockExplodesIntoItsEntitiesInPlace},
    {"SelectionModesAndFilters", false, false, [](CaseHost& h) { SelectionModes(h, false); }},
    {"SelectionOnScreen", true, false, [](CaseHost& h) { SelectionModes(h, true); }},
};

}  // namespace

// The span views the namespace-scope table, which lives for the whole program.
std::span<const ConformanceCase> ConformanceCases() { return kCases; }

}  // namespace orvik::conformance
