// Test helpers: ezdxf (Debian's /usr/bin/python3) and LibreCAD as outside readers, scratch
// folders, and comparing two DXF files group by group.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace orvik::cad::dxf::testing {

struct RunResult {
    int status = -1;
    std::string output;  // stdout and stderr
};

RunResult Run(const std::string& command);

// True when /usr/bin/python3 imports ezdxf.
bool HaveEzdxf();

// Runs tests/cad/dxf/py/<script> with arguments (each quoted).
RunResult Python(const std::string& script, const std::vector<std::string>& args);

// A fresh, empty folder for one test.
std::filesystem::path ScratchDir();

std::string ReadBytes(const std::filesystem::path& file);

// The first difference between two DXF files, group by group, ignoring the values of the header
// variables in `ignored` (names without '$'); empty when they match.
std::string FirstDifference(const std::filesystem::path& a, const std::filesystem::path& b,
                            const std::vector<std::string>& ignored);

}  // namespace orvik::cad::dxf::testing

#define SKIP_WITHOUT_EZDXF()                                                                 \
    do {                                                                                     \
        if (!::orvik::cad::dxf::testing::HaveEzdxf()) GTEST_SKIP() << "/usr/bin/python3 has no ezdxf"; \
    } while (0)
