/*
 * Builds the title block's caption and text pairs from the sheet settings and the drawing's
 * tables, and lists the captions still blank. The area entry takes the typed 地積 first. Failing
 * that, it takes the 地積 total of the last table with one, and then the 面積 total under its own
 * caption. Zone and datum numbers become their printed forms, and 0 gives empty text.
 */
#include "app/TitleBlockTexts.h"

#include <array>

#include "base/Text.h"

namespace orvik::app {

namespace {

// Indexed by zone − 1.
constexpr std::array<std::string_view, kZoneCount> kRomanZones{
    "I", "II", "III", "IV", "V", "VI", "VII", "VIII", "IX", "X",
    "XI", "XII", "XIII", "XIV", "XV", "XVI", "XVII", "XVIII", "XIX",
};

std::string DatumText(int datum) {
    // 2024 gives 世界測地系（測地成果2024）, and 0 gives an empty text so the entry counts as missing.
    return datum == 0 ? "" : "世界測地系（測地成果" + std::to_string(datum) + "）";
}

}  // namespace

std::string ZoneText(int zone) {
    // The range test keeps the index inside kRomanZones; zone 9 gives 第IX系.
    if (zone < 1 || zone > kZoneCount) return "";
    return "第" + std::string(kRomanZones[static_cast<std::size_t>(zone - 1)]) + "系";
}

std::string LastRowFromTables(const std::vector<TableRecord>& tables, std::string_view label) {
    // Walks from the last table backwards, and the first table with the total wins.
    for (auto table = tables.rbegin(); table != tables.rend(); ++table) {
        if (const std::optional<TableNumber> total = TotalOf(*table, label)) return NumberText(*total);
    }
    return "";
}

std::string AreaFromTables(const std::vector<TableRecord>& tables) { return LastRowFromTables(tables, "地積"); }

std::vector<TitleEntry> TitleEntries(const SheetSettings& s, const std::vector<TableRecord>& tables) {
    const std::string registered = s.area.empty() ? AreaFromTables(tables) : s.area;
    // Without a 地積 the block states the tables' 面積 under that name, never as a 地積.
    const bool onlyArea = registered.empty() && !LastRowFromTables(tables, "面積").empty();
    const std::string area = onlyArea ? LastRowFromTables(tables, "面積") : registered;
    return {
        {"地番区域", s.district},
        {"地番", s.lotNumber},
        {onlyArea ? "面積" : "地積", area.empty() ? "" : area + " m²"},
        {"縮尺", "1/" + std::to_string(s.scale)},
        {"平面直角座標系の番号", ZoneText(s.zone)},
        {"測地成果", DatumText(s.datum)},
        {"測量年月日", s.surveyDate},
        {"作成年月日", s.madeDate},
        {"申請人", s.applicant},
        {"作成者", s.author},
    };
}

std::vector<std::string> MissingTitleEntries(const std::vector<TitleEntry>& entries) {
    std::vector<std::string> missing;
    for (const TitleEntry& e : entries) {
        // An entry whose text is empty after base::TrimSpaceAndControls counts as missing. 縮尺
        // always has text, and the area gets " m²" only when it is non-empty, so a missing area is
        // still reported.
        if (base::TrimSpaceAndControls(e.text).empty()) missing.emplace_back(e.caption);
    }
    return missing;
}

}  // namespace orvik::app
