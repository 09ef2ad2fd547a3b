#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include <vector>

#include "devicelink/blocked_board.h"
#include "devicelink/board_identity.h"
#include "devicelink/board_listing.h"
#include "devicelink/board_pin.h"
#include "devicelink/protocol.h"
#include "platform/clock.h"
#include "platform/diagnostics.h"
#include "platform/event_loop.h"
#include "platform/hid_backend.h"
#include "platform/status_code.h"

namespace zelvo {

// Shown by start-up when the HID services cannot be bound.
inline constexpr const char* kBindFailedText =
    "Unable to open system DLL's:\nsetupapi.dll or hid.dll";
inline constexpr const char* kBindFailedCaption = "DLL Fatal Error";

// How often an operation may run discovery to find the board again when the remembered path does
// not open; each discovery is followed by one more open.
// Memory commands belong to a transfer that has reached its board already: they never turn to
// whichever board a discovery would pick now.
inline constexpr int kMemoryCommandRedetects = 0;
// Reads (the board's message, memory) and each attempt of the wait for the board look once, so
// that a board that came back under another path is found.
inline constexpr int kReadRedetects = 1;
// The command exchange re-detects after a failed transfer as well; the bound keeps a board that is
// found but cannot be opened from keeping it re-detecting.
inline constexpr int kCommandExchangeRedetects = 2;

// One command packet before it is placed in an output report.
struct USBPacket {
    uint8_t RprtSz = 0;
    uint8_t ThreadID = 0;
    uint8_t Cmd = 0;
    uint8_t Req = 0;
    uint8_t Data = 0;
    uint8_t Addr = 0;
    uint8_t I2CID = 0;
    uint8_t DATA1 = 0;

    // The packet as an output report: report id 0, bytes 9 and up zero.
    std::array<uint8_t, kReportBufferBytes> ToReport() const;
};

// Board and write-buffer choice of the block write.
struct WriteGroup {
    uint32_t bufferAddress;
    uint32_t groupBytes;
};

// The link to the board: identity, the handle of the operation under way and the last answer,
// over the HID services, the clock and the diagnostics of the program. Every operation opens its
// own handle to the remembered path and closes it again.
class DeviceLink {
  public:
    using Answer = std::array<uint8_t, 5>;
    using ReportBuffer = std::array<uint8_t, kReportBufferBytes>;

    DeviceLink(HidBackend& backend, Clock& clock, Diagnostics& diagnostics,
               EventLoop* paintPump = nullptr);
    DeviceLink(const DeviceLink&) = delete;
    DeviceLink& operator=(const DeviceLink&) = delete;

    BoardIdentity& Identity() { return identity_; }
    const BoardIdentity& Identity() const { return identity_; }
    // The one question the program may ask about what lies behind the link.
    bool SpeaksToHardware() const { return backend_.SpeaksToHardware(); }
    // Long waits let the window repaint through this loop (none: nothing to pump).
    void SetPaintPump(EventLoop* paintPump) { paintPump_ = paintPump; }
    Clock& GetClock() { return clock_; }

    // Binding of the HID services.
    bool LoadDll();

    // Discovery and handle.
    bool USBDeviceDetect_Win32();
    bool OpenUSBDevice();
    void CloseUSBDevice();
    bool DeviceOpen() const { return handle_ != HidBackend::kInvalidHandle; }
    // Boards the last discovery saw but could not open, in enumeration order.
    const std::vector<BlockedBoard>& BlockedBoards() const { return blockedBoards_; }
    // Every accepted board on the bus, as ListBoards finds them; the link's board is unchanged.
    BoardListing ListAttachedBoards() { return ListBoards(backend_); }
    // A link over the same services, bound to `board` (one of ListAttachedBoards): to ask a board
    // the link does not speak to about itself.
    std::unique_ptr<DeviceLink> LinkTo(const BoardIdentity& board);

    // Report exchange over the open handle.
    int SetReport(const ReportBuffer& report);
    int GetReport(ReportBuffer& answer);
    // Answer bytes 1 to 5 of the last GetReport: four values and the echoed tag.
    const Answer& LastAnswer() const { return lastAnswer_; }
    uint32_t ReportTimeoutMs(uint8_t code) const;

    // Command protocol.
    bool USBSendCommand(uint8_t cmd, uint8_t data, uint8_t addr, uint8_t i2cid, uint8_t data1);
    void MakeCompatible(USBPacket& packet);
    // Fills `message` from string 246 (byte 0 the character count); UsbIoError when the board
    // cannot be opened.
    StatusCode ReadDeviceMessage(std::span<uint8_t> message);

    // Memory access.
    bool USBFlashCommand(uint8_t code, std::span<const uint8_t> data, uint32_t address,
                         uint32_t count);
    // Reads destination.size() bytes from `address`.
    bool USBFlashRead(uint32_t address, std::span<uint8_t> destination);
    // Writes source.size() bytes to `target` through the board's write buffer.
    bool USBFlashWrite(uint32_t target, std::span<const uint8_t> source);
    bool USBUpdateMode(bool on);
    uint32_t WriteBufferAddress() const { return WriteGroupFor(identity_).bufferAddress; }
    static WriteGroup WriteGroupFor(const BoardIdentity& identity);
    bool USBWaitForDevice(uint16_t attempts);

    // The board the link is bound to. Pinned, discovery takes only the pinned board and the wait
    // for a restarting board accepts only it; a board that is not back means the operation fails.
    // PinBoard pins the board the link knows now, or, when it knows none yet, the first board the
    // next discovery finds.
    void PinBoard();
    // Pins the board `pin` names, whether or not the link knows it yet: the next discovery takes
    // it, and no other.
    void PinTo(const BoardPin& pin);
    void Unpin();
    const std::optional<BoardPin>& Pinned() const { return pin_; }
    bool PinArmed() const { return pinNextBoard_; }

    // The backup saved right before the operation under way first changed the board, by the name
    // the restore takes; empty when none was saved. Each operation starts without one.
    void SetLastBackup(std::string name) { lastBackup_ = std::move(name); }

    // When the board last took a restart command from the program, on the link's clock; none
    // since the board answered again (ForgetRestart).
    const std::optional<uint32_t>& RestartSentAtMs() const { return restartSentAtMs_; }
    void ForgetRestart() { restartSentAtMs_.reset(); }
    const std::string& LastBackup() const { return lastBackup_; }

    // Something the operation under way holds until it has ended, such as its claim on the board
    // against other programs, with the key it was taken under: released when the outermost
    // BoardOperation ends, or with the link. A second hold replaces the first.
    void HoldForOperation(std::string key, std::shared_ptr<void> held) {
        heldKey_ = std::move(key);
        held_ = std::move(held);
    }
    // The key of what the operation holds; empty when it holds nothing.
    const std::string& OperationHoldKey() const { return heldKey_; }

  private:
    // Opens the remembered path; while that fails, a discovery and one more open, as long as the
    // operation's `redetects` stay within `maxRedetects`.
    bool OpenBoard(int maxRedetects, int& redetects);
    bool OpenBoard(int maxRedetects);
    // One more discovery, when the operation's `redetects` are still below `maxRedetects`.
    bool Redetect(int maxRedetects, int& redetects);
    int ReadAnswerString(ReportBuffer& answer);
    int ReadLegacyAnswer(ReportBuffer& answer);
    // A memory report goes out twice to a board that takes everything twice, and is read back
    // twice from it; the second transfer's result counts.
    int SetMemoryReport(const ReportBuffer& report);
    bool ReadBack(std::span<uint8_t> buffer);
    bool ReadBackOnce(std::span<uint8_t> buffer);
    uint8_t ReadPinMemory(uint8_t address);
    // The open handle leads to the pinned board (always so when the link is not pinned).
    bool OpenBoardIsPinned();

    HidBackend& backend_;
    Clock& clock_;
    Diagnostics& diagnostics_;
    EventLoop* paintPump_;
    BoardIdentity identity_;
    HidBackend::Handle handle_ = HidBackend::kInvalidHandle;
    Answer lastAnswer_{};
    std::vector<BlockedBoard> blockedBoards_;
    std::optional<BoardPin> pin_;
    bool pinNextBoard_ = false;
    std::string lastBackup_;
    std::string heldKey_;
    std::shared_ptr<void> held_;
    std::optional<uint32_t> restartSentAtMs_;
    // Nesting of the BoardOperations under way.
    int operations_ = 0;
    friend class BoardOperation;
};

// One operation on the board: binds the link to the board it starts with for its whole life
// (re-detects and waits then take no other board), and starts without a saved backup. A link that
// was pinned before stays pinned afterwards; one that was not is unpinned again. What the
// operation holds (HoldForOperation) is released when it ends. An operation inside another (a
// restore's write) is part of the outer one: it changes neither.
class BoardOperation {
  public:
    explicit BoardOperation(DeviceLink& link);
    ~BoardOperation();
    BoardOperation(const BoardOperation&) = delete;
    BoardOperation& operator=(const BoardOperation&) = delete;

  private:
    DeviceLink& link_;
    std::optional<BoardPin> previousPin_;
    bool previousArmed_;
};

}  // namespace zelvo
