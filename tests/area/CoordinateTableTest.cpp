// 座標求積表 as values: the points' order and names, survey axes, and every row from the texts
// shown above it.
#include <gtest/gtest.h>

#include <optional>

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
          {"", "", "", "面積", "100.0000"},
          {"", "", "", "地積", "100.00"}}},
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
          {"", "", "", "面積", "256.0000"},
          {"", "", "", "地積", "256.00"}}},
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

// With a 地目 the last row 地積 is the registry's: half the sum cut off, never rounded up.
TEST(CoordinateTable, RegisteredAreaTakesThePlaceOfTheFinalRounding) {
    // 10.016 × 9.99 m = 100.05984 m²: 面積 100.0598, rounded 100.06, cut off 100.05.
    const auto points = SurveyPoints(Metres({{0, 0}, {10.016, 0}, {10.016, 9.99}, {0, 9.99}}), 1000);
    const auto widths = ReadCoordinateTableWidths("1500,3500,3500,3500,4500");
    struct Case {
        std::optional<LandCategory> category;
        const char* registered;
    };
    const Case cases[] = {{std::nullopt, "100.06"}, {LandCategory::Residential, "100.05"}, {LandCategory::Other, "100"}};
    for (const Case& c : cases) {
        AreaTableSettings s = Defaults();
        s.landCategory = c.category;
        const AreaTable table = ComputeCoordinateTable(points, s, widths);
        ASSERT_EQ(table.rows[table.rows.size() - 2][3], "面積");
        EXPECT_EQ(table.rows.back(), (std::vector<std::string>{"", "", "", "地積", c.registered}));
    }
    // 9.9974 m² stays at its hundredths for every 地目; 四捨 would make it 10.00.
    const auto small = SurveyPoints(Metres({{0, 0}, {3.226, 0}, {3.226, 3.099}, {0, 3.099}}), 1000);
    AreaTableSettings s = Defaults();
    s.landCategory = LandCategory::Other;
    const AreaTable table = ComputeCoordinateTable(small, s, widths);
    ASSERT_EQ(table.rows[table.rows.size() - 2][4], "9.9974");
    EXPECT_EQ(table.rows.back()[4], "9.99");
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
    const Rows tail(table.rows.end() - 4, table.rows.end());
    EXPECT_EQ(tail, (Rows{{"弓形", "弦10.000", "R5.000", "K1-K2", "78.5398"},
                          {"", "", "", "倍面積", "278.5398"},
                          {"", "", "", "面積", "139.2699"},
                          {"", "", "", "地積", "139.27"}}));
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
