// State shared by the commands for the program's run: the attached host, the creation log,
// the a-b swap's triangle and button, and the remembered host windows.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "geom/Records.h"
#include "host/Host.h"

namespace orvik::host {

// Ids of the entities the annotation writers create while recording is on; the a-b swap
// erases what it lists.
struct CreationLog {
    std::vector<ObjectId> ids;
    bool recording = false;
};

struct ModuleState {
    std::shared_ptr<IApplication> CadApp;  // replaced at every attach
    struct CreationLog CreationLog;
    bool swapEnabled = false;  // Button9 "a-b反転"
    std::optional<TAcadTriangle> baselineTriangle;  // S, E, C of the last baseline build

    // WaitForHostIdle gives up after this long; INSERT and MOVE wait for the user's pick.
    long long hostIdleLimitMs = 5 * 60 * 1000;

    WindowHandle cadMainWindow = 0;  // AutoCAD-family main window (cancel messages)
    WindowHandle ijcadMainWindow = 0;
    std::uint32_t ijcadProcessId = 0;
    WindowHandle ijcadTextWindow = 0;
    WindowHandle ijcadTextWindowEdit = 0;
};

}  // namespace orvik::host
