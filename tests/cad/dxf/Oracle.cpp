/*
 * Provides the shared test helpers: running shell commands, launching Python scripts from the test
 * data folder, making scratch folders, and comparing two DXF files group by group. Run captures a
 * command's stdout and stderr together with its exit status. Python builds on Run, and HaveEzdxf
 * probes once with Run and reuses the answer. ScratchDir records each folder it makes in a
 * process-lifetime registry, which deletes them at exit only if the whole run passed.
 * FirstDifference reads both files with ReadBytes and splits them with SplitTags before comparing.
 */
#include "tests/cad/dxf/Oracle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <fstream>
#include <iterator>
#ifdef _WIN32
#include <process.h>
#else
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "cad/dxf/DxfTags.h"

namespace orvik::cad::dxf::testing {

namespace {

int ProcessId()
{
#ifdef _WIN32
    return ::_getpid();
#else
    return ::getpid();
#endif
}

// Wraps s in single quotes for a POSIX shell, turning each embedded quote into '\'' (close,
// escaped quote, reopen), so it's becomes 'it'\''s' and arrives as one argument.
std::string Quote(const std::string& s)
{
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

}  // namespace

RunResult Run(const std::string& command)
{
    RunResult r;
#ifdef _WIN32
    // The appended 2>&1 sends stderr into the same pipe, so output interleaves both streams.
    FILE* pipe = ::_popen((command + " 2>&1").c_str(), "r");
#else
    FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
#endif
    // If the pipe cannot be opened, the result keeps status -1 and empty output.
    if (!pipe) return r;
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, pipe)) > 0) r.output.append(buf, n);
#ifdef _WIN32
    r.status = ::_pclose(pipe);
#else
    const int status = ::pclose(pipe);
    // A command ended by a signal reports -1 instead of an exit code, so it never looks like
    // success.
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
#endif
    return r;
}

bool HaveEzdxf()
{
#ifdef _WIN32
    return false;  // the outside readers are the Linux build's
#else
    // The function-local static runs the import probe once per process, and later calls reuse its
    // answer.
    static const bool have = Run("/usr/bin/python3 -c 'import ezdxf'").status == 0;
    return have;
#endif
}

RunResult Python(const std::string& script, const std::vector<std::string>& args)
{
    // The script path and each argument are quoted separately, so spaces in paths stay inside one
    // argument.
    std::string command = "/usr/bin/python3 " + Quote(std::string(ORVIK_DXF_TEST_DIR) + "/py/" + script);
    for (const auto& a : args) command += " " + Quote(a);
    return Run(command);
}

namespace {

// Scratch folders are removed at exit when every test passed, and kept for a look otherwise.
struct ScratchFolders {
    std::vector<std::filesystem::path> made;
    ~ScratchFolders()
    {
        // If any test failed, every folder is kept for inspection.
        if (!::testing::UnitTest::GetInstance()->Passed()) return;
        std::error_code ignored;
        for (const auto& dir : made) std::filesystem::remove_all(dir, ignored);
    }
};

ScratchFolders& Folders()
{
    static ScratchFolders folders;
    return folders;
}

}  // namespace

std::filesystem::path ScratchDir()
{
    // The process id together with this counter keeps names unique across concurrent runs and
    // repeated calls within one test.
    static std::atomic<int> counter{0};
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string("orvik-dxf-") + std::to_string(ProcessId()) + "-" + std::to_string(counter++);
    // current_test_info is null outside a running test, and then the name has no test suffix.
    if (info) name += std::string("-") + info->name();
    // Parameterized test names contain '/', which would otherwise split the name into nested
    // folders.
    std::replace(name.begin(), name.end(), '/', '_');
    auto dir = std::filesystem::temp_directory_path() / name;
    // Clears anything left by an earlier process that happened to have the same id and counter.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    Folders().made.push_back(dir);
    return dir;
}

std::string ReadBytes(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::string FirstDifference(const std::filesystem::path& a, const std::filesystem::path& b,
                            const std::vector<std::string>& ignored)
{
    const TagFile fa = SplitTags(ReadBytes(a), a);
    const TagFile fb = SplitTags(ReadBytes(b), b);
    const Tags& ta = fa.tags;
    const Tags& tb = fb.tags;
    // Marks the value groups of ignored header variables.
    auto masked = [&](const Tags& t) {
        std::vector<bool> mask(t.size(), false);
        bool inIgnored = false;
        for (std::size_t i = 0; i < t.size(); ++i) {
            // A code-9 group names a header variable; substr(1) drops its '$'. Later groups are
            // masked only while that name is listed, until the next 9 or 0 group.
            if (t[i].code == 9 && !t[i].value.empty()) inIgnored = std::find(ignored.begin(), ignored.end(), t[i].value.substr(1)) != ignored.end();
            else if (t[i].code == 0) inIgnored = false;
            else mask[i] = inIgnored;
        }
        return mask;
    };
    const auto ma = masked(ta), mb = masked(tb);
    // Masked groups must still match in code; only their values may differ.
    for (std::size_t i = 0; i < std::min(ta.size(), tb.size()); ++i) {
        if (ta[i].code != tb[i].code || (!ma[i] && ta[i].value != tb[i].value))
            return "line " + std::to_string(fa.lines[i]) + " of " + a.filename().string() + ": \"" +
                   std::to_string(ta[i].code) + " " + ta[i].value + "\" vs line " + std::to_string(fb.lines[i]) +
                   ": \"" + std::to_string(tb[i].code) + " " + tb[i].value + "\"";
    }
    // Reached only when one file is a prefix of the other, so only the counts are reported.
    if (ta.size() != tb.size())
        return std::to_string(ta.size()) + " groups vs " + std::to_string(tb.size());
    return {};
}

}  // namespace orvik::cad::dxf::testing
