#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/hid_backend.h"
#include "simboard/sim_board.h"

namespace zelvo::sim {

// A HID device that is not a board.
struct OtherDevice {
    uint16_t vendorId = 0;
    uint16_t productId = 0;
    // Keyboards and mice are held exclusively by the system: their open fails.
    bool openable = false;
};

// What the host's transfers to the boards on a simulated bus came to.
struct TransferStats {
    uint64_t reportsOut = 0;
    uint64_t reportsIn = 0;
    // Serial-number and indexed string reads.
    uint64_t strings = 0;
    // Time the transfers took by the latency setting.
    uint64_t latencyMs = 0;
    // Time the boards kept the host waiting for a transfer that timed out.
    uint64_t timeoutWaitsMs = 0;
};

// HID services over simulated devices. Devices enumerate in the order they were added, with the
// paths "sim/hidraw0", "sim/hidraw1", ...
class SimHidBackend : public HidBackend {
  public:
    explicit SimHidBackend(Clock& clock) : clock_(clock) {}

    Board& AddBoard(const BoardPreset& preset);
    void AddOtherDevice(const OtherDevice& device);
    // A keyboard held by the system.
    void AddKeyboard() { AddOtherDevice({0x046D, 0xC31C, false}); }

    size_t BoardCount() const { return boards_.size(); }
    Board& GetBoard(size_t index) { return *boards_[index]; }
    const std::string& PathOf(const Board& board) const;
    // Makes Bind fail, as on a system without the HID services.
    void SetBindFails(bool fails) { bindFails_ = fails; }
    size_t OpenHandleCount() const { return handles_.size(); }
    // Every report transfer and string read that reaches a board takes this long on the bus's
    // clock, as on a real bus where each one waits for the device's next poll.
    void SetTransferLatencyMs(uint32_t ms) { latencyMs_ = ms; }
    TransferStats Stats() const;

    bool Bind() override;
    void Release() override { bound_ = false; }
    bool IsBound() const override { return bound_; }
    bool SpeaksToHardware() const override { return false; }
    std::vector<std::string> EnumerateInterfaces() override;
    Handle Open(const std::string& path) override;
    std::string LastOpenError() const override { return lastOpenError_; }
    std::optional<Attributes> PeekAttributes(const std::string& path) override;
    void Close(Handle handle) override { handles_.erase(handle); }
    std::optional<Attributes> GetAttributes(Handle handle) override;
    std::optional<Capabilities> GetCapabilities(Handle handle) override;
    bool GetSerialNumberString(Handle handle, std::span<uint8_t> buffer) override;
    int WriteOutputReport(Handle handle, std::span<const uint8_t> report,
                          uint32_t timeoutMs) override;
    int ReadInputReport(Handle handle, std::span<uint8_t> buffer, uint32_t timeoutMs) override;
    bool GetIndexedString(Handle handle, uint32_t index, std::span<uint8_t> buffer) override;

  private:
    struct Device {
        std::string path;
        Board* board = nullptr;  // null for other devices
        OtherDevice other;
    };
    struct OpenHandle {
        size_t device = 0;
        uint32_t generation = 0;
    };

    bool Present(const Device& device);
    const Device* FindPresent(const std::string& path);
    static Attributes AttributesOf(const Device& device);
    // The device behind a live handle, nullptr when the handle is unknown or the device left the
    // bus since it was opened.
    Device* Live(Handle handle);
    // The board behind a live handle, after the transfer's latency; nullptr as Live, or for a
    // device that is not a board.
    Board* Transfer(Handle handle, uint64_t TransferStats::*counter);

    Clock& clock_;
    bool bound_ = false;
    bool bindFails_ = false;
    std::vector<std::unique_ptr<Board>> boards_;
    std::vector<Device> devices_;
    std::map<Handle, OpenHandle> handles_;
    Handle nextHandle_ = 1;
    std::string lastOpenError_;
    uint32_t latencyMs_ = 0;
    TransferStats stats_;
};

}  // namespace zelvo::sim
