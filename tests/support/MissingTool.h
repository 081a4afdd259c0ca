#pragma once
// A test that needs a tool or library the machine lacks. On a developer's machine it is skipped;
// under CI on Linux (.ci/run sets CI), where scripts/setup-debian.sh installs every such tool,
// it fails, so that a missing install step cannot pass as a skip.
#include <gtest/gtest.h>

#include <cstdlib>

#ifdef _WIN32
#define ORVIK_SKIP_WITHOUT(what) GTEST_SKIP() << (what) << " is missing"
#else
#define ORVIK_SKIP_WITHOUT(what)                                                         \
    do {                                                                                 \
        if (std::getenv("CI")) {                                                         \
            FAIL() << (what) << " is missing; scripts/setup-debian.sh installs it";     \
        } else {                                                                         \
            GTEST_SKIP() << (what) << " is missing";                                     \
        }                                                                                \
    } while (false)
#endif
