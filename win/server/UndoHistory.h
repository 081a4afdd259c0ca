// The host's UNDO as the test server plays it on one drawing: each incoming call that changed
// the drawing's entities or blocks is one step, and so is everything between StartUndoMark and
// EndUndoMark; "_UNDO n" typed through SendCommand takes back the last n steps. A SendCommand
// between the marks is refused: a host command may run on after the call, outside the step, so
// a client must never send one there.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cad/Drawing.h"
#include "cad/Engine.h"
#include "host/Host.h"

namespace orvik::win::server {

class UndoHistory {
public:
    explicit UndoHistory(cad::Engine& engine);

    // Before each incoming call: what the calls since the last step changed becomes a step,
    // unless a mark is open.
    void Checkpoint();
    void StartMark();
    void EndMark();  // one without a start is let go, as a host does
    bool Marked() const { return marks_ > 0; }
    // Takes back the last steps (fewer when there are fewer); an open mark is closed first.
    void Back(int steps);
    // The drawing is gone (closed or replaced): every later use fails as a closed drawing's.
    void Detach() { engine_ = nullptr; }

private:
    cad::Engine& Engine() const;

    cad::Engine* engine_;
    cad::Drawing before_;  // the drawing as the last step left it
    long revision_;        // its engine's revision then
    int marks_ = 0;
    std::vector<cad::Drawing> steps_;  // the drawing before each step, oldest first
};

// The steps "_UNDO n" asks to take back ("UNDO" in any letter case, with or without the
// underscore, n a whole number above 0, ended by a blank or a return); none for another text.
std::optional<int> UndoSteps(const std::string& commandText);

// document as the server serves it: the marks and "_UNDO n" go to history, the rest to
// document.
std::shared_ptr<host::IDocument> WithUndoHistory(std::shared_ptr<host::IDocument> document,
                                                 std::shared_ptr<UndoHistory> history);

}  // namespace orvik::win::server
