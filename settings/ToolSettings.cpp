#include "settings/ToolSettings.h"

#include <algorithm>

namespace orvik::settings {

void SetNextNumber(ToolSettings& settings, int value) {
    settings.nextNumber = std::clamp(value, kMinNumber, kMaxNumber);
    settings.numberSpent = value > kMaxNumber;
}

}  // namespace orvik::settings
