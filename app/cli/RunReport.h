// The run as JSON (--report): per step the command, its triangles, the cross-check figures and
// the messages shown.
#pragma once

#include <string>

#include "app/cli/StepRunner.h"

namespace orvik::app::cli {

// {"steps": [{"step": "step 1 (自動)", "command": "auto",
//             "triangles": [{"number": "1", "sides": [a, b, c], "area": A}, …],
//             "checks": [{"table": T, "coordinates": C, "difference": D, "per_mille": P,
//                         "arcs": false}],
//             "messages": ["CAPTION: TEXT"]}, …]}
// Sides in metres and areas in m², unrounded; a triangle 分割 made has the number "".
std::string RunReportJson(const StepsReport& report);

}  // namespace orvik::app::cli
