// The conformance cases: what the commands rely on in the host's automation model, checked on
// any host through host/Host.h alone. The tests run them against the embedded engine and, on
// Windows, the COM client against the test server; orvik-check.exe runs those that need no
// picks and no files against a real installation.
#pragma once

#include <memory>
#include <span>
#include <stdexcept>
#include <string>

#include "host/Host.h"

namespace orvik::conformance {

// A check of a case that does not hold; what() says what was expected and what came.
class CaseFailure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The host a case runs on.
class CaseHost {
public:
    virtual ~CaseHost() = default;
    // The drawing the case works in: new and empty when the case starts.
    virtual std::shared_ptr<host::IDocument> Document() = 0;
    // One more answer of the user: "point X,Y", "window X1,Y1,X2,Y2", "all", "cancel".
    // Only cases that need picks call it.
    virtual void Push(const std::string& answer) = 0;
    // Opens a drawing of the source tree (relative path) and makes it the case's drawing.
    // Only cases that need files call it.
    virtual void Open(const std::string& relativePath) = 0;
};

struct ConformanceCase {
    const char* name;
    bool needsPicks;  // answers of a scripted user
    bool needsFiles;  // drawings of the source tree
    void (*run)(CaseHost&);
};

std::span<const ConformanceCase> ConformanceCases();

}  // namespace orvik::conformance
