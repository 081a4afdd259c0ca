/*
 * Implements 長さ記入 inside the host's command frame. It asks for one side of a line or polyline and
 * reads the text height and scale divisor from the tool settings. It reads the angle settings from
 * the drawing and makes sure the text layer exists, then passes all of these to WriteLengthText to
 * write the length along that side.
 */
#include "kit/AnnotationWriter.h"
#include "kit/HostRoutines.h"
#include "kit/SegmentPick.h"
#include "settings/SettingNumbers.h"
#include "tools/Tools.h"

namespace orvik {

void Button11Click(host::CommandContext& ctx) {
    host::FrameRow row;
    row.reset = true;
    row.cancel = 1;
    row.snapOff = true;
    row.escapeLast = true;
    host::RunCommand(ctx, row, [&](host::CommandRun& run) {
        const host::PickedSegment side = host::PickSegment(*run.doc, "長さ記入の1辺を選択 : ");
        // A pick that returns no segment ends the command quietly, with no message and nothing
        // written.
        if (!side.ok) return;
        const double textHeight = settings::Number(ctx.settings, &settings::ToolSettings::sideTextHeight);
        const double scaleDivisor = settings::Number(ctx.settings, &settings::ToolSettings::scaleDivisor);
        // The angle settings come from the open drawing on each run, not from the tool settings.
        const host::AngleSettings angles = host::ReadAngleSettings(*run.doc);
        // A text on a layer the drawing lacks would be refused; make it as the triangle
        // commands do.
        host::EnsureLayer(*run.doc, ctx.settings.textLayer, false);
        WriteLengthText(TargetOf(run), side.start, side.end, textHeight, scaleDivisor, angles, true,
                        ctx.settings.textLayer);
    });
}

}  // namespace orvik
