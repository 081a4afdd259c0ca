/*
 * Builds the message of DxfError as the file's path, then ":line" when the line is not zero, then
 * ": " and the reason; the file, line and reason are also kept apart.
 */
#include "cad/dxf/DxfError.h"

namespace orvik::cad::dxf {

namespace {
std::string Compose(const std::filesystem::path& file, std::size_t line, const std::string& what)
{
    std::string text = file.string();
    if (line > 0) text += ":" + std::to_string(line);
    return text + ": " + what;
}
}  // namespace

DxfError::DxfError(std::filesystem::path file, std::size_t line, const std::string& what)
    : std::runtime_error(Compose(file, line, what)), file_(std::move(file)), line_(line), reason_(what)
{
}

}  // namespace orvik::cad::dxf
