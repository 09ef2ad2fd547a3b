/*
 * Checks how a 16-bit setting code splits into slot, shift, width and kind, and that encoding
 * those fields gives the code back. Hand-worked cases pin the bit layout, a sweep over the whole
 * 16-bit range covers the round trip, and the last test checks the list of codes CodesOfSlot makes
 * for one slot and kind.
 */
#include "form/setting_code.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace zelvo {
namespace {

struct CodeCase {
    SettingCode code;
    uint8_t slot;
    int width;
    uint8_t shift;
    SettingKind kind;
    // Bits of the byte outside the field stay set, so 0x6174, two bits at shift 4, gives 0xFF
    // without 0x30, which is 0xCF.
    uint8_t keepMask;
};

TEST(SettingCode, DecodesFieldsAndKeepMask) {
    const CodeCase cases[] = {
        {0xC718, 24, 8, 0, SettingKind::Choice, 0x00},     // lock position, whole byte
        {0x6174, 116, 2, 4, SettingKind::CheckBox, 0xCF},  // "Degrees, Gear ratio 1:1"
        {0x6074, 116, 1, 4, SettingKind::CheckBox, 0xEF},  // "Milliseconds"
        {0x500D, 13, 1, 2, SettingKind::CheckBox, 0xFB},   // "360°"
        {0x780D, 13, 1, 7, SettingKind::CheckBox, 0x7F},
        {0x8711, 17, 8, 0, SettingKind::Slider, 0x00},
        {0x0711, 17, 8, 0, SettingKind::Label, 0x00},
        {0x4811, 17, 1, 1, SettingKind::CheckBox, 0xFD},
        {0xC330, 48, 4, 0, SettingKind::Choice, 0xF0},  // S.BUS channel, low nibble
        {0xE331, 49, 4, 4, SettingKind::Choice, 0x0F},  // S.BUS channel, high nibble
        {0xFF00, 0, 8, 7, SettingKind::Choice, 0x7F},   // field runs past bit 7
        {0x481A, 26, 1, 1, SettingKind::CheckBox, 0xFD},
    };
    for (const CodeCase& c : cases) {
        const SettingCodeFields fields = DecodeSettingCode(c.code);
        EXPECT_EQ(fields.slot, c.slot) << std::hex << c.code;
        EXPECT_EQ(fields.Width(), c.width) << std::hex << c.code;
        EXPECT_EQ(fields.shift, c.shift) << std::hex << c.code;
        EXPECT_EQ(fields.kind, c.kind) << std::hex << c.code;
        EXPECT_EQ(fields.keepMask, c.keepMask) << std::hex << c.code;
        EXPECT_EQ(EncodeSettingCode(fields.slot, fields.shift, fields.widthMinus1, fields.kind),
                  c.code);
    }
}

TEST(SettingCode, EveryCodeRoundTripsAndOnlySlotsBelow151NameSettings) {
    // The counter is wider than 16 bits, so it can pass 0xFFFF and end the loop.
    for (unsigned code = 0; code <= 0xFFFF; ++code) {
        const SettingCodeFields f = DecodeSettingCode(static_cast<SettingCode>(code));
        ASSERT_EQ(EncodeSettingCode(f.slot, f.shift, f.widthMinus1, f.kind), code);
        ASSERT_EQ(f.NamesSetting(), (code & 0xFF) < 151) << code;
    }
}

TEST(SettingCode, CodesOfSlotAreTheSixtyFourShiftWidthCombinations) {
    const auto codes = CodesOfSlot(17, SettingKind::Slider);
    const std::set<SettingCode> distinct(codes.begin(), codes.end());
    // Eight shifts times eight widths make 64; the set would shrink if a code came twice.
    EXPECT_EQ(distinct.size(), 64u);
    EXPECT_TRUE(distinct.count(0x8711));
    for (SettingCode code : codes) {
        EXPECT_EQ(DecodeSettingCode(code).slot, 17);
        EXPECT_EQ(DecodeSettingCode(code).kind, SettingKind::Slider);
    }
    const auto checkBoxes = CodesOfSlot(13, SettingKind::CheckBox);
    // These step by 0x0800, so they are the one-bit fields at shifts 2 to 7 of slot 13.
    for (SettingCode code : {0x500D, 0x580D, 0x600D, 0x680D, 0x700D, 0x780D}) {
        EXPECT_NE(std::find(checkBoxes.begin(), checkBoxes.end(), code), checkBoxes.end());
    }
}

}  // namespace
}  // namespace zelvo
