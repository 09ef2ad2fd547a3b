#include "settings/servo_defaults.h"

#include <span>

#include "platform/prompts.h"

namespace zelvo {
namespace {

constexpr unsigned kSlider = kRefreshSliders | kRefreshLabels;
constexpr unsigned kChoice = kRefreshLabels;

struct DefaultValue {
    uint8_t slot;
    uint16_t value;
    unsigned flags;
};

// The pan/tilt radio modes keep their servos centred.
constexpr DefaultValue kRadioRigDefaults[] = {
    {33, 150, kSlider}, {17, 165, kSlider}, {18, 1, kSlider},   {19, 150, kSlider},
    {20, 152, kSlider}, {21, 150, kSlider}, {22, 152, kSlider}, {37, 1, kSlider},
};

// Every other mode, the parachute among them: lock 1.50 ms, unlock 2.00 ms, hold 1 sec, CH1
// positions 1.60 ms and 1.50 ms.
constexpr DefaultValue kDefaults[] = {
    {17, 160, kSlider}, {18, 5, kSlider},   {33, 150, kSlider}, {34, 0, kSlider},
    {19, 160, kSlider}, {20, 150, kSlider}, {21, 140, kSlider}, {22, 0, kSlider},
    {23, 0, kSlider},   {37, 7, kSlider},   {24, 150, kChoice}, {25, 160, kChoice},
    {26, 200, kChoice}, {6, 56, kChoice},   {28, 1, kChoice},   {29, 2, kChoice},
};

constexpr uint8_t kSlotControlMode = 5;
constexpr uint8_t kSlotOptionFlags = 13;
constexpr uint16_t kPan360Bit = 1u << 2;

}  // namespace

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
    const bool radioRig = mode == 11 || mode == 82;
    const std::span<const DefaultValue> defaults =
        radioRig ? std::span<const DefaultValue>(kRadioRigDefaults) : kDefaults;
    for (const DefaultValue& entry : defaults) {
        slots[entry.slot] = entry.value;
        controls.RefreshSetting(set, slots, entry.slot, entry.flags);
    }
    if (!radioRig) {
        slots[kSlotOptionFlags] |= kPan360Bit;
        controls.RefreshSetting(set, slots, kSlotOptionFlags, kRefreshCheckBoxes | kRefreshLabels);
    }
    return true;
}

}  // namespace zelvo
