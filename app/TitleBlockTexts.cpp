#include "app/TitleBlockTexts.h"

#include <array>

#include "base/Text.h"

namespace orvik::app {

namespace {

constexpr std::array<std::string_view, kZoneCount> kRomanZones{
    "I", "II", "III", "IV", "V", "VI", "VII", "VIII", "IX", "X",
    "XI", "XII", "XIII", "XIV", "XV", "XVI", "XVII", "XVIII", "XIX",
};

std::string DatumText(int datum) {
    return datum == 0 ? "" : "世界測地系（測地成果" + std::to_string(datum) + "）";
}

}  // namespace

std::string ZoneText(int zone) {
    if (zone < 1 || zone > kZoneCount) return "";
    return "第" + std::string(kRomanZones[static_cast<std::size_t>(zone - 1)]) + "系";
}

std::string AreaFromTables(const std::vector<TableRows>& tables) {
    for (auto table = tables.rbegin(); table != tables.rend(); ++table) {
        for (auto row = table->rbegin(); row != table->rend(); ++row) {
            for (std::size_t i = 0; i + 1 < row->size(); ++i) {
                if (base::TrimBlanks((*row)[i]) == "地積") return std::string(base::TrimBlanks((*row)[i + 1]));
            }
        }
    }
    return "";
}

std::vector<TitleEntry> TitleEntries(const SheetSettings& s, const std::vector<TableRows>& tables) {
    const std::string area = s.area.empty() ? AreaFromTables(tables) : s.area;
    return {
        {"地番区域", s.district},
        {"地番", s.lotNumber},
        {"地積", area.empty() ? "" : area + " m²"},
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
        if (base::TrimSpaceAndControls(e.text).empty()) missing.emplace_back(e.caption);
    }
    return missing;
}

}  // namespace orvik::app
