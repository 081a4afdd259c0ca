// The keys of section Orvik_Ext: the settings of the additions beyond the tool window's first
// four tabs, kept in a section of their own so that the window's section is written exactly as
// before.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "app/IniFile.h"
#include "settings/ToolSettings.h"

namespace orvik::app {

inline constexpr std::string_view kExtensionSection = "Orvik_Ext";

// The 地目 choices in setting order, as the window lists them.
inline constexpr std::array<std::string_view, 4> kLandCategoryItems = {"なし", "宅地", "鉱泉地", "その他"};

// A key of the section: a flag stored as 0 or 1, a text stored as it is, or a choice stored
// as its index (0 … choices − 1).
struct ExtensionKey {
    std::string_view name;
    bool settings::ToolSettings::*flag = nullptr;
    std::string settings::ToolSettings::*text = nullptr;
    int settings::ToolSettings::*choice = nullptr;
    int choices = 0;
};

std::span<const ExtensionKey> ExtensionKeys();

// The index a choice key's text stands for: a whole number in its range, else nothing.
std::optional<int> ChoiceIndex(const ExtensionKey& key, std::string_view text);

// The key of this name, or null.
const ExtensionKey* FindExtensionKey(std::string_view name);

// Sets the section's values in settings; a missing key gives its default, and so does an empty
// flag (anything but "0" is on) and a choice that is not one of its indexes. A text key that is
// present is taken as it is, empty too.
void ReadExtensionSettings(const IniFile& ini, settings::ToolSettings& settings);

// Writes each key that the file holds already or whose value is not its default, so that the
// file of a window whose last tab was never used keeps its bytes.
void WriteExtensionSettings(IniFile& ini, const settings::ToolSettings& settings);

}  // namespace orvik::app
