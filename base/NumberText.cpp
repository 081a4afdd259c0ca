/*
 * Converts between numbers and text with the <charconv> routines, which ignore the locale.
 * ParseReal and TextToInt do the strict parsing, TextToReal and TextToIntDef wrap them with blank
 * trimming and an error or a fallback, and RoundedToDecimals reads FixedText's own output back.
 */
#include "base/NumberText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>

#include "base/Text.h"

namespace orvik::base {

std::optional<double> ParseReal(std::string_view text) {
    // from_chars takes no leading '+', so one is stripped by hand; a second one left in front, as
    // in "++1", is refused.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty() || text.front() == '+') return std::nullopt;
    double value = 0;
    const char* last = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), last, value, std::chars_format::general);
    // Overflow gives result_out_of_range, and "inf" or "nan", which from_chars accepts, fail the
    // finiteness test.
    if (ec != std::errc() || ptr != last || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::string RealToText(double value) {
    char buffer[32];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, end) : std::string("nan");
}

std::string FixedText(double value, int decimals) {
    // The largest double has 309 integer digits.
    char buffer[310 + 1 + 100 + 1];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed,
                                         std::clamp(decimals, 0, 100));
    return ec == std::errc() ? std::string(buffer, end) : std::string("nan");
}

double RoundedToDecimals(double value, int decimals) {
    if (!std::isfinite(value)) return value;
    const std::string text = FixedText(value, decimals);
    // Stays value if the text does not parse. Example: 2.675 is stored just below 2.675, so
    // (2.675, 2) gives the text "2.67" and the result 2.67.
    double rounded = value;
    std::from_chars(text.data(), text.data() + text.size(), rounded);
    return rounded;
}

double TextToReal(std::string_view text) {
    const std::optional<double> value = ParseReal(TrimBlanks(text));
    if (!value) throw ConversionError("'" + std::string(text) + "' is not a valid floating point value");
    return *value;
}

std::optional<int> TextToInt(std::string_view text) {
    std::string_view t = TrimBlanks(text);
    bool negative = false;
    if (!t.empty() && (t.front() == '-' || t.front() == '+')) {
        negative = t.front() == '-';
        t.remove_prefix(1);
    }
    int base = 10;
    // The size test keeps "0x" alone decimal, where it fails at the 'x'; "$FF" and "0xff" both
    // give 255.
    if (t.size() > 2 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X')) {
        base = 16;
        t.remove_prefix(2);
    } else if (!t.empty() && t.front() == '$') {
        base = 16;
        t.remove_prefix(1);
    }
    if (t.empty()) return std::nullopt;
    long long value = 0;
    auto [ptr, ec] = std::from_chars(t.data(), t.data() + t.size(), value, base);
    if (ec != std::errc() || ptr != t.data() + t.size()) return std::nullopt;
    if (negative) value = -value;
    // The range check comes after negation, so "-2147483648" reads 2147483648 and ends as
    // INT32_MIN.
    if (value < INT32_MIN || value > INT32_MAX) return std::nullopt;
    return static_cast<int>(value);
}

int TextToIntDef(std::string_view text, int fallback) { return TextToInt(text).value_or(fallback); }

}  // namespace orvik::base
