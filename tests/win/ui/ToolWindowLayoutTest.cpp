// The window read back through Win32 against the control table: places, captions, defaults,
// states, spinners, tool tips, the font and the frame.
#include "tests/win/ui/support/ToolWindowFixture.h"

#include <commctrl.h>
#include <algorithm>

#include "app/ToolModel.h"
#include "base/WideText.h"

namespace orvik::win::ui::testing {
namespace {

using app::ControlId;
using app::ControlKind;
using app::ControlRow;
namespace style = app::style;

// Converts table units at 96 dpi to pixels. The right and bottom edges come from left + width and
// top + height before scaling, so each edge rounds once: left 10 and width 75 at 144 dpi give 15
// and MulDiv(85, 144, 96) = 128.
RECT Scaled(const app::Bounds& b, int dpi) {
    return RECT{MulDiv(b.left, dpi, 96), MulDiv(b.top, dpi, 96), MulDiv(b.left + b.width, dpi, 96),
                MulDiv(b.top + b.height, dpi, 96)};
}

std::wstring ClassOf(HWND window) {
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    return name;
}

// Any kind not listed here, such as a button or check box, is expected to be a BUTTON window.
const wchar_t* ExpectedClass(ControlKind kind) {
    switch (kind) {
        case ControlKind::PageControl: return WC_TABCONTROLW;
        case ControlKind::Tab: return L"OrvikTabSheet";
        case ControlKind::Edit: return WC_EDITW;
        case ControlKind::Spinner: return UPDOWN_CLASSW;
        case ControlKind::Label:
        case ControlKind::Image: return WC_STATICW;
        case ControlKind::ComboBox: return WC_COMBOBOXW;
        default: return WC_BUTTONW;
    }
}

std::wstring TabCaption(HWND tab, int index) {
    wchar_t text[64] = {};
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = text;
    item.cchTextMax = 64;
    SendMessageW(tab, TCM_GETITEMW, index, reinterpret_cast<LPARAM>(&item));
    return text;
}

// Checks the control's own style bit, not the effect of its parents.
bool OwnStyle(HWND window, DWORD bit) { return (GetWindowLongPtrW(window, GWL_STYLE) & bit) != 0; }

class LayoutTest : public ToolWindowTest {
protected:
    void SetUp() override { Open(); }
    int Dpi() { return static_cast<int>(GetDpiForWindow(window_->Handle())); }

    // Every control of the table has its window, of its kind, under the parent the table names.
    void ExpectControlsAtTheirPlaces(int dpi) {
        // None and Form rows have no window of their own. Tab pages and children of Form1 skip the
        // parent check, and rows with zero width skip the place check.
        for (const ControlRow& row : app::kControls) {
            if (row.kind == ControlKind::None || row.kind == ControlKind::Form) continue;
            SCOPED_TRACE(std::string(row.Name()));
            HWND control = Control(row.id);
            ASSERT_NE(control, nullptr);
            EXPECT_EQ(ClassOf(control), std::wstring(ExpectedClass(row.kind)));
            if (row.kind != ControlKind::Tab && row.parent != ControlId::Form1) {
                EXPECT_EQ(GetParent(control), Control(row.parent));
            }
            const app::Bounds table = row.bounds;
            if (table.width != 0) {
                const RECT want = Scaled(table, dpi);
                const RECT got = RectInParent(control);
                EXPECT_EQ(got.left, want.left);
                EXPECT_EQ(got.top, want.top);
                EXPECT_EQ(got.right, want.right);
                EXPECT_EQ(got.bottom, want.bottom);
            }
        }
    }

    // Nothing shown is cut off by the edge of its page or group.
    void ExpectShownControlsInsideTheirParents() {
        // Hidden rows are skipped. Only the right and bottom edges are checked, since places start
        // at or after the parent's origin.
        for (const ControlRow& row : app::kControls) {
            if (row.kind == ControlKind::None || row.kind == ControlKind::Form || row.Has(style::Hidden)) continue;
            SCOPED_TRACE(std::string(row.Name()));
            HWND control = Control(row.id);
            RECT parent;
            GetClientRect(GetParent(control), &parent);
            const RECT place = RectInParent(control);
            EXPECT_LE(place.right, parent.right);
            EXPECT_LE(place.bottom, parent.bottom);
        }
    }

    // Captions of visible controls show whole in their font, numbers in edits too.
    void ExpectTextsFit(int dpi) {
        // One DC serves every measurement and is released at the end. Each control's font is
        // selected in and the old one put back.
        HDC dc = GetDC(window_->Handle());
        for (const ControlRow& row : app::kControls) {
            const bool texts = row.kind == ControlKind::Label || row.kind == ControlKind::Button ||
                               row.kind == ControlKind::CheckBox || row.kind == ControlKind::RadioButton ||
                               row.kind == ControlKind::Edit;
            if (!texts || row.Has(style::Hidden)) continue;
            SCOPED_TRACE(std::string(row.Name()));
            HWND control = Control(row.id);
            std::wstring text = TextOf(control);
            // Edit16 is measured with "1000", its widest value, rather than the 1 it shows at
            // start.
            if (row.id == ControlId::Edit16) text = L"1000";  // the largest number it takes
            if (row.Has(style::Wrap)) {
                // A long status line wraps within the label's lines.
                const std::wstring line = L"群選択：表 12345.67 m² / 座標 12345.66 m² / 差 +0.01 m² (+0.001‰)（弧を含む）";
                RECT client;
                GetClientRect(control, &client);
                // DT_CALCRECT with the width fixed to the label's client width returns the height
                // the wrapped line needs, and that height must fit the label.
                RECT needed{0, 0, client.right, 0};
                HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)));
                DrawTextW(dc, line.c_str(), static_cast<int>(line.size()), &needed, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
                SelectObject(dc, old);
                EXPECT_LE(needed.bottom, client.bottom);
                continue;
            }
            HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)));
            SIZE extent{};
            GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &extent);
            SelectObject(dc, old);
            RECT client;
            GetClientRect(control, &client);
            int room = client.right - client.left;
            if (row.kind == ControlKind::CheckBox || row.kind == ControlKind::RadioButton) {
                // At 144 dpi this takes MulDiv(17, 144, 96) = 26 px away from the room for the
                // caption.
                room -= MulDiv(17, dpi, 96);  // the box and the gap after it
            }
            // Buttons and edits lose 4 units for their borders, which is 6 px at 144 dpi.
            if (row.kind == ControlKind::Button) room -= MulDiv(4, dpi, 96);
            if (row.kind == ControlKind::Edit) room -= MulDiv(4, dpi, 96);
            EXPECT_LE(extent.cx, room) << base::Utf8(text);
            EXPECT_LE(extent.cy, client.bottom - client.top) << base::Utf8(text);
        }
        ReleaseDC(window_->Handle(), dc);
    }
};

TEST_F(LayoutTest, WindowFrameAndClientArea) {
    HWND window = window_->Handle();
    EXPECT_EQ(TextOf(window), base::Wide(app::kWindowCaption));
    const LONG_PTR styles = GetWindowLongPtrW(window, GWL_STYLE);
    const LONG_PTR extended = GetWindowLongPtrW(window, GWL_EXSTYLE);
    // The window has a system menu and a minimize box, but no maximize box and no sizing frame. It
    // stays on top and has a dialog frame.
    EXPECT_TRUE(styles & WS_SYSMENU);
    EXPECT_TRUE(styles & WS_MINIMIZEBOX);
    EXPECT_FALSE(styles & WS_MAXIMIZEBOX);
    EXPECT_FALSE(styles & WS_THICKFRAME);
    EXPECT_TRUE(extended & WS_EX_TOPMOST);
    EXPECT_TRUE(extended & WS_EX_DLGMODALFRAME);
    EXPECT_TRUE(IsWindowVisible(window));
    RECT client;
    GetClientRect(window, &client);
    // The client size is the table's size scaled by the window's dpi.
    EXPECT_EQ(client.right, MulDiv(app::kClientWidth, Dpi(), 96));
    EXPECT_EQ(client.bottom, MulDiv(app::kClientHeight, Dpi(), 96));
    // With no settings file the window stands at its design place.
    RECT outer;
    GetWindowRect(window, &outer);
    EXPECT_EQ(outer.left, app::kDesignLeft);
    EXPECT_EQ(outer.top, app::kDesignTop);
}

TEST_F(LayoutTest, ControlsStandWhereTheTablePutsThem) { ExpectControlsAtTheirPlaces(Dpi()); }

TEST_F(LayoutTest, TabsInOrderInOneRowFirstShown) {
    HWND tab = Control(ControlId::PageControl1);
    // TCS_MULTILINE is set, but the captions must still fit one row.
    ASSERT_EQ(TabCtrl_GetItemCount(tab), app::kTabCount);
    EXPECT_TRUE(OwnStyle(tab, TCS_MULTILINE));
    // One row of tabs leaves the pages the height their groups were placed in.
    EXPECT_EQ(TabCtrl_GetRowCount(tab), 1);
    // i is the tab index, counted in the order the table lists its Tab rows. Only page 0 may be
    // visible.
    int i = 0;
    for (const ControlRow& row : app::kControls) {
        if (row.kind != ControlKind::Tab) continue;
        EXPECT_EQ(TabCaption(tab, i), base::Wide(row.caption));
        EXPECT_EQ(IsWindowVisible(Control(row.id)) != FALSE, i == 0);
        ++i;
    }
    EXPECT_EQ(TabCtrl_GetCurSel(tab), 0);
}

TEST_F(LayoutTest, CaptionsDefaultsAndStatesFollowTheTable) {
    // A default ToolModel gives the text and check state each control should show at start.
    const app::ToolModel design;  // the window at start: the settings record's defaults
    for (const ControlRow& row : app::kControls) {
        if (row.kind == ControlKind::None || row.kind == ControlKind::Form ||
            row.kind == ControlKind::Tab || row.kind == ControlKind::PageControl) {
            continue;
        }
        SCOPED_TRACE(std::string(row.Name()));
        HWND control = Control(row.id);
        if (row.kind == ControlKind::ComboBox) {
            // A drop-down list shows its chosen item: the first, none.
            ASSERT_EQ(SendMessageW(control, CB_GETCOUNT, 0, 0), static_cast<LRESULT>(row.items.size()));
            EXPECT_EQ(SendMessageW(control, CB_GETCURSEL, 0, 0), 0);
            EXPECT_EQ(TextOf(control), base::Wide(row.items.front()));
        } else if (row.kind != ControlKind::Spinner && row.kind != ControlKind::Image) {
            EXPECT_EQ(TextOf(control), base::Wide(design.Text(row.id)));
        }
        // Uses WS_VISIBLE itself, because IsWindowVisible is false for every control on a page
        // that is not shown.
        EXPECT_EQ(OwnStyle(control, WS_VISIBLE), !row.Has(style::Hidden));
        EXPECT_EQ(IsWindowEnabled(control) != FALSE, !row.Has(style::Disabled));
        if (row.kind == ControlKind::CheckBox || row.kind == ControlKind::RadioButton) {
            EXPECT_EQ(SendMessageW(control, BM_GETCHECK, 0, 0) == BST_CHECKED, design.Checked(row.id));
        }
        if (row.kind == ControlKind::Edit) {
            EXPECT_EQ(OwnStyle(control, ES_READONLY), row.Has(style::ReadOnly));
        }
    }
    // The method group: its two items, the first selected.
    HWND group = Control(ControlId::RadioGroup1);
    for (int i = 0; i < 2; ++i) {
        HWND item = GetDlgItem(group, MethodItemWindowId(i));
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(TextOf(item), base::Wide(app::kMethodItems[static_cast<std::size_t>(i)]));
        EXPECT_EQ(SendMessageW(item, BM_GETCHECK, 0, 0) == BST_CHECKED, i == 0);
    }
}

TEST_F(LayoutTest, SpinnersTakeTheirRangesBuddiesAndSides) {
    for (const ControlRow& row : app::kControls) {
        if (row.kind != ControlKind::Spinner) continue;
        SCOPED_TRACE(std::string(row.Name()));
        HWND spinner = Control(row.id);
        int low = -1, high = -1;
        // UDM_GETRANGE32 fills low and high. The −1 presets make a message that fails show up.
        SendMessageW(spinner, UDM_GETRANGE32, reinterpret_cast<WPARAM>(&low), reinterpret_cast<LPARAM>(&high));
        EXPECT_EQ(low, row.min);
        EXPECT_EQ(high, row.max);
        EXPECT_TRUE(OwnStyle(spinner, UDS_NOTHOUSANDS));
        EXPECT_EQ(reinterpret_cast<HWND>(SendMessageW(spinner, UDM_GETBUDDY, 0, 0)), Control(row.buddy));
        // The buddy shows the spinner's position as plain digits, with no thousands separator.
        EXPECT_EQ(TextOf(Control(row.buddy)), std::to_wstring(SendMessageW(spinner, UDM_GETPOS32, 0, 0)));
    }
    // Arrows on the left of the number they change.
    const std::pair<ControlId, ControlId> leftOf[] = {{ControlId::UpDown3, ControlId::Edit8},
                                                       {ControlId::UpDown5, ControlId::Edit17}};
    for (auto [spinner, shown] : leftOf) {
        // The arrows must end at most 1 px past the left edge of their number.
        EXPECT_LE(RectInParent(Control(spinner)).right, RectInParent(Control(shown)).left + 1);
    }
    // The others at the right end of their edits.
    for (ControlId spinner : {ControlId::UpDown4, ControlId::UpDown2, ControlId::UpDown6, ControlId::UpDown1}) {
        const RECT arrows = RectInParent(Control(spinner));
        const RECT edit = RectInParent(Control(app::Row(spinner).buddy));
        // These arrows must start no more than 2 px inside their edit's right edge.
        EXPECT_GE(arrows.left, edit.right - 2) << app::Row(spinner).Name();
    }
}

TEST_F(LayoutTest, HintsAreToolTipsOfTheirControls) {
    HWND tips = window_->Tooltip();
    ASSERT_NE(tips, nullptr);
    int hinted = 0;
    for (const ControlRow& row : app::kControls) {
        if (row.hint.empty()) continue;
        ++hinted;
        SCOPED_TRACE(std::string(row.Name()));
        wchar_t text[256] = {};
        TTTOOLINFOW tool{};
        tool.cbSize = TTTOOLINFOW_V2_SIZE;
        tool.hwnd = window_->Handle();
        // Each tool is looked up by the control's handle under the main window.
        tool.uId = reinterpret_cast<UINT_PTR>(Control(row.id));
        tool.lpszText = text;
        SendMessageW(tips, TTM_GETTEXTW, 256, reinterpret_cast<LPARAM>(&tool));
        EXPECT_EQ(std::wstring(text), base::Wide(row.hint));
    }
    // The tool count must equal the number of hinted rows, so no control has a tip that the table
    // lacks.
    EXPECT_EQ(SendMessageW(tips, TTM_GETTOOLCOUNT, 0, 0), hinted);
}

TEST_F(LayoutTest, InterfaceFontIsTheTablesFont) {
    LOGFONTW font{};
    // The interface font must have the table's face and its height scaled by dpi. Edit16 has its
    // own bold font of −16 units.
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(Control(ControlId::Button10), WM_GETFONT, 0, 0)), sizeof font, &font);
    EXPECT_EQ(std::wstring(font.lfFaceName), base::Wide(app::kFontName));
    EXPECT_EQ(font.lfHeight, MulDiv(app::kFontHeight, Dpi(), 96));
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(Control(ControlId::Edit16), WM_GETFONT, 0, 0)), sizeof font, &font);
    EXPECT_EQ(font.lfHeight, MulDiv(-16, Dpi(), 96));
    EXPECT_EQ(font.lfWeight, FW_BOLD);
}

TEST_F(LayoutTest, EveryCaptionAndNumberShowsWhole) { ExpectTextsFit(Dpi()); }

TEST_F(LayoutTest, PagesHoldTheirGroupsWhole) { ExpectShownControlsInsideTheirParents(); }

// A monitor of 150 %: the same window, every place and font scaled, nothing clipped.
TEST_F(LayoutTest, AnotherMonitorsDpiScalesEverything) {
    RECT outer;
    GetWindowRect(window_->Handle(), &outer);
    // 144 dpi is 150 % of 96. The current window rectangle is passed as the suggested one.
    SendMessageW(window_->Handle(), WM_DPICHANGED, MAKEWPARAM(144, 144), reinterpret_cast<LPARAM>(&outer));
    Pump();
    RECT client;
    GetClientRect(window_->Handle(), &client);
    EXPECT_EQ(client.right, MulDiv(app::kClientWidth, 144, 96));
    EXPECT_EQ(client.bottom, MulDiv(app::kClientHeight, 144, 96));
    LOGFONTW font{};
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(Control(ControlId::Button10), WM_GETFONT, 0, 0)), sizeof font, &font);
    // At 144 dpi the interface font is expected at height −18.
    EXPECT_EQ(font.lfHeight, -18);
    // After the change, the same place, text and clipping checks must hold at 144 dpi.
    ExpectControlsAtTheirPlaces(144);
    ExpectTextsFit(144);
    ExpectShownControlsInsideTheirParents();
}

}  // namespace
}  // namespace orvik::win::ui::testing
