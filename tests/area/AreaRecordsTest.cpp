// Area records: encoding on number texts, the precision the table takes, numeric order, 最大
// and the hidden diagnostics, on the embedded engine.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "area/AreaRecords.h"
#include "area/RecordCommands.h"
#include "cad/Drawing.h"
#include "cad/Engine.h"
#include "cad/Operator.h"
#include "settings/ToolSettings.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/FaultSweep.h"

namespace orvik {
namespace {

// Side lengths in drawing units for the record written on a number text.
struct Sides {
    double a = 0;
    double b = 0;
    double c = 0;
};

// The engine fixture plus helpers that place number texts and read back the messages shown.
struct Harness : testing::EngineFixture {
    std::shared_ptr<host::IDocument> Doc() { return engine.Application()->ActiveDocument(); }

    // A number text through the host, with a record when sides are given.
    std::shared_ptr<host::IText> NumberText(const std::string& text, double x,
                                            std::optional<Sides> sides = Sides{3, 4, 5}) {
        // Number texts stand on y = 0 at the given x, 400 high, so tests pick them by x.
        auto t = Doc()->ModelSpace()->AddText(text, {x, 0, 0}, 400);
        // Passing std::nullopt gives a bare text with no record.
        if (sides) AttachAreaRecord(*t, sides->a, sides->b, sides->c);
        return t;
    }
    // The texts of the messages shown, in the order they appeared.
    std::vector<std::string> Shown() const {
        std::vector<std::string> out;
        for (const auto& m : messages.shown) out.push_back(m.text);
        return out;
    }
};

// The number texts of the records in their order, so expected orders compare as strings.
std::vector<std::string> Numbers(const std::vector<AreaRecord>& records) {
    std::vector<std::string> out;
    for (const AreaRecord& r : records) out.push_back(r.numberText);
    return out;
}

TEST(TableRecord, SidesAtEightDecimals) {
    const AreaRecord r = RoundedAreaRecord("1,2", 3000, 4000.5, 5000.123456789);
    EXPECT_EQ(r.numberText, "1,2");
    EXPECT_EQ(r.a, 3000);
    EXPECT_EQ(r.b, 4000.5);
    EXPECT_EQ(r.c, 5000.12345679);
    // A side computed a hair below a round length is taken at the round length.
    EXPECT_EQ(RoundedAreaRecord("1", 12344.999999999998, 1, 1).a, 12345);
}

// A key is a whole decimal number with at most one sign; everything else gives 0. So does
// "2147483648", which is one past the largest int, 2147483647. A key of 0 therefore also stands
// for any unreadable number.
TEST(NumberKey, DecimalIntegersOnly) {
    const std::vector<std::pair<std::string, int>> cases = {
        {"10", 10}, {"-3", -3}, {"+7", 7}, {"", 0},         {"12a", 0}, {"1,2", 0},
        {"A", 0},   {"0x10", 0}, {"1.5", 0}, {"2147483648", 0}, {"-", 0}, {"--3", 0}};
    for (const auto& [text, key] : cases) EXPECT_EQ(NumberKey(text), key) << "'" << text << "'";
}

// A fault is named when the longest side exceeds the sum of the other two by more than the
// eight-decimal rounding: 1e-8 over is accepted, 2e-8 is not.
TEST(TriangleFault, SidesBeyondTheirRoundingMakeNoTriangle) {
    struct Case {
        Sides sides;
        bool fault;
    };
    const std::vector<Case> cases = {
        {{3, 4, 5}, false},
        {{1, 1, 2}, false},               // flat: a triangle of area 0
        {{1, 1, 2.00000001}, false},      // within the eight decimals of three sides
        {{1, 1, 2.00000002}, true},
        {{1, 10, 1}, true},               // whichever side is the longest
        {{1e11, 1e11, 2e11 + 1e-6}, false},  // a double at this size holds less than eight decimals
        {{1e11, 1e11, 2e11 + 1e-3}, true},
    };
    for (const Case& c : cases) {
        // An empty string means the sides make a triangle.
        const std::string fault = TriangleFault({"1", c.sides.a, c.sides.b, c.sides.c});
        EXPECT_EQ(!fault.empty(), c.fault) << c.sides.a << " " << c.sides.b << " " << c.sides.c;
        if (c.fault) {
            EXPECT_EQ(fault, "辺の長さが三角形になりません");
        }
    }
}

// Faults are named in the order each number first appears. "2", "02" and "2" make three rows of
// number 2, while "a" stays apart from the two "A". The blank " " and the empty "" count as two
// rows without a number, named under " ".
TEST(NumberFaults, RepeatedAndMissingNumbersNamedOnceEach) {
    std::vector<AreaRecord> records;
    for (const char* n : {"1", "2", "02", " ", "A", "3", "", "2", "a", "A"}) records.push_back({n, 3, 4, 5});
    const std::vector<RecordFault> faults = NumberFaults(records);
    std::vector<std::string> named;
    for (const RecordFault& f : faults) {
        EXPECT_TRUE(f.listed) << f.numberText;
        named.push_back("「" + f.numberText + "」" + f.reason);
    }
    EXPECT_EQ(named, (std::vector<std::string>{"「2」同じ番号が3行あります", "「 」番号のない行が2行あります",
                                               "「A」同じ番号が2行あります"}));
    // Distinct numbers give no fault.
    EXPECT_TRUE(NumberFaults({{"1", 3, 4, 5}, {"2", 3, 4, 5}}).empty());
    // A single row without a number gets its own wording instead of a count.
    EXPECT_EQ(NumberFaults({{"", 3, 4, 5}}).at(0).reason, "番号がありません");
}

// Faults whose listed flag is false come first, under the heading about removed numbers; listed
// faults follow under the heading asking to check the numbers. With listed faults only, just the
// second heading appears.
TEST(RecordFaultsMessage, LeftOutFirstThenNumbersToLookAt) {
    const std::vector<RecordFault> faults = {
        {"2", "同じ番号が2行あります", true}, {"7", "辺の長さが三角形になりません", false}};
    EXPECT_EQ(RecordFaultsMessage(faults),
              "求積データが読めない番号を除きました．\n「7」辺の長さが三角形になりません\n"
              "番号を確かめてください．\n「2」同じ番号が2行あります");
    EXPECT_EQ(RecordFaultsMessage({faults[0]}), "番号を確かめてください．\n「2」同じ番号が2行あります");
}

// Records are ordered by NumberKey, so "12a" and "A" (key 0) land between −3 and 1.
TEST(SortAreaRecords, NumericOrderWithTheExchangeSortsOrderOfEqualKeys) {
    struct Case {
        std::vector<std::string> numbers;
        std::vector<std::string> sorted;
    };
    const std::vector<Case> cases = {
        {{"10", "2", "3"}, {"2", "3", "10"}},
        {{"12a", "1", "-3", "A"}, {"-3", "12a", "A", "1"}},
        {{"4", "4"}, {"4", "4"}},
        {{"7"}, {"7"}},
        {{}, {}},
    };
    for (const Case& c : cases) {
        std::vector<AreaRecord> records;
        for (const std::string& n : c.numbers) records.push_back({n, 1, 2, 3});
        SortAreaRecords(records);
        EXPECT_EQ(Numbers(records), c.sorted);
    }
    // Not stable: the swap with the smaller key carries the first 2 past the second.
    std::vector<AreaRecord> records = {{"2", 1, 1, 1}, {"2", 2, 2, 2}, {"1", 3, 3, 3}};
    // The first pass swaps the first "2" (a = 1) with "1" (a = 3), leaving a = 3, 2, 1: the two 2s
    // come out reversed.
    SortAreaRecords(records);
    EXPECT_EQ(records[1].a, 2);
    EXPECT_EQ(records[2].a, 1);
}

// A record written on a text reads back with the text's own string as its number and the three
// sides as written.
TEST(AreaRecordOnText, RoundTripsAndRejectsOtherShapes) {
    Harness h;
    auto text = h.NumberText("1", 0, Sides{3000, 4000, 5000});
    const std::optional<AreaRecord> back = ReadAreaRecord(*text);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->numberText, "1");
    EXPECT_EQ(back->a, 3000);
    EXPECT_EQ(back->b, 4000);
    EXPECT_EQ(back->c, 5000);
    // A second record replaces the first.
    AttachAreaRecord(*text, 1, 2, 3);
    // Only the second record's sides are read back.
    EXPECT_EQ(ReadAreaRecord(*text)->c, 3);

    auto bare = h.NumberText("2", 1000, std::nullopt);
    // A text without a record gives no record.
    EXPECT_FALSE(ReadAreaRecord(*bare));
    auto real = h.NumberText("3", 2000, std::nullopt);
    // Under the record's name, a single real (1040) or a single string (1000) is not read as a
    // record; the record shown by SpeedButton1 below holds a 1010 point of three sides.
    real->SetXData({{1001, 1040}, {std::string(kAreaRecordApp), 12.5}});
    EXPECT_FALSE(ReadAreaRecord(*real));
    auto shortPoint = h.NumberText("4", 3000, std::nullopt);
    shortPoint->SetXData({{1001, 1000}, {std::string(kAreaRecordApp), std::string("x")}});
    EXPECT_FALSE(ReadAreaRecord(*shortPoint));
}

// Collecting with the first flag true takes the records in the order the texts were added.
TEST(CollectAreaRecords, RecordsOfTextsWithRecordsInSelectionOrder) {
    Harness h;
    // No text in the drawing at all gives no result.
    EXPECT_FALSE(CollectAreaRecords(*h.Doc(), true)) << "no text at all";
    h.NumberText("plain", 0, std::nullopt);
    auto records = CollectAreaRecords(*h.Doc(), true);
    ASSERT_TRUE(records);
    // Texts without records give an empty list, unlike having no text.
    EXPECT_TRUE(records->empty()) << "texts, but no record";
    h.NumberText("5", 100, Sides{2, 2, 3.123456789});
    h.NumberText("2", 200, Sides{4, 5, 6});
    // A circle in the drawing is passed over.
    cad::AddCircle(h.engine.GetDrawing(), {0, 0, 0}, 5);
    records = CollectAreaRecords(*h.Doc(), true);
    ASSERT_TRUE(records);
    EXPECT_EQ(Numbers(*records), (std::vector<std::string>{"5", "2"}));
    EXPECT_EQ((*records)[0].c, 3.12345679) << "taken at eight decimals";
    EXPECT_EQ((*records)[1].b, 5);
}

// With the flag false only texts inside the user's crossing window are taken: the box ±500 around
// the origin holds "1" but not "9" at x = 10000.
TEST(CollectAreaRecords, PickedTextsOnly) {
    Harness h;
    h.NumberText("1", 0);
    h.NumberText("9", 10000);
    h.user->Crossing(-500, -500, 500, 500);
    auto records = CollectAreaRecords(*h.Doc(), false);
    ASSERT_TRUE(records);
    EXPECT_EQ(Numbers(*records), std::vector<std::string>{"1"});
    // The pick leaves no temporary selection set in the document.
    EXPECT_EQ(testing::TempSetsLeft(*h.Doc()), std::vector<std::string>{});
}

// The next number is the largest key among texts with records plus 1, held between 1 and 1000 by
// these cases: keys 0 give 1, −3 + 1 = −2 gives 1, and 1000 + 1 gives 1000.
TEST(Button4, NextNumberAfterTheLargest) {
    struct Case {
        std::vector<std::string> numbers;  // texts with records
        int expected;
    };
    const std::vector<Case> cases = {
        {{"10", "2", "3"}, 11},
        {{}, 1},
        {{"A", "12a"}, 1},
        {{"-3"}, 1},  // −3 + 1 is below the spinner's limit
        {{"7", "7"}, 8},
        {{"1000"}, 1000},
    };
    for (const Case& c : cases) {
        Harness h;
        // Starting from 42 shows that every case writes a new value.
        h.settings.nextNumber = 42;
        double x = 0;
        for (const std::string& n : c.numbers) h.NumberText(n, x += 1000);
        // "99" has no record, so it never raises the next number.
        h.NumberText("99", x += 1000, std::nullopt);  // no record: does not count
        Button4Click(h.ctx);
        EXPECT_EQ(h.settings.nextNumber, c.expected);
        EXPECT_TRUE(h.messages.shown.empty());
    }
}

// With the host not running the next number falls back to 1 and no message is shown.
TEST(Button4, ResetsToOneEvenWithoutAHost) {
    Harness h;
    h.engine.SetRunning(false);
    h.settings.nextNumber = 42;
    Button4Click(h.ctx);
    EXPECT_EQ(h.settings.nextNumber, 1);
    EXPECT_TRUE(h.messages.shown.empty());
}

// The point at the origin picks text "3"; SpeedButton2 writes the test sides on it, which
// SpeedButton1 then shows as codes and values, one message each.
TEST(HiddenButtons, TestRecordThenShowIt) {
    Harness h;
    auto text = h.NumberText("3", 0, Sides{1, 2, 3});
    h.user->Point(0, 0);
    SpeedButton2Click(h.ctx);
    const std::optional<AreaRecord> r = ReadAreaRecord(*text);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->a, 1231000);
    EXPECT_EQ(r->b, 4562000);
    EXPECT_EQ(r->c, 7893000);

    h.user->Point(0, 0);
    SpeedButton1Click(h.ctx);
    EXPECT_EQ(h.Shown(), (std::vector<std::string>{"1001", "1010", "LT_ORVIK", "1231000",
                                                   "4562000", "7893000"}));
}

// A picked circle is no text, so SpeedButton1 shows nothing.
TEST(HiddenButtons, NotATextOrCancelledShowsNothing) {
    Harness h;
    cad::AddCircle(h.engine.GetDrawing(), {0, 0, 0}, 5);
    h.user->Point(5, 0);
    SpeedButton1Click(h.ctx);
    SpeedButton2Click(h.ctx);  // the queue is empty: cancelled
    EXPECT_TRUE(h.messages.shown.empty());
}

// The window added here is the one both copy-data messages are sent to; the entity count shows the
// drawing is left unchanged.
TEST(HiddenButtons, SpeedButton3CancelsTwiceAndChangesNothing) {
    Harness h;
    const auto cad = h.desktop.AddWindow("AutoCAD 2023 - [a.dwg]", "Afx:400000:8:10003:0:0", 7);
    const long entities = static_cast<long>(h.engine.GetDrawing().entities.size());
    SpeedButton3Click(h.ctx);
    EXPECT_EQ(h.desktop.copyData.size(), 2u);
    for (const auto& c : h.desktop.copyData) EXPECT_EQ(c.window, cad);
    EXPECT_EQ(static_cast<long>(h.engine.GetDrawing().entities.size()), entities);
}

// Fault sweeps: every host call failing in turn leaves the host as it was.
std::unique_ptr<cad::Engine> DrawingWithRecords() {
    // Three number texts "1" to "3" at x = 1000, 2000 and 3000, each with a record of equal sides
    // i.
    auto engine = std::make_unique<cad::Engine>();
    engine->SetRunning(true);
    auto doc = engine->Application()->ActiveDocument();
    for (int i = 1; i <= 3; ++i) {
        auto t = doc->ModelSpace()->AddText(std::to_string(i), {i * 1000.0, 0, 0}, 400);
        AttachAreaRecord(*t, i, i, i);
    }
    return engine;
}

// The scripted point at (1000, 0) picks text "1".
void PickFirstText(testing::SweepRun& run) {
    auto user = std::make_shared<cad::ScriptedOperator>();
    user->Point(1000, 0);
    run.engine.SetOperator(user);
}

TEST(FaultSweep, Button4) {
    testing::FaultSweep sweep;
    sweep.makeEngine = DrawingWithRecords;
    sweep.command = Button4Click;
    // Button4's failures are reported.
    sweep.errors = host::ErrorPolicy::Reporting;
    testing::RunFaultSweep(sweep);
}

TEST(FaultSweep, HiddenButtons) {
    for (auto command : {SpeedButton1Click, SpeedButton2Click}) {
        testing::FaultSweep sweep;
        sweep.makeEngine = DrawingWithRecords;
        sweep.prepare = PickFirstText;
        sweep.command = command;
        // The hidden buttons fail quietly.
        sweep.errors = host::ErrorPolicy::Quiet;
        testing::RunFaultSweep(sweep);
    }
}

// SpeedButton3's work makes no host call, so only the frame's calls can fail: each is reported
// once and nothing is left behind.
TEST(FaultSweep, SpeedButton3) {
    // A clean run counts the host calls; each of them is then failed in turn in a fresh harness.
    long calls = 0;
    {
        Harness h;
        const long before = h.engine.CallCount();
        SpeedButton3Click(h.ctx);
        calls = h.engine.CallCount() - before;
    }
    ASSERT_GT(calls, 0);
    for (long k = 1; k <= calls; ++k) {
        Harness h;
        h.engine.FailAtCall(k);
        SpeedButton3Click(h.ctx);
        // Failing is switched back off before the checks, which call the host themselves.
        h.engine.FailAtCall(0);
        EXPECT_EQ(testing::ErrorReports(h.messages), 1) << "call " << k;
        EXPECT_EQ(testing::TempSetsLeft(*h.Doc()), std::vector<std::string>{});
    }
}

}  // namespace
}  // namespace orvik
