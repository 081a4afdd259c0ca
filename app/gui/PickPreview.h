// What the view shows while a host command waits for a point: the block an INSERT places
// follows the mouse (the block definition made last: the commands make the block they insert
// just before inserting it), and at a MOVE's second point the entities it moves follow the
// mouse, joined to their base point.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/picture/DrawingScene.h"
#include "cad/Drawing.h"

namespace orvik::app::gui {

// The INSERT prompt for the insertion point.
bool AsksInsertionPoint(const std::string& prompt);
// The MOVE prompt for the second point (its base point is the drawing's LASTPOINT).
bool AsksSecondPoint(const std::string& prompt);

// The entities as a scene with `base` at the origin, to follow the mouse; nothing when none
// shows.
std::optional<picture::Scene> MovingScene(const cad::Drawing& drawing, const std::vector<const cad::Entity*>& entities,
                                          const host::Point3& base);

// The newest block definition of the drawing as a scene around its base point; nothing when
// the drawing has no block of its own.
std::optional<picture::Scene> NewestBlockScene(const cad::Drawing& drawing);

}  // namespace orvik::app::gui
