/*
 * Builds the fixture the window tests share. Common controls and the window classes are registered
 * once per process, and each test gets a scratch folder named from its suite, its name and the
 * process id. Open makes the window over the not-running host. Helpers send a message and then
 * call Pump, so everything that message set off has been handled before the test checks.
 * CloseWindow and the destructor drop the window and pump again.
 */
#include "tests/win/ui/support/ToolWindowFixture.h"

#include <commctrl.h>

#include "win/ui/ApplicationWindow.h"

namespace orvik::win::ui::testing {

namespace fs = std::filesystem;

void Pump() {
    MSG message;
    // PM_REMOVE never waits, so this returns as soon as the queue is empty; messages posted while
    // handling one are taken in the same loop.
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

namespace {

struct Search {
    int id;
    HWND found;
};

BOOL CALLBACK MatchId(HWND child, LPARAM data) {
    auto* search = reinterpret_cast<Search*>(data);
    // TRUE keeps the enumeration going and FALSE stops it at the first match, so found is the
    // first child in enumeration order with that id, or null when none has it.
    if (GetDlgCtrlID(child) != search->id) return TRUE;
    search->found = child;
    return FALSE;
}

void RegisterOnce() {
    // The static is initialised only once, so only the first fixture in the process registers;
    // later tests reuse the classes.
    static const bool registered = [] {
        const INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX),
                                            ICC_STANDARD_CLASSES | ICC_TAB_CLASSES | ICC_UPDOWN_CLASS |
                                                ICC_BAR_CLASSES};
        InitCommonControlsEx(&controls);
        ToolWindow::RegisterClasses(GetModuleHandleW(nullptr));
        ApplicationWindow::RegisterClasses(GetModuleHandleW(nullptr));
        return true;
    }();
    (void)registered;
}

}  // namespace

HWND FindControl(HWND window, app::ControlId id) {
    Search search{ControlWindowId(id), nullptr};
    EnumChildWindows(window, MatchId, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

std::wstring TextOf(HWND window) {
    // The +1 leaves room for the terminating null GetWindowTextW writes; the resize then cuts to
    // the count actually copied, which is 0 for an empty title.
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

RECT RectInParent(HWND window) {
    RECT rect;
    GetWindowRect(window, &rect);
    // Mapping two points converts the top-left and bottom-right corners together from screen to
    // parent client coordinates.
    MapWindowPoints(HWND_DESKTOP, GetParent(window), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

ToolWindowTest::ToolWindowTest() {
    RegisterOnce();
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    folder_ = fs::temp_directory_path() /
              (std::string("orvik-ui-") + test->test_suite_name() + "-" + test->name() + "-" +
               std::to_string(GetCurrentProcessId()));
    std::error_code error;
    // Clears what an earlier run with the same process id left; the error_code form keeps a
    // missing folder from throwing.
    fs::remove_all(folder_, error);
    fs::create_directories(folder_);
    settingsFile_ = folder_ / "Orvik.ini";
}

ToolWindowTest::~ToolWindowTest() {
    // The window goes first and its last messages are pumped before the folder is removed; a
    // failed test's folder is kept.
    window_.reset();
    Pump();
    std::error_code error;
    if (!HasFailure()) fs::remove_all(folder_, error);
}

ToolWindow& ToolWindowTest::Open(HWND owner) {
    window_ = std::make_unique<ToolWindow>(GetModuleHandleW(nullptr),
                                           ToolServices{host_, desktop_, messages_},
                                           SettingsFiles{settingsFile_, settingsFile_}, false, owner);
    Pump();
    return *window_;
}

void ToolWindowTest::CloseWindow() {
    window_->Close();
    Pump();
    window_.reset();
}

void ToolWindowTest::Click(HWND button) {
    SendMessageW(button, BM_CLICK, 0, 0);
    Pump();
}

}  // namespace orvik::win::ui::testing

namespace orvik::win::ui::testing {

void ToolWindowTest::ShowTab(int index) {
    HWND tab = Control(app::ControlId::PageControl1);
    TabCtrl_SetCurSel(tab, index);
    // TabCtrl_SetCurSel sends no TCN_SELCHANGE itself, so the notification a click would raise is
    // built and sent to the window by hand.
    NMHDR change{tab, static_cast<UINT_PTR>(GetDlgCtrlID(tab)), static_cast<UINT>(TCN_SELCHANGE)};
    SendMessageW(window_->Handle(), WM_NOTIFY, change.idFrom, reinterpret_cast<LPARAM>(&change));
    Pump();
}

}  // namespace orvik::win::ui::testing
