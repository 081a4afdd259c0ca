// The triangle commands of the tool window, one per button.
#pragma once

#include <functional>
#include <vector>

#include "annot/RegionSplit.h"
#include "kit/CommandFrame.h"

namespace orvik {

void Button10Click(host::CommandContext& ctx);  // 自動: split a picked region and annotate it
void Button12Click(host::CommandContext& ctx);  // 分割: split only
void Button6Click(host::CommandContext& ctx);   // １点指示: as 自動
// 自動 (annotate) and 分割 with the caller's options (the command line's cross-check).
void RegionSplitClick(host::CommandContext& ctx, bool annotate, const RegionSplitOptions& options);
// 群選択, telling onAnnotated about the triangles it numbered.
void GroupSelectionClick(host::CommandContext& ctx,
                         const std::function<void(host::CommandRun&, const std::vector<TAcadTriangle>&)>& onAnnotated);
void Button13Click(host::CommandContext& ctx);  // 群選択: annotate the triangles among picked segments
void Button8Click(host::CommandContext& ctx);   // ２辺指示: complete a triangle from two sides
void Button1Click(host::CommandContext& ctx);   // 基準線: build a triangle on a baseline
void Button9Click(host::CommandContext& ctx);   // a-b反転: rebuild the last baseline triangle swapped

// Hears the attached command at the end of a run that got through its picks.
using RunObserver = std::function<void(host::CommandRun&)>;
// ２辺指示, 基準線 and a-b反転 with an observer (the windows' and command line's cross-check).
void TwoSidesClick(host::CommandContext& ctx, const RunObserver& onDone);
void BaselineClick(host::CommandContext& ctx, const RunObserver& onDone);
void SwapClick(host::CommandContext& ctx, const RunObserver& onDone);

}  // namespace orvik
