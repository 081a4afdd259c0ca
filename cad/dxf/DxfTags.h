// Group-code/value pairs of an ASCII DXF file: splitting a file into tags with strict checks,
// and the value type every group code carries.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "cad/Drawing.h"

namespace orvik::cad::dxf {

// The groups of a file and the line of each group code.
struct TagFile {
    Tags tags;
    std::vector<std::uint32_t> lines;
    bool endsWithEof = true;  // false: the bytes ran out before "0 EOF"
    std::uint32_t lineCount = 0;
};

enum class ValueKind { Text, Integer, Real, Handle };

ValueKind ValueKindOf(int code);

// True for the integer groups of 16 bits or less (60-79, 170-179, 270-299, 370-389, 400-409,
// 1060-1070): the host hands their values to automation as 16-bit integers.
bool IsInt16Code(int code);

// Longest line accepted; longer lines mean the file is not DXF text (or is damaged).
inline constexpr std::size_t kMaxLineLength = 65536;

// Splits the bytes of an ASCII DXF file into tags up to and including "0 EOF". Values stay in
// the file's encoding. Numbers are checked against their group code. Throws DxfError naming
// `file` and the line on binary DXF, DWG, empty input, overlong lines, a group code without value,
// non-numeric group codes or values. Input that ends without "0 EOF" after a whole tag is
// returned with endsWithEof false: the reader decides whether what is there is whole.
TagFile SplitTags(std::string_view bytes, const std::filesystem::path& file);

// True for 1 to 16 hexadecimal digits (spaces around allowed).
bool IsHexHandle(std::string_view s);

// Parses numeric values already checked by SplitTags.
double RealValue(std::string_view value);
std::int64_t IntegerValue(std::string_view value);

// Formats a real the way DXF writers do: shortest text that reads back to the same double.
std::string FormatReal(double value);

}  // namespace orvik::cad::dxf
