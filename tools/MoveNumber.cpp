#include "tools/MoveNumber.h"

#include <algorithm>

#include "base/NumberText.h"
#include "geom/PlaneGeometry.h"
#include "kit/HostRoutines.h"
#include "records/HostPoints.h"
#include "settings/ToolSettings.h"
#include "tools/Tools.h"

namespace orvik {

namespace {

constexpr int kMovePollMs = 100;

// The number's circle, when the pick is exactly one number text and one circle.
std::shared_ptr<host::ICircle> PickNumber(host::IDocument& doc) {
    try {
        host::TempSelectionSet set(doc);
        set->Clear();
        set->SelectOnScreen(host::SelectionFilter{{0}, {"TEXT,CIRCLE"}});
        if (set->Count() != 2) return nullptr;
        const std::shared_ptr<host::IEntity> first = set->Item(0);
        const std::shared_ptr<host::IEntity> second = set->Item(1);
        const std::string firstName = first->EntityName();
        const std::string secondName = second->EntityName();
        if (firstName == "AcDbText" && secondName == "AcDbCircle") {
            return host::As<host::ICircle>(second);
        }
        if (firstName == "AcDbCircle" && secondName == "AcDbText") {
            return host::As<host::ICircle>(first);
        }
        return nullptr;
    } catch (const host::HostError&) {
        return nullptr;
    }
}

}  // namespace

TAcadPoint LeaderEnd(const TAcadPoint& oldCentre, const TAcadPoint& newCentre, double radius) {
    const double towardOld = static_cast<double>(LineAngle(newCentre, oldCentre));
    return PolarPoint(newCentre, radius, towardOld);
}

std::string MoveCommandText(const host::Point3& basePoint) {
    using base::FixedText;
    return "MOVE\rPRE\r\r" + FixedText(basePoint.x, 3) + "," + FixedText(basePoint.y, 3) + "," +
           FixedText(basePoint.z, 3) + "\r";
}

std::string LeaderCommandText(const host::Point3& arrow, const host::Point3& end) {
    using base::FixedText;
    return "_LEADER " + FixedText(arrow.x, 4) + "," + FixedText(arrow.y, 4) + " " + FixedText(end.x, 4) + "," +
           FixedText(end.y, 4) + "\r\r\rN ";
}

std::string LeaderBlockToRestore(const std::string& reported) {
    std::string block = reported;
    block.erase(std::remove(block.begin(), block.end(), '"'), block.end());
    return block.empty() ? "." : block;
}

double LeaderArrowSize(double arrowSize, double dimScale) {
    return arrowSize / (dimScale == 0 ? 1.0 : dimScale);
}

void Button5Click(host::CommandContext& ctx) {
    host::FrameRow row;
    row.reset = true;
    row.cancel = 1;
    host::RunCommand(ctx, row, [&](host::CommandRun& run) {
        host::IDocument& doc = *run.doc;
        const std::shared_ptr<host::ICircle> circle = PickNumber(doc);
        if (!circle) return;
        const host::Point3 oldCentre = circle->Center();
        const double radius = circle->Radius();

        doc.SendCommand(MoveCommandText(oldCentre));
        host::WaitForHostIdle(ctx, *run.app, kMovePollMs);
        // A cancelled MOVE leaves the circle where it was: nothing to point back to.
        if (SamePoint(FromHost(circle->Center()), FromHost(oldCentre), kSameVertex)) return;

        const host::Point3 newCentre = host::AsPoint(doc.GetVariable("LASTPOINT"));
        const double savedSize = host::AsReal(doc.GetVariable("DIMASZ"));
        const std::string savedBlock =
            LeaderBlockToRestore(host::AsText(doc.GetVariable("DIMLDRBLK")));
        const double dimScale = host::AsReal(doc.GetVariable("DIMSCALE"));
        const host::Point3 end =
            ToHost(LeaderEnd(FromHost(oldCentre), FromHost(newCentre), radius));

        if (ctx.settings.leaderArrow) {
            const double arrowSize =
                LeaderArrowSize(base::TextToReal(ctx.settings.arrowSize), dimScale);
            // DIMASZ and DIMLDRBLK for the leader; the saved values go back on every path.
            const host::VariableRestorer restoreBlock(doc, "DIMLDRBLK", savedBlock);
            const host::VariableRestorer restoreSize(doc, "DIMASZ", savedSize);
            doc.SetVariable("DIMASZ", arrowSize);
            doc.SetVariable("DIMLDRBLK", std::string("."));
            doc.SendCommand(LeaderCommandText(oldCentre, end));
            host::WaitForHostIdle(ctx, *run.app, kMovePollMs);
        } else {
            doc.ModelSpace()->AddLine(oldCentre, end)->Update();
        }
    });
}

}  // namespace orvik
