#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "settings/setting_controls.h"

namespace zelvo::test {

// Settings controls that only remember what they were asked, with the slot's value at that moment.
// `onRefresh` lets a test play a control that rewrites its slot.
class RecordingControls : public SettingControls {
  public:
    struct Refresh {
        int set;
        uint8_t slot;
        unsigned flags;
        uint16_t valueSeen;
    };

    void PrepareSetPage(int set) override { calls.push_back("PrepareSetPage " + Str(set)); }
    void FillDeviceChoices(int set, size_t deviceRow) override {
        calls.push_back("FillDeviceChoices " + Str(set) + " row " +
                        Str(static_cast<int>(deviceRow)));
    }
    void FillFixedChoices(int set) override { calls.push_back("FillFixedChoices " + Str(set)); }
    void RefreshSetting(int set, SettingSlots& slots, uint8_t slot, unsigned flags) override {
        calls.push_back("RefreshSetting " + Str(set) + " slot " + Str(slot));
        refreshes.push_back({set, slot, flags, slots[slot]});
        if (onRefresh) {
            onRefresh(set, slots, slot);
        }
    }

    std::vector<std::string> calls;
    std::vector<Refresh> refreshes;
    std::function<void(int, SettingSlots&, uint8_t)> onRefresh;

  private:
    static std::string Str(int value) { return std::to_string(value); }
};

}  // namespace zelvo::test
