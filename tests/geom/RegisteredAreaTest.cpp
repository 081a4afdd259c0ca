#include <gtest/gtest.h>

#include <cmath>

#include "geom/RegisteredArea.h"

namespace orvik {
namespace {

constexpr auto kResidential = LandCategory::Residential;
constexpr auto kSpring = LandCategory::MineralSpring;
constexpr auto kOther = LandCategory::Other;

struct RegisteredCase {
    double area;
    int knownDecimals;
    LandCategory category;
    const char* text;
};

// Cut off, never rounded; over 10 m² only 宅地 and 鉱泉地 keep their hundredths.
const RegisteredCase kCases[] = {
    {100.053245, 6, kResidential, "100.05"},
    {100.053245, 6, kSpring, "100.05"},
    {100.053245, 6, kOther, "100"},
    {9.053245, 6, kResidential, "9.05"},
    {9.053245, 6, kOther, "9.05"},
    {99.999999, 6, kResidential, "99.99"},  // never rounded up
    {99.999999, 6, kOther, "99"},
    // Exactly 10 m² does not exceed 10 m²; a hundred-thousandth more does.
    {10, 4, kOther, "10.00"},
    {10, 4, kResidential, "10.00"},
    {10.00999, 5, kOther, "10"},
    {10.00999, 5, kResidential, "10.00"},
    {10.00999, 5, kSpring, "10.00"},
    {10.0001, 4, kOther, "10"},
    {9.9999, 4, kOther, "9.99"},
    // 1/100 steps stay; a hair below one falls to the step before.
    {100.04, 4, kResidential, "100.04"},
    {100.05, 4, kResidential, "100.05"},
    {100.0499, 4, kResidential, "100.04"},
    {0.01, 4, kResidential, "0.01"},
    {0.0099, 4, kResidential, "0.00"},
    {0, 4, kOther, "0.00"},
    {1234567.891, 3, kOther, "1234567"},
    // Known to fewer decimals than the rule keeps: padded, not invented.
    {100.1, 1, kResidential, "100.10"},
    {100, 0, kOther, "100"},
    // A sum shown to one decimal more than its rows (half of a sum of 4-decimal rows).
    {100.04995, 5, kResidential, "100.04"},
};

TEST(RegisteredAreaTest, CutsOffByTheCategory) {
    for (const RegisteredCase& c : kCases) {
        EXPECT_EQ(RegisteredAreaText(c.area, c.knownDecimals, c.category), c.text)
            << c.area << " known to " << c.knownDecimals << ", category " << static_cast<int>(c.category);
    }
}

// Binary sums of decimal rows that land just below the decimal value they stand for still
// give that value's digits: the area is taken at the decimals it is known to first.
TEST(RegisteredAreaTest, BinarySumsJustBelowAStepKeepTheStep) {
    const double belowStep = std::nextafter(100.05, 0.0);  // 100.04999999999998
    ASSERT_LT(belowStep, 100.05);
    EXPECT_EQ(RegisteredAreaText(belowStep, 4, kResidential), "100.05");

    // A shoelace sum at survey-sized coordinates: a 10.005 × 10 m rectangle.
    const double x0 = 1003.1, y0 = 2005.3;
    const double xs[] = {x0, x0 + 10.005, x0 + 10.005, x0};
    const double ys[] = {y0, y0, y0 + 10, y0 + 10};
    double twice = 0;
    for (int i = 0; i < 4; ++i) twice += xs[i] * ys[(i + 1) % 4] - xs[(i + 1) % 4] * ys[i];
    ASSERT_LT(twice / 2, 100.05);  // 100.04999999981374
    EXPECT_EQ(RegisteredAreaText(twice / 2, 4, kResidential), "100.05");

    const double tenBelow = std::nextafter(10.0, 0.0);
    EXPECT_EQ(RegisteredAreaText(tenBelow, 4, kOther), "10.00");
    EXPECT_EQ(RegisteredAreaText(std::nextafter(10.0, 11.0), 4, kOther), "10.00");  // noise, not 10 m² more
}

// Exact areas keep every digit, so the rule sees what rounding would hide.
TEST(RegisteredAreaTest, ExactAreasAreCutByTheirDigits) {
    struct Case {
        ExactArea area;
        const char* text;
        LandCategory category;
        const char* registered;
    };
    const Case cases[] = {
        {{999999995, 8}, "9.99999995", kResidential, "9.99"},
        {{109999999995, 10}, "10.9999999995", kOther, "10"},
        {{100000000001, 10}, "10.0000000001", kOther, "10"},
        {{100000, 4}, "10.0000", kOther, "10.00"},
        {{999999999995, 7}, "99999.9999995", kOther, "99999"},
        {{5, 3}, "0.005", kResidential, "0.00"},
        {{-1000099998, 7}, "-100.0099998", kResidential, "-100.00"},
        {{12, 0}, "12", kOther, "12"},
        {{0, 2}, "0.00", kOther, "0.00"},
        // Beyond 64 bits: 10^20 m² and a hair.
        {{ExactCount{1'000'000'000'000'000'000} * 100'000 + 1, 3}, "100000000000000000000.001", kResidential,
         "100000000000000000000.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ExactAreaText(c.area), c.text);
        EXPECT_EQ(RegisteredAreaOfDecimalText(ExactAreaText(c.area), c.category), c.registered);
    }
}

TEST(RegisteredAreaTest, SettingNumbersNameTheCategory) {
    EXPECT_FALSE(LandCategoryOf(0));
    EXPECT_EQ(LandCategoryOf(1), kResidential);
    EXPECT_EQ(LandCategoryOf(2), kSpring);
    EXPECT_EQ(LandCategoryOf(3), kOther);
    EXPECT_FALSE(LandCategoryOf(4));
    EXPECT_FALSE(LandCategoryOf(-1));
}

TEST(RegisteredAreaTest, NotANumberStaysVisible) {
    EXPECT_EQ(RegisteredAreaText(std::nan(""), 4, kOther), "nan");
    EXPECT_EQ(RegisteredAreaText(-100.053245, 6, kOther), "-100");
}

}  // namespace
}  // namespace orvik
