/*
 * Runs the tool window. It builds the window at size zero, lets the model load settings and place
 * it, then turns control notifications into model calls followed by Refresh. Buttons that do work
 * go through RunCommand, which disables the window, hands the command a copy of the settings,
 * copies them back and holds off closing until the command returns. Settings are saved once at
 * close, and again whenever the session ends, to the write path of SettingsFiles.
 */
#include "win/ui/ToolWindow.h"

#include <commctrl.h>

#include <exception>

#include "app/SettingsFile.h"
#include "app/WindowSteps.h"
#include "area/SimaImport.h"
#include "base/WideText.h"
#include "kit/CommandFrame.h"

namespace orvik::win::ui {

using app::ControlId;
using app::ControlKind;

namespace {

// There is no sizing border and no maximise box, so the window keeps the size its layout gives it;
// WS_CLIPCHILDREN stops the parent painting over its controls.
constexpr DWORD kStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
// CONTROLPARENT lets Tab and arrow navigation reach controls that sit inside child windows.
constexpr DWORD kExtendedStyle = WS_EX_DLGMODALFRAME | WS_EX_TOPMOST | WS_EX_CONTROLPARENT;

// The control of a window identifier, or None for the method items and foreign identifiers.
ControlId ControlOfWindowId(int id) {
    // Window ids are ControlId offsets from the id of None, so base + 3 maps to ControlId 3;
    // offset 0 and anything beyond the table give None.
    const int index = id - ControlWindowId(ControlId::None);
    if (index <= 0 || index >= static_cast<int>(app::kControlCount)) return ControlId::None;
    return static_cast<ControlId>(index);
}

std::string ControlText(HWND control) {
    // One extra character holds the terminator; the string is then cut to the count that
    // GetWindowTextW copied.
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(control)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(control, text.data(), static_cast<int>(text.size()))));
    return base::Utf8(text);
}

}  // namespace

// Edits take Enter themselves (no default-button press), and the model decides which
// characters they swallow.
LRESULT CALLBACK EditKeys(HWND edit, UINT message, WPARAM w, LPARAM l, UINT_PTR id, DWORD_PTR data) {
    // data is the ToolWindow given when the subclass was set, and the subclass id is the control's
    // ControlId.
    auto* self = reinterpret_cast<ToolWindow*>(data);
    if (message == WM_GETDLGCODE) {
        const auto* pending = reinterpret_cast<const MSG*>(l);
        LRESULT code = DefSubclassProc(edit, message, w, l);
        // Adding DLGC_WANTMESSAGE for a pending Enter keeps the dialog manager from turning it
        // into a default-button click.
        if (pending && pending->message == WM_KEYDOWN && pending->wParam == VK_RETURN) code |= DLGC_WANTMESSAGE;
        return code;
    }
    // Returning 0 swallows the character, so the edit never inserts it.
    if (message == WM_CHAR && self->OnEditChar(static_cast<ControlId>(id), static_cast<wchar_t>(w))) return 0;
    // WM_NCDESTROY is the last message the edit receives, so the subclass is removed there.
    if (message == WM_NCDESTROY) RemoveWindowSubclass(edit, EditKeys, id);
    return DefSubclassProc(edit, message, w, l);
}

ToolWindow::ToolWindow(HINSTANCE instance, ToolServices services, SettingsFiles files, bool quitOnClose,
                       HWND owner)
    : instance_(instance), services_(services), files_(std::move(files)), quitOnClose_(quitOnClose), owner_(owner) {
    const std::wstring caption = base::Wide(app::kWindowCaption);
    const app::WindowPosition design = model_.Placement();
    // The window is created with size 0, and ApplyDpi sets the real size once the controls exist;
    // lpParam carries this to WM_NCCREATE.
    CreateWindowExW(kExtendedStyle, L"OrvikToolWindow", caption.c_str(), kStyle, design.left, design.top,
                    0, 0, owner, nullptr,
                    instance, this);
    HDC screen = GetDC(nullptr);
    face_ = InterfaceFace(screen);
    ReleaseDC(nullptr, screen);
    CreateControls();
    // Start measures the window rectangle, so the DPI layout must come first.
    ApplyDpi(static_cast<int>(GetDpiForWindow(window_)));
    Start();
    ShowWindow(window_, SW_SHOWNORMAL);
    UpdateWindow(window_);
}

ToolWindow::~ToolWindow() {
    // window_ is null once WM_NCDESTROY has run, so a window that is already gone is not destroyed
    // again.
    if (window_) DestroyWindow(window_);
}

void ToolWindow::Close() { SendMessageW(window_, WM_CLOSE, 0, 0); }

LRESULT CALLBACK ToolWindow::WindowProc(HWND window, UINT message, WPARAM w, LPARAM l) {
    if (message == WM_NCCREATE) {
        auto* self = static_cast<ToolWindow*>(reinterpret_cast<CREATESTRUCTW*>(l)->lpCreateParams);
        self->window_ = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<ToolWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    // Messages that arrive before WM_NCCREATE, or after WM_NCDESTROY clears the pointer, go to the
    // default procedure.
    if (!self) return DefWindowProcW(window, message, w, l);
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        self->window_ = nullptr;
        return DefWindowProcW(window, message, w, l);
    }
    return self->Handle(message, w, l);
}

LRESULT ToolWindow::Handle(UINT message, WPARAM w, LPARAM l) {
    switch (message) {
        case WM_COMMAND:
            OnCommand(LOWORD(w), HIWORD(w), reinterpret_cast<HWND>(l));
            return 0;
        case WM_NOTIFY:
            return OnNotify(*reinterpret_cast<const NMHDR*>(l));
        case WM_CTLCOLORSTATIC: {
            // System-colour brushes belong to the system, so returning one for every static
            // control needs no cleanup.
            SetBkColor(reinterpret_cast<HDC>(w), GetSysColor(PageColor()));
            return reinterpret_cast<LRESULT>(GetSysColorBrush(PageColor()));
        }
        case WM_DRAWITEM:
            DrawPicture(*reinterpret_cast<const DRAWITEMSTRUCT*>(l));
            return TRUE;
        case WM_WINDOWPOSCHANGED:
            // A minimised window's position is not a place to restore, so only moves of the normal
            // window are recorded.
            if (!IsIconic(window_)) {
                const auto* place = reinterpret_cast<const WINDOWPOS*>(l);
                if (!(place->flags & SWP_NOMOVE)) model_.SetPlacement({place->x, place->y});
            }
            break;
        case WM_DPICHANGED: {
            const auto* suggested = reinterpret_cast<const RECT*>(l);
            SetWindowPos(window_, nullptr, suggested->left, suggested->top, 0, 0,
                         SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            // HIWORD is the new vertical DPI; the move above keeps the size, and ApplyDpi lays the
            // window out again.
            ApplyDpi(HIWORD(w));
            return 0;
        }
        case WM_SYSCOMMAND:
            // The program minimises as a whole: its task-bar window, which hides this one.
            if ((w & 0xFFF0) == SC_MINIMIZE && owner_) {
                ShowWindow(window_, SW_HIDE);
                ShowWindow(owner_, SW_MINIMIZE);
                return 0;
            }
            break;
        case WM_CLOSE:
            // Closing waits for the running command; its frame still needs the window.
            if (running_) {
                closeRequested_ = true;
                return 0;
            }
            CloseNow();
            return 0;
        case WM_QUERYENDSESSION:
            // Log-off or shut-down: the process may end without WM_CLOSE or WM_DESTROY.
            SaveSettingsFile();
            return TRUE;
        case WM_ENDSESSION:
            // w is nonzero only when the session really ends; when the end is cancelled nothing is
            // saved again.
            if (w) SaveSettingsFile();
            return 0;
        case WM_DESTROY:
            // SaveAtClose does nothing here when CloseNow has already saved.
            SaveAtClose();
            if (quitOnClose_) PostQuitMessage(0);
            return 0;
        default:
            break;
    }
    return DefWindowProcW(window_, message, w, l);
}

void ToolWindow::OnCommand(int id, int code, HWND control) {
    // While a command runs the window is disabled; what still arrives (a message sent to a
    // control) changes nothing until the command is done.
    if (refreshing_ || running_) return;
    // Method items have their own range of window ids, one per item, and a click selects that
    // index in RadioGroup1.
    if (id >= MethodItemWindowId(0) && id < MethodItemWindowId(static_cast<int>(methodItems_.size()))) {
        if (code == BN_CLICKED && model_.SelectItem(ControlId::RadioGroup1, id - MethodItemWindowId(0))) Refresh();
        return;
    }
    const ControlId controlId = ControlOfWindowId(id);
    if (controlId == ControlId::None) return;  // IDOK / IDCANCEL from Enter and Escape
    const ControlKind kind = app::Row(controlId).kind;
    if (kind == ControlKind::Edit && code == EN_CHANGE) {
        if (model_.TypeText(controlId, ControlText(control))) Refresh();
        return;
    }
    if (kind == ControlKind::ComboBox) {
        if (code == CBN_SELCHANGE &&
            model_.SelectItem(controlId, static_cast<int>(SendMessageW(control, CB_GETCURSEL, 0, 0)))) {
            Refresh();
        }
        return;
    }
    if (code != BN_CLICKED) return;
    // Buttons that have a command step are looked up first, so a control in that table never
    // reaches the cases below.
    if (const app::CommandStep* step = app::FindCommandStep(controlId)) {
        RunButton(*step);
        return;
    }
    if (controlId == ControlId::Button16) {
        SaveWorkbook();
        return;
    }
    if (controlId == ControlId::Button17) {
        ReadSima();
        return;
    }
    if (controlId == ControlId::Button18) {
        SaveSima();
        return;
    }
    if (kind == ControlKind::CheckBox || kind == ControlKind::RadioButton) {
        // Clicks on check boxes and radio buttons go to the model, and Refresh follows whatever
        // the model returns.
        model_.Click(controlId);
        Refresh();
    }
}

LRESULT ToolWindow::OnNotify(const NMHDR& header) {
    // A TRUE answer to UDN_DELTAPOS stops the up-down control from changing its position, so
    // spinners stay still while a command runs.
    if (running_) return header.code == UDN_DELTAPOS ? TRUE : 0;
    if (header.hwndFrom == Control(ControlId::PageControl1) && header.code == TCN_SELCHANGE) {
        model_.SetActiveTab(TabCtrl_GetCurSel(header.hwndFrom));
        ShowActivePage();
        return 0;
    }
    if (header.code == UDN_DELTAPOS) {
        // The model moves the spinner; the control only reports the arrow.
        const auto& change = reinterpret_cast<const NMUPDOWN&>(header);
        const ControlId spinner = ControlOfWindowId(static_cast<int>(header.idFrom));
        if (spinner != ControlId::None && model_.StepSpinner(spinner, change.iDelta)) Refresh();
        return TRUE;
    }
    return 0;
}

namespace {

// The window takes no input while a command runs (it still paints: the desktop pumps messages
// while the command waits for the host); enabled again on every path.
class InputDisabled {
public:
    explicit InputDisabled(HWND window) : window_(window) { EnableWindow(window_, FALSE); }
    ~InputDisabled() {
        // The command may have destroyed the window, so the handle is checked before the window is
        // enabled again.
        if (IsWindow(window_)) EnableWindow(window_, TRUE);
    }
    InputDisabled(const InputDisabled&) = delete;
    InputDisabled& operator=(const InputDisabled&) = delete;

private:
    HWND window_;
};

}  // namespace

void ToolWindow::RunButton(const app::CommandStep& step) {
    // The lambda captures step and the model by reference; RunCommand calls it before returning,
    // so both are still alive.
    RunCommand([&](host::CommandContext& ctx) { app::RunWindowStep(step, ctx, model_); });
}

void ToolWindow::RunCommand(const std::function<void(host::CommandContext&)>& command) {
    // This guards against reentry from messages that are pumped while a command waits.
    if (running_) return;
    running_ = true;
    {
        const InputDisabled disabled(window_);
        // The command works on the settings as they were when it started; what it changes
        // (the next number) is the window's afterwards.
        settings::ToolSettings asStarted = model_.Settings();
        host::CommandContext ctx{services_.connector, services_.desktop, services_.messages, asStarted, state_};
        command(ctx);
        // Copying back replaces the model's settings with the command's version of them.
        model_.Settings() = asStarted;
    }
    running_ = false;
    // window_ is null when the window was destroyed during the command, so nothing is then
    // refreshed or closed.
    if (window_) Refresh();
    // A close that WM_CLOSE deferred while the command ran happens here, after input is enabled
    // again.
    if (closeRequested_ && window_) CloseNow();
}

void ToolWindow::SaveWorkbook() {
    // The file dialog opens only when the model enables the button, and cancelling it runs
    // nothing.
    if (running_ || !model_.Enabled(ControlId::Button16)) return;
    const std::optional<std::filesystem::path> file = services_.chooseWorkbook(window_);
    if (!file) return;
    RunCommand([&](host::CommandContext& ctx) { app::SaveDrawingWorkbook(ctx, *file); });
}

void ToolWindow::ReadSima() {
    if (running_) return;
    const std::optional<std::filesystem::path> file = services_.chooseSimaToRead(window_);
    if (!file) return;
    SimaFile sima;
    try {
        // The file is read and parsed before any command starts; a failure shows its message and
        // no command runs.
        sima = app::ReadSimaFile(*file);
    } catch (const std::exception& e) {
        services_.messages.Show(e.what(), host::kApplicationTitle, host::MessageIcon::Stop, host::MessageButtons::Ok);
        return;
    }
    RunCommand([&](host::CommandContext& ctx) { SimaImportClick(ctx, sima); });
}

void ToolWindow::SaveSima() {
    if (running_ || !model_.Enabled(ControlId::Button18)) return;
    const std::optional<std::filesystem::path> file = services_.chooseSimaToSave(window_);
    if (!file) return;
    RunCommand([&](host::CommandContext& ctx) { app::SaveDrawingSima(ctx, *file); });
}

void ToolWindow::CloseNow() {
    // Saved while the window still stands, so that a message about it has its owner.
    SaveAtClose();
    DestroyWindow(window_);
}

bool ToolWindow::OnEditChar(ControlId id, wchar_t character) {
    if (running_) return true;
    if (!model_.KeyPress(id, static_cast<char32_t>(character))) return false;
    // When the model names a control that has a window, focus moves there after the key.
    if (HWND next = Control(model_.Focus())) SetFocus(next);
    return true;
}

void ToolWindow::Start() {
    RECT outer;
    GetWindowRect(window_, &outer);
    const int width = outer.right - outer.left;
    const int height = outer.bottom - outer.top;
    // The outer size is taken after ApplyDpi, so it is the size the window will have on screen.
    const app::ScreenMetrics screen{GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), width, height};
    app::StartToolWindow(model_, files_.read, screen);
    // A stored place on a monitor that is gone (a projector unplugged) comes back into view.
    const app::WindowPosition stored = model_.Placement();
    const RECT placed = OntoNearestMonitor(RECT{stored.left, stored.top, stored.left + width, stored.top + height});
    SetWindowPos(window_, nullptr, placed.left, placed.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    // The corrected place is written back, so a window moved onto another monitor is saved there.
    model_.SetPlacement({placed.left, placed.top});
    Refresh();
    ShowActivePage();
}

void ToolWindow::SaveAtClose() {
    // saved_ makes this run once, although both CloseNow and WM_DESTROY call it.
    if (saved_) return;
    saved_ = true;
    SaveSettingsFile();
}

void ToolWindow::SaveSettingsFile() {
    try {
        // A failure becomes a message instead of an exception leaving the window procedure.
        app::SaveSettings(model_, files_.write);
    } catch (const std::exception& e) {
        // Never lost silently: the general error handler names the file.
        services_.messages.Show(e.what(), host::kApplicationTitle, host::MessageIcon::Stop,
                                host::MessageButtons::Ok);
    }
}

}  // namespace orvik::win::ui
