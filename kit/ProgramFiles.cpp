/*
 * Implements the program-file interface on the real file system, taking and giving paths as UTF-8
 * text, and replaces a path's extension.
 */
#include "kit/ProgramFiles.h"

#include <filesystem>
#include <fstream>
#include <system_error>

#include "base/Paths.h"

namespace orvik::host {

std::string LocalProgramFiles::ProgramPath() { return base::Utf8OfPath(base::RunningProgramPath()); }

bool LocalProgramFiles::Exists(const std::string& path) {
    // The error_code overloads report failure through error instead of throwing, so an unreadable
    // path counts as absent and a failed removal is silent.
    std::error_code error;
    return std::filesystem::exists(base::PathFromUtf8(path), error);
}

void LocalProgramFiles::Remove(const std::string& path) {
    std::error_code error;
    std::filesystem::remove(base::PathFromUtf8(path), error);
}

std::vector<std::string> LocalProgramFiles::ReadLines(const std::string& path) {
    std::vector<std::string> lines;
    std::ifstream in(base::PathFromUtf8(path), std::ios::binary);
    for (std::string line; std::getline(in, line);) {
        // The file is read in binary, so a CRLF line keeps its CR until it is dropped here.
        if (line.ends_with('\r')) line.pop_back();
        lines.push_back(std::move(line));
    }
    return lines;
}

std::string ChangeFileExt(const std::string& path, const std::string& extension) {
    const std::size_t nameStart = path.find_last_of("/\\:");
    const std::size_t dot = path.rfind('.');
    // A dot before the last '/', '\\' or ':' is not an extension: "a.b/X" becomes "a.b/X.dxf" and
    // "a/X.exe" becomes "a/X.dxf".
    const bool hasExtension = dot != std::string::npos && (nameStart == std::string::npos || dot > nameStart);
    return (hasExtension ? path.substr(0, dot) : path) + extension;
}

}  // namespace orvik::host
