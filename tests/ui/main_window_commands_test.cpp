/*
 * Sends commands, keys and timer ticks to the main window's logic over simulated boards and checks
 * what each leaves behind: prompts, recorded maintenance actions, packets and memory reports on
 * the board, texts and quit codes. Every test builds its own WindowBench, and the table-driven
 * ones build a new one for each row. Scripted answers and file names are queued before the command
 * that asks for them, because the prompt is answered while OnCommand is still running. Where board
 * traffic has to be told apart from earlier traffic, the board's records are cleared just before
 * the command.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "devicelink/protocol.h"
#include "form/setting_code.h"
#include "form/templates.h"
#include "support/temp_dir.h"
#include "transfer/settings_transfer.h"
#include "ui/board_poll.h"
#include "ui/main_window_bench.h"
#include "ui/servo_tests.h"

namespace zelvo {
namespace {

using test::WindowBench;

// Searches the whole history, so prompts before or after the wanted one do not matter. The string
// has to equal the caption or the text in full; a part of either is no match.
bool Asked(const WindowBench& bench, ScriptedPrompts::Kind kind, const std::string& caption) {
    for (const ScriptedPrompts::Asked& asked : bench.prompts.History()) {
        if (asked.kind == kind && (asked.caption == caption || asked.text == caption)) {
            return true;
        }
    }
    return false;
}

// Compares the complete list, so a second run of the action or another action beside it fails too.
bool Did(const WindowBench& bench, const std::string& action) {
    return bench.actions == std::vector<std::string>{action};
}

// The text in reaches only goes into the failure message. The check takes the bench as non-const
// because Main() and Status() are not const members.
struct CommandCase {
    uint16_t id;
    const char* reaches;
    std::function<bool(WindowBench&)> reached;
};

// Every command of the main window reaches its operation. Questions are answered No, so the
// operations that ask stop right after the question.
TEST(MainWindowCommands, EveryIdReachesItsOperation) {
    using Kind = ScriptedPrompts::Kind;
    // The five servo test rows share one check: exactly one kBoardCommand packet on the board.
    // Rows for file dialogs and questions look for the prompt itself, since nothing is carried out
    // after it.
    const CommandCase cases[] = {
        {kMenuAboutId, "About box", [](WindowBench& b) { return b.aboutTitles.size() == 1; }},
        {kTestSequenceCommand, "servo test",
         [](WindowBench& b) { return b.board->CommandPackets(kBoardCommand).size() == 1; }},
        {kTestCh1Position1Command, "servo test",
         [](WindowBench& b) { return b.board->CommandPackets(kBoardCommand).size() == 1; }},
        {kTestCh1Position2Command, "servo test",
         [](WindowBench& b) { return b.board->CommandPackets(kBoardCommand).size() == 1; }},
        {kTestLockPositionCommand, "servo test",
         [](WindowBench& b) { return b.board->CommandPackets(kBoardCommand).size() == 1; }},
        {kTestUnlockPositionCommand, "servo test",
         [](WindowBench& b) { return b.board->CommandPackets(kBoardCommand).size() == 1; }},
        {kRestartPollCommandId, "poll restart",
         [](WindowBench& b) {
             // InitDialog is not called in this test, so the running timer and its fast period
             // come from the command and not from the start-up.
             return b.events.IsTimerRunning(kPollTimerId) &&
                    b.events.RequestedPeriod(kPollTimerId) == kFastPollPeriodMs;
         }},
        {kMenuOpenId, "OpenProfileFile",
         [](WindowBench& b) { return Asked(b, Kind::OpenFile, "Open a Profile(s) File"); }},
        {kMenuUpdateFirmwareId, "firmware update",
         [](WindowBench& b) { return Did(b, "firmwareUpdate"); }},
        {kMenuRestartDeviceId, "RestartBoard",
         [](WindowBench& b) { return Did(b, "restartBoard"); }},
        {18458, "ApplyServoDefaults",
         [](WindowBench& b) { return Asked(b, Kind::Question, "Servos defaults"); }},
        {kMenuSaveSetId, "SaveProfileFile",
         [](WindowBench& b) { return Asked(b, Kind::SaveFile, "Save a Set#1 to File"); }},
        {kMenuExitId, "close sequence",
         [](WindowBench& b) { return b.quitCodes == std::vector<int>{0} && b.window.Closed(); }},
        {kSaveSettingsButtonId, "WriteSettingsToBoard",
         [](WindowBench& b) { return Asked(b, Kind::Question, kWriteQuestionCaption); }},
        {kPollCommandId, "PollCommand",
         [](WindowBench& b) { return b.MessageReads() == 1 && b.Status() == "OK"; }},
        {kGetSettingsButtonId, "ReadSettingsFromBoard, asking",
         [](WindowBench& b) {
             // The serial number is filled in although the question is answered No, so it must not
             // depend on the user agreeing to the read.
             return Asked(b, Kind::Question, kReadQuestionCaption) &&
                    b.Main().GetText(kSerialNumberTextId) == b.board->Preset().serial;
         }},
        {kMenuMillisecondsId, "servo units",
         [](WindowBench& b) {
             // The stored flag of set 0 and the check mark in the menu have to change together; a
             // menu that shows one unit while the bank holds the other would fail here.
             return b.window.Bank().slots[0][kSlotServoUnitFlag] == kServoUnitMilliseconds &&
                    b.Main().IsMenuItemChecked(kMenuMillisecondsId);
         }},
        {kMenuDegreesId, "servo units",
         [](WindowBench& b) {
             return b.window.Bank().slots[0][kSlotServoUnitFlag] == kServoUnitDegrees &&
                    b.Main().IsMenuItemChecked(kMenuDegreesId);
         }},
        {kMenuTotalClearId, "TotalClearAndReread",
         [](WindowBench& b) { return Asked(b, Kind::Question, kTotalClearQuestionCaption); }},
        // An 'R' board keeps no binding: the command says so instead of asking.
        {kMenuClearBindingId, "Clear Binding's word on the board",
         [](WindowBench& b) { return Asked(b, Kind::Notice, "Clear Binding"); }},
    };
    for (const CommandCase& c : cases) {
        // A new bench for each row keeps the counts at zero, and it keeps the rows independent:
        // after kMenuExitId the window is closed and takes no further commands.
        WindowBench bench("R");
        // Start from the opposite of what the command brings about.
        bench.window.Bank().slots[0][kSlotServoUnitFlag] =
            c.id == kMenuMillisecondsId ? kServoUnitDegrees : kServoUnitMilliseconds;
        bench.window.OnCommand(c.id, 0);
        EXPECT_TRUE(c.reached(bench)) << c.id << " should reach " << c.reaches;
        // Holds for the rows that stop at a question as well: an operation that returns early
        // still has to give up the busy state.
        EXPECT_FALSE(bench.window.Busy());
    }
}

TEST(MainWindowCommands, OtherIdsGoToTheSettingsControlsWhateverTheNotification) {
    WindowBench bench("R");
    bench.window.InitDialog();
    Form& window = bench.Main();
    constexpr uint16_t kLockPositionChoice = 50968;
    const int32_t index = 3;
    // OnCommand gets only an id and a notification code, so the handler has to fetch the new value
    // from the form. The selection must therefore be in place before the command is sent.
    window.SetSelection(kLockPositionChoice, index);
    bench.window.OnCommand(kLockPositionChoice, 7);  // a notification that is no selection change
    // Slot 24 receives the data attached to list entry 3, not the index 3 and not the text shown.
    EXPECT_EQ(bench.window.Bank().slots[0][24], window.ItemData(kLockPositionChoice, index));

    // A clickable status text is no setting: nothing changes.
    const auto slotsBefore = bench.window.Bank().slots;
    bench.window.OnCommand(kSerialNumberTextId, 0);
    EXPECT_EQ(bench.window.Bank().slots, slotsBefore);
}

// No answer is queued here, so the question gets the scripted No. A "U" board is used because an
// "R" board gets a notice in place of the question.
TEST(MainWindowCommands, ClearBindingAnsweredNoSendsNothing) {
    WindowBench bench("U");
    bench.board->ClearRecords();
    bench.window.OnCommand(kMenuClearBindingId);
    EXPECT_TRUE(bench.actions.empty());
    EXPECT_TRUE(bench.board->Reports().empty());
}

TEST(MainWindowCommands, ClearBindingAnsweredYesRunsTheClear) {
    WindowBench bench("U");
    bench.prompts.QueueAnswer(true);
    bench.window.OnCommand(kMenuClearBindingId);
    EXPECT_EQ(bench.prompts.History().at(0).text,
              "Once the binding is cleared, the transmitter can no longer trigger the release"
              "\nuntil the board is bound to it again.\n\nClear stored binding ID?");
    // The preselected button is recorded separately from the answer given: the default is No even
    // though a yes was queued.
    EXPECT_EQ(bench.prompts.History().at(0).questionDefault, QuestionDefault::No);
    // The pause and the restart are the clear's own (binding_clear_test).
    ASSERT_EQ(bench.actions, (std::vector<std::string>{"clearBinding"}));
}

TEST(MainWindowCommands, TotalClearRereadsOnlyWhenTheClearRan) {
    for (const bool yes : {false, true}) {
        WindowBench bench("R");
        bench.window.InitDialog();
        bench.board->ClearRecords();
        // Both texts are set to values that the read would replace. If "before" and the empty
        // serial number survive, no read took place.
        bench.Main().SetText(kStatusLineId, "before");
        bench.Main().SetText(kSerialNumberTextId, "");
        bench.prompts.QueueAnswer(yes);
        const uint64_t start = bench.clock.ElapsedMs();
        bench.window.OnCommand(kMenuTotalClearId);
        const auto erases = bench.board->MemoryReports(MEM_ERASE | 1);
        const auto reads = bench.board->MemoryReports(MEM_READ);
        EXPECT_EQ(erases.empty(), !yes);
        EXPECT_EQ(reads.empty(), !yes);
        // The EXPECT checks above do not end the test, so the guard keeps back() from being called
        // on an empty list when one of them has failed.
        if (yes && !erases.empty() && !reads.empty()) {
            // The area is read again one second after the clear's end.
            EXPECT_GT(reads.back().atMs, erases.back().atMs + 1000);
        }
        EXPECT_EQ(bench.Status(), yes ? "OK" : "before");
        EXPECT_EQ(bench.Main().GetText(kSerialNumberTextId),
                  yes ? bench.board->Preset().serial : "");
        // One comparison covers both answers: with yes at least 1000 ms of virtual time must pass,
        // with no less than 1000 ms.
        EXPECT_EQ(bench.clock.ElapsedMs() - start >= 1000, yes);
    }
}

TEST(MainWindowCommands, MissingMaintenanceActionsDoNothing) {
    WindowBench bench("R");
    bench.window.SetMaintenance({});
    // The yes is ready so that a command which asks is stopped by its missing action and not by a
    // No.
    bench.prompts.QueueAnswer(true);
    bench.board->ClearRecords();
    for (uint16_t id : {kMenuUpdateFirmwareId, kMenuRestartDeviceId, kMenuClearBindingId}) {
        bench.window.OnCommand(id);
    }
    EXPECT_TRUE(bench.board->Reports().empty());
}

// The File menu names a file it cannot read or replace in a "File Error" notice.
TEST(MainWindowCommands, FileMenuNamesTheFileAndTheReason) {
    test::TempDir dir;
    // A directory under the file's name makes the save fail whatever access rights the test runs
    // with.
    std::filesystem::create_directory(dir / "folder.dat");
    const struct {
        uint16_t id;
        std::string file;
        std::string notice;
    } cases[] = {
#ifdef _WIN32
        {kMenuOpenId, "missing.dat", "Cannot read %s: File not found"},
#else
        {kMenuOpenId, "missing.dat", "Cannot read %s: No such file or directory"},
#endif
        {kMenuSaveSetId, "folder.dat", "Cannot write %s: Is a directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        WindowBench bench("R");
        bench.window.InitDialog();
        bench.prompts.ClearHistory();
        const std::string path = (dir / c.file).string();
        bench.prompts.QueueFile(path);
        bench.window.OnCommand(c.id);
        // Entry 0 is the file dialog and entry 1 the notice, counted from the ClearHistory after
        // the start-up. ASSERT ends the test here, before entry 1 is read from a shorter list.
        ASSERT_EQ(bench.prompts.History().size(), 2u);
        EXPECT_EQ(bench.prompts.History()[1].kind, ScriptedPrompts::Kind::Notice);
        std::string notice = c.notice;
        notice.replace(notice.find("%s"), 2, path);
        EXPECT_EQ(bench.prompts.History()[1].text, notice);
        EXPECT_EQ(bench.prompts.History()[1].caption, "File Error");
    }
    // The failed save must leave the directory in place and put nothing into it, not even a
    // temporary file.
    EXPECT_TRUE(std::filesystem::is_empty(dir / "folder.dat"));
}

// After InitDialog the window's caption ends in "(ver.1.0.17)". The box takes it apart: the name
// without the parenthesis goes into the title after "About", and the version gets its own line as
// "Version 1.0.17".
TEST(MainWindowCommands, AboutShowsTheCaptionsNameAndVersion) {
    WindowBench bench;
    bench.window.InitDialog();
    bench.window.OnCommand(kMenuAboutId);
    EXPECT_EQ(bench.aboutTitles,
              std::vector<std::string>{"About Zelvo Parachute - Remote for Drones Software"});
    EXPECT_EQ(
        bench.aboutTexts,
        std::vector<std::string>{"Zelvo Parachute - Remote for Drones Software\n\nVersion 1.0.17"});
}

TEST(MainWindowClose, ClosesTheLogAndTheDeviceThenQuits) {
    WindowBench bench("R");
    bench.window.InitDialog();
    bench.window.OnKeyUp(kVirtualKeyF8);  // diagnostics on: "debug.log" open
    ASSERT_TRUE(bench.diagnostics.On());
    // The bench creates Diagnostics with a null stream, so a non-null stream here is the log, and
    // null after OnClose shows that the log has been let go.
    ASSERT_NE(bench.diagnostics.Out(), nullptr);
    bench.link.OpenUSBDevice();

    bench.window.OnClose();
    EXPECT_EQ(bench.diagnostics.Out(), nullptr);  // back to the stream it started with
    EXPECT_FALSE(bench.link.DeviceOpen());
    // Counted by the simulated backend, so it also catches a handle that the link has forgotten
    // without closing.
    EXPECT_EQ(bench.hid.OpenHandleCount(), 0u);
    EXPECT_EQ(bench.quitCodes, std::vector<int>{0});
    EXPECT_FALSE(bench.events.IsTimerRunning(kPollTimerId));

    // The window is gone: nothing reaches it any more.
    bench.board->ClearRecords();
    bench.window.OnTimer(kPollTimerId);
    bench.window.OnCommand(kTestSequenceCommand);
    bench.window.OnClose();
    EXPECT_TRUE(bench.board->Reports().empty());
    // The second OnClose must not call quit again; the count stays at the one code from the first
    // close.
    EXPECT_EQ(bench.quitCodes.size(), 1u);
}

}  // namespace
}  // namespace zelvo
