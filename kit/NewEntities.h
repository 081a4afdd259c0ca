// What one command run adds to the drawing, with the fewest host calls. A host puts a new entity
// on its current layer (CLAYER), so the wanted layer is made current before an add (one call per
// change of layer, CLAYER put back when the run ends) instead of a Layer put per entity; and the
// host window is refreshed once, when the run ends (Application.Update), instead of an Update per
// entity. (Over COM each call is a round trip.)
//
// What a run adds, CLAYER set and put back included, is one step of the host's UNDO: the
// document's StartUndoMark before the first add and EndUndoMark once CLAYER is back. A run never
// spans a SendCommand (a host command may still run when that call returns, outside the marks).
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

// The beginnings of the messages of what a run could not put back: CLAYER, and the end of its
// UNDO step (the user's next work would join that step).
inline constexpr char kLayerNotRestored[] = "現在の画層を元に戻せませんでした";
inline constexpr char kUndoStepOpen[] = "元に戻す（UNDO）のまとまりを閉じられませんでした";

class NewEntities {
public:
    // app: the application refreshed when the run ends; null for entities nobody sees yet (a
    // block definition's).
    NewEntities(IDocument& doc, std::shared_ptr<IApplication> app);
    // Finish, unless it ran. While an exception is on its way CLAYER is put back and the UNDO
    // step ended quietly instead (the error in flight is the one to show); otherwise Finish's
    // CommandStop passes on, so neither is ever swallowed.
    ~NewEntities() noexcept(false);
    NewEntities(const NewEntities&) = delete;
    NewEntities& operator=(const NewEntities&) = delete;

    // Adds through add() (a call that returns the new entity) onto layer, which must exist.
    template <class Add>
    auto On(const std::string& layer, Add add) {
        RequireUnlocked(layer);
        StartUndoStep();
        const bool current = MakeCurrent(layer);
        auto entity = add();
        if (!current) entity->SetLayer(layer);
        added_ = true;
        return entity;
    }

    // CLAYER back as it was, the UNDO step ended, then the one refresh; once. A CLAYER the host
    // would not put back or an UNDO step it would not end (busy, gone, refused) stops the
    // command: one CommandStop naming each with the host's error. A refresh that fails is let
    // go: nothing of the drawing is lost by it.
    void Finish();

private:
    // CommandStop when the host says layer is locked; asked once per layer and run.
    void RequireUnlocked(const std::string& layer);
    // StartUndoMark before the run's first change.
    void StartUndoStep();
    // What Finish could not put back, as the text of its CommandStop; empty when all went back.
    std::string RestoreLayer();
    std::string EndUndoStep();
    // True when new entities now go on layer. A layer the host will not make current (a frozen
    // one) is given per entity instead.
    bool MakeCurrent(const std::string& layer);

    IDocument& doc_;
    std::shared_ptr<IApplication> app_;
    std::optional<std::string> saved_;  // CLAYER as the run found it, once read
    std::string current_;               // the layer new entities go on, once known
    std::vector<std::string> refused_;  // layers the host would not make current
    std::vector<std::string> unlocked_;  // layers the host said are not locked
    bool undoStarted_ = false;
    bool added_ = false;
    bool finished_ = false;
    int exceptionsAtStart_ = std::uncaught_exceptions();
};

}  // namespace orvik::host
