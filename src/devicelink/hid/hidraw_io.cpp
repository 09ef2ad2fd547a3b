/*
 * Moves single HID reports over a Linux hidraw descriptor and fetches the device's report
 * descriptor. Reading and writing take the same path: wait with poll, make the system call, and
 * turn its outcome into a HidBackend wait code. The caller owns the file descriptor; the code here
 * neither opens nor closes it and keeps no state between calls.
 */
#include "devicelink/hid/hidraw_io.h"

#include <linux/hidraw.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>

#include "platform/hid_backend.h"

namespace zelvo {
namespace {

enum class PollResult { kReady, kTimeout, kFailed };

PollResult PollFor(int fd, short events, uint32_t timeoutMs) {
    using SteadyClock = std::chrono::steady_clock;
    // The deadline is fixed once, so repeated signals cannot stretch the wait. With 500 ms asked
    // for and a signal after 200 ms, the next poll gets about 300 ms.
    const SteadyClock::time_point deadline =
        SteadyClock::now() + std::chrono::milliseconds(timeoutMs);
    uint32_t remainingMs = timeoutMs;
    for (;;) {
        pollfd entry{fd, events, 0};
        // poll takes a signed time-out and waits without end on a negative one; uncapped,
        // 0xFFFFFFFF would become -1.
        const int ready =
            poll(&entry, 1, static_cast<int>(std::min<uint32_t>(remainingMs, INT_MAX)));
        if (ready > 0) {
            if (entry.revents & events) {
                return PollResult::kReady;
            }
            // POLLERR/POLLHUP once the device is unplugged, POLLNVAL for a closed descriptor.
            return PollResult::kFailed;
        }
        if (ready == 0) {
            return PollResult::kTimeout;
        }
        if (errno != EINTR) {
            return PollResult::kFailed;
        }
        // A signal cut the wait short: wait out the rest of the time-out.
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - SteadyClock::now());
        remainingMs = left.count() > 0 ? static_cast<uint32_t>(left.count()) : 0;
    }
}

int WaitCodeOfPoll(PollResult result) {
    return result == PollResult::kTimeout ? HidBackend::kWaitTimeout : HidBackend::kWaitFailed;
}

}  // namespace

int WriteHidrawReport(int fd, std::span<const uint8_t> report, uint32_t timeoutMs) {
    if (fd < 0) {
        return HidBackend::kWaitFailed;
    }
    // hidraw always reports itself writable; the transfer itself then blocks in the kernel, which
    // gives up with ETIMEDOUT after its own USB time-out.
    const PollResult ready = PollFor(fd, POLLOUT, timeoutMs);
    if (ready != PollResult::kReady) {
        return WaitCodeOfPoll(ready);
    }
    ssize_t written = 0;
    do {
        written = write(fd, report.data(), report.size());
    } while (written < 0 && errno == EINTR);
    if (written < 0) {
        return errno == EAGAIN || errno == ETIMEDOUT ? HidBackend::kWaitTimeout
                                                     : HidBackend::kWaitFailed;
    }
    // A short write means the report did not go out whole, which counts as failed.
    return static_cast<size_t>(written) == report.size() ? HidBackend::kWaitCompleted
                                                         : HidBackend::kWaitFailed;
}

int ReadHidrawReport(int fd, std::span<uint8_t> buffer, uint32_t timeoutMs, bool prependReportId) {
    if (fd < 0 || buffer.empty()) {
        return HidBackend::kWaitFailed;
    }
    const PollResult ready = PollFor(fd, POLLIN, timeoutMs);
    if (ready != PollResult::kReady) {
        return WaitCodeOfPoll(ready);
    }
    // Byte 0 is kept free for the id: a 9-byte buffer then takes up to 8 bytes from index 1. A
    // one-byte buffer leaves nothing to read into, which is why the check for 0 below exempts an
    // empty target.
    const std::span<uint8_t> target = prependReportId ? buffer.subspan(1) : buffer;
    ssize_t got = 0;
    do {
        got = read(fd, target.data(), target.size());
    } while (got < 0 && errno == EINTR);
    if (got < 0) {
        return errno == EAGAIN ? HidBackend::kWaitTimeout : HidBackend::kWaitFailed;
    }
    // hidraw never ends a read with nothing; 0 means the other end has gone.
    if (got == 0 && !target.empty()) {
        return HidBackend::kWaitFailed;
    }
    // Done only after a good read, so a failed one leaves byte 0 as it was.
    if (prependReportId) {
        buffer[0] = 0;
    }
    return HidBackend::kWaitCompleted;
}

std::optional<std::vector<uint8_t>> ReadHidrawReportDescriptor(int fd) {
    int size = 0;
    if (ioctl(fd, HIDIOCGRDESCSIZE, &size) < 0 || size < 0 || size > HID_MAX_DESCRIPTOR_SIZE) {
        return std::nullopt;
    }
    hidraw_report_descriptor descriptor{};
    // The kernel takes from this field how many bytes to copy, so it is set before the call. The
    // range check above keeps the copy inside the fixed array.
    descriptor.size = static_cast<uint32_t>(size);
    if (ioctl(fd, HIDIOCGRDESC, &descriptor) < 0) {
        return std::nullopt;
    }
    return std::vector<uint8_t>(descriptor.value, descriptor.value + size);
}

}  // namespace zelvo
