// Files under Japanese folder names, replaced in one step, and the running program's path.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <unistd.h>
#endif

#include <fstream>
#include <iterator>
#include <string>

#include "base/AtomicFile.h"
#include "base/Paths.h"

namespace orvik::base {
namespace {

std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class FilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string unique = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        folder_ = std::filesystem::temp_directory_path() / PathFromUtf8("求積_" + unique);
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }
    std::filesystem::path folder_;
};

TEST_F(FilesTest, Utf8PathsKeepJapaneseNames) {
    const std::filesystem::path file = folder_ / PathFromUtf8("設定.ini");
    EXPECT_EQ(Utf8OfPath(file.filename()), "設定.ini");
    WriteFileAtomically(file, "a=1\r\n");
    int entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder_)) {
        EXPECT_EQ(Utf8OfPath(entry.path().filename()), "設定.ini");
        ++entries;
    }
    EXPECT_EQ(entries, 1) << "no temporary file is left";
}

TEST_F(FilesTest, AtomicWriteReplacesTheWholeFile) {
    const std::filesystem::path file = folder_ / PathFromUtf8("図面.dxf");
    WriteFileAtomically(file, std::string(100000, 'x'));
    WriteFileAtomically(file, "short");
    EXPECT_EQ(ReadAll(file), "short");
}

TEST_F(FilesTest, AFailedWriteLeavesTheOldFile) {
    const std::filesystem::path file = folder_ / PathFromUtf8("図面.dxf");
    WriteFileAtomically(file, "old");
    // The target is a folder now: the move over it fails.
    const std::filesystem::path blocked = folder_ / PathFromUtf8("フォルダ");
    std::filesystem::create_directories(blocked / "inside");
    EXPECT_THROW(WriteFileAtomically(blocked, "new"), std::runtime_error);
    EXPECT_THROW(WriteFileAtomically(folder_ / "missing" / "x.dxf", "new"), std::runtime_error);
    EXPECT_EQ(ReadAll(file), "old");
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder_)) ++entries;
    EXPECT_EQ(entries, 2) << "the old file and the folder, no temporary file";
}

#ifndef _WIN32
TEST_F(FilesTest, ALinkIsFollowedToTheFileItNames) {
    const std::filesystem::path real = folder_ / "real.dxf", link = folder_ / "link.dxf";
    WriteFileAtomically(real, "old");
    std::filesystem::create_symlink("real.dxf", link);
    WriteFileAtomically(link, "new");
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(ReadAll(real), "new");
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder_)) ++entries;
    EXPECT_EQ(entries, 2) << "no temporary file is left";
}

TEST_F(FilesTest, TemporariesOfAWriterThatIsGoneAreRemoved) {
    const std::filesystem::path file = folder_ / "lot.dxf";
    const std::string live = ".lot.dxf." + std::to_string(::getpid()) + "-7";
    for (const char* name : {".lot.dxf.999999999-0", ".lot.dxf.backup", ".other.dxf.999999999-0"})
        std::ofstream(folder_ / name) << "x";
    std::ofstream(folder_ / live) << "x";
    WriteFileAtomically(file, "new");
    EXPECT_FALSE(std::filesystem::exists(folder_ / ".lot.dxf.999999999-0"));
    for (const std::string& kept : {std::string(".lot.dxf.backup"), std::string(".other.dxf.999999999-0"), live})
        EXPECT_TRUE(std::filesystem::exists(folder_ / kept)) << kept;
}
#endif

TEST(RunningProgramPath, NamesThisTestProgram) {
    const std::filesystem::path program = RunningProgramPath();
    ASSERT_FALSE(program.empty());
    EXPECT_TRUE(std::filesystem::exists(program));
    EXPECT_NE(Utf8OfPath(program.filename()).find("base_tests"), std::string::npos);
}

}  // namespace
}  // namespace orvik::base
