/*
 * Checks the text log of TracingHidBackend, which stands between a caller and another backend,
 * passes each call on and writes a line for it. A line starts with the clock's time in
 * milliseconds, then names the call, its data and its result. The first test drives it through a
 * DeviceLink, so the log also fixes the order of calls during discovery and in later operations;
 * the second calls the backend directly.
 */
#include "devicelink/hid/tracing_backend.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>

#include "support/sim_link.h"

namespace zelvo {
namespace {

// Rewinds first, as the trace has left the file position at the end. The file stays open and the
// caller closes it.
std::vector<std::string> Lines(std::FILE* file) {
    std::rewind(file);
    std::string text;
    for (int c; (c = std::fgetc(file)) != EOF;) {
        text += static_cast<char>(c);
    }
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) {
        lines.push_back(line);
    }
    return lines;
}

TEST(TracingBackend, OneLinePerCallInTheWireFormat) {
    VirtualClock clock(1000);
    sim::SimHidBackend sim(clock);
    // The keyboard is added first and takes sim/hidraw0, so discovery has to get past a path that
    // fails to open before it reaches the board at sim/hidraw1.
    sim.AddKeyboard();
    sim::Board& board = sim.AddBoard(*sim::FindBoardPreset("U4"));
    board.SetCommandAnswer(0x12, {0xAB, 0, 0, 1});
    std::FILE* out = std::tmpfile();
    ASSERT_NE(out, nullptr);
    TracingHidBackend traced(sim, clock, out);
    Diagnostics diagnostics(nullptr);
    DeviceLink link(traced, clock, diagnostics);

    ASSERT_TRUE(link.USBSendCommand(0x12, 0x05, 0, 0, 0));
    board.GetFaults().writeTimeouts = 1;
    EXPECT_FALSE(link.USBFlashCommand(MEM_ERASE, {}, 0x7C00, 0));
    board.GetFaults().failedStringReads = 1;
    std::array<uint8_t, 16> message{};
    link.ReadDeviceMessage(message);

    // The end of each 33-byte output report: nine bytes are spelled out in the expected line and
    // these 24 follow.
    const std::string zeros24 =
        " 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00";
    // Discovery appears once; later operations just open and close the path it found. The eb in
    // the first report comes back as the last byte of string 244. The timed-out erase ends in 258,
    // and the next line is 500 ms later.
    const std::vector<std::string> expected = {
        "@1000 bind ok",
        "@1000 enum 2",
        "@1000 open sim/hidraw0 fail",
        "@1000 open sim/hidraw1 ok",
        "@1000 attr 16c0 2904 0603",
        "@1000 serial 55 00 5a 00 56 00 30 00 30 00 30 00 30 00 30 00 31 00 30 00 30 00 32 00 34 "
        "00 41 00",
        "@1000 caps 33 33",
        "@1000 close",
        "@1000 open sim/hidraw1 ok",
        // The packet was built before this first exchange found the board: legacy request code
        // 36 and report size 0.
        "@1000 out 00 00 eb 12 24 05 00 00 00" + zeros24 + " -> 0",
        "@1000 str 244 ab 00 00 01 eb",
        "@1000 close",
        "@1000 open sim/hidraw1 ok",
        "@1000 out 00 00 00 c1 00 00 7c 00 00" + zeros24 + " -> 258",
        "@1500 close",
        "@1500 open sim/hidraw1 ok",
        "@1500 str 246 fail",
        "@1500 close",
    };
    EXPECT_EQ(Lines(out), expected);
    std::fclose(out);
}

TEST(TracingBackend, InputReportsAndFailures) {
    VirtualClock clock(7);
    sim::SimHidBackend sim(clock);
    // Bound on the inner backend, so the trace has no bind line.
    sim.Bind();
    sim.AddBoard(*sim::FindBoardPreset("legacy"));
    std::FILE* out = std::tmpfile();
    ASSERT_NE(out, nullptr);
    TracingHidBackend traced(sim, clock, out);
    std::array<uint8_t, 9> report{};
    const HidBackend::Handle handle = traced.Open("sim/hidraw0");
    // The line bears the time at which the call began: the read is logged at 7 and the close after
    // the 200 ms wait at 207.
    EXPECT_EQ(traced.ReadInputReport(handle, report, 200), HidBackend::kWaitTimeout);
    traced.Close(handle);
    EXPECT_FALSE(traced.GetAttributes(handle));
    EXPECT_FALSE(traced.GetCapabilities(handle));
    traced.Release();
    EXPECT_EQ(Lines(out), (std::vector<std::string>{
                              "@7 open sim/hidraw0 ok",
                              "@7 in 00 00 00 00 00 00 00 00 00 -> 258",
                              "@207 close",
                              "@207 attr fail",
                              "@207 caps fail",
                              "@207 release",
                          }));
    std::fclose(out);
}

}  // namespace
}  // namespace zelvo
