// A host the conformance cases run against, with the controls a test needs: the operator's
// scripted answers, fault injection, and opening and saving drawings.
#pragma once

#include <memory>
#include <string>

#include "host/Host.h"

namespace orvik::testing {

class HostUnderTest {
public:
    virtual ~HostUnderTest() = default;
    virtual host::IHostConnector& Connector() = 0;
    // One more operator answer: "point X,Y", "window X1,Y1,X2,Y2", "crossing …", "all", "cancel".
    virtual void Push(const std::string& answer) = 0;
    virtual void FailAtCall(long k) = 0;  // the k-th host call from now fails (0 = none)
    virtual void Open(const std::string& dxfPath) = 0;  // "" = a new, empty drawing
    virtual void Save(const std::string& dxfPath) = 0;

    std::shared_ptr<host::IDocument> Document() {
        return Connector().GetRunningApplication()->ActiveDocument();
    }
};

// The embedded engine in this process.
struct EngineHost {
    static constexpr const char* kName = "Engine";
    static std::unique_ptr<HostUnderTest> Make();
};

#ifdef _WIN32
// orvik-host.exe in a process of its own, through the COM client.
struct ComHost {
    static constexpr const char* kName = "Com";
    static std::unique_ptr<HostUnderTest> Make();
};
#endif

}  // namespace orvik::testing
