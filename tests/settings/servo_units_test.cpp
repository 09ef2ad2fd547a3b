/*
 * Checks how servo values are shown in degrees or milliseconds and what switching the unit does to
 * the forms. Records built byte by byte are loaded into a set, which fills its slots and its page;
 * the tests then read the slots, menu check marks, choice lists, sliders and labels back. The unit
 * flag in Set #1 governs the labels of the other pages too, while a choice list changes its texts
 * only when the unit command refills it. Stored positions must survive both loading and switching,
 * even when the current list has no such item.
 */
#include "settings/servo_units.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "form/templates.h"
#include "settings/profile_sets.h"
#include "settings/settings_forms_fixture.h"

namespace zelvo {
namespace {

using test::RecordBuilder;
using test::SettingsForms;

constexpr uint16_t kLockChoice = 0xC718;
constexpr uint16_t kUnlockChoice = 0xC71A;

// Slot 33 counts 0.9 degrees per step from a centre of 150 and drops the fraction towards zero:
// 165 gives 13.5, shown as 13, and 149 gives -0.9, shown as "-0" with its sign kept. In
// milliseconds the same value is hundredths, so 5 reads 0.05ms. Slot 18 counts tenths of a second
// and slot 37 whole milliseconds; zero has a text of its own in slots 34 and 18.
TEST(ValueLabelText, PanStartStepsAndApplyTimes) {
    struct Case {
        uint8_t slot;
        uint16_t value;
        bool degrees;
        const char* text;
    };
    const Case cases[] = {
        {33, 150, true, "0\u00B0"},  {33, 149, true, "-0\u00B0"}, {33, 165, true, "13\u00B0"},
        {33, 148, true, "-1\u00B0"}, {33, 0, true, "-135\u00B0"}, {33, 255, true, "94\u00B0"},
        {33, 150, false, "1.50ms"},  {33, 5, false, "0.05ms"},    {33, 255, false, "2.55ms"},
        {34, 0, true, "No limit"},   {34, 7, false, "7"},         {18, 0, true, "Always"},
        {18, 1, true, "0.1s"},       {18, 9, false, "0.9s"},      {37, 10, true, "10ms"},
        {37, 255, true, "255ms"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ValueLabelText(c.slot, c.value, c.degrees), c.text)
            << int{c.slot} << " " << c.value << " " << c.degrees;
    }
    // Slots without such a label text give no value at all rather than an empty string.
    for (uint8_t slot : {17, 19, 23, 24}) {
        EXPECT_EQ(ValueLabelText(slot, 150, true), std::nullopt) << int{slot};
    }
}

TEST(ServoUnits, UnitCommandMovesTheCheckMarkAndReshowsSetOne) {
    SettingsForms forms;
    ASSERT_TRUE(LoadProfileSet(forms.bank,
                               RecordBuilder(-3, 3, 104)
                                   .Word(test::kLockOffset, 240)
                                   .Word(test::kUnlockOffset, 200)
                                   .Byte(test::kPanStartOffset, 165)
                                   .Bytes(),
                               0, forms.controls));
    ASSERT_TRUE(LoadProfileSet(forms.bank, RecordBuilder(-3, 3, 104).Bytes(), 1, forms.controls));
    Form& main = forms.Main();
    ASSERT_TRUE(forms.controls.SelectServoUnit(kDegreesCommand));
    EXPECT_EQ(forms.bank.slots[0][kSlotServoUnitFlag], kServoUnitDegrees);
    EXPECT_TRUE(main.IsMenuItemChecked(kMenuDegreesId));
    EXPECT_FALSE(main.IsMenuItemChecked(kMenuMillisecondsId));
    // The position lists count one degree per step, unlike the pan start label: 240 - 150 gives 90
    // here, while 165 gives 13 on the next line.
    EXPECT_EQ(forms.SelectedText(0, kLockChoice), "90\u00B0");
    EXPECT_EQ(main.GetText(0x0721), "13\u00B0");

    ASSERT_TRUE(forms.controls.SelectServoUnit(kMillisecondsCommand));
    EXPECT_EQ(forms.bank.slots[0][kSlotServoUnitFlag], kServoUnitMilliseconds);
    EXPECT_TRUE(main.IsMenuItemChecked(kMenuMillisecondsId));
    EXPECT_FALSE(main.IsMenuItemChecked(kMenuDegreesId));
    // 2.40 ms is beyond the millisecond list: the lock position keeps its value, shown raw.
    EXPECT_EQ(forms.bank.slots[0][24], 240);
    EXPECT_EQ(forms.SelectedText(0, kLockChoice), "0x00F0");
    EXPECT_EQ(forms.bank.slots[0][26], 200);
    EXPECT_EQ(forms.SelectedText(0, kUnlockChoice), "2.00ms");
    EXPECT_EQ(main.GetText(0x0721), "1.65ms");
    // The other pages keep their lists, but their labels follow Set #1's unit.
    EXPECT_EQ(forms.Page(1).ItemText(kLockChoice, 1), "-140\u00B0");
    // Storing into the slot does not redraw anything, so the label has to be refreshed explicitly
    // before its text is read.
    forms.bank.slots[1][33] = 150;
    forms.controls.RefreshSetting(1, forms.bank.slots[1], 33, kRefreshLabels);
    EXPECT_EQ(forms.Page(1).GetText(0x0721), "1.50ms");

    // A second "Milliseconds" changes nothing more.
    const SettingSlots before = forms.bank.slots[0];
    // This is a copy of the controls, so the comparison below sees the state from before the
    // repeated command.
    const std::vector<Control> controlsBefore = main.Controls();
    ASSERT_TRUE(forms.controls.SelectServoUnit(kMillisecondsCommand));
    EXPECT_EQ(forms.bank.slots[0], before);
    ASSERT_EQ(main.Controls().size(), controlsBefore.size());
    for (size_t i = 0; i < controlsBefore.size(); ++i) {
        const Control& now = main.Controls()[i];
        const Control& then = controlsBefore[i];
        EXPECT_TRUE(now.items == then.items && now.selection == then.selection &&
                    now.text == then.text && now.enabled == then.enabled &&
                    now.position == then.position)
            << now.id;
    }

    // Ids that are not unit commands are refused, including that of the lock position choice.
    EXPECT_FALSE(forms.controls.SelectServoUnit(0x6075));
    EXPECT_FALSE(forms.controls.SelectServoUnit(0xC718));
}

// A position neither list carries is kept as loaded, shown raw, and packed back unchanged.
TEST(ServoUnits, PositionsNoListCarriesLoadAsTheyAreAndShowRaw) {
    struct Case {
        uint16_t lock;
        const char* shown;
    };
    // 150 and 10 are in the degree list that a new form starts with and show as text; the other
    // values are not and show as four hexadecimal digits.
    for (const Case& c : {Case{152, "0x0098"}, Case{150, "0\u00B0"}, Case{95, "0x005F"},
                          Case{255, "0x00FF"}, Case{10, "-140\u00B0"}, Case{0x7FFF, "0x7FFF"}}) {
        SettingsForms forms;
        ASSERT_TRUE(LoadProfileSet(
            forms.bank, RecordBuilder(-3, 3, 104).Word(test::kLockOffset, c.lock).Bytes(), 0,
            forms.controls));
        EXPECT_EQ(forms.bank.slots[0][24], c.lock) << c.lock;
        EXPECT_EQ(forms.SelectedText(0, kLockChoice), c.shown) << c.lock;
        const std::vector<uint8_t> packed = PackProfileSets(forms.bank, forms.board);
        // The word is stored low byte first: 0x7FFF is packed as 0xFF, then 0x7F. Set #1 comes
        // first in the packed bytes, so the record offset serves as the index.
        EXPECT_EQ(packed[test::kLockOffset] | packed[test::kLockOffset + 1] << 8, c.lock);
    }
}

TEST(ServoUnits, LoadedUnitMovesTheCheckMarkButNotTheLists) {
    SettingsForms forms;
    ASSERT_TRUE(forms.Main().IsMenuItemChecked(kMenuDegreesId));
    ASSERT_TRUE(LoadProfileSet(forms.bank, RecordBuilder(-3, 3, 104).Bytes(), 0, forms.controls));
    EXPECT_EQ(forms.bank.slots[0][kSlotServoUnitFlag], kServoUnitMilliseconds);
    EXPECT_TRUE(forms.Main().IsMenuItemChecked(kMenuMillisecondsId));
    EXPECT_FALSE(forms.Main().IsMenuItemChecked(kMenuDegreesId));
    // The record brought in milliseconds, yet the list still reads in degrees, because loading
    // does not refill it.
    EXPECT_EQ(forms.Main().ItemText(kLockChoice, 1), "-140\u00B0");
}

TEST(ServoUnits, SlidersShowTheirSlots) {
    SettingsForms forms;
    ASSERT_TRUE(LoadProfileSet(forms.bank,
                               RecordBuilder(-3, 3, 104)
                                   .Byte(test::kPanStartOffset, 200)
                                   .Byte(test::kPanApplyTimeOffset, 9)
                                   .Bytes(),
                               0, forms.controls));
    // The slider position is the slot's value unscaled; only the label turns 9 into 0.9s.
    EXPECT_EQ(forms.Main().GetPos(0x8721), 200);
    EXPECT_EQ(forms.Main().GetPos(0x8712), 9);
    EXPECT_EQ(forms.Main().GetText(0x0712), "0.9s");
}

}  // namespace
}  // namespace zelvo
