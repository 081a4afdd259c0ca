// Selection helpers shared by selection sets and the command line.
#pragma once

#include <memory>
#include <vector>

#include "cad/EngineState.h"

namespace orvik::cad {

// HostError for a filter the engine cannot read (unequal arrays, unsupported group codes).
// Supported: 0 entity type, 2 block name, 8 layer, 1001 application with extended data.
void CheckFilter(const host::SelectionFilter& filter);
bool PassesFilter(const Entity& e, const host::SelectionFilter& filter);

// Model-space entities inside (window) or inside or crossing (crossing) the rectangle.
std::vector<Entity*> InRectangle(EngineState& st, const Box& rect, bool crossing);

std::shared_ptr<host::ISelectionSets> MakeSelectionSets(const std::shared_ptr<EngineState>& st);

}  // namespace orvik::cad
