#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace zelvo {

// A setting code is at once the control id of a settings control and the address of the value it
// shows: bits 0-7 slot, 8-10 width-1, 11-13 shift, 14-15 kind.
using SettingCode = uint16_t;

// How a control shows its bit field.
enum class SettingKind : uint8_t { Label = 0, CheckBox = 1, Slider = 2, Choice = 3 };

// Slots 0..150 hold settings; a code with a higher slot names a command, not a setting.
inline constexpr int kSettingSlotCount = 151;

struct SettingCodeFields {
    uint8_t slot = 0;
    uint8_t shift = 0;        // 0..7
    uint8_t widthMinus1 = 0;  // 0..7, widths 1..8
    SettingKind kind = SettingKind::Label;
    // The bits of an 8-bit value outside the field; 0 for a field of width 8.
    uint8_t keepMask = 0;

    int Width() const { return widthMinus1 + 1; }
    bool NamesSetting() const { return slot < kSettingSlotCount; }
};

SettingCodeFields DecodeSettingCode(SettingCode code);
SettingCode EncodeSettingCode(uint8_t slot, uint8_t shift, uint8_t widthMinus1, SettingKind kind);

// Controls of one slot and kind differ only in shift and width, so a caller that looks for all of
// them tries these 64 codes (shift-major, width-1 minor).
std::array<SettingCode, 64> CodesOfSlot(uint8_t slot, SettingKind kind);

}  // namespace zelvo
