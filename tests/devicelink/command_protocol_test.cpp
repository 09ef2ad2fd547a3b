/*
 * Runs the command exchange and the message read of the device link against simulated boards, and
 * checks both the result and the packets and string reads each board recorded. A command goes out
 * as one packet with a tag, and the answer is read from a string that has to carry the same tag.
 * The tests inject time-outs, lost, stale or wrongly tagged answers and unplugging, then count how
 * often the link reads again, sends again or discovers the board again before it gives up. Records
 * add up over a board's life, so tests that count a later exchange clear them first.
 */
#include <gtest/gtest.h>

#include "support/sim_link.h"

namespace zelvo {
namespace {

using test::SimLink;

// The tags keep the order of sending, so a test can tell a re-send, which flips bit 0, from a new
// discovery, which brings a new seed.
std::vector<uint8_t> Tags(const std::vector<sim::ReportRecord>& packets) {
    std::vector<uint8_t> tags;
    for (const auto& packet : packets) {
        tags.push_back(packet.bytes[kPacketThreadID]);
    }
    return tags;
}

// Other strings are read as well, so only reads of the answer string are counted.
size_t AnswerReads(const sim::Board& board) {
    size_t reads = 0;
    for (const auto& read : board.StringReads()) {
        reads += read.index == kAnswerString ? 1 : 0;
    }
    return reads;
}

TEST(CommandProtocol, RequestCodeByBoardGenerationAndBit7) {
    struct Case {
        const char* preset;
        uint8_t cmd;
        uint8_t sentCmd;
        uint8_t req;
    };
    // Bit 7 of the command selects the odd code of each pair: 0x13 gives 36 or 38, 0xD1 gives 37
    // or 39. On the 'U' board 0xD1 also goes out as a different command byte, 0xF8.
    const Case cases[] = {
        {"legacy", 0x13, 0x13, 36},
        {"U", 0x13, 0x13, 38},
        {"legacy", 0xD1, 0xD1, 37},
        {"U", 0xD1, 0xF8, 39},
    };
    for (const Case& c : cases) {
        SimLink s;
        sim::Board& board = s.Attach(c.preset);
        ASSERT_TRUE(s.link.USBSendCommand(c.cmd, 1, 2, 3, 4)) << c.preset;
        const auto packets = board.CommandPackets();
        ASSERT_EQ(packets.size(), 1u);
        const std::vector<uint8_t>& bytes = packets[0].bytes;
        EXPECT_EQ(bytes[kPacketCmd], c.sentCmd) << c.preset;
        EXPECT_EQ(bytes[kPacketReq], c.req) << c.preset;
        EXPECT_EQ(bytes[kPacketRprtSz], s.link.Identity().OutputReportLength);
        EXPECT_EQ(bytes[kPacketData], 1);
        EXPECT_EQ(bytes[kPacketAddr], 2);
        EXPECT_EQ(bytes[kPacketI2CID], 3);
        EXPECT_EQ(bytes[kPacketDATA1], 4);
        EXPECT_TRUE(std::all_of(bytes.begin() + 9, bytes.end(), [](uint8_t b) { return b == 0; }));
    }
}

TEST(CommandProtocol, TagsAlternateAndARedetectReseeds) {
    SimLink s(1000);  // seed (1000 & 0xFC) + 2 = 0xEA
    sim::Board& board = s.Add("U");
    ASSERT_TRUE(s.link.USBSendCommand(0x12, 0, 0, 0, 0));  // discovers the board first
    ASSERT_TRUE(s.link.USBSendCommand(0x12, 0, 0, 0, 0));
    ASSERT_TRUE(s.link.USBSendCommand(0x13, 0, 0, 0, 0));
    // Bit 0 is flipped before each send, so seed 0xEA first appears as 0xEB.
    EXPECT_EQ(Tags(board.CommandPackets()), (std::vector<uint8_t>{0xEB, 0xEA, 0xEB}));

    // The send times out (clock 1000 -> 1500), the board is discovered again with seed 0xDE.
    board.ClearRecords();
    // The timed-out packet still uses the old sequence, 0xEB to 0xEA. At 1500 ms the new seed is
    // (1500 & 0xFC) + 2 = 0xDE, which goes out as 0xDF.
    board.GetFaults().writeTimeouts = 1;
    ASSERT_TRUE(s.link.USBSendCommand(0x12, 0, 0, 0, 0));
    EXPECT_EQ(Tags(board.CommandPackets()), (std::vector<uint8_t>{0xEA, 0xDF}));
    EXPECT_EQ(s.hid.OpenHandleCount(), 0u);
}

TEST(CommandProtocol, Bit0SendsWithoutWaitingForAnAnswer) {
    SimLink s;
    sim::Board& board = s.Attach("U");
    // 0x13 has bit 0 set and 0x12 has not, so of these two commands only the second reads an
    // answer.
    ASSERT_TRUE(s.link.USBSendCommand(0x13, 0x40, 0, 0, 0));
    EXPECT_EQ(AnswerReads(board), 0u);
    ASSERT_TRUE(s.link.USBSendCommand(0x12, 0x40, 0, 0, 0));
    EXPECT_EQ(AnswerReads(board), 1u);
}

TEST(CommandProtocol, AnswerWithThePreviousTagIsReadAgain) {
    for (const char* preset : {"U", "legacy"}) {
        SimLink s;
        sim::Board& board = s.Attach(preset);
        board.GetFaults().staleAnswers = 3;
        board.SetCommandAnswer(0x12, {9, 8, 7, 6});
        ASSERT_TRUE(s.link.USBSendCommand(0x12, 0, 0, 0, 0)) << preset;
        // A stale answer costs another read but no new packet, so the board does not carry out the
        // command twice.
        EXPECT_EQ(board.CommandPackets().size(), 1u) << preset;
        EXPECT_EQ(s.link.LastAnswer()[0], 9) << preset;
        // The tag follows the four answer bytes.
        EXPECT_EQ(s.link.LastAnswer()[4], s.link.Identity().ThreadID) << preset;
    }
}

TEST(CommandProtocol, StaleAnswersAreReReadAtMost16Times) {
    SimLink s;
    sim::Board& board = s.Attach("U");
    // The answer never comes: string 244 keeps the previous exchange's answer.
    ASSERT_TRUE(s.link.USBSendCommand(0x12, 0, 0, 0, 0));
    board.ClearRecords();
    // The exchange above is needed first: it leaves an answer with the previous tag in the string,
    // which counts as stale and not as wrong.
    board.GetFaults().lostAnswers = 1;
    ASSERT_TRUE(s.link.USBSendCommand(0x12, 0, 0, 0, 0));
    // 1 read + 16 re-reads, then a re-detect and a second packet that is answered.
    EXPECT_EQ(AnswerReads(board), 17u + 1u);
    EXPECT_EQ(board.CommandPackets().size(), 2u);
}

TEST(CommandProtocol, WrongTagCausesOneResendThenCountsAsFailedRead) {
    struct Case {
        uint32_t wrongAnswers;
        bool result;
        size_t packets;
    };
    // The re-send is allowed once per command and not once per discovery. With 100 wrong answers
    // that makes first packet, re-send and one packet after each of two re-detects: 4, not 6.
    const Case cases[] = {
        {1, true, 2},     // one re-send, answered
        {2, true, 3},     // re-send, second mismatch fails the read, re-detect, answered
        {100, false, 4},  // re-send, then one packet per re-detect, then failed
    };
    for (const Case& c : cases) {
        SimLink s;
        sim::Board& board = s.Attach("U");
        board.GetFaults().wrongTagAnswers = c.wrongAnswers;
        EXPECT_EQ(s.link.USBSendCommand(0x12, 0, 0, 0, 0), c.result) << c.wrongAnswers;
        const std::vector<uint8_t> tags = Tags(board.CommandPackets());
        ASSERT_EQ(tags.size(), c.packets) << c.wrongAnswers;
        // The re-send flips the tag once more; no discovery in between.
        EXPECT_EQ(tags[1], tags[0] ^ 0x01);
        EXPECT_EQ(s.hid.OpenHandleCount(), 0u);
    }
}

TEST(CommandProtocol, Bit7AcceptsAnyTag) {
    SimLink s;
    sim::Board& board = s.Attach("legacy");
    board.GetFaults().wrongTagAnswers = 1;
    // The same single fault makes command 0x12 send a second packet; with bit 7 set the answer is
    // taken as it comes.
    ASSERT_TRUE(s.link.USBSendCommand(0x80, 0, 0, 0, 0));
    EXPECT_EQ(board.CommandPackets().size(), 1u);
    EXPECT_EQ(board.CommandPackets()[0].bytes[kPacketReq], 37);
}

TEST(CommandProtocol, AtMostTwoRedetects) {
    SimLink s;
    sim::Board& board = s.Attach("U");
    board.GetFaults().writeTimeouts = 100;
    EXPECT_FALSE(s.link.USBSendCommand(0x12, 0, 0, 0, 0));
    EXPECT_EQ(board.CommandPackets().size(), 3u);  // first send, one after each re-detect
    EXPECT_EQ(s.hid.OpenHandleCount(), 0u);
}

TEST(CommandProtocol, BoardFoundButNeverOpenableEndsAfterTwoRedetects) {
    SimLink s;
    sim::Board& board = s.Add("U");
    uint32_t opens = 0;
    // The board was only added, so the first discovery happens inside the send and already counts
    // as one of the two.
    test::OnlyDiscoveryOpens(board, opens);
    EXPECT_FALSE(s.link.USBSendCommand(0x12, 0, 0, 0, 0));
    EXPECT_EQ(opens, 4u);  // discovery, open, discovery, open
    EXPECT_TRUE(board.CommandPackets().empty());
}

TEST(CommandProtocol, UnpluggedBoardFails) {
    SimLink s;
    sim::Board& board = s.Attach("U");
    board.Unplug();
    EXPECT_FALSE(s.link.USBSendCommand(0x12, 0, 0, 0, 0));
    EXPECT_FALSE(s.link.DeviceOpen());
    EXPECT_EQ(s.hid.OpenHandleCount(), 0u);
}

TEST(CommandProtocol, BoardUnpluggedMidExchangeIsFoundAgainAfterReplug) {
    SimLink s;
    sim::Board& board = s.Attach("U");
    board.GetFaults().unplugAfterReports = 1;
    // The packet arrives, then the board is gone: the answer read fails and discovery finds
    // nothing.
    EXPECT_FALSE(s.link.USBSendCommand(0x12, 0, 0, 0, 0));
    board.Replug();
    EXPECT_TRUE(s.link.USBSendCommand(0x12, 0, 0, 0, 0));
}

TEST(ReadDeviceMessage, CountByteThenTextLimitedByTheBuffer) {
    SimLink s;
    sim::Board& board = s.Attach("U");
    board.FeedMessage("HELLO");
    std::array<uint8_t, 4> small{};
    EXPECT_EQ(static_cast<uint8_t>(s.link.ReadDeviceMessage(small)), 0);
    // One byte of the buffer goes to the count, which leaves room for three characters. The rest
    // stays on the board for the next read, and a count of 0 means nothing is left.
    EXPECT_EQ(small, (std::array<uint8_t, 4>{3, 'H', 'E', 'L'}));
    std::array<uint8_t, 255> message{};
    EXPECT_EQ(static_cast<uint8_t>(s.link.ReadDeviceMessage(message)), 0);
    EXPECT_EQ(message[0], 2);
    EXPECT_EQ(message[1], 'L');
    EXPECT_EQ(message[2], 'O');
    EXPECT_EQ(static_cast<uint8_t>(s.link.ReadDeviceMessage(message)), 0);
    EXPECT_EQ(message[0], 0);
    EXPECT_EQ(s.hid.OpenHandleCount(), 0u);
}

TEST(ReadDeviceMessage, FailedReadIsNotAnErrorButAMissingBoardIs) {
    SimLink s;
    sim::Board& board = s.Attach("U");
    board.FeedMessage("X");
    board.GetFaults().failedStringReads = 1;
    std::array<uint8_t, 255> message{};
    // A value other than 0 is put in so that the check below proves the failed read cleared the
    // count.
    message[0] = 9;
    EXPECT_EQ(static_cast<uint8_t>(s.link.ReadDeviceMessage(message)), 0);
    EXPECT_EQ(message[0], 0);
    board.Unplug();
    // Only a missing board gives an error code. After a failed read callers see 0 and an empty
    // message, the same as when the board has nothing to say.
    EXPECT_EQ(static_cast<uint8_t>(s.link.ReadDeviceMessage(message)), 132);
    EXPECT_EQ(message[0], 0);
}

TEST(ReadDeviceMessage, FindsTheBoardWhenNoneWasDiscovered) {
    SimLink s;
    sim::Board& board = s.Add("R");
    board.FeedMessage("A");
    std::array<uint8_t, 16> message{};
    EXPECT_EQ(static_cast<uint8_t>(s.link.ReadDeviceMessage(message)), 0);
    EXPECT_EQ(message[0], 1);
    EXPECT_EQ(message[1], 'A');
}

}  // namespace
}  // namespace zelvo
