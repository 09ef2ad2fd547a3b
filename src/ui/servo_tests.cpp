/*
 * Turns a click on a servo test button into one four-byte board command. ServoTestBytes picks the
 * bytes from the button's id and the current setting slots, and RunServoTest passes them to
 * SendBoardCommand. Building the bytes touches no device, so it can be checked without a board.
 */
#include "ui/servo_tests.h"

#include "settings/control_modes.h"
#include "settings/setting_rules.h"
#include "settings/setting_slots.h"

namespace zelvo {
namespace {

uint8_t Low(uint16_t value) {
    return static_cast<uint8_t>(value & 0xFF);
}

uint8_t High(uint16_t value) {
    return static_cast<uint8_t>(value >> 8);
}

// The control method picks the layout. For a position of 0x0123, a LANC method gives {4, 0x01,
// 0x23, 5}, kServoCh3 gives {3, 0x23, 7, 0} and any other method {2, 0x23, 7, 0}.
BoardCommandBytes PositionTest(const SettingSlots& slots, uint8_t positionSlot) {
    const uint16_t method = slots[kSlotControlMethod];
    const uint16_t position = slots[positionSlot];
    if (IsLancMethod(method)) {
        return {4, High(position), Low(position), 5};
    }
    if (method == control_method::kServoCh3) {
        return {3, Low(position), 7, 0};
    }
    return {2, Low(position), 7, 0};
}

}  // namespace

StatusCode SendBoardCommand(DeviceLink& link, const BoardCommandBytes& bytes) {
    return link.USBSendCommand(kBoardCommand, bytes.Data, bytes.Addr, bytes.I2CID, bytes.DATA1)
               ? StatusCode::Ok
               : StatusCode::UsbIoError;
}

bool IsServoTestCommand(uint16_t id) {
    return id == kTestSequenceCommand || id == kTestCh1Position1Command ||
           id == kTestCh1Position2Command || id == kTestLockPositionCommand ||
           id == kTestUnlockPositionCommand;
}

std::optional<BoardCommandBytes> ServoTestBytes(uint16_t id, const SettingSlots& slots) {
    switch (id) {
        case kTestCh1Position1Command:
            // Both Ch1 tests share the apply time; they differ in the position slot and in the
            // last byte, 0 here and 1 for the second position.
            return BoardCommandBytes{1, Low(slots[kSlotTiltPosition1]),
                                     Low(slots[kSlotTiltApplyTime]), 0};
        case kTestCh1Position2Command:
            return BoardCommandBytes{1, Low(slots[kSlotTiltPosition2]),
                                     Low(slots[kSlotTiltApplyTime]), 1};
        case kTestLockPositionCommand:
            return PositionTest(slots, kSlotLockPosition);
        case kTestUnlockPositionCommand:
            return PositionTest(slots, kSlotUnlockPosition);
        // The sequence test sends fixed bytes and reads no slot.
        case kTestSequenceCommand:
            return BoardCommandBytes{38, 8, 0, 0};
        default:
            return std::nullopt;
    }
}

void RunServoTest(DeviceLink& link, uint16_t id, const SettingSlots& slots) {
    // An id that is no test button sends nothing. The status of the send is dropped.
    if (const std::optional<BoardCommandBytes> bytes = ServoTestBytes(id, slots)) {
        SendBoardCommand(link, *bytes);
    }
}

}  // namespace zelvo
