// 戻す and 番号更新: IJCAD's own undo marks and drawing export, typed into its command line.
#pragma once

#include "kit/CommandFrame.h"
#include "kit/ProgramFiles.h"

namespace orvik {

// 戻す: after a Yes, undoes back to the last undo mark, sets a new mark and counts the next
// triangle number down by one.
void Button7Click(host::CommandContext& ctx);

// 番号更新: selects everything in IJCAD, exports the drawing as DXF next to the program file and
// reads the export back; nothing in the drawing or the window changes.
void Button14Click(host::CommandContext& ctx);
void Button14Click(host::CommandContext& ctx, host::IProgramFiles& files);

}  // namespace orvik
