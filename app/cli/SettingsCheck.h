// The text settings the steps will use, checked before the first step runs: the window lets a
// command fail quietly on a bad value, the command line refuses it up front.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/cli/Arguments.h"
#include "settings/ToolSettings.h"

namespace orvik::app::cli {

// The first unusable setting as "KEY=VALUE: reason" (the value shortened when long): a line
// break in any --set value or text setting; for the settings a step uses, a height, radius or arrow size that is
// not a finite number above 0, an angle that is not a finite number, and a layer name that is
// empty, longer than 255 characters or holds a character DXF forbids in names.
std::optional<std::string> UnusableSetting(const settings::ToolSettings& settings, const Options& options);

}  // namespace orvik::app::cli
