#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

#include "geom/Rounding.h"
#include "geom/TriangleGeometry.h"
#include "tests/support/CommaLocale.h"

namespace orvik {
namespace {

struct RoundCase {
    int decimals, mode;
    double value;
    const char* text;
};

// Decisions on the 15-digit decimal text, one digit beyond the kept decimals.
const RoundCase kRoundCases[] = {
    {2, 1, 2.675, "2.68"},  // the double lies below 2.675; its 15-digit text does not
    {2, 0, 2.679, "2.67"},
    {2, 2, 1.2301, "1.23"},  // only the third decimal decides
    {2, 2, 1.231, "1.24"},
    {2, 2, 3.1, "3.10"},
    {2, 1, 1.2349, "1.23"},
    {0, 1, 12.5, "13"},
    {0, 1, 12.49, "12"},
    {0, 2, 12.01, "12"},  // round up still looks at one digit only
    {0, 2, 12.1, "13"},
    {0, 0, 12.99, "12"},
    {1, 1, 9.96, "10.0"},
    {4, 1, 24.00005, "24.0001"},
    {2, 0, 0, "0.00"},
    {2, 1, 0, "0.00"},
    {2, 2, 0, "0.00"},
    {3, 1, 0.0004, "0.000"},
    {3, 1, 0.0005, "0.001"},
    {2, 7, 1.239, "1.23"},  // unknown mode truncates
    {2, -1, 1.239, "1.23"},
    {6, 1, 0.1234565, "0.123457"},
    {6, 2, 123456.1234561, "123456.123457"},
    {2, 1, 99999.995, "100000.00"},
    {0, 1, 0.5, "1"},
    {2, 1, 1e9 + 0.125, "1000000000.13"},
    {2, 2, 0.1 + 0.2, "0.30"},  // 0.30000000000000004: the 15-digit text is 0.3
};

TEST(FormatRounded, DecidesOnTheDecimalText) {
    for (const auto& c : kRoundCases)
        EXPECT_EQ(FormatRounded(c.decimals, c.mode, c.value), c.text)
            << c.decimals << " " << c.mode << " " << c.value;
}

TEST(FormatRounded, OutsideTheUsualDomain) {
    EXPECT_EQ(FormatRounded(2, 1, -2.675), "-2.68");
    EXPECT_EQ(FormatRounded(2, 0, -2.679), "-2.67");
    EXPECT_EQ(FormatRounded(2, 1, -0.001), "0.00");
    EXPECT_EQ(FormatRounded(2, 1, -0.0), "0.00");
    EXPECT_EQ(FormatRounded(-3, 1, 12.5), "13");
    EXPECT_EQ(FormatRounded(40, 0, 1.5), "1.500000000000000");
    EXPECT_EQ(FormatRounded(2, 1, std::numeric_limits<double>::quiet_NaN()), "nan");
    EXPECT_EQ(FormatRounded(2, 1, std::numeric_limits<double>::infinity()), "inf");
    EXPECT_EQ(FormatRounded(2, 1, -std::numeric_limits<double>::infinity()), "-inf");
    EXPECT_FALSE(FormatRounded(6, 1, 1e300).empty());  // far beyond the domain: some text, no crash
}

TEST(FormatRounded, IgnoresACommaDecimalLocale) {
    const testsupport::CommaLocale locale;
    if (!locale.active()) GTEST_SKIP() << "no comma-decimal locale could be set up";
    char probe[16];
    std::snprintf(probe, sizeof probe, "%.1f", 2.5);
    ASSERT_EQ(std::string(probe), "2,5");  // the locale really is in force
    for (const auto& c : kRoundCases)
        EXPECT_EQ(FormatRounded(c.decimals, c.mode, c.value), c.text)
            << c.decimals << " " << c.mode << " " << c.value;
}

TEST(TriangleAreaBySides, ThreeSideMethod) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double a, b, c, area;
    } cases[] = {
        {3, 4, 5, 6},
        {1, 2, 3, 0},    // flat
        {1, 1, 5, 0},    // impossible
        {-1, -1, -1, 0},  // the formula alone would give a positive product
        {-1, 3, 3, 0},
        {0, 0, 0, 0},
        {nan, 4, 5, 0},
        {inf, 4, 5, 0},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(TriangleAreaBySides(c.a, c.b, c.c), c.area) << c.a << " " << c.b << " " << c.c;
    EXPECT_NEAR(TriangleAreaBySides(2, 2, 2), std::sqrt(3.0), 1e-15);
}

}  // namespace
}  // namespace orvik
