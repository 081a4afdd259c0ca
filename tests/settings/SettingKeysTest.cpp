// The key table: each key once, with one field of the kind its storing needs and a meaning for
// --help; what a missing key gives and what a list key takes.
#include "settings/SettingKeys.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace orvik::settings {
namespace {

// Counts which of the member pointers text, flag and number are set.
int FieldCount(const SettingKey& key) { return (key.text ? 1 : 0) + (key.flag ? 1 : 0) + (key.number ? 1 : 0); }

TEST(SettingKeys, EachKeyOnceWithTheFieldItsStoringNeeds) {
    // insert gives false in .second for a name already seen, so a key listed twice fails.
    std::set<std::string_view> names;
    for (const SettingKey& key : kSettingKeys) {
        SCOPED_TRACE(std::string(key.key));
        EXPECT_TRUE(names.insert(key.key).second);
        EXPECT_FALSE(key.meaning.empty());
        // The storing kind decides which field a key needs. Window-place keys live in kFormSection
        // with no field, and `continue` skips the checks below that require exactly one field
        // outside that section.
        switch (key.stored) {
            case StoredAs::WindowTop:
            case StoredAs::WindowLeft:
                EXPECT_EQ(key.section, kFormSection);
                EXPECT_EQ(FieldCount(key), 0);
                continue;
            case StoredAs::Text: EXPECT_NE(key.text, nullptr); break;
            case StoredAs::Checked:
            case StoredAs::Switch: EXPECT_NE(key.flag, nullptr); break;
            case StoredAs::Position:
                ASSERT_NE(key.number, nullptr);
                // A Position key needs a range that is not empty, with the default of a fresh
                // ToolSettings inside it.
                EXPECT_LT(key.range.min, key.range.max);
                EXPECT_GE(ToolSettings{}.*key.number, key.range.min);
                EXPECT_LE(ToolSettings{}.*key.number, key.range.max);
                break;
            case StoredAs::ItemIndex:
            case StoredAs::Rounding:
            case StoredAs::Choice:
                ASSERT_NE(key.number, nullptr);
                // Kinds that pick from items need a default index below the item count, so a key
                // with four items takes a default of 0 to 3.
                EXPECT_LT(ToolSettings{}.*key.number, static_cast<int>(key.items.size()));
                break;
        }
        EXPECT_EQ(FieldCount(key), 1);
        EXPECT_NE(key.section, kFormSection);
        // Checks are for text keys only.
        if (key.check != Check::None) {
            EXPECT_NE(key.text, nullptr);
        }
    }
}

TEST(SettingKeys, FoundByNameOutsideTheWindowPlace) {
    // Lookup matches case exactly ("bunkatu" finds nothing) and does not find the window-place key
    // "Top".
    ASSERT_NE(FindSettingKey("Bunkatu"), nullptr);
    EXPECT_EQ(FindSettingKey("Bunkatu")->flag, &ToolSettings::widestSplit);
    EXPECT_EQ(FindSettingKey("M_Taka1")->text, &ToolSettings::sideTextHeight);
    EXPECT_EQ(FindSettingKey("Top"), nullptr);
    EXPECT_EQ(FindSettingKey("bunkatu"), nullptr);
    EXPECT_EQ(FindSettingKey("Tiban"), nullptr);  // the sheet's
}

TEST(SettingKeys, DefaultsAndStoredTexts) {
    const struct {
        const char* key;
        const char* missing;
    } cases[] = {
        {"Yajirusi", "400.0"},  // a file without it differs from the window's 400
        {"Kakudo", "180.0"},
        {"Leader", "1"},
        {"Kyuuseki", "0"},
        {"Syakudo", "3"},
        {"Nagasa", "1"},
        {"Bunkatu", "0"},
        {"Hencho", "1"},
        {"Haba3", "1500,3500,3500,3500,4500"},
    };
    // DefaultText is the text a settings file without the key stands for. For "Haba3" it is a
    // comma list of five widths.
    for (const auto& c : cases) EXPECT_EQ(DefaultText(*FindSettingKey(c.key)), c.missing) << c.key;
    ToolSettings s;
    s.arrowSize = "12";
    s.autoSide = false;
    s.landCategory = 3;
    // StoredText writes a text field as it is, a flag as "0" or "1", and a number as its decimal
    // index.
    EXPECT_EQ(StoredText(*FindSettingKey("Yajirusi"), s), "12");
    EXPECT_EQ(StoredText(*FindSettingKey("AutoCheck"), s), "0");
    EXPECT_EQ(StoredText(*FindSettingKey("Timoku"), s), "3");
    EXPECT_TRUE(IsWrittenWhenChanged(*FindSettingKey("Timoku")));
    EXPECT_FALSE(IsWrittenWhenChanged(*FindSettingKey("Keta1")));
}

TEST(SettingKeys, ChoiceIndexIsAWholeNumberBelowTheItemCount) {
    const SettingKey& timoku = *FindSettingKey("Timoku");
    const struct {
        const char* text;
        std::optional<int> index;
    } cases[] = {{"0", 0}, {"3", 3}, {"4", std::nullopt}, {"-1", std::nullopt}, {"", std::nullopt},
                 {"1.0", std::nullopt}, {" 1", std::nullopt}, {"宅地", std::nullopt}};
    // Only plain digit text below the item count is taken: "3" is accepted but "4" is not. A sign,
    // a leading space, a decimal point, empty text or an item's label all give nullopt.
    for (const auto& c : cases) EXPECT_EQ(ChoiceIndex(timoku, c.text), c.index) << c.text;
    // "Kyuuseki" refuses "2", so it offers fewer items than "Timoku".
    EXPECT_EQ(ChoiceIndex(*FindSettingKey("Kyuuseki"), "2"), std::nullopt);
}

}  // namespace
}  // namespace orvik::settings
