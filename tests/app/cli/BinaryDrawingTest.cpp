// End to end: the example lot saved as binary DXF (by ezdxf) is split and tabulated as the text
// one is, and the result is saved as binary DXF that ezdxf reads.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "cad/Drawing.h"
#include "cad/dxf/DxfBinary.h"
#include "cad/dxf/DxfFile.h"
#include "tests/support/MissingTool.h"

namespace orvik::app::cli {
namespace {

namespace fs = std::filesystem;

// Wraps a string in single quotes for the shell; each quote inside becomes '\'' (close, escaped
// quote, reopen), e.g. it's → 'it'\''s'.
std::string Quote(const std::string& s)
{
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// The whole file as bytes; a file that cannot be opened yields an empty string.
std::string ReadAll(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Turns std::system's wait status into a shell-style status: the exit code, or 128 plus the signal
// number, e.g. 9 gives 137.
int Status(int raw) { return WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw); }

// Runs a shell command; its exit status, with its output in `output`.
int Shell(const std::string& command, const fs::path& output)
{
    // Both streams of the command go to `output`, which is read back for failure messages.
    return Status(std::system((command + " >" + Quote(output.string()) + " 2>&1").c_str()));
}

// True only when the python3 at that path can import ezdxf.
bool HaveEzdxf() { return std::system("/usr/bin/python3 -c 'import ezdxf' >/dev/null 2>&1") == 0; }

class BinaryDrawing : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!HaveEzdxf()) ORVIK_SKIP_WITHOUT("ezdxf for /usr/bin/python3 (python3-ezdxf)");
        // One folder per process, cleared first so files left by an earlier run with the same id
        // cannot mix in.
        dir_ = fs::temp_directory_path() / ("orvik_cli_binary_" + std::to_string(getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        // Needs ORVIK_SOURCE_DIR set to the source tree holding examples/lot.dxf.
        fs::copy_file(fs::path(std::getenv("ORVIK_SOURCE_DIR")) / "examples" / "lot.dxf", Path("lot.dxf"));
        const std::string save =
            "import sys, ezdxf\n"
            "ezdxf.readfile(sys.argv[1]).saveas(sys.argv[2], fmt='bin')\n";
        // ezdxf rewrites the text lot as binary DXF; if it fails, its log is shown and the test
        // stops.
        ASSERT_EQ(Shell("/usr/bin/python3 -c " + Quote(save) + " " + Quote(Path("lot.dxf").string()) + " " +
                            Quote(Path("binary-lot.dxf").string()),
                        Path("ezdxf.log")),
                  0)
            << ReadAll(Path("ezdxf.log"));
    }
    void TearDown() override
    {
        // dir_ is still empty when SetUp skipped before setting it, so there is nothing to remove.
        if (!dir_.empty()) fs::remove_all(dir_);
    }

    fs::path Path(const std::string& name) const { return dir_ / name; }

    // orvik on `drawing`: 自動 and 作成, the drawing to `out`, the table to `csv`.
    int Split(const std::string& drawing, const std::string& out, const std::string& csv) const
    {
        const std::string command = Quote(ORVIK_PROGRAM) + " -o " + Quote(Path(out).string()) + " --table-csv " +
                                    Quote(Path(csv).string()) + " " + Quote(Path(drawing).string()) +
                                    " 自動 9000,8000 作成 24000,30000";
        // Each output gets its own log, named after it, for the failure message.
        return Shell(command, Path(out + ".log"));
    }

    fs::path dir_;
};

// The texts of all TEXT entities that are not erased, in drawing order.
std::vector<std::string> Texts(const cad::Drawing& d)
{
    std::vector<std::string> texts;
    for (const cad::Entity& e : d.entities)
        if (!e.erased && e.type == "TEXT") texts.push_back(std::get<cad::TextGeom>(e.geometry).text);
    return texts;
}

TEST_F(BinaryDrawing, ExampleLotSplitsAsTheTextOneAndStaysBinary)
{
    // The conversion must really give binary, or the comparison below would be text against text.
    ASSERT_TRUE(cad::dxf::IsBinaryDxf(ReadAll(Path("binary-lot.dxf"))));
    ASSERT_EQ(Split("lot.dxf", "text-out.dxf", "text.csv"), 0) << ReadAll(Path("text-out.dxf.log"));
    ASSERT_EQ(Split("binary-lot.dxf", "binary-out.dxf", "binary.csv"), 0) << ReadAll(Path("binary-out.dxf.log"));

    ASSERT_TRUE(cad::dxf::IsBinaryDxf(ReadAll(Path("binary-out.dxf"))));
    EXPECT_EQ(ReadAll(Path("binary.csv")), ReadAll(Path("text.csv")));
    const std::vector<std::string> texts = Texts(cad::dxf::LoadDxf(Path("binary-out.dxf")));
    // More than 20 texts means the equality below compares an annotated drawing, not two empty
    // lists.
    EXPECT_GT(texts.size(), 20u);
    EXPECT_EQ(texts, Texts(cad::dxf::LoadDxf(Path("text-out.dxf"))));

    // The script exits with 1 when ezdxf's audit finds errors in the binary result.
    const std::string audit =
        "import sys, ezdxf\n"
        "doc = ezdxf.readfile(sys.argv[1])\n"
        "sys.exit(1 if doc.audit().has_errors else 0)\n";
    EXPECT_EQ(Shell("/usr/bin/python3 -c " + Quote(audit) + " " + Quote(Path("binary-out.dxf").string()), Path("audit.log")), 0)
        << ReadAll(Path("audit.log"));
}

}  // namespace
}  // namespace orvik::app::cli
