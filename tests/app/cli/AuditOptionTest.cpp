// orvik --audit: the reader's findings as coded lines and the exit status they make; without
// --audit the same lines go to standard error before the drawing is worked on.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/cli/Orvik.h"

namespace orvik::app::cli {
namespace {

namespace fs = std::filesystem;

// One layer table shared by every fixture below, so the fixtures differ only in the part each case
// tests.
const std::string kLayers =
    "  0\nSECTION\n  2\nTABLES\n  0\nTABLE\n  2\nLAYER\n 70\n1\n  0\nLAYER\n  2\n0\n 70\n0\n 62\n7\n  6\nCONTINUOUS\n"
    "  0\nENDTAB\n  0\nENDSEC\n";
// An entities section with a single LINE from (0,0) to (1,1) on layer 0.
const std::string kEntities = "  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n  8\n0\n 10\n0.0\n 20\n0.0\n 11\n1.0\n 21\n1.0\n  0\nENDSEC\n";
// A complete file with header, layers, entities and EOF that gives the reader nothing to report,
// so the audit prints nothing and exits with kExitOk.
const std::string kSound = "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1015\n  0\nENDSEC\n" + kLayers + kEntities + "  0\nEOF\n";
// The header section is closed by an ENDSEC, then another header variable follows before a second
// ENDSEC; the expected finding joins it to the header.
const std::string kDxflib = "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1009\n  0\nENDSEC\n  9\n$DIMASZ\n 40\n2.5\n  0\nENDSEC\n" +
                            kLayers + kEntities + "  0\nEOF\n";

// Built once by a lambda at static initialisation: an LWPOLYLINE whose group 90 states -5 vertices
// while the loop writes five.
const std::string kCountedOutline = [] {
    std::string entities = "  0\nSECTION\n  2\nENTITIES\n  0\nLWPOLYLINE\n  5\n2B\n  8\n0\n 90\n-5\n 70\n1\n";
    // For i = 0…4, x is i and y alternates 0 and 1, e.g. (0,0), (1,1), (2,0), (3,1), (4,0).
    for (int i = 0; i < 5; ++i) entities += " 10\n" + std::to_string(i) + ".0\n 20\n" + std::to_string(i % 2) + ".0\n";
    return "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1015\n  0\nENDSEC\n" + kLayers + entities +
           "  0\nENDSEC\n  0\nEOF\n";
}();
// $ACADVER is given twice in the header with the same value; the finding says the later one is
// kept.
const std::string kHeaderTwice = "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1015\n  9\n$ACADVER\n  1\nAC1015\n"
                                 "  0\nENDSEC\n" + kLayers + kEntities + "  0\nEOF\n";

// The folder is named after gtest's random seed, which is fixed for a run, so all cases of a run
// share it and the file name keeps them apart; binary mode keeps each "\n" as written.
fs::path WriteFixture(const std::string& name, const std::string& bytes) {
    const fs::path dir = fs::temp_directory_path() / ("orvik-audit-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    fs::create_directories(dir);
    const fs::path file = dir / name;
    std::ofstream(file, std::ios::binary) << bytes;
    return file;
}

struct AuditRun {
    const char* name;
    std::string bytes;
    int status;
    const char* output;  // standard output, exactly
};

// gtest prints the parameter by its name alone, not its bytes.
void PrintTo(const AuditRun& c, std::ostream* os) { *os << c.name; }

class AuditOption : public ::testing::TestWithParam<AuditRun> {};

TEST_P(AuditOption, PrintsTheFindingsAndExitsWithTheirStatus) {
    const AuditRun& c = GetParam();
    const fs::path file = WriteFixture(std::string(c.name) + ".dxf", c.bytes);
    std::ostringstream out, err;
    // Standard error is shown only when the status differs, to explain why.
    EXPECT_EQ(RunOrvik({"--audit", file.string()}, out, err), c.status) << err.str();
    EXPECT_EQ(out.str(), c.output);
    // replace_extension works on a copy, so `file` stays the input path.
    EXPECT_FALSE(fs::exists(fs::path(file).replace_extension(".out.dxf")));  // an audit saves nothing
}

// The name lambda turns each case's name into its test name; "Unreadable" ends inside a section
// and expects kExitUnusable with nothing on standard output.
INSTANTIATE_TEST_SUITE_P(
    Files, AuditOption,
    ::testing::Values(
        AuditRun{"Sound", kSound, kExitOk, ""},
        AuditRun{"StrayEndsec", kDxflib, kExitRepaired,
                 "HEADER_AFTER_ENDSEC: header variables after a stray ENDSEC (line 9) joined to the header\n"},
        AuditRun{"VertexCount", kCountedOutline, kExitRepaired,
                 "VERTEX_COUNT_MISMATCH: LWPOLYLINE 2B (line 45) states -5 vertices in group 90 and has 5; written with 5\n"},
        AuditRun{"HeaderVariableTwice", kHeaderTwice, kExitRepaired,
                 "HEADER_VARIABLE_REPEATED: $ACADVER given again (line 9, first at line 5): the later value kept\n"},
        AuditRun{"Unreadable", "  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n", kExitUnusable, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Without --audit the same finding still reaches standard error, but the repaired drawing is saved
// and the run counts as kExitOk, not kExitRepaired.
TEST(AuditOption, WithoutItTheFindingsGoToStandardErrorAndTheDrawingIsSaved) {
    const fs::path file = WriteFixture("stray.dxf", kDxflib);
    const fs::path saved = fs::path(file).replace_extension(".saved.dxf");
    std::ostringstream out, err;
    EXPECT_EQ(RunOrvik({"-o", saved.string(), file.string()}, out, err), kExitOk) << err.str();
    // rfind from position 0 only tests for a prefix: the finding must be the first thing written.
    EXPECT_EQ(err.str().rfind("HEADER_AFTER_ENDSEC: ", 0), 0u) << err.str();
    EXPECT_TRUE(fs::exists(saved));
}

// Steps after the file are refused together with --audit, and the message names the option.
TEST(AuditOption, TakesNoSteps) {
    std::ostringstream out, err;
    EXPECT_EQ(RunOrvik({"--audit", "drawing.dxf", "auto", "1,1"}, out, err), kExitUnusable);
    EXPECT_NE(err.str().find("--audit"), std::string::npos) << err.str();
}

}  // namespace
}  // namespace orvik::app::cli
