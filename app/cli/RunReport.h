// The run as JSON (--report): per step the command, its triangles, the cross-check figures and
// the messages shown.
#pragma once

#include <optional>
#include <string>

#include "app/cli/SheetOutput.h"
#include "app/cli/StepRunner.h"

namespace orvik::app::cli {

// {"steps": [{"step": "step 1 (自動)", "command": "auto",
//             "triangles": [{"number": "1", "sides": [a, b, c], "area": A}, …],
//             "checks": [{"table": T, "coordinates": C, "difference": D, "per_mille": P,
//                         "arcs": false, …, "records": [{"number": "7", "reason": R,
//                                                       "in_table": false}]}],
//             "messages": ["CAPTION: TEXT"]}, …]}
// Sides in metres and areas in m², unrounded; a triangle 分割 made has the number "".
// With a sheet, after the steps: "sheet": {"file": F, "written": true, "missing": ["地番", …]}.
std::string RunReportJson(const StepsReport& report, const std::optional<SheetRecord>& sheet = std::nullopt);

}  // namespace orvik::app::cli
