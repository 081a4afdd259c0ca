// Files under Japanese folder names, replaced in one step, and the running program's path.
#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

#include <fstream>
#include <iterator>
#include <string>

#include "base/AtomicFile.h"
#include "base/Paths.h"

namespace orvik::base {
namespace {

unsigned long ThisProcessId() {
#ifdef _WIN32
    return GetCurrentProcessId();
#else
    return static_cast<unsigned long>(::getpid());
#endif
}

// Declared ahead because MakeFileLink, defined before it, compares files through it.
std::string ReadAll(const std::filesystem::path& file);

// A symbolic link to a file of the same folder; false where the system makes none for us, or
// makes one that does not read as its target (Wine 8 makes an empty file).
bool MakeFileLink(const std::filesystem::path& link, const std::filesystem::path& sameFolderTarget) {
#ifdef _WIN32
    constexpr DWORD kUnprivileged = 0x2;  // SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE
    // A failed creation returns false, so the test that asks for a link is skipped rather than
    // failed.
    if (CreateSymbolicLinkW(link.c_str(), sameFolderTarget.c_str(), kUnprivileged) == 0) return false;
#else
    std::error_code error;
    std::filesystem::create_symlink(sameFolderTarget, link, error);
    if (error) return false;
#endif
    // The target is joined to the link's folder, as a relative link resolves it. Comparing the
    // contents also catches a link that exists but reads as something else.
    return ReadAll(link) == ReadAll(link.parent_path() / sameFolderTarget);
}

std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    // Reads in binary so line breaks come back as written. A file that cannot be opened reads as
    // an empty string.
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Each test gets its own folder under the temporary directory, named after the test with a
// Japanese prefix. Entry counts are taken over this folder.
class FilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string unique = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        folder_ = std::filesystem::temp_directory_path() / PathFromUtf8("求積_" + unique);
        // A folder left by an earlier run that stopped midway is cleared first, or its files would
        // spoil the entry counts.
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
    // The counted files show that the write renamed its temporary into place rather than leaving
    // it beside the target.
    EXPECT_EQ(entries, 1) << "no temporary file is left";
}

TEST_F(FilesTest, AtomicWriteReplacesTheWholeFile) {
    const std::filesystem::path file = folder_ / PathFromUtf8("図面.dxf");
    // A long file followed by a short one: a write into the old file without truncating it would
    // keep the tail of x's.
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
    // Two failing writes: one onto a folder that is not empty, and one into a folder that does not
    // exist. Both must throw and leave the first file as it was.
    EXPECT_THROW(WriteFileAtomically(blocked, "new"), std::runtime_error);
    EXPECT_THROW(WriteFileAtomically(folder_ / "missing" / "x.dxf", "new"), std::runtime_error);
    EXPECT_EQ(ReadAll(file), "old");
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder_)) ++entries;
    EXPECT_EQ(entries, 2) << "the old file and the folder, no temporary file";
}

TEST_F(FilesTest, ALinkIsFollowedToTheFileItNames) {
    const std::filesystem::path real = folder_ / "real.dxf", link = folder_ / "link.dxf";
    WriteFileAtomically(real, "old");
    if (!MakeFileLink(link, "real.dxf")) GTEST_SKIP() << "this system makes no symbolic links here";
    WriteFileAtomically(link, "new");
    EXPECT_EQ(ReadAll(real), "new") << "the file the link names is replaced, not the link";
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder_)) ++entries;
    EXPECT_EQ(entries, 2) << "no temporary file is left";
}

TEST_F(FilesTest, TemporariesOfAWriterThatIsGoneAreRemoved) {
    const std::filesystem::path file = folder_ / "lot.dxf";
    // A temporary named with this process's own id stands for a writer still at work and must
    // survive. The id 999999999 is taken as a process that is gone.
    const std::string live = ".lot.dxf." + std::to_string(ThisProcessId()) + "-7";
    for (const char* name : {".lot.dxf.999999999-0", ".lot.dxf.backup", ".other.dxf.999999999-0"})
        std::ofstream(folder_ / name) << "x";
    std::ofstream(folder_ / live) << "x";
    WriteFileAtomically(file, "new");
    EXPECT_FALSE(std::filesystem::exists(folder_ / ".lot.dxf.999999999-0"));
    // A backup name that lacks the id-and-counter ending, another file's temporary, and this
    // process's own temporary are all left in place.
    for (const std::string& kept : {std::string(".lot.dxf.backup"), std::string(".other.dxf.999999999-0"), live})
        EXPECT_TRUE(std::filesystem::exists(folder_ / kept)) << kept;
}

TEST(RunningProgramPath, NamesThisTestProgram) {
    const std::filesystem::path program = RunningProgramPath();
    ASSERT_FALSE(program.empty());
    EXPECT_TRUE(std::filesystem::exists(program));
    // Expects the test program's file name to contain base_tests.
    EXPECT_NE(Utf8OfPath(program.filename()).find("base_tests"), std::string::npos);
}

}  // namespace
}  // namespace orvik::base
