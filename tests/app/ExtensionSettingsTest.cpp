// The additions' settings: their own section, flags read and written as 0 and 1, the window's
// section left as it was.
#include <gtest/gtest.h>

#include "app/ExtensionSettings.h"

namespace orvik::app {
namespace {

TEST(ExtensionSettings, OffByDefaultAndReadFromTheirOwnSection) {
    struct Case {
        const char* file;
        bool widestSplit;
        bool tsuboRow;
    };
    const Case cases[] = {
        {"", false, false},
        {"[Orvik_Ext]\r\nBunkatu=1\r\n", true, false},
        {"[Orvik_Ext]\r\nTsubo=1\r\nBunkatu=0\r\n", false, true},
        {"[Orvik_Ext]\r\nTsubo=\r\n", false, false},
        // The window's section does not count.
        {"[LT_Orvik]\r\nBunkatu=1\r\nTsubo=1\r\n", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const ExtensionSettings s = ReadExtensionSettings(IniFile::FromBytes(c.file));
        EXPECT_EQ(s.widestSplit, c.widestSplit);
        EXPECT_EQ(s.tsuboRow, c.tsuboRow);
    }
}

TEST(ExtensionSettings, WrittenAfterTheWindowsSectionWhichStaysAsItWas) {
    const std::string window = "[LT_Orvik]\r\nKeta1=2\r\n";
    IniFile ini = IniFile::FromBytes(window);
    WriteExtensionSettings(ini, ExtensionSettings{.widestSplit = true, .tsuboRow = false});
    const std::string bytes = ini.ToBytes();
    EXPECT_EQ(bytes.substr(0, window.size()), window);
    const ExtensionSettings back = ReadExtensionSettings(IniFile::FromBytes(bytes));
    EXPECT_TRUE(back.widestSplit);
    EXPECT_FALSE(back.tsuboRow);
    EXPECT_NE(bytes.find("[Orvik_Ext]"), std::string::npos);
}

}  // namespace
}  // namespace orvik::app
