#pragma once

#include <cstddef>
#include <cstdint>

#include "settings/profile_bank.h"

namespace zelvo {

// What a refresh brings up to date; combined as bits.
inline constexpr unsigned kRefreshSliders = 1;
inline constexpr unsigned kRefreshLabels = 2;  // labels and choices, with their rules
inline constexpr unsigned kRefreshCheckBoxes = 4;
// What a load or a reset refreshes for a slot shown by sliders, or by choices.
inline constexpr unsigned kRefreshSliderSlot = kRefreshSliders | kRefreshLabels;
inline constexpr unsigned kRefreshChoiceSlot = kRefreshLabels;

// The controls that show the sets: a view over the slots. The bank routines change slots and then
// ask the controls of the set's page (set 0 is the main window) to follow. A refresh never
// rewrites a stored value: a choice whose list lacks it shows it raw, so what is saved back is
// what was loaded unless the user picks another value.
class SettingControls {
  public:
    virtual ~SettingControls() = default;

    // Refill the page's device choice, select "- Not Selected -" and fill the device-dependent
    // choices for device row `set`.
    virtual void PrepareSetPage(int set) = 0;
    // Refill the device-dependent choices from row `deviceRow` of the device list.
    virtual void FillDeviceChoices(int set, size_t deviceRow) = 0;
    // Refill the choices that do not depend on the device.
    virtual void FillFixedChoices(int set) = 0;
    // Bring the page's controls of `slot` up to date from `slots` (the set's slots).
    virtual void RefreshSetting(int set, SettingSlots& slots, uint8_t slot, unsigned flags) = 0;
};

}  // namespace zelvo
