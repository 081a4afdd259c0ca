// Rounded number texts.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

#include "base/NumberText.h"
#include "geom/Records.h"
#include "geom/Rounding.h"

namespace orvik {

namespace {

constexpr int kSignificantDigits = 15;
constexpr int kMaxDecimals = 15;

// y to 15 significant digits in fixed notation, no exponent, no trailing zeros, no point when
// whole: the text the rounding decision is taken on. y is finite and not negative.
// std::to_chars ignores the locale, so "." is the separator everywhere.
std::string GeneralText(Real y) {
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, y, std::chars_format::scientific, kSignificantDigits - 1);
    const std::string sci(buf, res.ptr);  // d.dddddddddddddde±XX
    const std::size_t e = sci.find('e');
    std::string digits = sci.substr(0, 1) + sci.substr(2, e - 2);
    const int exponent = std::atoi(sci.c_str() + e + 1);

    std::string whole, fraction;
    if (exponent < 0) {
        fraction = std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
        whole = "0";
    } else if (exponent + 1 >= static_cast<int>(digits.size())) {
        whole = digits + std::string(static_cast<std::size_t>(exponent + 1) - digits.size(), '0');
    } else {
        whole = digits.substr(0, static_cast<std::size_t>(exponent + 1));
        fraction = digits.substr(static_cast<std::size_t>(exponent + 1));
    }
    while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
    return fraction.empty() ? whole : whole + "." + fraction;
}

}  // namespace

std::string FormatRounded(int decimals, int mode, double value) {
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
    const int n = std::clamp(decimals, 0, kMaxDecimals);

    Real y = std::fabs(static_cast<Real>(value));
    for (int i = 0; i <= n; ++i) y *= 10;  // exact powers of ten by repeated multiplication

    // The leading "0" leaves a kept part even when y < 10.
    const std::string t = "0" + GeneralText(y);
    const std::size_t point = t.find('.');
    const std::size_t digitAt = point == std::string::npos ? t.size() - 1 : point - 1;
    const char inspected = t[digitAt];
    const std::string kept = t.substr(0, digitAt);

    double q = 0;
    std::from_chars(kept.data(), kept.data() + kept.size(), q);
    if ((mode == 1 && inspected >= '5') || (mode == 2 && inspected > '0')) q += 1;
    double scale = 1;
    for (int i = 0; i < n; ++i) scale *= 10;
    q /= scale;

    std::string text = base::FixedText(q, n);
    if (value < 0 && text.find_first_not_of("0.") != std::string::npos) text.insert(0, "-");
    return text;
}

}  // namespace orvik
