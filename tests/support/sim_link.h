#pragma once

#include <cstdint>
#include <string>

#include "devicelink/device_link.h"
#include "platform/clock.h"
#include "platform/diagnostics.h"
#include "platform/event_loop.h"
#include "simboard/sim_hid_backend.h"
#include "simboard/sim_presets.h"

namespace zelvo::test {

// A device link over simulated boards on a virtual clock.
struct SimLink {
    explicit SimLink(uint64_t startMs = 1000) : clock(startMs) {}

    sim::Board& Add(const std::string& preset) {
        return hid.AddBoard(*sim::FindBoardPreset(preset));
    }
    // Adds the board and runs discovery.
    sim::Board& Attach(const std::string& preset) {
        sim::Board& board = Add(preset);
        link.USBDeviceDetect_Win32();
        board.ClearRecords();
        return board;
    }

    VirtualClock clock;
    sim::SimHidBackend hid{clock};
    Diagnostics diagnostics{nullptr};
    RecordingEventLoop events;
    DeviceLink link{hid, clock, diagnostics, &events};
};

// A board that discovery finds but that no operation can open afterwards: discovery's opens
// (every second one, from the first) succeed, the operation's own fail. `opens` counts them all.
inline void OnlyDiscoveryOpens(sim::Board& board, uint32_t& opens) {
    board.GetFaults().refuseOpen = [&opens](uint32_t n) {
        opens = n;
        return n % 2 == 0;
    };
}

}  // namespace zelvo::test
