/*
 * Turns ASCII DXF text into code/value tags. TagCursor walks two lines per group, can check each
 * code and value against ValueKindOf, and throws DxfError with the line. DxfText first strips a
 * byte order mark and rejects binary DXF and DWG. ForEachTag drives a checking cursor to "0 EOF"
 * and fills a TextSummary; CheckTags builds on it with a scan of the leading HEADER for $ACADVER
 * and $DWGCODEPAGE, and SplitTags copies every group out. RealValue, IntegerValue and FormatReal
 * convert the values of checked groups.
 */
#include "cad/dxf/DxfTags.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>

#include "base/Utf.h"
#include "cad/dxf/DxfError.h"

namespace orvik::cad::dxf {

ValueKind ValueKindOf(int code)
{
    // Handle codes are tested first, and any code no range lists, such as 0, 5 or 1000, is Text.
    if (code == 105 || (code >= 320 && code <= 369) || (code >= 390 && code <= 399) ||
        code == 480 || code == 481)
        return ValueKind::Handle;
    if ((code >= 10 && code <= 59) || (code >= 110 && code <= 149) || (code >= 210 && code <= 239) ||
        (code >= 460 && code <= 469) || (code >= 1010 && code <= 1059))
        return ValueKind::Real;
    if ((code >= 60 && code <= 99) || (code >= 160 && code <= 179) || (code >= 270 && code <= 299) ||
        (code >= 370 && code <= 389) || (code >= 400 && code <= 409) || (code >= 420 && code <= 429) ||
        (code >= 440 && code <= 459) || (code >= 1060 && code <= 1071))
        return ValueKind::Integer;
    return ValueKind::Text;
}

bool IsInt16Code(int code)
{
    return (code >= 60 && code <= 79) || (code >= 170 && code <= 179) || (code >= 270 && code <= 299) ||
           (code >= 370 && code <= 389) || (code >= 400 && code <= 409) || (code >= 1060 && code <= 1070);
}

namespace {

std::string_view Trim(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

bool ParseInteger(std::string_view s, std::int64_t& out)
{
    s = Trim(s);
    // from_chars takes no leading '+', so it is dropped here; the whole trimmed text must be
    // consumed, so "12abc" fails.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty()) return false;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size();
}

// A group code: digits with optional spaces around, 0 to 1071.
bool ParseGroupCode(std::string_view s, std::int64_t& out)
{
    std::size_t i = 0;
    while (i < s.size() && s[i] == ' ') ++i;
    const std::size_t first = i;
    std::int64_t v = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9' && i - first < 5) v = v * 10 + (s[i++] - '0');
    if (i == first) return false;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    if (i != s.size() || v > 1071) return false;
    out = v;
    return true;
}

bool ParseReal(std::string_view s, double& out)
{
    s = Trim(s);
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty()) return false;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    // Values that overflow, or that spell infinity or NaN, are rejected.
    return ec == std::errc() && end == s.data() + s.size() && std::isfinite(out);
}

// True for the plain decimals most reals are ("-12.5", "3"): always a finite number, known
// without converting. Other forms (exponents, spaces, long digit runs) need ParseReal.
bool IsPlainDecimal(std::string_view s)
{
    std::size_t i = !s.empty() && s[0] == '-' ? 1 : 0;
    std::size_t digits = 0;
    bool point = false;
    for (; i < s.size(); ++i) {
        const char c = s[i];
        if (c >= '0' && c <= '9') ++digits;
        else if (c == '.' && !point) point = true;
        else return false;
    }
    // With 300 digits at most, the value stays below 1e300, under the largest double, so it is
    // finite; "-", "." and "1.2.3" fail.
    return digits > 0 && digits <= 300;
}

}  // namespace

bool IsHexHandle(std::string_view s)
{
    s = Trim(s);
    if (s.empty() || s.size() > 16) return false;
    for (char c : s)
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

namespace {

void CheckValue(int code, std::string_view value, std::uint32_t valueLine, const std::filesystem::path& file)
{
    switch (ValueKindOf(code)) {
    case ValueKind::Integer: {
        std::int64_t v;
        // Some writers put an integral real where an integer belongs ("1.0"); accept that.
        double d;
        // For "1.0" the real test passes; the 9e15 bound keeps d below 2^53, where every integer
        // is exact, so IntegerValue can convert it.
        if (!ParseInteger(value, v) && !(ParseReal(value, d) && d == std::floor(d) && std::fabs(d) < 9.0e15))
            throw DxfError(file, valueLine,
                           "group code " + std::to_string(code) + " needs an integer, found \"" +
                               std::string(value.substr(0, 40)) + "\"");
        break;
    }
    case ValueKind::Real: {
        double d;
        // The quick test spares a conversion for most reals, and only other forms are parsed.
        if (!IsPlainDecimal(value) && !ParseReal(value, d))
            throw DxfError(file, valueLine,
                           "group code " + std::to_string(code) + " needs a number, found \"" +
                               std::string(value.substr(0, 40)) + "\"");
        break;
    }
    case ValueKind::Handle:
    case ValueKind::Text: break;
    }
}

// A group code as writers put it: right-aligned in three columns.
bool IsWrittenCode(std::string_view line, int code)
{
    // For example, code 8 must be "  8" and code 1001 must be "1001", while "8" or "008" fail:
    // digits are matched from the right, then every column left of them must be a space.
    const std::size_t width = code >= 1000 ? 4 : 3;
    if (line.size() != width) return false;
    std::size_t i = width;
    do {
        if (line[--i] != '0' + code % 10) return false;
        code /= 10;
    } while (code > 0);
    while (i > 0)
        if (line[--i] != ' ') return false;
    return true;
}

bool IsAscii(std::string_view s)
{
    for (char c : s)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

constexpr std::string_view kBinarySentinel{"AutoCAD Binary DXF\r\n\x1a\0", 22};

}  // namespace

TagCursor::TagCursor(std::string_view text, std::size_t offset, std::uint32_t line, const std::filesystem::path* checkedAs)
    : text_(text), pos_(offset), line_(line), file_(checkedAs)
{
}

bool TagCursor::NextLine(std::string_view& line)
{
    if (pos_ >= text_.size()) return false;
    const char* start = text_.data() + pos_;
    const void* nl = std::memchr(start, '\n', text_.size() - pos_);
    std::size_t len = nl ? static_cast<std::size_t>(static_cast<const char*>(nl) - start) : text_.size() - pos_;
    // A last line without LF leaves pos_ at the text's end, so the next call returns false; such a
    // line also clears verbatim_.
    pos_ += len + (nl ? 1 : 0);
    ++line_;
    if (!nl) verbatim_ = false;
    // CR LF ends a line, and so do several CRs before the LF: a value never ends in a CR, which
    // no writer (ours in binary form neither) could give back.
    while (len > 0 && start[len - 1] == '\r') {
        --len;
        verbatim_ = false;
    }
    // The length limit applies only in checking mode, and only after trailing CRs are stripped.
    if (file_ && len > kMaxLineLength)
        throw DxfError(*file_, line_, "line longer than " + std::to_string(kMaxLineLength) + " characters");
    line = std::string_view(start, len);
    return true;
}

bool TagCursor::Next(TagView& tag)
{
    std::string_view codeLine, valueLine;
    if (!NextLine(codeLine)) return false;
    // The code's line is kept before the value line is read, so errors and tag.line name the code
    // line while CheckValue gets the value's line.
    const std::uint32_t codeLineNo = line_;
    std::int64_t code = 0;
    if (!ParseGroupCode(codeLine, code)) {
        if (file_) throw DxfError(*file_, codeLineNo, "group code expected, found \"" + std::string(codeLine.substr(0, 40)) + "\"");
        // Unchecked, a bad code just ends the reading, which FileText::Groups takes as the
        // record's end.
        return false;
    }
    if (!NextLine(valueLine)) {
        if (file_) throw DxfError(*file_, codeLineNo, "group code " + std::to_string(code) + " has no value (odd number of lines)");
        return false;
    }
    tag.code = static_cast<int>(code);
    tag.value = valueLine;
    tag.line = codeLineNo;
    // Once cleared, verbatim_ stays false until ClearVerbatim.
    if (verbatim_ && !IsWrittenCode(codeLine, tag.code)) verbatim_ = false;
    if (file_) CheckValue(tag.code, valueLine, line_, *file_);
    return true;
}

std::string_view DxfText(std::string_view bytes, const std::filesystem::path& file)
{
    if (bytes.empty()) throw DxfError(file, 0, "empty file");
    // The binary test runs before the byte order mark is stripped, and the result is a view into
    // `bytes`, not a copy.
    if (bytes.substr(0, kBinarySentinel.size()) == kBinarySentinel)
        throw DxfError(file, 1, "binary DXF is not supported");
    if (bytes.size() >= 6 && bytes.substr(0, 4) == "AC10" && std::isdigit(static_cast<unsigned char>(bytes[4])) &&
        std::isdigit(static_cast<unsigned char>(bytes[5])))
        throw DxfError(file, 1, "this is a DWG file, not a DXF file");
    // A UTF-8 byte order mark some editors add.
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
    return bytes;
}

namespace {

// Visits every group of `text` up to and including "0 EOF", checked, until `visit` returns
// false; fills the summary's ends.
template <typename Visit>
void ForEachTag(std::string_view text, const std::filesystem::path& file, TextSummary& s, Visit&& visit)
{
    TagCursor cursor(text, 0, 0, &file);
    TagView tag;
    while (cursor.Next(tag)) {
        // visit sees each group before it is counted; a false return leaves endsWithEof true and
        // lineCount and end at 0.
        if (!visit(tag, cursor.Line())) return;
        if (tag.code == 0) {
            ++s.records;
            const std::string_view v = Trim(tag.value);
            // Any later non-zero group clears this, so it holds only when ENDSEC is the last group
            // read.
            s.endsWithEndsec = v == "ENDSEC";
            if (v == "EOF") {
                s.lineCount = cursor.Line();
                // end is the offset just past the EOF value line.
                s.end = cursor.Offset();
                return;
            }
        } else {
            s.endsWithEndsec = false;
        }
    }
    // Reached only when the text ran out before "0 EOF".
    s.endsWithEof = false;
    s.lineCount = cursor.Line();
    s.end = text.size();
}

}  // namespace

TextSummary CheckTags(std::string_view text, const std::filesystem::path& file, bool headerOnly)
{
    TextSummary s;
    // $ACADVER and $DWGCODEPAGE are looked for in a HEADER section that comes first, up to its
    // end (a stray "0 ENDSEC" followed by more variables does not end it).
    enum class Header { First, Name, Inside, AfterEndsec, Done } header = Header::First;
    std::string* wanted = nullptr;  // the variable whose value comes next
    // Example: 0 SECTION, 2 HEADER, 9 $ACADVER, 1 AC1015, 0 ENDSEC, 0 SECTION goes First, Name,
    // Inside; the 1 group fills version, ENDSEC moves to AfterEndsec and the last 0 group to Done.
    ForEachTag(text, file, s, [&](const TagView& tag, std::uint32_t valueLine) {
        switch (header) {
        case Header::First:
            header = (tag.code == 0 && Trim(tag.value) == "SECTION") ? Header::Name : Header::Done;
            break;
        case Header::Name:
            // Name looks only at the value, whatever the group's code.
            header = Trim(tag.value) == "HEADER" ? Header::Inside : Header::Done;
            break;
        case Header::AfterEndsec:
            if (tag.code != 9) {
                header = Header::Done;
                break;
            }
            header = Header::Inside;
            [[fallthrough]];
        case Header::Inside:
            // The value comes from whichever group follows the variable's 9 group, before that
            // group's own code is looked at.
            if (wanted) {
                *wanted = std::string(Trim(tag.value));
                if (wanted == &s.version) s.versionLine = valueLine;
                wanted = nullptr;
            }
            if (tag.code == 0) {
                header = Trim(tag.value) == "ENDSEC" ? Header::AfterEndsec : Header::Done;
            } else if (tag.code == 9) {
                // Names are compared untrimmed, so "$ACADVER " is not found and version keeps its
                // default.
                if (tag.value == "$ACADVER") wanted = &s.version;
                else if (tag.value == "$DWGCODEPAGE") wanted = &s.codePage;
            }
            break;
        case Header::Done: break;
        }
        // This scan runs for every group read, inside the header or not; firstNonUtf8 stays 0 when
        // none fails, as line numbers start at 1.
        if (ValueKindOf(tag.code) == ValueKind::Text && !IsAscii(tag.value)) {
            s.nonAsciiText = true;
            if (s.firstNonUtf8 == 0 && !base::IsValidUtf8(tag.value)) s.firstNonUtf8 = valueLine;
        }
        // With headerOnly, the group that turns the state to Done ends the walk before ForEachTag
        // counts it.
        return !headerOnly || header != Header::Done;
    });
    return s;
}

TagFile SplitTags(std::string_view bytes, const std::filesystem::path& file)
{
    const std::string_view text = DxfText(bytes, file);
    TagFile file_;
    TextSummary s;
    // Every value is copied, so the TagFile outlives `bytes`, and lines holds each group's code
    // line.
    ForEachTag(text, file, s, [&](const TagView& tag, std::uint32_t) {
        file_.tags.push_back(Tag{tag.code, std::string(tag.value)});
        file_.lines.push_back(tag.line);
        return true;
    });
    file_.endsWithEof = s.endsWithEof;
    file_.lineCount = s.lineCount;
    return file_;
}

double RealValue(std::string_view value)
{
    double d = 0;
    ParseReal(value, d);
    return d;
}

std::int64_t IntegerValue(std::string_view value)
{
    std::int64_t v = 0;
    if (!ParseInteger(value, v)) {
        double d = 0;
        ParseReal(value, d);
        // A checked integral real such as "1.0" gives 1; any fraction is cut toward zero, and
        // magnitudes of 9e15 or more give 0.
        v = std::fabs(d) < 9.0e15 ? static_cast<std::int64_t>(d) : 0;
    }
    return v;
}

std::string FormatReal(double value)
{
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    std::string s(buf, end);
    // to_chars gives the shortest text that reads back, so 3.0 becomes "3" and gets ".0", while
    // "1e+20" and "nan" already hold one of these characters and stay as they are.
    if (s.find_first_of(".eEn") == std::string::npos) s += ".0";
    return s;
}

}  // namespace orvik::cad::dxf
