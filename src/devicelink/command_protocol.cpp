/*
 * Builds a command packet and carries it through one exchange with the board, and reads the
 * board's message string. The exchange is a state machine: open, send, receive, then finish, read
 * again, resend or re-detect, depending on the answer's tag and the transfer results. The tag
 * lives in identity_.ThreadID, which a send flips and a discovery sets anew, so the packet takes
 * it over only at sending time. Both methods open the handle they use and close it again on
 * success and failure alike.
 */
#include "devicelink/device_link.h"
#include "devicelink/discovery.h"

namespace zelvo {

std::array<uint8_t, kReportBufferBytes> USBPacket::ToReport() const {
    std::array<uint8_t, kReportBufferBytes> report{};
    report[kPacketRprtSz] = RprtSz;
    report[kPacketThreadID] = ThreadID;
    report[kPacketCmd] = Cmd;
    report[kPacketReq] = Req;
    report[kPacketData] = Data;
    report[kPacketAddr] = Addr;
    report[kPacketI2CID] = I2CID;
    report[kPacketDATA1] = DATA1;
    return report;
}

namespace {

enum class ExchangeState {
    Open,
    Send,
    Receive,
    Mismatch,
    SendFailed,
    ReceiveFailed,
    Done,
    Failed,
};

}  // namespace

bool DeviceLink::USBSendCommand(uint8_t cmd, uint8_t data, uint8_t addr, uint8_t i2cid,
                                uint8_t data1) {
    if (!EnsureBound(backend_)) {
        return false;
    }
    const bool legacy = IsLegacyBoard(identity_);
    const bool untagged = (cmd & kCmdUntagged) != 0;
    const bool noAnswer = (cmd & kCmdNoAnswer) != 0;

    USBPacket packet;
    // The request byte depends on two things: whether the board is legacy and whether the answer
    // goes without a tag check.
    packet.Req = legacy ? (untagged ? kReqLegacyUntagged : kReqLegacy)
                        : (untagged ? kReqCurrentUntagged : kReqCurrent);
    packet.Cmd = cmd;
    packet.Data = data;
    packet.Addr = addr;
    packet.I2CID = i2cid;
    packet.DATA1 = data1;
    packet.RprtSz = static_cast<uint8_t>(identity_.OutputReportLength);
    MakeCompatible(packet);

    // These two count over the whole exchange. Failed opens and failed transfers draw on the same
    // redetects: with the limit of 2, one discovery spent on opening leaves one for a later
    // transfer failure.
    int redetects = 0;
    int mismatches = 0;
    uint32_t staleReReads = 0;
    ExchangeState state = ExchangeState::Open;
    ReportBuffer answer{};
    for (;;) {
        switch (state) {
            case ExchangeState::Open:
                state = OpenBoard(kCommandExchangeRedetects, redetects) ? ExchangeState::Send
                                                                        : ExchangeState::Failed;
                break;
            case ExchangeState::Send: {
                // Flipping bit 0 makes consecutive packets differ, as in 0x46, 0x47, 0x46. An
                // answer still queued from the packet before can then be told from the current
                // one.
                identity_.ThreadID ^= 0x01;
                packet.ThreadID = identity_.ThreadID;
                staleReReads = 0;
                if (SetReport(packet.ToReport()) != HidBackend::kWaitCompleted) {
                    state = ExchangeState::SendFailed;
                } else {
                    state = noAnswer ? ExchangeState::Done : ExchangeState::Receive;
                }
                break;
            }
            case ExchangeState::Receive:
                if (GetReport(answer) != HidBackend::kWaitCompleted) {
                    state = ExchangeState::ReceiveFailed;
                } else if (untagged || answer[kAnswerTagByte] == identity_.ThreadID) {
                    state = ExchangeState::Done;
                } else {
                    state = ExchangeState::Mismatch;
                }
                break;
            case ExchangeState::Mismatch:
                if ((answer[kAnswerTagByte] ^ identity_.ThreadID) == 0x01) {
                    // The answer to the previous packet: read again, but not forever.
                    state = ++staleReReads <= kMaxStaleAnswerReReads ? ExchangeState::Receive
                                                                     : ExchangeState::ReceiveFailed;
                } else {
                    // Any other tag earns one resend under a flipped tag. A re-detect does not
                    // reset the count, so a second such answer anywhere in the exchange goes to
                    // ReceiveFailed.
                    state = mismatches == 0 ? ExchangeState::Send : ExchangeState::ReceiveFailed;
                    ++mismatches;
                }
                break;
            case ExchangeState::SendFailed:
            case ExchangeState::ReceiveFailed:
                // A successful discovery leaves the handle closed and may have changed the path,
                // so the exchange starts over at Open with the same packet.
                state = Redetect(kCommandExchangeRedetects, redetects) ? ExchangeState::Open
                                                                       : ExchangeState::Failed;
                break;
            case ExchangeState::Done:
                CloseUSBDevice();
                return true;
            case ExchangeState::Failed:
                CloseUSBDevice();
                return false;
        }
    }
}

StatusCode DeviceLink::ReadDeviceMessage(std::span<uint8_t> message) {
    if (!message.empty()) {
        message[0] = 0;
    }
    if (!OpenBoard(kReadRedetects)) {
        CloseUSBDevice();
        return StatusCode::UsbIoError;
    }
    // The outcome stays Ok either way; a failed read just has nothing to show.
    if (!backend_.GetIndexedString(handle_, kMessageString, message) && !message.empty()) {
        message[0] = 0;
    }
    CloseUSBDevice();
    return StatusCode::Ok;
}

}  // namespace zelvo
