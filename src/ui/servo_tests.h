#pragma once

#include <cstdint>
#include <optional>

#include "devicelink/device_link.h"
#include "form/templates.h"
#include "platform/status_code.h"
#include "settings/profile_bank.h"

namespace zelvo {

// The live command the servo tests and the F12 key send (Cmd 19, no answer awaited).
inline constexpr uint8_t kBoardCommand = 0x13;

// The four bytes a servo test sends, in their order on the wire.
struct BoardCommandBytes {
    uint8_t Data = 0;
    uint8_t Addr = 0;
    uint8_t I2CID = 0;
    uint8_t DATA1 = 0;
    bool operator==(const BoardCommandBytes&) const = default;
};

// The test buttons of the main window, as the commands they issue.
inline constexpr uint16_t kTestSequenceCommand = kTestSequenceButtonId;
inline constexpr uint16_t kTestCh1Position1Command = kTiltPosition1TestButtonId;
inline constexpr uint16_t kTestCh1Position2Command = kTiltPosition2TestButtonId;
inline constexpr uint16_t kTestLockPositionCommand = kLockTestButtonId;
inline constexpr uint16_t kTestUnlockPositionCommand = kUnlockTestButtonId;

// USBSendCommand with command 19; UsbIoError when the exchange failed.
StatusCode SendBoardCommand(DeviceLink& link, const BoardCommandBytes& bytes);

bool IsServoTestCommand(uint16_t id);

// What the test button `id` sends for the set whose slots are given; nothing for another id.
// Positions go whole (high byte, low byte) to the LANC methods (IsLancMethod), and as their low
// byte to all others.
std::optional<BoardCommandBytes> ServoTestBytes(uint16_t id, const SettingSlots& slots);

// One click on a test button: one packet, nothing shown; the next poll tells whether the board
// is there.
void RunServoTest(DeviceLink& link, uint16_t id, const SettingSlots& slots);

}  // namespace zelvo
