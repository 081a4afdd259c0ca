// orvik-check.exe beside a running host: its report names every attach step, every case with
// its outcome, the host's class names and Explode's array, a failing member with its codes and
// the host's own text, every difference of the host's type information from the member table,
// the user's picks, the UNDO steps that take 自動 back and the pace of a round trip; and with no
// host it still says what failed.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "base/WideText.h"
#include "tests/win/com/support/HostServer.h"
#include "win/com/ComValue.h"

#ifndef ORVIK_CHECK_EXE
#error "ORVIK_CHECK_EXE: the path of orvik-check.exe"
#endif

namespace orvik::testing {
namespace {

struct CheckOutcome {
    DWORD status = 0;
    std::string report;
};

// Runs orvik-check.exe without its message box (more options in options) and reads the report
// it wrote.
CheckOutcome RunCheck(const std::wstring& options = {}) {
    const std::filesystem::path report = std::filesystem::temp_directory_path() / L"orvik-check-test.txt";
    std::filesystem::remove(report);
    std::wstring commandLine = L"\"" + base::Wide(WindowsPath(ORVIK_CHECK_EXE)) + L"\" --no-box --report \"" +
                               report.wstring() + L"\"" + options;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process)) {
        ADD_FAILURE() << "cannot start orvik-check.exe";
        return {};
    }
    WaitForSingleObject(process.hProcess, 5 * 60 * 1000);
    CheckOutcome out;
    GetExitCodeProcess(process.hProcess, &out.status);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    std::ifstream in(report, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    out.report = text.str();
    return out;
}

bool Has(const std::string& report, const std::string& text) { return report.find(text) != std::string::npos; }

// INSERT's point for 作成 comes from the test host's operator; on a real host the check types it.
const wchar_t kInsertPoint[] = L" --answer \"point 30000,20000\"";

// The answers of the check's user: a point inside the lot, a point on its side y = 0, a window
// around it.
const wchar_t kPicks[] = L" --answer \"point 6000,5000\" --answer \"point 6000,0\""
                         L" --answer \"window -2000,-1000,15000,14000\"";

TEST(CheckProgram, EveryCaseOfAConformingHostPasses) {
    for (const bool ownNames : {false, true}) {
        SCOPED_TRACE(ownNames ? "GcDb dialect" : "AcDb dialect");
        HostServer server(std::wstring(kInsertPoint) + (ownNames ? L" --class-names GcDb --explode objects" : L""));
        const CheckOutcome check = RunCheck();
        EXPECT_EQ(check.status, 0u) << check.report;
        for (const char* step : {"ProgID Gcad.Application.23 known", "running object found", "IDispatch given",
                                 "ActiveDocument"}) {
            EXPECT_TRUE(Has(check.report, "attach: " + std::string(step) + " — HRESULT 0x00000000")) << check.report;
        }
        EXPECT_TRUE(Has(check.report, "host: orvik-host")) << check.report;
        EXPECT_TRUE(Has(check.report, ownNames ? "class names: GcDb" : "class names: AcDb")) << check.report;
        EXPECT_TRUE(Has(check.report, ownNames ? "Explode: array of objects" : "Explode: array of VARIANTs"))
            << check.report;
        EXPECT_TRUE(Has(check.report, "passed: 自動 and 作成 on a small lot match the embedded engine")) << check.report;
        EXPECT_TRUE(Has(check.report, "passed: XDataRoundTripKeepsEveryValueType")) << check.report;
        EXPECT_TRUE(Has(check.report, "skipped: CancelledOrEmptyPickIsCancelled")) << check.report;
        EXPECT_TRUE(Has(check.report, "skipped: GetPoint inside the lot — needs a user's picks (--picks)")) << check.report;
        // The annotation and the cuts are one step each (the outline BOUNDARY drew and its
        // erasure leave the count as it was); a step per entity would take dozens.
        EXPECT_TRUE(Has(check.report, "passed: UNDO steps that take back 自動 — 2 steps: ")) << check.report;
        for (const char* met : {"IGcadApplication", "IGcadDocument", "IGcadState", "IGcadUtility", "IGcadBlock",
                                "IGcadLayer", "IGcadLine", "IGcadText", "IGcadBlockReference"}) {
            EXPECT_TRUE(Has(check.report, "passed: type information of " + std::string(met) + " — ")) << check.report;
        }
        EXPECT_FALSE(Has(check.report, "not met in this run")) << check.report;
        EXPECT_TRUE(std::regex_search(check.report, std::regex("round trip: median [0-9.]+ ms of 21 calls")))
            << check.report;
        EXPECT_TRUE(std::regex_search(check.report, std::regex("自動 on the lot: [1-9][0-9]* round trips")))
            << check.report;
        EXPECT_TRUE(Has(check.report, " 0 failed")) << check.report;
    }
}

TEST(CheckProgram, AFailingMemberIsNamedWithItsCodesAndTheHostsText) {
    HostServer server(std::wstring(kInsertPoint) + L" --refuse Explode");
    const CheckOutcome check = RunCheck();
    EXPECT_EQ(check.status, 1u) << check.report;
    EXPECT_TRUE(Has(check.report, "failed: InsertedBlockExplodesIntoItsEntitiesInPlace — "
                                  "IGcadBlockReference.Explode: HRESULT 0x80200001: Explode is refused by this host"))
        << check.report;
    EXPECT_TRUE(Has(check.report, "passed: XDataRoundTripKeepsEveryValueType")) << check.report;
}

TEST(CheckProgram, TheHostsTypeInformationIsComparedWithTheMemberTable) {
    {
        HostServer server(std::wstring(kInsertPoint) + L" --type-info altered");
        const CheckOutcome check = RunCheck();
        EXPECT_EQ(check.status, 1u) << check.report;
        EXPECT_TRUE(Has(check.report, "failed: type information of IGcadState — IGcadState.IsQuiescent: the host "
                                      "declares a method, the table a property get"))
            << check.report;
        EXPECT_TRUE(Has(check.report, "failed: type information of IGcadBlock — IGcadBlock.AddCircle argument 2: "
                                      "the host declares long, the table double"))
            << check.report;
        EXPECT_TRUE(Has(check.report, "passed: type information of IGcadLine — ")) << check.report;
    }
    {
        HostServer server(std::wstring(kInsertPoint) + L" --type-info none");
        const CheckOutcome check = RunCheck();
        EXPECT_EQ(check.status, 0u) << check.report;
        EXPECT_TRUE(Has(check.report, "skipped: type information of IGcadApplication — the host gives none "
                                      "(GetTypeInfoCount: 0)"))
            << check.report;
    }
}

TEST(CheckProgram, PicksRunOnTheHostWithWhatTheUserPicked) {
    HostServer server(std::wstring(kInsertPoint) + kPicks);
    const CheckOutcome check = RunCheck(L" --picks");
    EXPECT_EQ(check.status, 0u) << check.report;
    EXPECT_TRUE(Has(check.report, "passed: GetPoint inside the lot — (6000.000, 5000.000, 0.000)")) << check.report;
    EXPECT_TRUE(Has(check.report, "passed: GetEntity on a side of the lot — AcDbLine at (6000.000, 0.000, 0.000)"))
        << check.report;
    EXPECT_TRUE(Has(check.report, "passed: SelectOnScreen of the lot by window — 5 entities")) << check.report;
}

TEST(CheckProgram, ACancelledPickIsSkippedWithTheHostsText) {
    HostServer server(std::wstring(kInsertPoint) + L" --answer \"point 6000,5000\" --answer cancel");
    const CheckOutcome check = RunCheck(L" --picks");
    EXPECT_TRUE(Has(check.report, "skipped: GetEntity on a side of the lot — cancelled: IGcadUtility.GetEntity: HRESULT "))
        << check.report;
}

// With the ProgID registered and no host running: exit status 2, and a report that names the
// step that failed with its HRESULT and the steps not tried.
TEST(CheckProgram, WithTheHostAbsentTheReportNamesTheAttachStepThatFailed) {
    { HostServer registers; }  // the test host registers the ProgID when it starts
    const CheckOutcome check = RunCheck();
    EXPECT_EQ(check.status, 2u) << check.report;
    EXPECT_TRUE(Has(check.report, "attach: ProgID Gcad.Application.23 known — HRESULT 0x00000000")) << check.report;
    EXPECT_TRUE(Has(check.report, "attach: running object found — HRESULT 0x800401E3")) << check.report;
    EXPECT_TRUE(Has(check.report, "attach: IDispatch given — not tried")) << check.report;
    EXPECT_TRUE(Has(check.report, "attach: ActiveDocument — not tried")) << check.report;
    EXPECT_TRUE(Has(check.report, "IJCAD 2023 が起動していません")) << check.report;
}

TEST(CheckProgram, WithTheHostNotInstalledTheReportNamesTheProgId) {
    const CheckOutcome check = RunCheck(L" --progid Orvik.NotInstalled.1");
    EXPECT_EQ(check.status, 2u) << check.report;
    EXPECT_TRUE(Has(check.report, "attach: ProgID Orvik.NotInstalled.1 known — HRESULT 0x800401F3")) << check.report;
    EXPECT_TRUE(Has(check.report, "attach: running object found — not tried")) << check.report;
    EXPECT_TRUE(Has(check.report, "IJCAD 2023 がこのコンピュータに登録されていません")) << check.report;
}

// The lines of the text, without line ends; times as "#", since they change from run to run
// (the round trips counted do not).
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    static const std::regex pace(R"((median | round trips, )[0-9.]+( ms of | s at that pace))");
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.starts_with("\xEF\xBB\xBF")) line.erase(0, 3);
        lines.push_back(std::regex_replace(line, pace, "$1#$2"));
    }
    return lines;
}

// The README's sample report is what orvik-check writes beside the test host with Explode
// refused, line for line, the times aside.
TEST(CheckProgram, TheReadmesSampleReportIsWhatTheCheckWrites) {
    const char* root = std::getenv("ORVIK_SOURCE_DIR");
    ASSERT_NE(root, nullptr);
    std::ifstream readme(std::filesystem::path(root) / "README.md", std::ios::binary);
    std::stringstream text;
    text << readme.rdbuf();
    const std::string markdown = text.str();
    const std::size_t start = markdown.find("  Orvik check of the running IJCAD\n");
    ASSERT_NE(start, std::string::npos) << "no sample report in README.md";
    const std::size_t end = markdown.find("  ```", start);
    std::vector<std::string> sample;
    for (std::string line : Lines(markdown.substr(start, end - start))) {
        if (line.starts_with("  ")) line.erase(0, 2);
        if (!line.empty()) sample.push_back(line);
    }

    HostServer server(std::wstring(kInsertPoint) + L" --refuse Explode");
    const CheckOutcome check = RunCheck();
    EXPECT_EQ(sample, Lines(check.report)) << check.report;
}

}  // namespace
}  // namespace orvik::testing
