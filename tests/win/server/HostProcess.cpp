/*
 * Starts orvik-host.exe as a child process and finds its application object through
 * GetActiveObject under its ProgID. The HostProcess constructor first asks any server left
 * registered by an earlier run to quit. It then passes a named event, specific to this test
 * process, on the command line and waits until the host sets it or exits; only then does it look
 * up the application. The destructor asks a still-running host to quit, waits, and terminates it
 * if it lingers. RunHostToEnd serves runs that end on their own, and ScratchFile names temporary
 * files unique to this test process.
 */
#include "tests/win/server/HostProcess.h"

#include <filesystem>
#include <stdexcept>
#include <thread>

#include "base/WideText.h"
#include "tests/win/server/RawDispatch.h"
#include "win/com/ComValue.h"

#ifndef ORVIK_HOST_EXE
#error "ORVIK_HOST_EXE: the path of orvik-host.exe"
#endif

namespace orvik::testing {

namespace {

// How long a host may take to become ready, or in RunHostToEnd to finish; kQuitWait bounds the
// wait after OrvikQuit.
constexpr DWORD kStartWaitMs = 60000;
constexpr auto kQuitWait = std::chrono::seconds(20);

win::ComPtr<IDispatch> RunningApplication() {
    CLSID clsid{};
    // Any failure (unknown ProgID, nothing running, no IDispatch) yields an empty pointer, which
    // callers read as no server.
    if (FAILED(CLSIDFromProgID(L"Gcad.Application.23", &clsid))) return {};
    win::ComPtr<IUnknown> running;
    if (FAILED(GetActiveObject(clsid, nullptr, running.Out()))) return {};
    win::ComPtr<IDispatch> app;
    if (FAILED(running->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(app.Out())))) return {};
    return app;
}

std::wstring CommandLine(const std::vector<std::wstring>& args) {
    std::wstring line = L"\"" + WindowsPath(ORVIK_HOST_EXE) + L"\"";
    // Each argument is quoted so that a path with spaces stays one argument.
    for (const std::wstring& arg : args) line += L" \"" + arg + L"\"";
    return line;
}

PROCESS_INFORMATION StartHost(const std::vector<std::wstring>& args) {
    std::wstring line = CommandLine(args);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    // CreateProcessW may write into the command-line buffer, hence the non-const line.data().
    if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        throw std::runtime_error("cannot start orvik-host.exe (error " + std::to_string(GetLastError()) + ")");
    return process;
}

// A server left behind by an earlier test would answer in place of ours.
void EndStrayServer() {
    // Quit is asked only on the first attempt; after that the loop polls up to 50 × 100 ms, about
    // 5 seconds, for the registration to go away.
    for (int attempt = 0; attempt < 50; ++attempt) {
        win::ComPtr<IDispatch> stray = RunningApplication();
        if (!stray) return;
        if (attempt == 0) Call(stray.get(), "OrvikQuit");
        // The reference is dropped before sleeping, so this test holds nothing of the stray server
        // while it shuts down.
        stray.Reset();
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    throw std::runtime_error("an earlier orvik-host.exe keeps running");
}

}  // namespace

std::wstring WindowsPath(const std::string& path) {
    std::wstring out = base::Wide(path);
    // Only paths starting with / are rewritten: /tmp/a becomes Z:\tmp\a, while relative and
    // Windows paths pass through unchanged.
    if (out.empty() || out.front() != L'/') return out;
    for (wchar_t& c : out)
        if (c == L'/') c = L'\\';
    return L"Z:" + out;
}

HostProcess::HostProcess(const std::vector<std::wstring>& args) {
    EndStrayServer();
    // The process id in the name keeps concurrent test processes from sharing a ready event.
    const std::wstring event = L"orvik-host-ready-" + std::to_wstring(GetCurrentProcessId());
    // Manual-reset and unset: once the host sets it, it stays set.
    const HANDLE ready = CreateEventW(nullptr, TRUE, FALSE, event.c_str());
    if (!ready) throw std::runtime_error("CreateEvent failed");
    std::vector<std::wstring> all = {L"--ready-event", event};
    all.insert(all.end(), args.begin(), args.end());
    try {
        process_ = StartHost(all);
    } catch (...) {
        // A throwing constructor runs no destructor, so the event handle is closed here before
        // rethrowing.
        CloseHandle(ready);
        throw;
    }
    const HANDLE waits[] = {ready, process_.hProcess};
    // Wakes on whichever comes first: index 0 (ready), index 1 (the host exited) or the timeout.
    const DWORD woke = WaitForMultipleObjects(2, waits, FALSE, kStartWaitMs);
    CloseHandle(ready);
    if (woke != WAIT_OBJECT_0) {
        // Only a host still running after the timeout is terminated; one that has already exited
        // needs no termination.
        if (woke != WAIT_OBJECT_0 + 1) TerminateProcess(process_.hProcess, 1);
        throw std::runtime_error("orvik-host.exe ended or hung at its start");
    }
    app_ = RunningApplication();
    if (!app_) throw std::runtime_error("orvik-host.exe is ready but not found by its ProgID");
}

HostProcess::~HostProcess() {
    // A zero wait checks whether the host has already ended; only a running host is asked to quit.
    if (!WaitForExit(std::chrono::milliseconds(0))) {
        if (app_) Call(app_.get(), "OrvikQuit");
        app_.Reset();
        if (!WaitForExit(kQuitWait)) TerminateProcess(process_.hProcess, 1);
    }
    // After a quit or a termination, waits until the process is really gone before its handles are
    // closed.
    WaitForSingleObject(process_.hProcess, INFINITE);
    CloseHandle(process_.hThread);
    CloseHandle(process_.hProcess);
}

std::optional<DWORD> HostProcess::WaitForExit(std::chrono::milliseconds wait) {
    // Any result other than WAIT_OBJECT_0, whether a timeout or a failure, is reported as still
    // running (nullopt).
    if (WaitForSingleObject(process_.hProcess, static_cast<DWORD>(wait.count())) != WAIT_OBJECT_0) return std::nullopt;
    DWORD status = 0;
    GetExitCodeProcess(process_.hProcess, &status);
    return status;
}

DWORD RunHostToEnd(const std::vector<std::wstring>& args) {
    const PROCESS_INFORMATION process = StartHost(args);
    const bool ended = WaitForSingleObject(process.hProcess, kStartWaitMs) == WAIT_OBJECT_0;
    // A host that does not end in time is terminated and its handles closed before the error is
    // thrown, so nothing is left running.
    if (!ended) TerminateProcess(process.hProcess, 1);
    DWORD status = 0;
    GetExitCodeProcess(process.hProcess, &status);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    if (!ended) throw std::runtime_error("orvik-host.exe did not end");
    return status;
}

ScratchFile::ScratchFile(const std::wstring& name)
    : path_((std::filesystem::temp_directory_path() / (std::to_wstring(GetCurrentProcessId()) + L"-" + name)).wstring()) {}

ScratchFile::~ScratchFile() {
    std::error_code ignored;
    // With the error_code overload, a file never created or already gone raises nothing in the
    // destructor.
    std::filesystem::remove(path_, ignored);
}

}  // namespace orvik::testing
