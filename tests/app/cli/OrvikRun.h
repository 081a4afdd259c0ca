// One run of orvik in this process: its exit status and what it printed.
#pragma once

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

}  // namespace orvik::app::cli
