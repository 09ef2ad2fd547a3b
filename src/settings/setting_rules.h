#pragma once

#include <cstdint>
#include <functional>

#include "form/form.h"
#include "settings/profile_bank.h"

namespace zelvo {

// The rules that enable, disable, relabel or refill controls from a set's control method (slot 2),
// control mode (slot 5), program (slot 1) and option flags (slot 13). They read the slots and never
// write them.

// The control methods whose camera takes LANC commands through the CH0 servo's controls: the
// window offers the commands in place of the positions, and the boards take a position whole (high
// and low byte) from the servo tests.
bool IsLancMethod(uint16_t method);

// Which camera options the control method lets the user set (a refresh of slot 13's check boxes).
void ApplyOptionFlagRules(Form& window, const SettingSlots& slots);

// The pan start heading and, outside the pan/tilt radio modes, the pan total-steps slider follow
// the "360°" bit (a refresh of slot 13's labels).
void ApplyPanRangeRules(Form& window, const SettingSlots& slots);

// The sliders, labels and choices the control mode uses (a refresh of slot 5's labels).
// `deviceMessagesOn` runs for the modes that want the board's messages.
void ApplyControlModeRules(Form& window, const SettingSlots& slots,
                           const std::function<void()>& deviceMessagesOn);

// What a refreshed choice of `slot` brings with it: the program state's exposure choices (slot 1)
// and the servo and hold-time controls of the control method.
void ApplyChoiceRules(Form& window, const SettingSlots& slots, uint8_t slot);

}  // namespace zelvo
