/*
 * Stamps set numbers, tells which boards store one set and builds the blank records.
 */
#include "settings/profile_bank.h"

#include "devicelink/board_identity.h"
#include "platform/byte_order.h"

namespace zelvo {

void ResetProfileRecord(ProfileBank& bank, int set) {
    // Unchecked: set must be 0..6. Index 2 stores 3, as bytes 03 00.
    bank.records[set].PutWord(ProfileSet::kSetNumberOffset, static_cast<uint16_t>(set + 1));
}

bool IsSingleSetBoard(const BoardIdentity& board) {
    return IsTypeUBI(board);
}

std::vector<uint8_t> DefaultProfileRecords() {
    std::vector<uint8_t> records(kProfileSetCount * ProfileSet::kSize, 0);
    for (int set = 0; set < kProfileSetCount; ++set) {
        // For set 2 this is offset 2 * 80 + 4 = 164.
        PutLe16(records, set * ProfileSet::kSize + ProfileSet::kDeviceIdOffset, 0xFFFF);
    }
    return records;
}

}  // namespace zelvo
