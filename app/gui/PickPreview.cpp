#include "app/gui/PickPreview.h"

namespace orvik::app::gui {

bool AsksInsertionPoint(const std::string& prompt) { return prompt.starts_with("Specify insertion point"); }

bool AsksSecondPoint(const std::string& prompt) { return prompt.starts_with("Specify second point"); }

std::optional<picture::Scene> NewestBlockScene(const cad::Drawing& drawing) {
    for (auto it = drawing.blocks.rbegin(); it != drawing.blocks.rend(); ++it) {
        if (it->erased || it->name.starts_with("*")) continue;  // *Model_Space and the like
        // A drawing of one reference at the origin: layers as in the drawing, so that colours
        // and hidden layers show as they will.
        cad::Drawing one;
        one.layers = drawing.layers;
        one.blocks.push_back(*it);
        cad::AddInsert(one, it->name, {0, 0, 0});
        return picture::BuildScene(one);
    }
    return std::nullopt;
}

}  // namespace orvik::app::gui
