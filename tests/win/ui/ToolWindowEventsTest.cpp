// User events go through the model and the window shows its answer: the method switch, the
// spinners, the arrow check box, Enter moves, typed numbers; buttons with no host running.
#include "tests/win/ui/support/ToolWindowFixture.h"

#include <commctrl.h>

#include <fstream>
#include <iterator>
#include <string>

#include "base/WideText.h"

namespace orvik::win::ui::testing {
namespace {

using app::ControlId;

class EventsTest : public ToolWindowTest {
protected:
    // Each test starts with the window already open.
    void SetUp() override { Open(); }

    // Reads a tab's text through TCM_GETITEMW into a 64-character buffer.
    std::wstring Caption(int tabIndex) {
        wchar_t text[64] = {};
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        item.pszText = text;
        item.cchTextMax = 64;
        SendMessageW(Control(ControlId::PageControl1), TCM_GETITEMW, tabIndex, reinterpret_cast<LPARAM>(&item));
        return text;
    }
    // The method items are children of RadioGroup1, found by their window id.
    HWND MethodItem(int index) { return GetDlgItem(Control(ControlId::RadioGroup1), MethodItemWindowId(index)); }
    // Turns BOOL into bool so EXPECT_TRUE and EXPECT_FALSE read plainly.
    bool Enabled(ControlId id) { return IsWindowEnabled(Control(id)) != FALSE; }
    // An arrow of a spinner, as the keyboard gives it in the spinner's buddy.
    void Arrow(ControlId spinner, UINT key) {
        HWND buddy = reinterpret_cast<HWND>(SendMessageW(Control(spinner), UDM_GETBUDDY, 0, 0));
        SendMessageW(buddy, WM_KEYDOWN, key, 0);
        // Key up follows key down, so the buddy sees a whole press.
        SendMessageW(buddy, WM_KEYUP, key, 0);
        Pump();
    }
};

// Item 1 enables Edit20 and Label19 and disables Edit11 and Label10. Item 0 turns both pairs back.
TEST_F(EventsTest, MethodSwitchRenamesTheTabAndSwapsTheWidthFields) {
    Click(MethodItem(1));
    EXPECT_EQ(Caption(0), L" 三斜");
    EXPECT_TRUE(Enabled(ControlId::Edit20));
    EXPECT_TRUE(Enabled(ControlId::Label19));
    EXPECT_FALSE(Enabled(ControlId::Edit11));
    EXPECT_FALSE(Enabled(ControlId::Label10));
    Click(MethodItem(0));
    EXPECT_EQ(Caption(0), L" Orvik");  // without the design caption's trailing blank
    EXPECT_FALSE(Enabled(ControlId::Edit20));
    EXPECT_TRUE(Enabled(ControlId::Edit11));
}

struct SpinnerCase {
    const char* name;
    ControlId spinner;
    UINT key;
    int presses;
    ControlId shown;
    const wchar_t* text;
};

void PrintTo(const SpinnerCase& c, std::ostream* out) { *out << c.name; }

// Joins the open-window fixture with the parameters of each case below.
class SpinnerTest : public EventsTest, public ::testing::WithParamInterface<SpinnerCase> {};

TEST_P(SpinnerTest, ArrowsChangeWhatTheWindowShows) {
    const SpinnerCase& c = GetParam();
    // Each press is a separate key down and key up followed by a pump.
    for (int i = 0; i < c.presses; ++i) Arrow(c.spinner, c.key);
    EXPECT_EQ(TextOf(Control(c.shown)), c.text);
}

// ScaleToOne needs five presses down to reach 1, while two presses up still show 1000. Five
// presses up on UpDown6 stop at 6, and three presses down on UpDown1 reach 0. NumberUp goes from
// the starting 1 to 3 in two presses.
INSTANTIATE_TEST_SUITE_P(
    Spinners, SpinnerTest,
    ::testing::Values(SpinnerCase{"ScaleDown", ControlId::UpDown3, VK_DOWN, 1, ControlId::Edit8, L"100"},
                      SpinnerCase{"ScaleToOne", ControlId::UpDown3, VK_DOWN, 5, ControlId::Edit8, L"1"},
                      SpinnerCase{"ScaleStopsAtTop", ControlId::UpDown3, VK_UP, 2, ControlId::Edit8, L"1000"},
                      SpinnerCase{"BaselineDown", ControlId::UpDown5, VK_DOWN, 2, ControlId::Edit17, L"10"},
                      SpinnerCase{"LengthDigits", ControlId::UpDown2, VK_UP, 1, ControlId::Edit7, L"3"},
                      SpinnerCase{"AreaDigitsStopAtSix", ControlId::UpDown6, VK_UP, 5, ControlId::Edit18, L"6"},
                      SpinnerCase{"FinalDigitsToZero", ControlId::UpDown1, VK_DOWN, 3, ControlId::Edit4, L"0"},
                      SpinnerCase{"NumberUp", ControlId::UpDown4, VK_UP, 2, ControlId::Edit16, L"3"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EventsTest, TypedMultiplierStaysUntilTheSpinnerIsClicked) {
    // A typed 500 stays as typed and is not moved to a spinner step.
    SetWindowTextW(Control(ControlId::Edit17), L"500");
    Pump();
    EXPECT_EQ(TextOf(Control(ControlId::Edit17)), L"500");
    // The first press down replaces the typed value and shows 100.
    Arrow(ControlId::UpDown5, VK_DOWN);
    EXPECT_EQ(TextOf(Control(ControlId::Edit17)), L"100");
}

TEST_F(EventsTest, TypedNumberMovesTheNumberSpinner) {
    // The typed number sets the spinner's position to 12, so the next press up gives 13 and not 2.
    SetWindowTextW(Control(ControlId::Edit16), L"12");
    Pump();
    EXPECT_EQ(SendMessageW(Control(ControlId::UpDown4), UDM_GETPOS32, 0, 0), 12);
    Arrow(ControlId::UpDown4, VK_UP);
    EXPECT_EQ(TextOf(Control(ControlId::Edit16)), L"13");
}

TEST_F(EventsTest, ArrowCheckBoxEnablesTheArrowSizeAndKeepsItsText) {
    // The first click disables Edit14 but leaves its 400 in place, and the second click enables it
    // again.
    Click(Control(ControlId::CheckBox3));
    EXPECT_FALSE(Enabled(ControlId::Edit14));
    EXPECT_EQ(TextOf(Control(ControlId::Edit14)), L"400");
    Click(Control(ControlId::CheckBox3));
    EXPECT_TRUE(Enabled(ControlId::Edit14));
}

TEST_F(EventsTest, RoundingRadioButtonsCheckOneOfTheirGroup) {
    // Checking RadioButton3 clears RadioButton2 only. RadioButton5 stays checked.
    Click(Control(ControlId::RadioButton3));
    EXPECT_EQ(SendMessageW(Control(ControlId::RadioButton3), BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(SendMessageW(Control(ControlId::RadioButton2), BM_GETCHECK, 0, 0), BST_UNCHECKED);
    // The other groups keep theirs.
    EXPECT_EQ(SendMessageW(Control(ControlId::RadioButton5), BM_GETCHECK, 0, 0), BST_CHECKED);
}

// The 地目 list reports a choice as the user's pick does (CBN_SELCHANGE to its group); the
// window keeps it in section Orvik_Ext.
TEST_F(EventsTest, LandCategoryListKeepsItsChoice) {
    HWND land = Control(ControlId::ComboBox1);
    // CB_SETCURSEL sends no notification, so the test sends CBN_SELCHANGE to the combo's parent
    // itself, as a pick by the user would.
    SendMessageW(land, CB_SETCURSEL, 3, 0);
    SendMessageW(GetParent(land), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(land), CBN_SELCHANGE), reinterpret_cast<LPARAM>(land));
    Pump();
    EXPECT_EQ(SendMessageW(land, CB_GETCURSEL, 0, 0), 3);
    CloseWindow();
    // Raw bytes. The choice 3 must be saved right after the section header, and the whole file is
    // printed if it is not.
    std::ifstream in(settingsFile_, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(bytes.find("[Orvik_Ext]\r\nTimoku=3\r\n"), std::string::npos) << bytes;
}

TEST_F(EventsTest, EnterMovesFromSideAToSideBToTheBaselineButton) {
    // Edit1 and Edit2 are on page 3.
    ShowTab(3);
    SetFocus(Control(ControlId::Edit1));
    // After Enter, Edit1's text is expected to read 8.0 and the focus to be in Edit2.
    SendMessageW(Control(ControlId::Edit1), WM_CHAR, VK_RETURN, 0);
    Pump();
    EXPECT_EQ(GetFocus(), Control(ControlId::Edit2));
    EXPECT_EQ(TextOf(Control(ControlId::Edit1)), L"8.0");
    SendMessageW(Control(ControlId::Edit2), WM_CHAR, VK_RETURN, 0);
    Pump();
    EXPECT_EQ(GetFocus(), Control(ControlId::Button1));
    EXPECT_EQ(host_.checks, 0);  // moving the focus to 基準線 does not press it
}

TEST_F(EventsTest, EveryCommandButtonDoesNothingWithoutTheHost) {
    // Each button must reach the host exactly once, counted in host_.checks. No message box may
    // follow, the window must stay open and the number must stay at 1.
    for (ControlId button : {ControlId::Button10, ControlId::Button12, ControlId::Button6, ControlId::Button13,
                             ControlId::Button8, ControlId::Button4, ControlId::Button3, ControlId::Button2,
                             ControlId::Button5, ControlId::Button11, ControlId::Button1}) {
        const int before = host_.checks;
        Click(Control(button));
        EXPECT_EQ(host_.checks, before + 1) << app::Row(button).Name();
    }
    EXPECT_TRUE(messages_.shown.empty());
    EXPECT_TRUE(IsWindow(window_->Handle()));
    EXPECT_EQ(TextOf(Control(ControlId::Edit16)), L"1");
}

TEST_F(EventsTest, ASecondClickWhileACommandRunsDoesNothing) {
    HWND other = Control(ControlId::Button12);
    // The hook runs once during the first command and clears itself before anything else. Inside
    // it, a click on another button must not start a second command, so checks stays 1.
    host_.onCheck = [&] {
        host_.onCheck = nullptr;
        EXPECT_TRUE(window_->Running());
        SendMessageW(other, BM_CLICK, 0, 0);  // as the message pump of a waiting command delivers it
    };
    Click(Control(ControlId::Button10));
    EXPECT_EQ(host_.checks, 1);
    EXPECT_FALSE(window_->Running());
    Click(other);  // and afterwards the button works again
    EXPECT_EQ(host_.checks, 2);
}

TEST_F(EventsTest, AClickWhileACommandRunsChangesNoSetting) {
    HWND window = window_->Handle();
    // While the command runs, the window is disabled. Clicks sent to it anyway leave the tab
    // caption and CheckBox2 as they were.
    host_.onCheck = [&] {
        host_.onCheck = nullptr;
        EXPECT_FALSE(IsWindowEnabled(window));  // no input reaches the window
        SendMessageW(MethodItem(1), BM_CLICK, 0, 0);  // what still arrives changes nothing
        SendMessageW(Control(ControlId::CheckBox2), BM_CLICK, 0, 0);
        Pump();
    };
    const std::wstring caption = Caption(0);
    Click(Control(ControlId::Button10));
    EXPECT_TRUE(IsWindowEnabled(window));
    EXPECT_EQ(Caption(0), caption);
    EXPECT_EQ(SendMessageW(Control(ControlId::CheckBox2), BM_GETCHECK, 0, 0), BST_CHECKED);
    Click(MethodItem(1));  // and afterwards the window takes clicks again
    EXPECT_EQ(Caption(0), L" 三斜");
}

TEST_F(EventsTest, LoggingOffWritesTheSettingsWithTheWindowOpen) {
    ASSERT_FALSE(std::filesystem::exists(settingsFile_));
    // WM_QUERYENDSESSION answers TRUE and writes the file. The file is then removed to show that
    // WM_ENDSESSION writes it again, while the window stays open and no message box appears.
    EXPECT_EQ(SendMessageW(window_->Handle(), WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF), TRUE);
    EXPECT_TRUE(std::filesystem::exists(settingsFile_));
    std::filesystem::remove(settingsFile_);
    SendMessageW(window_->Handle(), WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF);
    EXPECT_TRUE(std::filesystem::exists(settingsFile_));
    EXPECT_TRUE(IsWindow(window_->Handle()));
    EXPECT_TRUE(messages_.shown.empty());
}

TEST_F(EventsTest, ClosingWhileACommandRunsWaitsForIt) {
    HWND window = window_->Handle();
    // WM_CLOSE sent during the command leaves the window alive until the command returns. Then the
    // window is destroyed and the settings file is written.
    host_.onCheck = [&] {
        host_.onCheck = nullptr;
        SendMessageW(window, WM_CLOSE, 0, 0);
        EXPECT_TRUE(IsWindow(window));
    };
    Click(Control(ControlId::Button10));
    EXPECT_FALSE(IsWindow(window));
    EXPECT_TRUE(std::filesystem::exists(settingsFile_));
}

}  // namespace
}  // namespace orvik::win::ui::testing
