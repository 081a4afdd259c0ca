// Start and close: the settings file is read when the window is made and written when it closes;
// the next start shows what the last one left, Japanese text in CP932 files included; a place
// on no monitor comes back onto one; the shipped sample holds the defaults.
#include "tests/win/ui/support/ToolWindowFixture.h"

#include <commctrl.h>
#include <fstream>
#include <iterator>

#include "app/IniFile.h"
#include "base/WideText.h"

namespace orvik::win::ui::testing {
namespace {

using app::ControlId;
namespace fs = std::filesystem;

std::string ReadAll(const fs::path& file) {
    // Raw bytes, so CRLF and CP932 bytes are compared exactly.
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteAll(const fs::path& file, std::string_view bytes) {
    // Binary mode writes each "\r\n" as given, with no translation.
    std::ofstream out(file, std::ios::binary);
    out << bytes;
}

std::string Cp932(std::wstring_view text) {
    // The first call with no buffer returns the byte count for code page 932, and the second call
    // fills a string of that size. Empty text gives an empty string.
    const int size = WideCharToMultiByte(932, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(932, 0, text.data(), static_cast<int>(text.size()), bytes.data(), size, nullptr, nullptr);
    return bytes;
}

class SettingsTest : public ToolWindowTest {
protected:
    std::string Value(const char* section, const char* key) {
        // Parses the file as it is now on disk. An absent key reads "(missing)", so a failure
        // shows plainly instead of as an empty value.
        return app::IniFile::FromBytes(ReadAll(settingsFile_)).Get(section, key).value_or("(missing)");
    }
    void Type(ControlId edit, const wchar_t* text) {
        // Pumps after setting the text, so the window has handled the change before the next step.
        SetWindowTextW(Control(edit), text);
        Pump();
    }
    void Arrow(ControlId spinner, UINT key) {
        // The key goes to the spinner's buddy edit, as keyboard arrows do. Only WM_KEYDOWN is sent
        // here.
        HWND buddy = reinterpret_cast<HWND>(SendMessageW(Control(spinner), UDM_GETBUDDY, 0, 0));
        SendMessageW(buddy, WM_KEYDOWN, key, 0);
        Pump();
    }
};

TEST_F(SettingsTest, CloseWritesWhatTheNextStartShows) {
    Open();
    Type(ControlId::Edit12, L"地番_文字");
    Type(ControlId::Edit3, L"350");
    Type(ControlId::Edit11, L"1000,2000,2000,2000,3000");
    Type(ControlId::Edit13, L"90.0");
    Click(GetDlgItem(Control(ControlId::RadioGroup1), MethodItemWindowId(1)));
    Arrow(ControlId::UpDown3, VK_DOWN);
    Arrow(ControlId::UpDown2, VK_UP);
    Click(Control(ControlId::RadioButton3));
    Click(Control(ControlId::RadioButton4));
    Click(Control(ControlId::CheckBox2));
    Click(Control(ControlId::CheckBox3));
    Arrow(ControlId::UpDown4, VK_UP);
    // Moves the window to x 100, y 120, so the file should hold Left=100 and Top=120.
    SetWindowPos(window_->Handle(), nullptr, 100, 120, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    CloseWindow();

    struct Stored {
        const char* section;
        const char* key;
        std::string value;
    };
    // Each key with the value the steps above leave behind. Top and Left come from SetWindowPos's
    // y and x.
    const Stored stored[] = {
        {"Form", "Top", "120"},           {"Form", "Left", "100"},
        {"LT_Orvik", "M_Layer", "地番_文字"}, {"LT_Orvik", "M_Taka1", "350"},
        {"LT_Orvik", "Haba1", "1000,2000,2000,2000,3000"},
        {"LT_Orvik", "Kakudo", "90.0"},   {"LT_Orvik", "Kyuuseki", "1"},
        {"LT_Orvik", "Syakudo", "2"},     {"LT_Orvik", "Keta1", "3"},
        {"LT_Orvik", "Nagasa", "2"},      {"LT_Orvik", "Menseki", "0"},
        {"LT_Orvik", "Goukei", "1"},      {"LT_Orvik", "AllData", "0"},
        {"LT_Orvik", "Leader", "0"},      {"LT_Orvik", "Yajirusi", "400"},
    };
    // Streaming the key names the entry that failed.
    for (const Stored& s : stored) EXPECT_EQ(Value(s.section, s.key), s.value) << s.key;

    // The second Open reads the file that CloseWindow has just written.
    Open();
    RECT outer;
    GetWindowRect(window_->Handle(), &outer);
    EXPECT_EQ(outer.left, 100);
    EXPECT_EQ(outer.top, 120);
    EXPECT_EQ(TextOf(Control(ControlId::Edit12)), L"地番_文字");
    EXPECT_EQ(TextOf(Control(ControlId::Edit3)), L"350");
    // The spinner steps survive the restart: one press down on UpDown3 shows 100, and one press up
    // on UpDown2 shows 3.
    EXPECT_EQ(TextOf(Control(ControlId::Edit8)), L"100");
    EXPECT_EQ(TextOf(Control(ControlId::Edit7)), L"3");
    EXPECT_EQ(SendMessageW(Control(ControlId::RadioButton3), BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(SendMessageW(Control(ControlId::RadioButton4), BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(SendMessageW(Control(ControlId::CheckBox2), BM_GETCHECK, 0, 0), BST_UNCHECKED);
    // Clicking CheckBox3 once left Edit14 disabled, and choosing method item 1 left Edit20
    // enabled.
    EXPECT_FALSE(IsWindowEnabled(Control(ControlId::Edit14)));
    EXPECT_TRUE(IsWindowEnabled(Control(ControlId::Edit20)));
    // The number is not stored: every start begins at 1.
    EXPECT_EQ(TextOf(Control(ControlId::Edit16)), L"1");
}

TEST_F(SettingsTest, Cp932FileReadsAndStaysCp932) {
    // A file written entirely in CP932 bytes, with a comment line that the window does not use.
    const std::string before = "[Form]\r\nTop=200\r\nLeft=300\r\n[LT_Orvik]\r\nM_Layer=" + Cp932(L"地番") +
                               "\r\nT_Layer=" + Cp932(L"高さ線") + "\r\n; " + Cp932(L"メモ") + "\r\n";
    WriteAll(settingsFile_, before);
    Open();
    EXPECT_EQ(TextOf(Control(ControlId::Edit12)), L"地番");
    EXPECT_EQ(TextOf(Control(ControlId::Edit19)), L"高さ線");
    SetWindowTextW(Control(ControlId::Edit15), L"辺線");
    Pump();
    CloseWindow();
    const std::string after = ReadAll(settingsFile_);
    // Each expected line is built in CP932 and not UTF-8: the save keeps the file in the encoding
    // it was read in, and the changed H_Layer is written that way too.
    EXPECT_NE(after.find("M_Layer=" + Cp932(L"地番") + "\r\n"), std::string::npos);
    EXPECT_NE(after.find("H_Layer=" + Cp932(L"辺線") + "\r\n"), std::string::npos);
    EXPECT_NE(after.find("; " + Cp932(L"メモ") + "\r\n"), std::string::npos);  // other lines kept
}

TEST_F(SettingsTest, PlaceOnNoMonitorComesBackOntoTheNearest) {
    // Top −5000 and Left −7000 lie far off the screen.
    WriteAll(settingsFile_, "[Form]\r\nTop=-5000\r\nLeft=-7000\r\n");
    Open();
    RECT outer;
    GetWindowRect(window_->Handle(), &outer);
    // MONITOR_DEFAULTTONULL returns null only for a rectangle that meets no monitor. The corrected
    // place must also sit at the top-left corner of the nearest work area.
    EXPECT_NE(MonitorFromRect(&outer, MONITOR_DEFAULTTONULL), nullptr);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromRect(&outer, MONITOR_DEFAULTTONEAREST), &monitor);
    EXPECT_EQ(outer.left, monitor.rcWork.left);
    EXPECT_EQ(outer.top, monitor.rcWork.top);
    CloseWindow();
    // What gets saved is the corrected place, not the −5000 that was read.
    EXPECT_EQ(Value("Form", "Top"), std::to_string(monitor.rcWork.top));
}

TEST_F(SettingsTest, UnwritableFileIsReportedNotLost) {
    Open();
    // A folder where the file should be: the save cannot replace it.
    fs::create_directories(settingsFile_);
    CloseWindow();
    // Exactly one message box is shown. It carries the application title, a Stop icon and the
    // file's name.
    ASSERT_EQ(messages_.shown.size(), 1u);
    EXPECT_EQ(messages_.shown[0].caption, host::kApplicationTitle);
    EXPECT_EQ(messages_.shown[0].icon, host::MessageIcon::Stop);
    EXPECT_NE(messages_.shown[0].text.find("Orvik.ini"), std::string::npos);
}

TEST_F(SettingsTest, ShippedSampleHoldsTheDefaults) {
    // A start and close with no file present must write bytes identical to the sample in the
    // source tree, taken from ORVIK_SOURCE_DIR, so the sample has to change whenever a default
    // does.
    Open();
    CloseWindow();
    const fs::path sample = fs::path(base::Wide(std::getenv("ORVIK_SOURCE_DIR"))) / "win/ui/package/Orvik.ini";
    EXPECT_EQ(ReadAll(settingsFile_), ReadAll(sample));
}

}  // namespace
}  // namespace orvik::win::ui::testing
