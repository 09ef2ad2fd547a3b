#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace zelvo {

// The board's stored form of one profile: 80 bytes, little-endian, fields back to back.
struct ProfileSet {
    static constexpr size_t kSize = 80;
    static constexpr size_t kSetNumberOffset = 0;
    static constexpr size_t kBankFlagsOffset = 1;
    static constexpr size_t kDeviceIdOffset = 4;
    static constexpr size_t kControlMethodOffset = 6;
    static constexpr size_t kControlModeOffset = 8;
    static constexpr size_t kDeviceCodeOffset = 10;

    std::array<uint8_t, kSize> bytes{};

    // The first 80 bytes of `data`, or nothing when it is shorter.
    static std::optional<ProfileSet> FromBytes(std::span<const uint8_t> data);

    uint8_t SetNumber() const { return bytes[kSetNumberOffset]; }
    uint8_t BankFlags() const { return bytes[kBankFlagsOffset]; }
    int16_t DeviceId() const { return static_cast<int16_t>(Word(kDeviceIdOffset)); }
    uint16_t ControlMethod() const { return Word(kControlMethodOffset); }
    uint16_t ControlMode() const { return Word(kControlModeOffset); }
    uint16_t DeviceCode() const { return Word(kDeviceCodeOffset); }

    uint16_t Word(size_t offset) const;
    void PutWord(size_t offset, uint16_t value);
};

}  // namespace zelvo
