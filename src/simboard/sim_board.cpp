/*
 * Tracks whether the simulated board is on the bus, serves its string reads and filters its
 * traffic log. A restart ends lazily: OnBus clears the flag once the clock has passed the preset's
 * off-bus time. ReadString hands out what earlier reports left in memReadString_ and answer_, so
 * the report has to come before the read that fetches its result. Message text is the exception,
 * since FeedMessage queues it directly and reading consumes it.
 */
#include "simboard/sim_board.h"

#include <algorithm>

#include "devicelink/protocol.h"
#include "simboard/sim_factory_firmware.h"

namespace zelvo::sim {

Board::Board(const BoardPreset& preset, Clock& clock)
    : preset_(preset), clock_(clock), memory_(preset.memory), bootloader_(preset) {
    // Writes to memory_ without telling bootloader_, so the loader sees no change and runs the
    // factory image unchecked.
    InstallFactoryFirmware(preset_, memory_);
}

bool Board::OnBus() {
    if (restarting_ && clock_.NowMs() - restartAtMs_ >= preset_.restartOffBusMs) {
        restarting_ = false;
    }
    return !unplugged_ && !restarting_;
}

void Board::Unplug() {
    // Repeated calls raise the generation once per absence.
    if (!unplugged_) {
        unplugged_ = true;
        ++generation_;
    }
}

void Board::Replug() {
    unplugged_ = false;
}

void Board::ReplugAfterPowerLoss() {
    // Boot has to clear the old state before the board shows up on the bus again.
    PowerCycle();
    Replug();
}

bool Board::AcceptOpen() {
    // Refused opens count too, so a test can refuse open 1 and let open 2 through.
    ++opens_;
    return !(faults_.refuseOpen && faults_.refuseOpen(opens_));
}

std::vector<uint8_t> Board::SerialUtf16() const {
    std::vector<uint8_t> bytes;
    for (const char c : preset_.serial) {
        bytes.push_back(static_cast<uint8_t>(c));
        bytes.push_back(0);
    }
    bytes.push_back(0);
    bytes.push_back(0);
    return bytes;
}

bool Board::FailThisStringRead(uint32_t index) {
    if (faults_.failedStringReads == 0 ||
        (faults_.failedStringIndex != 0 && faults_.failedStringIndex != index)) {
        return false;
    }
    --faults_.failedStringReads;
    return true;
}

bool Board::ReadString(uint32_t index, std::span<uint8_t> buffer) {
    // The lambda brings every outcome, injected failures included, to the one log entry below.
    const bool ok = [&] {
        if (FailThisStringRead(index)) {
            return false;
        }
        switch (index) {
            case kMemReadString:
                std::copy_n(memReadString_.begin(), std::min(memReadString_.size(), buffer.size()),
                            buffer.begin());
                return true;
            case kAnswerString: {
                if (preset_.answersByInputReport) {
                    return false;
                }
                // With two stale reads pending, the first two reads return staleAnswer_ and the
                // third returns answer_, which then repeats until another command replaces it.
                const AnswerBytes& answer = staleReadsPending_ > 0 ? staleAnswer_ : answer_;
                if (staleReadsPending_ > 0) {
                    --staleReadsPending_;
                }
                std::copy_n(answer.begin(), std::min(answer.size(), buffer.size()), buffer.begin());
                return true;
            }
            case kMessageString: {
                // Without this, buffer.size() - 1 would wrap to a huge count.
                if (buffer.empty()) {
                    return true;
                }
                // Byte 0 is the count; the rest of the buffer takes as much text as fits.
                size_t count = std::min({messages_.size(), buffer.size() - 1, size_t{255}});
                if (messageReadLimit_ != 0) {
                    count = std::min(count, messageReadLimit_);
                }
                buffer[0] = static_cast<uint8_t>(count);
                // Text that does not fit stays queued: with 300 bytes pending and a 256-byte
                // buffer, 255 go out now and 45 on the next read.
                for (size_t i = 0; i < count; ++i) {
                    buffer[1 + i] = messages_.front();
                    messages_.pop_front();
                }
                return true;
            }
            default:
                return false;
        }
    }();
    stringReads_.push_back({clock_.NowMs(), index, ok});
    return ok;
}

void Board::FeedMessage(std::string_view bytes) {
    messages_.insert(messages_.end(), bytes.begin(), bytes.end());
}

std::vector<ReportRecord> Board::CommandPackets(uint8_t cmd) const {
    std::vector<ReportRecord> packets;
    for (const ReportRecord& record : CommandPackets()) {
        if (record.bytes[kPacketCmd] == cmd) {
            packets.push_back(record);
        }
    }
    return packets;
}

std::vector<ReportRecord> Board::CommandPackets() const {
    std::vector<ReportRecord> packets;
    for (const ReportRecord& record : reports_) {
        if (IsCommandPacket(record.bytes)) {
            packets.push_back(record);
        }
    }
    return packets;
}

std::vector<ReportRecord> Board::MemoryReports(uint8_t code) const {
    std::vector<ReportRecord> matching;
    for (const ReportRecord& record : reports_) {
        if (!IsCommandPacket(record.bytes) && record.bytes.size() > kMemCode &&
            record.bytes[kMemCode] == code) {
            matching.push_back(record);
        }
    }
    return matching;
}

void Board::ClearRecords() {
    // Only the logs are emptied; reportsReceived_ and opens_ run on, so numbers given to
    // HoldBeforeReport keep their meaning.
    reports_.clear();
    stringReads_.clear();
}

}  // namespace zelvo::sim
