// What one command run adds to the drawing, with the fewest host calls. A host puts a new entity
// on its current layer (CLAYER), so the wanted layer is made current before an add (one call per
// change of layer, CLAYER put back when the run ends) instead of a Layer put per entity; and the
// host window is refreshed once, when the run ends (Application.Update), instead of an Update per
// entity. (Over COM each call is a round trip.)
//
// Nothing is written on a locked layer: the first add on a layer asks the host whether it is
// locked, and a locked one stops the command (host::CommandStop naming it) before anything is
// added there. A host would take the new entity and then refuse to turn, align or label it,
// leaving half a number.
#pragma once

#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/Host.h"

namespace orvik::host {

// The beginning of the message of a CLAYER the host would not put back.
inline constexpr char kLayerNotRestored[] = "現在の画層を元に戻せませんでした";

class NewEntities {
public:
    // app: the application refreshed when the run ends; null for entities nobody sees yet (a
    // block definition's).
    NewEntities(IDocument& doc, std::shared_ptr<IApplication> app);
    // Finish, unless it ran. While an exception is on its way CLAYER is put back quietly instead
    // (the error in flight is the one to show); otherwise Finish's CommandStop passes on, so a
    // CLAYER the host would not put back is never swallowed.
    ~NewEntities() noexcept(false);
    NewEntities(const NewEntities&) = delete;
    NewEntities& operator=(const NewEntities&) = delete;

    // Adds through add() (a call that returns the new entity) onto layer, which must exist.
    template <class Add>
    auto On(const std::string& layer, Add add) {
        RequireUnlocked(layer);
        const bool current = MakeCurrent(layer);
        auto entity = add();
        if (!current) entity->SetLayer(layer);
        added_ = true;
        return entity;
    }

    // CLAYER back as it was, then the one refresh; once. A CLAYER the host would not put back
    // (busy, gone, refused) stops the command: CommandStop naming the layer and the host's
    // error. A refresh that fails is let go: nothing of the drawing is lost by it.
    void Finish();

private:
    // CommandStop when the host says layer is locked; asked once per layer and run.
    void RequireUnlocked(const std::string& layer);
    // True when new entities now go on layer. A layer the host will not make current (a frozen
    // one) is given per entity instead.
    bool MakeCurrent(const std::string& layer);

    IDocument& doc_;
    std::shared_ptr<IApplication> app_;
    std::optional<std::string> saved_;  // CLAYER as the run found it, once read
    std::string current_;               // the layer new entities go on, once known
    std::vector<std::string> refused_;  // layers the host would not make current
    std::vector<std::string> unlocked_;  // layers the host said are not locked
    bool added_ = false;
    bool finished_ = false;
    int exceptionsAtStart_ = std::uncaught_exceptions();
};

}  // namespace orvik::host
