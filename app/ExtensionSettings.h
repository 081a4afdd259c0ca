// Section Orvik_Ext of the settings file: the keys of the control table in that section, read
// leniently and written only where the file holds them or they differ from their defaults.
#pragma once

#include <optional>
#include <string_view>

#include "app/Controls.h"
#include "app/IniFile.h"
#include "settings/ToolSettings.h"

namespace orvik::app {

// The key of section Orvik_Ext of this name, or null.
const SettingKey* FindExtensionKey(std::string_view name);

// The index a choice key's text stands for: a whole number below its control's item count,
// else nothing.
std::optional<int> ChoiceIndex(const SettingKey& key, std::string_view text);

// Sets the section's values in settings; a missing key gives its default, and so does an empty
// switch (anything but "0" is on) and a choice that is not one of its indexes. A text key that
// is present is taken as it is, empty too.
void ReadExtensionSettings(const IniFile& ini, settings::ToolSettings& settings);

// Writes each key that the file holds already or whose value is not its default, so that the
// file of a window whose last tab was never used keeps its bytes.
void WriteExtensionSettings(IniFile& ini, const settings::ToolSettings& settings);

}  // namespace orvik::app
