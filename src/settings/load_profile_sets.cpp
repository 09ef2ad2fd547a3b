#include <optional>

#include "settings/option_tables.h"
#include "settings/profile_sets.h"

namespace zelvo {
namespace {

constexpr unsigned kChoice = kRefreshLabels;
constexpr unsigned kSlider = kRefreshSliders | kRefreshLabels;

struct LoadStep {
    uint8_t slot;
    unsigned flags;
};

// After the device and the method: the program before the fields whose enabling depends on it, the
// option flags before the mode, then the sliders and the remaining choices.
constexpr LoadStep kLoadOrder[] = {
    {1, kChoice},  {7, kChoice},  {6, kChoice},
    {4, kChoice},  {8, kChoice},  {13, kRefreshCheckBoxes},
    {5, kChoice},  {14, kChoice}, {15, kChoice},
    {16, kChoice}, {9, kChoice},  {10, kChoice},
    {11, kChoice}, {12, kChoice}, {17, kSlider},
    {18, kSlider}, {33, kSlider}, {34, kSlider},
    {19, kSlider}, {20, kSlider}, {21, kSlider},
    {22, kSlider}, {23, kSlider}, {37, kSlider},
    {24, kChoice}, {26, kChoice}, {27, kChoice},
    {28, kChoice}, {29, kChoice}, {30, kChoice},
    {31, kChoice}, {38, kChoice}, {48, kChoice},
    {49, kChoice}, {50, kChoice}, {51, kChoice},
    {52, kChoice}, {53, kChoice},
};

// The value the record holds for `slot`.
uint16_t FieldValue(const ProfileSet& record, uint8_t slot) {
    for (const ProfileField& field : ProfileSetFields()) {
        switch (field.type) {
            case ProfileFieldType::Word:
                if (field.slot == slot) {
                    return record.Word(field.offset);
                }
                break;
            case ProfileFieldType::Byte:
                if (field.slot == slot) {
                    return record.bytes[field.offset];
                }
                break;
            case ProfileFieldType::NibblePair:
                if (field.slot == slot) {
                    return record.bytes[field.offset] & 0x0F;
                }
                if (field.highSlot == slot) {
                    return record.bytes[field.offset] >> 4;
                }
                break;
        }
    }
    return 0;
}

}  // namespace

void PrepareProfileSet(ProfileBank& bank, int set, SettingControls& controls) {
    ResetProfileRecord(bank, set);
    controls.PrepareSetPage(set);
}

bool LoadProfileSet(ProfileBank& bank, std::span<const uint8_t> data, int set,
                    SettingControls& controls) {
    std::optional<ProfileSet> loaded = ProfileSet::FromBytes(data);
    if (!loaded || set < 0 || set >= kProfileSetCount) {
        return false;
    }
    ProfileSet& record = *loaded;
    PrepareProfileSet(bank, set, controls);
    if (set == 0) {
        // Set #1 is the parachute profile whatever a file or the board holds.
        record.PutWord(ProfileSet::kDeviceIdOffset, static_cast<uint16_t>(kParachuteDeviceId));
        record.PutWord(ProfileSet::kControlMethodOffset, kParachuteControlMethod);
        record.PutWord(ProfileSet::kControlModeOffset, kParachuteControlMode);
    }
    const size_t deviceRow = FindDeviceIndex(record.DeviceId());

    SettingSlots& slots = bank.slots[set];
    if (set == 0) {
        slots[kSlotDefaultProfile] = record.BankFlags() & 0x0F;
        controls.RefreshSetting(0, slots, kSlotDefaultProfile, kRefreshLabels);
        slots[kSlotServoUnitFlag] = record.BankFlags() & 0xF0;
        controls.RefreshSetting(0, slots, kSlotServoUnitFlag, kRefreshCheckBoxes);
    }

    slots[0] = static_cast<uint16_t>(record.DeviceId());
    controls.FillDeviceChoices(set, deviceRow);
    controls.FillFixedChoices(set);
    slots[2] = record.ControlMethod();
    controls.RefreshSetting(set, slots, 0, kChoice);
    controls.RefreshSetting(set, slots, 2, kChoice);

    for (const LoadStep& step : kLoadOrder) {
        slots[step.slot] = FieldValue(record, step.slot);
        controls.RefreshSetting(set, slots, step.slot, step.flags);
    }
    return true;
}

bool LoadProfileSets(ProfileBank& bank, std::span<const uint8_t> records,
                     SettingControls& controls) {
    if (records.size() < kProfileSetCount * ProfileSet::kSize) {
        return false;
    }
    for (int set = 0; set < kProfileSetCount; ++set) {
        LoadProfileSet(bank, records.subspan(set * ProfileSet::kSize, ProfileSet::kSize), set,
                       controls);
    }
    return true;
}

}  // namespace zelvo
