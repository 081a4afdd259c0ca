// The sheet's section: its values over the defaults, refused values named, written only when
// they differ or the file holds them; the title block's entries and which are blank.
#include <gtest/gtest.h>

#include "app/SheetSettings.h"
#include "app/TitleBlockTexts.h"

namespace orvik::app {
namespace {

TEST(SheetSettings, ReadOverTheDefaults) {
    const SheetSettings defaults;
    EXPECT_EQ(defaults.scale, 250);
    EXPECT_EQ(defaults.paper, Paper::B4);
    EXPECT_EQ(defaults.orientation, Orientation::Auto);
    EXPECT_EQ(ReadSheetSettings(IniFile::FromBytes("")), defaults);
    // Empty values keep the default; the other sections do not count.
    EXPECT_EQ(ReadSheetSettings(IniFile::FromBytes("[Orvik_Sheet]\r\nYousi=\r\nZahyoukei=\r\n[Orvik_Ext]\r\nTiban=1\r\n")),
              defaults);

    const SheetSettings s = ReadSheetSettings(IniFile::FromBytes(
        "[Orvik_Sheet]\r\nSyukusyaku=500\r\nYousi=A4\r\nMuki=landscape\r\nTibankuiki=港区芝公園\r\nTiban=12番3\r\n"
        "Tiseki=100.05\r\nZahyoukei=19\r\nSokuti=2011\r\nSokuryoubi=令和8年1月5日\r\nSakuseisya=佐藤\r\n"
        "Sinseinin=山田\r\nSakuseibi=令和8年1月6日\r\n"));
    EXPECT_EQ(s.scale, 500);
    EXPECT_EQ(s.paper, Paper::A4);
    EXPECT_EQ(s.orientation, Orientation::Landscape);
    EXPECT_EQ(s.district, "港区芝公園");
    EXPECT_EQ(s.lotNumber, "12番3");
    EXPECT_EQ(s.area, "100.05");
    EXPECT_EQ(s.zone, 19);
    EXPECT_EQ(s.datum, 2011);
    EXPECT_EQ(s.surveyDate, "令和8年1月5日");
    EXPECT_EQ(s.author, "佐藤");
    EXPECT_EQ(s.applicant, "山田");
    EXPECT_EQ(s.madeDate, "令和8年1月6日");
}

TEST(SheetSettings, UnusableValuesAreRefusedNamingTheirKey) {
    struct Case {
        const char* line;
        const char* named;
    };
    const Case cases[] = {
        {"Syukusyaku=0", "Syukusyaku"},     {"Syukusyaku=1/250", "Syukusyaku"}, {"Syukusyaku=-250", "Syukusyaku"},
        {"Syukusyaku=250.5", "Syukusyaku"}, {"Syukusyaku=100001", "Syukusyaku"}, {"Yousi=A5", "Yousi"},
        {"Yousi=a4", "Yousi"},              {"Muki=tate", "Muki"},              {"Zahyoukei=0", "Zahyoukei"},
        {"Zahyoukei=20", "Zahyoukei"},      {"Zahyoukei=IX", "Zahyoukei"},      {"Sokuti=2000", "Sokuti"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        try {
            ReadSheetSettings(IniFile::FromBytes(std::string("[Orvik_Sheet]\r\n") + c.line + "\r\n"));
            ADD_FAILURE() << "accepted";
        } catch (const SheetSettingError& e) {
            EXPECT_NE(std::string(e.what()).find(c.named), std::string::npos) << e.what();
        }
    }
    EXPECT_EQ(ParseScale("1"), 1);
    EXPECT_EQ(ParseScale("100000"), 100000);
}

TEST(SheetSettings, OnlyKeysTheFileHoldsOrThatDifferFromTheDefaultAreWritten) {
    const std::string window = "[LT_Orvik]\r\nKeta1=2\r\n";
    IniFile untouched = IniFile::FromBytes(window);
    WriteSheetSettings(untouched, SheetSettings{});
    EXPECT_EQ(untouched.ToBytes(), window);

    SheetSettings changed;
    changed.paper = Paper::A3;
    changed.zone = 9;
    changed.applicant = "山田";
    IniFile ini = IniFile::FromBytes(window);
    WriteSheetSettings(ini, changed);
    EXPECT_EQ(ini.ToBytes(), window + "[Orvik_Sheet]\r\nYousi=A3\r\nZahyoukei=9\r\nSinseinin=山田\r\n");
    EXPECT_EQ(ReadSheetSettings(ini), changed);

    // A key the file holds is written back at its default too.
    WriteSheetSettings(ini, SheetSettings{});
    EXPECT_EQ(ini.ToBytes(), window + "[Orvik_Sheet]\r\nYousi=B4\r\nZahyoukei=\r\nSinseinin=\r\n");
    EXPECT_EQ(ReadSheetSettings(ini), SheetSettings{});
}

TEST(TitleBlockTexts, EntriesInOrderWithTheirPrintedForms) {
    SheetSettings s;
    s.scale = 500;
    s.zone = 9;
    s.datum = 2024;
    s.lotNumber = "123番4";
    const std::vector<TitleEntry> entries = TitleEntries(s, {});
    std::vector<std::string> captions;
    for (const TitleEntry& e : entries) captions.emplace_back(e.caption);
    EXPECT_EQ(captions, (std::vector<std::string>{"地番区域", "地番", "地積", "縮尺", "平面直角座標系の番号", "測地成果",
                                                  "測量年月日", "作成年月日", "申請人", "作成者"}));
    EXPECT_EQ(entries[1].text, "123番4");
    EXPECT_EQ(entries[3].text, "1/500");
    EXPECT_EQ(entries[4].text, "第IX系");
    EXPECT_EQ(entries[5].text, "世界測地系（測地成果2024）");
    EXPECT_EQ(MissingTitleEntries(entries),
              (std::vector<std::string>{"地番区域", "地積", "測量年月日", "作成年月日", "申請人", "作成者"}));

    for (auto [zone, text] : {std::pair{1, "第I系"}, std::pair{4, "第IV系"}, std::pair{14, "第XIV系"},
                              std::pair{19, "第XIX系"}}) {
        s.zone = zone;
        EXPECT_EQ(TitleEntries(s, {})[4].text, text);
    }
    // Blanks alone are blank.
    s.district = " \t";
    EXPECT_EQ(MissingTitleEntries(TitleEntries(s, {})).front(), "地番区域");
}

// A table of no body rows with these totals (label, value, decimals).
TableRecord Totals(TableKind kind, std::vector<std::tuple<std::string, double, int>> totals) {
    TableRecord table{kind, {{std::string("点名"), std::string("X"), std::string("Y"), std::string("Xn-1−Xn+1"),
                              std::string("倍面積")}},
                      0, ""};
    for (const auto& [label, value, decimals] : totals)
        table.rows.push_back({std::string(), std::string(), std::string(), label, TableNumber{value, decimals}});
    return table;
}

TEST(TitleBlockTexts, AreaIsTheSettingElseTheLastTableThatHasOne) {
    const TableRecord areaTable = Totals(TableKind::Area, {{"面積", 294.61, 2}});
    const TableRecord coordinates = Totals(TableKind::Coordinate, {{"面積", 294.51, 4}, {"地積", 294.51, 2}});
    const TableRecord later = Totals(TableKind::Coordinate, {{"地積", 55.99, 2}, {"地積", 55.98, 2}, {"坪", 16.93, 2}});
    EXPECT_EQ(AreaFromTables({}), "");
    EXPECT_EQ(AreaFromTables({areaTable}), "");  // 面積 is not 地積
    EXPECT_EQ(AreaFromTables({coordinates, areaTable}), "294.51");
    EXPECT_EQ(AreaFromTables({coordinates, later, areaTable}), "55.98");  // its last row 地積
    // As the table shows it: whole metres of a 地目 other than 宅地 stay whole.
    EXPECT_EQ(AreaFromTables({Totals(TableKind::Area, {{"地積", 300, 0}})}), "300");

    SheetSettings s;
    EXPECT_EQ(TitleEntries(s, {coordinates})[2].text, "294.51 m²");
    s.area = "300";
    EXPECT_EQ(TitleEntries(s, {coordinates})[2].text, "300 m²");
}

// Without a 地積 anywhere the entry is named 面積, so a plain area never passes for the
// registry's; a typed 地積 or a table's row 地積 keeps the name 地積.
TEST(TitleBlockTexts, AreaWithoutALandCategoryIsCalledMenseki) {
    const TableRecord plain = Totals(TableKind::Coordinate, {{"面積", 10, 2}});
    const TableRecord registered = Totals(TableKind::Coordinate, {{"地積", 9.99, 2}});
    struct Case {
        const char* name;
        std::vector<TableRecord> tables;
        std::string typed;
        std::string_view caption;
        std::string text;
    };
    const Case cases[] = {
        {"plain table", {plain}, "", "面積", "10.00 m²"},
        {"a 地積 before a plain table", {registered, plain}, "", "地積", "9.99 m²"},
        {"typed", {plain}, "12.34", "地積", "12.34 m²"},
        {"no table", {}, "", "地積", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SheetSettings s;
        s.area = c.typed;
        const TitleEntry entry = TitleEntries(s, c.tables)[2];
        EXPECT_EQ(entry.caption, c.caption);
        EXPECT_EQ(entry.text, c.text);
    }
}

// Every entry given, 作成者 too.
SheetSettings ExampleLot() {
    SheetSettings lot;
    lot.district = "中央";
    lot.lotNumber = "123番4";
    lot.area = "294.61";
    lot.zone = 9;
    lot.datum = 2024;
    lot.surveyDate = "令和8年12月1日";
    lot.applicant = "山田";
    lot.madeDate = "令和8年12月17日";
    lot.author = "別人";
    return lot;
}

// The page and 作成者 come from the first, everything about the lot from the second.
TEST(SheetSettings, LotEntriesAreAllButThePageAndTheAuthor) {
    SheetSettings page;
    page.scale = 500;
    page.paper = Paper::B4;
    page.orientation = Orientation::Landscape;
    page.author = "佐藤";
    page.lotNumber = "1番";
    const SheetSettings lot = ExampleLot();
    SheetSettings expected = lot;
    expected.scale = 500;
    expected.paper = Paper::B4;
    expected.orientation = Orientation::Landscape;
    expected.author = "佐藤";
    EXPECT_EQ(WithLotEntries(page, lot), expected);
    EXPECT_EQ(WithLotEntries(page, SheetSettings{}).lotNumber, "");
}

// The texts a drawing keeps: the lot's entries alone, by the section's keys, read back whole; a
// key of the page or 作成者, an unknown key or a value the sheet cannot use gives nothing.
TEST(SheetSettings, LotEntriesAsTextsComeBackWhole) {
    SheetSettings lot = ExampleLot();
    lot.scale = 500;
    lot.surveyDate.clear();
    const std::vector<std::string> texts = LotEntryTexts(lot);
    EXPECT_EQ(texts, (std::vector<std::string>{"Tibankuiki", "中央", "Tiban", "123番4", "Tiseki", "294.61", "Zahyoukei",
                                               "9", "Sokuti", "2024", "Sinseinin", "山田", "Sakuseibi",
                                               "令和8年12月17日"}));
    SheetSettings page;
    page.paper = Paper::A3;
    EXPECT_EQ(WithLotEntryTexts(page, texts), WithLotEntries(page, lot));
    EXPECT_TRUE(LotEntryTexts(SheetSettings{}).empty());

    const SheetSettings odd = WithLotEntryTexts(
        page, {"Syukusyaku", "100", "Sakuseisya", "誰か", "Zahyoukei", "20", "Sokuti", "2000", "Nanika", "1", "Tiban", "5"});
    SheetSettings expected = page;
    expected.lotNumber = "5";
    EXPECT_EQ(odd, expected);
}

}  // namespace
}  // namespace orvik::app
