/*
 * Rewrites a command packet in place into the form the attached board understands, depending on
 * whether IsLegacyBoard holds for it. Pin accesses are translated through kPinTable in both
 * directions: address commands become port-bit commands on other boards, and port-bit commands
 * become address commands on legacy ones. A packet that cannot be translated gets
 * kCmdNoCounterpart as its command. Translating can itself send a command, because a legacy pin
 * write first needs the pin's current value.
 */
#include "devicelink/device_link.h"

namespace zelvo {

namespace {

// The first row of the pin table that `matches`; every row looked at is traced.
template <typename Matches>
const PinTableEntry* FindPin(const Diagnostics& diagnostics, const USBPacket& packet,
                             Matches matches) {
    for (const PinTableEntry& entry : kPinTable) {
        diagnostics.Trace("\nWritePinMem, Addr=%X, Data=%X\n", packet.Addr, packet.Data);
        if (matches(entry)) {
            return &entry;
        }
    }
    return nullptr;
}

const PinTableEntry* FindPinByAddress(const Diagnostics& diagnostics, const USBPacket& packet) {
    return FindPin(diagnostics, packet,
                   [&packet](const PinTableEntry& entry) { return entry.address == packet.Addr; });
}

const PinTableEntry* FindPinByPortBit(const Diagnostics& diagnostics, const USBPacket& packet) {
    return FindPin(diagnostics, packet, [&packet](const PinTableEntry& entry) {
        return entry.port == packet.I2CID && entry.bit == packet.DATA1;
    });
}

}  // namespace

// Called for legacy boards, where MakeCompatible passes kCmdReadPinMemory through unchanged.
uint8_t DeviceLink::ReadPinMemory(uint8_t address) {
    USBSendCommand(kCmdReadPinMemory, address, address, 0, 0);
    return lastAnswer_[0];
}

void DeviceLink::MakeCompatible(USBPacket& packet) {
    const bool legacy = IsLegacyBoard(identity_);
    const uint8_t commandClass = packet.Cmd & kCmdClassMask;
    switch (commandClass) {
        case kCmdClassShared00:
        case kCmdClassBoard:
        case kCmdClassShared20:
        case kCmdClassShared28:
        case kCmdClassShared78:
            return;
        case kCmdReadPinMemory:
        case kCmdWritePinMemory: {
            if (legacy) {
                return;
            }
            const PinTableEntry* entry = FindPinByAddress(diagnostics_, packet);
            if (entry == nullptr) {
                packet.Cmd = kCmdNoCounterpart;
                return;
            }
            // A port-bit command carries bits to clear in Addr and bits to set in Data. Writing
            // 0x01 clears 0xFE and sets 0x01, so the whole value is replaced. The lookup has to
            // come first, as it needs the old Addr.
            packet.Addr = static_cast<uint8_t>(~packet.Data);
            packet.I2CID = entry->port;
            packet.DATA1 = entry->bit;
            // A read must change nothing, so both masks are emptied.
            if (commandClass == kCmdReadPinMemory) {
                packet.Addr = 0;
                packet.Data = 0;
            }
            packet.Cmd = kCmdPortBit;
            return;
        }
        case kCmdPortBit: {
            if (!legacy) {
                return;
            }
            const PinTableEntry* entry = FindPinByPortBit(diagnostics_, packet);
            if (entry == nullptr) {
                packet.Cmd = kCmdNoCounterpart;
                return;
            }
            if (packet.DATA1 == 2) {
                packet.Cmd = kCmdReadPinMemory;
                packet.Data = entry->address;
                packet.I2CID = 0;
                return;
            }
            // The masks change single bits while the legacy command writes a whole value, so the
            // rest is read back first. With current 0x05, Data 0x02 and Addr 0x04, the result is
            // 0x03; a bit in both masks ends up cleared. Addr may be overwritten only after it has
            // served as the mask.
            const uint8_t current = ReadPinMemory(entry->address);
            packet.Cmd = kCmdWritePinMemory;
            packet.Data = static_cast<uint8_t>((current | packet.Data) & ~packet.Addr);
            packet.Addr = entry->address;
            packet.I2CID = 0;
            return;
        }
        case kCmdAnalogChannel:
            if (legacy) {
                // Channel 3 becomes 0x32; the cast drops whatever exceeds eight bits.
                packet.Addr = static_cast<uint8_t>(packet.Addr * 16 + 2);
                diagnostics_.Trace("\nADC_CH_CODE=%X", packet.Addr);
            } else if ((packet.Addr & 0x80) != 0 && packet.Addr != 0xFF) {
                packet.Addr &= 0x7F;
            } else if (packet.Addr <= 0x0F) {
                packet.Addr &= 0x07;
            }
            return;
        case kCmdDriveOutputPin:
            if (!legacy) {
                packet.Cmd = kCmdPortBit;
                // Same masks as for a pin memory write: Data 0 clears all eight bits.
                packet.Addr = static_cast<uint8_t>(~packet.Data);
                packet.I2CID = kOutputPinPort;
                packet.DATA1 = kOutputPinBit;
            }
            return;
        case kCmdReadInputPin:
            if (!legacy) {
                packet.Cmd = kCmdPortBit;
                packet.Addr = 0;
                packet.Data = 0;
                packet.I2CID = kInputPinPort;
                packet.DATA1 = kInputPinBit;
            }
            return;
        case kCmdI2C:
            // Legacy boards accept address 0 or kLegacyI2CAddress here; the fields below are
            // filled in even for a refused packet.
            if (legacy && packet.Addr != 0 && packet.Addr != kLegacyI2CAddress) {
                packet.Cmd = kCmdNoCounterpart;
            }
            packet.DATA1 = 1;
            packet.I2CID = kI2CDeviceId;
            return;
        case kCmdClassLegacyOnly:
        case MEM_WRITE:
        case MEM_COMMIT:
        case MEM_RESTART:
        case MEM_ERASE:
        case MEM_READ:
        case MEM_CONTROL:
            if (!legacy) {
                packet.Cmd = kCmdNoCounterpart;
            }
            return;
        default:
            // A new command class needs its own case above, or it ends here on every board.
            packet.Cmd = kCmdNoCounterpart;
            return;
    }
}

}  // namespace zelvo
