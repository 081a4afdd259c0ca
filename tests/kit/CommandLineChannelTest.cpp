/*
 * Tests the channel that drives IJCAD through its command line: splitting text, taking the last
 * number out of a line, finding IJCAD's main and text windows, typing into them and reading the
 * command history. Each test builds a DesktopContext and usually places IJCAD's windows with
 * AddIjcad. Results are read from the desktop's recorded characters, clipboard, sleeps and
 * foreground, and from the handles and process id kept in the module state. Reading the history
 * relies on the desktop's OnTyped and onSleep hooks to fill the clipboard when COPYHIST is typed.
 */
#include "kit/CommandLineChannel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/DesktopFixture.h"

namespace orvik::host {
namespace {

using test::AddIjcad;
using test::DesktopContext;

// Ends every line with CRLF, as the clipboard history does, so {"a", "b"} becomes "a\r\nb\r\n".
std::string Join(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}

// Any character of the delimiter string splits the text, empty pieces are kept, a '\r' before '\n'
// stays in its piece, and empty text gives one empty piece.
TEST(SplitText, KeepsEmptyPiecesAndThePieceAfterTheLastDelimiter) {
    struct Case {
        std::string delimiters, text;
        std::vector<std::string> pieces;
    };
    const Case cases[] = {
        {"\n", "a\nb\n", {"a", "b", ""}},
        {"\n", "a\r\nb", {"a\r", "b"}},
        {"\n", "", {""}},
        {"\n", "\n\n", {"", "", ""}},
        {",;", "1,2;;3", {"1", "2", "", "3"}},
        {"\n", "合計\n個", {"合計", "個"}},
    };
    for (const Case& c : cases) {
        // Filled beforehand to show that SplitText replaces the list rather than appending to it.
        std::vector<std::string> list = {"left over"};
        SplitText(c.delimiters, c.text, list);
        EXPECT_EQ(list, c.pieces) << c.text;
    }
}

// The text is trimmed first ("12個\r" leaves "個" after the number), only ASCII digits count, and a
// text without digits goes wholly into after.
TEST(SplitAtLastNumber, TakesTheLastRunOfDigitsOfTheTrimmedText) {
    struct Case {
        std::string text, before, number, after;
    };
    const Case cases[] = {
        {"オブジェクトを選択:12", "オブジェクトを選択:", "12", ""},
        {"  3  ", "", "3", ""},
        {"a1b22c", "a1b", "22", "c"},
        {"no digits", "", "", "no digits"},
        {"", "", "", ""},
        {"12個\r", "", "12", "個"},
        {"１２", "", "", "１２"},  // full-width digits are not digits here
    };
    for (const Case& c : cases) {
        const NumberSplit split = SplitAtLastNumber(c.text);
        EXPECT_EQ(split.before, c.before) << c.text;
        EXPECT_EQ(split.number, c.number) << c.text;
        EXPECT_EQ(split.after, c.after) << c.text;
    }
}

// The title match is case-sensitive and needs a blank after "IJCAD", and only the "Afx:" class
// with an 8 in its third field is accepted; unlike the CAD search, AfxMDIFrame is refused.
TEST(FindIjcadMainWindow, NeedsTheIjcadTitleAndAnAfxMainFrameClass) {
    struct Case {
        std::string title, className;
        bool found;
    };
    const Case cases[] = {
        {"IJCAD 2023 - [a.dwg]", "Afx:00400000:8:00010003:0:0", true},
        {"IJCAD 2023 - [a.dwg]", "Afx:00400000:b:00010003:0:0", false},
        {"IJCAD 2023 - [a.dwg]", "AfxMDIFrame140u", false},
        {"ijcad 2023 - [a.dwg]", "Afx:00400000:8:00010003:0:0", false},
        {"IJCAD2023", "Afx:00400000:8:00010003:0:0", false},
        {"AutoCAD 2023", "Afx:00400000:8:00010003:0:0", false},
    };
    for (const Case& c : cases) {
        DesktopContext t;
        const WindowHandle w = t.desktop.AddWindow(c.title, c.className, 7);
        EXPECT_EQ(FindIjcadMainWindow(t.desktop, t.state), c.found ? w : 0) << c.title;
        // The window's process id 7 is stored only on a match; otherwise it stays 0.
        EXPECT_EQ(t.state.ijcadProcessId, c.found ? 7u : 0u);
    }
}

// The destroyed main window is still returned from state, but activation checks that the window
// exists and fails.
TEST(FindIjcadMainWindow, KeepsTheLastFoundWindowWhenASearchFindsNothing) {
    DesktopContext t;
    const auto ij = AddIjcad(t.desktop);
    ASSERT_EQ(FindIjcadMainWindow(t.desktop, t.state), ij.main);
    t.desktop.DestroyWindow(ij.main);
    EXPECT_EQ(FindIjcadMainWindow(t.desktop, t.state), ij.main);
    EXPECT_FALSE(ActivateIjcadWindow(t.desktop, t.state));  // remembered, but no window any more
}

TEST(FindIjcadTextWindow, MustBelongToTheIjcadProcess) {
    DesktopContext t;
    // IJCAD with a command line but without its own text window.
    const auto ij = AddIjcad(t.desktop, true, false);
    const WindowHandle stranger = t.desktop.AddWindow(
        "IJCAD テキスト ウィンドウ", "Afx:00400000:b:00010003:0:0", test::kIjcadProcess + 1);
    t.desktop.AddWindow("", "Edit", test::kIjcadProcess + 1,
                        t.desktop.AddWindow("", "Frame", test::kIjcadProcess + 1, stranger));
    // A text window with the right title and class, and even an Edit child, is ignored because it
    // belongs to another process.
    EXPECT_EQ(FindIjcadTextWindow(t.desktop, t.state), 0u);
    const auto own = AddIjcad(t.desktop, false, true);
    EXPECT_EQ(FindIjcadTextWindow(t.desktop, t.state), own.textWindow);
    EXPECT_EQ(t.state.ijcadTextWindowEdit, own.textWindowEdit);
    EXPECT_EQ(t.state.ijcadMainWindow, ij.main);
}

// The command line edit is preferred, then the text window's edit; with neither, nothing is typed
// and the result is false.
TEST(TypeToCommandLine, TypesIntoTheCommandLineElseTheTextWindowElseNowhere) {
    struct Case {
        const char* name;
        bool ijcad, commandLine, textWindow;
        int expectedTarget;  // 0 none, 1 command line edit, 2 text window edit
    };
    const Case cases[] = {
        {"both windows", true, true, true, 1},
        {"text window only", true, false, true, 2},
        {"main window without either", true, false, false, 0},
        {"no IJCAD", false, false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DesktopContext t;
        test::IjcadWindows ij;
        if (c.ijcad) ij = AddIjcad(t.desktop, c.commandLine, c.textWindow);
        const bool typed = TypeToCommandLine(t.desktop, t.state, "LINE 0,0 ");
        EXPECT_EQ(typed, c.expectedTarget != 0);
        const WindowHandle target = c.expectedTarget == 1   ? ij.commandLineEdit
                                    : c.expectedTarget == 2 ? ij.textWindowEdit
                                                            : 0;
        if (target != 0) {
            EXPECT_EQ(t.desktop.TypedText(target), "LINE 0,0 ");
            // TypedText with no window gathers every character sent, proving that nothing went
            // anywhere else.
            EXPECT_EQ(t.desktop.TypedText(), "LINE 0,0 ");
        } else {
            EXPECT_TRUE(t.desktop.chars.empty());
        }
    }
}

// The text is UTF-8, but each UTF-16 unit goes as its own WM_CHAR: '図' is one unit, ESC is 27 and
// CR is 13.
TEST(TypeToCommandLine, SendsOneWmCharPerUtf16Unit) {
    DesktopContext t;
    const auto ij = AddIjcad(t.desktop);
    ASSERT_TRUE(TypeToCommandLine(t.desktop, t.state, "図\x1b\r"));
    ASSERT_EQ(t.desktop.chars.size(), 3u);
    EXPECT_EQ(t.desktop.chars[0].code, u'図');
    EXPECT_EQ(t.desktop.chars[1].code, 27);
    EXPECT_EQ(t.desktop.chars[2].code, 13);
    EXPECT_EQ(t.desktop.chars[0].window, ij.commandLineEdit);
}

TEST(ReadCommandHistory, TypesCopyhistGivesIjcadTimeReadsAndEmptiesTheClipboard) {
    DesktopContext t;
    AddIjcad(t.desktop);
    t.desktop.clipboard = "stale";
    // IJCAD runs COPYHIST only once the tool stops talking to it: at the tool's next pause.
    bool typed = false;
    t.desktop.OnTyped("COPYHIST\r", [&] { typed = true; });
    // Runs at every sleep, but fills the clipboard only once COPYHIST and Enter have been typed.
    t.desktop.onSleep = [&](int) {
        if (typed) t.desktop.clipboard = "コマンド: LINE\r\nok\r\n";
    };
    std::vector<std::string> lines;
    // Splitting on '\n' keeps each '\r' and adds an empty last piece, giving 3; the stale text
    // never reaches the result, and the clipboard is emptied afterwards.
    EXPECT_EQ(ReadCommandHistory(t.desktop, t.state, lines), 3);
    EXPECT_EQ(lines, (std::vector<std::string>{"コマンド: LINE\r", "ok\r", ""}));
    EXPECT_EQ(t.desktop.clipboard, "");
}

// Without IJCAD nothing is typed, yet whatever is on the clipboard is still split ("a\nb" gives 2)
// and then cleared.
TEST(ReadCommandHistory, WithoutIjcadStillParsesAndEmptiesTheClipboard) {
    DesktopContext t;
    t.desktop.clipboard = "a\nb";
    std::vector<std::string> lines;
    EXPECT_EQ(ReadCommandHistory(t.desktop, t.state, lines), 2);
    EXPECT_EQ(t.desktop.clipboard, "");
    EXPECT_TRUE(t.desktop.chars.empty());
}

// The table shows the count comes from the lines between the last command-prompt SELECT (any case,
// with or without a leading underscore) and the COPYHIST after it; a total line outranks the found
// lines, a total that does not parse gives 0, and a missing SELECT, COPYHIST or report line gives
// 0.
TEST(CountLastSelection, ReadsTheCountOfTheLastSelectFromTheHistory) {
    struct Case {
        const char* name;
        std::vector<std::string> history;
        int count;
    };
    const Case cases[] = {
        {"found line",
         {"コマンド: SELECT", "オブジェクトを選択: ALL", "3 個見つかりました",
          "オブジェクトを選択:", "コマンド: COPYHIST"},
         3},
        {"a total that is not an integer wins and gives 0",
         {"コマンド: SELECT", "オブジェクトを選択: ALL", "3 個見つかりました", "合計 = 7",
          "コマンド: COPYHIST"},
         0},
        {"a total line",
         {"コマンド: _SELECT", "オブジェクトを選択: ALL", "3 個見つかりました", "合計 4",
          "コマンド: COPYHIST"},
         4},
        {"lower-case select",
         {"コマンド: select", "3 個見つかりました", "コマンド: COPYHIST"},
         3},
        {"count glued to the prompt",
         {"コマンド: SELECT", "オブジェクトを選択:12個見つかりました", "コマンド: COPYHIST"},
         12},
        {"the last SELECT counts",
         {"コマンド: SELECT", "5 個見つかりました", "コマンド: COPYHIST", "コマンド: SELECT",
          "2 個見つかりました", "コマンド: copyhist"},
         2},
        {"the last report line before COPYHIST counts",
         {"コマンド: SELECT", "3 個見つかりました", "1 個見つかりました", "コマンド: COPYHIST"},
         1},
        {"no SELECT", {"コマンド: LINE", "3 個見つかりました", "コマンド: COPYHIST"}, 0},
        {"a SELECT line without the command prompt",
         {"SELECT", "3 個見つかりました", "コマンド: COPYHIST"},
         0},
        {"no COPYHIST after the SELECT", {"コマンド: SELECT", "3 個見つかりました"}, 0},
        {"COPYHIST right after SELECT", {"コマンド: SELECT", "コマンド: COPYHIST"}, 0},
        {"no report line", {"コマンド: SELECT", "オブジェクトを選択:", "コマンド: COPYHIST"}, 0},
        {"empty history", {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DesktopContext t;
        AddIjcad(t.desktop);
        const std::string history = Join(c.history);
        // The history is put on the clipboard as soon as COPYHIST and Enter are typed.
        t.desktop.OnTyped("COPYHIST\r", [&] { t.desktop.clipboard = history; });
        EXPECT_EQ(CountLastSelection(t.desktop, t.state), c.count);
        EXPECT_EQ(t.desktop.clipboard, "");
    }
}

TEST(ActivateIjcadWindow, RestoresAMinimisedWindowBeforeBringingItToTheFront) {
    for (bool iconic : {false, true}) {
        DesktopContext t;
        const auto ij = AddIjcad(t.desktop);
        t.desktop.SetIconic(ij.main, iconic);
        EXPECT_TRUE(ActivateIjcadWindow(t.desktop, t.state));
        EXPECT_EQ(t.desktop.foreground, ij.main);
        EXPECT_FALSE(t.desktop.IsIconic(ij.main));
        // A window being restored is given time before it is brought forward; an open one not.
        EXPECT_EQ(t.desktop.sleeps.empty(), !iconic);
    }
    // With no IJCAD window the call fails without asking for any window to come forward.
    DesktopContext none;
    EXPECT_FALSE(ActivateIjcadWindow(none.desktop, none.state));
    EXPECT_TRUE(none.desktop.foregroundRequests.empty());
}

}  // namespace
}  // namespace orvik::host
