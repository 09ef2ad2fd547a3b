#pragma once

#include <cstdint>

namespace zelvo {

// The control modes the window's rules treat apart, named after their rows in the mode list
// (control_modes.cpp), which spell each one out.
namespace control_mode {
inline constexpr uint16_t kManualRcShootZoom = 1;
inline constexpr uint16_t kManualRcExecute = 2;
inline constexpr uint16_t kManualRcPulseOut = 3;
inline constexpr uint16_t kButtonRadioTiltPan = 11;
inline constexpr uint16_t kButtonRadioTilt = 12;
inline constexpr uint16_t kIntervalometer = 16;
inline constexpr uint16_t kAutoHoverV = 18;
inline constexpr uint16_t kDevelopmentHoverZ = 19;
inline constexpr uint16_t kPanorama = 20;
inline constexpr uint16_t kHoverManual = 21;
inline constexpr uint16_t kButtonRadioHoverV = 25;
inline constexpr uint16_t kRcRadioHoverV = 28;
inline constexpr uint16_t kRcRadioHoverS = 29;
inline constexpr uint16_t kWired = 31;
inline constexpr uint16_t kCustom5TiltPanRoll = 37;
inline constexpr uint16_t kCustom6HoverS = 38;
inline constexpr uint16_t kCustom9PwmInput = 41;
inline constexpr uint16_t kDevelopmentWifiDv = 54;
inline constexpr uint16_t kWiredPir = 60;
inline constexpr uint16_t kPwmTester = 64;
inline constexpr uint16_t kRcSmoothZoom = 65;
inline constexpr uint16_t kCustom18TwoTilt = 82;
inline constexpr uint16_t kCustom19AperturePot = 83;
inline constexpr uint16_t kFixedServos = 84;
inline constexpr uint16_t kSbus = 96;
inline constexpr uint16_t kCustom25Bs6 = 99;
inline constexpr uint16_t kCustom26Bs13 = 100;
inline constexpr uint16_t kTrailMaster = 110;
}  // namespace control_mode

// The control methods the rules treat apart, as the device's method lists name them.
namespace control_method {
inline constexpr uint16_t kUsbPtp = 1;      // "USB/PTP"
inline constexpr uint16_t kServoCh2 = 3;    // "Servo:CH2"
inline constexpr uint16_t kServoCh3 = 9;    // "Servo:CH3"
inline constexpr uint16_t kLanc = 15;       // "LANC"
inline constexpr uint16_t kLancUsbIr = 16;  // "LANC:USB/IR"
inline constexpr uint16_t kMultiPtp = 25;   // "MULTI+PTP"
inline constexpr uint16_t kLancAv = 104;    // "LANC+AV"
}  // namespace control_method

}  // namespace zelvo
