// The commands that read or write area records directly: 最大 and the hidden diagnostics.
#pragma once

#include "kit/CommandFrame.h"

namespace orvik {

// 最大: sets the number spinner to the largest number in the drawing plus one (1 without any).
void Button4Click(host::CommandContext& ctx);

// Hidden diagnostics: show one text's record, overwrite it with a test record, cancel only.
void SpeedButton1Click(host::CommandContext& ctx);
void SpeedButton2Click(host::CommandContext& ctx);
void SpeedButton3Click(host::CommandContext& ctx);

}  // namespace orvik
