#pragma once

#include "form/setting_code.h"

namespace zelvo {

// The settings controls a parachute board is configured with: the visible ones of the main window
// and the power choices its set pages carry. Their ids are their setting codes.
inline constexpr SettingCode kLockPositionChoice = 0xC718;      // slot 24, "Lock Position:"
inline constexpr SettingCode kHalfPushPositionChoice = 0xC019;  // slot 25, "Test on CH0" beside it
inline constexpr SettingCode kUnlockPositionChoice = 0xC71A;    // slot 26, "Unlock Position:"
inline constexpr SettingCode kHoldTimeChoice = 0xC006;          // slot 6, "Unlock Hold Time:"
inline constexpr SettingCode kCh1ModeChoice = 0xC026;           // slot 38, "CH1 Mode:"
inline constexpr SettingCode kCh1Position1Choice = 0xC013;      // slot 19, main window only
inline constexpr SettingCode kCh1Position2Choice = 0xC014;      // slot 20, main window only
inline constexpr SettingCode kCutoffVoltageChoice = 0xC01E;     // slot 30, battery cut-off voltage
inline constexpr SettingCode kStartupDelayChoice = 0xC01F;      // slot 31, action start-up delay
// The labels of the CH0 positions, which a LANC camera renames.
inline constexpr SettingCode kLockPositionLabel = 0x0718;
inline constexpr SettingCode kUnlockPositionLabel = 0x071A;

}  // namespace zelvo
