// One run of orvik in this process: its exit status and what it printed; and a folder of its
// own for each test's files.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/cli/Orvik.h"

namespace orvik::app::cli {

struct Outcome {
    int status = -1;
    std::string out;
    std::string err;
};

inline Outcome Orvik(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    Outcome r;
    r.status = RunOrvik(args, out, err);
    r.out = out.str();
    r.err = err.str();
    return r;
}

// A fresh folder per test, named after its suite, the test and the process (worktrees running
// the same tests at once do not meet), removed afterwards; the example lot's path.
class RunFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        const ::testing::TestInfo& test = *::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = std::filesystem::temp_directory_path() / ("orvik_" + std::string(test.test_suite_name()) + "_" +
                                                         test.name() + "_" + std::to_string(getpid()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::string P(const std::string& name) const { return (dir_ / name).string(); }
    static std::string Lot() {
        return (std::filesystem::path(std::getenv("ORVIK_SOURCE_DIR")) / "examples" / "lot.dxf").string();
    }

    std::filesystem::path dir_;
};

}  // namespace orvik::app::cli
