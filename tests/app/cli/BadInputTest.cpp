// Bad input to the command line: settings the steps would fail on quietly are refused before
// the first step, damaged area records are named, and a folder is not taken for a drawing.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "app/cli/Orvik.h"
#include "tests/app/cli/OrvikRun.h"
#include "cad/Drawing.h"
#include "cad/dxf/DxfFile.h"

namespace orvik::app::cli {
namespace {

namespace fs = std::filesystem;

class BadInput : public RunFolderTest {};

struct SettingCase {
    const char* name;
    std::string set;       // --set KEY=VALUE
    std::string step;      // the step that uses it, with its answers
    std::string named;     // what the message names
};

TEST_F(BadInput, SettingsAStepCannotUseAreRefusedBeforeAnyStep) {
    const std::vector<SettingCase> cases{
        {"NegativeHeight", "M_Taka1=-300", "自動", "M_Taka1=-300"},
        {"HeightNotANumber", "M_Taka1=abc", "自動", "M_Taka1=abc"},
        {"ZeroHeight", "M_Taka1=0", "length", "M_Taka1=0"},
        {"NaNNumberHeight", "N_Taka1=nan", "自動", "N_Taka1=nan"},
        {"NegativeRadius", "Hankei1=-500", "group", "Hankei1=-500"},
        {"InfiniteArrow", "Yajirusi=1e999", "move-number", "Yajirusi=1e999"},
        {"EmptyLayer", "M_Layer=", "作成", "M_Layer="},
        {"ForbiddenCharacters", "H_Layer=<>", "分割", "H_Layer=<>"},
        {"LongLayer", "T_Layer=" + std::string(256, 'L'), "自動", "T_Layer=LLLL"},
        // Lengths beyond 1e12 drawing units would overflow the coordinates they make.
        {"HugeRowHeight", "G_Taka=1e308", "作成", "G_Taka=1e308: must be at most 1e12"},
        {"HugeNumberHeight", "N_Taka1=1e13", "自動", "N_Taka1=1e13: must be at most 1e12"},
        {"HugeWidth", "Haba1=1500,1e308,3000,3000,4500", "作成", "Haba1=1500,1e308,3000,3000,4500: each width"},
        {"WidthNotANumber", "Haba1=1500,x,3000,3000,4500", "作成", "Haba1=1500,x"},
        {"HugeCoordinateWidth", "Haba3=1500,3500,3500,3500,1e20", "座標求積", "Haba3=1500,3500,3500,3500,1e20: each"},
        {"HugeSide", "A_Hen=1e300", "baseline", "A_Hen=1e300: must be at most 1e12"},
        {"SideNotANumber", "B_Hen=b", "baseline", "B_Hen=b: not a number"},
        // A line break is refused whatever the steps.
        {"LineBreak", "M_Layer=A\rB", "max", "M_Layer=A?B"},
        {"LineBreakInAnExtensionValue", "Haba3=1\n2", "max", "Haba3=1?2"},
    };
    for (const SettingCase& c : cases) {
        const Outcome r = Orvik({"-o", P("out.dxf"), "--set", c.set, Lot(), c.step, "1,1"});
        EXPECT_EQ(r.status, kExitUnusable) << c.name << ": " << r.err;
        EXPECT_NE(r.err.find(c.named), std::string::npos) << c.name << ": " << r.err;
        EXPECT_FALSE(fs::exists(P("out.dxf"))) << c.name;
    }
}

TEST_F(BadInput, ASettingNoStepUsesIsNotRefused) {
    const Outcome r = Orvik({"-o", P("out.dxf"), "--set", "Kakudo=abc", Lot(), "自動", "9000,8000"});
    EXPECT_EQ(r.status, kExitOk) << r.err;
}

TEST_F(BadInput, ANumberThatCannotAdvanceStopsTheStep) {
    const Outcome r = Orvik({"-o", P("out.dxf"), "--number", "1000", Lot(), "自動", "9000,8000"});
    EXPECT_EQ(r.status, kExitStepFailed);
    EXPECT_NE(r.err.find("1000を超える"), std::string::npos) << r.err;
    int thousands = 0;
    for (const cad::Entity& e : cad::dxf::LoadDxf(P("out.dxf")).entities) {
        const auto* text = std::get_if<cad::TextGeom>(&e.geometry);
        thousands += !e.erased && text && text->text == "1000";
    }
    EXPECT_EQ(thousands, 1);
}

TEST_F(BadInput, AnOutputBesideASavedDrawingThatFailsIsAFailedRun) {
    const Outcome r = Orvik({"-o", P("out.dxf"), "--report", P("missing/report.json"), Lot(), "max"});
    EXPECT_EQ(r.status, kExitStepFailed) << r.err;
    EXPECT_NE(r.err.find("report.json"), std::string::npos) << r.err;
    EXPECT_TRUE(fs::exists(P("out.dxf")));
}

TEST_F(BadInput, AFolderIsNotADrawing) {
    const Outcome r = Orvik({"-o", P("out.dxf"), dir_.string(), "自動", "1,1"});
    EXPECT_EQ(r.status, kExitUnusable);
    EXPECT_NE(r.err.find("is a folder"), std::string::npos) << r.err;
}

// A number text on the drawing with the given extended data of the area record.
void AddNumber(cad::Drawing& d, const std::string& number, std::vector<cad::XDataItem> items) {
    cad::Entity& text = cad::AddText(d, number, {1000.0 * d.entities.size(), 0, 0}, 400);
    text.xdata.push_back({"LT_ORVIK", std::move(items)});
}

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Records a table cannot take as they are: the faults that leave a record out of the table and
// those that keep its row but question its number, each named with its reason in the message,
// the cross-check line and the report; the run fails and the table holds the other rows.
TEST_F(BadInput, MalformedRecordsAreNamedAndTheTableHoldsTheOthers) {
    using Sides = std::vector<double>;
    using Items = std::vector<cad::XDataItem>;
    const Items sound{{1010, Sides{3000, 4000, 5000}}};
    struct Record {
        std::string number;
        Items items;
        std::string reason;  // empty: no fault
        bool inTable;
    };
    const std::vector<Record> records{
        {"1", sound, "", true},
        {"2", {}, "辺の長さがありません", false},
        {"3", {{1000, std::string("3000,4000,5000")}}, "辺の長さが点ではありません", false},
        {"4", {{1040, 3000.0}, {1040, 4000.0}, {1040, 5000.0}}, "辺の長さが点ではありません", false},
        {"5", {{1010, Sides{-3000, 4000, 5000}}}, "辺の長さが0以下です", false},
        {"6", {{1010, Sides{3000, 0, 5000}}}, "辺の長さが0以下です", false},
        {"7", {{1010, Sides{1e300, 1e300, 1e300}}}, "辺の長さが大きすぎます", false},
        {"8", {{1010, Sides{1000, 1000, 10000}}}, "辺の長さが三角形になりません", false},
        {"9", {{1010, Sides{3000, 4000, 5000}}, {1010, Sides{1, 1, 1}}}, "辺の長さの点が2つあります", false},
        // A flat triangle is a triangle of area 0, not a fault.
        {"10", {{1010, Sides{1000, 1000, 2000}}}, "", true},
        // The same number twice, named once at its first row in the table's order.
        {"11", sound, "", true},
        {"011", sound, "同じ番号が2行あります", true},
        {"", sound, "番号がありません", true},
    };
    cad::Drawing d;
    for (const Record& r : records) AddNumber(d, r.number, r.items);
    cad::dxf::SaveDxf(d, P("records.dxf"));

    const Outcome r = Orvik({"-o", P("out.dxf"), "--table-csv", P("table.csv"), "--report", P("report.json"),
                             P("records.dxf"), "作成", "0,10000"});
    EXPECT_EQ(r.status, kExitStepFailed) << r.err;
    const std::string report = ReadText(P("report.json"));
    const std::string csv = ReadText(P("table.csv"));
    for (const Record& rec : records) {
        const std::string named = "「" + rec.number + "」" + rec.reason;
        const std::string row = "\n" + (rec.number.empty() ? "" : rec.number + ",");
        if (rec.reason.empty()) {
            EXPECT_EQ(r.err.find("「" + rec.number + "」"), std::string::npos) << rec.number << r.err;
        } else {
            EXPECT_NE(r.err.find(named), std::string::npos) << rec.number << r.err;
            EXPECT_NE(r.out.find(named), std::string::npos) << rec.number << " on the cross-check: " << r.out;
            EXPECT_NE(report.find("{\"number\": \"" + rec.number + "\", \"reason\": \"" + rec.reason +
                                  "\", \"in_table\": " + (rec.inTable ? "true" : "false")),
                      std::string::npos)
                << rec.number << report;
        }
        EXPECT_EQ(csv.find(row) != std::string::npos, rec.inTable) << rec.number << csv;
    }
    EXPECT_NE(r.out.find("（除外：「2」"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("（番号：「」"), std::string::npos) << r.out;
    EXPECT_TRUE(fs::exists(P("out.dxf")));
}

}  // namespace
}  // namespace orvik::app::cli
