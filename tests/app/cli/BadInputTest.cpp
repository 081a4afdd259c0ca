// Bad input to the command line: settings the steps would fail on quietly are refused before
// the first step, damaged area records are named, and a folder is not taken for a drawing.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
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

TEST_F(BadInput, DamagedRecordsAreSkippedAndNamedAfterTheTable) {
    using Sides = std::vector<double>;
    cad::Drawing d;
    AddNumber(d, "1", {{1010, Sides{3000, 4000, 5000}}});
    AddNumber(d, "2", {});
    AddNumber(d, "3", {{1000, std::string("3000,4000,5000")}});
    AddNumber(d, "4", {{1040, 3000.0}, {1040, 4000.0}, {1040, 5000.0}});
    AddNumber(d, "5", {{1010, Sides{-3000, 4000, 5000}}});
    AddNumber(d, "6", {{1010, Sides{3000, 0, 5000}}});
    AddNumber(d, "7", {{1010, Sides{1e300, 1e300, 1e300}}});
    cad::dxf::SaveDxf(d, P("records.dxf"));

    const Outcome r = Orvik({"-o", P("out.dxf"), "--table-csv", P("table.csv"), P("records.dxf"), "作成", "0,10000"});
    EXPECT_EQ(r.status, kExitStepFailed) << r.err;
    const std::vector<std::pair<std::string, std::string>> named{
        {"「2」", "辺の長さがありません"},   {"「3」", "辺の長さが点ではありません"},
        {"「4」", "辺の長さが点ではありません"}, {"「5」", "辺の長さが0以下です"},
        {"「6」", "辺の長さが0以下です"},     {"「7」", "辺の長さが大きすぎます"},
    };
    for (const auto& [number, why] : named) EXPECT_NE(r.err.find(number + why), std::string::npos) << number << r.err;
    EXPECT_EQ(r.err.find("「1」"), std::string::npos) << r.err;
    // The table holds the sound record.
    EXPECT_TRUE(fs::exists(P("table.csv")));
    EXPECT_TRUE(fs::exists(P("out.dxf")));
}

}  // namespace
}  // namespace orvik::app::cli
