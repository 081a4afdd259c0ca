/*
 * Tracks one run of entity adds. On checks each layer's lock once, opens the undo step once, and
 * switches CLAYER only when the layer changes, setting the layer per entity when the host refuses.
 * Finish or the destructor closes the run once: CLAYER is put back before the undo step ends, and
 * the application is refreshed last.
 */
#include "kit/NewEntities.h"

#include <algorithm>
#include <utility>
#include <variant>

#include "base/RestoreQuietly.h"
#include "base/Text.h"
#include "kit/CommandFrame.h"

namespace orvik::host {

namespace {

bool Listed(const std::vector<std::string>& names, const std::string& name) {
    return std::any_of(names.begin(), names.end(), [&](const std::string& n) { return base::EqualsIgnoreCase(n, name); });
}

}  // namespace

NewEntities::NewEntities(IDocument& doc, std::shared_ptr<IApplication> app)
    : doc_(doc), app_(std::move(app)) {}

NewEntities::~NewEntities() noexcept(false) {
    if (finished_) return;
    // Comparing with the count taken at construction tells unwinding apart from a normal end. Here
    // everything is done quietly, and finished_ blocks a second pass.
    if (std::uncaught_exceptions() > exceptionsAtStart_) {
        finished_ = true;
        if (saved_ && !base::EqualsIgnoreCase(current_, *saved_)) {
            base::RestoreQuietly([&] { doc_.SetVariable("CLAYER", *saved_); });
        }
        if (undoStarted_) base::RestoreQuietly([&] { doc_.EndUndoMark(); });
        if (added_ && app_) base::RestoreQuietly([&] { app_->Update(); });
        return;
    }
    Finish();
}

void NewEntities::Finish() {
    if (finished_) return;
    finished_ = true;
    const std::string layer = RestoreLayer();
    const std::string undo = EndUndoStep();
    if (added_ && app_) base::RestoreQuietly([&] { app_->Update(); });
    if (!layer.empty() || !undo.empty()) {
        // The two messages are joined with a line feed only when both are present.
        throw CommandStop(layer + (layer.empty() || undo.empty() ? "" : "\n") + undo);
    }
}

std::string NewEntities::RestoreLayer() {
    // Nothing is put back when CLAYER was never read through MakeCurrent, or when the current
    // layer is still the saved one.
    if (!saved_ || base::EqualsIgnoreCase(current_, *saved_)) return {};
    try {
        doc_.SetVariable("CLAYER", *saved_);
        return {};
    } catch (const std::exception& e) {
        return std::string(kLayerNotRestored) + "。現在の画層は「" + current_ + "」のままです（元は「" + *saved_ +
               "」）。 (" + e.what() + ")";
    }
}

void NewEntities::StartUndoStep() {
    if (undoStarted_) return;
    doc_.StartUndoMark();
    undoStarted_ = true;
}

std::string NewEntities::EndUndoStep() {
    if (!undoStarted_) return {};
    try {
        doc_.EndUndoMark();
        return {};
    } catch (const std::exception& e) {
        return std::string(kUndoStepOpen) + "。このあとの作図も、CAD の元に戻す（UNDO）1 回で一緒に取り消されます。 (" +
               e.what() + ")";
    }
}

void NewEntities::RequireUnlocked(const std::string& layer) {
    if (Listed(unlocked_, layer)) return;
    const std::shared_ptr<ILayer> found = doc_.Layers()->FindItem(layer);
    if (found && found->Lock()) {
        throw CommandStop("画層「" + found->Name() + "」はロックされているため、書き込めません。ロックを解除してから、もう一度実行してください。");
    }
    // Only a layer that is unlocked or not found is remembered, so neither is asked about again in
    // this run.
    unlocked_.push_back(layer);
}

bool NewEntities::MakeCurrent(const std::string& layer) {
    if (!saved_) {
        const Variable clayer = doc_.GetVariable("CLAYER");
        const std::string* name = std::get_if<std::string>(&clayer);
        // A CLAYER that is not a string leaves saved_ empty, and after that every other layer is
        // set per entity.
        saved_ = name ? *name : std::string();
        current_ = *saved_;
    }
    if (base::EqualsIgnoreCase(current_, layer)) return true;
    if (saved_->empty()) return false;  // a CLAYER that could not be put back is left alone
    if (Listed(refused_, layer)) return false;
    try {
        doc_.SetVariable("CLAYER", layer);
    } catch (const HostError& e) {
        // Only Failed and InvalidCall mark the layer as refused; other kinds, such as Gone or
        // Busy, pass on to the frame.
        if (e.kind() != HostErrorKind::Failed && e.kind() != HostErrorKind::InvalidCall) throw;
        refused_.push_back(layer);
        return false;
    }
    current_ = layer;
    return true;
}

}  // namespace orvik::host
