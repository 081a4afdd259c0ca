// The numbers the text settings stand for, read one way for every command: as the platform's
// float conversion reads a text (base::TextToReal: blanks around it allowed, '.' the separator).
#pragma once

#include <optional>
#include <string>

#include "settings/ToolSettings.h"

namespace orvik::settings {

using TextSetting = std::string ToolSettings::*;

// The number, or base::ConversionError naming the text: the command fails there, quietly or
// with a message as its frame says.
double Number(const ToolSettings& settings, TextSetting field);

// The number, or nothing where the text is not one: for a command that falls back on a value
// of its own.
std::optional<double> NumberIfAny(const ToolSettings& settings, TextSetting field);

}  // namespace orvik::settings
