// The tool window's child windows: made from the control table, placed at the window's DPI and
// set from the model.
#include <windows.h>
#include <commctrl.h>
#include <imm.h>
#include <uxtheme.h>

#include <algorithm>
#include <array>

#include "app/ControlLayout.h"
#include "win/ui/ToolWindow.h"
#include "base/WideText.h"

namespace orvik::win::ui {

using app::ControlId;
using app::ControlKind;
using app::ControlRow;
namespace style = app::style;

namespace {

// Messages a container hands up to the tool window, which handles them all.
bool HandedUp(UINT message) {
    // The colour and WM_DRAWITEM messages are included so the tool window can colour and draw
    // controls inside pages and groups, not only its direct children.
    switch (message) {
        case WM_COMMAND:
        case WM_NOTIFY:
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORBTN:
        case WM_DRAWITEM:
            return true;
        default:
            return false;
    }
}

void FillPage(HWND window, HDC dc) {
    RECT area;
    GetClientRect(window, &area);
    // PageColor picks the brush, so pages and group boxes share the themed or classic page colour.
    FillRect(dc, &area, GetSysColorBrush(PageColor()));
}

LRESULT CALLBACK PageProc(HWND window, UINT message, WPARAM w, LPARAM l) {
    // Controls on a page are the tool window's grandchildren, so their notifications reach it only
    // through this forwarding.
    if (HandedUp(message)) return SendMessageW(GetParent(window), message, w, l);
    if (message == WM_ERASEBKGND) {
        FillPage(window, reinterpret_cast<HDC>(w));
        // Returning 1 tells the system the background has been erased.
        return 1;
    }
    return DefWindowProcW(window, message, w, l);
}

// Group boxes hold their controls as children: they hand notifications up, paint their own
// background and let clicks through to the children.
LRESULT CALLBACK GroupProc(HWND window, UINT message, WPARAM w, LPARAM l, UINT_PTR, DWORD_PTR) {
    if (HandedUp(message)) return SendMessageW(GetParent(window), message, w, l);
    if (message == WM_ERASEBKGND) {
        FillPage(window, reinterpret_cast<HDC>(w));
        return 1;
    }
    // Every point inside the box counts as its client area, whatever the button class would
    // answer.
    if (message == WM_NCHITTEST) return HTCLIENT;
    return DefSubclassProc(window, message, w, l);
}

// The tab sheets in tab order.
std::array<ControlId, app::kTabCount> TabSheets() {
    // Entries keep their zero value when the table has fewer tab rows than kTabCount; tab rows
    // beyond kTabCount are ignored.
    std::array<ControlId, app::kTabCount> sheets{};
    std::size_t count = 0;
    for (const ControlRow& row : app::kControls) {
        if (row.kind == ControlKind::Tab && count < sheets.size()) sheets[count++] = row.id;
    }
    return sheets;
}

int TabOrder(ControlId sheet) {
    const std::array<ControlId, app::kTabCount> sheets = TabSheets();
    // The sheet's position in TabSheets; a sheet not found gives kTabCount.
    return static_cast<int>(std::find(sheets.begin(), sheets.end(), sheet) - sheets.begin());
}

RECT Scaled(const app::Bounds& b, int dpi) {
    // Table bounds are in 96-DPI pixels, so left 10 at 144 DPI gives MulDiv(10, 144, 96) = 15.
    // Right and bottom scale the far edge rather than the width, so controls that touch keep
    // touching after rounding.
    return RECT{MulDiv(b.left, dpi, 96), MulDiv(b.top, dpi, 96), MulDiv(b.left + b.width, dpi, 96),
                MulDiv(b.top + b.height, dpi, 96)};
}

void Move(HWND window, const RECT& r) {
    // SWP_NOZORDER keeps the order set in CreateControls, where the pages lie above the tab
    // control.
    SetWindowPos(window, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

std::wstring WindowText(HWND window) {
    // One extra character makes room for the terminator GetWindowTextW writes; the string is then
    // cut to the count it returns.
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

// Horizontal padding of each tab so that all of them fit width: the room left over their
// captions (and the selected tab's raised edges), shared out, from 1 to 4 pixels at 96 DPI.
int TabPaddingFor(HWND tab, int width, int dpi) {
    HDC dc = GetDC(tab);
    // The tab control's own font is selected so that the measured widths match the captions as
    // drawn.
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(tab, WM_GETFONT, 0, 0)));
    const int count = TabCtrl_GetItemCount(tab);
    int captions = 0;
    for (int i = 0; i < count; ++i) {
        // Each caption is read into 64 characters, the terminator included.
        wchar_t text[64] = {};
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        item.pszText = text;
        item.cchTextMax = 64;
        SendMessageW(tab, TCM_GETITEMW, i, reinterpret_cast<LPARAM>(&item));
        SIZE extent{};
        GetTextExtentPoint32W(dc, text, static_cast<int>(wcslen(text)), &extent);
        captions += extent.cx;
    }
    SelectObject(dc, old);
    ReleaseDC(tab, dc);
    // 6 pixels at 96 DPI are set aside for the selected tab's raised edges. With width 400 and
    // captions 340 at 96 DPI, 54 are left; shared over 4 tabs with two sides each, that gives 54/8
    // = 6, which is clamped to 4.
    const int spare = width - MulDiv(6, dpi, 96) - captions;
    // With no tabs the padding is 0, which the clamp raises to 1 pixel at 96 DPI.
    return std::clamp(count > 0 ? spare / (2 * count) : 0, MulDiv(1, dpi, 96), MulDiv(4, dpi, 96));
}

}  // namespace

int PageColor() { return IsAppThemed() ? COLOR_WINDOW : COLOR_BTNFACE; }

LRESULT CALLBACK EditKeys(HWND edit, UINT message, WPARAM w, LPARAM l, UINT_PTR id, DWORD_PTR data);

void ToolWindow::RegisterClasses(HINSTANCE instance) {
    WNDCLASSEXW form{};
    form.cbSize = sizeof form;
    form.lpfnWndProc = WindowProc;
    form.hInstance = instance;
    form.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    // The form keeps the button-face brush; the page class has none and paints its background
    // through WM_ERASEBKGND in PageProc.
    form.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    form.lpszClassName = L"OrvikToolWindow";
    RegisterClassExW(&form);

    WNDCLASSEXW page{};
    page.cbSize = sizeof page;
    page.lpfnWndProc = PageProc;
    page.hInstance = instance;
    page.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    page.lpszClassName = L"OrvikTabSheet";
    RegisterClassExW(&page);
}

HWND ToolWindow::ParentWindow(ControlId id) const {
    const ControlRow& row = app::Row(id);
    // Tab sheets and the form's direct controls go on the tool window; any other control is made
    // inside its parent's window, which CreateControls must already have made, so a parent's row
    // must come before its children's in kControls.
    if (row.kind == ControlKind::Tab || row.parent == ControlId::Form1) return window_;
    return controls_[Index(row.parent)];
}

HWND ToolWindow::CreateControl(const ControlRow& row, HWND parent) {
    const std::wstring caption = base::Wide(row.caption);
    DWORD styles = WS_CHILD;
    DWORD extended = 0;
    // Kinds that keep this class are made as button windows, told apart by their BS_ style.
    const wchar_t* windowClass = WC_BUTTONW;
    switch (row.kind) {
        case ControlKind::PageControl:
            windowClass = WC_TABCONTROLW;
            styles |= TCS_MULTILINE | WS_CLIPSIBLINGS | WS_TABSTOP | WS_GROUP;
            break;
        case ControlKind::Tab:
            windowClass = L"OrvikTabSheet";
            styles |= WS_CLIPCHILDREN;
            // WS_EX_CONTROLPARENT lets dialog-style Tab navigation step into the controls inside.
            extended |= WS_EX_CONTROLPARENT;
            break;
        case ControlKind::GroupBox:
        case ControlKind::RadioGroup:
            styles |= BS_GROUPBOX | WS_CLIPCHILDREN | WS_GROUP;
            extended |= WS_EX_CONTROLPARENT;
            break;
        case ControlKind::RadioButton: {
            styles |= BS_AUTORADIOBUTTON | WS_TABSTOP;
            // The first of its group's buttons starts the arrow-key group.
            const ControlRow& before = app::Row(static_cast<ControlId>(static_cast<int>(row.id) - 1));
            // The row before is the previous id in the table, so grouping follows table order:
            // three buttons with one parent get WS_GROUP on the first only.
            if (before.kind != ControlKind::RadioButton || before.parent != row.parent) styles |= WS_GROUP;
            break;
        }
        case ControlKind::CheckBox:
            styles |= BS_AUTOCHECKBOX | WS_TABSTOP | WS_GROUP;
            break;
        case ControlKind::Button:
            styles |= BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP;
            break;
        case ControlKind::SpeedButton:
            styles |= BS_PUSHBUTTON | BS_FLAT | WS_GROUP;
            break;
        case ControlKind::Edit:
            windowClass = WC_EDITW;
            styles |= ES_AUTOHSCROLL | WS_TABSTOP | WS_GROUP;
            if (row.Has(style::ReadOnly)) styles |= ES_READONLY;
            extended |= WS_EX_CLIENTEDGE;
            break;
        case ControlKind::Spinner:
            windowClass = UPDOWN_CLASSW;
            styles |= UDS_SETBUDDYINT | UDS_NOTHOUSANDS | UDS_ARROWKEYS;
            // Only a spinner placed beside its buddy is aligned to it; any other spinner keeps its
            // own table position.
            if (app::SpinnerAtBuddy(row)) styles |= row.Has(style::ArrowsLeft) ? UDS_ALIGNLEFT : UDS_ALIGNRIGHT;
            break;
        case ControlKind::Label:
            windowClass = WC_STATICW;
            styles |= SS_LEFT | SS_NOPREFIX;
            if (!row.hint.empty()) styles |= SS_NOTIFY;  // its tool tip needs the mouse
            break;
        case ControlKind::Image:
            windowClass = WC_STATICW;
            styles |= SS_OWNERDRAW;
            break;
        case ControlKind::ComboBox:
            windowClass = WC_COMBOBOXW;
            styles |= CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | WS_GROUP;
            break;
        case ControlKind::None:
        case ControlKind::Form:
            return nullptr;
    }
    // Hidden rows are still created, only without WS_VISIBLE.
    if (!row.Has(style::Hidden)) styles |= WS_VISIBLE;
    HWND control = CreateWindowExW(extended, windowClass, caption.c_str(), styles, 0, 0, 0, 0, parent,
                                   reinterpret_cast<HMENU>(static_cast<INT_PTR>(ControlWindowId(row.id))),
                                   instance_, nullptr);
    if (row.kind == ControlKind::GroupBox || row.kind == ControlKind::RadioGroup) {
        // GroupProc is attached after creation, so the messages sent during creation see the plain
        // button procedure.
        SetWindowSubclass(control, GroupProc, 0, 0);
    }
    if (row.kind == ControlKind::Edit) {
        // The subclass id is the control id and the data is this, so EditKeys can find both the
        // row and the tool window.
        SetWindowSubclass(control, EditKeys, static_cast<UINT_PTR>(row.id), reinterpret_cast<DWORD_PTR>(this));
        // Associating a null input context turns the IME off for this edit.
        if (row.Has(style::ImeOff)) ImmAssociateContext(control, nullptr);
    }
    return control;
}

void ToolWindow::CreateControls() {
    for (const ControlRow& row : app::kControls) {
        if (row.kind == ControlKind::None || row.kind == ControlKind::Form) continue;
        HWND control = CreateControl(row, ParentWindow(row.id));
        controls_[Index(row.id)] = control;
        if (row.kind == ControlKind::Tab) {
            // Each tab sheet adds one item to the tab control at its position among the sheets, so
            // the page control's row must come before every Tab row.
            const int order = TabOrder(row.id);
            std::wstring tabCaption = base::Wide(row.caption);
            TCITEMW item{};
            item.mask = TCIF_TEXT;
            item.pszText = tabCaption.data();
            SendMessageW(Control(ControlId::PageControl1), TCM_INSERTITEMW, order, reinterpret_cast<LPARAM>(&item));
        }
        if (row.kind == ControlKind::ComboBox) {
            for (std::string_view item : row.items) {
                // Items are appended in table order, so a list index equals the item's position in
                // row.items.
                SendMessageW(control, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(base::Wide(item).c_str()));
            }
        }
        if (row.kind == ControlKind::RadioGroup) {
            for (std::size_t i = 0; i < row.items.size(); ++i) {
                const std::wstring item = base::Wide(row.items[i]);
                DWORD styles = WS_CHILD | WS_VISIBLE | BS_AUTORADIOBUTTON | WS_TABSTOP;
                // The first item starts the radio group, so arrow keys move among these items
                // only.
                if (i == 0) styles |= WS_GROUP;
                // Items are children of the group box, with window ids from MethodItemWindowId
                // rather than from the control table.
                methodItems_[i] = CreateWindowExW(
                    0, WC_BUTTONW, item.c_str(), styles, 0, 0, 0, 0, control,
                    reinterpret_cast<HMENU>(static_cast<INT_PTR>(MethodItemWindowId(static_cast<int>(i)))),
                    instance_, nullptr);
            }
        }
    }
    // Spinners know their buddies once both exist.
    for (const ControlRow& row : app::kControls) {
        if (row.kind != ControlKind::Spinner) continue;
        HWND spinner = Control(row.id);
        // The range comes from the table row; UDS_SETBUDDYINT then writes the position into the
        // buddy as a number.
        SendMessageW(spinner, UDM_SETRANGE32, static_cast<WPARAM>(row.min), static_cast<LPARAM>(row.max));
        SendMessageW(spinner, UDM_SETBUDDY, reinterpret_cast<WPARAM>(Control(row.buddy)), 0);
    }
    // Pages lie over the tab control.
    for (ControlId page : TabSheets()) {
        // HWND_TOP raises each page above its sibling, the tab control, so pages draw and take
        // clicks over its display area.
        SetWindowPos(Control(page), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
    // Tooltips come last because each tool names a control window that must already exist.
    AddTooltips();
}

void ToolWindow::AddTooltips() {
    tooltip_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                               WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT, CW_USEDEFAULT,
                               CW_USEDEFAULT, CW_USEDEFAULT, window_, nullptr, instance_, nullptr);
    for (const ControlRow& row : app::kControls) {
        if (row.hint.empty()) continue;
        // hints_ holds the wide text for the life of the window, and lpszText points into it.
        hints_[Index(row.id)] = base::Wide(row.hint);
        TTTOOLINFOW tool{};
        tool.cbSize = TTTOOLINFOW_V2_SIZE;
        // TTF_IDISHWND makes uId the control's window, and TTF_SUBCLASS lets the tooltip watch
        // that window's mouse messages itself, so nothing has to relay them.
        tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
        tool.hwnd = window_;
        tool.uId = reinterpret_cast<UINT_PTR>(Control(row.id));
        tool.lpszText = hints_[Index(row.id)].data();
        SendMessageW(tooltip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    }
    // Long hints wrap instead of running off the screen.
    SendMessageW(tooltip_, TTM_SETMAXTIPWIDTH, 0, MulDiv(320, dpi_, 96));
}

void ToolWindow::ApplyDpi(int dpi) {
    dpi_ = dpi;
    fonts_ = std::make_unique<FontSet>(face_, dpi);
    // The outer size is worked out from the fixed client size so that the client area, not the
    // whole window, matches the table: a 400-wide client at 120 DPI asks for 500 plus the frame.
    RECT outer{0, 0, MulDiv(app::kClientWidth, dpi, 96), MulDiv(app::kClientHeight, dpi, 96)};
    AdjustWindowRectExForDpi(&outer, static_cast<DWORD>(GetWindowLongPtrW(window_, GWL_STYLE)), FALSE,
                             static_cast<DWORD>(GetWindowLongPtrW(window_, GWL_EXSTYLE)), static_cast<UINT>(dpi));
    SetWindowPos(window_, nullptr, 0, 0, outer.right - outer.left, outer.bottom - outer.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // Where the frame the system draws differs from the computed one, the client area decides.
    RECT client;
    GetClientRect(window_, &client);
    const int wideBy = MulDiv(app::kClientWidth, dpi, 96) - client.right;
    const int highBy = MulDiv(app::kClientHeight, dpi, 96) - client.bottom;
    // A second SetWindowPos corrects by the difference: a client 2 pixels narrower than asked for
    // widens the window by 2.
    if (wideBy != 0 || highBy != 0) {
        SetWindowPos(window_, nullptr, 0, 0, outer.right - outer.left + wideBy, outer.bottom - outer.top + highBy,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    for (const ControlRow& row : app::kControls) {
        HWND control = Control(row.id);
        if (!control) continue;
        // A row font height of 0 means the common kFontHeight.
        const int height = row.fontHeight != 0 ? row.fontHeight : app::kFontHeight;
        HFONT font = fonts_->Get(height, row.Has(style::Bold));
        if (app::IsWidthList(row.id)) {
            // Its text inside the edit: the borders and text margins off its place.
            const RECT place = Scaled(app::PlaceOf(row.id), dpi);
            // For width lists, the font is chosen to fit the current text into the edit's width
            // less 8 pixels at 96 DPI.
            font = fonts_->Fitting(height, base::Wide(model_.Text(row.id)), place.right - place.left - MulDiv(8, dpi, 96));
        }
        // FALSE means no redraw now; LayOut at the end invalidates everything.
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    }
    for (HWND item : methodItems_) {
        SendMessageW(item, WM_SETFONT, reinterpret_cast<WPARAM>(fonts_->Get(app::kFontHeight, false)), FALSE);
    }
    if (tooltip_) {
        SendMessageW(tooltip_, WM_SETFONT, reinterpret_cast<WPARAM>(fonts_->Get(app::kFontHeight, false)), FALSE);
        SendMessageW(tooltip_, TTM_SETMAXTIPWIDTH, 0, MulDiv(320, dpi, 96));
    }
    // LayOut runs after the new fonts are set, because the tab padding it sets is measured in the
    // tab control's font.
    LayOut();
}

void ToolWindow::LayOut() {
    HWND tab = Control(ControlId::PageControl1);
    const RECT tabPlace = Scaled(app::PlaceOf(ControlId::PageControl1), dpi_);
    // The tabs share one row, which leaves the pages the height their groups need: their
    // padding is what the row has left over their captions, at most the usual, also in fonts a
    // little wider than the table's.
    SendMessageW(tab, TCM_SETPADDING, 0, MAKELPARAM(TabPaddingFor(tab, tabPlace.right - tabPlace.left, dpi_), MulDiv(3, dpi_, 96)));
    SendMessageW(tab, TCM_SETMINTABWIDTH, 0, MulDiv(16, dpi_, 96));
    Move(tab, tabPlace);
    // The pages fill the tab control's display area (below its rows of tabs).
    RECT display{0, 0, tabPlace.right - tabPlace.left, tabPlace.bottom - tabPlace.top};
    // With FALSE, TabCtrl_AdjustRect shrinks the control's rectangle to its display area, which is
    // then moved into the tool window's coordinates because the pages are its children too.
    TabCtrl_AdjustRect(tab, FALSE, &display);
    OffsetRect(&display, tabPlace.left, tabPlace.top);
    for (const ControlRow& row : app::kControls) {
        HWND control = Control(row.id);
        if (!control || row.kind == ControlKind::PageControl) continue;
        if (row.kind == ControlKind::Tab) {
            Move(control, display);
            continue;
        }
        // A spinner beside a shown buddy is placed by the buddy (UDM_SETBUDDY below).
        if (app::SpinnerAtBuddy(row)) continue;
        RECT place = Scaled(app::PlaceOf(row.id), dpi_);
        // A drop-down list's height is that of its open list; its closed field keeps its own.
        if (row.kind == ControlKind::ComboBox) {
            // A field 21 high with 5 items gets 21 + 5 × 21 = 126, room for each item at the
            // field's height.
            place.bottom += static_cast<LONG>(row.items.size()) * (place.bottom - place.top);
        }
        Move(control, place);
    }
    // Method items use their own bounds table, indexed like methodItems_.
    for (std::size_t i = 0; i < methodItems_.size(); ++i) Move(methodItems_[i], Scaled(app::kMethodItemBounds[i], dpi_));
    for (const ControlRow& row : app::kControls) {
        if (app::SpinnerAtBuddy(row)) {
            // UDM_SETBUDDY is sent again after the buddies have moved, which places each attached
            // spinner beside its buddy's new position.
            SendMessageW(Control(row.id), UDM_SETBUDDY, reinterpret_cast<WPARAM>(Control(row.buddy)), 0);
        }
    }
    // RDW_ALLCHILDREN repaints the pages and group boxes too, which fill their own backgrounds.
    RedrawWindow(window_, nullptr, nullptr, RDW_ERASE | RDW_INVALIDATE | RDW_ALLCHILDREN);
}

void ToolWindow::Refresh() {
    // refreshing_ is set only for this pass; setting text or checks here can send notifications
    // back to the tool window while it is set.
    refreshing_ = true;
    for (const ControlRow& row : app::kControls) {
        HWND control = Control(row.id);
        if (!control) continue;
        switch (row.kind) {
            case ControlKind::Edit: {
                const std::wstring text = base::Wide(model_.Text(row.id));
                // Text is set only when it differs, so an unchanged edit keeps its caret and sends
                // no change notification.
                if (WindowText(control) != text) SetWindowTextW(control, text.c_str());
                break;
            }
            case ControlKind::Label: {
                const std::wstring text = base::Wide(model_.Text(row.id));
                if (WindowText(control) != text) SetWindowTextW(control, text.c_str());
                break;
            }
            case ControlKind::CheckBox:
            case ControlKind::RadioButton:
                SendMessageW(control, BM_SETCHECK, model_.Checked(row.id) ? BST_CHECKED : BST_UNCHECKED, 0);
                break;
            case ControlKind::Spinner:
                // Compared first, so an unchanged position sends nothing to the buddy.
                if (SendMessageW(control, UDM_GETPOS32, 0, 0) != model_.Position(row.id)) {
                    SendMessageW(control, UDM_SETPOS32, 0, model_.Position(row.id));
                }
                break;
            case ControlKind::ComboBox:
                // CB_GETCURSEL gives -1 when nothing is selected, and a model index of -1 passed
                // to CB_SETCURSEL clears the selection.
                if (SendMessageW(control, CB_GETCURSEL, 0, 0) != model_.ItemIndex(row.id)) {
                    SendMessageW(control, CB_SETCURSEL, static_cast<WPARAM>(model_.ItemIndex(row.id)), 0);
                }
                break;
            case ControlKind::RadioGroup:
                for (std::size_t i = 0; i < methodItems_.size(); ++i) {
                    // Only the item at the model's index is checked; any other index, -1 for
                    // example, leaves all of them unchecked.
                    const bool selected = static_cast<int>(i) == model_.ItemIndex(row.id);
                    SendMessageW(methodItems_[i], BM_SETCHECK, selected ? BST_CHECKED : BST_UNCHECKED, 0);
                }
                break;
            case ControlKind::Tab: {
                const int order = TabOrder(row.id);
                std::wstring caption = base::Wide(model_.Text(row.id));
                TCITEMW item{};
                item.mask = TCIF_TEXT;
                item.pszText = caption.data();
                // The tab's caption lives in the tab control's item at the sheet's position, not
                // in the sheet window.
                SendMessageW(Control(ControlId::PageControl1), TCM_SETITEMW, order, reinterpret_cast<LPARAM>(&item));
                break;
            }
            default:
                break;
        }
        const bool enabled = model_.Enabled(row.id);
        // The enabled state is compared as a bool, so EnableWindow runs only on a real change.
        if ((IsWindowEnabled(control) != FALSE) != enabled) EnableWindow(control, enabled);
    }
    refreshing_ = false;
}

void ToolWindow::ShowActivePage() {
    TabCtrl_SetCurSel(Control(ControlId::PageControl1), model_.ActiveTab());
    for (ControlId sheet : TabSheets()) {
        // Selecting a tab does not show a page by itself; each sheet is shown or hidden by whether
        // its position matches the active tab.
        ShowWindow(Control(sheet), TabOrder(sheet) == model_.ActiveTab() ? SW_SHOW : SW_HIDE);
    }
}

void ToolWindow::DrawPicture(const DRAWITEMSTRUCT& item) const {
    // A numbered triangle: the tool's subject in a few strokes.
    const RECT& r = item.rcItem;
    // The item rectangle is filled first, because owner drawing leaves it untouched.
    FillRect(item.hDC, &r, GetSysColorBrush(PageColor()));
    const int w = r.right - r.left;
    const int h = r.bottom - r.top;
    // The corners are inset by a twelfth of the width and an eighth or a tenth of the height. For
    // a 96 × 80 item at the origin, the base runs from x 8 to 88 at y 70, and the apex is at x 38,
    // y 8.
    const POINT corners[3] = {{r.left + w / 12, r.bottom - h / 8},
                              {r.right - w / 12, r.bottom - h / 8},
                              {r.left + w * 2 / 5, r.top + h / 10}};
    // The outline width scales with DPI and is never below 1.
    HPEN side = CreatePen(PS_SOLID, std::max(1, MulDiv(1, dpi_, 96)), RGB(0, 70, 160));
    HPEN number = CreatePen(PS_SOLID, 1, RGB(200, 30, 30));
    HGDIOBJ oldPen = SelectObject(item.hDC, side);
    // NULL_BRUSH leaves the triangle and the circle unfilled.
    HGDIOBJ oldBrush = SelectObject(item.hDC, GetStockObject(NULL_BRUSH));
    Polygon(item.hDC, corners, 3);
    SelectObject(item.hDC, number);
    // The circle is centred on the centroid of the three corners; its radius is a seventh of the
    // width, at least 2.
    const int cx = (corners[0].x + corners[1].x + corners[2].x) / 3;
    const int cy = (corners[0].y + corners[1].y + corners[2].y) / 3;
    const int radius = std::max(2, w / 7);
    // Ellipse leaves out the right and bottom edges, so the +1 makes the circle 2 × radius + 1
    // across and even about its centre.
    Ellipse(item.hDC, cx - radius, cy - radius, cx + radius + 1, cy + radius + 1);
    // The old objects are selected back before the pens are deleted, since a pen must not be
    // deleted while it is still selected into a DC.
    SelectObject(item.hDC, oldBrush);
    SelectObject(item.hDC, oldPen);
    DeleteObject(number);
    DeleteObject(side);
}

}  // namespace orvik::win::ui
