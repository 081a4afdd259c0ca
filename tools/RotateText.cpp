#include "tools/RotateText.h"

#include "kit/HostRoutines.h"
#include "settings/SettingNumbers.h"
#include "tools/Tools.h"

namespace orvik {

double RotateAngleRadians(const settings::ToolSettings& settings) {
    // An angle that is no number turns the text by 0.
    const double degrees = settings::NumberIfAny(settings, &settings::ToolSettings::rotateAngle).value_or(0);
    return degrees * 0.017453292519943295;
}

void Button2Click(host::CommandContext& ctx) {
    host::FrameRow row;
    row.reset = true;
    row.snapOff = true;
    row.escapeLast = true;
    host::RunCommand(ctx, row, [&](host::CommandRun& run) {
        const host::PickedEntity picked = run.doc->Utility()->GetEntity("回転するTEXTを選択 : ");
        const auto text = host::As<host::IText>(picked.entity);
        if (picked.entity->EntityName() != "AcDbText" || !text) {
            run.ShowMessage("TEXTではありません．", "IJcad_Orvik");
            return;
        }
        // A left-aligned text turns about its insertion point, any other about its alignment
        // point.
        const host::Point3 anchor = text->Alignment() == host::kAlignLeft
                                        ? text->InsertionPoint()
                                        : text->TextAlignmentPoint();
        text->Rotate(anchor, RotateAngleRadians(ctx.settings));
        text->Update();
    });
}

}  // namespace orvik
