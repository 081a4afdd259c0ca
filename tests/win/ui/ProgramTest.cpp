// Orvik.exe as a surveyor starts it, in a process of its own: the task bar shows the application
// title, the settings file beside the program is read at start and written at close, and the
// program ends with the window.
#include "tests/win/ui/support/ToolWindowFixture.h"

#include <fstream>
#include <iterator>

#include "base/WideText.h"

namespace orvik::win::ui::testing {
namespace {

using app::ControlId;
namespace fs = std::filesystem;

// The program as built: a path of the build machine, which Wine shows as drive Z:.
fs::path BuiltProgram() {
    // ORVIK_EXE is widened as it stands. A path that starts with '/' has each slash turned into a
    // backslash and "Z:" put in front, so "/build/Orvik.exe" becomes "Z:\build\Orvik.exe". Any
    // other path, including an empty one, comes back unchanged.
    std::wstring path = base::Wide(ORVIK_EXE);
    if (!path.empty() && path[0] == L'/') {
        for (wchar_t& c : path) c = c == L'/' ? L'\\' : c;
        path = L"Z:" + path;
    }
    return path;
}

// Reads raw bytes with no newline translation, so each "\r\n" the tests look for stays two bytes.
// A file that cannot be opened gives an empty string.
std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// process is the id to match and is set before enumerating. window stays null until the callback
// finds a match.
struct Found {
    DWORD process;
    HWND window;
};

// EnumWindows callback. It returns TRUE to go on to the next top-level window and FALSE to stop
// once a match is stored in found.
BOOL CALLBACK ToolWindowOf(HWND window, LPARAM data) {
    auto* found = reinterpret_cast<Found*>(data);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    wchar_t name[64] = {};
    // The class name is cut at 63 characters, which is enough to compare with "OrvikToolWindow".
    GetClassNameW(window, name, 64);
    // Shown once it has loaded its settings.
    if (process != found->process || std::wstring(name) != L"OrvikToolWindow" || !IsWindowVisible(window)) {
        return TRUE;
    }
    found->window = window;
    return FALSE;
}

// Sends WM_GETTEXT rather than calling GetWindowTextW, which for a control of another process does
// not ask the control itself. Text longer than 255 characters is cut.
std::wstring TextByMessage(HWND window) {
    wchar_t text[256] = {};
    SendMessageW(window, WM_GETTEXT, 256, reinterpret_cast<LPARAM>(text));
    return text;
}

class ProgramTest : public ToolWindowTest {
protected:
    // If a test stops before the program has ended, a wait of 0 still times out, and the process
    // is ended with code 1 so it does not outlive the test. Both handles are closed either way.
    ~ProgramTest() override {
        if (process_.hProcess) {
            if (WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT) TerminateProcess(process_.hProcess, 1);
            CloseHandle(process_.hProcess);
            CloseHandle(process_.hThread);
        }
    }

    HWND Start(const fs::path& program) {
        // The quoted command line keeps a folder with spaces from splitting argv[0]. The working
        // directory is the program's folder.
        std::wstring commandLine = L"\"" + program.wstring() + L"\"";
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                            program.parent_path().c_str(), &startup, &process_)) {
            // Returns null both when the process cannot be made and when no visible tool window of
            // it appears in time.
            return nullptr;
        }
        Found found{process_.dwProcessId, nullptr};
        // Polls every 100 ms up to 200 times, so about 20 seconds.
        for (int i = 0; i < 200 && !found.window; ++i) {
            Sleep(100);
            EnumWindows(ToolWindowOf, reinterpret_cast<LPARAM>(&found));
        }
        return found.window;
    }

    PROCESS_INFORMATION process_{};
};

TEST_F(ProgramTest, StartsWithTheFileBesideItAndWritesItAtClose) {
    // The program runs from a copy in the test's folder, so the settings file it reads and writes
    // beside itself belongs to this test only.
    const fs::path program = folder_ / "Orvik.exe";
    ASSERT_TRUE(CopyFileW(BuiltProgram().c_str(), program.c_str(), FALSE)) << base::Utf8(BuiltProgram().wstring());
    std::ofstream(folder_ / "Orvik.ini", std::ios::binary) << "[Form]\r\nTop=100\r\nLeft=120\r\n[LT_Orvik]\r\nM_Layer=地番\r\n";

    HWND window = Start(program);
    ASSERT_NE(window, nullptr);
    // The tool window has an owner, and that owner's text is expected to be the application title.
    EXPECT_EQ(TextOf(GetWindow(window, GW_OWNER)), base::Wide(app::kApplicationTitle));
    RECT outer;
    GetWindowRect(window, &outer);
    // Left=120 and Top=100 from the file give the outer window's left and top.
    EXPECT_EQ(outer.left, 120);
    EXPECT_EQ(outer.top, 100);
    EXPECT_EQ(TextByMessage(FindControl(window, ControlId::Edit12)), L"地番");

    // Edit15's text is expected to be saved under H_Layer.
    SendMessageW(FindControl(window, ControlId::Edit15), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"辺線"));
    // Posted, not sent, so the test does not wait inside SendMessage while the other process saves
    // and exits.
    PostMessageW(window, WM_CLOSE, 0, 0);
    ASSERT_EQ(WaitForSingleObject(process_.hProcess, 20000), WAIT_OBJECT_0);
    // Preset to 1, so a GetExitCodeProcess that fails cannot pass as exit code 0.
    DWORD status = 1;
    GetExitCodeProcess(process_.hProcess, &status);
    EXPECT_EQ(status, 0u);
    const std::string saved = ReadAll(folder_ / "Orvik.ini");
    // The unchanged M_Layer and Top must survive the save and the new H_Layer must be added, each
    // as a whole line ending in CRLF.
    EXPECT_NE(saved.find("M_Layer=地番\r\n"), std::string::npos);
    EXPECT_NE(saved.find("H_Layer=辺線\r\n"), std::string::npos);
    EXPECT_NE(saved.find("Top=100\r\n"), std::string::npos);
}

}  // namespace
}  // namespace orvik::win::ui::testing
