#pragma once

#include <cstdio>
#include <string>

#include "platform/clock.h"
#include "platform/hid_backend.h"

namespace zelvo {

// Passes every call through to another backend and writes one line per call, so that scripts can
// check the wire:
//   @<ms> bind ok|fail          @<ms> release
//   @<ms> enum <count>          @<ms> open <path> ok|fail          @<ms> close
//   @<ms> attr <vendor> <product> <version>|fail (4 hex digits each)
//   @<ms> caps <input length> <output length>|fail (decimal)
//   @<ms> serial <hex>|fail (the string's bytes before its terminator)
//   @<ms> str <index> <hex>|fail
//   @<ms> out <hex> -> <result> @<ms> in <hex> -> <result> (result: the wait code in decimal)
// <ms> is the clock's time when the call started; hex is lowercase with single blanks. Strings
// come back in a buffer without a length, so their trailing zero bytes are not shown.
class TracingHidBackend : public HidBackend {
  public:
    TracingHidBackend(HidBackend& inner, Clock& clock, std::FILE* out)
        : inner_(inner), clock_(clock), out_(out) {}

    bool Bind() override;
    void Release() override;
    bool IsBound() const override { return inner_.IsBound(); }
    bool SpeaksToHardware() const override { return inner_.SpeaksToHardware(); }
    std::vector<std::string> EnumerateInterfaces() override;
    Handle Open(const std::string& path) override;
    // Not HID operations on the wire: passed through without a line.
    std::string LastOpenError() const override { return inner_.LastOpenError(); }
    std::optional<Attributes> PeekAttributes(const std::string& path) override {
        return inner_.PeekAttributes(path);
    }
    void Close(Handle handle) override;
    std::optional<Attributes> GetAttributes(Handle handle) override;
    std::optional<Capabilities> GetCapabilities(Handle handle) override;
    bool GetSerialNumberString(Handle handle, std::span<uint8_t> buffer) override;
    int WriteOutputReport(Handle handle, std::span<const uint8_t> report,
                          uint32_t timeoutMs) override;
    int ReadInputReport(Handle handle, std::span<uint8_t> buffer, uint32_t timeoutMs) override;
    bool GetIndexedString(Handle handle, uint32_t index, std::span<uint8_t> buffer) override;

    // Lowercase hex bytes separated by single blanks.
    static std::string Hex(std::span<const uint8_t> bytes);
    // As Hex, without the trailing zero bytes.
    static std::string HexTrimmed(std::span<const uint8_t> bytes);

  private:
    void Line(uint32_t atMs, const std::string& text);

    HidBackend& inner_;
    Clock& clock_;
    std::FILE* out_;
};

}  // namespace zelvo
