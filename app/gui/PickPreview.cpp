#include "app/gui/PickPreview.h"

#include "cad/Geometry.h"

namespace orvik::app::gui {

bool AsksInsertionPoint(const std::string& prompt) { return prompt.starts_with("Specify insertion point"); }

bool AsksSecondPoint(const std::string& prompt) { return prompt.starts_with("Specify second point"); }

std::optional<picture::Scene> MovingScene(const cad::Drawing& drawing, const std::vector<const cad::Entity*>& entities,
                                          const host::Point3& base) {
    // Layers and blocks as in the drawing, so that colours, hidden layers and references show
    // as they will.
    cad::Drawing moving;
    moving.layers = drawing.layers;
    moving.blocks = drawing.blocks;
    for (const cad::Entity* e : entities) {
        cad::Entity copy = *e;
        cad::Transform(copy, cad::Translation(-base.x, -base.y));
        moving.Add(std::move(copy));
    }
    picture::Scene scene = picture::BuildScene(moving);
    if (scene.paths.empty() && scene.texts.empty()) return std::nullopt;
    return scene;
}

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
