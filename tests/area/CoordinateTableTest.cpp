// 座標求積表 as values: the points' order and names, survey axes, and every row from the texts
// shown above it.
#include <gtest/gtest.h>

#include <optional>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "area/CoordinateTable.h"
#include "settings/ToolSettings.h"

namespace orvik {
namespace {

using Rows = std::vector<std::vector<std::string>>;

AreaTableSettings Defaults() { return ReadAreaTableSettings(settings::ToolSettings{}); }

std::vector<TAcadPoint> Metres(std::initializer_list<std::array<double, 2>> xy) {
    std::vector<TAcadPoint> v;
    for (const auto& p : xy) v.push_back({p[0] * 1000, p[1] * 1000, 0});
    return v;
}

TEST(SurveyPoints, ClockwiseFromTheTopLeftInSurveyAxes) {
    struct Case {
        const char* name;
        std::vector<TAcadPoint> outline;
    };
    const Case cases[] = {
        {"counter-clockwise", Metres({{0, 0}, {10, 0}, {10, 10}, {0, 10}})},
        {"clockwise", Metres({{10, 10}, {10, 0}, {0, 0}, {0, 10}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<SurveyPoint> p = SurveyPoints(c.outline, 1000);
        ASSERT_EQ(p.size(), 4u);
        const double expected[4][2] = {{10, 0}, {10, 10}, {0, 10}, {0, 0}};  // X north, Y east
        for (std::size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(p[i].name, "K" + std::to_string(i + 1));
            EXPECT_DOUBLE_EQ(p[i].x, expected[i][0]) << i;
            EXPECT_DOUBLE_EQ(p[i].y, expected[i][1]) << i;
        }
    }
    EXPECT_TRUE(SurveyPoints({}, 1000).empty());
}

TEST(CoordinateTable, RowsOfASquareAndAnLShape) {
    struct Case {
        const char* name;
        std::vector<TAcadPoint> outline;
        Rows expected;
    };
    const Case cases[] = {
        {"square 10 m",
         Metres({{0, 0}, {10, 0}, {10, 10}, {0, 10}}),
         {{"点名", "X", "Y", "Xn-1−Xn+1", "倍面積"},
          {"K1", "10.000", "0.000", "-10.000", "0.0000"},
          {"K2", "10.000", "10.000", "10.000", "100.0000"},
          {"K3", "0.000", "10.000", "10.000", "100.0000"},
          {"K4", "0.000", "0.000", "-10.000", "0.0000"},
          {"", "", "", "倍面積", "200.0000"},
          {"", "", "", "面積", "100.00"}}},
        // Arms 8 m wide: 256 m²; the top at 20.0004 m is shown, and counted, as 20.000.
        {"L-shape",
         Metres({{0, 0}, {20, 0}, {20, 8}, {8, 8}, {8, 20.0004}, {0, 20.0004}}),
         {{"点名", "X", "Y", "Xn-1−Xn+1", "倍面積"},
          {"K1", "20.000", "0.000", "-20.000", "0.0000"},
          {"K2", "20.000", "8.000", "12.000", "96.0000"},
          {"K3", "8.000", "8.000", "12.000", "96.0000"},
          {"K4", "8.000", "20.000", "8.000", "160.0000"},
          {"K5", "0.000", "20.000", "8.000", "160.0000"},
          {"K6", "0.000", "0.000", "-20.000", "0.0000"},
          {"", "", "", "倍面積", "512.0000"},
          {"", "", "", "面積", "256.00"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const AreaTable table = ComputeCoordinateTable(SurveyPoints(c.outline, 1000), Defaults(),
                                                       ReadCoordinateTableWidths("1500,3500,3500,3500,4500"));
        EXPECT_EQ(table.rows, c.expected);
        // Every cell but the empty ones of the total rows is drawn; the lines close the grid.
        std::size_t cells = 0;
        for (const auto& row : table.rows) {
            for (const auto& cell : row) cells += !cell.empty();
        }
        EXPECT_EQ(table.texts.size(), cells);
        EXPECT_EQ(table.lines.size(), c.expected.size() + 1 + 6);
    }
}

// With a 地目 the last row 地積 is the registry's: the exact half sum cut off, never rounded up;
// without one the last row is 面積 at the final digits.
TEST(CoordinateTable, LastRowIsTheRegistryValueOnlyWithALandCategory) {
    // 10.016 × 9.99 m = 100.05984 m²: 面積 100.0598, rounded 100.06, cut off 100.05.
    const auto points = SurveyPoints(Metres({{0, 0}, {10.016, 0}, {10.016, 9.99}, {0, 9.99}}), 1000);
    const auto widths = ReadCoordinateTableWidths("1500,3500,3500,3500,4500");
    struct Case {
        std::optional<LandCategory> category;
        Rows totals;
    };
    const Case cases[] = {
        {std::nullopt, {{"", "", "", "倍面積", "200.1197"}, {"", "", "", "面積", "100.06"}}},
        {LandCategory::Residential,
         {{"", "", "", "倍面積", "200.1197"}, {"", "", "", "面積", "100.0598"}, {"", "", "", "地積", "100.05"}}},
        {LandCategory::Other,
         {{"", "", "", "倍面積", "200.1197"}, {"", "", "", "面積", "100.0598"}, {"", "", "", "地積", "100"}}},
    };
    for (const Case& c : cases) {
        AreaTableSettings s = Defaults();
        s.landCategory = c.category;
        const AreaTable table = ComputeCoordinateTable(points, s, widths);
        EXPECT_EQ(Rows(table.rows.end() - static_cast<std::ptrdiff_t>(c.totals.size()), table.rows.end()), c.totals);
        EXPECT_EQ(table.lines.size(), table.rows.size() + 1 + 6);
    }
}

// The rows show 倍面積 rounded, the total is exact: where the shown rows do not add up to it,
// a note under the table says so and gives their sum; the typed record carries it too.
TEST(CoordinateTable, ATotalThatIsNotItsRowsSumSaysSo) {
    // 10.016 × 9.99 m: two rows of 100.05984, shown 100.0598 each (sum 200.1196), total 200.1197.
    const auto points = SurveyPoints(Metres({{0, 0}, {10.016, 0}, {10.016, 9.99}, {0, 9.99}}), 1000);
    const auto widths = ReadCoordinateTableWidths("1500,3500,3500,3500,4500");
    struct Case {
        int areaDigits;
        std::string note;
    };
    const Case cases[] = {
        {4, "※倍面積は座標から直接求めた値（各行の倍面積の計は 200.1196）"},
        {6, ""},  // every digit of the products shown: the rows add up
        {2, ""},  // 100.06 twice is 200.12, as is the total
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.areaDigits);
        AreaTableSettings s = Defaults();
        s.areaDigits = c.areaDigits;
        const AreaTable table = ComputeCoordinateTable(points, s, widths);
        EXPECT_EQ(table.note, c.note);
        EXPECT_EQ(TypedTable(table).note, c.note);
        const auto drawn = std::find_if(table.texts.begin(), table.texts.end(),
                                        [&](const TableText& t) { return t.text == table.note; });
        EXPECT_EQ(drawn != table.texts.end(), !c.note.empty());
        if (drawn == table.texts.end()) continue;
        // Under the bottom line, from the table's left edge.
        EXPECT_EQ(drawn->at.x, 0);
        EXPECT_LT(drawn->at.y, -static_cast<double>(table.rows.size()) * s.rowHeight);
    }
}

// An outline given in millimetres of the drawing (scale divisor 1000: survey metres).
std::vector<TAcadPoint> Millimetres(std::initializer_list<std::array<double, 2>> xy) {
    std::vector<TAcadPoint> v;
    for (const auto& p : xy) v.push_back({p[0], p[1], 0});
    return v;
}

// 地積 comes from the exact area of the coordinates as shown, whatever the area digits and
// their rounding: summing rounded 倍面積 rows went one step too high at these boundaries. The
// areas are exact by hand: a w × h rectangle, or the triangle (0,0) (p,q) (r,s) of twice the
// area p·s − q·r (mm², coordinates in mm).
TEST(CoordinateTable, RegistryValueComesFromTheExactAreaAtEveryDisplaySetting) {
    struct Case {
        const char* name;
        std::vector<TAcadPoint> outline;
        LandCategory category;
        const char* registered;
    };
    const Case cases[] = {
        // 9999 × 10002 mm² = 100.009998 m².
        {"宅地 100.009998", Millimetres({{0, 0}, {9999, 0}, {9999, 10002}, {0, 10002}}), LandCategory::Residential,
         "100.00"},
        // The same far from the origin, where doubles keep fewer of its digits.
        {"宅地 100.009998 at survey coordinates",
         Millimetres({{-35432101, -12345678}, {-35422102, -12345678}, {-35422102, -12335676}, {-35432101, -12335676}}),
         LandCategory::Residential, "100.00"},
        // 5000·4000 − 1·1 = 19999999 mm²: 9.9999995 m².
        {"9.9999995", Millimetres({{0, 0}, {5000, 1}, {1, 4000}}), LandCategory::Residential, "9.99"},
        {"9.9999995 山林", Millimetres({{0, 0}, {5000, 1}, {1, 4000}}), LandCategory::Other, "9.99"},
        // 5000·4400 − 1 = 21999999: 10.9999995 m².
        {"山林 10.9999995", Millimetres({{0, 0}, {5000, 1}, {1, 4400}}), LandCategory::Other, "10"},
        {"宅地 10.9999995", Millimetres({{0, 0}, {5000, 1}, {1, 4400}}), LandCategory::Residential, "10.99"},
        // 500000·400000 − 1: 99999.9999995 m².
        {"山林 99999.9999995", Millimetres({{0, 0}, {500000, 1}, {1, 400000}}), LandCategory::Other, "99999"},
        {"鉱泉地 99999.9999995", Millimetres({{0, 0}, {500000, 1}, {1, 400000}}), LandCategory::MineralSpring,
         "99999.99"},
        // 4000 × 2500: exactly 10 m² does not exceed 10 m²; 5000·4000 + 1 (10.0000005) does.
        {"山林 10", Millimetres({{0, 0}, {4000, 0}, {4000, 2500}, {0, 2500}}), LandCategory::Other, "10.00"},
        {"山林 10.0000005", Millimetres({{0, 0}, {5000, -1}, {1, 4000}}), LandCategory::Other, "10"},
        // 10001·20000 − 1: 100.0099995 m².
        {"宅地 100.0099995", Millimetres({{0, 0}, {10001, 1}, {1, 20000}}), LandCategory::Residential, "100.00"},
    };
    const auto widths = ReadCoordinateTableWidths("1500,3500,3500,3500,4500");
    for (const Case& c : cases) {
        for (int digits = 0; digits <= 6; ++digits) {
            for (int rounding = 0; rounding <= 2; ++rounding) {
                SCOPED_TRACE(std::string(c.name) + ", " + std::to_string(digits) + " area digits, rounding " +
                             std::to_string(rounding));
                AreaTableSettings s = Defaults();
                s.landCategory = c.category;
                s.areaDigits = digits;
                s.areaRounding = rounding;
                s.finalDigits = digits;
                s.finalRounding = rounding;
                const AreaTable table = ComputeCoordinateTable(SurveyPoints(c.outline, 1000), s, widths);
                EXPECT_EQ(table.rows.back(), (std::vector<std::string>{"", "", "", "地積", c.registered}));
            }
        }
    }
}

// Without a 地目 the final 面積 is rounded from the exact area too: 10.004999 m² (the triangle
// 5000·4002 − 1·2 = 20009998 mm²) is 10.00, where rounded rows gave 10.01.
TEST(CoordinateTable, FinalAreaWithoutALandCategoryIsRoundedFromTheExactArea) {
    const AreaTable table = ComputeCoordinateTable(SurveyPoints(Millimetres({{0, 0}, {5000, 1}, {2, 4002}}), 1000),
                                                   Defaults(), ReadCoordinateTableWidths("1500,3500,3500,3500,4500"));
    EXPECT_EQ(table.rows.back(), (std::vector<std::string>{"", "", "", "面積", "10.00"}));
    EXPECT_DOUBLE_EQ(table.area, 10.00);
}

// Each arc side adds its row 弓形 before the totals, its doubled segment in 倍面積: + bulging out
// of the lot, − bulging in.
TEST(CoordinateTable, ArcRowsCountTheirSegments) {
    const std::vector<TAcadPoint> square = Metres({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    const std::vector<SurveyPoint> points = SurveyPoints(square, 1000);
    const std::vector<double> widths = ReadCoordinateTableWidths("1500,3500,3500,3500,4500");
    // A half circle over the north side (K1–K2 in survey order), out of the lot.
    const std::vector<CoordinateArc> out = CoordinateArcs(square, std::vector<double>{0, 0, 1, 0}, points, 1000);
    ASSERT_EQ(out.size(), 1u);
    const AreaTable table = ComputeCoordinateTable(points, Defaults(), widths, out);
    const Rows tail(table.rows.end() - 3, table.rows.end());
    EXPECT_EQ(tail, (Rows{{"弓形", "弦10.000", "R5.000", "K1-K2", "78.5398"},
                          {"", "", "", "倍面積", "278.5398"},
                          {"", "", "", "面積", "139.27"}}));
    // With a 地目 the 地積 covers the segment: 100 + 12.5π = 139.2699… m².
    AreaTableSettings residential = Defaults();
    residential.landCategory = LandCategory::Residential;
    EXPECT_EQ(ComputeCoordinateTable(points, residential, widths, out).rows.back()[4], "139.26");
    EXPECT_EQ(table.lines.size(), table.rows.size() + 1 + 6);
    // A shallow arc into the lot on the east side takes its segment away.
    const double theta = 4 * std::atan(0.2), r = 5 / std::sin(theta / 2);
    const std::vector<CoordinateArc> in = CoordinateArcs(square, std::vector<double>{0, -0.2, 0, 0}, points, 1000);
    ASSERT_EQ(in.size(), 1u);
    EXPECT_NEAR(in[0].area, -r * r / 2 * (theta - std::sin(theta)), 1e-9);
    EXPECT_NEAR(in[0].radius, r, 1e-9);
    EXPECT_EQ(in[0].from + "-" + in[0].to, "K2-K3");
    // The same arcs whichever way the outline runs.
    const std::vector<TAcadPoint> clockwise(square.rbegin(), square.rend());
    const std::vector<CoordinateArc> again =
        CoordinateArcs(clockwise, std::vector<double>{0, -1, 0, 0}, SurveyPoints(clockwise, 1000), 1000);
    ASSERT_EQ(again.size(), 1u);
    EXPECT_NEAR(again[0].area, out[0].area, 1e-9);
}

TEST(CoordinateTable, WidthsComeFromTheirOwnSetting) {
    struct Case {
        const char* text;
        std::vector<double> widths;  // empty: refused
    };
    const Case cases[] = {
        {"1500,3500,3500,3500,4500", {1500, 3500, 3500, 3500, 4500}},
        {"1000,2000.5,2000,2000,3000", {1000, 2000.5, 2000, 2000, 3000}},
        {"1500,3500,3500,3500", {}},
        {"1500,3500,3500,3500,4500,100", {}},
        {"1500,3500,x,3500,4500", {}},
        {"1500,3500,0,3500,4500", {}},
        {"", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        if (c.widths.empty()) {
            EXPECT_THROW(ReadCoordinateTableWidths(c.text), AreaTableSettingsError);
        } else {
            EXPECT_EQ(ReadCoordinateTableWidths(c.text), c.widths);
        }
    }
    // The grid's last vertical line stands at the sum of the widths; the texts of a column end
    // half a row height inside its right edge.
    const std::vector<double> widths{1000, 2000, 2500, 3000, 4000};
    const AreaTable table =
        ComputeCoordinateTable(SurveyPoints(Metres({{0, 0}, {10, 0}, {10, 10}, {0, 10}}), 1000), Defaults(), widths);
    EXPECT_DOUBLE_EQ(table.lines.back().start.x, 12500);
    EXPECT_DOUBLE_EQ(table.texts.back().at.x, 12500 - Defaults().rowHeight / 2);
}

}  // namespace
}  // namespace orvik
