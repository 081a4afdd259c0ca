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

// One group as read: its code, its value's bytes and the line of its code. The value points
// into the file's bytes (or into a decoded copy the reader keeps while it needs it).
struct TagView {
    int code = 0;
    std::string_view value;
    std::uint32_t line = 0;
};

// Reads the groups of an ASCII DXF text one by one, from a byte offset. With a file name it
// checks what CheckTags checks (group codes, numbers against their codes, line lengths) and
// throws DxfError; without one it reads text already checked.
class TagCursor {
public:
    TagCursor(std::string_view text, std::size_t offset, std::uint32_t line,
              const std::filesystem::path* checkedAs = nullptr);

    // The next group; false at the end of the text.
    bool Next(TagView& tag);
    std::size_t Offset() const { return pos_; }   // where the next group's code line starts
    std::uint32_t Line() const { return line_; }  // lines read so far
    // False once a line read since the last ClearVerbatim differs from what a writer writes
    // for the same group: a code not right-aligned in three columns, a carriage return.
    bool Verbatim() const { return verbatim_; }
    void ClearVerbatim() { verbatim_ = true; }

private:
    bool NextLine(std::string_view& line);

    std::string_view text_;
    std::size_t pos_;
    std::uint32_t line_;
    const std::filesystem::path* file_;
    bool verbatim_ = true;
};

// The text of ASCII DXF bytes: without a UTF-8 byte order mark. Throws DxfError naming `file`
// on empty input, binary DXF and DWG.
std::string_view DxfText(std::string_view bytes, const std::filesystem::path& file);

// What a first reading of a whole text finds out, checking every group on the way.
struct TextSummary {
    bool endsWithEof = true;       // false: the bytes ran out before "0 EOF"
    bool endsWithEndsec = false;   // the last group read is "0 ENDSEC"
    std::uint32_t lineCount = 0;
    std::size_t end = 0;           // offset after "0 EOF" (or the text's size)
    std::size_t records = 0;       // 0 groups
    std::string version = "AC1009";  // $ACADVER and $DWGCODEPAGE of a leading HEADER section
    std::string codePage;
    std::uint32_t versionLine = 0; // line of $ACADVER's value
    bool nonAsciiText = false;     // some text value has a byte above 127
    std::uint32_t firstNonUtf8 = 0;  // value line of the first text value that is not UTF-8
};

// Reads `text` (from DxfText) up to and including "0 EOF" with every check of SplitTags. With
// `headerOnly`, stops after a leading HEADER section: the version and code page are what it gives.
TextSummary CheckTags(std::string_view text, const std::filesystem::path& file, bool headerOnly = false);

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
