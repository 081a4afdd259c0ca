/*
 * Tests the undo button and the renumber button against a simulated desktop, where DesktopContext
 * supplies an IJCAD window, message boxes with scripted answers, the tool's settings, a record of
 * typed characters, a clock and sleep hooks. Undo is checked for its question, the keystrokes it
 * types into IJCAD's command line, the counter it lowers and the window it brings forward.
 * Renumber is driven through MemoryFiles, an in-memory IProgramFiles. Hooks on typed text and on
 * sleeps make the selection history and the export file appear at chosen moments, so the order of
 * typing, waiting and reading can be checked.
 */
#include "annot/UndoAndRenumber.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "tests/support/DesktopFixture.h"

namespace orvik::host {
namespace {

using test::AddIjcad;
using test::DesktopContext;

// No answer is scripted, and undo goes ahead, so the question counts as Yes here. The counter goes
// from 5 to 4 because one numbered step was taken back.
TEST(Undo, AsksThenUndoesToTheMarkSetsANewOneAndCountsTheNumberDown) {
    DesktopContext t;
    const auto ij = AddIjcad(t.desktop);
    t.settings.nextNumber = 5;
    Button7Click(t.ctx);
    ASSERT_EQ(t.messages.shown.size(), 1u);
    EXPECT_EQ(t.messages.shown[0].text, "UNDO しますか？");
    EXPECT_EQ(t.messages.shown[0].caption, "IJ_Orvik");
    EXPECT_EQ(t.messages.shown[0].icon, MessageIcon::Question);
    EXPECT_EQ(t.messages.shown[0].buttons, MessageButtons::YesNo);
    // Undo back to the mark, two escapes to leave any prompt, then a new mark, so the next undo
    // stops at this point.
    EXPECT_EQ(t.desktop.TypedText(ij.commandLineEdit), "_UNDO B \x1b\x1b_UNDO M ");
    EXPECT_EQ(t.settings.nextNumber, 4);
    EXPECT_EQ(t.desktop.foreground, ij.main);
}

TEST(Undo, NoDoesNothing) {
    DesktopContext t;
    AddIjcad(t.desktop);
    t.settings.nextNumber = 5;
    t.messages.answers = {MessageAnswer::No};
    Button7Click(t.ctx);
    EXPECT_TRUE(t.desktop.chars.empty());
    EXPECT_EQ(t.settings.nextNumber, 5);
    EXPECT_TRUE(t.desktop.foregroundRequests.empty());
}

// The counter never goes below 1. Without an IJCAD window nothing is typed, so 5 stays as it was.
TEST(Undo, NumberStaysAtOneAndStaysWhenNothingWasUndone) {
    DesktopContext t;
    AddIjcad(t.desktop);
    t.settings.nextNumber = 1;
    Button7Click(t.ctx);
    EXPECT_EQ(t.settings.nextNumber, 1);

    DesktopContext noIjcad;
    noIjcad.settings.nextNumber = 5;
    Button7Click(noIjcad.ctx);
    EXPECT_EQ(noIjcad.settings.nextNumber, 5);
}

// Files exist only while they are in the set, so a test decides when the export appears by
// inserting its path. Removals and reads are recorded, and ReadLines returns the same two lines
// for any path after calling onRead.
class MemoryFiles : public IProgramFiles {
public:
    std::set<std::string> files;
    std::vector<std::string> removed, read;
    std::string ProgramPath() override { return "/opt/orvik/Orvik.exe"; }
    bool Exists(const std::string& path) override { return files.contains(path); }
    void Remove(const std::string& path) override {
        removed.push_back(path);
        files.erase(path);
    }
    std::vector<std::string> ReadLines(const std::string& path) override {
        read.push_back(path);
        if (onRead) onRead();
        return {"0", "SECTION"};
    }
    std::function<void()> onRead;
};

// The program path with its extension changed, as the renumber button derives it.
constexpr char kExport[] = "/opt/orvik/Orvik.dxf";
constexpr char kSelectAll[] = "\x1b\x1b_SELECT ALL \r\x1b";
// Clipboard text as IJCAD's history gives it after a selection that found something. With an empty
// clipboard, the selection counts as empty.
constexpr char kSelectHistory[] = "コマンド: SELECT\r\n3 個見つかりました\r\nコマンド: COPYHIST\r\n";

TEST(Renumber, WithoutIjcadOnlyRemovesTheOldExport) {
    DesktopContext t;
    MemoryFiles files;
    files.files.insert(kExport);
    Button14Click(t.ctx, files);
    EXPECT_EQ(files.removed, std::vector<std::string>{kExport});
    EXPECT_TRUE(t.desktop.chars.empty());
}

// No hook fills the clipboard after COPYHIST, so the typing ends there and nothing is exported.
TEST(Renumber, StopsWhenTheSelectionIsEmpty) {
    DesktopContext t;
    AddIjcad(t.desktop);
    MemoryFiles files;
    Button14Click(t.ctx, files);
    EXPECT_EQ(t.desktop.TypedText(), std::string(kSelectAll) + "COPYHIST\r");
}

TEST(Renumber, ExportsWaitsForTheFileAndReadsItOnlyOnceIjcadHadTimeToFinishIt) {
    DesktopContext t;
    AddIjcad(t.desktop);
    MemoryFiles files;
    t.desktop.OnTyped("COPYHIST\r", [&] { t.desktop.clipboard = kSelectHistory; });
    // IJCAD makes the file at the tool's first pause after the export command and is still
    // writing it until the pause after that.
    int pausesSinceExport = -1;
    t.desktop.OnTyped("V 2000 16\r", [&] { pausesSinceExport = 0; });
    t.desktop.onSleep = [&](int) {
        if (pausesSinceExport < 0) return;
        if (++pausesSinceExport == 1) files.files.insert(kExport);
    };
    // The read must come at the second pause after the export at the earliest, or it would see a
    // half-written file.
    files.onRead = [&] { EXPECT_GE(pausesSinceExport, 2) << "read while IJCAD was still writing"; };
    Button14Click(t.ctx, files);
    // FILEDIA 0 lets DXFOUT take the path from the command line instead of a dialog. The setting
    // is typed back to 1 twice.
    EXPECT_EQ(t.desktop.TypedText(), std::string(kSelectAll) + "COPYHIST\r" + "_FILEDIA 0 " +
                                         "_DXFOUT " + kExport + "\rO P \rV 2000 16\r" +
                                         "_FILEDIA 1 " + "_FILEDIA 1 ");
    EXPECT_EQ(files.read, std::vector<std::string>{kExport});
}

// The file never appears: each of the 101 turns processes messages and advances the clock, and
// together they take between 1 and 5 seconds. File dialogs are still switched back on, and no
// message is shown.
TEST(Renumber, GivesUpAfter101TurnsWithoutTheFile) {
    DesktopContext t;
    AddIjcad(t.desktop);
    MemoryFiles files;
    t.desktop.OnTyped("COPYHIST\r", [&] { t.desktop.clipboard = kSelectHistory; });
    Button14Click(t.ctx, files);
    EXPECT_EQ(t.desktop.processMessagesCalls, 101);  // the window stays responsive every turn
    EXPECT_GE(t.desktop.clockMs, 1000) << "IJCAD gets about a second to write the file";
    EXPECT_LE(t.desktop.clockMs, 5000) << "and no more";
    EXPECT_TRUE(files.read.empty());
    EXPECT_TRUE(t.desktop.TypedText().ends_with("V 2000 16\r_FILEDIA 1 _FILEDIA 1 "));
    EXPECT_TRUE(t.messages.shown.empty());
}

}  // namespace
}  // namespace orvik::host
