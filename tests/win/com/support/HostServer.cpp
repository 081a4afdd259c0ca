/*
 * Starts orvik-host.exe as a separate process for one test, waits until its application is
 * registered in the running-object table and answers, and then drives it through the Orvik…
 * control methods called by dispatch on that application object. The constructor first waits for
 * any other answering server to go away, because the lookup by ProgID would otherwise reach that
 * one. Each control wraps its arguments in Variants and goes through Control, which uses a
 * dispatcher kept apart from the client's connector. The destructor asks the server to quit,
 * waits, ends it if it lingers, and closes both process handles.
 */
#include "tests/win/com/support/HostServer.h"

#include <cstdlib>
#include <stdexcept>
#include <thread>

#include "base/WideText.h"
#include "host/Host.h"

#ifndef ORVIK_HOST_EXE
#error "ORVIK_HOST_EXE: the path of orvik-host.exe"
#endif

namespace orvik::testing {

namespace {

// The start wait bounds first the wait for an old server to leave and then, on top of it, the wait
// for the new one to appear, so starting can take up to twice this.
constexpr auto kStartWait = std::chrono::seconds(60);
constexpr auto kQuitWait = std::chrono::seconds(20);

}  // namespace

// Only paths starting with '/' change: "/tmp/a.dxf" gives "Z:\tmp\a.dxf"; relative paths, Windows
// paths and "" come back unchanged, which keeps Open("") meaning a new drawing.
std::string WindowsPath(const std::string& path) {
    if (path.empty() || path.front() != '/') return path;
    std::string out = "Z:" + path;
    for (char& c : out) {
        if (c == '/') c = '\\';
    }
    return out;
}

namespace {

// The application of a server in the running-object table that answers (an entry of a server
// that is gone does not); null when there is none.
win::ComPtr<IDispatch> AnsweringServer(win::Dispatcher& controls) {
    CLSID clsid{};
    win::ComPtr<IUnknown> running;
    win::ComPtr<IDispatch> application;
    // Any failed step (unknown ProgID, nothing registered, no IDispatch) gives null rather than an
    // error.
    if (FAILED(CLSIDFromProgID(base::Wide(win::kHostProgId).c_str(), &clsid)) ||
        FAILED(GetActiveObject(clsid, nullptr, running.Out())) ||
        FAILED(running->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(application.Out())))) {
        return {};
    }
    try {
        // OrvikHostCalls serves as a probe: an entry left by a process that is gone throws
        // HostError here, so only a server that answers is returned.
        controls.Invoke(application.get(), "Application", "OrvikHostCalls", win::MemberKind::Method);
        return application;
    } catch (const host::HostError&) {
        return {};
    }
}

// The server's dialect for this test run: ORVIK_HOST_DIALECT=GcDb makes it answer as a host
// with its own class names and Explode's array of objects; unset, as the AutoCAD-compatible one.
std::wstring DialectOptions() {
    const char* dialect = std::getenv("ORVIK_HOST_DIALECT");
    // Unset, empty or "AcDb" add nothing; any value other than "GcDb" throws, so a mistyped
    // setting stops the run instead of testing the default dialect.
    if (!dialect || !*dialect || std::string(dialect) == "AcDb") return L"";
    if (std::string(dialect) == "GcDb") return L" --class-names GcDb --explode objects";
    throw std::runtime_error("ORVIK_HOST_DIALECT must be AcDb or GcDb, not " + std::string(dialect));
}

}  // namespace

HostServer::HostServer(const std::wstring& options) {
    // A server of another test still running would answer in place of ours: wait until it ends.
    const auto giveUp = std::chrono::steady_clock::now() + kStartWait;
    while (AnsweringServer(controls_)) {
        if (std::chrono::steady_clock::now() > giveUp) {
            throw std::runtime_error("another orvik-host.exe keeps running in this Wine prefix");
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    // The executable path is quoted so spaces survive, the dialect options follow and the caller's
    // options come last; CreateProcessW needs the writable buffer that data() gives.
    std::wstring commandLine = L"\"" + base::Wide(WindowsPath(ORVIK_HOST_EXE)) + L"\"" + DialectOptions() + options;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        nullptr, &startup, &process_)) {
        throw std::runtime_error("cannot start " + std::string(ORVIK_HOST_EXE) + " (error " +
                                 std::to_string(GetLastError()) + ")");
    }
    // Ready when its application is in the table and answers.
    for (;;) {
        // Checked on each poll, so a server that ends at its start fails at once instead of
        // waiting out the deadline.
        if (Exited(std::chrono::milliseconds(0))) {
            throw std::runtime_error("orvik-host.exe ended at its start");
        }
        application_ = AnsweringServer(controls_);
        if (application_) {
            // Reset once the server answers, so the probe calls made while waiting are not in the
            // counts tests read later.
            ResetCounts();
            return;
        }
        if (std::chrono::steady_clock::now() > giveUp + kStartWait) {
            TerminateProcess(process_.hProcess, 1);
            throw std::runtime_error("orvik-host.exe did not enter the running-object table");
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

HostServer::~HostServer() {
    // Quit is asked only of a live process; a HostError from one that has gone or does not answer
    // is swallowed.
    if (!Exited(std::chrono::milliseconds(0))) {
        try {
            Control("OrvikQuit");
        } catch (const host::HostError&) {
            // Gone already, or not answering: ended below.
        }
    }
    // Dropped before the wait, so this client holds no reference to the server's application while
    // it shuts down.
    application_.Reset();
    // Up to the quit wait for a clean exit, then forced; the unbounded wait after makes sure the
    // process has ended before its handles are closed.
    if (!Exited(kQuitWait)) TerminateProcess(process_.hProcess, 1);
    WaitForSingleObject(process_.hProcess, INFINITE);
    CloseHandle(process_.hThread);
    CloseHandle(process_.hProcess);
}

// A zero wait only polls; the count is cast to DWORD.
bool HostServer::Exited(std::chrono::milliseconds wait) {
    return WaitForSingleObject(process_.hProcess, static_cast<DWORD>(wait.count())) ==
           WAIT_OBJECT_0;
}

win::Variant HostServer::Control(const std::string& member,
                                 std::initializer_list<const win::Variant*> args) {
    return controls_.Invoke(application_.get(), "Application", member, win::MemberKind::Method,
                            args);
}

void HostServer::Open(const std::string& dxfPath) {
    const win::Variant path = win::MakeText(WindowsPath(dxfPath));
    Control("OrvikOpen", {&path});
}

void HostServer::Save(const std::string& dxfPath) {
    const win::Variant path = win::MakeText(WindowsPath(dxfPath));
    Control("OrvikSave", {&path});
}

void HostServer::Push(const std::string& answer) {
    const win::Variant a = win::MakeText(answer);
    Control("OrvikPush", {&a});
}

void HostServer::FailAtCall(long k) {
    const win::Variant n = win::MakeI4(static_cast<std::int32_t>(k));
    Control("OrvikFailAtCall", {&n});
}

long HostServer::HostCalls() { return win::ToI4(*Control("OrvikHostCalls").get()); }

void HostServer::RejectCalls(long n) {
    const win::Variant v = win::MakeI4(static_cast<std::int32_t>(n));
    Control("OrvikRejectCalls", {&v});
}

void HostServer::ExitAfterCalls(long n) {
    const win::Variant v = win::MakeI4(static_cast<std::int32_t>(n));
    Control("OrvikExitAfterCalls", {&v});
}

void HostServer::ResetCounts() { Control("OrvikResetCounts"); }

CallCounts HostServer::Counts() {
    // The server must return exactly two counts, invokes then releases; any other length throws.
    const std::vector<std::int32_t> counts = win::ToI4Array(*Control("OrvikCallCounts").get());
    if (counts.size() != 2) throw std::runtime_error("OrvikCallCounts: not two counts");
    return {counts[0], counts[1]};
}

}  // namespace orvik::testing
