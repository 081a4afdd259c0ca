// Binary DXF: the groups of a DXF text file with each group code and value in binary form, after
// a 22-byte sentinel. Old (R12) files give a group code one byte (255 escapes a two-byte code),
// later ones two bytes, little-endian. A binary file is read by turning it into the same groups
// as text (DxfLoad.cpp); a drawing read from one is written as text and turned back, so that a group written
// unchanged gets back its original bytes.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cad/Drawing.h"

namespace orvik::cad::dxf {

// True when the bytes start with the binary sentinel.
bool IsBinaryDxf(std::string_view bytes);

struct BinaryAsText {
    std::string text;                  // "code\nvalue\n" per group, up to and including "0 EOF"
    std::vector<std::size_t> offsets;  // byte offset of each group in the binary file
    int codeBytes = 2;                 // 1: one-byte group codes (R12 style), 2: two-byte
};

// Binary DXF → the same groups as DXF text: strings as they are (in the file's encoding), reals
// as the shortest text that reads back to the same double, binary chunks in hexadecimal. Throws
// DxfError naming `file` and the byte offset on a value cut off by the end of the file, a string
// without its terminating zero or with a line break, a chunk longer than the rest of the file, a
// group code without a known value type or a real that is not finite.
BinaryAsText BinaryToText(std::string_view bytes, const std::filesystem::path& file);

// DXF text → binary DXF with group codes of `codeBytes` bytes (1 or 2). Throws DxfError (no file
// name, the text's line) on a value that does not fit its group code's binary type.
std::string TextToBinary(std::string_view text, int codeBytes);

// The byte offset in the binary file of the group a line of its converted text belongs to
// (every group is two lines); the file's size past the last group.
std::size_t OffsetOfLine(const BinaryAsText& groups, std::size_t line, std::size_t fileSize);

// A reader's "(line N)" in `text` as "(byte X)": the lines are the converted text's, not the file's.
std::string WithOffsets(const std::string& text, const BinaryAsText& groups, std::size_t fileSize);

// The group code width of a drawing read from a binary file; nothing for one read from text.
std::optional<int> BinaryCodeBytes(const Drawing& drawing);

}  // namespace orvik::cad::dxf
