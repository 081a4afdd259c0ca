// The same cases against every host, so that the embedded engine and the COM client talking to
// the engine's automation server cannot drift apart.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "host/Host.h"
#include "host/HostRoutines.h"
#include "tests/conformance/HostUnderTest.h"

namespace orvik::testing {
namespace {

using host::HostError;
using host::HostErrorKind;
using host::Point3;

template <class Host>
class HostConformance : public ::testing::Test {
protected:
    std::unique_ptr<HostUnderTest> host = Host::Make();
    std::shared_ptr<host::IDocument> doc = host->Document();
    std::shared_ptr<host::IBlock> space = doc->ModelSpace();

    // The kind of the HostError fn raises; fails the test when it raises none.
    std::optional<HostErrorKind> KindOf(const std::function<void()>& fn) {
        try {
            fn();
        } catch (const HostError& e) {
            return e.kind();
        }
        ADD_FAILURE() << "no HostError";
        return std::nullopt;
    }
};

struct HostNames {
    template <class T>
    static std::string GetName(int) {
        return T::kName;
    }
};

#ifdef _WIN32
using Hosts = ::testing::Types<EngineHost, ComHost>;
#else
using Hosts = ::testing::Types<EngineHost>;
#endif
TYPED_TEST_SUITE(HostConformance, Hosts, HostNames);

host::SelectionFilter TypeFilter(const std::string& types) { return {{0}, {types}}; }

TYPED_TEST(HostConformance, VariablesKeepTheirTypes) {
    struct Case {
        const char* name;
        std::size_t alternative;  // index into host::Variable
    };
    const Case cases[] = {{"SNAPMODE", 0}, {"AUNITS", 0}, {"ANGDIR", 0},  {"ANGBASE", 2},
                          {"DIMASZ", 2},   {"CLAYER", 3}, {"EXTMIN", 4}, {"DIMLDRBLK", 3}};
    for (const Case& c : cases) {
        EXPECT_EQ(this->doc->GetVariable(c.name).index(), c.alternative) << c.name;
    }
    this->doc->SetVariable("SNAPMODE", std::int16_t{1});
    EXPECT_EQ(this->doc->GetVariable("SNAPMODE"), host::Variable(std::int16_t{1}));
    this->doc->SetVariable("ANGBASE", 90.0);
    EXPECT_EQ(this->doc->GetVariable("ANGBASE"), host::Variable(90.0));
    this->doc->SetVariable("CLAYER", std::string("0"));
    EXPECT_EQ(this->doc->GetVariable("CLAYER"), host::Variable(std::string("0")));
}

TYPED_TEST(HostConformance, IntegerVariableRefusesTheOtherIntegerType) {
    for (const char* name : {"SNAPMODE", "AUNITS"}) {
        EXPECT_EQ(this->KindOf([&] { this->doc->SetVariable(name, std::int32_t{0}); }),
                  HostErrorKind::InvalidCall)
            << name;
    }
    EXPECT_EQ(this->doc->GetVariable("SNAPMODE"), host::Variable(std::int16_t{0}));
    EXPECT_EQ(this->KindOf([&] { this->doc->GetVariable("NOSUCHVARIABLE"); }),
              HostErrorKind::InvalidCall);
}

TYPED_TEST(HostConformance, LayerAndBlockNamesIgnoreLetterCase) {
    this->doc->Layers()->Add("H_TEXT");
    const auto layer = this->doc->Layers()->FindItem("h_text");
    ASSERT_TRUE(layer);
    EXPECT_EQ(layer->Name(), "H_TEXT");
    EXPECT_FALSE(this->doc->Layers()->FindItem("H_TEXT2"));

    this->doc->Blocks()->Add({0, 0, 0}, "Orvik_7");
    const auto block = this->doc->Blocks()->FindItem("ORVIK_7");
    ASSERT_TRUE(block);
    EXPECT_EQ(block->Name(), "Orvik_7");
    EXPECT_FALSE(this->doc->Blocks()->FindItem("Orvik_8"));

    // Made current in another letter case, the layer reads back as it is named.
    EXPECT_TRUE(host::EnsureLayer(*this->doc, "h_text", true));
    EXPECT_EQ(this->doc->GetVariable("CLAYER"), host::Variable(std::string("H_TEXT")));
}

TYPED_TEST(HostConformance, SelectionSetNamesAreUniqueWithoutLetterCase) {
    const auto sets = this->doc->SelectionSets();
    const int before = sets->Count();
    EXPECT_EQ(sets->Add("ssTemp_5")->Name(), "ssTemp_5");
    EXPECT_TRUE(this->KindOf([&] { sets->Add("SSTEMP_5"); }));
    EXPECT_EQ(sets->Count(), before + 1);
    // The next temporary set counts every letter case of the prefix.
    const auto temp = host::GetTempSelectionSet(*this->doc);
    EXPECT_EQ(temp->Name(), "SSTEMP_6");
    temp->Delete();
    sets->Item(before)->Delete();
    EXPECT_EQ(sets->Count(), before);
}

TYPED_TEST(HostConformance, XDataAbsentIsEmpty) {
    const auto line = this->space->AddLine({0, 0, 0}, {1, 0, 0});
    const host::XData none = line->GetXData("LT_ORVIK");
    EXPECT_TRUE(none.types.empty());
    EXPECT_TRUE(none.values.empty());
}

TYPED_TEST(HostConformance, XDataRoundTripKeepsEveryValueType) {
    host::XData data;
    const auto add = [&](std::int16_t code, host::XDataValue value) {
        data.types.push_back(code);
        data.values.push_back(std::move(value));
    };
    add(1001, std::string("LT_ORVIK"));
    add(1000, std::string("面積,12.50000000"));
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
    const auto text = this->space->AddText("1", {0, 0, 0}, 2.5);
    text->SetXData(data);

    const host::XData back = text->GetXData("LT_ORVIK");
    EXPECT_EQ(back.types, data.types);
    EXPECT_EQ(back.values, data.values);
    // 1070 is 16-bit only.
    host::XData wide{{1001, 1070}, {std::string("LT_ORVIK"), std::int32_t{1}}};
    EXPECT_EQ(this->KindOf([&] { text->SetXData(wide); }), HostErrorKind::InvalidCall);
}

TYPED_TEST(HostConformance, LastEntityAfterSendCommandIsTheBoundary) {
    const Point3 corners[] = {{0, 0, 0}, {100, 0, 0}, {100, 60, 0}, {0, 60, 0}};
    for (int i = 0; i < 4; ++i) this->space->AddLine(corners[i], corners[(i + 1) % 4]);
    const host::ObjectId before = host::LastEntityId(*this->doc);
    ASSERT_NE(before, 0);

    this->doc->SendCommand("_-BOUNDARY A O P \r50,30\r\r");
    const host::ObjectId after = host::LastEntityId(*this->doc);
    ASSERT_NE(after, before);
    const auto outline = host::As<host::ILwPolyline>(this->doc->ObjectIdToObject(after));
    ASSERT_TRUE(outline);
    EXPECT_EQ(outline->EntityName(), "AcDbPolyline");
    EXPECT_EQ(outline->ObjectID(), after);
    EXPECT_TRUE(outline->Closed());
    std::vector<std::pair<double, double>> vertices;
    const std::vector<double> xy = outline->Coordinates();
    ASSERT_EQ(xy.size(), 8u);
    for (std::size_t i = 0; i < xy.size(); i += 2) vertices.emplace_back(xy[i], xy[i + 1]);
    std::sort(vertices.begin(), vertices.end());
    EXPECT_EQ(vertices, (std::vector<std::pair<double, double>>{{0, 0}, {0, 60}, {100, 0}, {100, 60}}));
}

// examples/arc_lot.dxf: a 16 × 12 m lot whose south side is an arc of radius 32.5 m from
// (0, 0) to (16000, 0), bowing south. Its boundary keeps that side as one edge with its bulge.
TYPED_TEST(HostConformance, BoundaryKeepsAnArcSideAsItsBulge) {
    const char* root = std::getenv("ORVIK_SOURCE_DIR");
    ASSERT_TRUE(root);
    this->host->Open(std::string(root) + "/examples/arc_lot.dxf");
    const auto doc = this->host->Document();
    doc->SendCommand("_-BOUNDARY A O P \r8000,6000\r\r");
    const auto outline = host::As<host::ILwPolyline>(doc->ObjectIdToObject(host::LastEntityId(*doc)));
    ASSERT_TRUE(outline);
    const std::vector<double> xy = outline->Coordinates();
    ASSERT_EQ(xy.size(), 8u);
    const int n = static_cast<int>(xy.size() / 2);
    const std::vector<double> bulges = host::ReadBulges(*outline, xy.size() / 2);
    // The arc turns left when run west to east: tan(sweep / 4), sign by the run's direction.
    const double arcBulge = std::tan(std::asin(8000.0 / 32500) / 2);
    int arcs = 0;
    for (int i = 0; i < n; ++i) {
        const double x0 = xy[2 * i], y0 = xy[2 * i + 1];
        const double x1 = xy[2 * ((i + 1) % n)], y1 = xy[2 * ((i + 1) % n) + 1];
        const bool roadSide = std::fabs(y0) < 1e-6 && std::fabs(y1) < 1e-6;
        const double expected = roadSide ? (x1 > x0 ? arcBulge : -arcBulge) : 0;
        EXPECT_NEAR(bulges[static_cast<std::size_t>(i)], expected, 1e-9) << "side " << i;
        arcs += roadSide;
    }
    EXPECT_EQ(arcs, 1);
    for (int index : {-1, n}) {
        EXPECT_EQ(this->KindOf([&] { outline->Bulge(index); }), HostErrorKind::InvalidCall) << index;
    }
}

TYPED_TEST(HostConformance, CancelledOrEmptyPickIsCancelled) {
    this->space->AddLine({0, 0, 0}, {10, 0, 0});
    const auto utility = this->doc->Utility();
    const auto set = this->doc->SelectionSets()->Add("PICKS");
    struct Case {
        const char* what;
        const char* answer;  // nullptr: no answer left (the user pressed Escape at once)
        std::function<void()> pick;
    };
    const Case cases[] = {
        {"GetEntity, Escape", "cancel", [&] { utility->GetEntity("pick"); }},
        {"GetEntity, nothing there", "point 500,500", [&] { utility->GetEntity("pick"); }},
        {"GetPoint, Escape", "cancel", [&] { utility->GetPoint(std::nullopt, "point"); }},
        {"GetPoint with base, no answer", nullptr,
         [&] { utility->GetPoint(Point3{1, 1, 0}, "point"); }},
        {"SelectOnScreen, Escape", "cancel", [&] { set->SelectOnScreen({}); }},
    };
    for (const Case& c : cases) {
        if (c.answer) this->host->Push(c.answer);
        EXPECT_EQ(this->KindOf(c.pick), HostErrorKind::Cancelled) << c.what;
    }
    this->host->Push("point 5,0");
    const host::PickedEntity picked = utility->GetEntity("pick");
    EXPECT_EQ(picked.point, (Point3{5, 0, 0}));
    EXPECT_TRUE(host::As<host::ILine>(picked.entity));
}

TYPED_TEST(HostConformance, AddedEntitiesReadBack) {
    const auto line = this->space->AddLine({1, 2, 0}, {3, 4, 0});
    EXPECT_EQ(line->StartPoint(), (Point3{1, 2, 0}));
    EXPECT_EQ(line->EndPoint(), (Point3{3, 4, 0}));
    EXPECT_EQ(line->EntityName(), "AcDbLine");

    const auto circle = this->space->AddCircle({5, 6, 0}, 2.5);
    EXPECT_EQ(circle->Center(), (Point3{5, 6, 0}));
    EXPECT_EQ(circle->Radius(), 2.5);

    this->doc->Layers()->Add("H_HEN");
    circle->SetLayer("H_HEN");
    EXPECT_EQ(circle->Layer(), "H_HEN");
    EXPECT_EQ(this->KindOf([&] { circle->SetLayer("NO_SUCH_LAYER"); }), HostErrorKind::InvalidCall);

    // Every alignment the tool writes, with its alignment point.
    for (int alignment : {host::kAlignMiddleCenter, host::kAlignMiddleRight, host::kAlignBottomCenter}) {
        const auto text = this->space->AddText("12.345", {0, 0, 0}, 2.5);
        text->SetAlignment(alignment);
        text->SetTextAlignmentPoint({10, 20, 0});
        text->SetRotation(0.5);
        text->SetTextString("辺 12.345");
        EXPECT_EQ(text->Alignment(), alignment);
        EXPECT_EQ(text->TextAlignmentPoint(), (Point3{10, 20, 0}));
        EXPECT_DOUBLE_EQ(text->Rotation(), 0.5);
        EXPECT_EQ(text->TextString(), "辺 12.345");
        EXPECT_EQ(text->Height(), 2.5);
        // Found again by id, typed from the host's own class name.
        const auto again = host::As<host::IText>(this->doc->ObjectIdToObject(text->ObjectID()));
        ASSERT_TRUE(again);
        EXPECT_EQ(again->Alignment(), alignment);
    }
    const auto left = this->space->AddText("L", {7, 8, 0}, 1);
    EXPECT_EQ(left->Alignment(), host::kAlignLeft);
    EXPECT_EQ(left->InsertionPoint(), (Point3{7, 8, 0}));

    line->Erase();
    EXPECT_TRUE(this->KindOf([&] { line->StartPoint(); }));
}

TYPED_TEST(HostConformance, InsertedBlockExplodesIntoItsEntitiesInPlace) {
    const auto block = this->doc->Blocks()->Add({0, 0, 0}, "Orvik_3");
    block->AddLine({0, 0, 0}, {10, 0, 0});
    block->AddCircle({5, 5, 0}, 1);
    block->AddText("表", {1, 1, 0}, 2);
    this->host->Push("point 100,200");
    this->doc->SendCommand("(command \"_-INSERT\" \"Orvik_3\" \"S\" 1 \"R\" 0)(princ)\r");

    const auto reference =
        host::As<host::IBlockReference>(this->doc->ObjectIdToObject(host::LastEntityId(*this->doc)));
    ASSERT_TRUE(reference);
    EXPECT_EQ(reference->Name(), "Orvik_3");
    EXPECT_EQ(reference->InsertionPoint(), (Point3{100, 200, 0}));

    const auto parts = reference->Explode();
    ASSERT_EQ(parts.size(), 3u);
    const auto line = host::As<host::ILine>(parts[0]);
    const auto circle = host::As<host::ICircle>(parts[1]);
    const auto text = host::As<host::IText>(parts[2]);
    ASSERT_TRUE(line && circle && text);
    EXPECT_EQ(line->StartPoint(), (Point3{100, 200, 0}));
    EXPECT_EQ(circle->Center(), (Point3{105, 205, 0}));
    EXPECT_EQ(text->TextString(), "表");
}

TYPED_TEST(HostConformance, SelectionModesAndFilters) {
    this->space->AddLine({0, 0, 0}, {10, 0, 0});
    this->space->AddCircle({50, 50, 0}, 5);
    this->space->AddText("T", {100, 100, 0}, 2);
    this->space->AddLine({200, 200, 0}, {210, 210, 0});
    const auto set = this->doc->SelectionSets()->Add("MODES");
    struct Case {
        const char* what;
        const char* answer;  // operator answer for SelectOnScreen
        std::function<void(host::ISelectionSet&)> select;
        std::vector<std::string> names;  // the selected entities' class names, sorted
    };
    const Case cases[] = {
        {"all, TEXT,CIRCLE", nullptr,
         [](auto& s) { s.Select(host::kSelectAll, {}, {}, TypeFilter("TEXT,CIRCLE")); },
         {"AcDbCircle", "AcDbText"}},
        {"all, *LINE", nullptr,
         [](auto& s) { s.Select(host::kSelectAll, {}, {}, TypeFilter("*LINE")); },
         {"AcDbLine", "AcDbLine"}},
        {"window", nullptr,
         [](auto& s) { s.Select(host::kSelectWindow, Point3{-1, -1, 0}, Point3{60, 60, 0}, {}); },
         {"AcDbCircle", "AcDbLine"}},
        {"crossing", nullptr,
         [](auto& s) { s.Select(host::kSelectCrossing, Point3{5, -1, 0}, Point3{46, 60, 0}, {}); },
         {"AcDbCircle", "AcDbLine"}},
        {"last", nullptr, [](auto& s) { s.Select(host::kSelectLast, {}, {}, {}); }, {"AcDbLine"}},
        {"at point", nullptr, [](auto& s) { s.SelectAtPoint({5, 0, 0}, {}); }, {"AcDbLine"}},
        {"at point, filtered out", nullptr,
         [](auto& s) { s.SelectAtPoint({5, 0, 0}, TypeFilter("TEXT")); }, {}},
        {"fence", nullptr,
         [](auto& s) { s.SelectByPolygon(host::kSelectFence, {{5, -5, 0}, {5, 5, 0}, {55, 50, 0}}, {}); },
         {"AcDbCircle", "AcDbLine"}},
        {"on screen, window", "window -1,-1,60,60", [](auto& s) { s.SelectOnScreen({}); },
         {"AcDbCircle", "AcDbLine"}},
        {"on screen, all, filtered", "all", [](auto& s) { s.SelectOnScreen(TypeFilter("TEXT")); },
         {"AcDbText"}},
    };
    for (const Case& c : cases) {
        set->Clear();
        if (c.answer) this->host->Push(c.answer);
        c.select(*set);
        std::vector<std::string> names;
        for (int i = 0; i < set->Count(); ++i) names.push_back(set->Item(i)->EntityName());
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, c.names) << c.what;
    }
    set->Delete();
}

}  // namespace
}  // namespace orvik::testing
