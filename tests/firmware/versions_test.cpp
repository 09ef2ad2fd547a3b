/*
 * Checks how a firmware version is read from a board's memory and from an image resource, and how
 * the two are compared. Board tests build an identity from a serial number, plant a version block
 * in fake memory, and check the numbers found and the addresses read. Image tests store small
 * coded resources, binary or Intel-HEX text, under the ids the reader looks up. The comparison
 * joins both paths: 1 means the image is newer, 0 that it is not, -1 that a version is missing, -2
 * that the generations do not go together.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "firmware/board_version.h"
#include "firmware/firmware_version.h"
#include "firmware/image_coding.h"
#include "firmware/image_version.h"
#include "firmware_test_support.h"

namespace zelvo {
namespace {

using test::FakeBoardMemory;

// Serial characters 11 (hardware digit) and 12 (variant) are what the version read looks at.
std::string Serial(char type, char hardware, char variant) {
    // The type letter is character 0 and the ten fixed characters fill 1 to 10, which puts the
    // hardware digit at 11; a longer or shorter middle text would move both digits.
    return std::string(1, type) + "0123-ABCD-" + hardware + variant + "0000";
}

struct BoardCase {
    const char* what;
    char type, hardware, variant;
    uint16_t versionWord, build, wordAt48;
    std::optional<FirmwareVersion> expected;  // {generation, major, minor, build}
};

TEST(ReadBoardVersion, AppliesTheRulesOfEachFamily) {
    // For an R board the high byte of the version word is the major number, with 0 read as 2, so
    // 0x0005 gives 2.5 and 0x0305 gives 3.5. 0x52B0 counts as unset: in the version word it makes
    // the result 0.9.0, the minor coming from the word 48 bytes on, and in the build word it makes
    // the build 0. A U board with hardware 4 has major 4, but hardware 2 and 3 give 1; the word
    // 0x0100 gives minor 256, while 3 and 5 give 0.
    const BoardCase cases[] = {
        {"R board", 'R', '1', '7', 0x0005, 7, 0, FirmwareVersion{7, 2, 5, 7}},
        {"R board, major set", 'D', '1', '3', 0x0305, 2, 0, FirmwareVersion{3, 3, 5, 2}},
        {"R board, version unset", 'R', '1', '7', 0x52B0, 7, 9, FirmwareVersion{7, 0, 9, 0}},
        {"R board, build unset", 'C', '1', '2', 0x0104, 0x52B0, 0, FirmwareVersion{2, 1, 4, 0}},
        {"U board", 'U', '4', '5', 3, 9, 0, FirmwareVersion{5, 4, 0, 9}},
        {"U board, hardware 2", 'B', '2', '5', 3, 9, 0, FirmwareVersion{5, 1, 0, 9}},
        {"U board, whole word is the minor", 'I', '1', '4', 0x0100, 20, 0,
         FirmwareVersion{4, 1, 256, 20}},
        {"U board 3.0.1", 'U', '3', '4', 0, 1, 0, FirmwareVersion{4, 1, 0, 1}},
        {"U board hardware 3, generation 7", 'U', '3', '7', 5, 2, 0, FirmwareVersion{1, 1, 0, 2}},
        {"generation digit above 9", 'R', '1', ':', 0x0005, 7, 0, std::nullopt},
    };
    for (const BoardCase& c : cases) {
        const BoardIdentity board = BoardWithSerial(Serial(c.type, c.hardware, c.variant));
        const bool familyU = c.type == 'U' || c.type == 'B' || c.type == 'I';
        const uint32_t address = familyU ? 0x2000 : 0x80007000;
        FakeBoardMemory memory(address, 0x200);
        memory.PutVersionBlock(0x14, c.versionWord, c.build);
        PutLe16(memory.bytes, 0x14 + 48, c.wordAt48);
        EXPECT_EQ(ReadBoardVersion(board, memory.Reader()), c.expected) << c.what;
        // Exactly two reads are allowed, first at 0 and then at the family's address. An extra or
        // swapped read fails the row even when the version is right, and the row without a version
        // still needs both.
        EXPECT_EQ(memory.reads, (std::vector<uint32_t>{0, address})) << c.what;
    }
}

TEST(ReadBoardVersion, UnreadableBoards) {
    const BoardIdentity rBoard = BoardWithSerial(Serial('R', '1', '7'));

    FakeBoardMemory failing(0x80007000, 0x200);
    failing.PutVersionBlock(0, 5, 7);
    failing.failAtBase = true;
    EXPECT_FALSE(ReadBoardVersion(rBoard, failing.Reader())) << "failed read";

    FakeBoardMemory blank(0x80007000, 0x200);
    EXPECT_FALSE(ReadBoardVersion(rBoard, blank.Reader())) << "no version block";

    FakeBoardMemory late(0x80007000, 0x200);
    // The fake memory is 0x200 bytes long, so a block at 255 does exist there; it must go unseen
    // because the reader does not fetch that far.
    late.PutVersionBlock(255, 5, 7);
    EXPECT_FALSE(ReadBoardVersion(rBoard, late.Reader())) << "block beyond the bytes read";

    FakeBoardMemory unsetNearEnd(0x80007000, 0x200);
    // The version is unset, so the minor must come from 220 + 48 = 268, which lies in the fake
    // memory but past what was read. The answer is then no version at all, not one with minor 0.
    unsetNearEnd.PutVersionBlock(220, 0x52B0, 7);
    EXPECT_FALSE(ReadBoardVersion(rBoard, unsetNearEnd.Reader()))
        << "minor word beyond the bytes read";

    // Family L boards: the version address is unknown, so nothing but the first read happens.
    const BoardIdentity lBoard = BoardWithSerial(Serial('W', '1', '7'));
    // The fake covers addresses 0 to 0xFFFFF, so a reader that tried 0x7014 would find a block;
    // the list of reads shows that it did not try.
    FakeBoardMemory anywhere(0, 0x100000);
    anywhere.PutVersionBlock(0x7014, 5, 7);
    EXPECT_FALSE(ReadBoardVersion(lBoard, anywhere.Reader()));
    EXPECT_EQ(anywhere.reads, std::vector<uint32_t>{0});
}

TEST(CompareFirmwareVersions, OrdersTriplesAndGenerations) {
    struct Case {
        std::optional<FirmwareVersion> board, image;
        int16_t expected;
    };
    // Major, minor and build are compared in that order: 1.3.0 beats 1.2.3 although its build is
    // lower. Generations 2 and 7 may be compared, while a generation 3 board with a generation 2
    // image gives -2 whichever side has the higher numbers.
    const Case cases[] = {
        {FirmwareVersion{7, 1, 2, 3}, FirmwareVersion{7, 1, 2, 4}, 1},
        {FirmwareVersion{7, 2, 0, 0}, FirmwareVersion{7, 1, 9, 9}, 0},
        {FirmwareVersion{7, 1, 2, 3}, FirmwareVersion{7, 1, 2, 3}, 0},
        {FirmwareVersion{2, 1, 2, 3}, FirmwareVersion{7, 1, 3, 0}, 1},
        {FirmwareVersion{3, 0, 0, 0}, FirmwareVersion{2, 9, 9, 9}, -2},
        {FirmwareVersion{3, 9, 9, 9}, FirmwareVersion{2, 0, 0, 0}, -2},
        {std::nullopt, FirmwareVersion{7, 1, 2, 3}, -1},
        {FirmwareVersion{7, 1, 2, 3}, std::nullopt, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CompareFirmwareVersions(c.board, c.image), c.expected);
    }
}

// An image resource holding just a version block (and optionally an info block) in a family R
// "file": the version reader searches the whole file.
std::vector<uint8_t> CodedImage(uint16_t versionWord, uint16_t build, int generation) {
    // 0x2427 twice marks the version block, followed by the version word and the build. 0x242B
    // twice marks the info block, whose byte 24 holds the generation as a letter counted from '@',
    // so 3 is stored as 'C'. A negative generation leaves the info block out, and the reader falls
    // back to its default.
    std::vector<uint8_t> plain(0x100, 0);
    PutLe16(plain, 0x40, 0x2427);
    PutLe16(plain, 0x42, 0x2427);
    PutLe16(plain, 0x44, versionWord);
    PutLe16(plain, 0x46, build);
    if (generation >= 0) {
        PutLe16(plain, 0x80, 0x242B);
        PutLe16(plain, 0x82, 0x242B);
        plain[0x80 + 24] = static_cast<uint8_t>('@' + generation);
    }
    return EncodeFirmwareWords(plain);
}

TEST(CompareFirmwareVersions, ReadsTheBoardFirstThenTheImage) {
    const BoardIdentity board = BoardWithSerial(Serial('R', '1', '3'));
    Diagnostics quiet;
    MemoryResources resources;
    FakeBoardMemory memory(0x80007000, 0x200);
    memory.PutVersionBlock(0x14, 0x0005, 7);

    EXPECT_EQ(CompareFirmwareVersions(board, memory.Reader(), resources, quiet), -1) << "no image";
    resources.Add(19977, ResourceType::Data, CodedImage(0x0006, 1, 3));
    EXPECT_EQ(CompareFirmwareVersions(board, memory.Reader(), resources, quiet), 1);
    // Adding under an id already in use must replace the image, or the reader would still find
    // 2.6.1 and the answer would stay 1.
    resources.Add(19977, ResourceType::Data, CodedImage(0x0005, 7, 3));
    EXPECT_EQ(CompareFirmwareVersions(board, memory.Reader(), resources, quiet), 0);
    resources.Add(19977, ResourceType::Data, CodedImage(0x0006, 1, 2));
    EXPECT_EQ(CompareFirmwareVersions(board, memory.Reader(), resources, quiet), -2);

    FakeBoardMemory blank(0x80007000, 0x200);
    EXPECT_EQ(CompareFirmwareVersions(board, blank.Reader(), resources, quiet), -1);
}

TEST(ReadImageVersion, ChoosesTheResourceAndDefaultsTheGeneration) {
    Diagnostics quiet;
    MemoryResources resources;
    resources.Add(19977, ResourceType::Data, CodedImage(0x0000, 3, -1));
    resources.Add(19986, ResourceType::Data, CodedImage(0x0102, 4, 6));
    // A single letter is serial enough here, because the type alone picks the resource: 19977 for
    // E, 19986 for W, 19995 for U and 19996 for B.
    EXPECT_EQ(ReadImageVersion(resources, BoardWithSerial("E"), quiet),
              (FirmwareVersion{7, 2, 0, 3}));
    EXPECT_EQ(ReadImageVersion(resources, BoardWithSerial("W"), quiet),
              (FirmwareVersion{6, 1, 2, 4}));
    EXPECT_FALSE(ReadImageVersion(resources, BoardWithSerial("U"), quiet)) << "19995 absent";

    // Family U images are Intel-HEX text; without an info block they count as generation 5,
    // and a major of 0 stays 0.
    const std::string hex = ":0800100027242724030009000D\n:00000001FF\n";
    const std::vector<uint8_t> text(hex.begin(), hex.end());
    resources.Add(19995, ResourceType::Data, EncodeFirmwareWords(text));
    EXPECT_EQ(ReadImageVersion(resources, BoardWithSerial("U"), quiet),
              (FirmwareVersion{5, 0, 3, 9}));
    EXPECT_FALSE(ReadImageVersion(resources, BoardWithSerial("B"), quiet)) << "19996 absent";

    resources.Add(19977, ResourceType::Data, EncodeFirmwareWords(std::vector<uint8_t>(64, 0)));
    EXPECT_FALSE(ReadImageVersion(resources, BoardWithSerial("R"), quiet)) << "no version block";
}

// A family U image (Intel-HEX text) whose version block holds `versionWord` and `build`, without
// an info block (generation 5).
std::vector<uint8_t> CodedHexImage(uint16_t versionWord, uint16_t build) {
    const uint8_t data[] = {0x27,
                            0x24,
                            0x27,
                            0x24,
                            static_cast<uint8_t>(versionWord),
                            static_cast<uint8_t>(versionWord >> 8),
                            static_cast<uint8_t>(build),
                            static_cast<uint8_t>(build >> 8)};
    char record[64];
    unsigned sum = 8 + 0x10;
    std::string hex = ":08001000";
    for (const uint8_t byte : data) {
        std::snprintf(record, sizeof record, "%02X", byte);
        hex += record;
        sum += byte;
    }
    // The checksum brings the sum of the record's bytes to 0 modulo 256. For word 0x0100 and build
    // 20 the sum is 0xC3, so 3D is written. The outer mask matters when the low byte of the sum is
    // 0: 0x100 would otherwise print as three digits.
    std::snprintf(record, sizeof record, "%02X\n:00000001FF\n", (0x100 - (sum & 0xFF)) & 0xFF);
    hex += record;
    return EncodeFirmwareWords(std::vector<uint8_t>(hex.begin(), hex.end()));
}

TEST(ReadImageVersionOnBoard, GivesTheImageInTheBoardsNotation) {
    Diagnostics quiet;
    MemoryResources resources;
    resources.Add(19995, ResourceType::Data, CodedHexImage(0x0100, 20));
    resources.Add(19977, ResourceType::Data, CodedImage(0x0007, 40, 7));
    resources.Add(19986, ResourceType::Data, CodedImage(0x0102, 4, 6));
    struct Case {
        const char* what;
        std::string serial;
        // The first is what the image says of itself, the second what it would read as on that
        // board. The generation stays the image's in both, even where the board's digit differs.
        FirmwareVersion own, onBoard;  // {generation, major, minor, build}
    };
    const Case cases[] = {
        // The image's own 1.0.20: a 'U' board keeps the whole word 0x0100 as its minor number and
        // takes the major number from its hardware digit.
        {"U, hardware 1", Serial('U', '1', '1'), {5, 1, 0, 20}, {5, 1, 256, 20}},
        {"U, hardware 4", Serial('U', '4', '5'), {5, 1, 0, 20}, {5, 4, 256, 20}},
        {"U, hardware 3, generation 7", Serial('U', '3', '7'), {5, 1, 0, 20}, {5, 1, 0, 20}},
        // No rule of the board applies: the image's own numbers.
        {"U, generation digit above 9", Serial('U', '1', ':'), {5, 1, 0, 20}, {5, 1, 0, 20}},
        {"R", Serial('R', '1', '1'), {7, 2, 7, 40}, {7, 2, 7, 40}},
        {"W (version never read)", Serial('W', '1', '1'), {6, 1, 2, 4}, {6, 1, 2, 4}},
    };
    for (const Case& c : cases) {
        const BoardIdentity board = BoardWithSerial(c.serial);
        EXPECT_EQ(ReadImageVersion(resources, board, quiet), c.own) << c.what;
        EXPECT_EQ(ReadImageVersionOnBoard(resources, board, quiet), c.onBoard) << c.what;
    }
    EXPECT_FALSE(ReadImageVersionOnBoard(resources, BoardWithSerial(Serial('B', '1', '1')), quiet))
        << "19996 absent";
}

// The comparison is of one notation: a 'U' board's 4.0.9 is older than the image it reads as
// 4.256.20, though the image's own 1.0.20 has the lower major number.
TEST(CompareFirmwareVersions, ComparesTheImageAsTheBoardWillReadIt) {
    Diagnostics quiet;
    MemoryResources resources;
    resources.Add(19995, ResourceType::Data, CodedHexImage(0x0100, 20));
    struct Case {
        char hardware;
        uint16_t versionWord, build;
        int16_t expected;
    };
    // The image reads as minor 256, build 20 on either board, with the major following the
    // hardware digit. So 1.0.9 and 4.0.9 are older, build 19 is older by one, and 0x0101 gives
    // minor 257, which is newer despite build 1.
    for (const Case& c :
         {Case{'1', 3, 9, 1}, Case{'4', 3, 9, 1}, Case{'1', 0x0100, 20, 0},
          Case{'4', 0x0100, 20, 0}, Case{'1', 0x0100, 19, 1}, Case{'1', 0x0101, 1, 0}}) {
        const BoardIdentity board = BoardWithSerial(Serial('U', c.hardware, '5'));
        FakeBoardMemory memory(0x2000, 0x200);
        memory.PutVersionBlock(0x10, c.versionWord, c.build);
        EXPECT_EQ(CompareFirmwareVersions(board, memory.Reader(), resources, quiet), c.expected)
            << c.hardware << " " << c.versionWord << " " << c.build;
    }
}

TEST(FirmwareVersionText, ShowsMajorMinorBuild) {
    EXPECT_EQ(FirmwareVersionText(FirmwareVersion{7, 2, 5, 7}), "Firmware version: 2.5.7");
}

TEST(FirmwareVersionNumber, WritesEveryNumberInFull) {
    EXPECT_EQ(FirmwareVersionNumber(FirmwareVersion{9, 0, 0, 0}), "0.0.0");
    // 65535 is the largest 16-bit value; handled as signed it would show as -1.
    EXPECT_EQ(FirmwareVersionNumber(FirmwareVersion{1, 65535, 300, 65535}), "65535.300.65535")
        << "no sign, no cut";
}

TEST(VersionFromWord, SplitsTheWordAndReadsMajorZeroAsTwoWhereAsked) {
    struct Case {
        uint16_t word;
        bool zeroMajorIsTwo;
        uint16_t major;
        uint16_t minor;
    };
    for (const Case& c :
         {Case{0x0305, true, 3, 5}, Case{0x0305, false, 3, 5}, Case{0x0007, true, 2, 7},
          Case{0x0007, false, 0, 7}, Case{0xFFFF, true, 255, 255}}) {
        const FirmwareVersion version = VersionFromWord(c.word, c.zeroMajorIsTwo);
        EXPECT_EQ(version, (FirmwareVersion{0, c.major, c.minor, 0}))
            << std::hex << c.word << " " << c.zeroMajorIsTwo;
    }
}

}  // namespace
}  // namespace zelvo
