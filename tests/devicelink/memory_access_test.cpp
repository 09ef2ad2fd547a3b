/*
 * Exercises flash reads, writes and single memory commands of a DeviceLink against a simulated
 * board, and the wait for a board that restarts. Each test makes its own SimLink, attaches a board
 * by preset, may arm a fault, calls the link, and then compares the reports and string reads the
 * board recorded with the expected sequence. A read is split into requests, each followed by a
 * read-back; a write fills a buffer on the board piece by piece and then commits it to the target
 * address. Faults and records belong to the board, so a fault is armed just before the call it
 * should hit.
 */
#include <gtest/gtest.h>

#include <numeric>

#include "platform/byte_order.h"
#include "support/sim_link.h"

namespace zelvo {
namespace {

using test::SimLink;

uint32_t Address(const sim::ReportRecord& report) {
    return GetLe32(report.bytes, kMemAddress);
}
// Holds for read and commit reports. A write report has its first data bytes at this offset and
// keeps its count in the single byte at kMemCount.
uint32_t Count(const sim::ReportRecord& report) {
    return GetLe32(report.bytes, kMemData);
}

// Values wrap after 255, so a pattern repeats every 256 bytes. Chunks of 120 bytes that follow
// each other therefore differ, and a chunk stored at the wrong place shows up.
std::vector<uint8_t> Pattern(size_t count, uint8_t start = 0) {
    std::vector<uint8_t> bytes(count);
    std::iota(bytes.begin(), bytes.end(), start);
    return bytes;
}

TEST(USBFlashRead, ChunksOfAtMost120) {
    struct Case {
        uint32_t count;
        std::vector<uint32_t> chunks;
    };
    // An empty chunk list marks the long read, which is checked by its number of requests and the
    // size of the last one instead of row by row.
    const Case cases[] = {{240, {120, 120}}, {121, {120, 1}}, {2048, {}}, {7, {7}}};
    for (const Case& c : cases) {
        SimLink s;
        sim::Board& board = s.Attach("U");
        const std::vector<uint8_t> content = Pattern(c.count, 3);
        ASSERT_TRUE(board.GetMemory().PokeFlash(0x1000, content));
        std::vector<uint8_t> read(c.count);
        ASSERT_TRUE(s.link.USBFlashRead(0x1000, read)) << c.count;
        EXPECT_EQ(read, content);
        const auto requests = board.MemoryReports(MEM_READ);
        if (c.count == 2048) {
            EXPECT_EQ(requests.size(), 18u);  // 17 x 120 + 8
            EXPECT_EQ(Count(requests.back()), 8u);
            continue;
        }
        ASSERT_EQ(requests.size(), c.chunks.size());
        uint32_t address = 0x1000;
        for (size_t i = 0; i < requests.size(); ++i) {
            EXPECT_EQ(Address(requests[i]), address);
            EXPECT_EQ(Count(requests[i]), c.chunks[i]);
            address += c.chunks[i];
        }
        EXPECT_EQ(s.hid.OpenHandleCount(), 0u);
    }
}

TEST(USBFlashRead, StopsAtTheFirstFailedReadBack) {
    SimLink s;
    sim::Board& board = s.Attach("R");
    // 360 bytes make three chunks, so a loop that did not stop would send a third request. The
    // content at offsets 120 and 240 is 121 and 241, which cannot be confused with the cleared 0
    // or the 0xAA filler checked below.
    const std::vector<uint8_t> content = Pattern(360, 1);
    ASSERT_TRUE(board.GetMemory().PokeFlash(0x8003F000, content));
    // The second request reaches the board, then it is gone: its read-back fails.
    board.GetFaults().unplugAfterReports = 2;
    std::vector<uint8_t> read(360, 0xAA);
    EXPECT_FALSE(s.link.USBFlashRead(0x8003F000, read));
    EXPECT_EQ(board.MemoryReports(MEM_READ).size(), 2u);
    EXPECT_TRUE(std::equal(read.begin(), read.begin() + 120, content.begin()));
    EXPECT_EQ(read[120], 0);     // the failed chunk's cleared buffer
    EXPECT_EQ(read[240], 0xAA);  // nothing beyond it
    EXPECT_EQ(s.hid.OpenHandleCount(), 0u);
}

// A request that does not reach the board leaves the read-back holding the answer to an earlier
// request: those bytes must not count as the memory asked for.
TEST(USBFlashRead, RequestThatDidNotGoOutFailsTheRead) {
    SimLink s;
    sim::Board& board = s.Attach("R");
    const std::vector<uint8_t> earlier = Pattern(120, 0x40);
    const std::vector<uint8_t> content = Pattern(240, 1);
    ASSERT_TRUE(board.GetMemory().PokeFlash(0x80007000, earlier));
    ASSERT_TRUE(board.GetMemory().PokeFlash(0x8003F000, content));
    std::vector<uint8_t> read(120);
    // This successful read leaves its answer on the board, which is what the next read-back would
    // return if the new request were lost.
    ASSERT_TRUE(s.link.USBFlashRead(0x80007000, read));

    board.GetFaults().writeTimeouts = 1;
    read.assign(240, 0xAA);
    EXPECT_FALSE(s.link.USBFlashRead(0x8003F000, read));
    EXPECT_EQ(board.StringReads().back().index, kMemReadString);
    EXPECT_EQ(read[120], 0xAA);  // nothing after the failed chunk

    // A board that sends twice counts the second send, as for every other report.
    SimLink w;
    sim::Board& twice = w.Attach("W");
    ASSERT_TRUE(twice.GetMemory().PokeFlash(0xE0000, content));
    twice.GetFaults().writeTimeouts = 1;
    read.assign(240, 0);
    EXPECT_TRUE(w.link.USBFlashRead(0xE0000, read));
    EXPECT_EQ(read, content);
}

// A read of no bytes still opens the board, so its result tells whether the board can be reached.
TEST(USBFlashRead, ZeroBytesGivesTheOpenResult) {
    SimLink s;
    sim::Board& board = s.Add("U");
    EXPECT_TRUE(s.link.USBFlashRead(0, {}));  // discovers the board to open it
    board.Unplug();
    EXPECT_FALSE(s.link.USBFlashRead(0, {}));
}

TEST(USBFlashCommand, ReportLayouts) {
    SimLink s;
    sim::Board& board = s.Attach("U");
    const std::vector<uint8_t> data = {1, 2, 3, 4, 5, 6, 7, 8};
    ASSERT_TRUE(s.link.USBFlashCommand(MEM_WRITE, data, 0x15, 8));
    ASSERT_TRUE(s.link.USBFlashCommand(MEM_COMMIT, {}, 0x7A00, 8));
    ASSERT_TRUE(s.link.USBFlashCommand(MEM_CONTROL, {}, 0x00020220, 0));
    ASSERT_TRUE(s.link.USBFlashCommand(MEM_ERASE, {}, 0x7C00, 0));
    const auto& reports = board.Reports();
    ASSERT_EQ(reports.size(), 4u);
    // Layout on a board with 33-byte reports: the code with its low bit set at 3, the count at 4,
    // the address in little-endian order from 5 and the data from 9. A commit has no data and puts
    // its count at 9.
    std::vector<uint8_t> write(33, 0);
    write[3] = 0x91;
    write[4] = 8;
    write[5] = 0x15;
    std::copy(data.begin(), data.end(), write.begin() + 9);
    EXPECT_EQ(reports[0].bytes, write);
    std::vector<uint8_t> commit(33, 0);
    commit[3] = 0xA1;
    PutLe32(commit, 5, 0x7A00);
    commit[9] = 8;
    EXPECT_EQ(reports[1].bytes, commit);
    std::vector<uint8_t> control(33, 0);
    control[3] = 0xF1;
    control[4] = 0xF0;
    PutLe32(control, 5, 0x00020220);
    EXPECT_EQ(reports[2].bytes, control);
    EXPECT_EQ(reports[3].bytes[3], 0xC1);
    EXPECT_EQ(Address(reports[3]), 0x7C00u);
}

// Codes are passed without the low bit that the report carries: 0x91 is the byte a write has in
// its report, yet as an argument it matches no command. A result of true is thus no proof that
// something was sent.
TEST(USBFlashCommand, UnknownCodeIsNotSentAndSucceeds) {
    SimLink s;
    sim::Board& board = s.Attach("U");
    EXPECT_TRUE(s.link.USBFlashCommand(0x70, {}, 0, 0));
    EXPECT_TRUE(s.link.USBFlashCommand(0x91, {}, 0, 0));
    EXPECT_TRUE(board.Reports().empty());
}

TEST(USBFlashCommand, WriteThatTheReportCannotCarryIsNotSent) {
    SimLink s;
    sim::BoardPreset shortReports = *sim::FindBoardPreset("U");
    shortReports.outputReportLength = 16;  // report id + 15 bytes: 7 data bytes at most
    sim::Board& board = s.hid.AddBoard(shortReports);
    // The board was added with a changed preset instead of through Attach, so discovery is run
    // here before the first command.
    ASSERT_TRUE(s.link.USBDeviceDetect_Win32());
    const std::vector<uint8_t> data(9, 0x5A);
    // Data starts at byte 9, so 16 - 9 = 7 bytes fit. A larger count is refused as a whole; the
    // data is not cut to fit.
    EXPECT_FALSE(s.link.USBFlashCommand(MEM_WRITE, data, 0x200, 8));
    EXPECT_FALSE(s.link.USBFlashCommand(MEM_WRITE, data, 0x200, 9));
    EXPECT_TRUE(board.Reports().empty());
    EXPECT_TRUE(s.link.USBFlashCommand(MEM_WRITE, data, 0x200, 7));
    EXPECT_EQ(board.Reports().size(), 1u);
}

TEST(USBFlashCommand, FailsWhenTheBoardCannotBeOpenedOrTimesOut) {
    SimLink s;
    sim::Board& board = s.Attach("U");
    // A board that sends once gets no second try: one time-out fails the command.
    board.GetFaults().writeTimeouts = 1;
    EXPECT_FALSE(s.link.USBFlashCommand(MEM_ERASE, {}, 0, 0));
    board.Unplug();
    EXPECT_FALSE(s.link.USBFlashCommand(MEM_ERASE, {}, 0, 0));
}

TEST(USBFlashWrite, GroupsAndWriteBufferByBoard) {
    struct Case {
        const char* preset;
        uint32_t count;
        uint32_t buffer;
        std::vector<uint32_t> commits;  // group sizes
        size_t pieces;
    };
    // The "R" row in numbers: 100 bytes make a group of 64 with 8 pieces and a group of 36 with 5,
    // since 36 / 8 is rounded up. The "U" rows commit after every 8 bytes, so 12 bytes give
    // commits of 8 and 4.
    const Case cases[] = {
        {"U4", 16, 0x15, {8, 8}, 2},  {"U1", 8, 0x200, {8}, 1},
        {"U6", 12, 0x600, {8, 4}, 2}, {"B", 8, 0x15, {8}, 1},
        {"I", 8, 0x200, {8}, 1},      {"R", 100, 0x5000, {64, 36}, 8 + 5},
        {"C", 64, 0x5000, {64}, 8},   {"V", 64, 0xED200, {64}, 8},
        {"A", 64, 0xED200, {64}, 8},
    };
    for (const Case& c : cases) {
        SimLink s;
        sim::Board& board = s.Attach(c.preset);
        const uint32_t target = board.GetMemory().Map().settingsAddress;
        ASSERT_TRUE(s.link.USBFlashWrite(target, Pattern(c.count))) << c.preset;
        const auto pieces = board.MemoryReports(MEM_WRITE | 1);
        ASSERT_EQ(pieces.size(), c.pieces) << c.preset;
        for (size_t i = 0; i < pieces.size(); ++i) {
            EXPECT_EQ(pieces[i].bytes[kMemCount], 8);
            // Pieces are addressed inside the write buffer, not at the flash target, and start
            // again at its beginning for each group. The subtraction is unsigned, so an address
            // below the buffer wraps to a huge value and fails the check against 64.
            const uint32_t groupOffset = Address(pieces[i]) - c.buffer;
            EXPECT_LT(groupOffset, 64u) << c.preset;
            EXPECT_EQ(groupOffset % 8, 0u) << c.preset;
        }
        const auto commits = board.MemoryReports(MEM_COMMIT | 1);
        ASSERT_EQ(commits.size(), c.commits.size()) << c.preset;
        uint32_t address = target;
        for (size_t i = 0; i < commits.size(); ++i) {
            EXPECT_EQ(Address(commits[i]), address) << c.preset;
            EXPECT_EQ(Count(commits[i]), c.commits[i]) << c.preset;
            address += c.commits[i];
        }
        EXPECT_EQ(s.link.WriteBufferAddress(), c.buffer);
    }
}

// A piece always carries 8 bytes, so three bytes are filled up with five zeros. The commit still
// names 3, which keeps the padding out of the count meant for flash.
TEST(USBFlashWrite, LastPieceIsPaddedWithZeros) {
    SimLink s;
    sim::Board& board = s.Attach("U6");
    ASSERT_TRUE(s.link.USBFlashWrite(0x7A00, std::vector<uint8_t>{1, 2, 3}));
    const auto pieces = board.MemoryReports(MEM_WRITE | 1);
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_EQ(std::vector<uint8_t>(pieces[0].bytes.begin() + 9, pieces[0].bytes.begin() + 17),
              (std::vector<uint8_t>{1, 2, 3, 0, 0, 0, 0, 0}));
    EXPECT_EQ(Count(board.MemoryReports(MEM_COMMIT | 1)[0]), 3u);
}

// 128 bytes are two groups of 64. The timed-out piece is still in the board's records, hence the 1
// in the sum. The write goes on after such a failure but remembers it for the result.
TEST(USBFlashWrite, FailedPieceStillCommitsAndLaterGroupsFollow) {
    SimLink s;
    sim::Board& board = s.Attach("C");
    board.GetFaults().writeTimeouts = 1;  // the first piece
    EXPECT_FALSE(s.link.USBFlashWrite(0x8003F000, Pattern(128)));
    // The rest of group 1 is skipped; group 2 goes out whole.
    EXPECT_EQ(board.MemoryReports(MEM_WRITE | 1).size(), 1u + 8u);
    EXPECT_EQ(board.MemoryReports(MEM_COMMIT | 1).size(), 2u);
}

// Unlike a lost piece, a refused commit stops everything: of the four 8-byte groups only the first
// is sent. An empty write has no group that could fail and succeeds.
TEST(USBFlashWrite, FailedCommitEndsTheWrite) {
    SimLink s;
    sim::Board& board = s.Attach("U4");
    board.GetFaults().refusedCommits = 1;
    EXPECT_FALSE(s.link.USBFlashWrite(0x7A00, Pattern(32)));
    EXPECT_EQ(board.MemoryReports(MEM_WRITE | 1).size(), 1u);
    EXPECT_EQ(board.MemoryReports(MEM_COMMIT | 1).size(), 1u);
    EXPECT_TRUE(s.link.USBFlashWrite(0x7A00, {}));
}

TEST(USBFlashWrite, ReachesFlashOnlyInUpdateMode) {
    SimLink s;
    sim::Board& board = s.Attach("R");
    // An erased page: the factory leaves a settings head at the start of the area.
    ASSERT_TRUE(board.GetMemory().EraseFlashPage(0x8003F000));
    const std::vector<uint8_t> data = Pattern(256, 0x10);
    // The write reports success although the board ignores all four 64-byte commits. The result
    // covers the sending only; whether flash holds the data shows only when it is read.
    ASSERT_TRUE(s.link.USBFlashWrite(0x8003F000, data));
    EXPECT_EQ(board.GetMemory().ReadFlash(0x8003F000, 256), std::vector<uint8_t>(256, 0xFF));
    EXPECT_EQ(board.IgnoredFlashOperations(), 4u);

    ASSERT_TRUE(s.link.USBUpdateMode(true));
    EXPECT_TRUE(board.UpdateMode());
    ASSERT_TRUE(s.link.USBFlashWrite(0x8003F000, data));
    EXPECT_EQ(board.GetMemory().ReadFlash(0x8003F000, 256), data);
    std::vector<uint8_t> read(256);
    ASSERT_TRUE(s.link.USBFlashRead(0x8003F000, read));
    EXPECT_EQ(read, data);
    ASSERT_TRUE(s.link.USBUpdateMode(false));
    EXPECT_FALSE(board.UpdateMode());
    EXPECT_EQ(board.LastControlWord(), 0x02000000u);
}

TEST(DoubleSend, EveryReportAndReadBackTwice) {
    SimLink s;
    sim::Board& board = s.Attach("W");
    ASSERT_TRUE(s.link.Identity().DoubleSend);
    ASSERT_TRUE(s.link.USBFlashCommand(MEM_ERASE, {}, 0xE0000, 0));
    EXPECT_EQ(board.MemoryReports(MEM_ERASE | 1).size(), 2u);
    board.ClearRecords();
    // 121 bytes need two chunks, 120 + 1, and each request and each read-back is done twice, which
    // gives 4 of both. The 16 bytes written below are two pieces and one commit, so 4 and 2
    // reports.
    std::vector<uint8_t> read(121);
    ASSERT_TRUE(s.link.USBFlashRead(0xE0000, read));
    EXPECT_EQ(board.MemoryReports(MEM_READ).size(), 4u);
    EXPECT_EQ(board.StringReads().size(), 4u);
    board.ClearRecords();
    ASSERT_TRUE(s.link.USBFlashWrite(0xE0000, Pattern(16)));
    EXPECT_EQ(board.MemoryReports(MEM_WRITE | 1).size(), 4u);
    EXPECT_EQ(board.MemoryReports(MEM_COMMIT | 1).size(), 2u);
}

// The first send times out and the second one gets through, so the command succeeds. The same
// fault on a board that sends once fails it.
TEST(DoubleSend, TheSecondSendCounts) {
    SimLink s;
    sim::Board& board = s.Attach("W");
    board.GetFaults().writeTimeouts = 1;
    EXPECT_TRUE(s.link.USBFlashCommand(MEM_ERASE, {}, 0xE0000, 0));
}

// The wait has to outlast the time the board is off the bus, and it keeps events pumped meanwhile.
// It leaves the board closed even on success, so a caller must open it before use.
TEST(USBWaitForDevice, BridgesARestart) {
    SimLink s;
    sim::Board& board = s.Attach("U");
    ASSERT_TRUE(s.link.USBFlashCommand(MEM_RESTART, {}, 0, 0));
    EXPECT_EQ(board.RestartCount(), 1u);
    EXPECT_FALSE(s.link.OpenUSBDevice());
    const uint64_t before = s.clock.ElapsedMs();
    EXPECT_TRUE(s.link.USBWaitForDevice(2000));
    EXPECT_GE(s.clock.ElapsedMs() - before, board.Preset().restartOffBusMs);
    EXPECT_LT(s.clock.ElapsedMs() - before, 250u + 2000u);
    EXPECT_GT(s.events.PumpCount(), 0u);
    EXPECT_FALSE(s.link.DeviceOpen());
}

// The argument is a number of attempts, each about 1 ms long and with one event pump, after a
// first delay of 250 ms.
TEST(USBWaitForDevice, GivesUpAfterItsAttempts) {
    SimLink s;
    sim::Board& board = s.Attach("U");
    ASSERT_TRUE(s.link.USBFlashCommand(MEM_RESTART, {}, 0, 0));
    EXPECT_FALSE(s.link.USBWaitForDevice(100));  // 250 + 100 ms < the time off the bus
    EXPECT_EQ(s.events.PumpCount(), 100u);
    board.Unplug();
    EXPECT_FALSE(s.link.USBWaitForDevice(0));
}

}  // namespace
}  // namespace zelvo
