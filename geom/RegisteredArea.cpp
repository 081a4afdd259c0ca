#include "geom/RegisteredArea.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "geom/Rounding.h"

namespace orvik {

namespace {

constexpr int kMaxKnownDecimals = 15;
constexpr int kRegisteredDecimals = 2;
constexpr std::uint64_t kWholeMetresAbove = 10;

bool CutToWholeMetres(LandCategory category, const std::string& whole, const std::string& fraction) {
    if (category != LandCategory::Other) return false;
    // Beyond 19 digits the area exceeds 10 m² whatever its digits are.
    if (whole.size() > 19) return true;
    const std::uint64_t metres = std::stoull(whole);
    if (metres != kWholeMetresAbove) return metres > kWholeMetresAbove;
    return fraction.find_first_not_of('0') != std::string::npos;
}

}  // namespace

std::optional<LandCategory> LandCategoryOf(int setting) {
    switch (setting) {
        case 1: return LandCategory::Residential;
        case 2: return LandCategory::MineralSpring;
        case 3: return LandCategory::Other;
        default: return std::nullopt;
    }
}

std::string RegisteredAreaText(double area, int knownDecimals, LandCategory category) {
    const std::string known = FormatRounded(std::clamp(knownDecimals, 0, kMaxKnownDecimals), 1, area);
    if (!std::isfinite(area)) return known;
    // The magnitude's digits decide; a sign (an outline walked the other way) is kept.
    const bool negative = known.front() == '-';
    const std::string digits = negative ? known.substr(1) : known;
    const std::size_t point = digits.find('.');
    const std::string whole = digits.substr(0, point);
    std::string fraction = point == std::string::npos ? "" : digits.substr(point + 1);
    std::string text;
    if (CutToWholeMetres(category, whole, fraction)) {
        text = whole;
    } else {
        fraction.resize(kRegisteredDecimals, '0');
        text = whole + "." + fraction;
    }
    return negative && text.find_first_not_of("0.") != std::string::npos ? "-" + text : text;
}

}  // namespace orvik
