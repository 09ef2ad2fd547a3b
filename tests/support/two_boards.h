#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "devicelink/device_link.h"
#include "simboard/sim_hid_backend.h"
#include "simboard/sim_presets.h"

namespace zelvo::test {

// Everything a board holds, flash and RAM, region by region: what "left untouched" compares.
inline std::vector<std::vector<uint8_t>> WholeMemory(const sim::Board& board) {
    std::vector<std::vector<uint8_t>> regions;
    const sim::Memory& memory = board.GetMemory();
    for (size_t i = 0; i < memory.Map().flash.size(); ++i) {
        regions.push_back(memory.FlashBytes(i));
    }
    for (size_t i = 0; i < memory.Map().ram.size(); ++i) {
        regions.push_back(memory.RamBytes(i));
    }
    return regions;
}

// A board of `preset` whose restart keeps it off the bus for longer than any wait for it.
inline sim::BoardPreset NeverBackAfterRestart(const std::string& preset) {
    sim::BoardPreset slow = *sim::FindBoardPreset(preset);
    slow.restartOffBusMs = 3'600'000;
    return slow;
}

// Lets `link` discover `board` although other boards enumerate in front of it: they are off the
// bus for that one discovery. The link is not pinned by it.
inline bool DiscoverOnly(sim::SimHidBackend& hid, DeviceLink& link, sim::Board& board) {
    for (size_t i = 0; i < hid.BoardCount(); ++i) {
        if (&hid.GetBoard(i) != &board) {
            hid.GetBoard(i).Unplug();
        }
    }
    const bool found = link.USBDeviceDetect_Win32();
    for (size_t i = 0; i < hid.BoardCount(); ++i) {
        hid.GetBoard(i).Replug();
    }
    return found && link.Identity().DevicePath == hid.PathOf(board);
}

}  // namespace zelvo::test
