// orvik-check.exe beside a running host: its report names every case with its outcome, the
// host's class names and Explode's array, and a failing member with the host's own text.
#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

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

// Runs orvik-check.exe without its message box and reads the report it wrote.
CheckOutcome RunCheck() {
    const std::filesystem::path report = std::filesystem::temp_directory_path() / L"orvik-check-test.txt";
    std::filesystem::remove(report);
    std::wstring commandLine = L"\"" + base::Wide(WindowsPath(ORVIK_CHECK_EXE)) + L"\" --no-box --report \"" +
                               report.wstring() + L"\"";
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

bool Has(const std::string& report, const std::string& line) { return report.find(line) != std::string::npos; }

// INSERT's point for 作成 comes from the test host's operator; on a real host the check types it.
const wchar_t kInsertPoint[] = L" --answer \"point 30000,20000\"";

TEST(CheckProgram, EveryCaseOfAConformingHostPasses) {
    for (const bool ownNames : {false, true}) {
        SCOPED_TRACE(ownNames ? "GcDb dialect" : "AcDb dialect");
        HostServer server(std::wstring(kInsertPoint) + (ownNames ? L" --class-names GcDb --explode objects" : L""));
        const CheckOutcome check = RunCheck();
        EXPECT_EQ(check.status, 0u) << check.report;
        EXPECT_TRUE(Has(check.report, "host: orvik-host")) << check.report;
        EXPECT_TRUE(Has(check.report, ownNames ? "class names: GcDb" : "class names: AcDb")) << check.report;
        EXPECT_TRUE(Has(check.report, ownNames ? "Explode: array of objects" : "Explode: array of VARIANTs"))
            << check.report;
        EXPECT_TRUE(Has(check.report, "passed: 自動 and 作成 on a small lot match the embedded engine")) << check.report;
        EXPECT_TRUE(Has(check.report, "passed: XDataRoundTripKeepsEveryValueType")) << check.report;
        EXPECT_TRUE(Has(check.report, "skipped: CancelledOrEmptyPickIsCancelled")) << check.report;
        EXPECT_TRUE(Has(check.report, " 0 failed")) << check.report;
    }
}

TEST(CheckProgram, AFailingMemberIsNamedWithTheHostsText) {
    HostServer server(std::wstring(kInsertPoint) + L" --refuse Explode");
    const CheckOutcome check = RunCheck();
    EXPECT_EQ(check.status, 1u) << check.report;
    EXPECT_TRUE(Has(check.report, "failed: InsertedBlockExplodesIntoItsEntitiesInPlace — Explode is refused by this host"))
        << check.report;
    EXPECT_TRUE(Has(check.report, "HRESULT 0x")) << check.report;
    EXPECT_TRUE(Has(check.report, "passed: XDataRoundTripKeepsEveryValueType")) << check.report;
}

TEST(CheckProgram, NoHostRunningIsSaidAndNothingElse) {
    const CheckOutcome check = RunCheck();
    EXPECT_EQ(check.status, 2u) << check.report;
    EXPECT_TRUE(Has(check.report, "IJCAD 2023 が起動していません")) << check.report;
}

}  // namespace
}  // namespace orvik::testing
