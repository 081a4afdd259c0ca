// What one command run adds to the drawing, with the fewest host calls. A host puts a new entity
// on its current layer (CLAYER), so the wanted layer is made current before an add (one call per
// change of layer, CLAYER put back when the run ends) instead of a Layer put per entity; and the
// host window is refreshed once, when the run ends (Application.Update), instead of an Update per
// entity. (Over COM each call is a round trip.)
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/Host.h"

namespace orvik::host {

class NewEntities {
public:
    // app: the application refreshed when the run ends; null for entities nobody sees yet (a
    // block definition's).
    NewEntities(IDocument& doc, std::shared_ptr<IApplication> app);
    // CLAYER back as it was, then the one refresh; never throws.
    ~NewEntities();
    NewEntities(const NewEntities&) = delete;
    NewEntities& operator=(const NewEntities&) = delete;

    // Adds through add() (a call that returns the new entity) onto layer, which must exist.
    template <class Add>
    auto On(const std::string& layer, Add add) {
        const bool current = MakeCurrent(layer);
        auto entity = add();
        if (!current) entity->SetLayer(layer);
        added_ = true;
        return entity;
    }

private:
    // True when new entities now go on layer. A layer the host will not make current (a frozen
    // one) is given per entity instead.
    bool MakeCurrent(const std::string& layer);

    IDocument& doc_;
    std::shared_ptr<IApplication> app_;
    std::optional<std::string> saved_;  // CLAYER as the run found it, once read
    std::string current_;               // the layer new entities go on, once known
    std::vector<std::string> refused_;  // layers the host would not make current
    bool added_ = false;
};

}  // namespace orvik::host
