// The IJCAD windows reached directly through window messages: typing into the command line,
// reading the command history through COPYHIST and the clipboard, bringing the main window to
// the front. The commands 戻す and 番号更新 (annot/UndoAndRenumber) are built on them.
//
// Texts are UTF-8 here and typed as UTF-16 characters. Found windows are remembered in the
// module state; a search that finds nothing keeps the previous handle.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "host/Desktop.h"
#include "kit/ModuleState.h"

namespace orvik::host {

// First top-level window titled "IJCAD …" with an "Afx:…:8:…" class; remembers its process.
WindowHandle FindIjcadMainWindow(IDesktop& desktop, ModuleState& state);
// The IJCAD text window ("IJCAD … テキスト ウィンドウ", class "Afx:…:b:…", IJCAD's process);
// also remembers the edit inside it (first child of its first child).
WindowHandle FindIjcadTextWindow(IDesktop& desktop, ModuleState& state);

// Types text into the IJCAD command line (or the text window's edit) as WM_CHAR messages.
// False when neither window exists.
bool TypeToCommandLine(IDesktop& desktop, ModuleState& state, std::string_view text);

// Types COPYHIST, takes the history from the clipboard split at line feeds (lines keep a
// trailing carriage return), empties the clipboard and returns the number of lines.
int ReadCommandHistory(IDesktop& desktop, ModuleState& state, std::vector<std::string>& lines);

// Number of objects the last SELECT in the history found, 0 when the history does not say.
int CountLastSelection(IDesktop& desktop, ModuleState& state);

// Clears list and adds the pieces of text between single-byte delimiters, empty ones and the
// piece after the last delimiter included.
void SplitText(std::string_view delimiters, std::string_view text, std::vector<std::string>& list);

// The last run of the digits 0-9 in the trimmed text, with the text before and after it.
struct NumberSplit {
    std::string before;
    std::string number;  // empty when the text has no digit
    std::string after;
};
NumberSplit SplitAtLastNumber(std::string_view text);

// Restores the IJCAD main window when minimised and brings it to the front; false when there is
// no IJCAD main window.
bool ActivateIjcadWindow(IDesktop& desktop, ModuleState& state);

}  // namespace orvik::host
