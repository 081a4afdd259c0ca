// The drawing tools of the " ﾂｰﾙ" tab.
#pragma once

#include "kit/CommandFrame.h"

namespace orvik {

// 長さ記入: writes the rounded length of one picked line or polyline side along it.
void Button11Click(host::CommandContext& ctx);

// 文字回転: turns one picked text by the angle of Edit13 about its own anchor.
void Button2Click(host::CommandContext& ctx);

// 番号移動: moves a number's text and circle with the host's MOVE and joins the new place to the
// old one with a leader (矢印) or a plain line.
void Button5Click(host::CommandContext& ctx);

}  // namespace orvik
