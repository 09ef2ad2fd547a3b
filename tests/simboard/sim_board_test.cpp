/*
 * Drives a simulated board with memory-access reports and checks what it leaves in flash, RAM, its
 * strings and its update mode. Tests that need no bus hand reports straight to the board through a
 * fixture; those about restarts and cables go through the simulated HID backend, where a handle
 * can go dead and the board can drop out of the enumeration. A report usually has its effect in
 * one place and is checked in another: a write fills RAM, a commit copies RAM to flash, a read
 * fills a string. The last group saves a board's state and loads it into a second board.
 */
#include "simboard/sim_board.h"

#include <gtest/gtest.h>

#include "devicelink/protocol.h"
#include "firmware/markers.h"
#include "platform/byte_order.h"
#include "platform/hid_backend.h"
#include "simboard/sim_factory_firmware.h"
#include "simboard/sim_hid_backend.h"
#include "simboard/sim_state_file.h"
#include "support/temp_dir.h"

namespace zelvo::sim {
namespace {

// Memory-access reports as the board receives them.
std::vector<uint8_t> MemReport(const Board& board, uint8_t code, uint32_t address,
                               uint32_t count = 0, std::vector<uint8_t> data = {}) {
    // The size comes from the preset because the board answers -1 to a report of any other length.
    // Bytes not set below stay zero.
    std::vector<uint8_t> report(board.Preset().outputReportLength, 0);
    report[3] = code;
    PutLe32(report, 5, address);
    if (code == 0x91) {
        // Byte 4 carries the payload length and the payload starts at byte 9, right behind the
        // address in bytes 5 to 8. The data must fit into the report length less 9, since the copy
        // itself does not check.
        report[4] = static_cast<uint8_t>(data.size());
        std::copy(data.begin(), data.end(), report.begin() + 9);
    } else if (code == 0xF1) {
        // With this code the address argument is the control word, which already sits in bytes 5
        // to 8; count is not used.
        report[4] = 0xF0;
    } else {
        // The other codes carry a 32-bit little-endian count in bytes 9 to 12, where a write has
        // its payload.
        PutLe32(report, 9, count);
    }
    return report;
}

struct BoardFixture {
    // The preset name must exist: the result of the lookup is dereferenced unchecked.
    explicit BoardFixture(const char* preset) : board(*FindBoardPreset(preset), clock) {}
    int Send(const std::vector<uint8_t>& report) { return board.WriteReport(report, 500); }
    // Must stay declared before board, because members are built in this order and board's
    // constructor is given the clock.
    VirtualClock clock{0};
    Board board;
};

TEST(SimMemory, FlashProgramsOnlyOnesToZerosAndErasesWholePages) {
    Memory memory(FindBoardPreset("U")->memory);
    ASSERT_TRUE(memory.ProgramFlash(0x7A00, std::vector<uint8_t>{0xF0, 0x0F}));
    // Programming can clear bits but not set them, so the result is the AND of old and new: 0xF0 &
    // 0x3C = 0x30 and 0x0F & 0xFF = 0x0F.
    ASSERT_TRUE(memory.ProgramFlash(0x7A00, std::vector<uint8_t>{0x3C, 0xFF}));
    EXPECT_EQ(memory.ReadFlash(0x7A00, 2), (std::vector<uint8_t>{0x30, 0x0F}));
    // These two zeros straddle a page border: 0x7BFF is the last byte of the page erased next,
    // 0x7C00 the first of the following one. After the erase the first reads 0xFF and the second
    // is still 0x00.
    ASSERT_TRUE(memory.PokeFlash(0x7BFF, std::vector<uint8_t>{0x00, 0x00}));
    ASSERT_TRUE(memory.EraseFlashPage(0x7A10));  // the page 0x7A00..0x7BFF
    EXPECT_EQ(memory.ReadFlash(0x7A00, 1)[0], 0xFF);
    EXPECT_EQ(memory.ReadFlash(0x7BFF, 2), (std::vector<uint8_t>{0xFF, 0x00}));
    EXPECT_FALSE(memory.ProgramFlash(0x7FFF, std::vector<uint8_t>{0, 0}));  // past the end
    EXPECT_EQ(memory.ReadFlash(0x9000, 1)[0], 0xFF);                        // unmapped
}

TEST(SimBoard, FlashChangesOnlyInUpdateMode) {
    BoardFixture f("U4");
    Board& b = f.board;
    ASSERT_EQ(f.Send(MemReport(b, 0x91, 0x15, 0, {1, 2, 3, 4, 5, 6, 7, 8})), 0);
    EXPECT_EQ(b.GetMemory().ReadRam(0x15, 8), (std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7, 8}));
    // A commit outside update mode leaves the flash erased and is counted as ignored, while the
    // write to RAM before it took effect without that mode.
    f.Send(MemReport(b, 0xA1, 0x7A00, 8));
    EXPECT_EQ(b.GetMemory().ReadFlash(0x7A00, 1)[0], 0xFF);
    EXPECT_EQ(b.IgnoredFlashOperations(), 1u);

    // Either control word switches update mode on, and 0x02000000 switches it off again, so each
    // round starts from the same state.
    for (const uint32_t word : {0x00022220u, 0x00020220u}) {
        f.Send(MemReport(b, 0xF1, word));
        EXPECT_TRUE(b.UpdateMode());
        f.Send(MemReport(b, 0xF1, 0x02000000));
        EXPECT_FALSE(b.UpdateMode());
    }
    f.Send(MemReport(b, 0xF1, 0x00020220));
    // No new write is needed: RAM at 0x15 still holds the eight bytes from the first report, and
    // the commit takes them from there.
    f.Send(MemReport(b, 0xA1, 0x7A00, 8));
    EXPECT_EQ(b.GetMemory().ReadFlash(0x7A00, 8), (std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7, 8}));
    f.Send(MemReport(b, 0xC1, 0x7A00));
    EXPECT_EQ(b.GetMemory().ReadFlash(0x7A00, 8), std::vector<uint8_t>(8, 0xFF));
}

TEST(SimBoard, MemReadFillsString240) {
    BoardFixture f("R");
    Board& b = f.board;
    ASSERT_TRUE(b.GetMemory().PokeFlash(0x80007000, std::vector<uint8_t>{0x27, 0x24, 0x27, 0x24}));
    // Asks for 3 of the 4 bytes just poked. The fourth is 0x24 in flash, so the zero expected in
    // buffer[3] shows that the count is honoured.
    f.Send(MemReport(b, 0xD0, 0x80007000, 3));
    std::vector<uint8_t> buffer(512, 0);
    ASSERT_TRUE(b.ReadString(240, buffer));
    EXPECT_EQ(std::vector<uint8_t>(buffer.begin(), buffer.begin() + 4),
              (std::vector<uint8_t>{0x27, 0x24, 0x27, 0}));
}

TEST(SimBoard, RestartLeavesTheBusForAWhile) {
    VirtualClock clock;
    SimHidBackend hid(clock);
    hid.Bind();
    Board& board = hid.AddBoard(*FindBoardPreset("U"));
    const HidBackend::Handle handle = hid.Open("sim/hidraw0");
    ASSERT_NE(handle, HidBackend::kInvalidHandle);
    // Set beforehand so that the check after the restart report can show that the restart cleared
    // it.
    board.SetUpdateMode(true);
    ASSERT_EQ(hid.WriteOutputReport(handle, MemReport(board, 0xB1, 0), 500), 0);
    EXPECT_FALSE(board.UpdateMode());
    EXPECT_EQ(hid.WriteOutputReport(handle, MemReport(board, 0xC1, 0), 500), -1);
    EXPECT_TRUE(hid.EnumerateInterfaces().empty());
    // Tests both sides of the boundary: one millisecond short of restartOffBusMs the board cannot
    // be opened, and with the next millisecond it is back.
    clock.Advance(board.Preset().restartOffBusMs - 1);
    EXPECT_EQ(hid.Open("sim/hidraw0"), HidBackend::kInvalidHandle);
    clock.Advance(1);
    EXPECT_EQ(hid.EnumerateInterfaces().size(), 1u);
    const HidBackend::Handle again = hid.Open("sim/hidraw0");
    EXPECT_NE(again, HidBackend::kInvalidHandle);
    // The handle from before the restart stays dead.
    EXPECT_EQ(hid.WriteOutputReport(handle, MemReport(board, 0xC1, 0), 500), -1);
    EXPECT_EQ(hid.WriteOutputReport(again, MemReport(board, 0xC1, 0), 500), 0);
}

TEST(SimBoard, RejectsReportsOfTheWrongLength) {
    BoardFixture f("R");
    // 33 bytes is not this preset's report length. The report is refused but still recorded,
    // together with its result of -1.
    EXPECT_EQ(f.board.WriteReport(std::vector<uint8_t>(33, 0), 500), -1);
    EXPECT_EQ(f.board.Reports().size(), 1u);
    EXPECT_EQ(f.board.Reports()[0].result, -1);
}

TEST(SimBoard, MessagesQueueThroughString246) {
    BoardFixture f("U");
    f.board.FeedMessage(std::string("ab\xA4", 3));
    // The first byte of the string is a count, so a buffer of 3 has room for two message bytes.
    // The three bytes fed therefore take two reads: count 2 with 'a' and 'b', then count 1 with
    // 0xA4.
    std::vector<uint8_t> buffer(3, 0xEE);
    ASSERT_TRUE(f.board.ReadString(246, buffer));
    EXPECT_EQ(buffer, (std::vector<uint8_t>{2, 'a', 'b'}));
    ASSERT_TRUE(f.board.ReadString(246, buffer));
    EXPECT_EQ(buffer[0], 1);
    EXPECT_EQ(buffer[1], 0xA4);
    EXPECT_EQ(f.board.PendingMessageBytes(), 0u);
}

TEST(SimBoard, AMessageReadLimitHandsOutLongTextInPieces) {
    BoardFixture f("U");
    f.board.FeedMessage(std::string(150, 'x'));
    f.board.SetMessageReadLimit(60);
    // A buffer of 256 could take all 150 characters at once, so it is the limit of 60 that splits
    // them: 60 + 60 + 30, then a count of 0 once the queue is empty.
    std::vector<uint8_t> buffer(256, 0);
    std::vector<int> counts;
    for (int read = 0; read < 4; ++read) {
        ASSERT_TRUE(f.board.ReadString(246, buffer));
        counts.push_back(buffer[0]);
    }
    EXPECT_EQ(counts, (std::vector<int>{60, 60, 30, 0}));
}

TEST(SimBoard, StringFaultsCanTargetOneIndex) {
    BoardFixture f("U");
    f.board.GetFaults().failedStringReads = 1;
    // With an index set, a read of another string neither fails nor uses up the fault: 244
    // succeeds, the first read of 240 fails and spends it, and the second succeeds. The last read,
    // of 17, fails without any fault left.
    f.board.GetFaults().failedStringIndex = 240;
    std::vector<uint8_t> buffer(8);
    EXPECT_TRUE(f.board.ReadString(244, buffer));
    EXPECT_FALSE(f.board.ReadString(240, buffer));
    EXPECT_TRUE(f.board.ReadString(240, buffer));
    EXPECT_FALSE(f.board.ReadString(17, buffer));
}

TEST(SimBoard, HoldsBeforeTheNthReportUntilTheHoldReturns) {
    BoardFixture f("U4");
    Board& b = f.board;
    std::vector<uint32_t> heldAt;
    // Report numbers count from 1. When the hold runs, ReportsReceived() already includes the held
    // report but Reports() does not, hence 3 against 2. A fault set inside the hold applies to
    // that same report, which is why the commit below ends in a timeout.
    b.HoldBeforeReport(3, [&] {
        // Nothing of the third report has happened yet: a test may still change how the board
        // takes it.
        heldAt.push_back(b.ReportsReceived());
        EXPECT_EQ(b.Reports().size(), 2u);
        b.GetFaults().refusedCommits = 1;
    });
    b.HoldBeforeReport(5, [&] { heldAt.push_back(b.ReportsReceived()); });
    f.Send(MemReport(b, 0xF1, 0x00020220));
    f.Send(MemReport(b, 0x91, 0x15, 0, {1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_TRUE(heldAt.empty());
    EXPECT_EQ(f.Send(MemReport(b, 0xA1, 0x7A00, 8)), HidBackend::kWaitTimeout);
    EXPECT_EQ(heldAt, (std::vector<uint32_t>{3}));
    // Records cleared or not, the count goes on over the board's life; a hold fires once.
    b.ClearRecords();
    // These are reports 4, 5 and 6 of the board's life, so the second of them triggers the hold
    // set for 5, although the records were cleared after 3.
    f.Send(MemReport(b, 0xA1, 0x7A00, 8));
    f.Send(MemReport(b, 0xA1, 0x7A00, 8));
    f.Send(MemReport(b, 0xA1, 0x7A00, 8));
    EXPECT_EQ(heldAt, (std::vector<uint32_t>{3, 5}));
    EXPECT_EQ(b.ReportsReceived(), 6u);
}

TEST(SimBoard, UnpluggedBeforeTheNthReportItSeesOnlyTheReportsBeforeIt) {
    for (const uint32_t n : {1u, 2u, 3u}) {
        SCOPED_TRACE(n);
        VirtualClock clock;
        SimHidBackend hid(clock);
        hid.Bind();
        Board& board = hid.AddBoard(*FindBoardPreset("U4"));
        const HidBackend::Handle handle = hid.Open("sim/hidraw0");
        ASSERT_NE(handle, HidBackend::kInvalidHandle);
        // Unlike a hold, this cut comes before the report is counted. With n = 2 the first write
        // completes, the second and third fail, and ReportsReceived() stays at 1.
        board.GetFaults().unplugBeforeReport = n;
        const std::vector<std::vector<uint8_t>> reports = {
            MemReport(board, MEM_CONTROL | 0x01, kControlProgramming),
            MemReport(board, MEM_WRITE | 0x01, 0x15, 0, {1, 2, 3, 4, 5, 6, 7, 8}),
            MemReport(board, MEM_COMMIT | 0x01, 0x7A00, 8)};
        for (size_t i = 0; i < reports.size(); ++i) {
            EXPECT_EQ(hid.WriteOutputReport(handle, reports[i], 500),
                      i + 1 < n ? HidBackend::kWaitCompleted : HidBackend::kWaitFailed)
                << i;
        }
        EXPECT_EQ(board.ReportsReceived(), n - 1);
        ASSERT_EQ(board.Reports().size(), n - 1);
        for (size_t i = 0; i + 1 < n; ++i) {
            EXPECT_EQ(board.Reports()[i].bytes, reports[i]);
        }
        EXPECT_TRUE(board.Unplugged());
        EXPECT_TRUE(hid.EnumerateInterfaces().empty());
        // The commit never arrived, whichever report the cable went before.
        EXPECT_EQ(board.GetMemory().ReadFlash(0x7A00, 8), std::vector<uint8_t>(8, 0xFF));
        // The control word is the first report, so it gets through unless n is 1. Unplugging does
        // not take the mode away again.
        EXPECT_EQ(board.UpdateMode(), n > 1);

        // The fault is spent: plugged in again, the board takes every report.
        board.Replug();
        // Replugging does not revive the old handle, so the board has to be opened again. The one
        // report sent then raises the count from n - 1 to n.
        const HidBackend::Handle again = hid.Open("sim/hidraw0");
        EXPECT_EQ(hid.WriteOutputReport(again, reports[2], 500), HidBackend::kWaitCompleted);
        EXPECT_EQ(board.ReportsReceived(), n);
    }
}

// An 'R' board loses its power half-way through an upload of its application.
TEST(SimBoard, APowerCycleStartsTheBoardFromItsFlashAsTheCutLeftIt) {
    BoardFixture f("R");
    Board& b = f.board;
    const uint32_t application = b.GetBootloader().AreaBegin();
    const uint32_t writeBuffer = b.Preset().memory.writeBufferAddress;
    ASSERT_EQ(f.Send(MemReport(b, MEM_CONTROL | 0x01, kControlProgramming)), 0);
    // A page past the version block, which stays readable while the old application runs.
    ASSERT_EQ(f.Send(MemReport(b, MEM_ERASE | 0x01, application + kFlashPageBytes)), 0);
    ASSERT_EQ(f.Send(MemReport(b, MEM_WRITE | 0x01, writeBuffer, 0, {1, 2, 3, 4})), 0);
    // A read-back and a command's answer the host has not fetched yet.
    ASSERT_EQ(f.Send(MemReport(b, MEM_READ, kFactoryVersionBlockR, 4)), 0);
    b.SetCommandAnswer(0x40, {5, 6, 7, 8});
    std::vector<uint8_t> packet(b.Preset().outputReportLength, 0);
    packet[kPacketCmd] = 0x40;
    packet[kPacketReq] = kReqCurrent;
    ASSERT_EQ(f.Send(packet), 0);
    std::vector<uint8_t> readBack(4, 0);
    std::vector<uint8_t> answer(kAnswerStringBytes, 0);
    ASSERT_TRUE(b.ReadString(kMemReadString, readBack));
    // Shows that the string held real data before the cut; without this, the zeros expected after
    // the power cycle would prove nothing.
    ASSERT_EQ(GetLe16(readBack, 0), VERSION_MARK);
    // The board's flash is one region.
    const std::vector<uint8_t> flash = b.GetMemory().FlashBytes(0);

    b.Unplug();
    // A power cycle does not plug the board in. It clears RAM, update mode and both pending
    // strings, keeps the flash byte for byte, and is not counted as a restart.
    b.PowerCycle();
    EXPECT_TRUE(b.Unplugged());
    EXPECT_FALSE(b.UpdateMode());
    EXPECT_EQ(b.GetMemory().FlashBytes(0), flash);
    EXPECT_EQ(b.GetMemory().ReadRam(writeBuffer, 4), std::vector<uint8_t>(4, 0));
    readBack.assign(4, 0);
    ASSERT_TRUE(b.ReadString(kMemReadString, readBack));
    EXPECT_EQ(readBack, std::vector<uint8_t>(4, 0));
    ASSERT_TRUE(b.ReadString(kAnswerString, answer));
    EXPECT_EQ(answer, std::vector<uint8_t>(kAnswerStringBytes, 0));
    EXPECT_EQ(b.RestartCount(), 0u);
    // The half-erased application fails the loader's check: the board stays in its loader, and
    // does so at every later start.
    for (int start = 0; start < 2; ++start) {
        EXPECT_FALSE(b.GetBootloader().ApplicationRuns());
        // The fixture talks to the board directly, so the read is carried out although the board
        // is still unplugged.
        f.Send(MemReport(b, MEM_READ, kFactoryVersionBlockR, 4));
        ASSERT_TRUE(b.ReadString(kMemReadString, readBack));
        // The version block was not erased, yet it reads as 0xFF: while the application does not
        // run, a read report does not show what the flash holds there.
        EXPECT_EQ(readBack, std::vector<uint8_t>(4, 0xFF));
        b.PowerCycle();
    }
}

TEST(SimBoard, AFamilyLBoardWritesItsSettingsChainAgainWhenItGetsPowerBack) {
    BoardFixture f("V");
    Board& b = f.board;
    const uint32_t settings = b.GetMemory().Map().settingsAddress;
    const uint32_t size = b.GetMemory().Map().settingsSize;
    // Taken before any report is sent, as the reference for what the power cycle has to restore.
    const std::vector<uint8_t> chain = b.GetMemory().ReadFlash(settings, size);
    ASSERT_EQ(f.Send(MemReport(b, MEM_CONTROL | 0x01, kControlProgramming)), 0);
    ASSERT_EQ(f.Send(MemReport(b, MEM_ERASE | 0x01, settings)), 0);
    // Makes sure the one page erase wiped the whole settings area, so that a match afterwards can
    // only come from the board writing it again.
    ASSERT_EQ(b.GetMemory().ReadFlash(settings, size), std::vector<uint8_t>(size, 0xFF));
    b.PowerCycle();
    EXPECT_EQ(b.GetMemory().ReadFlash(settings, size), chain);
}

// Replug brings back a board that kept its power; after a power loss it starts afresh.
TEST(SimBoard, PluggedInAgainTheBoardIsAsItLeftOrStartsAfreshAfterAPowerLoss) {
    struct Case {
        const char* name;
        // A pointer to the member function lets both ways of plugging in run through identical
        // steps.
        void (Board::*replug)();
        bool updateMode;
    };
    for (const Case& c : {Case{"kept its power", &Board::Replug, true},
                          Case{"lost its power", &Board::ReplugAfterPowerLoss, false}}) {
        SCOPED_TRACE(c.name);
        VirtualClock clock;
        SimHidBackend hid(clock);
        hid.Bind();
        Board& board = hid.AddBoard(*FindBoardPreset("U"));
        const HidBackend::Handle before = hid.Open("sim/hidraw0");
        board.SetUpdateMode(true);
        ASSERT_TRUE(board.GetMemory().PokeRam(0x15, std::vector<uint8_t>{9}));
        const std::vector<uint8_t> flash = board.GetMemory().FlashBytes(0);
        board.Unplug();
        (board.*c.replug)();
        EXPECT_FALSE(board.Unplugged());
        EXPECT_EQ(board.UpdateMode(), c.updateMode);
        // The flag stands for kept power as a whole: RAM keeps the 9 where update mode survives
        // and reads 0 where it does not. The flash is the same in both cases.
        EXPECT_EQ(board.GetMemory().ReadRam(0x15, 1)[0], c.updateMode ? 9 : 0);
        EXPECT_EQ(board.GetMemory().FlashBytes(0), flash);
        // The handle from before the unplugging is dead in both cases, even when the board kept
        // its power.
        EXPECT_EQ(hid.WriteOutputReport(before, MemReport(board, MEM_READ, 0, 4), 500),
                  HidBackend::kWaitFailed);
        const HidBackend::Handle after = hid.Open("sim/hidraw0");
        EXPECT_EQ(hid.WriteOutputReport(after, MemReport(board, MEM_READ, 0, 4), 500),
                  HidBackend::kWaitCompleted);
    }
}

TEST(SimBoardState, SurvivesASaveAndLoad) {
    test::TempDir dir;
    BoardFixture f("U4");
    // Gives each kind of state a value that a fresh board would not have: flash, RAM, update mode,
    // pin memory and queued messages. The second board starts from the preset, so what it shows
    // after loading came from the file.
    ASSERT_TRUE(f.board.GetMemory().PokeFlash(0x7A00, std::vector<uint8_t>{1, 2, 3}));
    ASSERT_TRUE(f.board.GetMemory().PokeRam(0x15, std::vector<uint8_t>{9}));
    f.board.SetUpdateMode(true);
    f.board.PinMemory()[0xA5] = 0x42;
    f.board.FeedMessage("hi");
    std::string error;
    ASSERT_TRUE(SaveBoardState(f.board, dir / "board.sim", &error)) << error;

    BoardFixture g("U4");
    ASSERT_TRUE(LoadBoardState(g.board, dir / "board.sim", &error)) << error;
    EXPECT_EQ(g.board.GetMemory().ReadFlash(0x7A00, 4), (std::vector<uint8_t>{1, 2, 3, 0xFF}));
    EXPECT_EQ(g.board.GetMemory().ReadRam(0x15, 1)[0], 9);
    EXPECT_TRUE(g.board.UpdateMode());
    EXPECT_EQ(g.board.PinMemory()[0xA5], 0x42);
    EXPECT_EQ(g.board.PendingMessageBytes(), 2u);
}

TEST(SimBoardState, RefusesOtherPresetsAndDamagedFiles) {
    test::TempDir dir;
    BoardFixture f("U4");
    std::string error;
    ASSERT_TRUE(SaveBoardState(f.board, dir / "board.sim", &error));
    BoardFixture r("R");
    EXPECT_FALSE(LoadBoardState(r.board, dir / "board.sim", &error));
    // The message names the preset the file was saved from, not that of the board loading it.
    EXPECT_NE(error.find("preset U4"), std::string::npos);

    std::vector<uint8_t> bytes = test::ReadFileBytes(dir / "board.sim");
    bytes.resize(bytes.size() - 1);
    test::WriteFileBytes(dir / "cut.sim", bytes);
    BoardFixture g("U4");
    // Four queued bytes serve as a marker: a file short by a single byte must be refused before
    // the board's own state is touched.
    g.board.FeedMessage("keep");
    EXPECT_FALSE(LoadBoardState(g.board, dir / "cut.sim", &error));
    EXPECT_EQ(g.board.PendingMessageBytes(), 4u);  // unchanged
    EXPECT_FALSE(LoadBoardState(g.board, dir / "missing.sim", &error));
}

TEST(SimBoardState, LoadsFromBytesAndNamesTheirSource) {
    test::TempDir dir;
    BoardFixture f("U4");
    f.board.FeedMessage("hi");
    std::string error;
    ASSERT_TRUE(SaveBoardState(f.board, dir / "board.sim", &error));
    std::vector<uint8_t> bytes = test::ReadFileBytes(dir / "board.sim");

    BoardFixture g("U4");
    EXPECT_TRUE(LoadBoardState(g.board, bytes, "saved state", &error)) << error;
    EXPECT_EQ(g.board.PendingMessageBytes(), 2u);

    bytes.push_back(0);  // one byte more than the regions hold
    // The caller's name for the source opens the error text, since bytes in memory have no path to
    // report.
    EXPECT_FALSE(LoadBoardState(g.board, bytes, "saved state", &error));
    EXPECT_EQ(error, "saved state is damaged");
}

}  // namespace
}  // namespace zelvo::sim
