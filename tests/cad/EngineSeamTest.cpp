// The engine keeps the seam's contract as the COM host does: failures say why (kind), integer
// variables are 16-bit and refuse a 32-bit value, layers and blocks are found by name.
#include <functional>

#include <gtest/gtest.h>

#include "tests/support/EngineFixture.h"

namespace orvik::cad {
namespace {

using host::HostError;
using host::HostErrorKind;
using testing::EngineFixture;

// Each case runs on a fresh fixture holding one line from (0,0) to (10,0). It must throw a
// HostError and is checked only for the kind it reports.
TEST(ErrorKinds, EachFailureSaysWhy) {
    struct Case {
        const char* name;
        std::function<void(EngineFixture&)> call;
        HostErrorKind kind;
    };
    const Case cases[] = {
        {"GetEntity cancelled", [](EngineFixture& f) { f.doc->Utility()->GetEntity(""); },
         HostErrorKind::Cancelled},
        {"GetEntity picks nothing",
         [](EngineFixture& f) {
             // The pick at (500,500) lies far from the only line. Finding nothing reports
             // Cancelled, the same kind as giving no input at all.
             f.user->Point(500, 500);
             f.doc->Utility()->GetEntity("");
         },
         HostErrorKind::Cancelled},
        {"GetPoint cancelled", [](EngineFixture& f) { f.doc->Utility()->GetPoint(std::nullopt, ""); },
         HostErrorKind::Cancelled},
        {"SelectOnScreen cancelled",
         [](EngineFixture& f) { f.doc->SelectionSets()->Add("S")->SelectOnScreen({}); },
         HostErrorKind::Cancelled},
        {"unknown variable", [](EngineFixture& f) { f.doc->GetVariable("NOSUCHVAR"); },
         HostErrorKind::InvalidCall},
        {"32-bit integer for a 16-bit variable",
         [](EngineFixture& f) { f.doc->SetVariable("SNAPMODE", std::int32_t{1}); },
         HostErrorKind::InvalidCall},
        {"text for a real variable",
         [](EngineFixture& f) { f.doc->SetVariable("DIMASZ", std::string("2")); },
         HostErrorKind::InvalidCall},
        {"layer index out of range", [](EngineFixture& f) { f.doc->Layers()->Item(5); },
         HostErrorKind::InvalidCall},
        {"32-bit integer for group 1070",
         [](EngineFixture& f) {
             auto text = f.doc->ModelSpace()->AddText("1", {0, 0, 0}, 1);
             // Group 1070 takes a 16-bit integer, so an int32 value makes the whole set fail with
             // InvalidCall.
             text->SetXData({{1001, 1070}, {std::string("APP"), std::int32_t{1}}});
         },
         HostErrorKind::InvalidCall},
        {"duplicate selection set",
         [](EngineFixture& f) {
             f.doc->SelectionSets()->Add("S");
             // Set names match in any letter case, so "s" duplicates "S". The second Add fails
             // with Failed rather than InvalidCall.
             f.doc->SelectionSets()->Add("s");
         },
         HostErrorKind::Failed},
        {"injected busy host",
         [](EngineFixture& f) {
             // Arms the engine so that the next host call throws Busy. Regen is that call.
             f.engine.FailAtCall(1, HostErrorKind::Busy);
             f.doc->Regen(0);
         },
         HostErrorKind::Busy},
    };
    // A fresh fixture per case keeps one case's state, such as a set named S or an armed fault,
    // out of the next case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EngineFixture f;
        f.doc->ModelSpace()->AddLine({0, 0, 0}, {10, 0, 0});
        try {
            c.call(f);
            // Reached only when the call returned normally. A throw of any type other than
            // HostError escapes the catch and fails the test.
            ADD_FAILURE() << "no error";
        } catch (const HostError& e) {
            EXPECT_EQ(e.kind(), c.kind) << e.what();
        }
    }
}

// The document handle is taken before the engine is destroyed. A later call on it must report
// Gone.
TEST(ErrorKinds, HandlesOutlivingTheEngineReportItGone) {
    auto engine = std::make_unique<Engine>();
    auto doc = engine->Application()->ActiveDocument();
    engine.reset();
    try {
        doc->GetVariable("CLAYER");
        ADD_FAILURE() << "no error";
    } catch (const HostError& e) {
        EXPECT_EQ(e.kind(), HostErrorKind::Gone);
    }
}

// Integer variables keep the width they were read with: SNAPMODE reads as int16 and refuses int32.
// Real variables accept either integer width and store a double.
TEST(Variables, IntegersAreSetWithTheTypeTheyWereReadWith) {
    EngineFixture f;
    const host::Variable snap = f.doc->GetVariable("SNAPMODE");
    ASSERT_TRUE(std::holds_alternative<std::int16_t>(snap));
    f.doc->SetVariable("SNAPMODE", std::int16_t{1});
    EXPECT_THROW(f.doc->SetVariable("SNAPMODE", std::int32_t{0}), HostError);
    // The refused int32 set left the earlier value 1 in place.
    EXPECT_EQ(f.doc->GetVariable("SNAPMODE"), host::Variable(std::int16_t{1})) << "a refused set changes nothing";
    f.doc->SetVariable("SNAPMODE", snap);  // what a restore does: the value as it was read
    EXPECT_EQ(f.doc->GetVariable("SNAPMODE"), snap);
    f.doc->SetVariable("DIMASZ", std::int32_t{3});  // a real takes either width, as a VARIANT converts
    f.doc->SetVariable("DIMSCALE", std::int16_t{2});
    EXPECT_EQ(f.doc->GetVariable("DIMASZ"), host::Variable(3.0));
    EXPECT_EQ(f.doc->GetVariable("DIMSCALE"), host::Variable(2.0));
}

// Group 1070 keeps int16. Group 1071 reads back as int32 even when it was set with an int16, so 5
// comes back as int32 5.
TEST(XDataIntegers, GroupWidthsAsTheHostTypesThem) {
    EngineFixture f;
    auto text = f.doc->ModelSpace()->AddText("1", {0, 0, 0}, 1);
    text->SetXData({{1001, 1070, 1071, 1071}, {std::string("APP"), std::int16_t{-2}, std::int32_t{70000}, std::int16_t{5}}});
    const host::XData back = text->GetXData("APP");
    ASSERT_EQ(back.values.size(), 4u);
    EXPECT_EQ(back.values[1], host::XDataValue(std::int16_t{-2}));
    EXPECT_EQ(back.values[2], host::XDataValue(std::int32_t{70000}));
    EXPECT_EQ(back.values[3], host::XDataValue(std::int32_t{5})) << "1071 is always 32-bit";
}

// Lookups in both tables ignore letter case and need the whole name, so H_TEX misses H_Text. A
// deleted block or an empty name finds nothing, and a found item reports its stored spelling, not
// the wanted one.
TEST(FindItem, LayersAndBlocksByNameInAnyLetterCase) {
    EngineFixture f;
    f.doc->Layers()->Add("H_Text");
    f.doc->Layers()->Add("層");
    f.doc->Blocks()->Add({0, 0, 0}, "Orvik_1");
    // Deleted straight after it is added, so FindItem must not return it.
    f.doc->Blocks()->Add({0, 0, 0}, "Orvik_2")->Delete();
    struct Case {
        const char* wanted;
        const char* layer;  // the name the found layer reports; null = absent
        const char* block;
    };
    const Case cases[] = {
        {"h_text", "H_Text", nullptr},        {"H_TEXT", "H_Text", nullptr},
        {"層", "層", nullptr},                {"H_TEX", nullptr, nullptr},
        {"orvik_1", nullptr, "Orvik_1"},      {"Orvik_2", nullptr, nullptr},  // deleted
        {"*model_space", nullptr, "*Model_Space"}, {"", nullptr, nullptr},
    };
    const auto layers = f.doc->Layers();
    const auto blocks = f.doc->Blocks();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wanted);
        const auto layer = layers->FindItem(c.wanted);
        const auto block = blocks->FindItem(c.wanted);
        EXPECT_EQ(layer ? layer->Name() : "<absent>", c.layer ? c.layer : "<absent>");
        EXPECT_EQ(block ? block->Name() : "<absent>", c.block ? c.block : "<absent>");
    }
}

// With fifty layers present, each FindItem costs exactly one counted host call, whether it hits or
// misses. The two lookups, one hit and one miss, account for the difference of 2.
TEST(FindItem, IsOneHostCallWhateverTheTableHolds) {
    EngineFixture f;
    const auto layers = f.doc->Layers();
    for (int i = 0; i < 50; ++i) layers->Add("L" + std::to_string(i));
    const long before = f.engine.CallCount();
    EXPECT_NE(layers->FindItem("l49"), nullptr);
    EXPECT_EQ(layers->FindItem("L50"), nullptr);
    EXPECT_EQ(f.engine.CallCount() - before, 2);
}

}  // namespace
}  // namespace orvik::cad
