/*
 * Finds what an entity or side pick at a point would take, so the view can outline it. An entity
 * pick gets the engine's entity under the point, drawn whole as segments and text boxes. A side
 * pick gets the line itself or the polyline segment nearest the point. A result is usable only
 * when the command could take what was found.
 */
#include "app/gui/PickHighlight.h"

#include "cad/Geometry.h"
#include "kit/SegmentPick.h"

namespace orvik::app::gui {

namespace {

QPointF Q(const cad::P2& p) { return {p.x, p.y}; }

// Usable whenever an entity was found, even one whose shape has no segments or boxes.
PickHighlight WholeEntity(cad::Engine& engine, const cad::Entity& entity) {
    PickHighlight h;
    const cad::Shape shape = cad::ShapeOf(entity, engine.GetDrawing());
    for (const cad::Seg& s : shape.segs) h.lines.emplace_back(Q(s.a), Q(s.b));
    for (const auto& box : shape.areas) h.areas.push_back(QPolygonF{Q(box[0]), Q(box[1]), Q(box[2]), Q(box[3])});
    h.usable = true;
    return h;
}

// As host::PickSegment takes it: a line whole, a polyline's nearest segment, nothing else.
PickHighlight Side(cad::Engine& engine, const cad::Entity& entity, QPointF at) {
    PickHighlight h;
    if (const auto* line = std::get_if<cad::LineGeom>(&entity.geometry)) {
        h.lines.emplace_back(QPointF(line->start.x, line->start.y), QPointF(line->end.x, line->end.y));
        h.usable = true;
    } else if (std::holds_alternative<cad::LwPolylineGeom>(entity.geometry)) {
        const auto doc = engine.Application()->ActiveDocument();
        const auto polyline = host::As<host::ILwPolyline>(doc->ObjectIdToObject(entity.id));
        // If the document cannot give the entity back as a polyline, or no nearest segment is
        // found, the highlight stays empty and unusable, so the click is refused.
        if (!polyline) return h;
        const host::PickedSegment s = host::NearestPolylineSegment(*doc, *polyline, {at.x(), at.y(), 0});
        if (!s.ok) return h;
        h.lines.emplace_back(QPointF(static_cast<double>(s.start.x), static_cast<double>(s.start.y)),
                             QPointF(static_cast<double>(s.end.x), static_cast<double>(s.end.y)));
        h.usable = true;
    }
    return h;
}

}  // namespace

PickHighlight HighlightAt(cad::Engine& engine, QPointF at, cad::PickRequest request) {
    // Any other request gets an empty, unusable highlight.
    if (request != cad::PickRequest::kEntity && request != cad::PickRequest::kSide) return {};
    const bool side = request == cad::PickRequest::kSide;
    const cad::Entity* entity = engine.EntityAt(at.x(), at.y(), side ? host::PickTarget::Segment : host::PickTarget::Any);
    if (entity == nullptr) return {};
    return side ? Side(engine, *entity, at) : WholeEntity(engine, *entity);
}

QString MissedPickText(cad::PickRequest request) {
    return request == cad::PickRequest::kSide ? "ここに選べる辺はありません" : "ここに図形はありません";
}

}  // namespace orvik::app::gui
