#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "form/form.h"
#include "form/setting_code.h"
#include "form/templates.h"
#include "form/parachute_controls.h"

namespace zelvo {

// The "Servo Units..." menu items as commands. Both are setting codes of slot 116 (kind 1, shift
// 4); the width tells them apart.
inline constexpr SettingCode kMillisecondsCommand = kMenuMillisecondsId;
inline constexpr SettingCode kDegreesCommand = kMenuDegreesId;

bool IsServoUnitCommand(SettingCode code);
// The `ServoUnitFlag` a unit command selects.
uint16_t ServoUnitOfCommand(SettingCode code);

// The position choices in the order the unit switch refills them; each shows the slot of its code.
inline constexpr SettingCode kServoPositionChoices[] = {
    kLockPositionChoice, kHalfPushPositionChoice, kUnlockPositionChoice, kCh1Position1Choice,
    kCh1Position2Choice};

// Refills the five position choices (lock, 'Finger' half push, unlock, CH1 / tilt positions 1 and
// 2) in degrees ("None", "-140°" .. "100°") or in milliseconds ("None", "0.90ms" .. "2.30ms"),
// each selecting its first item.
void FillPositionChoices(Form& window, bool degrees);

// The value label of a slot that has one (label code 0x0700 | slot): pan start 33, pan total
// steps 34, the apply times 18 and 37. Nothing for any other slot.
std::optional<std::string> ValueLabelText(uint8_t slot, uint16_t value, bool degrees);

}  // namespace zelvo
