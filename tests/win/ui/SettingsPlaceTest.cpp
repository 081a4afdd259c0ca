// Where the settings live when the program's folder cannot be written, and how a window is
// brought inside a monitor's work area.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "win/ui/SettingsPlace.h"

namespace orvik::win::ui {
namespace {

namespace fs = std::filesystem;

TEST(SettingsPlace, WritableProgramFolderKeepsTheFileBesideTheProgram) {
    // When the program folder is writable, reading and writing both use the .ini named after the
    // program beside it, and the user folder is ignored.
    const SettingsFiles files = ChooseSettingsFiles(L"C:\\Tools\\Orvik.exe", true, L"C:\\Users\\u\\AppData\\Roaming\\Orvik");
    EXPECT_EQ(files.read, fs::path(L"C:\\Tools\\Orvik.ini"));
    EXPECT_EQ(files.write, files.read);
}

TEST(SettingsPlace, ReadOnlyProgramFolderSavesForTheUserAndReadsThatBack) {
    // The folder name carries the process id, so runs in parallel do not share it.
    const fs::path user = fs::temp_directory_path() / ("orvik-user-" + std::to_string(GetCurrentProcessId()));
    fs::create_directories(user);
    const fs::path program = L"C:\\Program Files\\Orvik\\Orvik.exe";
    SettingsFiles files = ChooseSettingsFiles(program, false, user);
    EXPECT_EQ(files.read, fs::path(L"C:\\Program Files\\Orvik\\Orvik.ini"));  // as installed
    // Saving goes to the user folder under the same file name.
    EXPECT_EQ(files.write, user / "Orvik.ini");
    // Once a user copy exists, reading switches to it, so the next start shows what the last one
    // saved.
    std::ofstream(user / "Orvik.ini") << "[Form]\r\n";
    files = ChooseSettingsFiles(program, false, user);
    EXPECT_EQ(files.read, user / "Orvik.ini");
    fs::remove_all(user);
}

TEST(SettingsPlace, FolderWritableTellsMadeFromMissing) {
    EXPECT_TRUE(FolderWritable(fs::temp_directory_path()));
    // A folder that does not exist counts as not writable.
    EXPECT_FALSE(FolderWritable(fs::temp_directory_path() / "orvik-no-such-folder" / "below"));
}

struct MoveCase {
    const char* name;
    RECT window;
    RECT expected;
};

// Lets gtest print a case by its name instead of its raw bytes.
void PrintTo(const MoveCase& c, std::ostream* out) { *out << c.name; }

class MoveIntoTest : public ::testing::TestWithParam<MoveCase> {};

TEST_P(MoveIntoTest, StaysInsideTheArea) {
    const RECT area{0, 0, 1920, 1040};
    // The area is 1920 × 1040 from the origin.
    const RECT got = MoveInto(GetParam().window, area);
    const RECT& want = GetParam().expected;
    EXPECT_EQ(got.left, want.left);
    EXPECT_EQ(got.top, want.top);
    EXPECT_EQ(got.right, want.right);
    EXPECT_EQ(got.bottom, want.bottom);
}

// A window keeps its size and is shifted inside the area. AboveAndLeft (191 × 294) lands at 0,0.
// RightOfIt gets left 1920 − 191 = 1729. BelowIt gets top 1040 − 294 = 746. LargerThanIt (2000 ×
// 1100) goes to 0,0 and still overhangs the right and bottom edges.
INSTANTIATE_TEST_SUITE_P(
    Cases, MoveIntoTest,
    ::testing::Values(MoveCase{"Inside", {589, 336, 780, 630}, {589, 336, 780, 630}},
                      MoveCase{"AboveAndLeft", {-7000, -5000, -6809, -4706}, {0, 0, 191, 294}},
                      MoveCase{"RightOfIt", {2500, 100, 2691, 394}, {1729, 100, 1920, 394}},
                      MoveCase{"BelowIt", {100, 1200, 291, 1494}, {100, 746, 291, 1040}},
                      MoveCase{"LargerThanIt", {50, 50, 2050, 1150}, {0, 0, 2000, 1100}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace orvik::win::ui
