// orvik-check.exe: started beside a running IJCAD 2023, tells in a minute whether Orvik works
// with it. Always writes orvik-check.txt (beside the program, or where --report says), also when
// it cannot attach, and shows a one-line summary. Exit status: 0 every case passed, 1 a case
// failed, 2 IJCAD not found or the check could not run.
//
//   orvik-check.exe [--report FILE] [--no-box] [--picks] [--progid PROGID]
//
// --picks asks the user, one message box each, for a point, a side and a window on the lot the
// check draws, and runs the host's own picks; without it they are skipped. --progid attaches to
// another version's ProgID (Gcad.Application.23 by default).
#include <windows.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "base/WideText.h"
#include "base/AtomicFile.h"
#include "base/Paths.h"
#include "win/check/CheckReport.h"
#include "win/check/CheckRun.h"
#include "win/com/ComValue.h"
#include "win/desktop/MessageBoxSink.h"
#include "win/desktop/Win32Desktop.h"

namespace {

using namespace orvik;

constexpr wchar_t kCaption[] = L"Orvik check";

void Show(const std::string& text, bool box) {
    std::printf("%s\n", text.c_str());
    std::fflush(stdout);
    if (box) MessageBoxW(nullptr, base::Wide(text).c_str(), kCaption, MB_OK | MB_ICONINFORMATION | MB_TOPMOST);
}

// The report beside the program; in the temporary folder where that folder cannot be written.
std::filesystem::path WriteReport(std::filesystem::path target, const std::string& text) {
    const std::string bytes = "\xEF\xBB\xBF" + text;  // UTF-8 with its mark, for Notepad
    try {
        base::WriteFileAtomically(target, bytes);
        return target;
    } catch (const std::runtime_error&) {
        target = std::filesystem::temp_directory_path() / L"orvik-check.txt";
        base::WriteFileAtomically(target, bytes);
        return target;
    }
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    std::filesystem::path report = base::RunningProgramPath().parent_path() / L"orvik-check.txt";
    bool box = true;
    std::string progId = win::kHostProgId;
    win::check::CheckOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::wstring arg = argv[i];
        if (arg == L"--report" && i + 1 < argc) {
            report = argv[++i];
        } else if (arg == L"--no-box") {
            box = false;
        } else if (arg == L"--picks") {
            options.picks = true;
        } else if (arg == L"--progid" && i + 1 < argc) {
            progId = base::Utf8(argv[++i]);
        } else {
            std::fprintf(stderr, "usage: orvik-check.exe [--report FILE] [--no-box] [--picks] [--progid PROGID]\n");
            return 2;
        }
    }
    win::check::CheckRunResult run;
    try {
        win::ComApartment apartment;
        win::ComConnector connector(progId);
        win::Win32Desktop desktop;
        win::MessageBoxSink boxes;
        if (box) options.asker = &boxes;
        run = win::check::RunCheck(connector, desktop, options);
    } catch (const std::exception& e) {
        run.stopped = e.what();  // COM or the desktop would not start: the report says so
    }
    try {
        const std::filesystem::path written = WriteReport(report, win::check::ReportText(run));
        Show(win::check::SummaryLine(run) + " (" + base::Utf8(written.wstring()) + ")", box);
    } catch (const std::exception& e) {
        Show(win::check::SummaryLine(run) + " — orvik-check.txt: " + e.what(), box);
        return 2;
    }
    if (!run.hostRunning || !run.stopped.empty()) return 2;
    for (const auto& r : run.results)
        if (r.outcome == win::check::Outcome::Failed) return 1;
    return 0;
}
