/*
 * Converts binary DXF to the line-based text form and back. BinaryReader walks the bytes after the
 * sentinel, looks up each group code's value type through BinaryTypeOf, appends "code\nvalue\n"
 * and records each group's byte offset. WithOffsets later uses those offsets to turn a text
 * reader's line numbers into byte positions. BinaryWriter parses code and value line pairs and
 * writes them with the same type table, using one- or two-byte codes as asked. Both throw DxfError
 * at the first group that does not fit.
 */
#include "cad/dxf/DxfBinary.h"

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "cad/dxf/DxfError.h"
#include "cad/dxf/DxfLayout.h"
#include "cad/dxf/DxfTags.h"

namespace orvik::cad::dxf {

namespace {

// The explicit length of 22 keeps the trailing zero byte, which construction from a plain C string
// would stop before.
constexpr std::string_view kSentinel{"AutoCAD Binary DXF\r\n\x1a\0", 22};

// How a group code's value is stored in binary DXF.
enum class BinaryType { String, Bool, Int16, Int32, Int64, Double, Chunk, Unknown };

// An inclusive range of group codes that share one binary value type: {60, 79, Int16} covers codes
// 60 through 79.
struct CodeRange {
    int first, last;
    BinaryType type;
};

// The value type of every group code a DXF file may carry; codes outside these ranges have none.
constexpr CodeRange kCodeRanges[] = {
    {0, 9, BinaryType::String},        {10, 59, BinaryType::Double},      {60, 79, BinaryType::Int16},
    {90, 99, BinaryType::Int32},       {100, 109, BinaryType::String},    {110, 149, BinaryType::Double},
    {160, 169, BinaryType::Int64},     {170, 179, BinaryType::Int16},     {210, 239, BinaryType::Double},
    {270, 289, BinaryType::Int16},     {290, 299, BinaryType::Bool},      {300, 309, BinaryType::String},
    {310, 319, BinaryType::Chunk},     {320, 369, BinaryType::String},    {370, 389, BinaryType::Int16},
    {390, 399, BinaryType::String},    {400, 409, BinaryType::Int16},     {410, 419, BinaryType::String},
    {420, 429, BinaryType::Int32},     {430, 439, BinaryType::String},    {440, 459, BinaryType::Int32},
    {460, 469, BinaryType::Double},    {470, 481, BinaryType::String},    {999, 999, BinaryType::String},
    {1000, 1003, BinaryType::String},  {1004, 1004, BinaryType::Chunk},   {1005, 1009, BinaryType::String},
    {1010, 1059, BinaryType::Double},  {1060, 1070, BinaryType::Int16},   {1071, 1071, BinaryType::Int32},
};

// Gives Unknown for negative codes, codes past 1071 and codes in gaps between ranges, such as
// 80–89. Reader and writer both reject these.
BinaryType BinaryTypeOf(int code)
{
    // One look-up per group instead of a search through the ranges.
    static const std::array<BinaryType, 1072> types = [] {
        // Codes without a range stay Unknown. The size 1072 is one past the highest listed code,
        // 1071.
        std::array<BinaryType, 1072> t;
        t.fill(BinaryType::Unknown);
        for (const CodeRange& r : kCodeRanges)
            for (int c = r.first; c <= r.last; ++c) t[static_cast<std::size_t>(c)] = r.type;
        return t;
    }();
    return code >= 0 && code < static_cast<int>(types.size()) ? types[static_cast<std::size_t>(code)] : BinaryType::Unknown;
}

// Byte width of a fixed-size type. It is 0 for string, chunk and unknown, whose length comes from
// the data, so callers use it only for the other types.
std::size_t WidthOf(BinaryType type)
{
    switch (type) {
    case BinaryType::Bool: return 1;
    case BinaryType::Int16: return 2;
    case BinaryType::Int32: return 4;
    case BinaryType::Int64:
    case BinaryType::Double: return 8;
    case BinaryType::String:
    case BinaryType::Chunk:
    case BinaryType::Unknown: break;
    }
    return 0;
}

// Wording for error texts, with the article included so it reads after "is not" or "the value of".
const char* NameOf(BinaryType type)
{
    switch (type) {
    case BinaryType::Bool: return "a one-byte flag";
    case BinaryType::Int16: return "a 16-bit integer";
    case BinaryType::Int32: return "a 32-bit integer";
    case BinaryType::Int64: return "a 64-bit integer";
    case BinaryType::Double: return "a real";
    case BinaryType::String: return "a string";
    case BinaryType::Chunk: return "a binary chunk";
    case BinaryType::Unknown: break;
    }
    return "an unknown type";
}

// Little-endian unsigned value of `n` bytes.
std::uint64_t LittleEndian(const char* p, std::size_t n)
{
    std::uint64_t v = 0;
    // Builds the value from the last byte down: bytes 34 12 with n = 2 give 0x1234.
    for (std::size_t i = n; i-- > 0;) v = (v << 8) | static_cast<unsigned char>(p[i]);
    return v;
}

void PutLittleEndian(std::string& out, std::uint64_t v, std::size_t n)
{
    // Writes the lowest byte first, the inverse of LittleEndian: 1000 with n = 2 gives E8 03.
    for (std::size_t i = 0; i < n; ++i, v >>= 8) out += static_cast<char>(v & 0xFF);
}

template <typename T>
void AppendNumber(std::string& out, T v)
{
    // 24 bytes hold any 64-bit integer in decimal, which takes at most 20 digits plus a sign. Only
    // integers are passed here.
    char buf[24];
    out.append(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
}

// Reads the groups after the sentinel, each checked against the bytes that are left.
class BinaryReader {
public:
    BinaryReader(std::string_view bytes, const std::filesystem::path& file) : bytes_(bytes), file_(file) {}

    BinaryAsText Read()
    {
        if (!IsBinaryDxf(bytes_)) Fail("not a binary DXF file");
        pos_ = start_ = kSentinel.size();
        // The first group is "0 SECTION": a two-byte code 0 starts with two zero bytes, a one-byte
        // code 0 is followed by the string's first letter.
        Need(2, [] { return "the first group code"; });
        // The width found for this first code is used for every group in the file.
        out_.codeBytes = bytes_[pos_ + 1] == '\0' ? 2 : 1;
        out_.text.reserve(bytes_.size() * 2);
        while (pos_ < bytes_.size()) {
            start_ = pos_;
            const int code = ReadCode();
            out_.offsets.push_back(start_);
            AppendNumber(out_.text, code);
            out_.text += '\n';
            const std::size_t valueStart = out_.text.size();
            ReadValue(code);
            out_.text += '\n';
            // Stops after "0 EOF" and ignores any bytes that follow. A file without it is read to
            // its end, and the text then has no EOF group.
            if (code == 0 && std::string_view(out_.text).substr(valueStart) == "EOF\n") break;
        }
        return std::move(out_);
    }

private:
    [[noreturn]] void Fail(const std::string& what) const
    {
        throw DxfError(file_, 0, "at byte " + std::to_string(start_) + ": " + what);
    }

    // Requires `n` more bytes; `what` names them (called only to word the error).
    template <typename What>
    void Need(std::size_t n, What what) const
    {
        // pos_ never passes the end, so the subtraction cannot wrap. `what` is a callable so that
        // the message is built only on failure.
        if (bytes_.size() - pos_ < n)
            Fail(std::string(what()) + " needs " + std::to_string(n) + " bytes, the file ends after " +
                 std::to_string(bytes_.size() - pos_) + " (truncated)");
    }

    static std::string Group(int code) { return "group code " + std::to_string(code); }

    int ReadCode()
    {
        std::size_t width = static_cast<std::size_t>(out_.codeBytes);
        if (width == 1) {
            Need(1, [] { return "a group code"; });
            // In one-byte mode any byte other than 255 is the code itself: 0A is code 10.
            if (static_cast<unsigned char>(bytes_[pos_]) != 255) return static_cast<unsigned char>(bytes_[pos_++]);
            ++pos_;  // 255 escapes a two-byte code
            width = 2;
        }
        Need(width, [] { return "a group code"; });
        // Example: in one-byte mode FF E8 03 is the escape followed by E8 03, giving code 1000.
        const auto code = static_cast<int>(LittleEndian(bytes_.data() + pos_, width));
        pos_ += width;
        return code;
    }

    void ReadValue(int code)
    {
        const BinaryType type = BinaryTypeOf(code);
        switch (type) {
        // Fail does not return, so this case never falls into the next.
        case BinaryType::Unknown: Fail(Group(code) + " has no known value type");
        case BinaryType::String: {
            const char* begin = bytes_.data() + pos_;
            // The search runs to the end of the file, so a missing terminator shows up as
            // truncation.
            const void* zero = std::memchr(begin, '\0', bytes_.size() - pos_);
            if (!zero) Fail("the string of " + Group(code) + " has no terminating zero byte (truncated)");
            const std::string_view s(begin, static_cast<std::size_t>(static_cast<const char*>(zero) - begin));
            // A carriage return inside stays in the value, as the text reader keeps it; a line feed,
            // or a carriage return at the end, would change the text's lines.
            if (s.find('\n') != std::string_view::npos || s.ends_with('\r'))
                Fail("the string of " + Group(code) + " has a line break");
            out_.text += s;
            pos_ += s.size() + 1;
            return;
        }
        case BinaryType::Chunk: {
            Need(1, [&] { return "the length of " + Group(code); });
            // A chunk is one length byte (0 to 255) followed by that many bytes, written as
            // uppercase hex: bytes 0A FF give "0AFF".
            const std::size_t length = static_cast<unsigned char>(bytes_[pos_++]);
            Need(length, [&] { return "the binary chunk of " + Group(code); });
            static constexpr char kHex[] = "0123456789ABCDEF";
            for (std::size_t i = 0; i < length; ++i) {
                const auto b = static_cast<unsigned char>(bytes_[pos_ + i]);
                out_.text += kHex[b >> 4];
                out_.text += kHex[b & 15];
            }
            pos_ += length;
            return;
        }
        default: break;
        }
        const std::size_t width = WidthOf(type);
        Need(width, [&] { return "the value of " + Group(code) + ", " + NameOf(type) + ","; });
        const std::uint64_t raw = LittleEndian(bytes_.data() + pos_, width);
        pos_ += width;
        switch (type) {
        // A flag prints as its unsigned byte, 0 to 255.
        case BinaryType::Bool: AppendNumber(out_.text, raw); break;
        // The casts restore the sign: raw 0xFFFF read as Int16 prints -1.
        case BinaryType::Int16: AppendNumber(out_.text, static_cast<std::int16_t>(raw)); break;
        case BinaryType::Int32: AppendNumber(out_.text, static_cast<std::int32_t>(raw)); break;
        case BinaryType::Int64: AppendNumber(out_.text, static_cast<std::int64_t>(raw)); break;
        default: {
            const double d = std::bit_cast<double>(raw);
            // The writer's RealOf refuses non-finite reals, so such a value could not be written
            // back.
            if (!std::isfinite(d)) Fail("the real of " + Group(code) + " is not a finite number");
            out_.text += FormatReal(d);
        }
        }
    }

    std::string_view bytes_;
    // A reference, so the path must outlive the reader, as it does inside BinaryToText.
    const std::filesystem::path& file_;
    std::size_t pos_ = 0;
    std::size_t start_ = 0;  // where the group being read starts
    BinaryAsText out_;
};

// Trims spaces and tabs only, at both ends.
std::string_view Blank(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// A number as DXF text writes it: blanks around and a leading '+' allowed.
template <typename T>
std::optional<T> NumberOf(std::string_view text)
{
    std::string_view s = Blank(text);
    // from_chars takes no leading '+', so it is dropped first. Trailing text or an out-of-range
    // value gives nothing.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    T v{};
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return v;
}

std::optional<double> RealOf(std::string_view text)
{
    const std::optional<double> d = NumberOf<double>(text);
    // from_chars also reads "inf" and "nan"; those are refused here.
    return d && std::isfinite(*d) ? d : std::nullopt;
}

// An integer, or an integral real where a writer put one ("1.0").
std::optional<std::int64_t> IntegerOf(std::string_view text)
{
    if (const auto v = NumberOf<std::int64_t>(text)) return v;
    const std::optional<double> d = RealOf(text);
    // Takes only an integral real below 9.0e15 in magnitude, which is under 2^53, so the
    // conversion to int64 is exact: "3.0" gives 3, and "3.5" gives nothing.
    if (!d || *d != std::floor(*d) || std::fabs(*d) >= 9.0e15) return std::nullopt;
    return static_cast<std::int64_t>(*d);
}

// Writes the groups of DXF text in binary form.
class BinaryWriter {
public:
    BinaryWriter(std::string_view text, int codeBytes) : text_(text), codeBytes_(codeBytes) {}

    std::string Write()
    {
        out_.reserve(text_.size());
        out_ += kSentinel;
        std::string_view codeLine, value;
        while (NextLine(codeLine)) {
            // An error in the code line reports that line; value errors, through BadValue, report
            // the value's line.
            const std::size_t codeLineNo = line_;
            const std::string_view digits = Blank(codeLine);
            int code = -1;
            const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), code);
            // from_chars for int accepts a leading '-', so negative codes are caught by the range
            // check. Codes above 0xFFFF cannot fit two bytes. At most 40 characters of a bad line
            // are quoted.
            if (ec != std::errc() || end != digits.data() + digits.size() || code < 0 || code > 0xFFFF)
                Fail(codeLineNo, "group code expected, found \"" + std::string(codeLine.substr(0, 40)) + "\"");
            if (!NextLine(value)) Fail(codeLineNo, "group code " + std::to_string(code) + " has no value");
            PutCode(code);
            PutValue(code, value);
        }
        return std::move(out_);
    }

private:
    [[noreturn]] void Fail(std::size_t line, const std::string& what) const
    {
        // Carries no path, since TextToBinary has none. Lines count from 1.
        throw DxfError({}, line, "cannot write binary DXF: " + what);
    }

    bool NextLine(std::string_view& line)
    {
        if (pos_ >= text_.size()) return false;
        const std::size_t nl = text_.find('\n', pos_);
        const std::size_t end = nl == std::string_view::npos ? text_.size() : nl;
        line = text_.substr(pos_, end - pos_);
        // The '\r' of a CRLF ending is dropped, so both line endings are accepted.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // After a last line without '\n', pos_ lands one past the size, which the check above
        // treats as the end. A text ending in '\n' gives no extra empty line.
        pos_ = end + 1;
        ++line_;
        return true;
    }

    void PutCode(int code)
    {
        // Codes 0 to 254 fit one byte. Code 255 must itself be escaped, since 255 is the escape
        // mark.
        if (codeBytes_ == 1 && code < 255) {
            out_ += static_cast<char>(code);
            return;
        }
        if (codeBytes_ == 1) out_ += static_cast<char>(255);
        // Two-byte mode, or an escaped code: 1000 gives E8 03, preceded by FF in one-byte mode.
        PutLittleEndian(out_, static_cast<std::uint64_t>(code), 2);
    }

    [[noreturn]] void BadValue(int code, std::string_view value, const std::string& why) const
    {
        // line_ is the value's line, read just before the call.
        Fail(line_, "group code " + std::to_string(code) + " value \"" + std::string(value.substr(0, 40)) + "\" " + why);
    }

    void PutValue(int code, std::string_view value)
    {
        const BinaryType type = BinaryTypeOf(code);
        switch (type) {
        case BinaryType::Unknown: BadValue(code, value, "has no known binary type");
        case BinaryType::String:
            // A zero byte would end the string early when it is read back.
            if (value.find('\0') != std::string_view::npos) BadValue(code, value, "has a zero byte");
            out_ += value;
            out_ += '\0';
            return;
        case BinaryType::Chunk: {
            const std::string_view hex = Blank(value);
            // The length travels in one byte, hence at most 255 bytes, or 510 hex digits.
            if (hex.size() % 2 != 0 || hex.size() / 2 > 255)
                BadValue(code, value, "is not a binary chunk of up to 255 bytes");
            out_ += static_cast<char>(hex.size() / 2);
            for (std::size_t i = 0; i < hex.size(); i += 2) {
                unsigned byte = 0;
                // Base 16 accepts either case: "0aff" writes length 2, then bytes 0A FF.
                const auto [end, ec] = std::from_chars(hex.data() + i, hex.data() + i + 2, byte, 16);
                if (ec != std::errc() || end != hex.data() + i + 2) BadValue(code, value, "is not hexadecimal");
                out_ += static_cast<char>(byte);
            }
            return;
        }
        case BinaryType::Double: {
            const std::optional<double> d = RealOf(value);
            if (!d) BadValue(code, value, "is not a real");
            // The double's bits go out little-endian, matching the reader's LittleEndian and
            // bit_cast.
            PutLittleEndian(out_, std::bit_cast<std::uint64_t>(*d), 8);
            return;
        }
        case BinaryType::Bool:
        case BinaryType::Int16:
        case BinaryType::Int32:
        case BinaryType::Int64: break;
        }
        const std::optional<std::int64_t> v = IntegerOf(value);
        const std::size_t width = WidthOf(type);
        // The range comes from the width: Int16 gives -32768 to 32767, Int32 gives -2^31 to
        // 2^31-1, and Int64 the full int64 range. A flag is 0 to 255.
        const std::int64_t low = type == BinaryType::Bool ? 0 : width == 8 ? std::numeric_limits<std::int64_t>::min() : -(std::int64_t{1} << (width * 8 - 1));
        const std::int64_t high = type == BinaryType::Bool ? 255 : width == 8 ? std::numeric_limits<std::int64_t>::max() : (std::int64_t{1} << (width * 8 - 1)) - 1;
        if (!v || *v < low || *v > high) BadValue(code, value, std::string("is not ") + NameOf(type));
        // Negative values keep their two's-complement low bytes: -1 as Int16 gives FF FF.
        PutLittleEndian(out_, static_cast<std::uint64_t>(*v), width);
    }

    std::string_view text_;
    int codeBytes_;
    std::size_t pos_ = 0;
    std::size_t line_ = 0;
    std::string out_;
};

}  // namespace

// substr clamps, so input shorter than 22 bytes simply compares unequal.
bool IsBinaryDxf(std::string_view bytes) { return bytes.substr(0, kSentinel.size()) == kSentinel; }

BinaryAsText BinaryToText(std::string_view bytes, const std::filesystem::path& file)
{
    return BinaryReader(bytes, file).Read();
}

std::string TextToBinary(std::string_view text, int codeBytes) { return BinaryWriter(text, codeBytes).Write(); }

std::size_t OffsetOfLine(const BinaryAsText& groups, std::size_t line, std::size_t fileSize)
{
    const std::size_t group = (line - 1) / 2;
    return group < groups.offsets.size() ? groups.offsets[group] : fileSize;
}

std::string WithOffsets(const std::string& text, const BinaryAsText& groups, std::size_t fileSize)
{
    static constexpr std::string_view kLine = "(line ";
    std::string out;
    std::size_t from = 0;
    // Text between markers is copied unchanged. A "(line " not followed by digits and ')' is
    // copied as it stands, and the scan resumes after it.
    for (std::size_t at; (at = text.find(kLine, from)) != std::string::npos;) {
        std::size_t line = 0;
        const char* digits = text.data() + at + kLine.size();
        const auto [end, ec] = std::from_chars(digits, text.data() + text.size(), line);
        out.append(text, from, at - from);
        if (ec != std::errc() || line == 0 || end == text.data() + text.size() || *end != ')') {
            out += kLine;
            from = at + kLine.size();
            continue;
        }
        out += "(byte " + std::to_string(OffsetOfLine(groups, line, fileSize)) + ")";
        from = static_cast<std::size_t>(end - text.data()) + 1;
    }
    return out.append(text, from);
}

std::optional<int> BinaryCodeBytes(const Drawing& drawing)
{
    const auto it = drawing.passthrough.find(layout::kBinary);
    if (it == drawing.passthrough.end() || it->second.empty()) return std::nullopt;
    // Only the first entry counts: the value "1" gives 1, and any other value gives 2.
    return it->second.front().value == "1" ? 1 : 2;
}

}  // namespace orvik::cad::dxf
