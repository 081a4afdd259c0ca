/*
 * Keeps undo steps as whole copies of the drawing. Checkpoint pushes the copy the last step left
 * whenever the engine's revision has moved. Marks hold off checkpoints, so a marked span becomes
 * one step, and Back restores saved copies newest first. UndoableDocument wraps a document so its
 * marks go to both the document and the history, and an "UNDO n" command is handled here instead
 * of reaching the document.
 */
#include "win/server/UndoHistory.h"

#include <charconv>
#include <utility>

#include "base/Text.h"
#include "win/com/ForwardingDocument.h"

namespace orvik::win::server {

UndoHistory::UndoHistory(cad::Engine& engine)
    : engine_(&engine), before_(engine.GetDrawing()), revision_(engine.Revision()) {}

cad::Engine& UndoHistory::Engine() const {
    // After Detach, every use fails as a Gone host error.
    if (!engine_) throw host::HostError("The drawing is closed", host::HostErrorKind::Gone);
    return *engine_;
}

void UndoHistory::Checkpoint() {
    // Nothing is recorded while a mark is open or while the revision is unchanged, so two reads in
    // a row add no step.
    if (!engine_ || marks_ > 0 || engine_->Revision() == revision_) return;
    // std::exchange pushes the old baseline and makes the current drawing the new one in a single
    // step.
    steps_.push_back(std::exchange(before_, engine_->GetDrawing()));
    revision_ = engine_->Revision();
}

void UndoHistory::StartMark() {
    // Checkpoint runs before the mark is counted, so changes made before an outermost mark stay
    // their own step and are not merged into it.
    Checkpoint();
    ++marks_;
}

void UndoHistory::EndMark() {
    // An unmatched end is ignored, so the count never goes below 0.
    if (marks_ > 0) --marks_;
}

void UndoHistory::Back(int steps) {
    cad::Engine& engine = Engine();
    // Closing any open mark first lets Checkpoint record the marked changes as a step, which the
    // loop then takes back first.
    marks_ = 0;
    Checkpoint();
    // Asking for more steps than are kept restores only as many as exist: Back(5) with 2 kept
    // restores 2.
    for (; steps > 0 && !steps_.empty(); --steps) {
        engine.GetDrawing() = std::move(steps_.back());
        steps_.pop_back();
    }
    engine.DrawingChanged();
    // The restored drawing and its revision become the new baseline, so the restore itself is not
    // recorded as a step.
    before_ = engine.GetDrawing();
    revision_ = engine.Revision();
}

std::optional<int> UndoSteps(const std::string& commandText) {
    std::string text = base::ToUpper(commandText);
    // A leading underscore is dropped, so "_undo 2" and "UNDO 2" match alike.
    if (text.starts_with('_')) text.erase(0, 1);
    if (!text.starts_with("UNDO ")) return std::nullopt;
    const char* first = text.data() + 5;
    const char* last = text.data() + text.size();
    int steps = 0;
    const auto [end, error] = std::from_chars(first, last, steps);
    // The number must be followed by a blank or a CR: "UNDO 3 " gives 3, while "UNDO 3" with
    // nothing after it, "UNDO 0", "UNDO  3" and "UNDO X" give none.
    if (error != std::errc() || steps <= 0 || end == last || (*end != ' ' && *end != '\r')) return std::nullopt;
    return steps;
}

namespace {

class UndoableDocument final : public ForwardingDocument {
public:
    UndoableDocument(std::shared_ptr<host::IDocument> inner, std::shared_ptr<UndoHistory> history)
        : ForwardingDocument(std::move(inner)), history_(std::move(history)) {}
    void SendCommand(const std::string& text) override {
        if (history_->Marked()) {
            throw host::HostError("SendCommand between StartUndoMark and EndUndoMark: the command would run outside "
                                  "the UNDO step");
        }
        if (const std::optional<int> steps = UndoSteps(text)) {
            // An UNDO command never reaches the inner document; it acts on the history only.
            history_->Back(*steps);
            return;
        }
        Inner().SendCommand(text);
    }
    void StartUndoMark() override {
        Inner().StartUndoMark();
        // The inner document sees the start first, so if it throws, no mark is opened here.
        history_->StartMark();
    }
    // An end the drawing refuses (fault injection) still ends the step here: only a client that
    // sends a command inside its step is to be refused.
    void EndUndoMark() override {
        history_->EndMark();
        Inner().EndUndoMark();
    }

private:
    std::shared_ptr<UndoHistory> history_;
};

}  // namespace

std::shared_ptr<host::IDocument> WithUndoHistory(std::shared_ptr<host::IDocument> document,
                                                 std::shared_ptr<UndoHistory> history) {
    return std::make_shared<UndoableDocument>(std::move(document), std::move(history));
}

}  // namespace orvik::win::server
