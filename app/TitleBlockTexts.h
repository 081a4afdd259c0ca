// What the title block (表題欄) of a drawing sheet says: each entry's caption and text, made from
// the sheet's settings and the tables of the drawing, and which entries are still blank.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/SheetSettings.h"
#include "records/TableRecord.h"

namespace orvik::app {

struct TitleEntry {
    std::string_view caption;  // "地番区域", …
    std::string text;          // as printed; empty when not given
};

// The entries in the order the block shows them: 地番区域, 地番, 地積, 縮尺,
// 平面直角座標系の番号, 測地成果, 測量年月日, 作成年月日, 申請人, 作成者. 地積 is the setting
// when given, else the 地積 row of the last of `tables` that has one; when neither is there the
// entry is 面積, from the last 面積 row of the tables. It is printed with "m²" as the table shows
// it (the typed value with its decimals).
// The zone is printed as 第IX系 and the datum as 世界測地系（測地成果2024）. (方位 is the north
// arrow beside them, always drawn.)
std::vector<TitleEntry> TitleEntries(const SheetSettings& settings, const std::vector<TableRecord>& tables);

// 第IX系 for zone 9, and so on to 第XIX系; empty for 0 (not given) and out of range.
std::string ZoneText(int zone);

// The captions of the entries without text, in the block's order.
std::vector<std::string> MissingTitleEntries(const std::vector<TitleEntry>& entries);

// The 地積 of the last table with a total row 地積, from its last such row; empty when no table
// has one.
std::string AreaFromTables(const std::vector<TableRecord>& tables);

// The value of the last total row `label` in the last table that has one, as the table shows
// it; empty when none has.
std::string LastRowFromTables(const std::vector<TableRecord>& tables, std::string_view label);

}  // namespace orvik::app
