// Settings of the additions beyond the tool window's first four tabs, kept in a section of
// their own so that the window's section is written exactly as before.
#pragma once

#include <span>
#include <string_view>

#include "app/IniFile.h"

namespace orvik::app {

inline constexpr std::string_view kExtensionSection = "Orvik_Ext";

struct ExtensionSettings {
    bool widestSplit = false;  // Bunkatu: 自動 and 分割 keep triangles wide instead of ear cutting
    bool tsuboRow = false;     // Tsubo: the area table gets a row 坪 under 面積
};

struct ExtensionKey {
    std::string_view name;
    bool ExtensionSettings::*flag;
};

// The keys of the section, each a flag stored as 0 or 1.
std::span<const ExtensionKey> ExtensionKeys();

// The section's flags; a missing or unreadable key keeps its default (anything but "0" is on).
ExtensionSettings ReadExtensionSettings(const IniFile& ini);

void WriteExtensionSettings(IniFile& ini, const ExtensionSettings& settings);

}  // namespace orvik::app
