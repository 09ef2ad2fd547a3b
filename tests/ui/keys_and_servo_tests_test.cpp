/*
 * Checks which key releases and servo test commands reach the board, and with which bytes. F8 and
 * F12 switch diagnostics on, and F12 sends a board command besides. The servo tests turn the
 * settings in the window's bank into one four-byte command, whose layout depends on the button and
 * the control method. Most checks read the packets recorded by the simulated board through
 * SentBoardCommands; without a board, the user gets a notice instead.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "devicelink/protocol.h"
#include "form/templates.h"
#include "support/temp_dir.h"
#include "ui/main_window_bench.h"
#include "ui/servo_tests.h"

namespace zelvo {
namespace {

using test::ReadFileText;
using test::WindowBench;

// Picks the four command bytes out of a recorded report in the order BoardCommandBytes uses. A
// report too short to hold them makes at() throw, which fails the test instead of reading past the
// end.
BoardCommandBytes BytesOf(const sim::ReportRecord& record) {
    return {record.bytes.at(kPacketData), record.bytes.at(kPacketAddr),
            record.bytes.at(kPacketI2CID), record.bytes.at(kPacketDATA1)};
}

std::vector<BoardCommandBytes> SentBoardCommands(const sim::Board& board) {
    std::vector<BoardCommandBytes> sent;
    for (const sim::ReportRecord& record : board.CommandPackets(kBoardCommand)) {
        sent.push_back(BytesOf(record));
    }
    return sent;
}

TEST(DiagnosticsKeys, F8SwitchesDiagnosticsOnOnce) {
    WindowBench bench("R");
    bench.window.InitDialog();
    const uint64_t before = bench.clock.ElapsedMs();
    bench.window.OnKeyUp(kVirtualKeyF8, 0xC0000001);
    EXPECT_TRUE(bench.diagnostics.On());
    EXPECT_EQ(bench.Status(), "Debug On");
    // The time is the bench clock's: the key handling spends a second after switching on, and the
    // second press below must spend none.
    EXPECT_EQ(bench.clock.ElapsedMs() - before, 1000u);
    bench.diagnostics.Trace("kept\n");
    ASSERT_EQ(ReadFileText(bench.dir / "debug.log"), "kept\n");

    // Already on: nothing changes, the log goes on.
    bench.Main().SetText(kStatusLineId, "OK");
    const uint64_t again = bench.clock.ElapsedMs();
    bench.board->ClearRecords();
    bench.window.OnKeyUp(kVirtualKeyF8);
    EXPECT_EQ(bench.Status(), "OK");
    EXPECT_EQ(bench.clock.ElapsedMs(), again);
    EXPECT_EQ(ReadFileText(bench.dir / "debug.log"), "kept\n");
    EXPECT_TRUE(bench.board->Reports().empty());
}

TEST(DiagnosticsKeys, F12AlwaysSendsItsBoardCommand) {
    for (const bool alreadyOn : {false, true}) {
        WindowBench bench("R");
        bench.window.InitDialog();
        if (alreadyOn) {
            bench.window.OnKeyUp(kVirtualKeyF8);
        }
        bench.Main().SetText(kStatusLineId, "OK");
        bench.board->ClearRecords();
        bench.window.OnKeyUp(kVirtualKeyF12);
        EXPECT_TRUE(bench.diagnostics.On());
        // The message appears only if F12 itself switched diagnostics on; after F8 the line keeps
        // its "OK", yet the command is sent in both rounds.
        EXPECT_EQ(bench.Status(), alreadyOn ? "OK" : "Debug MULTI-AV");
        const std::vector<BoardCommandBytes> multiAv = {{19, 19, 19, 5}};
        EXPECT_EQ(SentBoardCommands(*bench.board), multiAv);
    }
}

TEST(DiagnosticsKeys, OtherKeysAreIgnored) {
    WindowBench bench("R");
    bench.window.InitDialog();
    bench.board->ClearRecords();
    const std::string status = bench.Status();
    for (uint32_t key : {0x76u, 0x78u, 0x7Au, 0x0Du, 0x1Bu}) {
        bench.window.OnKeyUp(key);
    }
    EXPECT_FALSE(bench.diagnostics.On());
    EXPECT_EQ(bench.Status(), status);
    EXPECT_TRUE(bench.board->Reports().empty());
}

struct ServoCase {
    uint16_t id;
    uint16_t controlMethod;
    BoardCommandBytes sent;
};

// Covers the three layouts of the lock and unlock tests. Methods 15, 16, 41 and 104 send the
// position in two bytes, high first, so 0x12C becomes 0x01, 0x2C. Method 9 and the others listed
// send its low byte, 0x2C, followed by the low byte of the apply time, 0x107, which is 7; they
// differ in the first byte, 3 against 2. The CH1 tests end in 0 or 1 for the position, and the
// sequence test uses no setting.
TEST(ServoTests, EachButtonSendsOnePacketByControlMethod) {
    // Lock 0x12C and unlock 0x1C2 lie above 255; CH1 positions 0x1A0 / 0x0A5, apply time 0x107.
    const ServoCase cases[] = {
        {kTestLockPositionCommand, 15, {4, 0x01, 0x2C, 5}},
        {kTestLockPositionCommand, 16, {4, 0x01, 0x2C, 5}},
        {kTestLockPositionCommand, 41, {4, 0x01, 0x2C, 5}},
        {kTestLockPositionCommand, 104, {4, 0x01, 0x2C, 5}},
        {kTestLockPositionCommand, 9, {3, 0x2C, 7, 0}},
        {kTestLockPositionCommand, 3, {2, 0x2C, 7, 0}},
        {kTestLockPositionCommand, 0, {2, 0x2C, 7, 0}},
        {kTestUnlockPositionCommand, 104, {4, 0x01, 0xC2, 5}},
        {kTestUnlockPositionCommand, 9, {3, 0xC2, 7, 0}},
        {kTestUnlockPositionCommand, 42, {2, 0xC2, 7, 0}},
        {kTestCh1Position1Command, 104, {1, 0xA0, 0x07, 0}},
        {kTestCh1Position2Command, 9, {1, 0xA5, 0x07, 1}},
        {kTestSequenceCommand, 104, {38, 8, 0, 0}},
        {kTestSequenceCommand, 9, {38, 8, 0, 0}},
    };
    for (const ServoCase& c : cases) {
        WindowBench bench("R");
        SettingSlots& slots = bench.window.Bank().slots[0];
        slots[2] = c.controlMethod;
        slots[19] = 0x1A0;
        slots[20] = 0x0A5;
        slots[24] = 0x12C;
        slots[26] = 0x1C2;
        slots[37] = 0x107;
        // A copy, so that the comparison after the command shows that sending a test leaves the
        // settings alone.
        const SettingSlots before = slots;
        bench.window.OnCommand(c.id);
        const std::vector<BoardCommandBytes> expected = {c.sent};
        // The records are not cleared beforehand, so the expected packet must be the only board
        // command since the bench was made.
        EXPECT_EQ(SentBoardCommands(*bench.board), expected)
            << c.id << " in mode " << c.controlMethod;
        EXPECT_EQ(bench.window.Bank().slots[0], before);
    }
}

// Without a board a test says so, and changes nothing on screen but the status line.
TEST(ServoTests, WithoutBoardATestSaysNoBoardFound) {
    WindowBench bench;
    bench.window.InitDialog();
    // Drops whatever the start without a board has already told the user.
    bench.prompts.ClearHistory();
    std::vector<uint16_t> changed;
    // Notes the id of each control that changes from here on, across all five tests, for the loop
    // at the end.
    bench.Main().Subscribe([&](const FormEvent& event) { changed.push_back(event.id); });
    const SettingSlots before = bench.window.Bank().slots[0];
    for (uint16_t id : {kTestSequenceCommand, kTestCh1Position1Command, kTestCh1Position2Command,
                        kTestLockPositionCommand, kTestUnlockPositionCommand}) {
        SCOPED_TRACE(id);
        bench.prompts.ClearHistory();
        bench.window.OnCommand(id);
        ASSERT_EQ(bench.prompts.History().size(), 1u);
        EXPECT_EQ(bench.prompts.History()[0].kind, ScriptedPrompts::Kind::Notice);
        EXPECT_EQ(bench.prompts.History()[0].text, "No board found");
        EXPECT_EQ(bench.Status(), "USB I/O Error");
    }
    for (const uint16_t id : changed) {
        EXPECT_EQ(id, kStatusLineId);
    }
    EXPECT_EQ(bench.window.Bank().slots[0], before);
}

TEST(ServoTests, SendBoardCommandReportsAFailedExchange) {
    WindowBench none;
    // The casts compare the result as an unsigned byte: 132 when there is no board to talk to, 0
    // when the exchange worked.
    EXPECT_EQ(static_cast<uint8_t>(SendBoardCommand(none.link, {38, 8, 0, 0})), 132);
    WindowBench bench("R");
    EXPECT_EQ(static_cast<uint8_t>(SendBoardCommand(bench.link, {38, 8, 0, 0})), 0);
    // An id that is no servo test gives an empty result and not a default packet, so callers have
    // to check it before sending.
    EXPECT_FALSE(ServoTestBytes(9, bench.window.Bank().slots[0]).has_value());
}

}  // namespace
}  // namespace zelvo
