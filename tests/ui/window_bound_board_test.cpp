// The main window speaks to the board it shows, with another board on the bus.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "devicelink/protocol.h"
#include "form/parachute_controls.h"
#include "form/templates.h"
#include "main_window_bench.h"
#include "settings/setting_slots.h"
#include "support/two_boards.h"
#include "ui/board_maintenance.h"
#include "ui/servo_tests.h"

namespace zelvo {
namespace {

constexpr const char* kSerialR = "RZV000001001A01";
constexpr const char* kSerialC = "CZV000001002A01";

// The window with the firmware routines behind its maintenance menu, as the program builds it.
struct Bench : test::WindowBench {
    Bench() {
        UseFirmwareMaintenance();
        prompts.SetDefaultAnswer(true);
    }
    sim::Board& Add(const char* preset) { return hid.AddBoard(*sim::FindBoardPreset(preset)); }
    // The serial number shown, without the board's place among several (" (1 of 2)").
    std::string SerialShown() {
        const std::string shown = Main().GetText(kSerialNumberTextId);
        return shown.substr(0, shown.find(' '));
    }
    // Reads of the board's message text, the poll's one exchange.
    static size_t MessageReads(const sim::Board& board) {
        size_t reads = 0;
        for (const sim::StringReadRecord& read : board.StringReads()) {
            reads += read.index == kMessageString ? 1 : 0;
        }
        return reads;
    }
};

// The window opened on an 'R' board with a 'C' board on the bus, enumerated before it (true) or
// after it (false).
class WindowBoundToR : public ::testing::TestWithParam<bool> {
  protected:
    void SetUp() override {
        if (GetParam()) {
            c_ = &bench_.Add("C");
            r_ = &bench_.Add("R");
            // The 'C' board was plugged in after the window opened.
            c_->Unplug();
        } else {
            r_ = &bench_.Add("R");
            c_ = &bench_.Add("C");
        }
        bench_.window.InitDialog();
        c_->Replug();
        bench_.events.TakePostedCommands();
        ASSERT_EQ(bench_.SerialShown(), kSerialR);
        cMemory_ = test::WholeMemory(*c_);
        c_->ClearRecords();
    }
    void ExpectCUntouched() {
        EXPECT_TRUE(c_->Reports().empty());
        EXPECT_EQ(Bench::MessageReads(*c_), 0u);
        EXPECT_EQ(test::WholeMemory(*c_), cMemory_);
    }

    Bench bench_;
    sim::Board* r_ = nullptr;
    sim::Board* c_ = nullptr;
    std::vector<std::vector<uint8_t>> cMemory_;
};

TEST_P(WindowBoundToR, SaveWritesTheRBoardEachTimeAndVerifies) {
    Form& window = bench_.Main();
    int32_t lastLock = 0;
    for (const int32_t index : {3, 4}) {
        SCOPED_TRACE(index);
        bench_.clock.Advance(1000);
        window.SetSelection(kLockPositionChoice, index);
        bench_.window.OnCommand(kLockPositionChoice);
        lastLock = window.ItemData(kLockPositionChoice, index);
        bench_.window.OnCommand(kSaveSettingsButtonId);
        EXPECT_EQ(bench_.Status(), "OK");
        for (const ScriptedPrompts::Asked& asked : bench_.prompts.History()) {
            EXPECT_NE(asked.caption, kVerifyErrorCaption);
        }
        bench_.window.OnTimer(kPollTimerId);
        EXPECT_EQ(bench_.Status(), "OK");
        ExpectCUntouched();
    }
    // What the 'R' board holds now.
    window.SetSelection(kLockPositionChoice, 0);
    bench_.window.OnCommand(kLockPositionChoice);
    bench_.window.OnCommand(kGetSettingsButtonId);
    EXPECT_EQ(bench_.window.Bank().slots[0][kSlotLockPosition], lastLock);
    EXPECT_EQ(bench_.SerialShown(), kSerialR);
    ExpectCUntouched();
}

TEST_P(WindowBoundToR, PollWithTheBoardGoneFailsAndGetSettingsTakesTheOtherBoard) {
    r_->Unplug();
    for (int tick = 0; tick < 60; ++tick) {
        bench_.window.OnTimer(kPollTimerId);
        ASSERT_EQ(bench_.Status(), "USB I/O Error");
    }
    EXPECT_EQ(bench_.SerialShown(), kSerialR);
    ExpectCUntouched();

    // The user takes the board that is attached now.
    bench_.window.OnCommand(kGetSettingsButtonId);
    EXPECT_EQ(bench_.SerialShown(), kSerialC);
    EXPECT_EQ(bench_.Status(), "OK");
    EXPECT_EQ(bench_.link.Identity().BoardType(), 'C');

    // From then on the window stays on the 'C' board, also when the 'R' board is back.
    r_->Replug();
    r_->ClearRecords();
    bench_.window.OnTimer(kPollTimerId);
    EXPECT_EQ(bench_.Status(), "OK");
    EXPECT_EQ(Bench::MessageReads(*c_), 2u);
    EXPECT_EQ(Bench::MessageReads(*r_), 0u);
    bench_.window.OnCommand(kGetSettingsButtonId);
    EXPECT_EQ(bench_.SerialShown(), kSerialC);
    EXPECT_TRUE(r_->Reports().empty());
}

TEST_P(WindowBoundToR, GetSettingsStaysOnTheBoundBoardWhileItIsThere) {
    bench_.window.OnCommand(kGetSettingsButtonId);
    EXPECT_EQ(bench_.SerialShown(), kSerialR);
    EXPECT_EQ(bench_.Status(), "OK");
    ExpectCUntouched();
}

// With the bound board gone, every command that talks to the board ends as it does with no board
// at all, and never reaches the other board.
TEST_P(WindowBoundToR, CommandsWithTheBoardGoneFailAsWithoutABoard) {
    const uint16_t commands[] = {
        kTestLockPositionCommand, kTestSequenceCommand, kSaveSettingsButtonId, kMenuTotalClearId,
        kMenuRestartDeviceId,     kMenuClearBindingId,  kMenuUpdateFirmwareId};
    Bench alone;
    sim::Board& only = alone.Add("R");
    alone.window.InitDialog();
    alone.events.TakePostedCommands();
    only.Unplug();
    r_->Unplug();
    for (const uint16_t command : commands) {
        SCOPED_TRACE(command);
        alone.prompts.ClearHistory();
        bench_.prompts.ClearHistory();
        alone.window.OnCommand(command);
        bench_.window.OnCommand(command);
        EXPECT_EQ(bench_.Status(), alone.Status());
        EXPECT_EQ(bench_.prompts.Texts(), alone.prompts.Texts());
        EXPECT_EQ(bench_.SerialShown(), kSerialR);
        if (command == kSaveSettingsButtonId) {
            EXPECT_EQ(bench_.Status(), "USB I/O Error");
        }
        ExpectCUntouched();
    }
}

// Commands that restart the board: the polls while it is off the bus find no board, and the window
// is on the 'R' board again once it is back. (Clear Binding leaves an 'R' board alone: it keeps no
// binding.)
TEST_P(WindowBoundToR, CommandsThatRestartTheBoardComeBackToIt) {
    const uint16_t commands[] = {kMenuRestartDeviceId, kSaveSettingsButtonId, kMenuTotalClearId,
                                 kMenuUpdateFirmwareId};
    for (const uint16_t command : commands) {
        SCOPED_TRACE(command);
        const uint32_t restarts = r_->RestartCount();
        bench_.window.OnCommand(command);
        bench_.RunPosted();
        EXPECT_GT(r_->RestartCount(), restarts);
        for (int tick = 0; tick < 3; ++tick) {
            bench_.window.OnTimer(kPollTimerId);
        }
        bench_.clock.Advance(r_->Preset().restartOffBusMs);
        bench_.window.OnTimer(kPollTimerId);
        EXPECT_EQ(bench_.Status(), "OK");
        EXPECT_EQ(bench_.SerialShown(), kSerialR);
        EXPECT_EQ(bench_.link.Identity().DevicePath, bench_.hid.PathOf(*r_));
        ExpectCUntouched();
    }
}

INSTANTIATE_TEST_SUITE_P(OtherBoardFirstOrSecond, WindowBoundToR, ::testing::Bool());

TEST(WindowOpenedWithoutABoard, TakesTheFirstBoardThePollFindsAndStaysOnIt) {
    Bench bench;
    bench.window.InitDialog();
    bench.window.OnTimer(kPollTimerId);
    EXPECT_EQ(bench.Status(), "USB I/O Error");

    sim::Board& c = bench.Add("C");
    sim::Board& r = bench.Add("R");
    bench.window.OnTimer(kPollTimerId);
    EXPECT_EQ(bench.Status(), "OK");
    EXPECT_EQ(bench.SerialShown(), kSerialC);

    c.Unplug();
    r.ClearRecords();
    bench.window.OnTimer(kPollTimerId);
    EXPECT_EQ(bench.Status(), "USB I/O Error");
    EXPECT_EQ(bench.SerialShown(), kSerialC);
    EXPECT_EQ(Bench::MessageReads(r), 0u);
    EXPECT_TRUE(r.Reports().empty());
}

// A command may meet the window's first board before any poll does: the serial then shows it.
TEST(WindowOpenedWithoutABoard, ACommandThatFindsTheFirstBoardShowsItsSerial) {
    Bench bench;
    bench.window.InitDialog();
    sim::Board& r = bench.Add("R");
    bench.window.OnCommand(kTestLockPositionCommand);
    EXPECT_EQ(bench.SerialShown(), kSerialR);
    EXPECT_FALSE(r.CommandPackets().empty());
    sim::Board& c = bench.Add("C");
    bench.window.OnTimer(kPollTimerId);
    EXPECT_EQ(bench.SerialShown(), kSerialR);
    EXPECT_EQ(Bench::MessageReads(c), 0u);
}

}  // namespace
}  // namespace zelvo
