/*
 * Drives the CAD's own windows by finding them among the desktop's top-level windows and sending
 * them characters. The find routines cache handles and the process id in ModuleState, and
 * TypeToCommandLine uses them, falling back from the main window's command line to the text
 * window's edit. ReadCommandHistory types COPYHIST and reads the clipboard. CountLastSelection
 * then parses those lines: the last SELECT prompt, the first COPYHIST prompt after it, and the
 * count reported between the two.
 */
#include "kit/CommandLineChannel.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "base/Text.h"
#include "base/Utf.h"

namespace orvik::host {

namespace {

constexpr std::string_view kIjcadTitle = "IJCAD ";
constexpr std::string_view kCommandLineTitle = "コマンド ライン";
constexpr std::string_view kTextWindowTitle = "テキスト ウィンドウ";
constexpr std::string_view kCommandPrompt = "コマンド: ";
constexpr std::string_view kTotal = "合計";
constexpr std::string_view kFound = "個見つかりました";

bool IsAfxClassWith(const std::string& className, std::string_view marker) {
    return className.starts_with("Afx:") && className.find(marker) != std::string::npos;
}

// Blanks and control characters off both ends (a history line keeps its carriage return).
std::string_view Trim(std::string_view text) { return base::TrimSpaceAndControls(text); }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A decimal integer with an optional sign, nothing else; fallback otherwise.
int DecimalOrDefault(std::string_view text, int fallback) {
    // from_chars takes a minus sign but not a plus, so a plus is dropped first. The whole text
    // must be consumed: "+12" gives 12, while "12 個", "+" or "" give fallback.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    const bool whole = error == std::errc() && end == text.data() + text.size();
    return whole && !text.empty() ? value : fallback;
}

// Index of the last line that opens a SELECT at the command prompt, or -1.
int LastSelectLine(const std::vector<std::string>& lines) {
    for (int i = static_cast<int>(lines.size()) - 1; i >= 0; --i) {
        const std::string upper = base::ToUpper(lines[i]);
        // Lines are compared upper-cased, so a lower-case select also counts, and the search
        // starts after the line's first byte.
        if (upper.starts_with(kCommandPrompt) && upper.find("SELECT", 1) != std::string::npos) {
            return i;
        }
    }
    return -1;
}

// Index of the first COPYHIST prompt line from index `from` on, or -1.
int CopyHistLine(const std::vector<std::string>& lines, int from) {
    const std::string prompt = std::string(kCommandPrompt) + "COPYHIST";
    // The first COPYHIST after the SELECT ends the range searched for the selection's report.
    for (int i = from; i < static_cast<int>(lines.size()); ++i) {
        if (base::ToUpper(lines[i]).starts_with(prompt)) return i;
    }
    return -1;
}

// The count text the selection's report lines give, searched from the last line back.
std::string SelectionCountText(const std::vector<std::string>& lines, int first, int last) {
    for (int i = last; i >= first; --i) {
        const std::string& line = lines[i];
        // The line nearest the end wins. "合計 12" gives "12" after trimming. "…: 3 個見つかりました" is cut
        // before 個見つかりました, and SplitAtLastNumber takes "3" from "…: 3".
        if (const std::size_t total = line.find(kTotal); total != std::string::npos) {
            return std::string(Trim(std::string_view(line).substr(total + kTotal.size())));
        }
        if (const std::size_t found = line.find(kFound); found != std::string::npos) {
            return SplitAtLastNumber(Trim(std::string_view(line).substr(0, found))).number;
        }
    }
    // With no report line in the range the text is "0", so the count is 0.
    return "0";
}

}  // namespace

WindowHandle FindIjcadMainWindow(IDesktop& desktop, ModuleState& state) {
    for (WindowHandle w : desktop.TopLevelWindows()) {
        if (desktop.WindowTitle(w).starts_with(kIjcadTitle) &&
            IsAfxClassWith(desktop.ClassName(w), ":8:")) {
            state.ijcadMainWindow = w;
            state.ijcadProcessId = desktop.ProcessId(w);
            break;
        }
    }
    return state.ijcadMainWindow;
}

WindowHandle FindIjcadTextWindow(IDesktop& desktop, ModuleState& state) {
    // This runs first so that ijcadProcessId is current, and the text window must belong to that
    // same process.
    FindIjcadMainWindow(desktop, state);
    for (WindowHandle w : desktop.TopLevelWindows()) {
        const std::string title = desktop.WindowTitle(w);
        if (title.starts_with(kIjcadTitle) && IsAfxClassWith(desktop.ClassName(w), ":b:") &&
            title.find(kTextWindowTitle) != std::string::npos &&
            desktop.ProcessId(w) == state.ijcadProcessId) {
            state.ijcadTextWindow = w;
            state.ijcadTextWindowEdit = desktop.FirstChild(desktop.FirstChild(w));
            break;
        }
    }
    return state.ijcadTextWindow;
}

bool TypeToCommandLine(IDesktop& desktop, ModuleState& state, std::string_view text) {
    const WindowHandle main = FindIjcadMainWindow(desktop, state);
    const WindowHandle commandLine = desktop.FindChild(main, std::string(kCommandLineTitle));
    WindowHandle target = 0;
    if (commandLine != 0) {
        // The chain first child, its next sibling, then that sibling's first child leads to the
        // edit. Any missing link leaves target 0, and the IsWindow check below decides whether the
        // text window's edit is used instead.
        const WindowHandle first = desktop.FirstChild(commandLine);
        const WindowHandle sibling = first ? desktop.NextSibling(first) : 0;
        target = sibling ? desktop.FirstChild(sibling) : 0;
    }
    if (!desktop.IsWindow(target)) {
        FindIjcadTextWindow(desktop, state);
        target = state.ijcadTextWindowEdit;
    }
    if (!desktop.IsWindow(target)) return false;
    // Each UTF-16 code unit is sent as its own character, so a character outside the basic plane
    // goes as two surrogate units.
    for (char16_t code : base::ToUtf16(text)) desktop.SendChar(target, code);
    return true;
}

int ReadCommandHistory(IDesktop& desktop, ModuleState& state, std::vector<std::string>& lines) {
    // The history is whatever the clipboard holds 50 ms after typing, whether or not the typing
    // reached a window, and the clipboard is emptied afterwards.
    TypeToCommandLine(desktop, state, "COPYHIST\r");
    desktop.Sleep(50);
    SplitText("\n", desktop.ClipboardText(), lines);
    desktop.SetClipboardText("");
    return static_cast<int>(lines.size());
}

int CountLastSelection(IDesktop& desktop, ModuleState& state) {
    std::vector<std::string> lines;
    if (ReadCommandHistory(desktop, state, lines) == 0) return 0;
    const int select = LastSelectLine(lines);
    if (select < 0) return 0;
    const int copyHist = CopyHistLine(lines, select + 1);
    if (copyHist < 0) return 0;
    // The count is searched between SELECT + 1 and COPYHIST − 1, and text that is not a whole
    // decimal gives 0.
    return DecimalOrDefault(SelectionCountText(lines, select + 1, copyHist - 1), 0);
}

void SplitText(std::string_view delimiters, std::string_view text, std::vector<std::string>& list) {
    list.clear();
    std::size_t start = 0;
    // With delimiters "\n", the text "a\r\n\nb" gives "a\r", "" and "b". Empty text gives one
    // empty piece.
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (delimiters.find(text[i]) != std::string_view::npos) {
            list.emplace_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    list.emplace_back(text.substr(start));
}

NumberSplit SplitAtLastNumber(std::string_view text) {
    text = Trim(text);
    std::size_t end = text.size();
    while (end > 0 && !IsDigit(text[end - 1])) --end;
    std::size_t begin = end;
    while (begin > 0 && IsDigit(text[begin - 1])) --begin;
    return {std::string(text.substr(0, begin)), std::string(text.substr(begin, end - begin)),
            std::string(text.substr(end))};
}

bool ActivateIjcadWindow(IDesktop& desktop, ModuleState& state) {
    const WindowHandle main = FindIjcadMainWindow(desktop, state);
    if (!desktop.IsWindow(main)) return false;
    if (desktop.IsIconic(main)) {
        // The 100 ms pause comes after restoring and before the window is brought to the front.
        desktop.OpenIcon(main);
        desktop.Sleep(100);
    }
    desktop.SetForeground(main);
    return true;
}

}  // namespace orvik::host
