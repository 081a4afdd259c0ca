// Replacing a file so that readers see either the old or the new content, never a mix.
#pragma once

#include <filesystem>
#include <span>
#include <string_view>

namespace orvik::base {

// Writes `bytes` to a temporary file in the folder of `target`, flushes it to disk and moves it
// over `target` in one step. On failure the temporary file is removed, `target` is untouched and
// std::runtime_error says what failed. (POSIX: mkstemp, fsync, rename; Windows: CreateFileW,
// FlushFileBuffers, MoveFileExW on absolute paths.)
void WriteFileAtomically(const std::filesystem::path& target, std::string_view bytes);
// The same with the content in pieces, written one after the other (no joined copy in memory).
void WriteFileAtomically(const std::filesystem::path& target, std::span<const std::string_view> pieces);

}  // namespace orvik::base
