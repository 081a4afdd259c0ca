/*
 * Runs each command's work inside one fixed frame. RunCommand checks that the host is running,
 * Prepare applies the row's reset and cancel steps and then attaches, RunAttached wraps the work
 * with the optional escapes and the snap guard, and one boundary turns exceptions into messages.
 * Failures before the work are always reported and return false. Failures of the work are sorted
 * by type and row.errors, and the run's deferredStops are reported after them.
 */
#include "kit/CommandFrame.h"

#include <exception>
#include <optional>

#include "kit/HostRoutines.h"

namespace orvik::host {

namespace {

constexpr char kEscape[] = "\x1b";
constexpr char16_t kCancelChar[] = u"\x03";

// Steps 2 to 4: reset, cancel, attach. Failures here are always reported.
CommandRun Prepare(CommandContext& ctx, const FrameRow& row) {
    if (row.reset) {
        ctx.state.CreationLog.ids.clear();
        ctx.state.CreationLog.recording = false;
        ctx.state.swapEnabled = false;
    }
    // Cancel characters go out before attaching, and a false result from SendCommandToCad (no CAD
    // main window found) is ignored, so a missing window does not stop the command.
    for (int i = 0; i < row.cancel; ++i) SendCommandToCad(ctx, kCancelChar);
    return Attach(ctx);
}

// Steps 5 to 9. The snap guard restores SNAPMODE before escape last runs and before any
// message is shown; escape last runs after a failed work too, so no half-typed host command
// is left behind.
void RunAttached(CommandRun& run, const FrameRow& row,
                 const std::function<void(CommandRun&)>& work) {
    // The first failure is kept and rethrown only after the trailing escape has run; when both
    // fail, the work's exception is the one rethrown.
    std::exception_ptr failure;
    try {
        if (row.escapeFirst) run.doc->SendCommand(kEscape);
        std::optional<SnapOff> snap;
        if (row.snapOff) snap.emplace(*run.doc);
        work(run);
    } catch (...) {
        failure = std::current_exception();
    }
    try {
        if (row.escapeLast) run.doc->SendCommand(kEscape);
    } catch (...) {
        if (!failure) failure = std::current_exception();
    }
    if (failure) std::rethrow_exception(failure);
}

}  // namespace

bool IsConnectionFault(HostErrorKind kind) { return kind == HostErrorKind::Gone || kind == HostErrorKind::Busy; }

void CommandRun::BringHostToFront() { ctx.desktop.SetForeground(app->HWND()); }

void CommandRun::ShowMessage(const std::string& text, const std::string& caption) {
    ctx.messages.Show(text, caption, MessageIcon::None, MessageButtons::Ok);
    BringHostToFront();
}

void ReportError(CommandContext& ctx, const std::string& text) {
    ctx.messages.Show(text, kApplicationTitle, MessageIcon::Stop, MessageButtons::Ok);
}

bool RunCommand(CommandContext& ctx, const FrameRow& row,
                const std::function<void(CommandRun&)>& work) {
    std::optional<CommandRun> run;
    try {
        if (!IsCadRunning(ctx)) return false;
        run.emplace(Prepare(ctx, row));
    } catch (const std::exception& e) {
        ReportError(ctx, e.what());
        return false;
    }
    try {
        RunAttached(*run, row, work);
    } catch (const CommandStop& e) {
        ReportError(ctx, e.what());
    } catch (const HostError& e) {
        // HostError is caught before std::exception so that its kind can be checked: under the
        // quiet policy a Cancelled error leaves no note at all.
        if (row.errors == ErrorPolicy::Reporting || IsConnectionFault(e.kind())) ReportError(ctx, e.what());
        else if (e.kind() != HostErrorKind::Cancelled) ctx.messages.NoteQuietFailure(e.what());
    } catch (const std::exception& e) {
        if (row.errors == ErrorPolicy::Reporting) ReportError(ctx, e.what());
        else ctx.messages.NoteQuietFailure(e.what());
    }
    // These are reached after the work ends normally or with a caught exception, so deferred stops
    // follow any error message already shown.
    for (const std::string& text : run->deferredStops) ReportError(ctx, text);
    return true;
}

}  // namespace orvik::host
