// The application object of orvik-host.exe: the host's application members plus the test
// controls, named with the prefix "Orvik" so they never clash with the host's own:
//   OrvikCallCounts() -> VT_ARRAY|VT_I4 {invokes, releases} since start or the last reset
//   OrvikResetCounts() · OrvikRejectCalls(n) · OrvikExitAfterCalls(n) · OrvikFailAtCall(n)
//   OrvikHostCalls() -> VT_I4 host calls the engine has served (what OrvikFailAtCall counts)
//   OrvikPush(answer) · OrvikSave(path) · OrvikOpen(path, "" = new drawing) · OrvikQuit()
// Calls of the controls are not counted as traffic.
#pragma once

#include <memory>

#include "win/com/ComValue.h"
#include "win/server/HostSession.h"

namespace orvik::win::server {

// A VT_DISPATCH VARIANT of the application object over session.
Variant MakeApplicationObject(std::shared_ptr<HostSession> session);

}  // namespace orvik::win::server
