/*
 * Runs one SendCommand text the way a command line reads it. ReadInputs splits the text into
 * inputs, and each cancel, expression or word is handled in order: it goes to the command in
 * active_ if there is one, or starts a command by name. When the text ends and a command is still
 * waiting, the operator is asked through EngineState::Ask until that command finishes, is
 * cancelled or reaches the answer cap. A CommandLine exists only for one RunCommandText call, so
 * no command carries over to the next text. Every message goes to st.log.
 */
#include "cad/CommandLine.h"

#include <cmath>
#include <memory>

#include "base/NumberText.h"
#include "base/Text.h"
#include "cad/EngineCommand.h"

namespace orvik::cad {

namespace {

// Caps the answers in AskOperator. A command still unfinished after this many answers is
// cancelled.
constexpr int kMaxOperatorAnswers = 10000;  // a runaway operator cannot hang a command

class CommandLine {
public:
    explicit CommandLine(EngineState& st) : st_(st) {}

    // Inputs are handled strictly in text order, so a cancel only drops what the earlier inputs
    // started. AskOperator does nothing unless a command is left waiting.
    void Run(const std::string& text) {
        for (const Input& in : ReadInputs(text)) {
            switch (in.kind) {
                case Input::kCancel: Cancel(); break;
                case Input::kLisp: Lisp(in.text); break;
                case Input::kWord: Word(in.text); break;
            }
        }
        AskOperator();
    }

private:
    // Drops the active command without feeding it anything more. "*Cancel*" is logged even when no
    // command was active.
    void Cancel() {
        active_.reset();
        st_.log.push_back("*Cancel*");
    }

    // While a command is active, every word reaches it, the empty Enter included. Feed returning
    // true means the command finished, and its object is released.
    void Word(const std::string& w) {
        if (active_) {
            if (active_->Feed(w)) active_.reset();
            return;
        }
        if (w.empty()) return;  // Enter at an empty prompt: nothing to repeat here
        Start(w);
    }

    // Strips the leading run of '_', '-' and '.' and notes whether any of them was '-'. For
    // example, "_-INSERT" gives INSERT with dash true, and "._BO" gives BO with dash false, so
    // only the dialog message is logged. Unknown names are logged as typed, prefixes included.
    void Start(const std::string& typed) {
        std::size_t i = 0;
        bool dash = false;
        while (i < typed.size() && (typed[i] == '_' || typed[i] == '-' || typed[i] == '.')) dash = dash || typed[i++] == '-';
        const std::string name = base::ToUpper(typed.substr(i));
        if (name == "BOUNDARY" || name == "BO" || name == "INSERT" || name == "I") {
            if (!dash) {
                st_.log.push_back("The dialog of " + name + " is not available here; use -" + name + ".");
                return;
            }
            if (name[0] == 'B') active_ = MakeBoundaryCommand(st_);
            else active_ = MakeInsertCommand(st_);
        } else if (name == "MOVE" || name == "M") {
            active_ = MakeMoveCommand(st_);
        } else if (name == "LEADER" || name == "LEAD") {
            active_ = MakeLeaderCommand(st_);
        } else {
            st_.log.push_back("Unknown command \"" + typed + "\".  Press F1 for help.");
        }
    }

    // Only a flat call whose first atom is an unquoted symbol is accepted. PRINC, PRIN1 and PRINT
    // are ignored without output. Each argument of COMMAND becomes one word, in order.
    void Lisp(const std::string& expr) {
        const auto atoms = LispAtoms(expr);
        if (!atoms || atoms->empty()) {
            st_.log.push_back("; error: expression not available here: " + expr);
            return;
        }
        const std::string fn = base::ToUpper((*atoms)[0].second);
        if ((*atoms)[0].first) {
            st_.log.push_back("; error: bad function: \"" + (*atoms)[0].second + "\"");
            return;
        }
        if (fn == "PRINC" || fn == "PRIN1" || fn == "PRINT") return;
        if (fn != "COMMAND") {
            st_.log.push_back("; error: no function definition: " + fn);
            return;
        }
        for (std::size_t k = 1; k < atoms->size(); ++k) {
            const auto& [isString, text] = (*atoms)[k];
            // An unquoted nil stands for a bare Enter.
            if (!isString && base::ToUpper(text) == "NIL") {
                Word("");
                continue;
            }
            double v = 0;
            // ParseNumber only checks the atom; a number is fed as written, not as the parsed
            // value. Any other unquoted atom logs an error, cancels the active command and skips
            // the remaining arguments.
            if (!isString && !ParseNumber(text, v)) {
                st_.log.push_back("; error: bad argument type: " + text);
                active_.reset();
                return;
            }
            Word(text);
        }
    }

    // The text ended while a command waits: the user answers. At a selection prompt one answer
    // (a pick, a rectangle or all) is the whole selection; elsewhere only a point is an answer.
    void AskOperator() {
        // Each round asks with the command's current request kind and prompt, since both change as
        // the command moves through its prompts.
        for (int n = 0; active_ && n < kMaxOperatorAnswers; ++n) {
            const PickRequest request = active_->Request();
            const OperatorAnswer a = st_.Ask(request, active_->Prompt());
            // Both coordinates of each answer point must be finite, and also a's z. A NaN anywhere
            // there cancels the command like Escape does.
            const bool finite = std::isfinite(a.a.x) && std::isfinite(a.a.y) && std::isfinite(a.a.z) &&
                                std::isfinite(a.b.x) && std::isfinite(a.b.y);
            if (a.kind == OperatorAnswer::kCancel || !finite ||
                (request != PickRequest::kSelection && a.kind != OperatorAnswer::kPoint)) {
                Cancel();
                return;
            }
            bool done = false;
            if (a.kind == OperatorAnswer::kPoint) {
                // A picked point becomes "x,y,z" text, so it takes the same Feed path as a typed
                // point. At a selection prompt, a pick that does not finish the command is
                // followed by an Enter, so that one answer is the whole selection.
                const std::string text =
                    base::RealToText(a.a.x) + "," + base::RealToText(a.a.y) + "," + base::RealToText(a.a.z);
                done = active_->Feed(text);
                if (!done && request == PickRequest::kSelection) done = active_->Feed("");
            } else {
                // A rectangle or an all answer, which is only accepted at a selection prompt, goes
                // to FeedAnswer as a whole.
                done = active_->FeedAnswer(a);
            }
            if (done) active_.reset();
        }
        // Reached with a command still active only when the answer cap ran out.
        if (active_) Cancel();
    }

    EngineState& st_;
    std::unique_ptr<EngineCommand> active_;
};

}  // namespace

// Uses a new CommandLine for each text, so a command left unfinished here ends with this call.
void RunCommandText(EngineState& st, const std::string& text) { CommandLine(st).Run(text); }

}  // namespace orvik::cad
