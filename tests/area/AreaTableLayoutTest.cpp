// The area table as values: settings checks, comma lists, base and height, geometry and cell
// texts.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "area/AreaRecords.h"
#include "area/AreaTableLayout.h"

namespace orvik {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using Row = std::vector<std::string>;

// Sides are rounded to eight decimals, as collected records are.
AreaRecord Line(const std::string& number, double a, double b, double c) {
    return RoundedAreaRecord(number, a, b, c);
}

// Method 0 gives the three-side table, 1 the base-and-height table.
AreaTableSettings Defaults(int method) {
    settings::ToolSettings tool;
    tool.method = method;
    return ReadAreaTableSettings(tool);
}

// Texts standing at x (to 1e-9), in drawing order.
std::vector<std::string> TextsAtX(const AreaTable& t, double x) {
    std::vector<std::string> out;
    for (const TableText& text : t.texts) {
        if (std::abs(text.at.x - x) < 1e-9) out.push_back(text.text);
    }
    return out;
}

// The first cell (not header) with this text.
const TableText* FindCell(const AreaTable& t, const std::string& text) {
    // Headers are centred and cells right-aligned, so the alignment filter skips a header with the
    // same text, such as 面積.
    for (const TableText& candidate : t.texts) {
        if (candidate.text == text && candidate.alignment == host::kAlignMiddleRight) {
            return &candidate;
        }
    }
    return nullptr;
}

struct VerticalLine {
    double x;
    double length;
};

std::vector<VerticalLine> Verticals(const AreaTable& t) {
    std::vector<VerticalLine> out;
    for (const TableLine& l : t.lines) {
        // Lines run top down, so start.y − end.y is the positive length.
        if (l.start.x == l.end.x) out.push_back({l.start.x, l.start.y - l.end.y});
    }
    return out;
}

// The list is replaced, not appended to, so "left over" is gone. Blanks are kept, and an empty
// text still gives one empty piece.
TEST(SplitCommaList, KeepsEveryPieceUntrimmed) {
    struct Case {
        std::string text;
        std::vector<std::string> pieces;
    };
    const Case cases[] = {
        {"1500,3000,4500", {"1500", "3000", "4500"}},
        {"a,", {"a", ""}},
        {"", {""}},
        {",", {"", ""}},
        {" 1 , 2", {" 1 ", " 2"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> list{"left over"};
        SplitCommaList(c.text, list);
        EXPECT_EQ(list, c.pieces) << c.text;
    }
}

TEST(ReadAreaTableSettings, DefaultsOfBothMethods) {
    const AreaTableSettings three = Defaults(0);
    EXPECT_TRUE(three.threeSide);
    EXPECT_THAT(three.widths, ElementsAre(1500, 3000, 3000, 3000, 4500));
    EXPECT_EQ(three.rowHeight, 800);
    EXPECT_EQ(three.textHeight, 400);
    EXPECT_EQ(three.scaleDivisor, 1000);
    EXPECT_EQ(three.layer, "H_TEXT");
    const AreaTableSettings base = Defaults(1);
    EXPECT_FALSE(base.threeSide);
    EXPECT_THAT(base.widths, ElementsAre(1500, 3000, 3000, 4500));
}

// Each change is refused with an AreaTableSettingsError naming the field. The trailing comma adds
// an empty sixth piece, and "8OO" holds letters O.
TEST(ReadAreaTableSettings, RefusesWhatCannotMakeATable) {
    struct Case {
        const char* what;
        void (*change)(settings::ToolSettings&);
        const char* message;
    };
    const Case cases[] = {
        {"four widths for five columns",
         [](settings::ToolSettings& s) { s.tableWidthsThreeSide = "1500,3000,3000,4500"; }, "幅1"},
        {"five widths for four columns",
         [](settings::ToolSettings& s) {
             s.method = 1;
             s.tableWidthsBaseHeight = "1500,3000,3000,3000,4500";
         },
         "幅2"},
        {"trailing comma", [](settings::ToolSettings& s) { s.tableWidthsThreeSide += ","; }, "幅1"},
        {"width not a number",
         [](settings::ToolSettings& s) { s.tableWidthsThreeSide = "1500,3000,x,3000,4500"; }, "幅1"},
        {"row height not a number", [](settings::ToolSettings& s) { s.tableRowHeight = "8OO"; }, "行高"},
        {"text height empty", [](settings::ToolSettings& s) { s.tableTextHeight = ""; }, "文字高"},
        {"row height zero", [](settings::ToolSettings& s) { s.tableRowHeight = "0"; }, "行高"},
        {"scale divisor zero", [](settings::ToolSettings& s) { s.scaleDivisor = "0"; }, "尺度"},
    };
    for (const Case& c : cases) {
        settings::ToolSettings tool;
        c.change(tool);
        try {
            ReadAreaTableSettings(tool);
            // Getting here means the change was accepted.
            ADD_FAILURE() << c.what << ": accepted";
        } catch (const AreaTableSettingsError& e) {
            EXPECT_THAT(e.what(), HasSubstr(c.message)) << c.what;
        }
    }
}

// The pieces keep their blanks, so the blanks around each width are dropped when the widths are
// read.
TEST(ReadAreaTableSettings, WidthsMayHaveBlanksAroundThem) {
    settings::ToolSettings tool;
    tool.tableWidthsThreeSide = "1500, 3000 ,3000,3000,4500";
    EXPECT_THAT(ReadAreaTableSettings(tool).widths, ElementsAre(1500, 3000, 3000, 3000, 4500));
}

// The 3-4-5 triangle in millimetres has 6 m² of area, so on the longest side of 5 m the height is
// 2 × 6 / 5 = 2.40.
TEST(BaseAndHeight, LongestSideIsTheBase) {
    const BaseHeightTexts bh = BaseAndHeight(5000, 4000, 3000, 1000, 2, 1);
    EXPECT_EQ(bh.base, "5.00");
    EXPECT_EQ(bh.height, "2.40");
    // The base is found wherever the longest side is.
    EXPECT_EQ(BaseAndHeight(3000, 5000, 4000, 1000, 2, 1).base, "5.00");
    EXPECT_EQ(BaseAndHeight(4000, 3000, 5000, 1000, 2, 1).height, "2.40");
}

// A zero side, or the flat 1-2-3 triangle with no area, gives height 0.00.
TEST(BaseAndHeight, NoPositiveSidesNoHeight) {
    EXPECT_EQ(BaseAndHeight(5000, 0, 5000, 1000, 2, 1).height, "0.00");
    EXPECT_EQ(BaseAndHeight(1000, 2000, 3000, 1000, 2, 1).height, "0.00");  // flat
}

// The widths 1500, 3000, 3000, 3000 and 4500 add to 15000. Four rows of 800 give horizontals from
// y = 0 down to −3200.
TEST(ComputeAreaTable, ThreeSideDefaultsGiveTheListedCoordinates) {
    const AreaTable t = ComputeAreaTable({Line("1", 5000, 4000, 3000)}, Defaults(0));
    // Width 15000; R = n + 3 rows, R + 1 horizontal lines.
    ASSERT_EQ(t.lines.size(), 5u + 6u);
    for (std::size_t r = 0; r <= 4; ++r) {
        EXPECT_EQ(t.lines[r].start.x, 0);
        EXPECT_EQ(t.lines[r].end.x, 15000);
        EXPECT_EQ(t.lines[r].start.y, -800.0 * static_cast<double>(r));
    }
    const std::vector<VerticalLine> v = Verticals(t);
    ASSERT_EQ(v.size(), 6u);
    const double full = 4 * 800;
    const double inner = 2 * 800;  // down to the bottom of the one record row
    // The edges at 0, 10500 and 15000 run the full height; the inner ones stop under the record
    // rows, at −1600.
    const double xs[] = {0, 1500, 4500, 7500, 10500, 15000};
    const double lengths[] = {full, inner, inner, inner, full, full};
    for (std::size_t k = 0; k < 6; ++k) {
        EXPECT_EQ(v[k].x, xs[k]);
        EXPECT_EQ(v[k].length, lengths[k]) << "x = " << xs[k];
    }

    const char* headers[] = {"No.", "a", "b", "c", "面積"};
    // Headers are centred in their columns.
    const double centres[] = {750, 3000, 6000, 9000, 12750};
    for (std::size_t k = 0; k < 5; ++k) {
        const TableText& h = t.texts[k];
        EXPECT_EQ(h.text, headers[k]);
        EXPECT_EQ(h.at.x, centres[k]);
        EXPECT_EQ(h.at.y, -400);
        EXPECT_EQ(h.alignment, host::kAlignMiddleCenter);
    }
    // Cells stand 400 left of their column's right edge: 1500 − 400 = 1100 and on to 15000 − 400 =
    // 14600.
    EXPECT_THAT(TextsAtX(t, 1100), ElementsAre("1"));
    EXPECT_THAT(TextsAtX(t, 4100), ElementsAre("5.00"));
    EXPECT_THAT(TextsAtX(t, 7100), ElementsAre("4.00"));
    EXPECT_THAT(TextsAtX(t, 10100), ElementsAre("3.00", "合計", "面積"));
    EXPECT_THAT(TextsAtX(t, 14600), ElementsAre("6.0000", "6.0000", "6.00  "));
    for (std::size_t i = 5; i < t.texts.size(); ++i) {
        EXPECT_EQ(t.texts[i].alignment, host::kAlignMiddleRight) << t.texts[i].text;
    }
    // Row centres: 合計 at −(2 × 800 + 400) = −2000 and 面積 one row lower.
    EXPECT_EQ(FindCell(t, "合計")->at.y, -2000);
    EXPECT_EQ(FindCell(t, "面積")->at.y, -2800);
}

// Four columns of 12000 and five rows (header, record, 合計, 1/2, 面積) of 4000 in all. The edge at
// 7500 runs full height because the labels stand in that column.
TEST(ComputeAreaTable, BaseHeightDefaultsGiveTheListedCoordinates) {
    const AreaTable t = ComputeAreaTable({Line("1", 5000, 4000, 3000)}, Defaults(1));
    const std::vector<VerticalLine> v = Verticals(t);
    ASSERT_EQ(v.size(), 5u);
    const double full = 5 * 800;
    const double xs[] = {0, 1500, 4500, 7500, 12000};
    const double lengths[] = {full, 1600, 1600, full, full};
    for (std::size_t k = 0; k < 5; ++k) {
        EXPECT_EQ(v[k].x, xs[k]);
        EXPECT_EQ(v[k].length, lengths[k]) << "x = " << xs[k];
    }
    const double centres[] = {750, 3000, 6000, 9750};
    for (std::size_t k = 0; k < 4; ++k) EXPECT_EQ(t.texts[k].at.x, centres[k]);
    EXPECT_THAT(TextsAtX(t, 1100), ElementsAre("1"));
    EXPECT_THAT(TextsAtX(t, 4100), ElementsAre("5.00"));
    EXPECT_THAT(TextsAtX(t, 7100), ElementsAre("2.40", "合計", "1/2", "面積"));
    // The product 5.00 × 2.40 = 12.0000, half of it 6.0000, shown finally as 6.00.
    EXPECT_THAT(TextsAtX(t, 11600), ElementsAre("12.0000", "12.0000", "6.0000", "6.00  "));
}

TEST(ComputeAreaTable, RowsOfBothMethods) {
    const std::vector<AreaRecord> records = {Line("1", 5000, 4000, 3000)};
    EXPECT_THAT(
        ComputeAreaTable(records, Defaults(0)).rows,
        ElementsAre(Row{"No.", "a", "b", "c", "面積"}, Row{"1", "5.00", "4.00", "3.00", "6.0000"},
                    Row{"", "", "", "合計", "6.0000"}, Row{"", "", "", "面積", "6.00  "}));
    EXPECT_THAT(ComputeAreaTable(records, Defaults(1)).rows,
                ElementsAre(Row{"No.", "底辺", "高さ", "面積"}, Row{"1", "5.00", "2.40", "12.0000"},
                            Row{"", "", "合計", "12.0000"}, Row{"", "", "1/2", "6.0000"},
                            Row{"", "", "面積", "6.00  "}));
}

// The typed record of a table: the number texts stay texts ("02" is not 2), each figure is a
// number with the decimals it is shown with (padding aside), labels are texts; the body rows
// are counted.
TEST(TypedTable, NumbersWithTheirDecimalsAndTextsAsTheyAre) {
    // "02" stays the text "02" in the typed record.
    const std::vector<AreaRecord> records = {Line("02", 5000, 4000, 3000)};
    // An arc of chord 16000 and radius 32500 mm with 10699925.98 mm² gives 10.6999 m², a total of
    // 16.6999 and a final area of 16.70.
    const TableArc arcs[] = {{16000, 32500, 10699925.98}};
    const TableRecord typed = TypedTable(ComputeAreaTable(records, Defaults(0), arcs));
    const std::string none;
    using N = TableNumber;
    EXPECT_EQ(typed.kind, TableKind::Area);
    // The record row and the arc row make two body rows.
    EXPECT_EQ(typed.bodyRows, 2u);
    EXPECT_THAT(typed.rows,
                ElementsAre(TableRow{std::string("No."), std::string("a"), std::string("b"), std::string("c"), std::string("面積")},
                            TableRow{std::string("02"), N{5, 2}, N{4, 2}, N{3, 2}, N{6, 4}},
                            TableRow{std::string("弓形"), std::string("弦16.00"), std::string("R32.50"), none, N{10.6999, 4}},
                            TableRow{none, none, none, std::string("合計"), N{16.6999, 4}},
                            TableRow{none, none, none, std::string("面積"), N{16.70, 2}}));
    EXPECT_TRUE(typed.note.empty());
}

// Each arc adds its row 弓形 after the records, its signed area counted in the total (doubled in
// the base-height column of products); a row with nothing in column c draws no text there.
TEST(ComputeAreaTable, ArcRowsCountInTheTotal) {
    // The second arc takes 0.5 m² away: 6 + 10.6999 − 0.5 = 16.1999, finally 16.20.
    const std::vector<AreaRecord> records = {Line("1", 5000, 4000, 3000)};
    const TableArc arcs[] = {{16000, 32500, 10699925.98}, {4000, 5000, -500000}};
    EXPECT_THAT(ComputeAreaTable(records, Defaults(0), arcs).rows,
                ElementsAre(Row{"No.", "a", "b", "c", "面積"}, Row{"1", "5.00", "4.00", "3.00", "6.0000"},
                            Row{"弓形", "弦16.00", "R32.50", "", "10.6999"}, Row{"弓形", "弦4.00", "R5.00", "", "-0.5000"},
                            Row{"", "", "", "合計", "16.1999"}, Row{"", "", "", "面積", "16.20  "}));
    // In the column of products each arc is doubled (21.3999 and −1.0000), so 12 + 21.3999 − 1 =
    // 32.3999, half 16.2000.
    EXPECT_THAT(ComputeAreaTable(records, Defaults(1), arcs).rows,
                ElementsAre(Row{"No.", "底辺", "高さ", "面積"}, Row{"1", "5.00", "2.40", "12.0000"},
                            Row{"弓形", "弦16.00", "R32.50", "21.3999"}, Row{"弓形", "弦4.00", "R5.00", "-1.0000"},
                            Row{"", "", "合計", "32.3999"}, Row{"", "", "1/2", "16.2000"},
                            Row{"", "", "面積", "16.20  "}));
    const AreaTable t = ComputeAreaTable(records, Defaults(0), arcs);
    EXPECT_THAT(TextsAtX(t, 10100), ElementsAre("3.00", "合計", "面積"));
    // Seven rows of lines, then the column edges: the inner ones run down to the last arc row.
    EXPECT_EQ(t.lines[7 + 1].start.x, 1500);
    EXPECT_EQ(t.lines[7 + 1].end.y, -4 * 800.0);
}

TEST(ComputeAreaTable, TotalIsTheSumOfTheShownRows) {
    // Each row's area is 0.33334 and shows 0.3333; the unrounded sum would round to 0.6667.
    AreaTableSettings s = Defaults(0);
    // Six length digits keep 666.68 mm as 0.66668 m instead of 0.67.
    s.lengthDigits = 6;
    // The right triangle's area is 1000 × 666.68 / 2 = 333340 mm² = 0.33334 m².
    const double c = std::hypot(1000.0, 666.68);
    const AreaTable t =
        ComputeAreaTable({Line("1", 1000, 666.68, c), Line("2", 1000, 666.68, c)}, s);
    ASSERT_EQ(t.rows.size(), 5u);
    EXPECT_EQ(t.rows[1].back(), "0.3333");
    EXPECT_EQ(t.rows[2].back(), "0.3333");
    EXPECT_EQ(t.rows[3].back(), "0.6666");
    EXPECT_EQ(t.rows[4].back(), "0.67  ");
    // The final 0.67 is 0.6666 at two decimals.
    EXPECT_DOUBLE_EQ(t.area, 0.67);
}

// The flat 1-2-3 triangle shows 0.0000, and the total is the other triangle's 6.0000.
TEST(ComputeAreaTable, FlatTriangleShowsZeroAndAddsNothing) {
    const AreaTable t =
        ComputeAreaTable({Line("1", 1000, 2000, 3000), Line("2", 5000, 4000, 3000)}, Defaults(0));
    EXPECT_THAT(t.rows[1], ElementsAre("1", "1.00", "2.00", "3.00", "0.0000"));
    EXPECT_EQ(t.rows[3].back(), "6.0000");
}

TEST(ComputeAreaTable, FinalAreaPaddedOnlyWhenItHasFewerDecimals) {
    struct Case {
        int areaDigits;
        int finalDigits;
        const char* final;
    };
    // The final figure gets one space for each decimal it lacks against the area digits: 4 against
    // 2 gives two, 3 against 0 gives three after the bare "6", and none when it has as many or
    // more.
    const Case cases[] = {{4, 2, "6.00  "}, {2, 2, "6.00"}, {2, 4, "6.0000"}, {3, 0, "6   "}};
    for (const Case& c : cases) {
        AreaTableSettings s = Defaults(0);
        s.areaDigits = c.areaDigits;
        s.finalDigits = c.finalDigits;
        const AreaTable t = ComputeAreaTable({Line("1", 5000, 4000, 3000)}, s);
        EXPECT_EQ(t.rows.back().back(), c.final) << c.areaDigits << " / " << c.finalDigits;
    }
}

// 地積 stands under 面積 (and above 坪), from the area before the final rounding, which for
// base and height is half the sum and so has a decimal more than the rows.
TEST(ComputeAreaTable, RegisteredAreaRowUnderTheFinalArea) {
    // Two 3-4-5 triangles (sides ×2.83) of 48.0534 m²: sum 96.1068, rounded 96.11, cut off
    // 96.10; as base 14.15 and height 6.79, half the sum is 96.0785.
    const std::vector<AreaRecord> records = {Line("1", 14150, 11320, 8490), Line("2", 14150, 11320, 8490)};
    struct Case {
        int method;
        LandCategory category;
        bool tsubo;
        Row final, registered;
    };
    // The registered area is cut off, not rounded: to 96.10 for Residential and MineralSpring, to
    // whole metres (96) for Other, and to 96.07 from 96.0785 with base and height.
    const Case cases[] = {
        {0, LandCategory::Residential, false, {"", "", "", "面積", "96.11  "}, {"", "", "", "地積", "96.10  "}},
        {0, LandCategory::Other, false, {"", "", "", "面積", "96.11  "}, {"", "", "", "地積", "96    "}},
        {0, LandCategory::MineralSpring, true, {"", "", "", "面積", "96.11  "}, {"", "", "", "地積", "96.10  "}},
        {1, LandCategory::Other, false, {"", "", "面積", "96.08  "}, {"", "", "地積", "96    "}},
        {1, LandCategory::Residential, false, {"", "", "面積", "96.08  "}, {"", "", "地積", "96.07  "}},
    };
    for (const Case& c : cases) {
        AreaTableSettings s = Defaults(c.method);
        s.landCategory = c.category;
        s.tsuboRow = c.tsubo;
        const AreaTable t = ComputeAreaTable(records, s);
        SCOPED_TRACE(t.rows[1].back() + " method " + std::to_string(c.method));
        // 地積 is the last row, or the one above the 坪 row.
        const std::size_t registered = t.rows.size() - (c.tsubo ? 2 : 1);
        EXPECT_EQ(t.rows[registered - 1], c.final);
        EXPECT_EQ(t.rows[registered], c.registered);
        EXPECT_DOUBLE_EQ(t.area, c.method == 0 ? 96.11 : 96.08);
        if (c.tsubo) {
            EXPECT_EQ(t.rows.back()[3], "坪");
        }
        // One more row in the grid: the outer and the last inner edges reach it.
        EXPECT_EQ(t.lines.size(), t.rows.size() + 1 + t.rows[0].size() + 1);
        // The left edge spans every row.
        EXPECT_DOUBLE_EQ(Verticals(t).front().length, static_cast<double>(t.rows.size()) * s.rowHeight);
    }
}

TEST(ComputeAreaTable, KeepsTheGivenOrderAndNumberTexts) {
    // Rows keep the given order and the number texts are never parsed, even "3,a" and an empty
    // one.
    const AreaTable t = ComputeAreaTable(
        {Line("2", 5000, 4000, 3000), Line("3,a", 5000, 4000, 3000), Line("", 5000, 4000, 3000)},
        Defaults(0));
    EXPECT_EQ(t.rows[1][0], "2");
    EXPECT_EQ(t.rows[2][0], "3,a");
    EXPECT_EQ(t.rows[3][0], "");
    // Three 6 m² rows make 18.0000.
    EXPECT_EQ(t.rows[4].back(), "18.0000");
}

// With no records only the header and the two total rows remain.
TEST(ComputeAreaTable, NoRecordsStillGivesTheTotals) {
    const AreaTable t = ComputeAreaTable({}, Defaults(0));
    EXPECT_THAT(t.rows,
                ElementsAre(Row{"No.", "a", "b", "c", "面積"}, Row{"", "", "", "合計", "0.0000"},
                            Row{"", "", "", "面積", "0.00  "}));
}

}  // namespace
}  // namespace orvik
