/*
 * Overwrites one set's servo settings with fixed defaults once the user agrees. The set's control
 * mode picks one of two tables, and each entry is stored in the bank and then shown on the
 * controls.
 */
#include "settings/servo_defaults.h"

#include <span>

#include "platform/prompts.h"
#include "settings/control_modes.h"
#include "settings/setting_slots.h"

namespace zelvo {
namespace {

// One table row: the slot to write, its new value, and the flags handed to RefreshSetting for it.
// Pulse widths count hundredths of a millisecond, so 150 is 1.50 ms.
struct DefaultValue {
    uint8_t slot;
    uint16_t value;
    unsigned flags;
};

// The pan/tilt radio modes keep their servos centred.
constexpr DefaultValue kRadioRigDefaults[] = {
    {33, 150, kRefreshSliderSlot}, {17, 165, kRefreshSliderSlot}, {18, 1, kRefreshSliderSlot},
    {19, 150, kRefreshSliderSlot}, {20, 152, kRefreshSliderSlot}, {21, 150, kRefreshSliderSlot},
    {22, 152, kRefreshSliderSlot}, {37, 1, kRefreshSliderSlot},
};

// Every other mode, the parachute among them: lock 1.50 ms, unlock 2.00 ms, hold 1 sec, CH1
// positions 1.60 ms and 1.50 ms.
constexpr DefaultValue kDefaults[] = {
    {17, 160, kRefreshSliderSlot}, {18, 5, kRefreshSliderSlot},   {33, 150, kRefreshSliderSlot},
    {34, 0, kRefreshSliderSlot},   {19, 160, kRefreshSliderSlot}, {20, 150, kRefreshSliderSlot},
    {21, 140, kRefreshSliderSlot}, {22, 0, kRefreshSliderSlot},   {23, 0, kRefreshSliderSlot},
    {37, 7, kRefreshSliderSlot},   {24, 150, kRefreshChoiceSlot}, {25, 160, kRefreshChoiceSlot},
    {26, 200, kRefreshChoiceSlot}, {6, 56, kRefreshChoiceSlot},   {28, 1, kRefreshChoiceSlot},
    {29, 2, kRefreshChoiceSlot},
};

}  // namespace

// Returns false for a set outside 0..6 or a No from the user; in both cases nothing has been
// changed.
bool ApplyServoDefaults(ProfileBank& bank, int set, Prompts& prompts, SettingControls& controls) {
    if (set < 0 || set >= kProfileSetCount) {
        return false;
    }
    if (!prompts.AskYesNo("All servo's related parameters will be\noverwritten in current "
                          "profile.\n\nAre you sure?",
                          "Servos defaults", QuestionDefault::Yes)) {
        return false;
    }
    SettingSlots& slots = bank.slots[set];
    const uint16_t mode = slots[kSlotControlMode];
    const bool radioRig =
        mode == control_mode::kButtonRadioTiltPan || mode == control_mode::kCustom18TwoTilt;
    // The tables differ in length, so one arm is made a span explicitly to give both a common
    // type.
    const std::span<const DefaultValue> defaults =
        radioRig ? std::span<const DefaultValue>(kRadioRigDefaults) : kDefaults;
    for (const DefaultValue& entry : defaults) {
        // Stored first, because the refresh is handed these same slots.
        slots[entry.slot] = entry.value;
        controls.RefreshSetting(set, slots, entry.slot, entry.flags);
    }
    if (!radioRig) {
        // OR keeps the other option flags. The radio modes skip this step, so their bit stays as
        // it was.
        slots[kSlotOptionFlags] |= kPan360Bit;
        controls.RefreshSetting(set, slots, kSlotOptionFlags, kRefreshCheckBoxes | kRefreshLabels);
    }
    return true;
}

}  // namespace zelvo
