/*
 * Decides which settings file is read at start and which is written at close. It probes whether
 * the program's folder accepts a new file and otherwise uses a per-user folder. It also keeps a
 * restored window rectangle inside a monitor's work area.
 */
#include "win/ui/SettingsPlace.h"

#include <shlobj.h>

#include <algorithm>
#include <string>

#include "app/SettingsFile.h"

namespace orvik::win::ui {

namespace fs = std::filesystem;

SettingsFiles ChooseSettingsFiles(const fs::path& programFile, bool programFolderWritable,
                                  const fs::path& userFolder) {
    const fs::path beside = app::SettingsPathFor(programFile);
    if (programFolderWritable) return {beside, beside};
    const fs::path mine = userFolder / beside.filename();
    std::error_code error;
    // The error code keeps a failed check from throwing; the file then counts as missing and the
    // installed one is read.
    return {fs::exists(mine, error) ? mine : beside, mine};
}

bool FolderWritable(const fs::path& folder) {
    // The process id in the name keeps two running copies from probing with the same file, and
    // CREATE_NEW fails rather than open a file that exists.
    const fs::path probe = folder / (L"~orvik-write-" + std::to_wstring(GetCurrentProcessId()));
    HANDLE file = CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    CloseHandle(file);
    return true;
}

fs::path ProgramFile() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        // A result equal to the buffer size means the path was cut, so the buffer doubles (260,
        // 520, …) and the call repeats.
        if (length < path.size()) {
            path.resize(length);
            return fs::path(path);
        }
        path.resize(path.size() * 2);
    }
}

fs::path UserSettingsFolder() {
    PWSTR folder = nullptr;
    fs::path result;
    // KF_FLAG_CREATE makes the roaming folder exist; on failure the result stays an empty path.
    if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_RoamingAppData, KF_FLAG_CREATE, nullptr, &folder))) {
        result = fs::path(folder) / L"Orvik";
    }
    CoTaskMemFree(folder);
    return result;
}

SettingsFiles SettingsFilesOfProgram() {
    const fs::path program = ProgramFile();
    if (FolderWritable(program.parent_path())) return ChooseSettingsFiles(program, true, {});
    const fs::path user = UserSettingsFolder();
    std::error_code error;
    // Errors are ignored here; the folder is made now so that the save at close has somewhere to
    // go.
    fs::create_directories(user, error);
    return ChooseSettingsFiles(program, false, user);
}

RECT MoveInto(RECT window, RECT area) {
    const LONG width = window.right - window.left;
    const LONG height = window.bottom - window.top;
    // Example: a window 100 wide at left 950 in area 0–1000 gives min(950, 900) = 900. A window
    // 1200 wide gives min(950, −200), and max then puts its left edge at 0.
    const LONG left = std::max(area.left, std::min(window.left, area.right - width));
    const LONG top = std::max(area.top, std::min(window.top, area.bottom - height));
    return RECT{left, top, left + width, top + height};
}

RECT OntoNearestMonitor(RECT window) {
    // DEFAULTTONULL yields null only when the rectangle touches no monitor, so any overlap leaves
    // the window where it is.
    if (MonitorFromRect(&window, MONITOR_DEFAULTTONULL) != nullptr) return window;
    MONITORINFO info{};
    info.cbSize = sizeof info;
    GetMonitorInfoW(MonitorFromRect(&window, MONITOR_DEFAULTTONEAREST), &info);
    return MoveInto(window, info.rcWork);
}

}  // namespace orvik::win::ui
