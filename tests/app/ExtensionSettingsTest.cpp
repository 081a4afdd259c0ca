// The additions' settings: their own section, flags read and written as 0 and 1, the width
// list as typed, the window's section left as it was.
#include <gtest/gtest.h>

#include "app/SettingsFile.h"
#include "settings/SettingKeys.h"

namespace orvik::app {
namespace {

// The settings as a file's sections give them to a window that had other values before.
settings::ToolSettings ReadInto(const std::string& file) {
    settings::ToolSettings s;
    s.widestSplit = s.tsuboRow = s.arcRows = true;
    s.coordinateWidths = "9,9,9,9,9";
    s.landCategory = 2;
    s.boundaryLengths = false;
    ReadToolSection(IniFile::FromBytes(file), settings::kExtensionSection, s);
    return s;
}

TEST(ExtensionSettings, DefaultsUnlessTheirOwnSectionSaysOtherwise) {
    struct Case {
        const char* file;
        bool widestSplit;
        bool tsuboRow;
        std::string widths;
        int landCategory = 0;
        bool boundaryLengths = true;
    };
    const std::string defaultWidths(settings::kCoordinateWidthsDefault);
    const Case cases[] = {
        {"", false, false, defaultWidths},
        {"[Orvik_Ext]\r\nBunkatu=1\r\n", true, false, defaultWidths},
        {"[Orvik_Ext]\r\nTsubo=1\r\nBunkatu=0\r\n", false, true, defaultWidths},
        {"[Orvik_Ext]\r\nTsubo=\r\n", false, false, defaultWidths},
        // The width list is taken as typed (the command checks it), empty too.
        {"[Orvik_Ext]\r\nHaba3=1000,2000,x\r\n", false, false, "1000,2000,x"},
        {"[Orvik_Ext]\r\nHaba3=\r\n", false, false, ""},
        // 地目 is one of its four indexes; anything else keeps none.
        {"[Orvik_Ext]\r\nTimoku=3\r\n", false, false, defaultWidths, 3},
        {"[Orvik_Ext]\r\nTimoku=1\r\n", false, false, defaultWidths, 1},
        {"[Orvik_Ext]\r\nTimoku=4\r\n", false, false, defaultWidths, 0},
        {"[Orvik_Ext]\r\nTimoku=-1\r\n", false, false, defaultWidths, 0},
        {"[Orvik_Ext]\r\nTimoku=宅地\r\n", false, false, defaultWidths, 0},
        {"[Orvik_Ext]\r\nTimoku=\r\n", false, false, defaultWidths, 0},
        // Side lengths are on unless the file says 0.
        {"[Orvik_Ext]\r\nHencho=0\r\n", false, false, defaultWidths, 0, false},
        {"[Orvik_Ext]\r\nHencho=1\r\n", false, false, defaultWidths, 0, true},
        // The window's section does not count.
        {"[LT_Orvik]\r\nBunkatu=1\r\nTsubo=1\r\nHaba3=1,2,3,4,5\r\n", false, false, defaultWidths},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const settings::ToolSettings s = ReadInto(c.file);
        EXPECT_EQ(s.widestSplit, c.widestSplit);
        EXPECT_FALSE(s.arcRows);
        EXPECT_EQ(s.tsuboRow, c.tsuboRow);
        EXPECT_EQ(s.coordinateWidths, c.widths);
        EXPECT_EQ(s.landCategory, c.landCategory);
        EXPECT_EQ(s.boundaryLengths, c.boundaryLengths);
    }
}

TEST(ExtensionSettings, WrittenAfterTheWindowsSectionWhichStaysAsItWas) {
    const std::string window = "[LT_Orvik]\r\nKeta1=2\r\n";
    IniFile ini = IniFile::FromBytes(window);
    settings::ToolSettings written;
    written.widestSplit = true;
    written.coordinateWidths = "1,2,3,4,5";
    WriteToolSettings(ini, written);
    const std::string bytes = ini.ToBytes();
    EXPECT_EQ(bytes.substr(0, window.size()), window);
    EXPECT_LT(bytes.find("[LT_Orvik]"), bytes.find("[Orvik_Ext]"));
    const settings::ToolSettings back = ReadInto(bytes);
    EXPECT_TRUE(back.widestSplit);
    EXPECT_FALSE(back.tsuboRow);
    EXPECT_EQ(back.coordinateWidths, "1,2,3,4,5");
    EXPECT_NE(bytes.find("[Orvik_Ext]"), std::string::npos);
}

TEST(ExtensionSettings, OnlyKeysTheFileHoldsOrThatDifferFromTheDefaultAreWritten) {
    struct Case {
        const char* file;
        bool tsuboRow;
        int landCategory;
        const char* written;
    };
    // `written`: the section as the file then holds it, or null for none.
    const Case cases[] = {
        // A window whose last tab was never used keeps its file without the section.
        {"[LT_Orvik]\r\nKeta1=2\r\n", false, 0, nullptr},
        {"[LT_Orvik]\r\nKeta1=2\r\n", true, 0, "[Orvik_Ext]\r\nTsubo=1\r\n"},
        // A key once written stays, also when back at its default.
        {"[Orvik_Ext]\r\nBunkatu=1\r\n", false, 0, "[Orvik_Ext]\r\nBunkatu=0\r\n"},
        {"[LT_Orvik]\r\nKeta1=2\r\n", false, 2, "[Orvik_Ext]\r\nTimoku=2\r\n"},
        {"[Orvik_Ext]\r\nTimoku=3\r\n", false, 0, "[Orvik_Ext]\r\nTimoku=0\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        IniFile ini = IniFile::FromBytes(c.file);
        settings::ToolSettings s;
        s.tsuboRow = c.tsuboRow;
        s.landCategory = c.landCategory;
        WriteToolSettings(ini, s);
        const std::string bytes = ini.ToBytes();
        const std::size_t section = bytes.find("[Orvik_Ext]");
        if (!c.written) {
            EXPECT_EQ(section, std::string::npos) << bytes;
            continue;
        }
        ASSERT_NE(section, std::string::npos) << bytes;
        const std::size_t next = bytes.find("\r\n[", section);
        EXPECT_EQ(bytes.substr(section, next == std::string::npos ? next : next + 2 - section), c.written);
    }
}

}  // namespace
}  // namespace orvik::app
