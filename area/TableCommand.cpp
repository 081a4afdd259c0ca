/*
 * Wraps a table command's work in a reporting, log-resetting host command whose body reads the
 * table settings first and then hands them to the work.
 */
#include "area/TableCommand.h"

namespace orvik {

void RunTableCommand(host::CommandContext& ctx,
                     const std::function<void(host::CommandRun&, const AreaTableSettings&)>& work) {
    host::FrameRow row;
    row.reset = true;
    row.errors = host::ErrorPolicy::Reporting;
    host::RunCommand(ctx, row, [&](host::CommandRun& run) { work(run, ReadAreaTableSettings(ctx.settings)); });
}

}  // namespace orvik
