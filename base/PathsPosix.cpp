// The running program's path on POSIX systems that have /proc.
#include <system_error>

#include "base/Paths.h"

namespace orvik::base {

std::filesystem::path RunningProgramPath() {
    std::error_code error;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : exe;
}

}  // namespace orvik::base
