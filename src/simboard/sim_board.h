#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.h"
#include "simboard/sim_bootloader.h"
#include "simboard/sim_memory.h"
#include "simboard/sim_presets.h"

namespace zelvo::sim {

// Faults a test arms before the exchange it wants to disturb. Counters count down as they fire.
struct Faults {
    // The next N command packets get no answer at all.
    uint32_t lostAnswers = 0;
    // The next command's answer is preceded by N answers carrying the previous packet's tag.
    uint32_t staleAnswers = 0;
    // The next N answers carry a tag that is off in more than bit 0.
    uint32_t wrongTagAnswers = 0;
    // The next N output reports time out without reaching the board.
    uint32_t writeTimeouts = 0;
    // The next N string reads fail (only reads of failedStringIndex, unless it is 0).
    uint32_t failedStringReads = 0;
    uint32_t failedStringIndex = 0;
    // The board leaves the bus (until Replug) right after the Nth report it receives from now.
    std::optional<int32_t> unplugAfterReports;
    // The Nth output report from now (1: the next one; 0: none) never reaches the board: it leaves
    // the bus (until Replug) right before it, as when its cable is pulled out.
    uint32_t unplugBeforeReport = 0;
    // The Nth MEM_WRITE data report from now (1: the next one; 0: none) is acknowledged as usual
    // but its bytes are not stored: a write that silently loses a piece.
    uint32_t droppedWriteReport = 0;
    // The next N MEM_COMMIT reports are refused (the transfer times out).
    uint32_t refusedCommits = 0;
    // Opens (counted from 1 over the board's life) for which this holds are refused.
    std::function<bool(uint32_t openNumber)> refuseOpen;
    // What the system says of a refused open.
    std::string refusedOpenReason = "Permission denied";
};

// One output report as the host wrote it, with the result the host got.
struct ReportRecord {
    uint32_t atMs = 0;
    std::vector<uint8_t> bytes;
    int result = 0;
};

// A command packet (USBSendCommand); every other output report is a memory report.
bool IsCommandPacket(std::span<const uint8_t> report);

struct StringReadRecord {
    uint32_t atMs = 0;
    uint32_t index = 0;
    bool ok = false;
};

// One simulated board: its identity, memory, protocol, restarts and faults. Time comes from the
// clock it is given, so a virtual clock makes restarts and time-outs cost nothing.
class Board {
  public:
    using AnswerValues = std::array<uint8_t, 4>;

    Board(const BoardPreset& preset, Clock& clock);

    const BoardPreset& Preset() const { return preset_; }
    Memory& GetMemory() { return memory_; }
    const Memory& GetMemory() const { return memory_; }
    Faults& GetFaults() { return faults_; }
    Bootloader& GetBootloader() { return bootloader_; }
    const Bootloader& GetBootloader() const { return bootloader_; }

    // --- the bus ---
    bool OnBus();
    // Changes whenever the board leaves the bus; handles opened before are dead.
    uint32_t Generation() const { return generation_; }
    void Unplug();
    bool Unplugged() const { return unplugged_; }
    // Back on the bus as it left it: a board that kept its power, such as one a test hides from
    // discovery for a while.
    void Replug();
    // What a board does when it gets its power back after losing it: it starts from its flash,
    // which is exactly as the power cut left it (an erase or a write may be half done). Update
    // mode is off, RAM is cleared, answers and read-back data not yet fetched are gone, the loader
    // checks an application that changed (as at a restart), and a family L board writes its
    // settings chain again into an erased area. A restart under way is over. The bus state is
    // left as it is.
    void PowerCycle();
    // Plugged in again after its cable was pulled: a bus-powered board lost its power meanwhile.
    void ReplugAfterPowerLoss();
    // Counts the open and applies the open fault; false when the open is refused.
    bool AcceptOpen();
    // The serial number as UTF-16LE with its terminator.
    std::vector<uint8_t> SerialUtf16() const;

    // --- what the host does ---
    // Before it answers the Nth report it receives (counted from 1 over the board object's life,
    // whatever the report holds) the board calls `hold`, which keeps the board there until it
    // returns: a test or a user gets a fixed point in a long exchange to act at.
    void HoldBeforeReport(uint32_t reportNumber, std::function<void()> hold);
    uint32_t ReportsReceived() const { return reportsReceived_; }
    int WriteReport(std::span<const uint8_t> report, uint32_t timeoutMs);
    int ReadInputReport(std::span<uint8_t> buffer, uint32_t timeoutMs);
    bool ReadString(uint32_t index, std::span<uint8_t> buffer);

    // --- board state ---
    bool UpdateMode() const { return updateMode_; }
    void SetUpdateMode(bool on) { updateMode_ = on; }
    uint32_t RestartCount() const { return restarts_; }
    std::optional<uint32_t> LastControlWord() const { return lastControlWord_; }
    // Erases and commits the board did not carry out (outside update mode, or outside flash).
    uint32_t IgnoredFlashOperations() const { return ignoredFlashOperations_; }
    // Message text the board hands out through string 246.
    void FeedMessage(std::string_view bytes);
    size_t PendingMessageBytes() const { return messages_.size(); }
    // At most this many message bytes go out per read of string 246 (0: as many as fit), as a
    // board that streams a long text hands it out a piece per poll.
    void SetMessageReadLimit(size_t limit) { messageReadLimit_ = limit; }
    std::deque<uint8_t>& Messages() { return messages_; }
    const std::deque<uint8_t>& Messages() const { return messages_; }
    // The four answer values the board gives to a command code (all 0 unless set).
    void SetCommandAnswer(uint8_t cmd, AnswerValues values) { commandAnswers_[cmd] = values; }
    // The legacy boards' pin memory (commands 0x08 read and 0x18 write).
    std::array<uint8_t, 256>& PinMemory() { return pinMemory_; }
    const std::array<uint8_t, 256>& PinMemory() const { return pinMemory_; }

    // --- records ---
    const std::vector<ReportRecord>& Reports() const { return reports_; }
    // Command packets (request codes 36 to 39) whose code byte is `cmd`.
    std::vector<ReportRecord> CommandPackets(uint8_t cmd) const;
    // Every command packet, whatever its code.
    std::vector<ReportRecord> CommandPackets() const;
    // Memory-access reports whose code byte is `code` (0x91, 0xA1, 0xD0, ...).
    std::vector<ReportRecord> MemoryReports(uint8_t code) const;
    const std::vector<StringReadRecord>& StringReads() const { return stringReads_; }
    // How long the board has kept the host waiting on transfers that timed out, over its life.
    uint64_t TimeoutWaitsMs() const { return timeoutWaitsMs_; }
    void ClearRecords();

  private:
    using AnswerBytes = std::array<uint8_t, 8>;

    void HandleCommand(std::span<const uint8_t> report);
    // Returns the wait code the host sees.
    int HandleMemory(std::span<const uint8_t> report, uint32_t timeoutMs);
    void Restart();
    // The part of a start that a restart and a power cycle share.
    void Boot();
    void QueueInputReport(const AnswerBytes& answer);
    bool FailThisStringRead(uint32_t index);
    // The host's wait on a transfer the board lets time out.
    void WaitOut(uint32_t timeoutMs);

    BoardPreset preset_;
    Clock& clock_;
    Memory memory_;
    Faults faults_;
    Bootloader bootloader_;

    bool unplugged_ = false;
    bool restarting_ = false;
    uint32_t restartAtMs_ = 0;
    uint32_t generation_ = 0;
    uint32_t opens_ = 0;

    bool updateMode_ = false;
    uint32_t restarts_ = 0;
    std::optional<uint32_t> lastControlWord_;
    uint32_t ignoredFlashOperations_ = 0;

    std::vector<uint8_t> memReadString_;
    AnswerBytes answer_{};
    AnswerBytes staleAnswer_{};
    uint32_t staleReadsPending_ = 0;
    std::deque<std::vector<uint8_t>> inputReports_;
    std::deque<uint8_t> messages_;
    size_t messageReadLimit_ = 0;
    std::map<uint8_t, AnswerValues> commandAnswers_;
    std::array<uint8_t, 256> pinMemory_{};

    std::vector<ReportRecord> reports_;
    std::vector<StringReadRecord> stringReads_;
    uint32_t reportsReceived_ = 0;
    uint64_t timeoutWaitsMs_ = 0;
    std::map<uint32_t, std::function<void()>> holds_;
};

}  // namespace zelvo::sim
