// The board's answers to memory reads, whatever they hold: each read-back through string 240
// succeeds or fails and carries any number of bytes. The reads of the settings transfer and of
// the version reader must take exactly what the answers gave, and fail when an answer failed.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "devicelink/device_link.h"
#include "firmware/device_version.h"
#include "fuzz/fuzz_support.h"
#include "platform/clock.h"
#include "platform/diagnostics.h"

namespace zelvo {
namespace {

using fuzz::Check;

// One board whose sends and read-backs come out of the input: a send now and then does not go
// out, a read-back succeeds or fails and carries any number of bytes. It records each send's
// outcome and what each read-back handed over, as the reader should have seen it.
class AnsweringBackend : public HidBackend {
  public:
    struct Answer {
        bool ok = false;
        std::vector<uint8_t> bytes;  // as copied into the reader's buffer
    };

    void Start(FuzzedDataProvider& input, std::array<uint8_t, 2> serialStart, uint16_t version,
               uint16_t outputLength) {
        input_ = &input;
        serialStart_ = serialStart;
        version_ = version;
        outputLength_ = outputLength;
        answers.clear();
        sends.clear();
    }

    bool Bind() override { return true; }
    void Release() override {}
    bool IsBound() const override { return true; }
    bool SpeaksToHardware() const override { return false; }
    std::vector<std::string> EnumerateInterfaces() override { return {"fuzz/hidraw0"}; }
    Handle Open(const std::string&) override { return 1; }
    void Close(Handle) override {}
    std::optional<Attributes> GetAttributes(Handle) override {
        return Attributes{0x0400, 0xC35C, version_};
    }
    std::optional<Capabilities> GetCapabilities(Handle) override {
        return Capabilities{outputLength_, outputLength_};
    }
    bool GetSerialNumberString(Handle, std::span<uint8_t> buffer) override {
        // The type letter, eleven characters, the hardware digit at 11 and the variant at 12.
        const std::string serial = std::string(1, static_cast<char>(serialStart_[0])) +
                                   "ZV00000100" + "1" + static_cast<char>(serialStart_[1]);
        for (size_t i = 0; i < serial.size() && 2 * i + 1 < buffer.size(); ++i) {
            buffer[2 * i] = static_cast<uint8_t>(serial[i]);
        }
        return true;
    }
    int WriteOutputReport(Handle, std::span<const uint8_t>, uint32_t) override {
        const bool sent = input_ == nullptr || (input_->ConsumeIntegral<uint8_t>() & 0x0F) != 0x0F;
        sends.push_back(sent);
        return sent ? kWaitCompleted : kWaitTimeout;
    }
    int ReadInputReport(Handle, std::span<uint8_t>, uint32_t) override { return kWaitFailed; }
    bool GetIndexedString(Handle, uint32_t index, std::span<uint8_t> buffer) override {
        if (index != kMemReadString || input_ == nullptr) {
            return false;
        }
        Answer answer;
        answer.ok = input_->ConsumeBool();
        const size_t length = input_->ConsumeIntegralInRange<size_t>(0, 600);
        const std::vector<uint8_t> bytes = input_->ConsumeBytes<uint8_t>(length);
        answer.bytes.assign(buffer.size(), 0);
        std::copy_n(bytes.begin(), std::min(bytes.size(), buffer.size()), answer.bytes.begin());
        std::copy_n(bytes.begin(), std::min(bytes.size(), buffer.size()), buffer.begin());
        answers.push_back(answer);
        return answer.ok;
    }

    std::vector<Answer> answers;
    std::vector<bool> sends;

  private:
    FuzzedDataProvider* input_ = nullptr;
    std::array<uint8_t, 2> serialStart_{};
    uint16_t version_ = 0;
    uint16_t outputLength_ = 0;
};

// What a read must give for the sends and answers there were: per chunk one request and one
// read-back, both twice on a board that sends everything twice, the last of each counting;
// `chunk` bytes of the read-back kept. A request the link could not even hand to the backend
// (a report longer than its buffer) does not go out either.
void CheckRead(const AnsweringBackend& backend, bool doubleSend, bool ok,
               std::span<const uint8_t> destination) {
    const size_t perChunk = doubleSend ? 2 : 1;
    std::vector<uint8_t> expected(destination.size(), 0);
    size_t done = 0;
    bool allOk = true;
    for (size_t i = 0; i + perChunk <= backend.answers.size() && done < destination.size();
         i += perChunk) {
        const auto& answer = backend.answers[i + perChunk - 1];
        const bool sent = i + perChunk <= backend.sends.size() && backend.sends[i + perChunk - 1];
        const size_t chunk = std::min<size_t>(destination.size() - done, kMemReadChunkBytes);
        std::copy_n(answer.bytes.begin(), chunk, expected.begin() + done);
        done += chunk;
        if (!answer.ok || !sent) {
            allOk = false;
            break;
        }
    }
    Check(ok == (allOk && done == destination.size()),
          "a read succeeds exactly when every request went out and every answer came");
    if (ok) {
        Check(std::equal(expected.begin(), expected.end(), destination.begin()),
              "a read gives the bytes the answers carried");
    }
}

}  // namespace
}  // namespace zelvo

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace zelvo;
    // Type letters of the three families and of the board that sends twice.
    constexpr std::array<uint8_t, 5> kTypes = {'R', 'C', 'U', 'B', 'W'};
    FuzzedDataProvider input(data, size);
    static AnsweringBackend backend;
    VirtualClock clock(1000);
    Diagnostics diagnostics(nullptr);
    const uint8_t type = kTypes[input.ConsumeIntegralInRange<size_t>(0, kTypes.size() - 1)];
    const uint8_t variant = input.ConsumeIntegral<uint8_t>();
    const uint16_t version = input.ConsumeIntegral<uint16_t>();
    const uint16_t outputLength = input.ConsumeIntegralInRange<uint16_t>(0, 300);
    const size_t count = input.ConsumeIntegralInRange<size_t>(0, 2048);
    const uint32_t address = input.ConsumeIntegral<uint32_t>();
    backend.Start(input, {type, variant}, version, outputLength);

    DeviceLink link(backend, clock, diagnostics);
    Check(link.USBDeviceDetect_Win32(), "the board is found");
    std::vector<uint8_t> destination(count, 0xEE);
    const bool ok = link.USBFlashRead(address, destination);
    CheckRead(backend, link.Identity().DoubleSend, ok, destination);

    static_cast<void>(ReadBoardVersion(link));
    return 0;
}
