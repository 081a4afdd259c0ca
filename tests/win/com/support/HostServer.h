// orvik-host.exe, the embedded engine as an automation server, started for a test as a process
// of its own, and its test controls (the Orvik… members of its application).
#pragma once

#include <windows.h>

#include <chrono>
#include <string>

#include "win/com/ComConnector.h"
#include "win/com/Dispatch.h"

namespace orvik::testing {

struct CallCounts {
    long invokes = 0;
    long releases = 0;
    long roundTrips() const { return invokes + releases; }
};

class HostServer {
public:
    // Starts the server and waits until its application is in the running-object table.
    // options: more of orvik-host.exe's command line (" --answer \"point 1,2\"").
    explicit HostServer(const std::wstring& options = {});
    // Asks the server to quit and waits for the process; ends it when it does not.
    ~HostServer();
    HostServer(const HostServer&) = delete;
    HostServer& operator=(const HostServer&) = delete;

    // A connector to the running server, as a command would use one.
    win::ComConnector& Connector() { return connector_; }

    // "" = a new, empty drawing; answers not yet taken are dropped.
    void Open(const std::string& dxfPath);
    void Save(const std::string& dxfPath);
    void Push(const std::string& answer);  // "point X,Y", "window …", "crossing …", "all", "cancel"
    void FailAtCall(long k);               // the engine's k-th host call from now fails
    long HostCalls();                      // host calls the engine has served so far
    void RejectCalls(long n);              // the next n incoming calls are rejected as busy
    void ExitAfterCalls(long n);           // the process exits at the n-th call after this one
    void ResetCounts();
    CallCounts Counts();

    // True when the process has ended within the wait.
    bool Exited(std::chrono::milliseconds wait);

private:
    win::Variant Control(const std::string& member, std::initializer_list<const win::Variant*> args = {});

    win::ComApartment apartment_;
    PROCESS_INFORMATION process_{};
    win::ComConnector connector_;
    // The controls go through a dispatcher of their own, so that the client under test keeps its
    // DISPID cache to itself.
    win::Dispatcher controls_;
    win::ComPtr<IDispatch> application_;
};

// A path as the server (a Windows program) reads it: /a/b -> Z:\a\b under Wine.
std::string WindowsPath(const std::string& path);

}  // namespace orvik::testing
