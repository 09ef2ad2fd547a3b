/*
 * Turns the bank's slot values into the 80-byte records the board stores and returns them joined
 * in set order. Records are updated in place, so a byte that no field write touches goes out as
 * the bank held it. That is how the number left by ResetProfileRecord reaches the output for the
 * sets after the first.
 */
#include "devicelink/board_identity.h"
#include "settings/option_tables.h"
#include "settings/profile_sets.h"
#include "settings/setting_catalogue.h"

namespace zelvo {
namespace {

void PackFields(ProfileSet& record, const SettingSlots& slots) {
    for (const SettingRow* setting : RecordSettings()) {
        WriteSettingField(record, *setting, slots[setting->slot]);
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
        // Set #1's number, 1 after ResetProfileRecord, has to go before the bank-wide fields are
        // written there.
        if (set == 0) {
            // Set #1 carries the bank-wide values where the other sets keep their number.
            record.bytes[ProfileSet::kSetNumberOffset] = 0;
            for (const SettingRow* setting : BankSettings()) {
                WriteSettingField(record, *setting, slots[setting->slot]);
            }
        }
        PackFields(record, slots);
        // The device code is derived from slot 0 on each pack.
        const DeviceListEntry& device = DeviceList()[FindDeviceIndex(slots[0])];
        record.PutWord(ProfileSet::kDeviceCodeOffset, device.deviceCode);
        out.insert(out.end(), record.bytes.begin(), record.bytes.end());
    }
    return out;
}

}  // namespace zelvo
