/*
 * Loads stored profile records into the bank's slots and shows them through SettingControls. A
 * record is parsed first, then the set is reset, the device-dependent lists are filled, and the
 * slots are written and refreshed one at a time in a fixed order. That order matters because a
 * refresh may apply rules that read slots loaded earlier.
 */
#include <optional>

#include "settings/option_tables.h"
#include "settings/profile_sets.h"
#include "settings/setting_catalogue.h"

namespace zelvo {
namespace {

// One step of the load: the slot to copy from the record and the flags RefreshSetting gets for it.
struct LoadStep {
    uint8_t slot;
    unsigned flags;
};

// After the device and the method: the program before the fields whose enabling depends on it, the
// option flags before the mode, then the sliders and the remaining choices.
constexpr LoadStep kLoadOrder[] = {
    {1, kRefreshChoiceSlot},  {7, kRefreshChoiceSlot},  {6, kRefreshChoiceSlot},
    {4, kRefreshChoiceSlot},  {8, kRefreshChoiceSlot},  {13, kRefreshCheckBoxes},
    {5, kRefreshChoiceSlot},  {14, kRefreshChoiceSlot}, {15, kRefreshChoiceSlot},
    {16, kRefreshChoiceSlot}, {9, kRefreshChoiceSlot},  {10, kRefreshChoiceSlot},
    {11, kRefreshChoiceSlot}, {12, kRefreshChoiceSlot}, {17, kRefreshSliderSlot},
    {18, kRefreshSliderSlot}, {33, kRefreshSliderSlot}, {34, kRefreshSliderSlot},
    {19, kRefreshSliderSlot}, {20, kRefreshSliderSlot}, {21, kRefreshSliderSlot},
    {22, kRefreshSliderSlot}, {23, kRefreshSliderSlot}, {37, kRefreshSliderSlot},
    {24, kRefreshChoiceSlot}, {26, kRefreshChoiceSlot}, {27, kRefreshChoiceSlot},
    {28, kRefreshChoiceSlot}, {29, kRefreshChoiceSlot}, {30, kRefreshChoiceSlot},
    {31, kRefreshChoiceSlot}, {38, kRefreshChoiceSlot}, {48, kRefreshChoiceSlot},
    {49, kRefreshChoiceSlot}, {50, kRefreshChoiceSlot}, {51, kRefreshChoiceSlot},
    {52, kRefreshChoiceSlot}, {53, kRefreshChoiceSlot},
};

// The value the record holds for `slot`.
uint16_t FieldValue(const ProfileSet& record, uint8_t slot) {
    const SettingRow* setting = SettingOfSlot(slot);
    return setting != nullptr ? static_cast<uint16_t>(ReadSettingField(record, *setting)) : 0;
}

}  // namespace

void PrepareProfileSet(ProfileBank& bank, int set, SettingControls& controls) {
    ResetProfileRecord(bank, set);
    controls.PrepareSetPage(set);
}

bool LoadProfileSet(ProfileBank& bank, std::span<const uint8_t> data, int set,
                    SettingControls& controls) {
    std::optional<ProfileSet> loaded = ProfileSet::FromBytes(data);
    // Both checks come before the bank or the controls are touched, so a rejected record or set
    // index leaves them as they were.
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
    // Looked up after the parachute values are put in, so that Set #1's choices are filled for the
    // device it really uses.
    const size_t deviceRow = FindDeviceIndex(record.DeviceId());

    SettingSlots& slots = bank.slots[set];
    if (set == 0) {
        slots[kSlotDefaultProfile] = FieldValue(record, kSlotDefaultProfile);
        controls.RefreshSetting(0, slots, kSlotDefaultProfile, kRefreshLabels);
        // The servo unit is loaded ahead of the other settings because labels refreshed later may
        // be worded in it.
        slots[kSlotServoUnitFlag] = FieldValue(record, kSlotServoUnitFlag);
        controls.RefreshSetting(0, slots, kSlotServoUnitFlag, kRefreshCheckBoxes);
    }

    // The cast keeps the low 16 bits, so a device id of -3 is stored as 0xFFFD, which
    // FindDeviceIndex treats as the same id.
    slots[0] = static_cast<uint16_t>(record.DeviceId());
    // The lists are filled before the refreshes below, which need rows to select from.
    controls.FillDeviceChoices(set, deviceRow);
    controls.FillFixedChoices(set);
    slots[2] = record.ControlMethod();
    controls.RefreshSetting(set, slots, 0, kRefreshChoiceSlot);
    controls.RefreshSetting(set, slots, 2, kRefreshChoiceSlot);

    for (const LoadStep& step : kLoadOrder) {
        // Each slot is written just before its own refresh, so rules run at this step see the
        // slots of later steps not yet loaded from the record.
        slots[step.slot] = FieldValue(record, step.slot);
        controls.RefreshSetting(set, slots, step.slot, step.flags);
    }
    return true;
}

bool LoadProfileSets(ProfileBank& bank, std::span<const uint8_t> records,
                     SettingControls& controls) {
    // The size is checked for all sets up front, so a short buffer changes nothing. Bytes beyond
    // the last record are ignored.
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
