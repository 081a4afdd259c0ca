// What a click at an entity or side pick would take, found the way the engine and the
// commands find it: the entity the engine picks there (lines and polylines before the texts on
// them at a side pick) and, for a side, the line or the polyline's segment the command uses.
// The view highlights it under the cursor; a click that would take nothing usable is refused.
#pragma once

#include <QLineF>
#include <QPointF>
#include <QPolygonF>
#include <QString>
#include <vector>

#include "cad/Engine.h"
#include "cad/Operator.h"

namespace orvik::app::gui {

struct PickHighlight {
    std::vector<QLineF> lines;     // drawing coordinates
    std::vector<QPolygonF> areas;  // text boxes
    bool usable = false;           // a click there gives the command what it asks for
};

// With the engine's present pick aperture. Nothing for point and selection requests.
PickHighlight HighlightAt(cad::Engine& engine, QPointF at, cad::PickRequest request);

// The prompt line's note after a click that would take nothing usable.
QString MissedPickText(cad::PickRequest request);

}  // namespace orvik::app::gui
