#pragma once

#include "form/setting_code.h"

namespace zelvo {

// The settings controls of a set page's camera and intervalometer. Their ids are their setting
// codes.
inline constexpr SettingCode kDeviceChoice = 0xC000;  // slot 0, the camera
inline constexpr SettingCode kProgramChoice = 0xC001;
inline constexpr SettingCode kMethodChoice = 0xC002;  // the control method
inline constexpr SettingCode kFocusChoice = 0xC004;
inline constexpr SettingCode kModeChoice = 0xC005;  // the control mode
inline constexpr SettingCode kAvChoice = 0xC007;
inline constexpr SettingCode kZoomChoice = 0xC009;
inline constexpr SettingCode kTotalShotsChoice = 0xC00A;
inline constexpr SettingCode kIntervalChoice = 0xC00B;
inline constexpr SettingCode kDurationChoice = 0xC00C;
inline constexpr SettingCode kWhiteBalanceChoice = 0xC00E;
inline constexpr SettingCode kImageSizeChoice = 0xC00F;
inline constexpr SettingCode kQualityChoice = 0xC010;
inline constexpr SettingCode kIsoChoice = 0xC108;
// The shots at each step and the two delays that go with them.
inline constexpr SettingCode kShotsAtStepChoice = 0xC01B;
inline constexpr SettingCode kFirstDelayChoice = 0xC01C;
inline constexpr SettingCode kSecondDelayChoice = 0xC01D;
// The camera's option check boxes, bits 3..7 of the option flags.
inline constexpr SettingCode kLiveviewBox = 0x580D;
inline constexpr SettingCode kLensOffBox = 0x600D;
inline constexpr SettingCode kOpenAtShootBox = 0x680D;
inline constexpr SettingCode kWaitEventBox = 0x700D;
inline constexpr SettingCode kFullAutoBox = 0x780D;

}  // namespace zelvo
