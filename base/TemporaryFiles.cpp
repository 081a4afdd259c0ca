/*
 * Builds and recognises the names of temporaries beside a target. For "data.ini" and process 1234
 * the first is ".data.ini.1234-0", and RemoveStaleTemporaries parses the process id back out of
 * such names to ask the caller's isGone whether the file may be deleted.
 */
#include "base/TemporaryFiles.h"

#include <cstdlib>
#include <system_error>

#include "base/Paths.h"

namespace orvik::base {

std::string TemporaryNamePrefix(const std::filesystem::path& target)
{
    return "." + Utf8OfPath(target.filename()) + ".";
}

std::string TemporaryName(const std::string& prefix, unsigned long processId, unsigned attempt)
{
    return prefix + std::to_string(processId) + "-" + std::to_string(attempt);
}

void RemoveStaleTemporaries(const std::filesystem::path& target, unsigned long ownProcessId,
                            bool (*isGone)(unsigned long processId))
{
    const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
    const std::string namePrefix = TemporaryNamePrefix(target);
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        const std::string name = Utf8OfPath(entry.path().filename());
        if (!name.starts_with(namePrefix)) continue;
        const std::string rest = name.substr(namePrefix.size());
        const std::size_t dash = rest.find('-');
        // Only a rest of digits with exactly one dash, and one to ten digits before that dash, is
        // taken; ".data.ini.1234-0" gives process 1234.
        if (dash == 0 || dash == std::string::npos || dash > 10 ||
            rest.find_first_not_of("0123456789-") != std::string::npos || rest.find('-', dash + 1) != std::string::npos)
            continue;
        const unsigned long processId = std::strtoul(rest.substr(0, dash).c_str(), nullptr, 10);
        if (processId == 0 || processId == ownProcessId) continue;
        // A failure to remove is ignored through ec.
        if (isGone(processId)) std::filesystem::remove(entry.path(), ec);
    }
}

}  // namespace orvik::base
