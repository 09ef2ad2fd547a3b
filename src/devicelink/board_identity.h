#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace zelvo {

// What discovery learned about the board. A failed discovery leaves it as it was.
struct BoardIdentity {
    static constexpr size_t kSerialBufferBytes = 255;
    static constexpr size_t kMaxPathLength = 255;

    std::string DevicePath;
    // The HID serial-number string as the board returned it: UTF-16LE, zero-terminated.
    std::array<uint8_t, kSerialBufferBytes> SerialNumber{};
    uint16_t VendorId = 0;
    uint16_t ProductId = 0;
    uint16_t VersionNumber = 0;
    uint16_t InputReportLength = 0;
    uint16_t OutputReportLength = 0;
    bool DoubleSend = false;
    // Exchange tag of the command protocol.
    uint8_t ThreadID = 0;

    // Low byte of serial character 0.
    uint8_t BoardType() const { return SerialChar(0); }
    // Low byte of serial character 12; a character past the end of the string counts as 0.
    uint8_t Variant() const { return SerialChar(12); }
    // Low byte of serial character `index`, 0 at or after the terminator.
    uint8_t SerialChar(size_t index) const;
    // Serial character `index` whole, as stored, also at or after the terminator.
    uint16_t SerialUnit(size_t index) const;
    // Serial character `index` becomes the 8-bit character `value` (high byte 0).
    void SetSerialChar(size_t index, uint8_t value);
    // Number of UTF-16 characters before the terminator.
    size_t SerialLength() const;
    // The 8-bit view of the serial number: the low byte of each of its first `maxChars`
    // characters, up to the terminator.
    std::string SerialText(size_t maxChars = 22) const;
    uint8_t MajorVersion() const { return static_cast<uint8_t>(VersionNumber >> 8); }

    // Boards of a model that sends twice ('W') whose serial character 12 is 0x7F or lies past the
    // end send everything twice.
    bool ComputeDoubleSend() const;
};

// Number of UTF-16 characters before the 16-bit zero terminator of `utf16le`; all of them when
// there is none.
size_t Utf16Length(std::span<const uint8_t> utf16le);

// The type groups, answered from the board's model (devicelink/board_models.h).
bool IsTypeR(const BoardIdentity& id);
bool IsTypeCtoF(const BoardIdentity& id);
bool IsTypeUBI(const BoardIdentity& id);
bool IsTypeBIW(const BoardIdentity& id);
bool IsUBIVariant17(const BoardIdentity& id);
bool IsUBIVariant345(const BoardIdentity& id);
bool IsLegacyBoard(const BoardIdentity& id);

}  // namespace zelvo
