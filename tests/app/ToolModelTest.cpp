/*
 * Checks the control table kControls against the settings record and the setting keys, then drives
 * ToolModel as a user would (clicks, typed text, spinner steps, item choices, key presses) and
 * reads back what each control shows and what ToolModel::Settings() holds. A row binds a control
 * to a ToolSettings field through the member pointers text, flag or number, so a shown value and
 * its setting are expected to agree at every step. Some tests call FinishStart before checking the
 * start state and others use a fresh model. A model built with a pointer to a shared flag reads
 * that flag whenever Button9's state is asked.
 */
#include "app/ToolModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

namespace orvik::app {
namespace {

using C = ControlId;

// Every named row must have a unique name that FindControl maps back to its id, and every non-form
// row needs a parent; an unknown name gives C::None.
TEST(ControlTable, NamesAreUniqueAndFindable) {
    std::set<std::string_view> names;
    for (const ControlRow& row : kControls) {
        if (row.id == C::None) continue;
        // set::insert returns false in .second when the name is already present, which flags the
        // duplicate.
        EXPECT_TRUE(names.insert(row.Name()).second) << row.Name();
        EXPECT_EQ(FindControl(row.Name()), row.id) << row.Name();
        if (row.kind != ControlKind::Form) {
            EXPECT_NE(row.parent, C::None) << row.Name();
        }
    }
    EXPECT_EQ(FindControl("Edit99"), C::None);
}

// A control showing a setting must not carry a caption of its own, so its start text comes from
// the ToolSettings defaults alone; spinner defaults must lie within the row's min and max and
// appear in their buddy edit as a decimal number.
TEST(ControlTable, AControlThatShowsASettingTakesItsDefaultFromTheRecordAlone) {
    const settings::ToolSettings defaults;
    const ToolModel model;
    for (const ControlRow& row : kControls) {
        SCOPED_TRACE(std::string(row.Name()));
        // An edit counts as a buddy when any row names it in its buddy field, because its text is
        // then written by that spinner.
        const bool buddy = row.kind == ControlKind::Edit &&
                           std::any_of(kControls.begin(), kControls.end(), [&](const ControlRow& r) { return r.buddy == row.id; });
        if (row.text || buddy) {
            EXPECT_TRUE(row.caption.empty()) << "a second default";
        }
        if (row.text) {
            // .* dereferences the member pointer on the default record, so this compares with the
            // field the row is bound to.
            EXPECT_EQ(model.Text(row.id), defaults.*row.text);
        }
        if (row.flag) {
            EXPECT_EQ(model.Checked(row.id), defaults.*row.flag);
        }
        if (row.kind == ControlKind::Spinner) {
            ASSERT_NE(row.number, nullptr);
            EXPECT_GE(defaults.*row.number, row.min);
            EXPECT_LE(defaults.*row.number, row.max);
            EXPECT_EQ(Row(row.buddy).kind, ControlKind::Edit);
            EXPECT_EQ(model.Text(row.buddy), std::to_string(defaults.*row.number));
        }
    }
}

// For each stored key, ControlOf gives the row that must be able to hold the key's stored form,
// for example a Position key needs a spinner with the same min and max as the key's range.
TEST(ControlTable, EveryKeyHasAControlThatCanHoldIt) {
    for (const settings::SettingKey& key : settings::kSettingKeys) {
        using settings::StoredAs;
        const ControlRow& row = Row(ControlOf(key));
        switch (key.stored) {
            case StoredAs::WindowTop:
            case StoredAs::WindowLeft: EXPECT_EQ(row.kind, ControlKind::Form); break;
            case StoredAs::Text: EXPECT_NE(row.text, nullptr) << key.key; break;
            case StoredAs::Checked: EXPECT_NE(row.flag, nullptr) << key.key; break;
            case StoredAs::ItemIndex: EXPECT_EQ(row.kind, ControlKind::RadioGroup); break;
            case StoredAs::Position:
                EXPECT_EQ(row.kind, ControlKind::Spinner) << key.key;
                EXPECT_EQ(row.min, key.range.min) << key.key;
                EXPECT_EQ(row.max, key.range.max) << key.key;
                break;
            // Only one radio button stands for a Rounding key; the loop finds every button bound
            // to the same field and checks that its caption equals the key's item at index
            // button.value.
            case StoredAs::Rounding:
                // One radio button per value, its caption the value's.
                EXPECT_EQ(row.kind, ControlKind::RadioButton) << key.key;
                for (const ControlRow& button : kControls) {
                    if (button.kind != ControlKind::RadioButton || button.number != key.number) continue;
                    EXPECT_EQ(button.caption, key.items[static_cast<std::size_t>(button.value)]) << key.key;
                }
                break;
            case StoredAs::Switch: EXPECT_NE(row.flag, nullptr) << key.key; break;
            case StoredAs::Choice: EXPECT_EQ(row.kind, ControlKind::ComboBox) << key.key; break;
        }
        // The row and the key must point at the same item array, not just equal copies, so the
        // lists cannot drift apart.
        if (row.kind == ControlKind::RadioGroup || row.kind == ControlKind::ComboBox) {
            EXPECT_EQ(row.items.data(), key.items.data()) << key.key;
        }
    }
}

// A control's field without a key would be lost at every restart; only the values the window
// computes or the spinner counts are not stored.
TEST(ControlTable, EveryFieldAControlShowsIsStoredUnderAKey) {
    using S = settings::ToolSettings;
    // Rows bound to no field show nothing that could be stored, so they are skipped.
    for (const ControlRow& row : kControls) {
        if (!row.text && !row.flag && !row.number) continue;
        // These three fields are the exemptions: the scale divisor and baseline multiplier texts
        // are computed by the window, and nextNumber is counted by its spinner.
        const bool unstored = row.text == &S::scaleDivisor || row.text == &S::baselineMultiplier ||
                              row.number == &S::nextNumber;
        // Radio buttons count as keyed, since a Rounding key names only one button of its group.
        const bool keyed = std::any_of(settings::kSettingKeys.begin(), settings::kSettingKeys.end(),
                                       [&](const settings::SettingKey& key) { return ControlOf(key) == row.id; }) ||
                           row.kind == ControlKind::RadioButton;
        // keyed and unstored must differ, so an exempt field that also has a key fails just as a
        // plain field without one does.
        EXPECT_NE(keyed, unstored) << row.Name();
    }
}

// What the user sees at start is what the commands will read, and what cannot run cannot be
// pressed.
TEST(ToolModel, AtStartEveryControlShowsWhatTheCommandsWillRead) {
    ToolModel model;
    // FinishStart runs before the checks, so this is the state the user first sees.
    model.FinishStart();
    const settings::ToolSettings& s = model.Settings();
    for (const ControlRow& row : kControls) {
        if (row.text) {
            EXPECT_EQ(model.Text(row.id), s.*row.text) << row.Name();
        }
        if (row.flag) {
            EXPECT_EQ(model.Checked(row.id), s.*row.flag) << row.Name();
        }
        if (row.kind == ControlKind::RadioButton) {
            // A rounding button is checked exactly when its group's field equals the button's
            // value.
            EXPECT_EQ(model.Checked(row.id), s.*row.number == row.value) << row.Name();
        }
        if (row.kind == ControlKind::Spinner) {
            EXPECT_EQ(model.Position(row.id), s.*row.number) << row.Name();
            EXPECT_EQ(model.Text(row.buddy), std::to_string(s.*row.number)) << row.Name();
        }
    }
    EXPECT_EQ(model.ItemIndex(C::RadioGroup1), s.method);
    // With scaleExponent 3, for example, Edit8 must read "1000".
    EXPECT_EQ(model.Text(C::Edit8), "1" + std::string(static_cast<std::size_t>(s.scaleExponent), '0'))
        << "the scale divisor is 10 to the spinner's power";
    // Only the table widths of the chosen method can be edited.
    EXPECT_EQ(model.Enabled(C::Edit11), s.method == 0);
    EXPECT_EQ(model.Enabled(C::Edit20), s.method == 1);
    // Commands that cannot run from a fresh window cannot be pressed.
    for (C id : {C::Button7, C::Button9}) {
        EXPECT_FALSE(model.Enabled(id)) << Row(id).Name();
    }
    for (C id : {C::Button14, C::SpeedButton1}) {
        EXPECT_FALSE(model.Visible(id)) << Row(id).Name();
    }
}

// The last tab: its check boxes and width list are the values of section Orvik_Ext, its status
// line the last cross-check, and its save button waits for a table of the session.
TEST(ToolModel, LastTabShowsTheExtensionValuesAndTheSession) {
    ToolModel model;
    model.FinishStart();
    // Asking for tab kTabCount is expected to leave index 4 active, the tab this test calls the
    // last.
    model.SetActiveTab(kTabCount);
    EXPECT_EQ(model.ActiveTab(), 4);
    EXPECT_EQ(model.Text(C::TabSheet5), " 拡張");

    // Click returns true when the click took effect; checking CheckBox5 sets widestSplit and
    // leaves CheckBox6 unchecked.
    EXPECT_TRUE(model.Click(C::CheckBox5));
    EXPECT_TRUE(model.Settings().widestSplit);
    EXPECT_TRUE(model.Checked(C::CheckBox5));
    EXPECT_FALSE(model.Checked(C::CheckBox6));
    EXPECT_TRUE(model.TypeText(C::Edit25, "1,2,3,4,5"));
    EXPECT_EQ(model.Settings().coordinateWidths, "1,2,3,4,5");
    // The window's own settings are untouched.
    EXPECT_EQ(model.Settings().allData, settings::ToolSettings{}.allData);

    // Label27 stays empty until SetCrossCheck and then shows the given text unchanged.
    EXPECT_EQ(model.Text(C::Label27), "");
    model.SetCrossCheck("自動：表 1.00 m²");
    EXPECT_EQ(model.Text(C::Label27), "自動：表 1.00 m²");

    // xlsx保存 and SIMA保存 read the drawing when pressed (and say when it has nothing to save).
    EXPECT_TRUE(model.Enabled(C::Button16));
    EXPECT_TRUE(model.Enabled(C::Button18));
}

TEST(ToolModel, MethodSwitchCaptionAndWidthFields) {
    ToolModel model;
    // Index 2 is refused, while reselecting the method already chosen succeeds but keeps the
    // designed caption with its trailing blank.
    EXPECT_FALSE(model.SelectItem(C::RadioGroup1, 2));
    EXPECT_TRUE(model.SelectItem(C::RadioGroup1, 0));  // no change: design caption stays
    EXPECT_EQ(model.Text(C::TabSheet1), " Orvik ");

    // Switching to method 1 retitles the first tab and enables only that method's width field and
    // label; typing into the disabled Edit11 returns false.
    EXPECT_TRUE(model.SelectItem(C::RadioGroup1, 1));
    EXPECT_EQ(model.Settings().method, 1);
    EXPECT_EQ(model.Text(C::TabSheet1), " 三斜");
    EXPECT_TRUE(model.Enabled(C::Edit20));
    EXPECT_TRUE(model.Enabled(C::Label19));
    EXPECT_FALSE(model.Enabled(C::Edit11));
    EXPECT_FALSE(model.Enabled(C::Label10));
    EXPECT_FALSE(model.TypeText(C::Edit11, "1,2,3"));
    EXPECT_TRUE(model.TypeText(C::Edit20, "1,2,3,4"));

    // Switching back gives " Orvik" without a trailing blank, and Edit20 keeps the text typed
    // while it was enabled.
    EXPECT_TRUE(model.SelectItem(C::RadioGroup1, 0));
    EXPECT_EQ(model.Text(C::TabSheet1), " Orvik");  // no trailing blank after a switch
    EXPECT_TRUE(model.Enabled(C::Edit11));
    EXPECT_FALSE(model.Enabled(C::Edit20));
    EXPECT_EQ(model.Text(C::Edit20), "1,2,3,4");
}

// The scale spinner's position is clamped to 0 through 3: each case steps from the position the
// previous case left, so -3 stops at 0, three single steps up reach 3 ("1000"), a fourth stays at
// 3, -10 returns to 0 and +10 reaches 3 again.
TEST(ToolModel, ScaleSpinnerShowsPowersOfTenOnly) {
    struct Case { int steps; const char* text; int position; };
    const Case cases[] = {{-3, "1", 0}, {-1, "1", 0}, {1, "10", 1}, {1, "100", 2}, {1, "1000", 3},
                          {1, "1000", 3}, {-10, "1", 0}, {10, "1000", 3}};
    ToolModel model;
    model.FinishStart();
    for (const Case& c : cases) {
        EXPECT_TRUE(model.StepSpinner(C::UpDown3, c.steps));
        EXPECT_EQ(model.Text(C::Edit8), c.text) << c.steps;
        EXPECT_EQ(model.Position(C::UpDown3), c.position);
        EXPECT_EQ(model.Text(C::Edit23), std::to_string(c.position));
    }
    // Edit8 only shows the spinner's value, so typing is refused and scaleDivisor keeps the last
    // stepped value.
    EXPECT_FALSE(model.TypeText(C::Edit8, "500"));  // read-only
    EXPECT_EQ(model.Settings().scaleDivisor, "1000");
}

TEST(ToolModel, TypedBaselineMultiplierLastsUntilSpinnerClick) {
    ToolModel model;
    model.FinishStart();
    // The typed multiplier is stored at once and survives a step of the unrelated UpDown3.
    EXPECT_TRUE(model.TypeText(C::Edit17, "500"));
    EXPECT_EQ(model.Settings().baselineMultiplier, "500");
    model.StepSpinner(C::UpDown3, -1);  // the other spinner leaves it alone
    EXPECT_EQ(model.Settings().baselineMultiplier, "500");
    // Stepping UpDown5 down replaces the typed text with 10 to the new position, here position 2
    // giving "100".
    EXPECT_TRUE(model.StepSpinner(C::UpDown5, -1));
    EXPECT_EQ(model.Text(C::Edit17), "100");
    EXPECT_EQ(model.Text(C::Edit24), "2");
}

TEST(ToolModel, DecimalsSpinnersFeedTheRoundingVariables) {
    struct Case { ControlId spinner; ControlId buddy; int settings::ToolSettings::*field; int start; };
    const Case cases[] = {{C::UpDown2, C::Edit7, &settings::ToolSettings::lengthDigits, 2},
                          {C::UpDown6, C::Edit18, &settings::ToolSettings::areaDigits, 4},
                          {C::UpDown1, C::Edit4, &settings::ToolSettings::finalDigits, 2}};
    // Each case uses a fresh model: one step up from the default gives start plus 1, +100 is
    // clamped to 6 and -100 to 0, and the buddy edit is read-only.
    for (const Case& c : cases) {
        ToolModel model;
        model.StepSpinner(c.spinner, 1);
        EXPECT_EQ(model.Settings().*c.field, c.start + 1);
        model.StepSpinner(c.spinner, 100);
        EXPECT_EQ(model.Settings().*c.field, 6);
        EXPECT_EQ(model.Text(c.buddy), "6");
        model.StepSpinner(c.spinner, -100);
        EXPECT_EQ(model.Settings().*c.field, 0);
        EXPECT_FALSE(model.TypeText(c.buddy, "3"));
    }
}

TEST(ToolModel, RoundingRadioButtonsSetTheirGroupOnly) {
    ToolModel model;
    // RadioButton3 sets lengthRounding to 2 and unchecks RadioButton2 of the same group;
    // RadioButton4 then changes only areaRounding.
    EXPECT_TRUE(model.Click(C::RadioButton3));
    EXPECT_EQ(model.Settings().lengthRounding, 2);
    EXPECT_TRUE(model.Checked(C::RadioButton3));
    EXPECT_FALSE(model.Checked(C::RadioButton2));
    EXPECT_TRUE(model.Click(C::RadioButton4));
    EXPECT_EQ(model.Settings().areaRounding, 0);
    EXPECT_EQ(model.Settings().finalRounding, 1);
    EXPECT_EQ(model.Settings().lengthRounding, 2);
}

TEST(ToolModel, ArrowCheckBoxEnablesArrowSizeAndKeepsItsText) {
    ToolModel model;
    // Text typed before disabling must be kept while Edit14 is disabled and typing into it is
    // refused.
    model.TypeText(C::Edit14, "250");
    EXPECT_TRUE(model.Click(C::CheckBox3));
    EXPECT_FALSE(model.Settings().leaderArrow);
    EXPECT_FALSE(model.Enabled(C::Edit14));
    EXPECT_FALSE(model.TypeText(C::Edit14, "1"));
    EXPECT_EQ(model.Text(C::Edit14), "250");
    EXPECT_TRUE(model.Click(C::CheckBox3));
    EXPECT_TRUE(model.Enabled(C::Edit14));
    // CheckBox4 can never be clicked, so useTextStyle keeps its default of true.
    EXPECT_FALSE(model.Click(C::CheckBox4));  // always disabled
    EXPECT_TRUE(model.Settings().useTextStyle);
}

// Enter (character 13) in Edit1 or Edit2 is swallowed and moves focus to the next control; other
// keys, and Enter in Edit13, pass through and leave focus where it was, and neither edit's text
// changes.
TEST(ToolModel, EnterMovesFocusWithoutChangingText) {
    struct Case { ControlId from; char32_t key; bool swallowed; ControlId focus; };
    const Case cases[] = {{C::Edit1, 13, true, C::Edit2}, {C::Edit2, 13, true, C::Button1},
                          {C::Edit1, U'5', false, C::Edit1}, {C::Edit13, 13, false, C::Edit13}};
    for (const Case& c : cases) {
        ToolModel model;
        model.SetFocus(c.from);
        EXPECT_EQ(model.KeyPress(c.from, c.key), c.swallowed);
        EXPECT_EQ(model.Focus(), c.focus);
        EXPECT_EQ(model.Text(C::Edit1), "8.0");
        EXPECT_EQ(model.Text(C::Edit2), "10.0");
    }
}

TEST(ToolModel, NumberSpinnerAndTypedNumber) {
    ToolModel model;
    // The number spinner is clamped to 1 through 1000, so a step down gives 1 and 5000 steps give
    // 1000.
    EXPECT_TRUE(model.StepSpinner(C::UpDown4, -1));
    EXPECT_EQ(model.Settings().nextNumber, 1);
    model.StepSpinner(C::UpDown4, 5000);
    EXPECT_EQ(model.Settings().nextNumber, 1000);
    EXPECT_EQ(model.Text(C::Edit16), "1000");

    struct Case { const char* typed; int number; };
    // Only an integer from 1 to 1000 changes nextNumber; "abc", "5000", "0" and an empty text are
    // accepted as text but leave it at 25.
    const Case cases[] = {{"25", 25}, {"abc", 25}, {"5000", 25}, {"0", 25}, {"", 25}, {"7", 7}};
    for (const Case& c : cases) {
        EXPECT_TRUE(model.TypeText(C::Edit16, c.typed));
        EXPECT_EQ(model.Settings().nextNumber, c.number) << c.typed;
        EXPECT_EQ(model.Text(C::Edit16), c.typed);  // the text stays as typed
    }
    // A command advancing the counter shows the new number.
    settings::SetNextNumber(model.Settings(), 8);
    EXPECT_EQ(model.Text(C::Edit16), "8");
}

TEST(ToolModel, SwapButtonFollowsTheSharedFlag) {
    bool swapEnabled = false;
    // The model keeps the pointer and reads the flag whenever Button9's state is asked, so later
    // writes take effect without telling the model.
    ToolModel model(&swapEnabled);
    EXPECT_FALSE(model.Enabled(C::Button9));
    swapEnabled = true;
    EXPECT_TRUE(model.Enabled(C::Button9));
}

}  // namespace
}  // namespace orvik::app
