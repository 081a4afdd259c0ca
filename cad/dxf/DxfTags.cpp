#include "cad/dxf/DxfTags.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>

#include "cad/dxf/DxfError.h"

namespace orvik::cad::dxf {

ValueKind ValueKindOf(int code)
{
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
    return ec == std::errc() && end == s.data() + s.size() && std::isfinite(out);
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

void CheckValue(const Tag& tag, std::uint32_t valueLine, const std::filesystem::path& file)
{
    switch (ValueKindOf(tag.code)) {
    case ValueKind::Integer: {
        std::int64_t v;
        // Some writers put an integral real where an integer belongs ("1.0"); accept that.
        double d;
        if (!ParseInteger(tag.value, v) && !(ParseReal(tag.value, d) && d == std::floor(d) && std::fabs(d) < 9.0e15))
            throw DxfError(file, valueLine,
                           "group code " + std::to_string(tag.code) + " needs an integer, found \"" +
                               tag.value.substr(0, 40) + "\"");
        break;
    }
    case ValueKind::Real: {
        double d;
        if (!ParseReal(tag.value, d))
            throw DxfError(file, valueLine,
                           "group code " + std::to_string(tag.code) + " needs a number, found \"" +
                               tag.value.substr(0, 40) + "\"");
        break;
    }
    case ValueKind::Handle:
    case ValueKind::Text: break;
    }
}

constexpr std::string_view kBinarySentinel{"AutoCAD Binary DXF\r\n\x1a\0", 22};

}  // namespace

TagFile SplitTags(std::string_view bytes, const std::filesystem::path& file)
{
    if (bytes.empty()) throw DxfError(file, 0, "empty file");
    if (bytes.substr(0, kBinarySentinel.size()) == kBinarySentinel)
        throw DxfError(file, 1, "binary DXF is not supported");
    if (bytes.size() >= 6 && bytes.substr(0, 4) == "AC10" && std::isdigit(static_cast<unsigned char>(bytes[4])) &&
        std::isdigit(static_cast<unsigned char>(bytes[5])))
        throw DxfError(file, 1, "this is a DWG file, not a DXF file");
    // A UTF-8 byte order mark some editors add.
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);

    TagFile file_;
    const auto pairs = static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n')) / 2 + 1;
    file_.tags.reserve(pairs);
    file_.lines.reserve(pairs);
    std::size_t pos = 0;
    std::uint32_t lineNo = 0;
    auto nextLine = [&](std::string_view& line) {
        if (pos >= bytes.size()) return false;
        const char* start = bytes.data() + pos;
        const void* nl = std::memchr(start, '\n', bytes.size() - pos);
        std::size_t len = nl ? static_cast<std::size_t>(static_cast<const char*>(nl) - start) : bytes.size() - pos;
        pos += len + (nl ? 1 : 0);
        ++lineNo;
        if (len > 0 && start[len - 1] == '\r') --len;
        if (len > kMaxLineLength)
            throw DxfError(file, lineNo, "line longer than " + std::to_string(kMaxLineLength) + " characters");
        line = std::string_view(start, len);
        return true;
    };

    std::string_view codeLine, valueLine;
    while (nextLine(codeLine)) {
        const std::uint32_t codeLineNo = lineNo;
        std::int64_t code;
        if (!ParseGroupCode(codeLine, code))
            throw DxfError(file, codeLineNo, "group code expected, found \"" + std::string(codeLine.substr(0, 40)) + "\"");
        if (!nextLine(valueLine))
            throw DxfError(file, codeLineNo, "group code " + std::to_string(code) + " has no value (odd number of lines)");
        file_.tags.push_back(Tag{static_cast<int>(code), std::string(valueLine)});
        file_.lines.push_back(codeLineNo);
        const Tag& tag = file_.tags.back();
        CheckValue(tag, lineNo, file);
        if (tag.code == 0 && Trim(tag.value) == "EOF") {
            file_.lineCount = lineNo;
            return file_;
        }
    }
    file_.endsWithEof = false;
    file_.lineCount = lineNo;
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
        v = std::fabs(d) < 9.0e15 ? static_cast<std::int64_t>(d) : 0;
    }
    return v;
}

std::string FormatReal(double value)
{
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    std::string s(buf, end);
    if (s.find_first_of(".eEn") == std::string::npos) s += ".0";
    return s;
}

}  // namespace orvik::cad::dxf
