// What the view shows while a host command waits for a point: the block an INSERT places
// follows the mouse (the block definition made last: the commands make the block they insert
// just before inserting it), and a MOVE's second point is joined to its base point.
#pragma once

#include <optional>
#include <string>

#include "app/picture/DrawingScene.h"
#include "cad/Drawing.h"

namespace orvik::app::gui {

// The INSERT prompt for the insertion point.
bool AsksInsertionPoint(const std::string& prompt);
// The MOVE prompt for the second point (its base point is the drawing's LASTPOINT).
bool AsksSecondPoint(const std::string& prompt);

// The newest block definition of the drawing as a scene around its base point; nothing when
// the drawing has no block of its own.
std::optional<picture::Scene> NewestBlockScene(const cad::Drawing& drawing);

}  // namespace orvik::app::gui
