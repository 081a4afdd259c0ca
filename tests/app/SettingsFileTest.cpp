/*
 * Tests the tool window's settings file. SettingsPathFor derives the file's path from the
 * program's path. StartToolWindow and LoadSettings apply the [Form] and [LT_Orvik] keys (and
 * [Orvik_Ext]) to a ToolModel's controls and settings, and SaveSettings writes them back through
 * IniFile. The fixture gives each test its own temporary folder, writes raw bytes as the file and
 * starts a model the way the program does. Each test can then follow a value from the file, into
 * the controls and back into the file. The cases cover parsing rules, window placement from
 * ScreenMetrics, byte-for-byte preservation of CP932 files, damaged files, failed and redirected
 * writes, and a comma-decimal locale.
 */
#include "app/SettingsFile.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/resource.h>
#endif

#include <clocale>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "base/NumberText.h"
#include "tests/support/CommaLocale.h"
#include "tests/support/MissingTool.h"

namespace orvik::app {
namespace {

namespace fs = std::filesystem;
using C = ControlId;

// 1920 × 1080 screen, 201 × 305 window: centred at (859, 387).
constexpr ScreenMetrics kScreen{1920, 1080, 201, 305};

class SettingsFileTest : public testing::Test {
protected:
    // The folder is named after the test, so tests never share a file. Removing it first clears
    // anything left by an earlier run that stopped before TearDown.
    void SetUp() override {
        dir_ = fs::path(testing::TempDir()) /
               ("orvik_settings_" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        file_ = dir_ / "orvik.ini";
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Binary mode writes line ends exactly as the case gives them.
    void Write(const std::string& bytes) const {
        std::ofstream(file_, std::ios::binary) << bytes;
    }
    std::string Read() const {
        std::ifstream in(file_, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // A window started with this file, as the program starts it.
    ToolModel Start() const {
        ToolModel model;
        StartToolWindow(model, file_, kScreen);
        return model;
    }

    fs::path dir_;
    fs::path file_;
};

// Only the last extension is replaced. Dots in folder names or earlier in the file name stay, and
// a name without an extension gets .ini added.
TEST(SettingsPath, ReplacesTheProgramExtension) {
    EXPECT_EQ(SettingsPathFor("/opt/orvik/bin/orvik"), fs::path("/opt/orvik/bin/orvik.ini"));
    EXPECT_EQ(SettingsPathFor("C:/Tools/ROvaz23_Orvik.exe"), fs::path("C:/Tools/ROvaz23_Orvik.ini"));
    EXPECT_EQ(SettingsPathFor("/a.b/tool.v2.exe"), fs::path("/a.b/tool.v2.ini"));
}

// With no file, LoadSettings returns false and creates none. FinishStart then keeps the design's
// placement (589, 336 rather than the centred 859, 387) and the design's texts.
TEST_F(SettingsFileTest, NoFileKeepsTheDesignWindow) {
    ToolModel model;
    EXPECT_FALSE(LoadSettings(model, file_, kScreen));
    model.FinishStart();
    EXPECT_EQ(model.Placement().left, 589);
    EXPECT_EQ(model.Placement().top, 336);
    EXPECT_EQ(model.Text(C::Edit14), "400");  // the design text, not the file default
    EXPECT_EQ(model.Text(C::Edit8), "1000");
    EXPECT_EQ(model.Text(C::Edit17), "1000");
    EXPECT_EQ(model.Text(C::TabSheet1), " Orvik ");
    EXPECT_FALSE(fs::exists(file_));
}

// Each case writes a whole file, so an empty body shows the file defaults, such as "400.0" where
// the design has "400". Values out of range fall to the nearest end or to the default, as the
// table shows. For Syakudo, 9, 2.0 and the overlong number all end at 1000, while "0x2" is read as
// hex 2 and gives 100. Keta1=9 is capped at 6, Keta2=-3 rises to 0, and Keta3=abc keeps 2.
// Kyuuseki changes the tab only for 1.
TEST_F(SettingsFileTest, EachKeyAppliesToItsControl) {
    struct Case {
        std::string lines;  // body of [LT_Orvik]
        ControlId control;
        std::string text;   // what the control shows afterwards
    };
    const Case cases[] = {
        {"", C::Edit14, "400.0"},
        {"Yajirusi=250", C::Edit14, "250"},
        {"Kakudo=  90.5  ", C::Edit13, "90.5"},
        {"Kakudo=", C::Edit13, ""},
        {"Syakudo=1", C::Edit8, "10"},
        {"Syakudo=9", C::Edit8, "1000"},
        {"Syakudo=-2", C::Edit8, "1"},
        {"Syakudo=0x2", C::Edit8, "100"},
        {"Syakudo=2.0", C::Edit8, "1000"},
        {"Syakudo=99999999999999999999", C::Edit8, "1000"},
        {"Jouritu=1", C::Edit17, "10"},
        {"Jouritu=-1", C::Edit24, "0"},
        {"Keta1=9", C::Edit7, "6"},
        {"Keta2=-3", C::Edit18, "0"},
        {"Keta3=abc", C::Edit4, "2"},
        {"M_Layer=地番", C::Edit12, "地番"},
        {"Haba1=1,2,3", C::Edit11, "1,2,3"},
        {"Kyuuseki=1", C::TabSheet1, " 三斜"},
        {"Kyuuseki=0", C::TabSheet1, " Orvik "},
        {"Kyuuseki=2", C::TabSheet1, " Orvik "},
        {"Kyuuseki=-1", C::TabSheet1, " Orvik "},
    };
    for (const Case& c : cases) {
        Write("[Form]\nTop=1\nLeft=2\n[LT_Orvik]\n" + c.lines + "\n");
        const ToolModel model = Start();
        EXPECT_EQ(model.Text(c.control), c.text) << c.lines;
    }
}

// Pointers to members let one loop check a different field in each case. An unknown rounding mode
// such as 7 becomes 0, while a value that is not an integer keeps the default 1. Any nonzero flag
// is on, "true" is not an integer and keeps the default, and "0x0" is read as hex zero.
TEST_F(SettingsFileTest, FlagsAndModesFollowTheirRules) {
    struct Case {
        std::string lines;
        int settings::ToolSettings::*number;
        int expected;
    };
    const Case cases[] = {
        {"Nagasa=7", &settings::ToolSettings::lengthRounding, 0},
        {"Nagasa=2", &settings::ToolSettings::lengthRounding, 2},
        {"Nagasa=0", &settings::ToolSettings::lengthRounding, 0},
        {"Nagasa=x", &settings::ToolSettings::lengthRounding, 1},
        {"Menseki=-1", &settings::ToolSettings::areaRounding, 0},
        {"Goukei=2", &settings::ToolSettings::finalRounding, 2},
        {"Kyuuseki=1", &settings::ToolSettings::method, 1},
        {"Kyuuseki=5", &settings::ToolSettings::method, 0},
        {"Keta1=5", &settings::ToolSettings::lengthDigits, 5},
    };
    for (const Case& c : cases) {
        Write("[LT_Orvik]\n" + c.lines + "\n");
        const ToolModel model = Start();
        EXPECT_EQ(model.Settings().*c.number, c.expected) << c.lines;
    }
    struct FlagCase {
        std::string lines;
        bool settings::ToolSettings::*flag;
        bool expected;
    };
    const FlagCase flags[] = {
        {"Leader=0", &settings::ToolSettings::leaderArrow, false},
        {"Leader=2", &settings::ToolSettings::leaderArrow, true},
        {"Leader=true", &settings::ToolSettings::leaderArrow, true},  // not an integer: default
        {"AllData=0", &settings::ToolSettings::allData, false},
        {"AutoCheck=0x0", &settings::ToolSettings::autoSide, false},
        {"UseTextStyle=0", &settings::ToolSettings::useTextStyle, false},
    };
    for (const FlagCase& c : flags) {
        Write("[LT_Orvik]\n" + c.lines + "\n");
        const ToolModel model = Start();
        EXPECT_EQ(model.Settings().*c.flag, c.expected) << c.lines;
    }
}

// With the leader arrow off, the arrow size field is disabled as soon as the window starts.
TEST_F(SettingsFileTest, LeaderOffDisablesArrowSize) {
    Write("[LT_Orvik]\nLeader=0\n");
    const ToolModel model = Start();
    EXPECT_FALSE(model.Checked(C::CheckBox3));
    EXPECT_FALSE(model.Enabled(C::Edit14));
}

// Method 1 enables the second width field and its label and disables the first.
TEST_F(SettingsFileTest, BaseHeightMethodSwitchesWidthFields) {
    Write("[LT_Orvik]\nKyuuseki=1\n");
    const ToolModel model = Start();
    EXPECT_EQ(model.Text(C::TabSheet1), " 三斜");
    EXPECT_TRUE(model.Enabled(C::Label19));
    EXPECT_TRUE(model.Enabled(C::Edit20));
    EXPECT_FALSE(model.Enabled(C::Label10));
    EXPECT_FALSE(model.Enabled(C::Edit11));
}

TEST_F(SettingsFileTest, WindowPosition) {
    struct Case { std::string form; int left; int top; };
    const Case cases[] = {
        {"[Form]\nTop=-5000\nLeft=10\n", 10, -5000},  // used as read
        {"[Form]\nTop=0x10\nLeft=$20\n", 32, 16},
        {"[Form]\nTop=12\n", 859, 12},
        {"[Form]\nTop=abc\nLeft=\n", 859, 387},
        {"[LT_Orvik]\nKakudo=1\n", 859, 387},          // no section: centred
        {"", 859, 387},                                // empty file
    };
    for (const Case& c : cases) {
        Write(c.form);
        const ToolModel model = Start();
        EXPECT_EQ(model.Placement().left, c.left) << c.form;
        EXPECT_EQ(model.Placement().top, c.top) << c.form;
    }
    // Odd differences truncate towards zero, also when the window is larger than the screen.
    Write("");
    ToolModel model;
    LoadSettings(model, file_, ScreenMetrics{100, 100, 201, 305});
    // (100 − 201) / 2 = −50.5 gives −50, and (100 − 305) / 2 = −102.5 gives −102.
    EXPECT_EQ(model.Placement().left, -50);
    EXPECT_EQ(model.Placement().top, -102);
}

// A new file gets [Form] and then every [LT_Orvik] key, in this fixed order and with CRLF. The
// multiplier field and the fourth spinner are left out, and [Orvik_Ext] does not appear because
// the last tab was not touched.
TEST_F(SettingsFileTest, SaveWritesEveryKeyInOrder) {
    ToolModel model;
    model.FinishStart();
    model.SetPlacement({100, 200});
    model.SelectItem(C::RadioGroup1, 1);
    model.Click(C::RadioButton3);
    model.StepSpinner(C::UpDown2, 1);
    model.TypeText(C::Edit12, "文字");
    model.TypeText(C::Edit17, "500");  // not stored
    model.StepSpinner(C::UpDown4, 4);  // not stored
    SaveSettings(model, file_);
    EXPECT_EQ(Read(),
              "[Form]\r\nTop=200\r\nLeft=100\r\n"
              "[LT_Orvik]\r\nKakudo=180.0\r\nYajirusi=400\r\nLeader=1\r\nKyuuseki=1\r\n"
              "AllData=1\r\nA_Hen=8.0\r\nB_Hen=10.0\r\nAutoCheck=1\r\nJouritu=3\r\nSyakudo=3\r\n"
              "Keta1=3\r\nKeta2=4\r\nKeta3=2\r\nM_Layer=文字\r\nH_Layer=H_HEN\r\n"
              "T_Layer=H_TAKASA\r\nNagasa=2\r\nMenseki=1\r\nGoukei=1\r\nM_Taka1=300\r\n"
              "N_Taka1=400\r\nHankei1=500\r\nM_Taka2=400\r\nG_Taka=800\r\n"
              "Haba1=1500,3000,3000,3000,4500\r\nHaba2=1500,3000,3000,4500\r\nUseTextStyle=1\r\n");
}

// Only stored values come back. The typed multiplier returns to 100, the next number restarts at
// 1, and the first tab is active again.
TEST_F(SettingsFileTest, RestartRestoresEverythingStoredAndNothingElse) {
    ToolModel first = Start();
    first.SetPlacement({-20, 5});
    first.Click(C::CheckBox3);
    first.Click(C::CheckBox1);
    first.StepSpinner(C::UpDown3, -2);
    first.StepSpinner(C::UpDown5, -1);
    first.TypeText(C::Edit17, "777");
    first.StepSpinner(C::UpDown6, 2);
    first.Click(C::RadioButton9);
    first.TypeText(C::Edit1, "12.5");
    first.TypeText(C::Edit16, "42");
    SaveSettings(first, file_);

    const ToolModel second = Start();
    EXPECT_EQ(second.Placement().left, -20);
    EXPECT_EQ(second.Placement().top, 5);
    EXPECT_FALSE(second.Settings().leaderArrow);
    EXPECT_FALSE(second.Settings().autoSide);
    EXPECT_EQ(second.Text(C::Edit8), "10");
    EXPECT_EQ(second.Text(C::Edit17), "100");  // typed multiplier is not stored
    EXPECT_EQ(second.Settings().areaDigits, 6);
    EXPECT_EQ(second.Settings().finalRounding, 2);
    EXPECT_EQ(second.Settings().sideA, "12.5");
    EXPECT_EQ(second.Settings().nextNumber, 1);
    EXPECT_EQ(second.ActiveTab(), 0);
}

// The last tab's check boxes and width list live in section Orvik_Ext: read at start into the
// controls, written at close with the rest.
TEST_F(SettingsFileTest, LastTabRoundTripsThroughItsOwnSection) {
    // Timoku=3 selects the fourth item of ComboBox1. SelectItem refuses index 4, so the list holds
    // four items.
    Write("[LT_Orvik]\r\nKeta1=3\r\n[Orvik_Ext]\r\nBunkatu=1\r\nHaba3=1000,2000,2000,2000,3000\r\nTimoku=3\r\n");
    ToolModel first = Start();
    EXPECT_EQ(first.ItemIndex(C::ComboBox1), 3);
    EXPECT_TRUE(first.SelectItem(C::ComboBox1, 1));
    EXPECT_FALSE(first.SelectItem(C::ComboBox1, 4));
    EXPECT_TRUE(first.Checked(C::CheckBox5));
    EXPECT_FALSE(first.Checked(C::CheckBox6));
    EXPECT_EQ(first.Text(C::Edit25), "1000,2000,2000,2000,3000");
    EXPECT_TRUE(first.Click(C::CheckBox5));
    EXPECT_TRUE(first.Click(C::CheckBox6));
    EXPECT_TRUE(first.TypeText(C::Edit25, "1200,3000,3000,3000,4000"));
    SaveSettings(first, file_);

    const ToolModel second = Start();
    EXPECT_FALSE(second.Settings().widestSplit);
    EXPECT_TRUE(second.Settings().tsuboRow);
    EXPECT_EQ(second.Settings().landCategory, 1);
    EXPECT_EQ(second.Settings().coordinateWidths, "1200,3000,3000,3000,4000");
    EXPECT_EQ(second.Settings().lengthDigits, 3);
    const std::string bytes = Read();
    // Bunkatu is still written although it is back at 0, because the file already held it. Tsubo
    // is new, because it now differs from its default.
    EXPECT_NE(bytes.find("[Orvik_Ext]\r\nBunkatu=0\r\nHaba3=1200,3000,3000,3000,4000\r\nTimoku=1\r\nTsubo=1\r\n"),
              std::string::npos)
        << bytes;
}

// The unknown mode 7 checks the first rounding button and is saved as 0, so it does not survive a
// save.
TEST_F(SettingsFileTest, UnknownRoundingIsSavedAsTruncate) {
    Write("[LT_Orvik]\r\nNagasa=7\r\n");
    const ToolModel model = Start();
    EXPECT_TRUE(model.Checked(C::RadioButton1));
    SaveSettings(model, file_);
    EXPECT_NE(Read().find("\r\nNagasa=0\r\n"), std::string::npos);
    EXPECT_EQ(Read().find("Nagasa=7"), std::string::npos);
}

TEST_F(SettingsFileTest, Cp932FileKeepsItsBytesExceptChangedValues) {
    // A file as an earlier Windows version left it: Shift_JIS layer name, a comment with an
    // NEC-selected character (0xED40, which a CP932 encoder writes back as 0xFA5C), keys of
    // another tool, lower-case names.
    const std::string original =
        "[form]\r\ntop=10\r\nleft=20\r\n"
        "[LT_Orvik]\r\n"
        "; \xED\x40\x95\xB6\x8E\x9A\r\n"
        "Kakudo=180.0\r\nYajirusi=400.0\r\nLeader=1\r\nKyuuseki=0\r\nAllData=1\r\n"
        "A_Hen=8.0\r\nB_Hen=10.0\r\nAutoCheck=1\r\nJouritu=3\r\nSyakudo=3\r\nKeta1=2\r\n"
        "Keta2=4\r\nKeta3=2\r\n"
        "M_Layer=\x95\xB6\x8E\x9A\x91\x77\r\n"  // 文字層
        "H_Layer=H_HEN\r\nT_Layer=H_TAKASA\r\nNagasa=1\r\nMenseki=1\r\nGoukei=1\r\n"
        "M_Taka1=300\r\nN_Taka1=400\r\nHankei1=500\r\nM_Taka2=400\r\nG_Taka=800\r\n"
        "Haba1=1500,3000,3000,3000,4500\r\nHaba2=1500,3000,3000,4500\r\nUseTextStyle=1\r\n"
        "\r\n[Other]\r\nName=\x92\x6E\x94\xD4\r\n";  // 地番
    Write(original);
    ToolModel model = Start();
    EXPECT_EQ(model.Settings().textLayer, "文字層");

    SaveSettings(model, file_);
    // The values read equal the values saved, so no line is rewritten, and the CP932 bytes, the
    // comment and the other tool's section all stay. This includes the comment's character that a
    // CP932 encoder would write differently.
    EXPECT_EQ(Read(), original);  // nothing changed: not a byte differs

    model.SetPlacement({21, 10});
    model.TypeText(C::Edit15, "辺");
    SaveSettings(model, file_);
    // Only the two changed lines differ. The key keeps its lower-case spelling, and the new layer
    // name is encoded in the file's own CP932.
    std::string expected = original;
    expected.replace(expected.find("left=20"), 7, "left=21");
    expected.replace(expected.find("H_Layer=H_HEN"), 13, "H_Layer=\x95\xD3");
    EXPECT_EQ(Read(), expected);
}

// Binary garbage, keys without values, undecodable values, an unclosed header and 100000 brackets
// all give the defaults and a centred window. Saving over them must leave a file from which the
// next start reads the default layer back.
TEST_F(SettingsFileTest, DamagedFilesLoadWithDefaults) {
    using namespace std::string_literals;
    const std::string cases[] = {
        "\x00\x01\x02\xFF\xFE\xFD\x80\x81"s,
        "no sections at all\nKakudo=1\n",
        "[LT_Orvik]\nKakudo\nYajirusi\n=5\n",
        "[LT_Orvik]\nM_Layer=\x81\x20\nKeta1=\xFF\xFF\n",
        "[LT_Orvik\nKakudo=1\n",
        std::string(100000, '['),
    };
    for (const std::string& bytes : cases) {
        Write(bytes);
        const ToolModel model = Start();
        const settings::ToolSettings defaults;
        EXPECT_EQ(model.Settings().rotateAngle, "180.0");
        EXPECT_EQ(model.Settings().arrowSize, "400.0");
        EXPECT_EQ(model.Settings().textLayer, defaults.textLayer);
        EXPECT_EQ(model.Settings().lengthDigits, defaults.lengthDigits);
        EXPECT_EQ(model.Placement().left, 859);
        SaveSettings(model, file_);  // and the next run reads sound values
        const ToolModel again = Start();
        EXPECT_EQ(again.Settings().textLayer, defaults.textLayer);
        EXPECT_EQ(IniFile::FromBytes(Read()).Get("LT_Orvik", "M_Layer"), "H_TEXT");
    }
}

#ifndef _WIN32
// A file-size limit (POSIX) fails the write half-way; the Windows replacement's failures are
// shown in tests/base.
TEST_F(SettingsFileTest, FailedWriteNamesTheFileAndLeavesItWhole) {
    const std::string original = "[LT_Orvik]\r\nKakudo=45\r\n; keep me\r\n";
    Write(original);
    ToolModel model = Start();

    // Files may not grow past 16 bytes while saving: the write of the new contents fails.
    rlimit saved{};
    // The old limits are saved so they can be put back before any EXPECT runs, because later
    // writes in the test need the normal limit.
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    small.rlim_cur = 16;
    // Ignoring SIGXFSZ makes a write past the limit fail with an error instead of ending the test
    // process.
    auto previous = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    std::string message;
    try {
        SaveSettings(model, file_);
    } catch (const SettingsWriteError& error) {
        message = error.what();
    }
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);

    EXPECT_NE(message.find(file_.string()), std::string::npos) << message;
    // The original bytes survive, and only the settings file is left in the folder, so the save
    // wrote elsewhere first and removed that copy when the write failed.
    EXPECT_EQ(Read(), original);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1)
        << "temporary file left behind";
}
#endif

// A missing folder must raise SettingsWriteError naming the path. A folder where the file should
// be must also raise, and must keep its contents.
TEST_F(SettingsFileTest, UnwritableFolderRaisesAnError) {
    const fs::path missing = dir_ / "no such folder" / "orvik.ini";
    try {
        SaveSettings(ToolModel(), missing);
        FAIL() << "no error";
    } catch (const SettingsWriteError& error) {
        EXPECT_NE(std::string(error.what()).find(missing.string()), std::string::npos);
    }
    // A folder standing where the file should be cannot be replaced either.
    fs::create_directories(file_ / "inner");
    EXPECT_THROW(SaveSettings(ToolModel(), file_), SettingsWriteError);
    EXPECT_TRUE(fs::is_directory(file_ / "inner"));
}

// Saving through a link keeps the link and writes into its target. The target's existing [X]
// section stays beside the new defaults, such as Keta2=4.
TEST_F(SettingsFileTest, WritesThroughALinkToItsTarget) {
    const fs::path target = dir_ / "real.ini";
    std::ofstream(target) << "[X]\nY=1\n";
    std::error_code linked;
    fs::create_symlink(target, file_, linked);
    // mingw's library makes no symbolic links (and Windows allows them only to some users).
    if (linked) GTEST_SKIP() << "no symbolic link: " << linked.message();
    SaveSettings(ToolModel(), file_);
    EXPECT_TRUE(fs::is_symlink(file_));
    EXPECT_EQ(IniFile::FromBytes(Read()).Get("X", "Y"), "1");
    EXPECT_EQ(IniFile::FromBytes(Read()).Get("LT_Orvik", "Keta2"), "4");
}

// With a comma as the decimal mark, reading must still take 90.5 and Syakudo=2, and writing must
// give Top and Kakudo in the same form as read. The C locale is set before each check, so the
// check's own conversions are not affected, and the comma locale is set again before saving.
TEST_F(SettingsFileTest, CommaDecimalLocaleChangesNothing) {
    const testsupport::CommaLocale locale;
    if (!locale.active()) ORVIK_SKIP_WITHOUT("a comma-decimal locale (package locales)");
    ASSERT_EQ(std::string(std::localeconv()->decimal_point), ",");
    Write("[Form]\nTop=1234567\n[LT_Orvik]\nKakudo=90.5\nSyakudo=2\n");
    const ToolModel model = Start();
    std::setlocale(LC_ALL, "C");
    EXPECT_EQ(base::TextToReal(model.Settings().rotateAngle), 90.5);
    EXPECT_EQ(model.Text(C::Edit8), "100");
    std::setlocale(LC_ALL, "de_DE.UTF-8");
    SaveSettings(model, file_);
    std::setlocale(LC_ALL, "C");
    const std::string saved = Read();
    EXPECT_NE(saved.find("Top=1234567\n"), std::string::npos) << saved;
    EXPECT_NE(saved.find("Kakudo=90.5\n"), std::string::npos) << saved;
}

}  // namespace
}  // namespace orvik::app
