// The board's side of the wire: command packets answered through string 244 or an input report,
// memory-access reports acting on flash and RAM, restarts.
#include <algorithm>
#include <utility>

#include "devicelink/protocol.h"
#include "platform/byte_order.h"
#include "platform/hid_backend.h"
#include "simboard/sim_board.h"
#include "simboard/sim_factory_firmware.h"

namespace zelvo::sim {

namespace {

constexpr size_t kMaxQueuedInputReports = 16;
// The board's read-back buffer: a longer MEM_READ gives only this much.
constexpr uint32_t kMaxReadBackBytes = 512;
// No write buffer is larger; a longer commit is ignored.
constexpr uint32_t kMaxCommitBytes = 0x10000;

}  // namespace

// The length is tested first, so a report too short for a command packet counts as a memory report
// without its request byte being read.
bool IsCommandPacket(std::span<const uint8_t> report) {
    return report.size() > kPacketDATA1 && report[kPacketReq] >= kReqLegacy &&
           report[kPacketReq] <= kReqCurrentUntagged;
}

void Board::HoldBeforeReport(uint32_t reportNumber, std::function<void()> hold) {
    // A second hold for the same number replaces the first.
    holds_[reportNumber] = std::move(hold);
}

void Board::WaitOut(uint32_t timeoutMs) {
    // Sleeping on the board's own clock moves a virtual clock on by the full timeout, so elapsed
    // times look right to the host.
    timeoutWaitsMs_ += timeoutMs;
    clock_.SleepMs(timeoutMs);
}

int Board::WriteReport(std::span<const uint8_t> report, uint32_t timeoutMs) {
    // With the counter at 3, two reports pass and the third fails. That one is neither counted in
    // reportsReceived_ nor logged.
    if (faults_.unplugBeforeReport > 0 && --faults_.unplugBeforeReport == 0) {
        // The cable is out before the report: the board never sees it, the host's write fails.
        Unplug();
        return HidBackend::kWaitFailed;
    }
    ++reportsReceived_;
    if (const auto it = holds_.find(reportsReceived_); it != holds_.end()) {
        // The hold is moved out and erased before it runs, so it fires once and may itself
        // register further holds without disturbing the entry in use.
        const std::function<void()> hold = std::move(it->second);
        holds_.erase(it);
        if (hold) {
            hold();
        }
    }
    // Taken after the hold returns, so the time stamp includes any time spent in it.
    ReportRecord record{clock_.NowMs(), std::vector<uint8_t>(report.begin(), report.end()), 0};
    if (report.size() != preset_.outputReportLength || report[0] != 0) {
        // The HID services refuse a report of the wrong length or id at once.
        record.result = HidBackend::kWaitFailed;
    } else if (faults_.writeTimeouts > 0) {
        --faults_.writeTimeouts;
        WaitOut(timeoutMs);
        record.result = HidBackend::kWaitTimeout;
    } else if (IsCommandPacket(report)) {
        HandleCommand(report);
    } else {
        record.result = HandleMemory(report, timeoutMs);
    }
    reports_.push_back(std::move(record));
    const int result = reports_.back().result;
    // Only completed reports count down. The report that reaches zero has been handled and still
    // returns success; the board is gone for the next one.
    if (result == HidBackend::kWaitCompleted) {
        if (faults_.unplugAfterReports && --*faults_.unplugAfterReports <= 0) {
            faults_.unplugAfterReports.reset();
            Unplug();
        }
    }
    return result;
}

void Board::HandleCommand(std::span<const uint8_t> report) {
    // Returning here also skips the pin memory write and leaves answer_ and the other armed answer
    // faults as they were.
    if (faults_.lostAnswers > 0) {
        --faults_.lostAnswers;
        return;
    }
    const uint8_t cmd = report[kPacketCmd];
    const uint8_t data = report[kPacketData];
    const uint8_t addr = report[kPacketAddr];
    AnswerValues values{};
    if (const auto it = commandAnswers_.find(cmd); it != commandAnswers_.end()) {
        values = it->second;
    }
    // Pin commands replace only the first value; the other three still come from commandAnswers_,
    // or are 0.
    if ((cmd & kCmdClassMask) == kCmdReadPinMemory) {
        values[0] = pinMemory_[addr];
    } else if ((cmd & kCmdClassMask) == kCmdWritePinMemory) {
        pinMemory_[addr] = data;
        values[0] = data;
    }
    uint8_t tag = report[kPacketThreadID];
    if (faults_.wrongTagAnswers > 0) {
        --faults_.wrongTagAnswers;
        // Flipping bit 4 turns tag 0x01 into 0x11, which cannot pass for the neighbouring packet's
        // tag.
        tag ^= 0x10;
    }
    AnswerBytes answer{};
    std::copy(values.begin(), values.end(), answer.begin());
    answer[4] = tag;

    // A late answer to the previous packet: the old values with the previous tag.
    AnswerBytes stale = answer_;
    // answer_ still holds the previous values here, so it must not be overwritten before this copy
    // is made. Flipping bit 0 gives the other tag of an alternating pair: for a packet tagged 1
    // the stale answer carries 0.
    stale[4] = static_cast<uint8_t>(report[kPacketThreadID] ^ 0x01);
    const uint32_t staleCount = faults_.staleAnswers;
    // One command uses up the whole count: with 3 armed, this packet gets three stale answers and
    // the next gets none.
    faults_.staleAnswers = 0;

    if (preset_.answersByInputReport) {
        // Stale reports are queued first, so the host has to read past them to reach the right
        // one.
        for (uint32_t i = 0; i < staleCount; ++i) {
            QueueInputReport(stale);
        }
        QueueInputReport(answer);
    } else {
        staleAnswer_ = stale;
        staleReadsPending_ = staleCount;
    }
    answer_ = answer;
}

void Board::QueueInputReport(const AnswerBytes& answer) {
    std::vector<uint8_t> report(preset_.inputReportLength, 0);
    // Byte 0 stays 0 as the report id; the four values and the tag go to bytes 1 to 5, cut short
    // if the preset's report is smaller.
    for (size_t i = 0; i < 5 && i + 1 < report.size(); ++i) {
        report[i + 1] = answer[i];
    }
    inputReports_.push_back(std::move(report));
    // The oldest report is dropped once a seventeenth is queued.
    while (inputReports_.size() > kMaxQueuedInputReports) {
        inputReports_.pop_front();
    }
}

int Board::ReadInputReport(std::span<uint8_t> buffer, uint32_t timeoutMs) {
    if (inputReports_.empty()) {
        WaitOut(timeoutMs);
        return HidBackend::kWaitTimeout;
    }
    const std::vector<uint8_t>& report = inputReports_.front();
    // The copy comes before the pop because report refers into the queue.
    std::copy_n(report.begin(), std::min(report.size(), buffer.size()), buffer.begin());
    inputReports_.pop_front();
    return HidBackend::kWaitCompleted;
}

int Board::HandleMemory(std::span<const uint8_t> report, uint32_t timeoutMs) {
    // All four address bytes must be present; a shorter report completes without effect.
    if (report.size() <= kMemAddress + 3) {
        return HidBackend::kWaitCompleted;
    }
    const uint8_t code = report[kMemCode];
    const uint32_t address = GetLe32(report, kMemAddress);
    // Only commits and reads use the count. In a RAM write the same bytes are already data.
    const bool hasCount = report.size() >= kMemData + 4;
    const uint32_t count = hasCount ? GetLe32(report, kMemData) : 0;
    switch (code) {
        case MEM_WRITE | 0x01: {
            if (faults_.droppedWriteReport > 0 && --faults_.droppedWriteReport == 0) {
                break;
            }
            const size_t length = report[kMemCount];
            // A length that runs past the report stores nothing, yet the transfer still completes.
            if (kMemData + length <= report.size()) {
                memory_.WriteRam(address, report.subspan(kMemData, length));
            }
            break;
        }
        case MEM_COMMIT | 0x01: {
            if (faults_.refusedCommits > 0) {
                --faults_.refusedCommits;
                WaitOut(timeoutMs);
                return HidBackend::kWaitTimeout;
            }
            // The data comes from the write buffer in RAM, so the host must fill that first.
            // ProgramFlash is tested last, which leaves flash untouched outside update mode or
            // when the count is too large.
            if (!updateMode_ || count > kMaxCommitBytes ||
                !memory_.ProgramFlash(address,
                                      memory_.ReadRam(preset_.memory.writeBufferAddress, count))) {
                ++ignoredFlashOperations_;
            } else {
                bootloader_.FlashChanged(address, count);
            }
            break;
        }
        case MEM_RESTART | 0x01:
            Restart();
            break;
        case MEM_ERASE | 0x01:
            if (!updateMode_ || !memory_.EraseFlashPage(address)) {
                ++ignoredFlashOperations_;
            } else {
                bootloader_.FlashChanged(address, 1);
            }
            break;
        case MEM_READ:
        case MEM_READ | 0x01:
            // The bytes wait in memReadString_ for a read of kMemReadString. Masking changes this
            // copy, never the flash, and uses the loader's verdict at the time of the request.
            memReadString_ = memory_.ReadFlash(address, std::min(count, kMaxReadBackBytes));
            bootloader_.MaskRead(address, memReadString_);
            break;
        case MEM_CONTROL | 0x01:
            // Every control word is remembered, but one that matches none of these values leaves
            // the mode alone.
            lastControlWord_ = address;
            if (address == kControlUpdateMode || address == kControlProgramming) {
                updateMode_ = true;
            } else if (address == kControlLeaveUpdateMode) {
                updateMode_ = false;
            }
            break;
        default:
            break;
    }
    return HidBackend::kWaitCompleted;
}

void Board::Restart() {
    ++restarts_;
    // State is reset at once, and the off-bus time is counted from the end of Boot.
    Boot();
    restarting_ = true;
    restartAtMs_ = clock_.NowMs();
}

void Board::PowerCycle() {
    // Ends a restart under way, and does not add to restarts_.
    restarting_ = false;
    Boot();
}

void Board::Boot() {
    // The loader must judge the flash as it was left, before RebuildSettingsChain can write to the
    // settings area that may hold the checksum.
    bootloader_.Restarted(memory_);
    RebuildSettingsChain(preset_, memory_);
    // Whatever the host had open belongs to the board's last life.
    ++generation_;
    updateMode_ = false;
    // Queued messages, pin memory, preset command answers and armed faults are not reset and carry
    // over into the next start.
    memory_.ClearRam();
    memReadString_.clear();
    answer_ = {};
    staleAnswer_ = {};
    staleReadsPending_ = 0;
    inputReports_.clear();
}

}  // namespace zelvo::sim
