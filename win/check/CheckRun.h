// One run of the installation check: the conformance cases that need no picks and no files,
// each in a new drawing of the running host, then 自動 and 作成 on a small lot in a new drawing,
// compared with the same steps on the embedded engine. Every drawing it opens it closes without
// saving; the user's own drawings are not touched.
#pragma once

#include <string>
#include <vector>

#include "host/Desktop.h"
#include "win/com/ComConnector.h"

namespace orvik::win::check {

enum class Outcome { Passed, Failed, Skipped };

struct CheckResult {
    std::string name;
    Outcome outcome = Outcome::Passed;
    std::string detail;  // why it failed or was skipped: the host's own text and HRESULT
};

struct CheckRunResult {
    bool hostRunning = false;
    std::string notRunning;  // why, when the system said more than "not running"
    std::string hostVersion;
    std::string classNames;    // the first ObjectName the host reported, e.g. "AcDbLine"
    std::string explodeShape;  // the array Explode returned
    std::vector<CheckResult> results;
};

CheckRunResult RunCheck(ComConnector& connector, host::IDesktop& desktop);

}  // namespace orvik::win::check
