/*
 * Checks that applying the servo defaults asks for confirmation, then fills one set's slots
 * according to the mode in slot 5 and refreshes the controls that show them. Each test builds a
 * fresh bank, seeds a few slots and queues the answer before the call, because the question is
 * asked inside it. Afterwards the slots are compared with the expected values, and the recording
 * controls tell what was refreshed.
 */
#include "settings/servo_defaults.h"

#include <gtest/gtest.h>

#include "platform/prompts.h"
#include "settings/recording_controls.h"

namespace zelvo {
namespace {

using test::RecordingControls;

const char* const kQuestion =
    "All servo's related parameters will be\noverwritten in current profile.\n\nAre you sure?";

TEST(ApplyServoDefaults, AsksAndDeclinedChangesNothing) {
    ProfileBank bank;
    // A seeded non-zero value tells an untouched slot from one that was overwritten or cleared.
    bank.slots[0][24] = 120;
    ScriptedPrompts prompts;
    prompts.QueueAnswer(false);
    RecordingControls controls;
    EXPECT_FALSE(ApplyServoDefaults(bank, 0, prompts, controls));
    ASSERT_EQ(prompts.History().size(), 1u);
    EXPECT_EQ(prompts.History()[0].kind, ScriptedPrompts::Kind::Question);
    EXPECT_EQ(prompts.History()[0].text, kQuestion);
    EXPECT_EQ(prompts.History()[0].caption, "Servos defaults");
    EXPECT_EQ(bank.slots[0][24], 120);
    EXPECT_TRUE(controls.calls.empty());
}

TEST(ApplyServoDefaults, ParachuteGetsLockUnlockHoldAndChannelOnePositions) {
    ProfileBank bank;
    bank.slots[0][5] = 104;
    // Bit 0 is set beforehand, so the 0x0005 expected below shows that the defaults add bit 2 and
    // keep a flag that was already there.
    bank.slots[0][13] = 0x0001;
    bank.slots[0][38] = 5;
    ScriptedPrompts prompts;
    prompts.QueueAnswer(true);
    RecordingControls controls;
    ASSERT_TRUE(ApplyServoDefaults(bank, 0, prompts, controls));
    const SettingSlots& s = bank.slots[0];
    const std::pair<int, uint16_t> expected[] = {
        {17, 160}, {18, 5}, {33, 150}, {34, 0}, {19, 160},    {20, 150},
        {21, 140}, {22, 0}, {23, 0},   {37, 7}, {24, 150},    {25, 160},
        {26, 200}, {6, 56}, {28, 1},   {29, 2}, {13, 0x0005}, {38, 5},
    };
    for (const auto& [slot, value] : expected) {
        EXPECT_EQ(s[slot], value) << slot;
    }
    // Each slot is refreshed once it holds its value: sliders with their labels, choices as
    // labels and choices, the option flags with their check boxes.
    ASSERT_EQ(controls.refreshes.size(), 17u);
    for (const auto& refresh : controls.refreshes) {
        EXPECT_EQ(refresh.set, 0);
        // valueSeen is what the slot held when its refresh came, so a refresh sent ahead of its
        // final store would fail here.
        EXPECT_EQ(refresh.valueSeen, s[refresh.slot]) << int(refresh.slot);
        const unsigned flags = refresh.slot == 13 ? (kRefreshCheckBoxes | kRefreshLabels)
                               : (refresh.slot >= 24 && refresh.slot <= 29) || refresh.slot == 6
                                   ? kRefreshLabels
                                   : (kRefreshSliders | kRefreshLabels);
        EXPECT_EQ(refresh.flags, flags) << int(refresh.slot);
    }
    EXPECT_EQ(controls.refreshes.back().slot, 13);
}

TEST(ApplyServoDefaults, PanTiltRadioModesCentreTheirServos) {
    for (uint16_t mode : {11, 82}) {
        ProfileBank bank;
        bank.slots[3][5] = mode;
        bank.slots[3][24] = 120;
        ScriptedPrompts prompts;
        prompts.QueueAnswer(true);
        RecordingControls controls;
        ASSERT_TRUE(ApplyServoDefaults(bank, 3, prompts, controls));
        const SettingSlots& s = bank.slots[3];
        // The first eight pairs are the slots these modes write, matching the eight refreshes
        // counted below. The last three check that slot 24 keeps its seeded 120 and that slots 13
        // and 6 stay zero.
        const std::pair<int, uint16_t> expected[] = {{33, 150}, {17, 165}, {18, 1},   {19, 150},
                                                     {20, 152}, {21, 150}, {22, 152}, {37, 1},
                                                     {24, 120}, {13, 0},   {6, 0}};
        for (const auto& [slot, value] : expected) {
            EXPECT_EQ(s[slot], value) << mode << " slot " << slot;
        }
        EXPECT_EQ(controls.refreshes.size(), 8u);
        EXPECT_TRUE(bank.slots[0] == SettingSlots{});  // other sets untouched
    }
}

}  // namespace
}  // namespace zelvo
