// The tool window in Win32: made from the control table, showing app::ToolModel and forwarding
// every user event to it; its buttons run their commands against the host it was given. It
// loads the settings file when it is made and saves it when it is destroyed.
#pragma once

#include <windows.h>

#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/CommandSteps.h"
#include "app/Controls.h"
#include "app/ToolModel.h"
#include "host/Desktop.h"
#include "host/Host.h"
#include "host/Messages.h"
#include "kit/CommandFrame.h"
#include "kit/ModuleState.h"
#include "win/ui/Fonts.h"
#include "win/ui/SettingsPlace.h"

namespace orvik::win::ui {

// Where the save button's workbook goes: the file-save dialog owned by the window; nothing
// when the user cancels.
std::optional<std::filesystem::path> AskWorkbookFile(HWND owner);
// SIMA読込's file and SIMA保存's: the file-open and file-save dialogs; nothing when cancelled.
std::optional<std::filesystem::path> AskSimaFileToRead(HWND owner);
std::optional<std::filesystem::path> AskSimaFileToSave(HWND owner);

// What the window's commands talk to.
struct ToolServices {
    host::IHostConnector& connector;
    host::IDesktop& desktop;
    host::IMessageSink& messages;
    std::function<std::optional<std::filesystem::path>(HWND owner)> chooseWorkbook = AskWorkbookFile;
    std::function<std::optional<std::filesystem::path>(HWND owner)> chooseSimaToRead = AskSimaFileToRead;
    std::function<std::optional<std::filesystem::path>(HWND owner)> chooseSimaToSave = AskSimaFileToSave;
};

// System colour of the tab pages: the theme's white tab body, or the dialog face unthemed.
int PageColor();

// Window identifier (GetDlgCtrlID) of a control of the table, and of the method group's items.
constexpr int ControlWindowId(app::ControlId id) { return 1000 + static_cast<int>(id); }
constexpr int MethodItemWindowId(int index) { return 900 + index; }

class ToolWindow {
public:
    // Registers the window classes; once per process, before the first window.
    static void RegisterClasses(HINSTANCE instance);

    // Makes the window with the design values, loads the settings from files.read and shows it.
    // quitOnClose: destroying the window ends the thread's message loop. owner: the program's
    // task-bar window (ApplicationWindow), which minimising the tool window minimises.
    ToolWindow(HINSTANCE instance, ToolServices services, SettingsFiles files, bool quitOnClose,
               HWND owner = nullptr);
    ~ToolWindow();
    ToolWindow(const ToolWindow&) = delete;
    ToolWindow& operator=(const ToolWindow&) = delete;

    HWND Handle() const { return window_; }
    HWND Control(app::ControlId id) const { return controls_[Index(id)]; }
    HWND Tooltip() const { return tooltip_; }
    bool Running() const { return running_; }

    // Closes as the close box does: the settings are saved and the window destroyed (after the
    // running command, if one runs).
    void Close();

private:
    static std::size_t Index(app::ControlId id) { return static_cast<std::size_t>(id); }
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM w, LPARAM l);
    LRESULT Handle(UINT message, WPARAM w, LPARAM l);

    // Building (ControlWindows.cpp).
    void CreateControls();
    HWND CreateControl(const app::ControlRow& row, HWND parent);
    void AddTooltips();
    void ApplyDpi(int dpi);
    void LayOut();
    void Refresh();
    void ShowActivePage();
    void DrawPicture(const DRAWITEMSTRUCT& item) const;
    HWND ParentWindow(app::ControlId id) const;

    // Events (ToolWindow.cpp).
    void OnCommand(int id, int code, HWND control);
    LRESULT OnNotify(const NMHDR& header);
    void RunButton(const app::CommandStep& step);
    // Runs a command against the host with the window's input off, as a button does.
    void RunCommand(const std::function<void(host::CommandContext&)>& command);
    void SaveWorkbook();
    void ReadSima();
    void SaveSima();
    bool OnEditChar(app::ControlId id, wchar_t character);
    void Start();
    void SaveAtClose();  // once, at the first of close and destruction
    void SaveSettingsFile();  // now (also when the session ends); a failure is shown
    void CloseNow();
    friend LRESULT CALLBACK EditKeys(HWND, UINT, WPARAM, LPARAM, UINT_PTR, DWORD_PTR);

    HINSTANCE instance_;
    ToolServices services_;
    SettingsFiles files_;
    bool quitOnClose_;
    HWND owner_;
    host::ModuleState state_;
    app::ToolModel model_{&state_.swapEnabled};

    HWND window_ = nullptr;
    HWND tooltip_ = nullptr;
    std::array<HWND, app::kControlCount> controls_{};
    std::array<HWND, app::kMethodItems.size()> methodItems_{};
    std::array<std::wstring, app::kControlCount> hints_;
    std::unique_ptr<FontSet> fonts_;
    std::wstring face_;
    int dpi_ = 96;
    HBRUSH pageBrush_ = nullptr;

    bool refreshing_ = false;  // the window is set from the model: its notifications are echoes
    bool running_ = false;     // a command runs: further clicks do nothing
    bool closeRequested_ = false;
    bool saved_ = false;
};

}  // namespace orvik::win::ui
