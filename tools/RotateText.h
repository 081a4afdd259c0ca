// 文字回転's pieces that need no host: the angle of Edit13.
#pragma once

#include "settings/ToolSettings.h"

namespace orvik {

// Edit13 in degrees as radians; a text that is not a number turns by 0.
double RotateAngleRadians(const settings::ToolSettings& settings);

}  // namespace orvik
