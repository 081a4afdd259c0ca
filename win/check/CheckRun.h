// One run of the installation check: the attach step by step, the conformance cases that need
// no picks and no files, each in a new drawing of the running host, then 自動 and 作成 on a small
// lot in a new drawing, compared with the same steps on the embedded engine; how many of the
// host's UNDO steps take that 自動 back (in a drawing of its own); with picks, the
// user's own picks on that lot; the host's type information against the published member table
// for every interface met; and how long a round trip takes. Every drawing it opens it closes
// without saving; the user's own drawings are not touched.
#pragma once

#include <string>
#include <vector>

#include "host/Desktop.h"
#include "host/Messages.h"
#include "win/com/ComConnector.h"

namespace orvik::win::check {

enum class Outcome { Passed, Failed, Skipped };

struct CheckResult {
    std::string name;
    Outcome outcome = Outcome::Passed;
    std::string detail;  // why it failed or was skipped (a COM error's FailureText), or what came
};

struct CheckOptions {
    // Asks the user for a point, a side and a window on the lot it drew, one message box each
    // (through asker), and runs GetPoint, GetEntity and SelectOnScreen on the host; otherwise
    // they are skipped.
    bool picks = false;
    host::IMessageSink* asker = nullptr;
};

struct CheckRunResult {
    std::vector<AttachStep> attach;  // every step, those not tried included
    bool hostRunning = false;        // every attach step passed
    std::string stopped;             // why the check stopped early, when it did
    std::string hostVersion;
    std::string classNames;    // the first ObjectName the host reported, e.g. "AcDbLine"
    std::string explodeShape;  // the array Explode returned
    std::vector<CheckResult> results;
    std::vector<std::string> timing;  // the median round trip, the projected time of 自動 and 作成
};

// Never throws: what went wrong is in the result.
CheckRunResult RunCheck(ComConnector& connector, host::IDesktop& desktop, const CheckOptions& options = {});

}  // namespace orvik::win::check
