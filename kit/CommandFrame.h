// The frame every command runs in: running check, reset, cancel, attach, escape, snap off,
// the command's own work, snap restore, escape, and one error boundary.
#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/Desktop.h"
#include "host/Host.h"
#include "host/Messages.h"
#include "kit/ModuleState.h"
#include "settings/ToolSettings.h"

namespace orvik::host {

// What a command reaches: the host, the desktop, the user, the window's settings and the
// program's shared state.
struct CommandContext {
    IHostConnector& connector;
    IDesktop& desktop;
    IMessageSink& messages;
    settings::ToolSettings& settings;
    ModuleState& state;
};

enum class ErrorPolicy {
    Quiet,      // a failure of the work ends the command silently, unless the connection failed
    Reporting,  // a failure reaches the general error handler (message box, stop icon)
};

// A host busy beyond our retries or gone: reported by every command, quiet ones included,
// since the user has to act. Cancelled, refused and invalid calls follow the command's policy.
bool IsConnectionFault(HostErrorKind kind);

// Stops a command with a message the user must see, whatever the command's error policy: the
// frame shows it (caption kApplicationTitle) instead of swallowing it.
class CommandStop : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One command's row of the frame table.
struct FrameRow {
    bool reset = false;        // empty the CreationLog, recording off, disable a-b反転
    int cancel = 0;            // cancel characters sent to an AutoCAD-family window first
    bool escapeFirst = false;  // Escape through SendCommand after attaching
    bool snapOff = false;      // SNAPMODE 0 for the work, restored on every path
    bool escapeLast = false;   // Escape through SendCommand at the end
    ErrorPolicy errors = ErrorPolicy::Quiet;
};

// The attached host for the duration of one command.
struct CommandRun {
    CommandContext& ctx;
    std::shared_ptr<IApplication> app;
    std::shared_ptr<IDocument> doc;

    // Reads HWND again and brings the host window to the front.
    void BringHostToFront();
    // One of the system's own messages (OK button), then the host window to the front.
    void ShowMessage(const std::string& text, const std::string& caption);

    // A CommandStop's text from where it could not be thrown (the end of a writer session,
    // inside a destructor): the frame reports it once the work has ended, whatever the policy.
    std::vector<std::string> deferredStops = {};
};

// Runs work inside the frame. Returns false when the work did not run: the host was not running
// (nothing was done), or the running check or the attach failed. Failures before the work
// (running check, attach) are always reported; failures of the work follow row.errors, except
// connection faults, which are always reported.
bool RunCommand(CommandContext& ctx, const FrameRow& row,
                const std::function<void(CommandRun&)>& work);

// The window's general error handler: the text in a message box with a stop icon and the
// application title.
void ReportError(CommandContext& ctx, const std::string& text);

}  // namespace orvik::host
