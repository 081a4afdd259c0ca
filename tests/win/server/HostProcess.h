// orvik-host.exe started for one test as a process of its own, ready once it has set the
// event named on its command line, and its application found as a client finds the CAD's:
// CLSIDFromProgID + GetActiveObject.
#pragma once

#include <windows.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "win/com/ComPtr.h"

namespace orvik::testing {

class HostProcess {
public:
    explicit HostProcess(const std::vector<std::wstring>& args = {});
    // Asks a server still running to quit, then ends it if it does not.
    ~HostProcess();
    HostProcess(const HostProcess&) = delete;
    HostProcess& operator=(const HostProcess&) = delete;

    IDispatch* App() const { return app_.get(); }
    void ReleaseApp() { app_.Reset(); }
    // The exit status once the process has ended within the wait.
    std::optional<DWORD> WaitForExit(std::chrono::milliseconds wait);

private:
    win::ComPtr<IDispatch> app_;
    PROCESS_INFORMATION process_{};
};

// Runs orvik-host.exe with args to its end; its exit status (throws when it does not end).
DWORD RunHostToEnd(const std::vector<std::wstring>& args);

// A Linux path as a Windows program under Wine reads it (/a/b -> Z:\a\b); others unchanged.
std::wstring WindowsPath(const std::string& path);

// A scratch file path of this test process, removed with the object.
class ScratchFile {
public:
    explicit ScratchFile(const std::wstring& name);
    ~ScratchFile();
    const std::wstring& path() const { return path_; }

private:
    std::wstring path_;
};

}  // namespace orvik::testing
