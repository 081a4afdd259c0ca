// One reading of a text setting as a number for every command: the texts it takes and how it
// fails on the others.
#include "settings/SettingNumbers.h"

#include <gtest/gtest.h>

#include "base/NumberText.h"

namespace orvik::settings {
namespace {

TEST(SettingNumbers, TheTextAsTheCommandsReadIt) {
    const struct {
        const char* text;
        std::optional<double> number;
    } cases[] = {
        {"300", 300.0},  {"2.5", 2.5}, {" 300 ", 300.0}, {"3e2", 300.0}, {"-4", -4.0},
        {"abc", std::nullopt}, {"", std::nullopt}, {"1,5", std::nullopt}, {"300mm", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        ToolSettings s;
        s.sideTextHeight = c.text;
        EXPECT_EQ(NumberIfAny(s, &ToolSettings::sideTextHeight), c.number);
        if (c.number) {
            EXPECT_EQ(Number(s, &ToolSettings::sideTextHeight), *c.number);
        } else {
            EXPECT_THROW(Number(s, &ToolSettings::sideTextHeight), base::ConversionError);
        }
    }
}

TEST(SettingNumbers, ReadsTheFieldAsked) {
    ToolSettings s;
    EXPECT_EQ(Number(s, &ToolSettings::scaleDivisor), 1000.0);
    EXPECT_EQ(Number(s, &ToolSettings::numberRadius), 500.0);
    s.numberRadius = "x";
    EXPECT_EQ(Number(s, &ToolSettings::numberTextHeight), 400.0);
    EXPECT_EQ(NumberIfAny(s, &ToolSettings::numberRadius), std::nullopt);
}

}  // namespace
}  // namespace orvik::settings
