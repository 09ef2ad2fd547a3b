#include <algorithm>

#include "devicelink/device_link.h"
#include "platform/byte_order.h"

namespace zelvo {

namespace {

bool IsMemoryCommand(uint8_t code) {
    return code == MEM_WRITE || code == MEM_COMMIT || code == MEM_RESTART || code == MEM_ERASE ||
           code == MEM_READ || code == MEM_CONTROL;
}

// The highest report byte a memory command uses, counted like the report length (report id
// included). A report the board's output report cannot carry would reach the board cut short.
size_t MemoryReportBytes(uint8_t code, uint32_t count) {
    if (code == MEM_WRITE) {
        return kMemData + count;
    }
    if (code == MEM_COMMIT || code == MEM_READ) {
        return kMemData + 4;
    }
    return kMemData;
}

}  // namespace

WriteGroup DeviceLink::WriteGroupFor(const BoardIdentity& identity) {
    const WriteGroupModel& group = BoardModelOf(identity).writeGroup;
    const VariantWriteBuffer* variant = VariantWriteBufferOf(identity);
    return {variant != nullptr ? variant->bufferAddress : group.bufferAddress, group.groupBytes};
}

bool DeviceLink::USBFlashCommand(uint8_t code, std::span<const uint8_t> data, uint32_t address,
                                 uint32_t count) {
    if (!IsMemoryCommand(code)) {
        return true;
    }
    // Pieces are 8 bytes on most boards; the firmware upload sends 32-byte pieces in the 64-byte
    // reports of family R. Whatever the report cannot carry is refused below.
    if (code == MEM_WRITE && (count > data.size() || kMemData + count > kReportBufferBytes)) {
        return false;
    }
    if (MemoryReportBytes(code, count) > identity_.OutputReportLength) {
        return false;
    }
    ReportBuffer report{};
    report[kMemCode] = static_cast<uint8_t>(code | 0x01);
    PutLe32(report, kMemAddress, address);
    if (code == MEM_WRITE) {
        report[kMemCount] = static_cast<uint8_t>(count);
        std::copy_n(data.begin(), count, report.begin() + kMemData);
    } else if (code == MEM_CONTROL) {
        report[kMemCount] = kMemControlMarker;
    } else if (code == MEM_COMMIT || code == MEM_READ) {
        PutLe32(report, kMemData, count);
    }
    if (!OpenBoard(kMemoryCommandRedetects)) {
        return false;
    }
    const int result = SetMemoryReport(report);
    CloseUSBDevice();
    if (code == MEM_RESTART && result == HidBackend::kWaitCompleted) {
        restartSentAtMs_ = clock_.NowMs();
    }
    return result == HidBackend::kWaitCompleted;
}

int DeviceLink::SetMemoryReport(const ReportBuffer& report) {
    int result = SetReport(report);
    if (identity_.DoubleSend) {
        result = SetReport(report);
    }
    return result;
}

bool DeviceLink::ReadBack(std::span<uint8_t> buffer) {
    bool ok = ReadBackOnce(buffer);
    if (identity_.DoubleSend) {
        ok = ReadBackOnce(buffer);
    }
    return ok;
}

bool DeviceLink::ReadBackOnce(std::span<uint8_t> buffer) {
    std::fill(buffer.begin(), buffer.end(), 0);
    return backend_.GetIndexedString(handle_, kMemReadString, buffer);
}

bool DeviceLink::USBFlashRead(uint32_t address, std::span<uint8_t> destination) {
    bool ok = OpenBoard(kReadRedetects);
    size_t done = 0;
    std::array<uint8_t, kMemReadBufferBytes> buffer{};
    while (ok && done < destination.size()) {
        const uint32_t chunk =
            static_cast<uint32_t>(std::min<size_t>(destination.size() - done, kMemReadChunkBytes));
        ReportBuffer request{};
        request[kMemCode] = MEM_READ;
        PutLe32(request, kMemAddress, address);
        PutLe32(request, kMemData, chunk);
        // The board answers the latest request it received: after a request that did not go out
        // the read-back hands over the answer to an earlier one, so that read fails.
        const int sent = SetMemoryReport(request);
        ok = ReadBack(buffer) && sent == HidBackend::kWaitCompleted;
        std::copy_n(buffer.begin(), chunk, destination.begin() + done);
        if (!ok) {
            break;
        }
        address += chunk;
        done += chunk;
    }
    CloseUSBDevice();
    return ok;
}

bool DeviceLink::USBFlashWrite(uint32_t target, std::span<const uint8_t> source) {
    bool result = true;
    size_t offset = 0;
    while (offset < source.size()) {
        const WriteGroup group = WriteGroupFor(identity_);
        const uint32_t groupBytes =
            static_cast<uint32_t>(std::min<size_t>(group.groupBytes, source.size() - offset));
        for (uint32_t piece = 0; piece < groupBytes; piece += kMemMaxWriteBytes) {
            // Bytes past the end of the source go out as 0; the commit does not carry them.
            std::array<uint8_t, kMemMaxWriteBytes> bytes{};
            const size_t available = std::min<size_t>(kMemMaxWriteBytes, groupBytes - piece);
            std::copy_n(source.begin() + offset + piece, available, bytes.begin());
            if (!USBFlashCommand(MEM_WRITE, bytes, group.bufferAddress + piece,
                                 kMemMaxWriteBytes)) {
                result = false;
                break;
            }
        }
        if (!USBFlashCommand(MEM_COMMIT, {}, target, groupBytes)) {
            return false;
        }
        target += groupBytes;
        offset += groupBytes;
    }
    return result;
}

bool DeviceLink::USBUpdateMode(bool on) {
    return USBFlashCommand(MEM_CONTROL, {}, on ? kControlUpdateMode : kControlLeaveUpdateMode, 0);
}

bool DeviceLink::OpenBoardIsPinned() {
    if (!pin_) {
        return true;
    }
    // A board that left the bus may come back under another path, and its old path may go to
    // another device meanwhile: what answers there must be the pinned board.
    const auto attributes = backend_.GetAttributes(handle_);
    if (!attributes) {
        return false;
    }
    BoardIdentity opened;
    opened.VendorId = attributes->vendorId;
    opened.ProductId = attributes->productId;
    backend_.GetSerialNumberString(handle_, opened.SerialNumber);
    return pin_->Matches(opened);
}

bool DeviceLink::USBWaitForDevice(uint16_t attempts) {
    clock_.SleepMs(250);
    CloseUSBDevice();
    bool opened = false;
    while (attempts > 0) {
        opened = OpenBoard(kReadRedetects);
        if (opened && !OpenBoardIsPinned()) {
            // The remembered path leads to another device now: the pinned board may be back
            // under another one.
            opened = USBDeviceDetect_Win32() && OpenUSBDevice() && OpenBoardIsPinned();
        }
        if (opened) {
            break;
        }
        CloseUSBDevice();
        clock_.SleepMs(1);
        if (paintPump_ != nullptr) {
            paintPump_->PumpPaintOnly();
        }
        --attempts;
    }
    CloseUSBDevice();
    return opened;
}

}  // namespace zelvo
