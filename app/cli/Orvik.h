// The orvik program as a function, so that tests run it without a process.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace orvik::app::cli {

inline constexpr int kExitOk = 0;
inline constexpr int kExitStepFailed = 1;  // a step showed a message or failed
inline constexpr int kExitRepaired = 1;    // --audit: the reader repaired or assumed something
inline constexpr int kExitUnusable = 2;    // unusable arguments, an unreadable drawing or file

// args are argv[1…]. Writes the files the options name; reports what it wrote on out, message
// boxes and one-line reasons on err. Returns the exit status.
int RunOrvik(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace orvik::app::cli
