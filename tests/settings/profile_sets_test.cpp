/*
 * Checks the conversion between a ProfileBank's setting slots and the flat 80-byte profile
 * records, in both directions. The pack tests write slots straight into a bank, pack it for a
 * board type and look at the bytes. The load tests feed a record to the loader and look at the
 * slots, the bank's own record and the calls logged by RecordingControls. Set one, index 0, is
 * special: it carries the bank-wide values, and loading forces its device, method and mode.
 */
#include "settings/profile_sets.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "devicelink/board_identity.h"
#include "platform/byte_order.h"
#include "settings/option_tables.h"
#include "settings/recording_controls.h"
#include "settings/setting_catalogue.h"
#include "support/board_with_serial.h"

namespace zelvo {
namespace {

using test::RecordingControls;

// The first character of the serial decides the board type, so the ten digits after it are the
// same for every board made here.
BoardIdentity Board(char type) {
    return BoardWithSerial(std::string(1, type) + "0000000001");
}

// Every byte outside the given run stays zero. offset plus the run's length must not exceed
// ProfileSet::kSize, because std::copy does no bounds check.
std::vector<uint8_t> Record(size_t offset, std::vector<uint8_t> bytes) {
    std::vector<uint8_t> record(ProfileSet::kSize, 0);
    std::copy(bytes.begin(), bytes.end(), record.begin() + offset);
    return record;
}

TEST(PackProfileSets, SetOneCarriesDefaultProfileAndUnitOthersTheirNumber) {
    ProfileBank bank;
    RecordingControls controls;
    for (int set = 0; set < kProfileSetCount; ++set) {
        PrepareProfileSet(bank, set, controls);
    }
    bank.slots[0][kSlotDefaultProfile] = 3;
    bank.slots[0][kSlotServoUnitFlag] = kServoUnitDegrees;
    const std::vector<uint8_t> out = PackProfileSets(bank, Board('R'));
    // Seven sets of 80 bytes each, one after the other.
    ASSERT_EQ(out.size(), 560u);
    EXPECT_EQ(out[0], 0x00);
    // Two bank-wide values share this byte: default profile 3 sits in the low nibble and the
    // degrees flag supplies bit 4, giving 0x13.
    EXPECT_EQ(out[1], 0x13);
    // From the second set on, the first byte is the one-based set number: index 1 starts at byte
    // 80 and holds 2, index 6 starts at byte 480 and holds 7. The second byte stays 0 because
    // these sets carry no bank-wide values.
    for (int set = 1; set < kProfileSetCount; ++set) {
        EXPECT_EQ(out[set * 80], set + 1) << set;
        EXPECT_EQ(out[set * 80 + 1], 0x00) << set;
    }
    // The bank's records hold what was packed.
    EXPECT_TRUE(
        std::equal(bank.records[0].bytes.begin(), bank.records[0].bytes.end(), out.begin()));
}

// The board type alone decides the output size, since the bank is freshly built each time. A
// caller that indexes past byte 79 must therefore know that the board takes more than one set.
TEST(PackProfileSets, SingleSetBoardsPackSetOneAlone) {
    const std::pair<char, size_t> cases[] = {{'U', 80},  {'B', 80},  {'I', 80},  {'R', 560},
                                             {'C', 560}, {'F', 560}, {'W', 560}, {'L', 560}};
    for (const auto& [type, size] : cases) {
        ProfileBank bank;
        EXPECT_EQ(PackProfileSets(bank, Board(type)).size(), size) << type;
    }
}

TEST(PackProfileSets, FieldsLandAtTheirOffsetsLittleEndian) {
    ProfileBank bank;
    SettingSlots& s = bank.slots[2];
    // Negative ids are kept as two's complement, so -3 becomes 0xFFFD and is expected as the bytes
    // FD FF.
    s[0] = static_cast<uint16_t>(-3);
    s[2] = 9;
    s[5] = 104;
    s[13] = 0x00A4;
    s[24] = 150;
    s[26] = 0x1234;
    s[12] = 0xBEEF;
    s[17] = 0x1A5;  // byte field: low byte only
    s[38] = 5;
    s[34] = 7;
    // Slots 48 and 49 share byte 60, low nibble first: 12 << 4 | 3 is 0xC3. Slots 52 and 53 share
    // byte 62 in the same way, giving 0x1F.
    s[48] = 3;
    s[49] = 12;
    s[52] = 15;
    s[53] = 1;
    s[25] = 99;  // has controls but no place in the record
    PackProfileSets(bank, Board('R'));
    const auto& b = bank.records[2].bytes;
    // Offset 10 has no slot set above. Its 0x0004 is the device code that packing derives from
    // device -3 in slot 0.
    const std::pair<size_t, std::vector<uint8_t>> expected[] = {
        {4, {0xFD, 0xFF}},  {6, {9, 0}},    {8, {104, 0}},      {10, {0x04, 0x00}},
        {32, {0xA4, 0x00}}, {42, {150, 0}}, {56, {0x34, 0x12}}, {58, {0xEF, 0xBE}},
        {36, {0xA5}},       {54, {5}},      {53, {7}},          {60, {0xC3}},
        {62, {0x1F}},
    };
    for (const auto& [offset, bytes] : expected) {
        for (size_t i = 0; i < bytes.size(); ++i) {
            EXPECT_EQ(b[offset + i], bytes[i]) << "offset " << offset + i;
        }
    }
    for (size_t reserved : {2, 3, 44, 55}) {
        EXPECT_EQ(b[reserved], 0) << reserved;
    }
    // Byte 62 is the last one a field uses, so the 99 in slot 25 must not turn up in the tail
    // either.
    EXPECT_TRUE(std::all_of(b.begin() + 63, b.end(), [](uint8_t v) { return v == 0; }));
}

TEST(PackProfileSets, EmptyChoiceValuesAreStoredUnchanged) {
    ProfileBank bank;
    SettingSlots& s = bank.slots[1];
    s[6] = 0xFFFF;   // word field
    s[30] = 0xFFFF;  // byte field
    // The value is not cut to four bits before it is merged, so it fills byte 60 and the 2 in slot
    // 49 leaves no trace. In the high nibble the same value reaches just the upper half, and the 4
    // in slot 50 survives as 0xF4.
    s[48] = 0xFFFF;  // low nibble: the whole byte
    s[49] = 2;
    s[50] = 4;
    s[51] = 0xFFFF;  // high nibble
    PackProfileSets(bank, Board('R'));
    const auto& b = bank.records[1].bytes;
    EXPECT_EQ(GetLe16(b, 16), 0xFFFF);
    EXPECT_EQ(b[48], 0xFF);
    EXPECT_EQ(b[60], 0xFF);
    EXPECT_EQ(b[61], 0xF4);
}

// The code is looked up from the id in slot 0 while packing. An id without a row, such as 1234,
// gets the same 0x0000 as id 0 instead of making the pack fail.
TEST(PackProfileSets, DeviceCodeComesFromTheDeviceRowOrRowZero) {
    const std::pair<int, uint16_t> cases[] = {
        {16385, 0xC003}, {4147, 0xC004}, {-3, 0x0004}, {1234, 0x0000}, {0, 0x0000}};
    for (const auto& [id, code] : cases) {
        ProfileBank bank;
        bank.slots[0][0] = static_cast<uint16_t>(id);
        PackProfileSets(bank, Board('U'));
        EXPECT_EQ(bank.records[0].DeviceCode(), code) << id;
    }
}

TEST(LoadProfileSet, SetOneAlwaysBecomesTheParachuteProfile) {
    // A camera record, as a file saved from another set would hold it.
    std::vector<uint8_t> record(80, 0);
    record[0] = 4;
    record[1] = 0x15;  // default profile 5, milliseconds... plus a stray bit 4
    // Device, method and mode at offsets 4, 6 and 8 are replaced during the load. The word at
    // offset 16 has no forced value, so its 48 must come through in slot 6.
    PutLe16(record, 4, 16385);
    PutLe16(record, 6, 1);
    PutLe16(record, 8, 20);
    PutLe16(record, 16, 48);
    const std::vector<uint8_t> original = record;

    ProfileBank bank;
    RecordingControls controls;
    ASSERT_TRUE(LoadProfileSet(bank, record, 0, controls));
    const SettingSlots& s = bank.slots[0];
    EXPECT_EQ(s[0], 0xFFFD);
    EXPECT_EQ(s[2], 3);
    EXPECT_EQ(s[5], 104);
    EXPECT_EQ(s[6], 48);
    EXPECT_EQ(s[kSlotDefaultProfile], 5);
    EXPECT_EQ(s[kSlotServoUnitFlag], 0x10);
    EXPECT_EQ(record, original);  // the caller's buffer is not ours to change
    // Reading 1 as a whole word proves two things: the 4 in byte 0 was replaced by this set's own
    // number, and byte 1 was cleared in the bank's record once its values had moved to their
    // slots.
    EXPECT_EQ(GetLe16(bank.records[0].bytes, 0), 1);
    // The page is prepared, then filled for the parachute device's row.
    ASSERT_GE(controls.calls.size(), 6u);
    EXPECT_EQ(controls.calls[0], "PrepareSetPage 0");
    EXPECT_EQ(controls.calls[1], "RefreshSetting 0 slot 32");
    EXPECT_EQ(controls.calls[2], "RefreshSetting 0 slot 116");
    EXPECT_EQ(controls.calls[3], "FillDeviceChoices 0 row 2");
    EXPECT_EQ(controls.calls[4], "FillFixedChoices 0");
    EXPECT_EQ(controls.refreshes[0].flags, kRefreshLabels);
    EXPECT_EQ(controls.refreshes[1].flags, kRefreshCheckBoxes);
}

TEST(LoadProfileSet, DefaultRecordsLeaveTheOtherSetsNotSelected) {
    ProfileBank bank;
    RecordingControls controls;
    ASSERT_TRUE(LoadProfileSets(bank, DefaultProfileRecords(), controls));
    EXPECT_EQ(bank.slots[0][0], 0xFFFD);
    for (int set = 1; set < kProfileSetCount; ++set) {
        // 0xFFFF marks a device that is not selected. It matches no device row, so the choices are
        // filled for row 0.
        EXPECT_EQ(bank.slots[set][0], 0xFFFF) << set;
        EXPECT_EQ(bank.records[set].SetNumber(), set + 1);
        const std::string fill = "FillDeviceChoices " + std::to_string(set) + " row 0";
        EXPECT_NE(std::find(controls.calls.begin(), controls.calls.end(), fill),
                  controls.calls.end())
            << fill;
    }
    // Only Set #1 refreshes the bank-wide slots.
    EXPECT_EQ(std::count_if(controls.refreshes.begin(), controls.refreshes.end(),
                            [](const auto& r) { return r.slot == kSlotServoUnitFlag; }),
              1);
}

TEST(LoadProfileSet, EverySlotIsWrittenBeforeItsRefreshAndSurvivesAPackRoundTrip) {
    ProfileBank source;
    SettingSlots& s = source.slots[0];
    // Gives each field a value that fits its width and betrays a mix-up. Words combine offset and
    // slot, so swapped bytes or swapped fields show; nibbles are masked to four bits because the
    // record cannot hold more.
    for (const SettingRow* field : RecordSettings()) {
        switch (field->part) {
            case RecordPart::Word:
            case RecordPart::SignedWord:
                s[field->slot] = static_cast<uint16_t>(0x0100 * field->offset + field->slot);
                break;
            case RecordPart::LowNibble:
            case RecordPart::HighNibble:
                s[field->slot] = field->slot & 0x0F;
                break;
            default:
                s[field->slot] = field->slot;
                break;
        }
    }
    s[0] = 16387;
    const std::vector<uint8_t> packed = PackProfileSets(source, Board('R'));

    ProfileBank bank;
    RecordingControls controls;
    // Set one's packed record is loaded into index 4 on purpose: loading it back into index 0
    // would overwrite device, method and mode with the forced values.
    ASSERT_TRUE(LoadProfileSet(bank, std::span(packed).first(80), 4, controls));
    for (const auto& refresh : controls.refreshes) {
        // These controls change no slot, so a value seen at refresh time that differs from the
        // final one means the slot was written too late.
        EXPECT_EQ(refresh.valueSeen, bank.slots[4][refresh.slot]) << int(refresh.slot);
    }
    for (const SettingRow* field : RecordSettings()) {
        EXPECT_EQ(bank.slots[4][field->slot], s[field->slot]) << field->name;
    }
    EXPECT_EQ(bank.slots[4][kSlotServoUnitFlag], 0);  // only Set #1 holds bank-wide values
    // This is call 1 here but call 3 for set one, because the two bank-wide refreshes are left
    // out.
    EXPECT_EQ(controls.calls[1], "FillDeviceChoices 4 row 9");
}

TEST(LoadProfileSet, TheBankKeepsWhatTheControlsAccept) {
    // The method choice of the device lacks the loaded method and falls back to its first entry;
    // the option flags refresh sees that fallback, and the pack stores it.
    std::vector<uint8_t> record = Record(4, {0x01, 0x40, 50, 0});  // device 16385, method 50
    ProfileBank bank;
    RecordingControls controls;
    // The slots arrive by reference, so this write goes straight into the bank. RecordingControls
    // logs the value before calling the hook, which means the entry for slot 2 still shows 50.
    controls.onRefresh = [](int, SettingSlots& slots, uint8_t slot) {
        if (slot == 2 && slots[2] == 50) {
            slots[2] = 2;
        }
    };
    ASSERT_TRUE(LoadProfileSet(bank, record, 1, controls));
    EXPECT_EQ(bank.slots[1][2], 2);
    const auto flagsRefresh = std::find_if(controls.refreshes.begin(), controls.refreshes.end(),
                                           [](const auto& r) { return r.slot == 13; });
    ASSERT_NE(flagsRefresh, controls.refreshes.end());
    EXPECT_EQ(flagsRefresh->flags, kRefreshCheckBoxes);
    PackProfileSets(bank, Board('R'));
    EXPECT_EQ(bank.records[1].ControlMethod(), 2);
}

// Each input misses by one: 79 bytes instead of 80, set indexes 7 and -1 around the valid 0 to 6,
// and 559 bytes instead of 560. The filler is nonzero so that a partial load would leave 0x1111 in
// slot 6, and the empty call log shows that rejection comes before the page is prepared.
TEST(LoadProfileSet, ShortInputOrBadSetChangesNothing) {
    ProfileBank bank;
    RecordingControls controls;
    const std::vector<uint8_t> shortRecord(79, 0x11);
    EXPECT_FALSE(LoadProfileSet(bank, shortRecord, 0, controls));
    const std::vector<uint8_t> record(80, 0x11);
    EXPECT_FALSE(LoadProfileSet(bank, record, 7, controls));
    EXPECT_FALSE(LoadProfileSet(bank, record, -1, controls));
    const std::vector<uint8_t> sixAndAHalf(559, 0x11);
    EXPECT_FALSE(LoadProfileSets(bank, sixAndAHalf, controls));
    EXPECT_TRUE(controls.calls.empty());
    EXPECT_EQ(bank.slots[0][6], 0);
}

}  // namespace
}  // namespace zelvo
