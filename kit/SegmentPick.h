// Picking one side of a figure: a line, or the segment of a lightweight polyline nearest to
// the point at which the user picked.
#pragma once

#include <string>

#include "geom/Records.h"
#include "host/Host.h"

namespace orvik::host {

struct PickedSegment {
    bool ok = false;       // a segment was found
    TAcadPoint start;      // the segment's ends, in the entity's own order
    TAcadPoint end;
    TAcadPoint foot;       // polyline only: perpendicular foot of pickPoint on the segment
    Point3 pickPoint;      // where the user picked
};

// GetEntity with prompt (a cancelled pick raises HostError), then the line itself or the
// nearest polyline segment. Any other entity gives ok false.
PickedSegment PickSegment(IDocument& doc, const std::string& prompt);

// The segment of polyline whose perpendicular foot from pickPoint lies on it and is nearest,
// earlier segments winning ties; the closing segment (first to last vertex) of a closed
// polyline last. Only a foot nearer than the diagonal of the drawing extents counts. A polyline
// of fewer than three vertices gives ok false; bulges are ignored.
PickedSegment NearestPolylineSegment(IDocument& doc, ILwPolyline& polyline,
                                     const Point3& pickPoint);

}  // namespace orvik::host
