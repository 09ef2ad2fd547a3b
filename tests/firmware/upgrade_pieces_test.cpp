/*
 * Checks the building blocks of a firmware upgrade apart from the upload itself: the serial-number
 * code, the rewriting of an image's info block for families R and L, the "-#" argument, the
 * dispatchers that choose an image by source and format, and the question-guarded info block
 * deletion. The rewrite tests work on a small synthetic image and compare its characters with
 * tables. The dispatcher and deletion tests drive a simulated board through a rig, then read back
 * the prompts it recorded and the reports the board received, so "nothing happened" means both
 * records are empty.
 */
#include <gtest/gtest.h>

#include <set>

#include "firmware/board_family.h"
#include "firmware/image_coding.h"

#include "firmware/embedded_upgrades.h"
#include "firmware/info_block_rewrite.h"
#include "firmware/markers.h"
#include "firmware/serial_code.h"
#include "firmware/upgrade_dispatchers.h"
#include "firmware/version_block.h"
#include "firmware_test_support.h"
#include "upgrade_test_support.h"

namespace zelvo {
namespace {

// The counter is wider than the 16-bit serial number because a uint16_t could never exceed 0xFFFF
// and the loop would not end.
TEST(SerialCode, EveryCharacterLiesBetweenAAndUnderscore) {
    for (uint32_t n = 0; n <= 0xFFFF; ++n) {
        for (const char c : SerialCode(static_cast<uint16_t>(n))) {
            ASSERT_GE(c, 'A') << n;
            ASSERT_LE(c, '_') << n;
        }
    }
}

TEST(SerialCode, IsFixedAndSpreadsNeighbours) {
    // The length 4 is passed explicitly, so the string does not depend on a terminator after the
    // code.
    const auto code = [](uint16_t n) { return std::string(SerialCode(n).data(), 4); };
    // Codes already on boards must keep their meaning: these values may never change.
    EXPECT_EQ(code(0), "AAAA");
    EXPECT_EQ(code(1), "EQPD");
    EXPECT_EQ(code(4), "VCJY");
    EXPECT_EQ(code(77), "JEP_");
    EXPECT_EQ(code(123), "JC\\J");
    EXPECT_NE(code(77), code(78));
    EXPECT_NE(code(123), code(124));
    // Codes may collide, so uniqueness is not demanded: insert().second is true only for a code
    // not met before, and at least 991 of the first 1000 must be new.
    size_t distinct = 0;
    std::set<std::string> seen;
    for (uint16_t n = 0; n < 1000; ++n) {
        distinct += seen.insert(code(n)).second ? 1 : 0;
    }
    EXPECT_GT(distinct, 990u);
}

// An image with an InfoBlock at 0x100 (characters all '?') and, if asked, a version block at
// 0x400 with version word 0x0507.
struct InfoImage {
    // Characters are 16-bit words. Filling both of their bytes with '?' lets a test tell an
    // untouched byte from one the rewrite set, in the low and in the high half.
    explicit InfoImage(bool withVersion) : bytes(0x800, 0) {
        PutLe16(bytes, 0x100, INFO_MARK);
        PutLe16(bytes, 0x102, INFO_MARK);
        for (size_t i = 0; i < 20; ++i) {
            PutLe16(bytes, 0x100 + InfoBlock::CharOffset(i), 0x3F3F);
        }
        if (withVersion) {
            PutLe16(bytes, 0x400, VERSION_MARK);
            PutLe16(bytes, 0x402, VERSION_MARK);
            PutLe16(bytes, 0x404, 0x0507);
        }
    }
    // The low bytes of characters 0..16.
    std::string Chars() const {
        std::string text;
        for (size_t i = 0; i < kInfoBlockRewrittenChars; ++i) {
            text += static_cast<char>(bytes[0x100 + InfoBlock::CharOffset(i)]);
        }
        return text;
    }
    uint8_t High(size_t index) const { return bytes[0x100 + InfoBlock::CharOffset(index) + 1]; }
    std::vector<uint8_t> bytes;
};

// Puts the four code characters over positions 6..9, the '#' places of the tables. The text must
// have at least 6 characters, or replace() throws.
std::string WithCode(std::string text, uint16_t n) {
    const auto code = SerialCode(n);
    text.replace(6, 4, std::string(code.data(), 4));
    return text;
}

TEST(InfoBlockRewrite, FamilyRTable) {
    struct Case {
        const char* name;
        std::string serial;
        bool withVersion;
        std::optional<uint16_t> serialNumber;
        std::string expected;  // '#' marks the code characters 6..9
    };
    // The request's number goes into characters 2..4 as hundreds, tens and ones, each added to '0'
    // without a limit on the hundreds: 1234 gives 12, 3 and 4, and '0' + 12 is '<', hence "<34".
    // Character 5 then stays '?', while without a request number it comes from the board's serial.
    const Case cases[] = {
        // Characters 13..16 come from the version block: its byte 2 (39) and byte 4 (7).
        {"board's own serial", "RZV012ABCD-1A55", true, std::nullopt, "RZV012ABCD?????3907"},
        {"no version block", "RZV012ABCD-1A55", false, std::nullopt, "RZV012ABCD???3100"},
        {"serial 77", "RZV012ABCD-1A55", true, 77, "RZ077?####???3907"},
        {"serial 1234 runs past '9'", "RZ", false, 1234, "RZ<34?####???3100"},
    };
    // A fresh image per case matters, since the rewrite changes it in place and leftovers would
    // hide characters it failed to set.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InfoImage image(c.withVersion);
        UpgradeRequest request;
        if (c.serialNumber) {
            request.flags = UPG_SERIAL;
            request.serialNumber = *c.serialNumber;
        }
        ASSERT_TRUE(RewriteInfoBlockR(image.bytes, 0x100, BoardWithSerial(c.serial), request));
        std::string expected = c.expected;
        if (c.serialNumber) {
            expected = WithCode(expected, *c.serialNumber);
        }
        // Characters 10..12 are not touched; the table strings leave them out of step.
        EXPECT_EQ(image.Chars().substr(0, 10), expected.substr(0, 10));
        EXPECT_EQ(image.Chars().substr(13), expected.substr(expected.size() - 4));
        EXPECT_EQ(image.Chars().substr(10, 3), "???");
    }
}

TEST(InfoBlockRewrite, FamilyRCopiesWholeCharacters) {
    InfoImage image(true);
    BoardIdentity board = BoardWithSerial("RZV012ABCD-1A55");
    // Serial characters also take two bytes, low byte first, so index 7 is the high byte of
    // character 3. That character was '0' (0x30) and becomes 0x0430; its high byte must survive
    // the copy into the image.
    board.SerialNumber[2 * 3 + 1] = 0x04;  // a character above 0xFF
    ASSERT_TRUE(RewriteInfoBlockR(image.bytes, 0x100, board, UpgradeRequest{}));
    EXPECT_EQ(image.High(3), 0x04);
    EXPECT_EQ(image.High(0), 0x3F);  // only the low byte of a set character changes
}

// Unlike the family R rewrite, this one can also alter the board's serial number held by the
// program, so the table lists that serial afterwards as well as the image's characters.
TEST(InfoBlockRewrite, FamilyLTable) {
    struct Case {
        const char* name;
        std::string serial;
        bool withVersion;
        std::optional<uint16_t> serialNumber;
        std::string expectedHead;  // characters 0..9
        std::string expectedTail;  // characters 13..16
        std::string serialAfter;   // the program's serial number afterwards
    };
    const Case cases[] = {
        {"plain", "LZV012ABCDE1A5F", false, std::nullopt, "LVV012ABCD", "5F??", "LZV012ABCDE1A5F"},
        {"version block", "LZV012ABCDE1A5F", true, std::nullopt, "LVV012ABCD", "5F07",
         "LZV012ABCDE1A5F"},
        {"W with 7 becomes V", "W7V012ABCDE1A5F", false, std::nullopt, "VVV012ABCD", "5F??",
         "W7V012ABCDE1A5F"},
        {"W with variant 0", "WZV012ABCDE10", false, std::nullopt, "VVV012ABCD", "0301",
         "WZV012ABCDE10"},
        // Character 6 '-': type 'M', dashes, and SN 2 and 13 become '_' first.
        {"dash at 6", "LZV012-BCDE1A5F", false, std::nullopt, "MV_012-BCD", "0301",
         "LZ_012-BCDE1A_F"},
        {"type X keeps its letter", "XZV012-BCDE1A5F", false, std::nullopt, "XV_012-BCD", "0301",
         "XZ_012-BCDE1A_F"},
        {"serial 123", "LZV012ABCDE1A5F", false, 123, "LV123?####", "5F??", "LZV012ABCDE1A5F"},
        {"unset tail", "LZV012ABCDE1A\x7F?\x7F", true, std::nullopt, "LVV012ABCD", "0307",
         "LZV012ABCDE1A\x7F?\x7F"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InfoImage image(c.withVersion);
        // A named board is needed here because the rewrite may write to it; the check of
        // SerialText() below reads that same object.
        BoardIdentity board = BoardWithSerial(c.serial);
        UpgradeRequest request;
        std::string head = c.expectedHead;
        if (c.serialNumber) {
            request.flags = UPG_SERIAL;
            request.serialNumber = *c.serialNumber;
            head = WithCode(head, *c.serialNumber);
        }
        ASSERT_TRUE(RewriteInfoBlockL(image.bytes, 0x100, board, request));
        const std::string chars = image.Chars();
        EXPECT_EQ(chars.substr(0, 10), head);
        EXPECT_EQ(chars.substr(13), c.expectedTail);
        // Only the cases with '-' at character 6 expect a changed serial; in the others the board
        // must come out as it went in.
        EXPECT_EQ(board.SerialText(), c.serialAfter);
    }
    // Step 2 also sets characters 5 and 10; the board's own serial number copied in step 3
    // overrides character 5 again, a serial number from the request does not.
    InfoImage image(false);
    BoardIdentity board = BoardWithSerial("LZV012-BCDE1A5F");
    UpgradeRequest request;
    request.flags = UPG_SERIAL;
    request.serialNumber = 5;
    ASSERT_TRUE(RewriteInfoBlockL(image.bytes, 0x100, board, request));
    // The table's dash cases end with '2' here, copied from the board's serial. With number 5 from
    // the request nothing is copied over it, so the dash stays visible.
    EXPECT_EQ(image.Chars()[5], '-');
    EXPECT_EQ(image.Chars()[10], '-');
}

TEST(InfoBlockRewrite, ABlockCutOffByTheImageIsLeftAlone) {
    InfoImage image(false);
    std::vector<uint8_t> cut(image.bytes.begin(), image.bytes.begin() + 0x100 + 38);
    // The copy is compared with the whole buffer afterwards, so a rewrite that noticed the cut
    // only after setting its first characters would fail the test.
    const std::vector<uint8_t> before = cut;
    BoardIdentity board = BoardWithSerial("LZV012ABCDE1A5F");
    EXPECT_FALSE(RewriteInfoBlockL(cut, 0x100, board, UpgradeRequest{}));
    EXPECT_FALSE(RewriteInfoBlockR(cut, 0x100, board, UpgradeRequest{}));
    EXPECT_EQ(cut, before);
}

// As with scanf's %d, blanks before the digits are skipped and reading stops at the first
// non-digit; no digits at all gives 0. A number above 16 bits keeps its low half: 70000 becomes
// 70000 - 65536 = 4464.
TEST(FactoryOption, NumberAfterTheMarkReadAsPercentD) {
    EXPECT_FALSE(HasFactoryOption("-x file"));
    EXPECT_TRUE(HasFactoryOption("a -#"));
    EXPECT_EQ(FactorySerialNumber("-#123"), 123);
    EXPECT_EQ(FactorySerialNumber("x -# 45 y"), 45);
    EXPECT_EQ(FactorySerialNumber("-#"), 0);
    EXPECT_EQ(FactorySerialNumber("-#abc"), 0);
    EXPECT_EQ(FactorySerialNumber("-#70000"), static_cast<uint16_t>(70000));
}

TEST(Dispatchers, WrongSourceOrUnloadableImageDoesNothing) {
    test::UpgradeRig rig("R");
    const std::vector<uint8_t> notElf(100, 0x5A);
    UpgradeRequest request;
    // The flags ask for work that would leave a trace, a question or a report, if a dispatcher
    // went on despite the refused image. The two empty records at the end cover all the calls
    // above them.
    request.flags = UPG_APPLICATION | UPG_RESTART | UPG_DELETE_INFOBLOCK;
    request.source = kUpgradeSourceResource;
    request.resourceId = kFirmwareResourceR;
    EXPECT_FALSE(UpgradeElfBigEndian(rig.context, request));
    EXPECT_FALSE(UpgradeElfLittleEndian(rig.context, request));
    request.source = kUpgradeSourceMemory;
    request.image = notElf;
    EXPECT_FALSE(UpgradeHex(rig.context, request));
    EXPECT_FALSE(UpgradeElfBigEndian(rig.context, request));
    request.source = 0;
    EXPECT_FALSE(UpgradeElfLittleEndian(rig.context, request));
    // The family U image of a board that the program carries none for.
    rig.UseResources();
    // Nothing was added to the rig's own resources, so after the switch the lookup of this image
    // finds none.
    request.source = kUpgradeSourceResource;
    request.resourceId = kFirmwareResourceBI;
    EXPECT_FALSE(UpgradeHex(rig.context, request));
    EXPECT_TRUE(rig.board.Reports().empty());
    EXPECT_TRUE(rig.prompts.History().empty());
}

TEST(Dispatchers, OversizedHexImageShowsTheCodeSizeAndUploadsWhatFits) {
    test::UpgradeRig rig("U");
    const std::optional<std::vector<uint8_t>> sample = rig.context.images.plain(kFirmwareResourceU);
    ASSERT_TRUE(sample);
    // One more data record at 0x8000 ahead of the end record.
    std::string text(sample->begin(), sample->end());
    const size_t end = text.find(":00000001FF");
    ASSERT_NE(end, std::string::npos);
    // The record holds 16 bytes at 0x8000, so the code now reaches 0x8010 = 32784 bytes. Rounded
    // up to whole kilobytes that is the 33 KB of the message. It must precede the end record to be
    // counted as part of the image.
    text.insert(end, ":10800000000102030405060708090A0B0C0D0E0F00\n");
    // Embedded images are stored in an encoded form, so the edited text has to be encoded again
    // before it can stand in for the resource.
    rig.resources.Add(kFirmwareResourceU, ResourceType::Data,
                      EncodeFirmwareWords(std::vector<uint8_t>(text.begin(), text.end())));
    rig.UseResources();
    UpgradeRequest request;
    request.source = kUpgradeSourceResource;
    request.resourceId = kFirmwareResourceU;
    request.flags = UPG_APPLICATION;
    EXPECT_TRUE(UpgradeHex(rig.context, request));
    ASSERT_EQ(rig.prompts.History().size(), 1u);
    EXPECT_EQ(rig.prompts.History()[0].text, "\nCode size 33 KB is bigger than allowed size 32 KB");
    EXPECT_EQ(rig.prompts.History()[0].caption, "Upgrade");
    // The size message is a notice and not a refusal: commits must still have reached the board.
    EXPECT_FALSE(rig.board.MemoryReports(MEM_COMMIT | 1).empty());
}

TEST(DeleteInfoBlock, AsksFirstAndErasesTheInfoBlockPages) {
    test::UpgradeRig declined("V");
    UpgradeRequest request;
    request.flags = UPG_DELETE_INFOBLOCK | UPG_RESTART;
    // No answer is queued, so the question is declined. That counts as a handled request and
    // returns true, although the board received nothing, not even the restart that was asked for.
    EXPECT_TRUE(DeleteInfoBlock(declined.context, request));
    EXPECT_TRUE(declined.board.Reports().empty());
    ASSERT_EQ(declined.prompts.History().size(), 1u);
    EXPECT_EQ(declined.prompts.History()[0].text, "Delete info block?");
    EXPECT_EQ(declined.prompts.History()[0].caption, "Info");

    // After a yes the erase runs with or without the restart flag; the flag decides only whether
    // the board restarts afterwards.
    for (const bool restart : {false, true}) {
        test::UpgradeRig rig("V");
        rig.prompts.QueueAnswer(true);
        request.flags = UPG_DELETE_INFOBLOCK | (restart ? UPG_RESTART : 0);
        EXPECT_TRUE(DeleteInfoBlock(rig.context, request));
        EXPECT_EQ(rig.mainWindow.GetText(kStatusLineId), "Erasing...");
        EXPECT_EQ(rig.Addresses(MEM_CONTROL), std::vector<uint32_t>{0x00020220});
        EXPECT_EQ(rig.Addresses(MEM_ERASE), (std::vector<uint32_t>{0xE0000, 0xE0400}));
        EXPECT_EQ(rig.board.RestartCount(), restart ? 1u : 0u);
    }

    test::UpgradeRig unplugged("V");
    // The yes is required to reach the board at all: a declined question would return true without
    // noticing that the board is gone.
    unplugged.prompts.QueueAnswer(true);
    unplugged.board.Unplug();
    EXPECT_FALSE(DeleteInfoBlock(unplugged.context, request));
}

}  // namespace
}  // namespace zelvo
