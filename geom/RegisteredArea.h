// 地積 as the land registry states it (不動産登記規則 第100条): the horizontal area in m², cut
// off below 1/100 m²; for land other than 宅地 and 鉱泉地 whose area exceeds 10 m², cut off below
// 1 m². Cut off, never rounded up.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace orvik {

// 地目 as far as the rule tells them apart.
enum class LandCategory {
    Residential,    // 宅地
    MineralSpring,  // 鉱泉地
    Other,          // 田, 畑, 山林, …
};

// The category of a stored setting: 0 none, 1 宅地, 2 鉱泉地, 3 other; nothing for 0 and for
// any other number.
std::optional<LandCategory> LandCategoryOf(int setting);

// The 地積 text of an area known to `knownDecimals` decimals (a sum of table rows shown with
// that many). The area is first rounded half up to those decimals, which gives back the
// decimal value the rows add up to (a binary sum may sit just below it, 100.04999999999998 for
// 100.05); the digits beyond the kept ones are then cut off that decimal text, and "exceeds
// 10 m²" is decided on it as well. Two decimals ("100.05") or none ("100").
std::string RegisteredAreaText(double area, int knownDecimals, LandCategory category);

// A whole number wide enough for twice the area of any survey lot in square millimetres.
__extension__ using ExactCount = __int128;

// An area known exactly: `count` steps of 10^-decimals m² (the digits of a decimal text).
struct ExactArea {
    ExactCount count = 0;
    int decimals = 0;
};

// The decimal text of an exact area, every digit kept ("-12.5000" for −125000 at 4 decimals).
std::string ExactAreaText(ExactArea area);

// The 地積 text of an area given as a plain decimal text ("100.0099999", "-3.5", "12"), cut by
// its digits alone, so nothing beyond what the text shows can round it up.
std::string RegisteredAreaOfDecimalText(std::string_view decimalText, LandCategory category);

}  // namespace orvik
