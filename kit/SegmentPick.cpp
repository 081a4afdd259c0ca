/*
 * Turns a user's pick into one side of a figure. A picked line gives its own ends. A lightweight
 * polyline gives the segment whose perpendicular foot from the pick point is nearest, found by
 * offering each segment in turn to a NearestSegment that writes straight into the result.
 */
#include "kit/SegmentPick.h"

#include "geom/PlaneGeometry.h"

namespace orvik::host {

namespace {

TAcadPoint ToAcad(const Point3& p) { return {p.x, p.y, p.z}; }

// Keeps the nearest segment offered so far; equal distances keep the earlier one.
class NearestSegment {
public:
    // Starting best_ at limit means only a foot strictly nearer than limit is ever kept.
    NearestSegment(const Point3& pick, Real limit, PickedSegment& result)
        : pick_(ToAcad(pick)), best_(limit), result_(result) {}

    void Offer(const TAcadPoint& a, const TAcadPoint& b) {
        TAcadPoint foot;
        // A segment for which PerpendicularFoot finds no foot is skipped.
        if (!PerpendicularFoot(pick_, a, b, true, foot)) return;
        const Real distance = Distance2D(pick_, foot);
        // Strictly less, so a later segment at the same distance does not replace an earlier one.
        if (distance < best_) {
            best_ = distance;
            result_.ok = true;
            result_.start = a;
            result_.end = b;
            result_.foot = foot;
        }
    }

private:
    TAcadPoint pick_;
    Real best_;
    PickedSegment& result_;
};

}  // namespace

PickedSegment PickSegment(IDocument& doc, const std::string& prompt) {
    const PickedEntity picked = doc.Utility()->GetEntityFor(PickTarget::Segment, prompt);
    const std::string name = picked.entity->EntityName();
    if (name == "AcDbLine") {
        if (const auto line = As<ILine>(picked.entity)) {
            PickedSegment result;
            result.ok = true;
            result.start = ToAcad(line->StartPoint());
            result.end = ToAcad(line->EndPoint());
            // The line case leaves foot at its default.
            result.pickPoint = picked.point;
            return result;
        }
    } else if (name == "AcDbPolyline") {
        if (const auto polyline = As<ILwPolyline>(picked.entity)) {
            return NearestPolylineSegment(doc, *polyline, picked.point);
        }
    }
    PickedSegment none;
    none.pickPoint = picked.point;
    return none;
}

PickedSegment NearestPolylineSegment(IDocument& doc, ILwPolyline& polyline,
                                     const Point3& pickPoint) {
    PickedSegment result;
    result.pickPoint = pickPoint;
    // The diagonal of the drawing extents is the farthest a foot may be.
    const TAcadPoint extMin = ToAcad(AsPoint(doc.GetVariable("EXTMIN")));
    const TAcadPoint extMax = ToAcad(AsPoint(doc.GetVariable("EXTMAX")));
    const std::vector<double> coordinates = polyline.Coordinates();
    const std::size_t count = coordinates.size() / 2;
    if (count < 3) return result;

    const auto vertex = [&](std::size_t i) {
        return TAcadPoint{coordinates[2 * i], coordinates[2 * i + 1], 0};
    };
    NearestSegment nearest(pickPoint, Distance2D(extMin, extMax), result);
    for (std::size_t i = 0; i + 1 < count; ++i) nearest.Offer(vertex(i), vertex(i + 1));
    // The closing side is offered as first to last vertex, so its start and end run against the
    // polyline's order, and it loses ties with every other side.
    if (polyline.Closed()) nearest.Offer(vertex(0), vertex(count - 1));
    return result;
}

}  // namespace orvik::host
