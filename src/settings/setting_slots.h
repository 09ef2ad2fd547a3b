#pragma once

#include <cstdint>

namespace zelvo {

// What the slots of a set hold, for the routines that read or write one by its number.
inline constexpr uint8_t kSlotDevice = 0;  // the camera's device id, 0 for none
inline constexpr uint8_t kSlotProgram = 1;
inline constexpr uint8_t kSlotControlMethod = 2;
inline constexpr uint8_t kSlotControlMode = 5;
inline constexpr uint8_t kSlotOptionFlags = 13;
// The "360°" check box of the pan servo.
inline constexpr uint16_t kPan360Bit = 1u << 2;

// The servo positions the test buttons and position choices show.
inline constexpr uint8_t kSlotTiltPosition1 = 19;  // CH1 position #1
inline constexpr uint8_t kSlotTiltPosition2 = 20;  // CH1 position #2
inline constexpr uint8_t kSlotLockPosition = 24;
inline constexpr uint8_t kSlotHalfPushPosition = 25;
inline constexpr uint8_t kSlotUnlockPosition = 26;
inline constexpr uint8_t kSlotTiltApplyTime = 37;
// The servo slots, whose sliders and labels follow the servo unit.
inline constexpr uint8_t kFirstServoSlot = 17;
inline constexpr uint8_t kLastServoSlot = 37;

inline constexpr uint8_t kSlotCutoffVoltage = 30;

// Set #1's slots that hold bank-wide values.
inline constexpr uint8_t kSlotDefaultProfile = 32;  // 0..6 for Set #1..#7
inline constexpr uint8_t kSlotServoUnitFlag = 116;
inline constexpr uint16_t kServoUnitMilliseconds = 0;
inline constexpr uint16_t kServoUnitDegrees = 16;

}  // namespace zelvo
