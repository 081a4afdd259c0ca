/*
 * Turns an area into the registered-area text. RegisteredAreaText first rounds the double half up
 * to its known decimals through FormatRounded, then passes that decimal text to
 * RegisteredAreaOfDecimalText. That function splits off the sign, the whole digits and the
 * fraction digits, and cuts to two decimals, or to whole metres for Other land above 10 m².
 * ExactAreaText writes an exact scaled count as decimal text, which the same cutter can take.
 */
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

// This applies only to Other. Up to 19 digits always fit in 64 bits, so stoull cannot overflow. An
// area of exactly 10 exceeds only with a nonzero fraction digit: "10.00" stays, while "10.001"
// becomes "10".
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
    // knownDecimals is clamped to 0..15 first, so 20 formats with 15.
    const std::string known = FormatRounded(std::clamp(knownDecimals, 0, kMaxKnownDecimals), 1, area);
    // A non-finite area returns FormatRounded's text ("nan", "inf") without cutting.
    if (!std::isfinite(area)) return known;
    return RegisteredAreaOfDecimalText(known, category);
}

// Digits are built least significant first, and the do-while yields "0" for zero. Short digit
// strings are padded so that one whole digit remains: 5 at 3 decimals becomes "0005", then
// "0.005". Negative decimals count as 0.
std::string ExactAreaText(ExactArea area) {
    const bool negative = area.count < 0;
    ExactCount magnitude = negative ? -area.count : area.count;
    std::string digits;
    do {
        digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(magnitude % 10)));
        magnitude /= 10;
    } while (magnitude != 0);
    const std::size_t decimals = static_cast<std::size_t>(std::max(area.decimals, 0));
    if (digits.size() <= decimals) digits.insert(0, decimals + 1 - digits.size(), '0');
    if (decimals > 0) digits.insert(digits.size() - decimals, 1, '.');
    return negative ? "-" + digits : digits;
}

std::string RegisteredAreaOfDecimalText(std::string_view decimalText, LandCategory category) {
    const std::string known(decimalText);
    // The magnitude's digits decide; a sign (an outline walked the other way) is kept.
    const bool negative = !known.empty() && known.front() == '-';
    const std::string digits = negative ? known.substr(1) : known;
    const std::size_t point = digits.find('.');
    const std::string whole = digits.substr(0, point);
    std::string fraction = point == std::string::npos ? "" : digits.substr(point + 1);
    std::string text;
    if (CutToWholeMetres(category, whole, fraction)) {
        text = whole;
    } else {
        // resize both truncates and pads: "100.0099999" gives "100.00" and "12" gives "12.00".
        fraction.resize(kRegisteredDecimals, '0');
        text = whole + "." + fraction;
    }
    // The sign is dropped when no nonzero digit remains, so "-0.004" gives "0.00", not "-0.00".
    return negative && text.find_first_not_of("0.") != std::string::npos ? "-" + text : text;
}

}  // namespace orvik
