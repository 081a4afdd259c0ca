// The frame of the commands that draw with the table settings (作成, 座標求積, SIMA読込): a
// reporting command that resets the creation log and reads the table settings before its work,
// so that a wrong one is reported before any pick and before anything is created.
#pragma once

#include <functional>

#include "area/AreaTableLayout.h"
#include "kit/CommandFrame.h"

namespace orvik {

void RunTableCommand(host::CommandContext& ctx,
                     const std::function<void(host::CommandRun&, const AreaTableSettings&)>& work);

}  // namespace orvik
