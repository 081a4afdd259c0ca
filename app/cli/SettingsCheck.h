// The text settings the steps will use, checked before the first step runs: the window lets a
// command fail quietly on a bad value, the command line refuses it up front.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/IniFile.h"
#include "app/cli/Arguments.h"
#include "settings/ToolSettings.h"

namespace orvik::app::cli {

// The first unusable setting as "KEY=VALUE: reason" (the value shortened when long): a line
// break in any --set value or text setting; for the settings a step uses, a height, radius,
// arrow size, side length or column width that is not a finite number above 0 and at most
// 1e12 drawing units (beyond, coordinates would overflow), an angle that is not a finite
// number, and a layer name that is empty, longer than 255 characters or holds a character DXF
// forbids in names.
std::optional<std::string> UnusableSetting(const settings::ToolSettings& settings, const Options& options);

// One warning for a settings file that has no section the tool reads or lines it cannot read,
// naming the first such line; nothing when the file reads cleanly.
std::optional<std::string> SettingsFileWarning(const IniFile& file);

// The first radio index or list choice of the settings (the file with every --set in it) that
// is given and none of its values (a text that is no integer too), as "Kyuuseki=5: not one of
// 0 (Orvik), 1 (三斜)".
std::optional<std::string> RefusedChoice(const IniFile& settings);

// Each spinner value of the settings the window takes otherwise than written, as it takes it:
// "Keta1=-1 → 0 (its spinner goes from 0 to 6)", or its default for a value that is not an
// integer.
std::vector<std::string> AdjustedSpinners(const IniFile& settings);

}  // namespace orvik::app::cli
