// Settings of the additions beyond the tool window's first four tabs, kept in a section of
// their own so that the window's section is written exactly as before.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "app/IniFile.h"

namespace orvik::app {

inline constexpr std::string_view kExtensionSection = "Orvik_Ext";

// Column widths of the coordinate table (点名, X, Y, Xn-1−Xn+1, 倍面積) in drawing units.
inline constexpr std::string_view kCoordinateWidthsDefault = "1500,3500,3500,3500,4500";

struct ExtensionSettings {
    bool widestSplit = false;  // Bunkatu: 自動 and 分割 keep triangles wide instead of ear cutting
    bool tsuboRow = false;     // Tsubo: the area table gets a row 坪 under 面積
    bool arcRows = false;      // Yumigata: both tables get a row 弓形 per arc side
    std::string coordinateWidths{kCoordinateWidthsDefault};  // Haba3, as typed
    // Timoku: 地目 of the tables' row 地積 (0 none, 1 宅地, 2 鉱泉地, 3 other; LandCategoryOf).
    int landCategory = 0;
};

// The 地目 choices in setting order, as the window lists them.
inline constexpr std::array<std::string_view, 4> kLandCategoryItems = {"なし", "宅地", "鉱泉地", "その他"};

// A key of the section: a flag stored as 0 or 1, a text stored as it is, or a choice stored
// as its index (0 … choices − 1).
struct ExtensionKey {
    std::string_view name;
    bool ExtensionSettings::*flag = nullptr;
    std::string ExtensionSettings::*text = nullptr;
    int ExtensionSettings::*choice = nullptr;
    int choices = 0;
};

std::span<const ExtensionKey> ExtensionKeys();

// The index a choice key's text stands for: a whole number in its range, else nothing.
std::optional<int> ChoiceIndex(const ExtensionKey& key, std::string_view text);

// The key of this name, or null.
const ExtensionKey* FindExtensionKey(std::string_view name);

// The section's values; a missing key keeps its default, and so does an empty flag (anything
// but "0" is on) and a choice that is not one of its indexes. A text key that is present is
// taken as it is, empty too.
ExtensionSettings ReadExtensionSettings(const IniFile& ini);

// Writes each key that the file holds already or whose value is not its default, so that the
// file of a window whose last tab was never used keeps its bytes.
void WriteExtensionSettings(IniFile& ini, const ExtensionSettings& settings);

}  // namespace orvik::app
