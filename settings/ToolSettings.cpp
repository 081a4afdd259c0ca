#include "settings/ToolSettings.h"

#include <algorithm>
#include <cmath>

namespace orvik::settings {

void SetNextNumber(ToolSettings& settings, int value) {
    settings.nextNumber = std::clamp(value, kMinNumber, kMaxNumber);
    settings.numberSpent = value > kMaxNumber;
}

std::string PowerOfTenText(int position) {
    // Single precision, truncated: exact for the four positions the spinners allow.
    return std::to_string(static_cast<long long>(std::pow(10.0f, static_cast<float>(position))));
}

void ComputeScaleTexts(ToolSettings& settings) {
    settings.scaleDivisor = PowerOfTenText(settings.scaleExponent);
    settings.baselineMultiplier = PowerOfTenText(settings.baselineExponent);
}

}  // namespace orvik::settings
