// Replacing a file so that readers see either the old or the new content, never a mix.
#pragma once

#include <filesystem>
#include <string_view>

namespace orvik::app {

// Writes `bytes` to a temporary file in the folder of `target`, flushes it to disk and renames
// it over `target`. On failure the temporary file is removed, `target` is untouched and
// std::runtime_error says what failed.
void WriteFileAtomically(const std::filesystem::path& target, std::string_view bytes);

}  // namespace orvik::app
