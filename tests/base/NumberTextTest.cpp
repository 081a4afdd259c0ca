// Fixed decimals and rounding to decimals, independent of the process locale.
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <string>

#include "base/NumberText.h"

namespace orvik::base {
namespace {

// The cases run under a comma-decimal locale when one can be set, so the decimal point in every
// expected text shows that FixedText does not take its separator from the process locale.
TEST(FixedText, ExactDecimalsWhateverTheLocale) {
    struct Case {
        double value;
        int decimals;
        const char* text;
    };
    const Case cases[] = {
        {3.14159, 2, "3.14"},
        {5000.123456789, 8, "5000.12345679"},
        {-0.001, 2, "-0.00"},
        {2.5, 0, "2"},  // the binary value's nearest, ties to even
        {1e60, 1, "999999999999999949387135297074018866963645011013410073083904.0"},
        {std::numeric_limits<double>::infinity(), 3, "inf"},
    };
    // Tries two comma-decimal locales; if neither exists, the cases still run under the current
    // locale.
    const bool commaLocale =
        std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr || std::setlocale(LC_ALL, "fr_FR.UTF-8") != nullptr;
    for (const Case& c : cases) EXPECT_EQ(FixedText(c.value, c.decimals), c.text) << c.value;
    // Set back to "C" only when one of the comma locales was actually set.
    if (commaLocale) std::setlocale(LC_ALL, "C");
}

TEST(RoundedToDecimals, TheValueItsFixedTextShows) {
    EXPECT_EQ(RoundedToDecimals(12344.999999999998, 8), 12345.0);
    EXPECT_EQ(RoundedToDecimals(5000.123456789, 8), 5000.12345679);
    // 0.125 is exact in binary, so this is a true tie, and it goes to the even digit, 0.12.
    EXPECT_EQ(RoundedToDecimals(0.125, 2), 0.12);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_TRUE(std::isnan(RoundedToDecimals(nan, 8)));
}

}  // namespace
}  // namespace orvik::base
