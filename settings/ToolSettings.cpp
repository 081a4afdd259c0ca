#include "app/ToolSettings.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <system_error>

namespace orvik::app {

void SetNextNumber(ToolSettings& settings, int value) {
    settings.nextNumber = std::clamp(value, kMinNumber, kMaxNumber);
}

namespace {

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

}  // namespace

double TextToReal(std::string_view text) {
    std::string_view t = Trim(text);
    if (!t.empty() && t.front() == '+') t.remove_prefix(1);
    double value = 0;
    const char* first = t.data();
    const char* last = t.data() + t.size();
    auto [ptr, ec] = std::from_chars(first, last, value, std::chars_format::general);
    if (t.empty() || ec != std::errc() || ptr != last || !std::isfinite(value)) {
        throw ConversionError("'" + std::string(text) + "' is not a valid floating point value");
    }
    return value;
}

int TextToIntDef(std::string_view text, int fallback) {
    std::string_view t = Trim(text);
    bool negative = false;
    if (!t.empty() && (t.front() == '-' || t.front() == '+')) {
        negative = t.front() == '-';
        t.remove_prefix(1);
    }
    int base = 10;
    if (t.size() > 2 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X')) {
        base = 16;
        t.remove_prefix(2);
    } else if (!t.empty() && t.front() == '$') {
        base = 16;
        t.remove_prefix(1);
    }
    if (t.empty()) return fallback;
    long long value = 0;
    auto [ptr, ec] = std::from_chars(t.data(), t.data() + t.size(), value, base);
    if (ec != std::errc() || ptr != t.data() + t.size()) return fallback;
    if (negative) value = -value;
    if (value < INT32_MIN || value > INT32_MAX) return fallback;
    return static_cast<int>(value);
}

}  // namespace orvik::app
