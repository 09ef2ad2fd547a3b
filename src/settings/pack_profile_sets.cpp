#include "devicelink/board_identity.h"
#include "settings/option_tables.h"
#include "settings/profile_sets.h"

namespace zelvo {
namespace {

void PackFields(ProfileSet& record, const SettingSlots& slots) {
    for (const ProfileField& field : ProfileSetFields()) {
        const uint16_t value = slots[field.slot];
        switch (field.type) {
            case ProfileFieldType::Word:
                record.PutWord(field.offset, value);
                break;
            case ProfileFieldType::Byte:
                record.bytes[field.offset] = static_cast<uint8_t>(value);
                break;
            case ProfileFieldType::NibblePair:
                // An empty choice leaves 0xFFFF in its slot; the byte keeps what the OR gives.
                record.bytes[field.offset] =
                    static_cast<uint8_t>((value & 0xFF) | (slots[field.highSlot] << 4));
                break;
        }
    }
}

}  // namespace

std::vector<uint8_t> PackProfileSets(ProfileBank& bank, const BoardIdentity& board) {
    const int setCount = IsSingleSetBoard(board) ? 1 : kProfileSetCount;
    std::vector<uint8_t> out;
    out.reserve(setCount * ProfileSet::kSize);
    for (int set = 0; set < setCount; ++set) {
        ProfileSet& record = bank.records[set];
        const SettingSlots& slots = bank.slots[set];
        if (set == 0) {
            // Set #1 carries the bank-wide values where the other sets keep their number.
            record.PutWord(ProfileSet::kSetNumberOffset,
                           static_cast<uint16_t>((slots[kSlotDefaultProfile] << 8) |
                                                 (slots[kSlotServoUnitFlag] << 8)));
        }
        PackFields(record, slots);
        const DeviceListEntry& device = DeviceList()[FindDeviceIndex(slots[0])];
        record.PutWord(ProfileSet::kDeviceCodeOffset, device.deviceCode);
        out.insert(out.end(), record.bytes.begin(), record.bytes.end());
    }
    return out;
}

}  // namespace zelvo
