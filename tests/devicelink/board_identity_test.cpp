/*
 * Checks how a board's type, variant and legacy state are read from its serial number and version.
 * The serial number is stored as two bytes per character, low byte first, with a terminator;
 * character 0 is the type letter and character 12 the variant. Text and variant stop at the
 * terminator, while raw access does not, and the tests plant bytes behind it to keep the two
 * apart.
 */
#include "devicelink/board_identity.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/board_with_serial.h"

namespace zelvo {
namespace {

// The default version has major number 5, which is too new to be legacy, so tests that omit it
// look at the serial number alone.
BoardIdentity WithSerial(const std::string& serial, uint16_t version = 0x0500) {
    return BoardWithSerial(serial, version);
}

TEST(BoardIdentity, BeforeDiscoveryEveryBoardIsLegacyAndNoLetterHolds) {
    const BoardIdentity id;
    EXPECT_TRUE(IsLegacyBoard(id));
    EXPECT_FALSE(IsTypeR(id) || IsTypeCtoF(id) || IsTypeUBI(id) || IsTypeBIW(id));
    EXPECT_FALSE(IsUBIVariant17(id) || IsUBIVariant345(id));
}

TEST(BoardIdentity, PredicatesByTypeLetterAndVariant) {
    struct Case {
        std::string serial;
        bool r, cToF, ubi, biw, v17, v345;
    };
    const Case cases[] = {
        {"R00000000000X", true, false, false, false, false, false},
        {"D00000000000X", false, true, false, false, false, false},
        {"U000000000001", false, false, true, false, true, false},
        {"B000000000004", false, false, true, true, false, true},
        {"I000000000006", false, false, true, true, false, false},
        {"W000000000007", false, false, false, true, false, false},
        {"A000000000001", false, false, false, false, false, false},
    };
    for (const auto& c : cases) {
        const BoardIdentity id = WithSerial(c.serial);
        EXPECT_EQ(IsTypeR(id), c.r) << c.serial;
        EXPECT_EQ(IsTypeCtoF(id), c.cToF) << c.serial;
        EXPECT_EQ(IsTypeUBI(id), c.ubi) << c.serial;
        EXPECT_EQ(IsTypeBIW(id), c.biw) << c.serial;
        EXPECT_EQ(IsUBIVariant17(id), c.v17) << c.serial;
        EXPECT_EQ(IsUBIVariant345(id), c.v345) << c.serial;
    }
}

TEST(BoardIdentity, LegacyNeedsOldMajorAndNonLetterType) {
    EXPECT_TRUE(IsLegacyBoard(WithSerial("9ABC", 0x0401)));
    EXPECT_FALSE(IsLegacyBoard(WithSerial("9ABC", 0x0500)));
    // The major number 1 is old enough, but the type is a letter, so the board is not legacy.
    EXPECT_FALSE(IsLegacyBoard(WithSerial("ABC", 0x0100)));
}

TEST(BoardIdentity, DoubleSendOnWBoardsWithVariant7FOrShortSerial) {
    EXPECT_TRUE(WithSerial("W00000000000").ComputeDoubleSend());  // 12 characters: 12 is the end
    EXPECT_TRUE(WithSerial("W00000000000\x7F").ComputeDoubleSend());
    // Thirteen characters, so the variant is '1', neither the end nor 0x7F.
    EXPECT_FALSE(WithSerial("W000000000001").ComputeDoubleSend());
    EXPECT_FALSE(WithSerial("R00000000000").ComputeDoubleSend());
}

TEST(BoardIdentity, CharactersAfterTheTerminatorCountAsZero) {
    BoardIdentity id = WithSerial("U12");
    // Byte 24 is the low byte of character 12, where the variant would be. The text ends at
    // character 3, so Variant must give 0 and not '4'.
    id.SerialNumber[24] = '4';  // left over behind the terminator
    EXPECT_EQ(id.Variant(), 0);
    EXPECT_EQ(id.SerialText(), "U12");
    EXPECT_EQ(WithSerial("U0123456789ABCDEFGHIJKLMNOP").SerialText(), "U0123456789ABCDEFGHIJK");
}

TEST(BoardIdentity, WholeCharactersAsStoredAndOneSetAsAnEightBitCharacter) {
    BoardIdentity id = WithSerial("W7");
    // Byte 3 is the high byte of character 1, whose low byte is '7' or 0x37, together 0x0137.
    // SerialUnit returns that whole value, SerialChar just the low byte.
    id.SerialNumber[3] = 0x01;  // character 1 is U+0137
    id.SerialNumber[8] = 'X';   // left over behind the terminator
    EXPECT_EQ(id.SerialUnit(1), 0x0137);
    EXPECT_EQ(id.SerialChar(1), '7');
    EXPECT_EQ(id.SerialUnit(4), 'X');
    EXPECT_EQ(id.SerialChar(4), 0);
    // Setting a character must clear its high byte as well; otherwise the unit would read 0x0156.
    id.SetSerialChar(1, 'V');
    EXPECT_EQ(id.SerialUnit(1), 'V');
    EXPECT_EQ(id.SerialText(), "WV");
}

TEST(Utf16Length, CharactersBeforeTheTerminator) {
    struct Case {
        std::vector<uint8_t> bytes;
        size_t length;
    };
    // A character counts as the end when both of its bytes are zero, so the length is counted in
    // byte pairs and a zero in one byte is not enough.
    const Case cases[] = {
        {{}, 0},
        {{0, 0, 'A', 0}, 0},
        {{'A', 0, 0, 0, 'B', 0}, 1},
        {{0, 0x01, 'A', 0, 0, 0}, 2},  // a character with only its high byte set
        {{'A', 0, 'B', 0}, 2},         // no terminator
        {{'A', 0, 'B'}, 1},            // a half character at the end is not one
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Utf16Length(c.bytes), c.length) << c.bytes.size();
    }
}

}  // namespace
}  // namespace zelvo
