/*
 * Traces the outline around a picked point by running the host's BOUNDARY command. It finds the
 * polyline that command adds by comparing the newest entity before and after, then reads that
 * polyline's vertices and bulges and erases it.
 */
#include "kit/OutlineTrace.h"

#include <cstddef>
#include <string>

#include "base/NumberText.h"
#include "host/Host.h"
#include "host/Messages.h"
#include "kit/HostRoutines.h"

namespace orvik {

namespace {

constexpr int kBoundaryWaitMs = 100;

}  // namespace

TracedOutline TraceRegionOutline(host::CommandRun& run, const TAcadPoint& pick) {
    host::IDocument& doc = *run.doc;
    // The newest entity before the command; an unchanged id afterwards means the command added
    // nothing.
    const host::ObjectId before = host::LastEntityId(doc);
    doc.SendCommand("_-BOUNDARY A O P \r" + base::FixedText(static_cast<double>(pick.x), 4) + "," +
                    base::FixedText(static_cast<double>(pick.y), 4) + "\r\r");
    // Gives the host time to finish the command before the newest entity is read again.
    host::WaitForHostIdle(run.ctx, *run.app, kBoundaryWaitMs);
    const host::ObjectId after = host::LastEntityId(doc);
    if (after == before) {
        run.ShowMessage("境界を作成できません．", host::kAcadCaption);
        return {};
    }
    auto entity = host::As<host::IEntity>(doc.ObjectIdToObject(after));
    if (!entity || entity->EntityName() != "AcDbPolyline") return {};
    auto polyline = host::As<host::ILwPolyline>(entity);
    if (!polyline) return {};
    const std::vector<double> xy = polyline->Coordinates();
    TracedOutline outline;
    // Coordinates are flat x, y pairs; a trailing odd value is dropped and z is 0.
    for (std::size_t i = 0; i + 1 < xy.size(); i += 2) outline.points.push_back({xy[i], xy[i + 1], 0});
    outline.bulges = host::ReadBulges(*polyline, outline.points.size());
    polyline->Erase();
    return outline;
}

}  // namespace orvik
