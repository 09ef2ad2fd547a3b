#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <vector>

#include "form/templates.h"
#include "settings/form_setting_controls.h"
#include "settings/profile_sets.h"
#include "settings/servo_units.h"
#include "settings/settings_forms_fixture.h"

namespace zelvo {
namespace {

using test::RecordBuilder;
using test::SettingsForms;

TEST(HandleSettingCommand, ChoosingAChoiceStoresItsValueForThePack) {
    SettingsForms forms;
    ASSERT_TRUE(LoadProfileSet(forms.bank, RecordBuilder(-3, 3, 104).Bytes(), 0, forms.controls));
    ASSERT_EQ(forms.bank.slots[0][38], 0);
    ASSERT_TRUE(forms.Choose(0, 0xC026, 5));
    EXPECT_EQ(forms.SelectedText(0, 0xC026), "Output: PWM");
    EXPECT_EQ(forms.bank.slots[0][38], 5);
    EXPECT_EQ(PackProfileSets(forms.bank, forms.board)[test::kCh1ModeOffset], 5);

    // The hidden "Default Profile" choice stores into Set #1's bank-wide slot.
    ASSERT_TRUE(forms.Choose(0, kDefaultProfileChoiceId, 3));
    EXPECT_EQ(forms.bank.slots[0][kSlotDefaultProfile], 3);
    EXPECT_EQ(PackProfileSets(forms.bank, forms.board)[1], 0x03);
}

TEST(HandleSettingCommand, AChoiceWithNothingSelectedStoresFFFF) {
    SettingsForms forms;
    Form& page = forms.Page(2);
    page.SetSelection(0xC006, kFormError);
    EXPECT_TRUE(forms.controls.HandleSettingCommand(2, forms.bank.slots[2], 0xC006));
    EXPECT_EQ(forms.bank.slots[2][6], 0xFFFF);
}

TEST(HandleSettingCommand, CheckBoxSetsAndClearsItsBitOnly) {
    SettingsForms forms;
    SettingSlots& slots = forms.bank.slots[1];
    slots[13] = 0x0081;
    Form& page = forms.Page(1);
    struct Case {
        uint16_t code;
        bool checked;
        uint16_t slotAfter;
    };
    for (const Case& c : {Case{0x500D, true, 0x0085}, Case{0x680D, true, 0x00A5},
                          Case{0x500D, false, 0x00A1}, Case{0x780D, false, 0x0021}}) {
        page.SetCheck(c.code, c.checked);
        ASSERT_TRUE(forms.controls.HandleSettingCommand(1, slots, c.code)) << c.code;
        EXPECT_EQ(slots[13], c.slotAfter) << c.code;
    }
    EXPECT_EQ(page.GetText(2303), "Starting Position");
}

TEST(HandleSettingCommand, MethodAndModeChoicesRefreshWhatDependsOnThem) {
    SettingsForms forms;
    ASSERT_TRUE(
        LoadProfileSet(forms.bank, RecordBuilder(16386, 3, 104).Bytes(), 1, forms.controls));
    Form& page = forms.Page(1);
    ASSERT_FALSE(page.IsEnabled(0x600D));
    ASSERT_TRUE(forms.Choose(1, 0xC002, 1));  // "USB/PTP"
    EXPECT_EQ(forms.bank.slots[1][2], 1);
    EXPECT_TRUE(page.IsEnabled(0x600D));

    ASSERT_TRUE(forms.Choose(1, 0xC005, 96));
    EXPECT_EQ(forms.bank.slots[1][5], 96);
    EXPECT_EQ(page.GetText(0x38FE), "S.BUS Channel Settings");
}

TEST(HandleSettingCommand, CommandsThatAreNoSettingsLeaveTheSlotsAlone) {
    const uint16_t codes[] = {
        // Servo units, "Reset to Defaults", the servo tests: kind-1 codes among the check boxes'.
        kMillisecondsCommand,
        kDegreesCommand,
        0x481A,
        0x4011,
        0x4013,
        0x4014,
        0x4015,
        0x4016,
        0x4017,
        0x4018,
        0x4019,
        0x401A,
        0x4811,
        // Commands of slot 251, labels and status texts, a choice code the page lacks.
        kGetSettingsButtonId,
        kMenuOpenId,
        kMenuExitId,
        kUpdateButtonId,
        kStatusLineId,
        0x0721,
        kTestSequenceButtonId,
        0xC03F,
    };
    for (int set : {0, 1}) {
        SettingsForms forms;
        SettingSlots& slots = forms.bank.slots[set];
        // Every bit set, so that a command taken for a check box would clear one.
        slots.fill(0xFFFF);
        const SettingSlots before = slots;
        for (uint16_t code : codes) {
            EXPECT_FALSE(forms.controls.HandleSettingCommand(set, slots, code)) << code;
            EXPECT_EQ(slots, before) << code;
        }
        EXPECT_EQ(forms.bank.slots[0][kSlotServoUnitFlag], set == 0 ? 0xFFFF : 0);
    }
}

// The ids that HandleSettingCommand turns away before decoding them, read from the templates, are
// exactly the buttons and menu items it used to list by hand.
TEST(CommandsAmongCheckBoxCodes, AreTheServoButtonsAndUnitMenuItems) {
    const std::set<uint16_t> expected = {0x6074, 0x6174, 0x481A, 0x4011, 0x4013, 0x4014, 0x4015,
                                         0x4016, 0x4017, 0x4018, 0x4019, 0x401A, 0x4811};
    const std::vector<SettingCode>& commands = CommandsAmongCheckBoxCodes();
    EXPECT_EQ(std::set<uint16_t>(commands.begin(), commands.end()), expected);
    EXPECT_EQ(commands.size(), expected.size());
}

}  // namespace
}  // namespace zelvo
