#pragma once

#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "devicelink/device_link.h"
#include "form/form.h"
#include "form/templates.h"
#include "fuzz/fuzz_support.h"
#include "platform/clock.h"
#include "platform/diagnostics.h"
#include "platform/event_loop.h"
#include "platform/prompts.h"
#include "platform/resources.h"
#include "settings/profile_bank.h"
#include "settings/setting_controls.h"
#include "simboard/sim_hid_backend.h"
#include "simboard/sim_presets.h"
#include "transfer/settings_transfer.h"

namespace zelvo::fuzz {

// Settings controls that take every refresh and show nothing. How a record reaches the real
// controls is the profile-file target's part; loading one costs a millisecond under the
// sanitizers, so the board targets keep to the bank.
class QuietControls : public SettingControls {
  public:
    void PrepareSetPage(int) override {}
    void FillDeviceChoices(int, size_t) override {}
    void FillFixedChoices(int) override {}
    void RefreshSetting(int, SettingSlots&, uint8_t, unsigned) override {}
};

// One simulated board with the main window and the bank, found by discovery once. Making a board
// costs more than a transfer, so a target keeps one session per board type for the whole run and
// puts it back to a known state for every input.
struct BoardSession {
    explicit BoardSession(const std::string& preset)
        : board(hid.AddBoard(*sim::FindBoardPreset(preset))) {
        prompts.SetDefaultAnswer(true);
        Check(link.USBDeviceDetect_Win32(), "the simulated board is found");
    }

    // Before every input: any restart of the last input is over, no fault is armed, the records
    // and the bank are empty, and the settings area holds `area` (erased past its end).
    void Reset(std::span<const uint8_t> area) {
        clock.Advance(kSettleMs);
        board.Replug();
        board.GetFaults() = sim::Faults{};
        board.SetUpdateMode(false);
        board.ClearRecords();
        std::vector<uint8_t> bytes(AreaSize(), 0xFF);
        std::copy_n(area.begin(), std::min(area.size(), bytes.size()), bytes.begin());
        Check(board.GetMemory().PokeFlash(AreaAddress(), bytes), "the settings area is flash");
        bank = ProfileBank{};
        prompts.ClearHistory();
        static_cast<void>(events.TakePostedCommands());
    }

    // The settings area as the board holds it now.
    std::vector<uint8_t> Area() const {
        return board.GetMemory().ReadFlash(AreaAddress(), AreaSize());
    }
    uint32_t AreaAddress() const { return board.GetMemory().Map().settingsAddress; }
    uint32_t AreaSize() const { return board.GetMemory().Map().settingsSize; }

    TransferContext Context() {
        return TransferContext{link,   window,    bank,        controls, prompts,
                               events, resources, diagnostics, nullptr};
    }

    // Longer than any restart keeps a board off the bus.
    static constexpr uint64_t kSettleMs = 10000;

    VirtualClock clock{1000};
    sim::SimHidBackend hid{clock};
    sim::Board& board;
    Diagnostics diagnostics{nullptr};
    RecordingEventLoop events;
    DeviceLink link{hid, clock, diagnostics, &events};
    Form window = BuildMainWindowForm();
    ProfileBank bank;
    QuietControls controls;
    ScriptedPrompts prompts;
    // No firmware images: the read's version comparison finds nothing to compare with.
    MemoryResources resources;
};

}  // namespace zelvo::fuzz
