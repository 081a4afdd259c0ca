// Paths from and to UTF-8 text. A narrow std::string given to std::filesystem::path is read in
// the ANSI code page on Windows and breaks Japanese folder names; these never are.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace orvik::base {

std::filesystem::path PathFromUtf8(std::string_view utf8);
std::string Utf8OfPath(const std::filesystem::path& path);

// Full path of the running program file; empty when the system does not say.
// (POSIX: /proc/self/exe; Windows: GetModuleFileNameW.)
std::filesystem::path RunningProgramPath();

}  // namespace orvik::base
