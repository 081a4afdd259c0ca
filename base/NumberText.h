// Numbers as text, independent of the process locale (a window toolkit may set one with a
// decimal comma): '.' is always the separator.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace orvik::base {

// A text that is not a number.
class ConversionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Converts a decimal text as the platform's float conversion does: surrounding blanks allowed,
// "." as separator, exponent allowed. Anything else (empty, trailing garbage, "nan", out of
// range) raises ConversionError naming the text.
double TextToReal(std::string_view text);

// Integer text as the platform's integer conversion reads it: decimal or "0x" / "$"
// hexadecimal, within 32 bits. Nothing (or fallback) when the text is not such an integer.
std::optional<int> TextToInt(std::string_view text);
int TextToIntDef(std::string_view text, int fallback);

// The whole text as a finite real ("1.5", "-2e3", "+4"; no blanks); nothing otherwise.
std::optional<double> ParseReal(std::string_view text);

// The shortest text that reads back as the same double ("0.1", "1e+20").
std::string RealToText(double value);

// value in fixed notation with exactly `decimals` decimals (0 to 100), correctly rounded from
// its binary value: "3.14" for (3.14159, 2), "-0.00" for (-0.001, 2), "inf" and "nan" as such.
std::string FixedText(double value, int decimals);

// The double nearest to FixedText(value, decimals): value rounded to that many decimals as its
// fixed text shows it. A value that is not finite comes back unchanged.
double RoundedToDecimals(double value, int decimals);

}  // namespace orvik::base
