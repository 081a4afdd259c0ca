// What follows the mouse while the host's INSERT waits for its insertion point: the block
// definition made last (the commands make the block they insert just before inserting it),
// with its base point at the origin.
#pragma once

#include <optional>
#include <string>

#include "app/picture/DrawingScene.h"
#include "cad/Drawing.h"

namespace orvik::app::gui {

// The INSERT prompt for the insertion point.
bool AsksInsertionPoint(const std::string& prompt);

// The newest block definition of the drawing as a scene around its base point; nothing when
// the drawing has no block of its own.
std::optional<picture::Scene> NewestBlockScene(const cad::Drawing& drawing);

}  // namespace orvik::app::gui
