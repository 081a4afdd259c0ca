// Group-code/value pairs of an ASCII DXF file: splitting a file into tags with strict checks,
// and the value type every group code carries.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace orvik::cad::dxf {

// One group code and its value as text. `line` is the file line of the group code (0 for tags
// made in memory); it is not part of a tag's identity.
struct FileTag {
    int code = 0;
    std::string value;
    std::uint32_t line = 0;

    friend bool operator==(const FileTag& a, const FileTag& b) { return a.code == b.code && a.value == b.value; }
};

using FileTags = std::vector<FileTag>;

enum class ValueKind { Text, Integer, Real, Handle };

ValueKind ValueKindOf(int code);

// Longest line accepted; longer lines mean the file is not DXF text (or is damaged).
inline constexpr std::size_t kMaxLineLength = 65536;

// Splits the bytes of an ASCII DXF file into tags up to and including "0 EOF". Values stay in
// the file's encoding. Numbers are checked against their group code. Throws DxfError naming
// `file` and the line on binary DXF, DWG, empty or truncated input, overlong lines, a group code
// without value, non-numeric group codes or values.
FileTags SplitTags(std::string_view bytes, const std::filesystem::path& file);

// True for 1 to 16 hexadecimal digits (spaces around allowed).
bool IsHexHandle(std::string_view s);

// Parses numeric values already checked by SplitTags.
double RealValue(std::string_view value);
std::int64_t IntegerValue(std::string_view value);

// Formats a real the way DXF writers do: shortest text that reads back to the same double.
std::string FormatReal(double value);

}  // namespace orvik::cad::dxf
