// orvik --sheet: the options and the section's keys reach the title block, blank entries are
// warned of without refusing the sheet, and settings or sizes that cannot make one are named.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/cli/Arguments.h"
#include "app/cli/Orvik.h"
#include "cad/dxf/DxfFile.h"
#include "tests/app/cli/OrvikRun.h"
#include "tests/support/MissingTool.h"
#include "tests/support/PdfText.h"

namespace orvik::app::cli {
namespace {

namespace fs = std::filesystem;
using Set = std::pair<std::string, std::string>;

// Binary mode returns the bytes unchanged, including UTF-8 and CRLF; a file that cannot be opened
// gives an empty string.
std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The sheet tests' own fixture name over RunFolderTest's folder, lot and run helpers.
class SheetOption : public RunFolderTest {};

// --scale, --paper and --orientation map to Syukusyaku, Yousi and Muki, and the sheet section's
// --set keys join them in command-line order, with or without the = form; none of them land in
// sets or extensionSets.
TEST(SheetArguments, OptionsBecomeTheSectionsKeysInOrder) {
    const Options o = ParseArguments({"lot.dxf", "--sheet", "a.pdf", "--scale", "500", "--set", "Tiban=1番",
                                      "--paper=B4", "--orientation", "landscape", "--set=Sokuti=2024"});
    EXPECT_EQ(o.sheet, "a.pdf");
    EXPECT_EQ(o.sheetSets, (std::vector<Set>{{"Syukusyaku", "500"}, {"Tiban", "1番"}, {"Yousi", "B4"},
                                             {"Muki", "landscape"}, {"Sokuti", "2024"}}));
    EXPECT_TRUE(o.sets.empty());
    EXPECT_TRUE(o.extensionSets.empty());
    // The keys may be set without a sheet, as any setting no step uses.
    EXPECT_EQ(ParseArguments({"lot.dxf", "--set", "Sinseinin=山田"}).sheetSets, (std::vector<Set>{{"Sinseinin", "山田"}}));
}

// Each case adds one bad sheet argument to an otherwise sound run. Every case must exit with
// kExitUnusable, write a single line naming the reason, and write neither the DXF nor the sheet.
TEST_F(SheetOption, UnusableSheetArgumentsGiveOneLineAndStatusTwoAndWriteNothing) {
    struct Case {
        std::vector<std::string> args;
        std::string reason;
    };
    const Case cases[] = {
        {{"--sheet", "a.png"}, "ending in .pdf, .tif or .tiff"},
        {{"--sheet="}, "--sheet needs a file name"},
        {{"--sheet", "a.pdf", "--scale", "0"}, "--scale: "},
        {{"--sheet", "a.pdf", "--scale", "1/250"}, "--scale: "},
        {{"--sheet", "a.pdf", "--paper", "A5"}, "--paper: "},
        {{"--sheet", "a.pdf", "--orientation", "tate"}, "--orientation: "},
        {{"--scale", "500"}, "--scale is for the sheet"},
        {{"--sheet", "a.pdf", "--set", "Zahyoukei=20"}, "Zahyoukei"},
        {{"--sheet", "a.pdf", "--set", "Sokuti=2000"}, "Sokuti"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args{Lot(), "-o", P("out.dxf")};
        std::string joined;
        for (const std::string& a : c.args) {
            // Only a.pdf is mapped into the test folder so its absence can be checked there;
            // joined keeps the arguments as typed for failure messages.
            args.push_back(a == "a.pdf" ? P(a) : a);
            joined += a + " ";
        }
        const Outcome r = Orvik(args);
        EXPECT_EQ(r.status, kExitUnusable) << joined;
        EXPECT_NE(r.err.find(c.reason), std::string::npos) << joined << "→ " << r.err;
        // Exactly one newline means the refusal is one line, not one per problem.
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_FALSE(fs::exists(P("out.dxf"))) << joined;
        EXPECT_FALSE(fs::exists(P("a.pdf"))) << joined;
    }
}

TEST_F(SheetOption, TitleBlockFromTheSettingsFileTheSetsAndTheRunsCoordinateTable) {
    // The file gives Tibankuiki, Tiban=99番 and Sokuti=2011; --set then replaces Tiban with 123番4
    // and adds Zahyoukei=9.
    std::ofstream(P("settings.ini")) << "[Orvik_Sheet]\r\nTibankuiki=港区芝公園\r\nTiban=99番\r\nSokuti=2011\r\n";
    const Outcome r = Orvik({Lot(), "-o", P("out.dxf"), "--settings", P("settings.ini"), "--set", "Tiban=123番4",
                             "--set", "Zahyoukei=9", "--sheet", P("lot.pdf"), "--report", P("report.json"),
                             "座標求積", "9000,8000", "-12000,30000", "自動", "9000,8000", "作成", "24000,30000"});
    // ASSERT stops here so the report and sheet reads below do not run after a failed run.
    ASSERT_EQ(r.status, kExitOk) << r.err;
    EXPECT_NE(r.out.find("sheet: " + P("lot.pdf")), std::string::npos) << r.out;
    // Blank entries are named before the sheet is written; the run is not a failed one.
    EXPECT_NE(r.err.find("warning: the title block of " + P("lot.pdf") +
                         " has no 測量年月日, 作成年月日, 申請人, 作成者 (left blank)"),
              std::string::npos)
        << r.err;
    EXPECT_NE(ReadAll(P("report.json"))
                  .find("\"sheet\": {\"file\": \"" + P("lot.pdf") +
                        "\", \"written\": true, \"missing\": [\"測量年月日\", \"作成年月日\", \"申請人\", \"作成者\"]}"),
              std::string::npos)
        << ReadAll(P("report.json"));
    // The PDF header is checked before the pdftotext step, so the file is tested even where that
    // step is skipped.
    ASSERT_TRUE(ReadAll(P("lot.pdf")).starts_with("%PDF-"));
    if (!orvik::testing::HavePdfToText()) ORVIK_SKIP_WITHOUT("poppler-utils (pdftotext)");
    const std::string text = orvik::testing::PdfText(P("lot.pdf"));
    // No 地目: the block states the last table's 面積 (作成's) under that name; nothing is a 地積.
    for (const char* expected : {"港区芝公園", "123番4", "294.61 m²", "第IX系", "世界測地系（測地成果2011）", "1/250"}) {
        EXPECT_NE(text.find(expected), std::string::npos) << expected << " not in:\n" << text;
    }
    EXPECT_EQ(text.find("地積"), std::string::npos) << text;
    EXPECT_EQ(text.find("99番"), std::string::npos);  // --set comes after the file
}

// The lot's entries orvik-gui saved with the drawing come before the settings file's, after --set.
TEST_F(SheetOption, TheDrawingsLotEntriesComeBetweenTheSettingsFileAndTheSets) {
    cad::Drawing kept = cad::dxf::LoadDxf(Lot());
    // Entries are stored as one flat list of alternating key and value.
    kept.namedRecords["ORVIK_LOT"] = {"Tiban", "55番", "Sinseinin", "山田", "Sokuryoubi", "令和8年12月1日"};
    cad::dxf::SaveDxf(kept, P("kept.dxf"));
    // Tiban=99番 loses to the drawing's 55番, while Sakuseisya=佐藤, set nowhere else, comes through.
    std::ofstream(P("settings.ini")) << "[Orvik_Sheet]\r\nTiban=99番\r\nSakuseisya=佐藤\r\n";
    // --set Sinseinin=鈴木 replaces the drawing's 山田.
    const Outcome r = Orvik({P("kept.dxf"), "-o", P("out.dxf"), "--settings", P("settings.ini"), "--set",
                             "Sinseinin=鈴木", "--sheet", P("lot.pdf")});
    ASSERT_EQ(r.status, kExitOk) << r.err;
    // The warning lists only the entries that none of the three sources filled.
    EXPECT_NE(r.err.find("has no 地番区域, 地積, 平面直角座標系の番号, 測地成果, 作成年月日 (left blank)"), std::string::npos)
        << r.err;
    if (!orvik::testing::HavePdfToText()) ORVIK_SKIP_WITHOUT("poppler-utils (pdftotext)");
    const std::string text = orvik::testing::PdfText(P("lot.pdf"));
    for (const char* expected : {"55番", "鈴木", "令和8年12月1日", "佐藤"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << " not in:\n" << text;
    for (const char* overridden : {"99番", "山田"}) EXPECT_EQ(text.find(overridden), std::string::npos) << overridden;
}

// At 1/100 the drawing exceeds the paper. The run still saves out.dxf but no sheet, exits with
// kExitStepFailed, and the report records the sheet as not written.
TEST_F(SheetOption, ADrawingTooLargeForThePaperIsAFailedOutputBesideTheSavedDrawing) {
    const Outcome r = Orvik({Lot(), "-o", P("out.dxf"), "--sheet", P("lot.tif"), "--scale", "100", "--report",
                             P("report.json"), "自動", "9000,8000"});
    EXPECT_EQ(r.status, kExitStepFailed);
    EXPECT_NE(r.err.find("the drawing at 1/100 measures"), std::string::npos) << r.err;
    EXPECT_TRUE(fs::exists(P("out.dxf")));
    EXPECT_FALSE(fs::exists(P("lot.tif")));
    EXPECT_NE(ReadAll(P("report.json")).find("\"written\": false"), std::string::npos);
}

}  // namespace
}  // namespace orvik::app::cli
