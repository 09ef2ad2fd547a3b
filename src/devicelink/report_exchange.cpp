#include <algorithm>
#include <cstring>

#include "devicelink/device_link.h"

namespace zelvo {

uint32_t DeviceLink::ReportTimeoutMs(uint8_t code) const {
    const BoardModel& model = BoardModelOf(identity_);
    const bool quick =
        std::find(kQuickCommands.begin(), kQuickCommands.end(), code) != kQuickCommands.end();
    return quick ? model.quickCommandWriteTimeoutMs : model.writeTimeoutMs;
}

int DeviceLink::SetReport(const ReportBuffer& report) {
    // A write that never started is a failure, not a completed transfer.
    if (!DeviceOpen() || identity_.OutputReportLength > report.size()) {
        return HidBackend::kWaitFailed;
    }
    const std::span<const uint8_t> bytes(report.data(), identity_.OutputReportLength);
    return backend_.WriteOutputReport(handle_, bytes, ReportTimeoutMs(report[kPacketCmd]));
}

int DeviceLink::GetReport(ReportBuffer& answer) {
    // A read that delivers nothing must never match a tag.
    answer[kAnswerTagByte] = 0;
    const int result =
        IsLegacyBoard(identity_) ? ReadLegacyAnswer(answer) : ReadAnswerString(answer);
    std::copy_n(answer.begin() + 1, lastAnswer_.size(), lastAnswer_.begin());
    return result;
}

int DeviceLink::ReadLegacyAnswer(ReportBuffer& answer) {
    if (!DeviceOpen()) {
        return HidBackend::kWaitFailed;
    }
    // Read into a separate buffer so that a failed read leaves the answer (and its tag) alone.
    ReportBuffer report{};
    const size_t length = std::min<size_t>(identity_.InputReportLength, report.size());
    const int result = backend_.ReadInputReport(handle_, std::span<uint8_t>(report.data(), length),
                                                BoardModelOf(identity_).answerReadTimeoutMs);
    if (result == HidBackend::kWaitCompleted) {
        std::copy_n(report.begin(), length, answer.begin());
    }
    return result;
}

int DeviceLink::ReadAnswerString(ReportBuffer& answer) {
    if (!DeviceOpen()) {
        return HidBackend::kWaitFailed;
    }
    std::array<uint8_t, kAnswerStringBytes> bytes{};
    if (!backend_.GetIndexedString(handle_, kAnswerString, bytes)) {
        return HidBackend::kWaitFailed;
    }
    std::copy(bytes.begin(), bytes.end(), answer.begin() + 1);
    return HidBackend::kWaitCompleted;
}

}  // namespace zelvo
