// Names of the temporary files a replacing write makes beside its target, and the clean-up of
// those a killed writer left: the same on every platform, with the platform's process check.
#pragma once

#include <filesystem>
#include <string>

namespace orvik::base {

// The prefix of a target's temporaries: ".NAME." in the target's folder.
std::string TemporaryNamePrefix(const std::filesystem::path& target);

// A temporary name: the prefix, the writer's process id and a counter ("….1234-0"), so that one
// left by a process that is gone can be told from one being written.
std::string TemporaryName(const std::string& prefix, unsigned long processId, unsigned attempt);

// Removes the temporaries of `target` whose writer is gone (killed while saving); those of
// running processes, this one's and every other name are kept.
void RemoveStaleTemporaries(const std::filesystem::path& target, unsigned long ownProcessId,
                            bool (*isGone)(unsigned long processId));

}  // namespace orvik::base
