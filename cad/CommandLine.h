// The engine's command line: reads a SendCommand text as the host's command line reads it and
// runs the commands this system sends (-BOUNDARY, -INSERT through (command …), MOVE, LEADER).
#pragma once

#include <string>

#include "cad/EngineState.h"

namespace orvik::cad {

// Runs the text to its end. A command still waiting for a point when the text ends asks the
// operator. Unknown commands and inputs are written to the log and ignored. Never throws for
// a malformed text.
void RunCommandText(EngineState& st, const std::string& text);

}  // namespace orvik::cad
