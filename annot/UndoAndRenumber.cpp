/*
 * Drives IJCAD by typing into its command line. Button7Click confirms with the user, undoes back
 * to the last mark, lowers the next number only when that typing reached the host, and then sets a
 * new mark. Button14Click deletes any earlier export, activates IJCAD and selects everything,
 * stopping if nothing was selected. It then exports a DXF beside the program file with file
 * dialogs off, polls for the file and reads it back.
 */
#include "annot/UndoAndRenumber.h"

#include <string>
#include <vector>

#include "host/Desktop.h"
#include "host/Messages.h"
#include "kit/CommandLineChannel.h"
#include "kit/ModuleState.h"
#include "settings/ToolSettings.h"

namespace orvik {

void Button7Click(host::CommandContext& ctx) {
    const host::MessageAnswer answer = ctx.messages.Show(
        "UNDO しますか？", host::kIjCaption, host::MessageIcon::Question, host::MessageButtons::YesNo);
    if (answer != host::MessageAnswer::Yes) return;
    // The number goes back only when the undo reached IJCAD: with no command line nothing was
    // undone, and the next triangle must keep its number.
    if (host::TypeToCommandLine(ctx.desktop, ctx.state, "_UNDO B ")) {
        settings::SetNextNumber(ctx.settings, ctx.settings.nextNumber - 1);
    }
    host::TypeToCommandLine(ctx.desktop, ctx.state, "\x1b\x1b");
    host::TypeToCommandLine(ctx.desktop, ctx.state, "_UNDO M ");
    host::ActivateIjcadWindow(ctx.desktop, ctx.state);
}

void Button14Click(host::CommandContext& ctx) {
    host::LocalProgramFiles files;
    Button14Click(ctx, files);
}

void Button14Click(host::CommandContext& ctx, host::IProgramFiles& files) {
    // 101 turns of 10 ms each allow about one second, plus message processing, for the export to
    // appear.
    constexpr int kWaitTurns = 101;
    host::IDesktop& desktop = ctx.desktop;
    host::ModuleState& state = ctx.state;

    const std::string exportPath = host::ChangeFileExt(files.ProgramPath(), ".dxf");
    // Removing the old export means the polling below sees only a file written by this run.
    if (files.Exists(exportPath)) files.Remove(exportPath);
    if (!host::ActivateIjcadWindow(desktop, state)) return;
    host::TypeToCommandLine(desktop, state, "\x1b\x1b_SELECT ALL \r\x1b");
    // With nothing selected, the export is not typed at all.
    if (host::CountLastSelection(desktop, state) <= 0) return;

    // With FILEDIA at 0, DXFOUT reads its file name and options from the typed line instead of
    // opening a dialog; it is set back to 1 right after.
    host::TypeToCommandLine(desktop, state, "_FILEDIA 0 ");
    host::TypeToCommandLine(desktop, state, "_DXFOUT " + exportPath + "\r" + "O P \r" + "V 2000 16\r");
    host::TypeToCommandLine(desktop, state, "_FILEDIA 1 ");
    for (int turn = 0; turn < kWaitTurns; ++turn) {
        desktop.Sleep(10);
        desktop.ProcessMessages();
        if (files.Exists(exportPath)) {
            // Once the file exists, a further 100 ms passes before it is read.
            desktop.Sleep(100);
            break;
        }
    }
    // The export is read back but not used further.
    std::vector<std::string> exported;
    // If the file never appeared, nothing is read.
    if (files.Exists(exportPath)) exported = files.ReadLines(exportPath);
    host::TypeToCommandLine(desktop, state, "_FILEDIA 1 ");
}

}  // namespace orvik
