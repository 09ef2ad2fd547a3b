/*
 * Checks how the message log turns board text arriving in polls into list entries, lines of the
 * log file and captured pictures. The tests build a fresh MessageLogBench, feed it counted
 * messages through Poll or Append, and read the results back from the window's list, debug.log and
 * img.jpg. The log carries an open line, and in picture mode half a byte, from one call to the
 * next, so the order and the splitting of the polls are part of what is tested. A line shows in
 * the list while it is still open but reaches the file only once it has ended.
 */
#include "ui/message_log.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "ui/jpeg_prefix.h"
#include "ui/message_log_test_support.h"

namespace zelvo {
namespace {

using test::MessageLogBench;
using test::ReadFileBytes;
using test::WriteFileBytes;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Index within a set's slots of the value that turns timestamps on; the tests write 87 here in
// slots[0].
constexpr uint16_t kControlModeSlot = 5;

std::string Repeat(char c, size_t n) {
    return std::string(n, c);
}

// One row of the table test: the polls go in order to a single fresh bench. The name also becomes
// part of the test's name, so it must be unique and hold only letters, digits or underscores.
struct LineCase {
    const char* name;
    std::vector<std::string> polls;
    std::vector<std::string> entries;  // the list after the last poll
    std::string log;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// LineCase. Without it a failure would print the struct's raw bytes instead of the case's name.
void PrintTo(const LineCase& c, std::ostream* out) {
    *out << c.name;
}

class MessageLogLines : public ::testing::TestWithParam<LineCase> {};

TEST_P(MessageLogLines, ListAndLogAfterThePolls) {
    const LineCase& c = GetParam();
    MessageLogBench bench;
    for (const std::string& poll : c.polls) {
        bench.Poll(poll);
    }
    EXPECT_EQ(bench.Entries(), c.entries);
    EXPECT_EQ(bench.Log(), c.log);
    // The selection follows the newest entry, open or finished: two entries give index 1.
    const int32_t last = static_cast<int32_t>(c.entries.size()) - 1;
    EXPECT_EQ(bench.window.GetSelection(kMessageListId), last);
}

// A carriage return and a line feed each end a line, hence the empty entry between them. The
// length limit counts the line end: 81 characters and "\n" fill 82 places and stay one line, while
// 82 characters are cut first and leave the "\n" to end an empty line. The literal "ab\xA4" is
// kept apart from "cd" because c and d would otherwise be read as more digits of the hex escape.
INSTANTIATE_TEST_SUITE_P(
    Cases, MessageLogLines,
    ::testing::Values(LineCase{"SplitAcrossPolls",
                               {"Bat", "tery 7", ".4V\nArm"},
                               {"Battery 7.4V", "Arm"},
                               "Battery 7.4V\n"},
                      LineCase{"CarriageReturnLineFeedAddsAnEmptyLine",
                               {"one\r\ntwo\n"},
                               {"one", "", "two"},
                               "one\n\ntwo\n"},
                      LineCase{"LineEndSplitBetweenPolls", {"one\r", "\n"}, {"one", ""}, "one\n\n"},
                      LineCase{"BrokenAfter82Characters",
                               {Repeat('x', 85)},
                               {Repeat('x', 82), "xxx"},
                               Repeat('x', 82) + "\n"},
                      LineCase{"81CharactersAndLineEndStayOneLine",
                               {Repeat('y', 81) + "\n"},
                               {Repeat('y', 81)},
                               Repeat('y', 81) + "\n"},
                      LineCase{"82CharactersThenLineEndGiveAnEmptyLine",
                               {Repeat('z', 82) + "\n"},
                               {Repeat('z', 82), ""},
                               Repeat('z', 82) + "\n\n"},
                      LineCase{"A4EndsTheLineAndStaysInIt",
                               {"ab\xA4"
                                "cd"},
                               {"ab\xA4", "cd"},
                               "ab\xA4\n"},
                      LineCase{"EndMarkerInTextIsPlainText", {"JPG<\n"}, {"JPG<"}, "JPG<\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// An open line occupies one list entry that is rewritten as text arrives: "ab", "c" and "d" leave
// the single entry "abcd". The file stays empty until the line feed ends that line, and "e" then
// opens a second entry.
TEST(MessageLog, IncompleteLineIsReplacedNotRepeated) {
    MessageLogBench bench;
    bench.Poll("ab");
    EXPECT_THAT(bench.Entries(), ElementsAre("ab"));
    EXPECT_EQ(bench.window.GetSelection(kMessageListId), 0);
    bench.Poll("c");
    bench.Poll("d");
    EXPECT_THAT(bench.Entries(), ElementsAre("abcd"));
    EXPECT_EQ(bench.Log(), "");
    bench.Poll("\ne");
    EXPECT_THAT(bench.Entries(), ElementsAre("abcd", "e"));
    EXPECT_EQ(bench.window.GetSelection(kMessageListId), 1);
}

// The stamp comes from the bench's fixed clock and is put on a line when it ends, so the open
// "wait" has none even under mode 87.
TEST(MessageLog, TimestampsOnlyUnderControlMode87) {
    for (uint16_t mode : {87, 86, 104}) {
        SCOPED_TRACE(mode);
        MessageLogBench bench;
        bench.bank.slots[0][kControlModeSlot] = mode;
        bench.bank.slots[1][kControlModeSlot] = 87;  // only Set #1 counts
        bench.Poll("Armed\nwait");
        if (mode == 87) {
            EXPECT_THAT(bench.Entries(), ElementsAre("07:05:09: Armed", "wait"));
            EXPECT_EQ(bench.Log(), "07:05:09: Armed\n");
        } else {
            EXPECT_THAT(bench.Entries(), ElementsAre("Armed", "wait"));
            EXPECT_EQ(bench.Log(), "Armed\n");
        }
    }
}

TEST(MessageLog, TimestampFollowsTheModeOfEachPoll) {
    MessageLogBench bench;
    bench.Poll("a\n");
    bench.bank.slots[0][kControlModeSlot] = 87;
    bench.Poll("b\n");
    EXPECT_EQ(bench.Log(), "a\n07:05:09: b\n");
}

// Clear must also forget the open text; otherwise the next poll would give "opennew". Lines
// already in the file stay there, and the dropped "open" never reaches it.
TEST(MessageLog, ClearModeEmptiesTheListAndDropsTheOpenLine) {
    MessageLogBench bench;
    bench.Poll("kept\nopen");
    bench.log.Append(bench.window, {}, MessageLogMode::Clear);
    EXPECT_THAT(bench.Entries(), IsEmpty());
    bench.Poll("new\n");
    EXPECT_THAT(bench.Entries(), ElementsAre("new"));
    EXPECT_EQ(bench.Log(), "kept\nnew\n");
}

TEST(MessageLog, ListStartsAgainPastEntry512AndTheLogKeepsEveryLine) {
    MessageLogBench bench;
    std::string expectedLog;
    for (int i = 0; i < 514; ++i) {
        const std::string line = std::to_string(i) + "\n";
        bench.Poll(line);
        expectedLog += line;
    }
    ASSERT_EQ(bench.window.ItemCount(kMessageListId), 514);
    EXPECT_EQ(bench.Entries().back(), "513");
    bench.Poll("514\nopen");
    expectedLog += "514\n";
    EXPECT_THAT(bench.Entries(), ElementsAre("514", "open"));
    EXPECT_EQ(bench.window.GetSelection(kMessageListId), 1);
    EXPECT_EQ(bench.Log(), expectedLog);
}

// The first byte of a message is its character count, and the smaller of count and available bytes
// wins. A count of 200 with two characters yields "ok", an empty buffer adds nothing, and a count
// of 1 takes "!" and leaves "x" out.
TEST(MessageLog, CountIsBoundedByTheBuffer) {
    MessageLogBench bench;
    const std::vector<uint8_t> overstated = {200, 'o', 'k'};
    bench.log.Append(bench.window, overstated, MessageLogMode::Append);
    bench.log.Append(bench.window, {}, MessageLogMode::Append);
    const std::vector<uint8_t> understated = {1, '!', 'x'};
    bench.log.Append(bench.window, understated, MessageLogMode::Append);
    EXPECT_THAT(bench.Entries(), ElementsAre("ok!"));
}

std::vector<uint8_t> PrefixFollowedBy(std::vector<uint8_t> bytes) {
    std::vector<uint8_t> file(JpegPicturePrefix().begin(), JpegPicturePrefix().end());
    file.insert(file.end(), bytes.begin(), bytes.end());
    return file;
}

// The end marker's own characters are taken as hex digits before it completes: "JP" gives
// 0x39 ('J' 19, 'P' 9) and "G<" gives 0x15 ('G' 16, '<' 21), each kept to 8 bits.
constexpr uint8_t kEndMarkerByte1 = 0x39;
// In full, 19 << 4 | 9 is 0x139 and 16 << 4 | 21 is 0x115; the bit above the low eight is lost in
// both.
constexpr uint8_t kEndMarkerByte2 = 0x15;

TEST(MessageLogPicture, FileIsThePrefixAndTheDecodedBytes) {
    MessageLogBench bench;
    // Leftover bytes here show that a new capture replaces the file instead of adding to it.
    WriteFileBytes(bench.Picture(), {1, 2, 3});  // an earlier picture
    bench.Poll("before\nJPG>FFD8");
    bench.Poll("0a1B");
    bench.Poll("c");  // a pair split across polls
    bench.Poll("DffD9JPG<\nafter\n");
    // The digits pair up as 0a, 1B, cD, ff, D9, then JP and G<. The FFD8 of the start marker is
    // not among the bytes expected after the prefix.
    EXPECT_EQ(ReadFileBytes(bench.Picture()),
              PrefixFollowedBy({0x0A, 0x1B, 0xCD, 0xFF, 0xD9, kEndMarkerByte1, kEndMarkerByte2}));
    EXPECT_THAT(bench.viewer.shown, ElementsAre(bench.Picture()));
    EXPECT_FALSE(bench.log.InPictureMode());
    // The log goes on after a picture; the marker's line keeps the characters taken as text.
    EXPECT_EQ(bench.Log(), "before\nJPG>FFD<\nafter\n");
    EXPECT_THAT(bench.Entries(), ElementsAre("before", "JPG>FFD<", "after"));
}

TEST(MessageLogPicture, NonHexCharactersAreDecodedByTheSameRule) {
    MessageLogBench bench;
    // The two digit values are joined with a bitwise or, not a sum, which matters once the low one
    // exceeds 15: 0x90 | 0x13 is 0x93, where adding would give 0xA3.
    bench.Poll(
        "JPG>FFD8"
        "9:"
        "zZ"
        "JPG<");
    // '9' 9, ':' 10+9; 'z' 10+9, 'Z' 10+9: (0x9 << 4 | 0x13) and (0x13 << 4 | 0x13), 8 bits.
    EXPECT_EQ(ReadFileBytes(bench.Picture()),
              PrefixFollowedBy({0x93, 0x33, kEndMarkerByte1, kEndMarkerByte2}));
}

TEST(MessageLogPicture, A4AbortsAndDeletesTheFile) {
    MessageLogBench bench;
    bench.Poll("JPG>FFD8");
    EXPECT_TRUE(bench.log.InPictureMode());
    // The file is there as soon as the start marker completes, before any digit arrives, so an
    // abort has a file to remove.
    EXPECT_TRUE(std::filesystem::exists(bench.Picture()));
    bench.Poll(
        "0102\xA4"
        "next\n");
    EXPECT_FALSE(std::filesystem::exists(bench.Picture()));
    EXPECT_FALSE(bench.log.InPictureMode());
    EXPECT_THAT(bench.viewer.shown, IsEmpty());
    // The 0xA4 ends the line the start marker was in; text follows as usual.
    EXPECT_EQ(bench.Log(), "JPG>FFD\xA4\nnext\n");
    // A later end marker shows nothing.
    bench.Poll("JPG<\n");
    EXPECT_THAT(bench.viewer.shown, IsEmpty());
}

// When the picture file cannot be created, the marker and the digits after it stay ordinary text
// and nothing is lost from the log.
TEST(MessageLogPicture, UnwritableDirectoryLeavesTextMode) {
    MessageLogBench bench;
    MessageLog log(bench.diagnostics, bench.bank, bench.dir / "missing");
    log.SetPictureViewer(&bench.viewer);
    const std::string text = "JPG>FFD8AB\n";
    // The bench's Poll feeds its own log, so the message for this second one is built by hand: a
    // count of 11, then the text. Both logs share the diagnostics, which is why bench.Log() shows
    // the result.
    std::vector<uint8_t> message = {static_cast<uint8_t>(text.size())};
    message.insert(message.end(), text.begin(), text.end());
    log.Append(bench.window, message, MessageLogMode::Append);
    EXPECT_FALSE(log.InPictureMode());
    EXPECT_EQ(bench.Log(), "JPG>FFD8AB\n");
}

TEST(MessageLogPicture, NewStartMarkerInsideAPictureStartsAgain) {
    MessageLogBench bench;
    bench.Poll(
        "JPG>FFD8"
        "0102"
        "JPG>FFD8"
        "AB"
        "JPG<");
    // The second marker's characters are bytes of the first picture until it completes, which
    // then begins a new file.
    EXPECT_EQ(ReadFileBytes(bench.Picture()),
              PrefixFollowedBy({0xAB, kEndMarkerByte1, kEndMarkerByte2}));
    // Only the picture that reached its end marker is shown; the one cut short by the second start
    // marker is not.
    EXPECT_EQ(bench.viewer.shown.size(), 1u);
}

// The viewer is optional: with none set, the end marker still completes the file.
TEST(MessageLogPicture, CapturedWithoutAViewer) {
    MessageLogBench bench;
    bench.log.SetPictureViewer(nullptr);
    bench.Poll(
        "JPG>FFD8"
        "00"
        "JPG<");
    EXPECT_EQ(ReadFileBytes(bench.Picture()),
              PrefixFollowedBy({0x00, kEndMarkerByte1, kEndMarkerByte2}));
}

}  // namespace
}  // namespace zelvo
