/*
 * Converts between 16-bit setting codes and their fields. Encoding the decoded fields gives back
 * the same code, and CodesOfSlot builds its list with the encoder, so a change of the bit layout
 * must be made in both directions.
 */
#include "form/setting_code.h"

namespace zelvo {

SettingCodeFields DecodeSettingCode(SettingCode code) {
    SettingCodeFields fields;
    fields.slot = static_cast<uint8_t>(code & 0xFF);
    fields.widthMinus1 = static_cast<uint8_t>((code >> 8) & 0x07);
    fields.shift = static_cast<uint8_t>((code >> 11) & 0x07);
    fields.kind = static_cast<SettingKind>((code >> 14) & 0x03);
    // Code 0x4811 has shift 1 and width 1, so the field mask is 0x02 and keepMask 0xFD.
    const unsigned fieldMask = ((1u << fields.Width()) - 1u) << fields.shift;
    fields.keepMask = static_cast<uint8_t>(~fieldMask & 0xFF);
    return fields;
}

SettingCode EncodeSettingCode(uint8_t slot, uint8_t shift, uint8_t widthMinus1, SettingKind kind) {
    return static_cast<SettingCode>((static_cast<unsigned>(kind) << 14) | ((shift & 0x07u) << 11) |
                                    ((widthMinus1 & 0x07u) << 8) | slot);
}

std::array<SettingCode, 64> CodesOfSlot(uint8_t slot, SettingKind kind) {
    std::array<SettingCode, 64> codes{};
    size_t i = 0;
    for (uint8_t shift = 0; shift < 8; ++shift) {
        for (uint8_t widthMinus1 = 0; widthMinus1 < 8; ++widthMinus1) {
            codes[i++] = EncodeSettingCode(slot, shift, widthMinus1, kind);
        }
    }
    return codes;
}

}  // namespace zelvo
