// The one error type of DXF reading and writing: names the file and, when known, the line.
#pragma once

#include <cstddef>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace orvik::cad::dxf {

class DxfError : public std::runtime_error {
public:
    // line 0 = the error is not tied to one line (a missing EOF is tied to the last line).
    DxfError(std::filesystem::path file, std::size_t line, const std::string& what);

    const std::filesystem::path& file() const { return file_; }
    std::size_t line() const { return line_; }
    const std::string& reason() const { return reason_; }

private:
    std::filesystem::path file_;
    std::size_t line_;
    std::string reason_;
};

}  // namespace orvik::cad::dxf
