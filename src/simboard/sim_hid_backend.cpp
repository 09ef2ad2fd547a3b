/*
 * Simulates a HID bus: boards and other devices sit in one list, and callers reach them by path
 * first and by handle afterwards. Opening a path stores the device's index and the board's
 * generation under a new handle. Later calls turn the handle back into a device, and refuse it
 * once the board has left the bus or changed generation. Reports and string reads share one
 * further step that counts the transfer and spends the configured latency on the clock before the
 * board itself answers.
 */
#include "simboard/sim_hid_backend.h"

#include <algorithm>

namespace zelvo::sim {

Board& SimHidBackend::AddBoard(const BoardPreset& preset) {
    // Boards are held by pointer so that the returned reference and the pointer kept in the device
    // list stay valid when the vector grows.
    boards_.push_back(std::make_unique<Board>(preset, clock_));
    devices_.push_back({"sim/hidraw" + std::to_string(devices_.size()), boards_.back().get(), {}});
    return *boards_.back();
}

void SimHidBackend::AddOtherDevice(const OtherDevice& device) {
    devices_.push_back({"sim/hidraw" + std::to_string(devices_.size()), nullptr, device});
}

const std::string& SimHidBackend::PathOf(const Board& board) const {
    // The function returns a reference, so the result for an unlisted board must outlive the call.
    static const std::string kNone;
    for (const Device& device : devices_) {
        if (device.board == &board) {
            return device.path;
        }
    }
    return kNone;
}

bool SimHidBackend::Bind() {
    bound_ = !bindFails_;
    return bound_;
}

bool SimHidBackend::Present(const Device& device) {
    return device.board == nullptr || device.board->OnBus();
}

SimHidBackend::Device* SimHidBackend::Live(Handle handle) {
    const auto it = handles_.find(handle);
    if (it == handles_.end()) {
        return nullptr;
    }
    // The handle keeps an index, not a pointer, because adding a device may move the list's
    // elements.
    Device& device = devices_[it->second.device];
    // Being on the bus is not enough: a board present under another generation is not the one this
    // handle was opened on.
    if (device.board != nullptr &&
        (!device.board->OnBus() || device.board->Generation() != it->second.generation)) {
        return nullptr;
    }
    return &device;
}

std::vector<std::string> SimHidBackend::EnumerateInterfaces() {
    std::vector<std::string> paths;
    if (!bound_) {
        return paths;
    }
    for (const Device& device : devices_) {
        if (Present(device)) {
            paths.push_back(device.path);
        }
    }
    return paths;
}

// Before a successful Bind, every path counts as absent, so Open and PeekAttributes fail as they
// do for an unknown path.
const SimHidBackend::Device* SimHidBackend::FindPresent(const std::string& path) {
    if (!bound_) {
        return nullptr;
    }
    const auto it = std::find_if(devices_.begin(), devices_.end(),
                                 [&](const Device& d) { return d.path == path; });
    return it == devices_.end() || !Present(*it) ? nullptr : &*it;
}

HidBackend::Attributes SimHidBackend::AttributesOf(const Device& device) {
    if (device.board == nullptr) {
        return Attributes{device.other.vendorId, device.other.productId, 0x0100};
    }
    const BoardPreset& preset = device.board->Preset();
    return Attributes{preset.vendorId, preset.productId, preset.versionNumber};
}

HidBackend::Handle SimHidBackend::Open(const std::string& path) {
    const Device* device = FindPresent(path);
    if (device == nullptr) {
        lastOpenError_ = "No such device";
        return kInvalidHandle;
    }
    // A board decides for itself whether to accept the open and supplies the reason for a refusal;
    // another device goes by its fixed flag.
    if (device->board == nullptr ? !device->other.openable : !device->board->AcceptOpen()) {
        lastOpenError_ = device->board == nullptr ? "Device or resource busy"
                                                  : device->board->GetFaults().refusedOpenReason;
        return kInvalidHandle;
    }
    // Numbers only count up, so a closed handle does not come to mean a device opened later.
    const Handle handle = nextHandle_++;
    // FindPresent returns a pointer into the list, so the subtraction gives the index: 2 for the
    // third device.
    handles_[handle] = {static_cast<size_t>(device - devices_.data()),
                        device->board != nullptr ? device->board->Generation() : 0};
    return handle;
}

std::optional<HidBackend::Attributes> SimHidBackend::PeekAttributes(const std::string& path) {
    const Device* device = FindPresent(path);
    if (device == nullptr) {
        return std::nullopt;
    }
    return AttributesOf(*device);
}

std::optional<HidBackend::Attributes> SimHidBackend::GetAttributes(Handle handle) {
    const Device* device = Live(handle);
    if (device == nullptr) {
        return std::nullopt;
    }
    return AttributesOf(*device);
}

std::optional<HidBackend::Capabilities> SimHidBackend::GetCapabilities(Handle handle) {
    const Device* device = Live(handle);
    if (device == nullptr) {
        return std::nullopt;
    }
    if (device->board == nullptr) {
        return Capabilities{9, 2};
    }
    const BoardPreset& preset = device->board->Preset();
    return Capabilities{preset.inputReportLength, preset.outputReportLength};
}

// The caller picks the counter through a member pointer. A dead handle or a device that is not a
// board returns early, so it is neither counted nor delayed. With a latency of 8 ms, three
// transfers add 24 to the total.
Board* SimHidBackend::Transfer(Handle handle, uint64_t TransferStats::*counter) {
    Device* device = Live(handle);
    if (device == nullptr || device->board == nullptr) {
        return nullptr;
    }
    ++(stats_.*counter);
    if (latencyMs_ != 0) {
        stats_.latencyMs += latencyMs_;
        clock_.SleepMs(latencyMs_);
    }
    return device->board;
}

TransferStats SimHidBackend::Stats() const {
    TransferStats stats = stats_;
    for (const std::unique_ptr<Board>& board : boards_) {
        // Boards keep their own running totals, so the sum goes into the copy; adding it to the
        // member would count the same waits again on the next call.
        stats.timeoutWaitsMs += board->TimeoutWaitsMs();
    }
    return stats;
}

bool SimHidBackend::GetSerialNumberString(Handle handle, std::span<uint8_t> buffer) {
    Board* board = Transfer(handle, &TransferStats::strings);
    if (board == nullptr) {
        return false;
    }
    const std::vector<uint8_t> serial = board->SerialUtf16();
    // Copies no more than the buffer holds; in a longer buffer the bytes after the serial keep
    // their old values.
    std::copy_n(serial.begin(), std::min(serial.size(), buffer.size()), buffer.begin());
    return true;
}

int SimHidBackend::WriteOutputReport(Handle handle, std::span<const uint8_t> report,
                                     uint32_t timeoutMs) {
    Board* board = Transfer(handle, &TransferStats::reportsOut);
    return board == nullptr ? kWaitFailed : board->WriteReport(report, timeoutMs);
}

int SimHidBackend::ReadInputReport(Handle handle, std::span<uint8_t> buffer, uint32_t timeoutMs) {
    Board* board = Transfer(handle, &TransferStats::reportsIn);
    return board == nullptr ? kWaitFailed : board->ReadInputReport(buffer, timeoutMs);
}

bool SimHidBackend::GetIndexedString(Handle handle, uint32_t index, std::span<uint8_t> buffer) {
    Board* board = Transfer(handle, &TransferStats::strings);
    return board != nullptr && board->ReadString(index, buffer);
}

}  // namespace zelvo::sim
