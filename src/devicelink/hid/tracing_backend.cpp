/*
 * Wraps another HID backend, handing each call on and returning its result unchanged while a text
 * line records it. Calls with an outcome read the clock first, then run the inner call, then write
 * the line, so the line can show both the start time and the result. Release and Close have no
 * outcome and are logged before they run. Line is the one place that writes, and the hex helpers
 * shape ids, strings and reports for it.
 */
#include "devicelink/hid/tracing_backend.h"

#include <cinttypes>

#include "devicelink/board_identity.h"

namespace zelvo {

namespace {

std::string Word(uint16_t value) {
    // Four digits and the terminator fit in the eight characters; 0x5c becomes 005c.
    char text[8];
    std::snprintf(text, sizeof text, "%04x", value);
    return text;
}

// "<name> <bytes>" with no blank left behind when there are no bytes.
std::string WithBytes(const std::string& name, const std::string& hex) {
    return hex.empty() ? name : name + " " + hex;
}

// The bytes of a UTF-16LE string before its terminator.
std::span<const uint8_t> Utf16Text(std::span<const uint8_t> bytes) {
    return bytes.first(2 * Utf16Length(bytes));
}

}  // namespace

std::string TracingHidBackend::Hex(std::span<const uint8_t> bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    text.reserve(bytes.size() * 3);
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (i != 0) {
            text += ' ';
        }
        text += kDigits[bytes[i] >> 4];
        text += kDigits[bytes[i] & 0x0F];
    }
    return text;
}

std::string TracingHidBackend::HexTrimmed(std::span<const uint8_t> bytes) {
    size_t length = bytes.size();
    // Zeros inside the data stay: 41 00 42 00 00 gives "41 00 42". An all-zero buffer gives an
    // empty text, which WithBytes turns into the bare name.
    while (length > 0 && bytes[length - 1] == 0) {
        --length;
    }
    return Hex(bytes.first(length));
}

void TracingHidBackend::Line(uint32_t atMs, const std::string& text) {
    // A null stream switches off the lines only; the calls still reach the inner backend.
    if (out_ == nullptr) {
        return;
    }
    std::fprintf(out_, "@%" PRIu32 " %s\n", atMs, text.c_str());
    // Flushed per line so that a reader sees it at once and the last lines survive a crash.
    std::fflush(out_);
}

bool TracingHidBackend::Bind() {
    const uint32_t at = clock_.NowMs();
    const bool ok = inner_.Bind();
    Line(at, ok ? "bind ok" : "bind fail");
    return ok;
}

void TracingHidBackend::Release() {
    Line(clock_.NowMs(), "release");
    inner_.Release();
}

std::vector<std::string> TracingHidBackend::EnumerateInterfaces() {
    const uint32_t at = clock_.NowMs();
    std::vector<std::string> paths = inner_.EnumerateInterfaces();
    Line(at, "enum " + std::to_string(paths.size()));
    return paths;
}

HidBackend::Handle TracingHidBackend::Open(const std::string& path) {
    const uint32_t at = clock_.NowMs();
    const Handle handle = inner_.Open(path);
    Line(at, "open " + path + (handle == kInvalidHandle ? " fail" : " ok"));
    return handle;
}

void TracingHidBackend::Close(Handle handle) {
    Line(clock_.NowMs(), "close");
    inner_.Close(handle);
}

std::optional<HidBackend::Attributes> TracingHidBackend::GetAttributes(Handle handle) {
    const uint32_t at = clock_.NowMs();
    const auto attributes = inner_.GetAttributes(handle);
    Line(at, attributes ? "attr " + Word(attributes->vendorId) + " " + Word(attributes->productId) +
                              " " + Word(attributes->versionNumber)
                        : "attr fail");
    return attributes;
}

std::optional<HidBackend::Capabilities> TracingHidBackend::GetCapabilities(Handle handle) {
    const uint32_t at = clock_.NowMs();
    const auto caps = inner_.GetCapabilities(handle);
    Line(at, caps ? "caps " + std::to_string(caps->inputReportByteLength) + " " +
                        std::to_string(caps->outputReportByteLength)
                  : "caps fail");
    return caps;
}

bool TracingHidBackend::GetSerialNumberString(Handle handle, std::span<uint8_t> buffer) {
    const uint32_t at = clock_.NowMs();
    const bool ok = inner_.GetSerialNumberString(handle, buffer);
    // Only a successful call's buffer is searched for a terminator and shown.
    Line(at, ok ? WithBytes("serial", Hex(Utf16Text(buffer))) : "serial fail");
    return ok;
}

int TracingHidBackend::WriteOutputReport(Handle handle, std::span<const uint8_t> report,
                                         uint32_t timeoutMs) {
    const uint32_t at = clock_.NowMs();
    const int result = inner_.WriteOutputReport(handle, report, timeoutMs);
    Line(at, WithBytes("out", Hex(report)) + " -> " + std::to_string(result));
    return result;
}

int TracingHidBackend::ReadInputReport(Handle handle, std::span<uint8_t> buffer,
                                       uint32_t timeoutMs) {
    const uint32_t at = clock_.NowMs();
    const int result = inner_.ReadInputReport(handle, buffer, timeoutMs);
    // The whole buffer is printed, not just the part a report filled, so after a timeout or
    // failure the hex shows what the buffer held then; the result tells which case it is.
    Line(at, WithBytes("in", Hex(buffer)) + " -> " + std::to_string(result));
    return result;
}

bool TracingHidBackend::GetIndexedString(Handle handle, uint32_t index, std::span<uint8_t> buffer) {
    const uint32_t at = clock_.NowMs();
    const bool ok = inner_.GetIndexedString(handle, index, buffer);
    const std::string name = "str " + std::to_string(index);
    Line(at, ok ? WithBytes(name, HexTrimmed(buffer)) : name + " fail");
    return ok;
}

}  // namespace zelvo
