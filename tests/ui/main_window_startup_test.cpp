/*
 * Checks how the main window starts, with no board, a readable board and a board that refuses to
 * open, and how the surrounding program start binds and releases the HID services. InitDialog
 * amounts to InitWindow, which fills the forms without touching a board, followed by InitBoard,
 * which reads the board, settles the layout and starts the poll timer; one test records both
 * routes and compares them. The tests deliver poll ticks themselves by calling OnTimer. Ports,
 * trace output and faults that the start-up should meet are set on the bench before it, since the
 * start-up already uses them.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "form/templates.h"
#include "platform/file_names.h"
#include "transfer/settings_transfer.h"
#include "ui/board_poll.h"
#include "ui/interactive_startup.h"
#include "ui/main_window_bench.h"
#include "ui/main_window_setup.h"
#include "ui/message_log_test_support.h"

namespace zelvo {
namespace {

using test::ReadFileBytes;
using test::ReadFileText;
using test::TempDir;
using test::WindowBench;
using test::WriteFileBytes;

// Both test buttons carry the same text, and that text changes with the layout, see ExpectLayout.
constexpr uint16_t kLockTestButton = 16408;
constexpr uint16_t kUnlockTestButton = 16410;

// Copies the bytes unchanged, carriage returns included, which the line-end test depends on. An
// absent resource gives a marker text, so it cannot pass for an empty one.
std::string ResourceText(const Resources& resources, uint16_t id) {
    const auto bytes = resources.Find(id, ResourceType::Text);
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string("<missing>");
}

// Checks the shown and the hidden half of the layout together, so a window that switched only its
// pictures, texts or button captions fails.
void ExpectLayout(Form& window, bool receiver) {
    const char* test = receiver ? "Test on CH0" : "Test on CH2";
    EXPECT_EQ(window.GetText(kLockTestButton), test);
    EXPECT_EQ(window.GetText(kUnlockTestButton), test);
    EXPECT_EQ(window.IsVisible(kReceiverPictureId), receiver);
    EXPECT_EQ(window.IsVisible(kReceiverInstructionsId), receiver);
    EXPECT_EQ(window.IsVisible(kControllerPictureId), !receiver);
    EXPECT_EQ(window.IsVisible(kControllerInstructionsId), !receiver);
}

TEST(MainWindowStartUp, WithoutBoardOpensInReceiverLayoutAndStartsThePoll) {
    WindowBench bench;
    bench.window.InitDialog();
    Form& window = bench.Main();

    EXPECT_EQ(window.Caption(), "Zelvo Parachute - Remote for Drones Software (ver.1.0.17)");
    ExpectLayout(window, true);
    // Nothing answered the read, and no poll has run yet.
    EXPECT_EQ(bench.Status(), kReadingProfilesText);
    EXPECT_TRUE(window.IsChecked(kGetMessagesCheckBoxId));
    EXPECT_TRUE(bench.events.IsTimerRunning(kPollTimerId));
    EXPECT_EQ(bench.events.RequestedPeriod(kPollTimerId), kFastPollPeriodMs);
    // An absent board leads to no firmware update and no notice. Only a board that is present but
    // cannot be opened is reported in a notice, as the next test shows.
    EXPECT_TRUE(bench.events.PostedCommands().empty());
    EXPECT_TRUE(bench.prompts.History().empty());

    // The first tick tells the user that no board answers.
    bench.window.OnTimer(kPollTimerId);
    EXPECT_EQ(bench.Status(), "USB I/O Error");
    EXPECT_TRUE(window.HasError(kStatusLineId));
}

TEST(MainWindowStartUp, ABoardThatCannotBeOpenedIsToldOncePerRun) {
    WindowBench bench("R");
    // The predicate returns true for each attempt, so the board stays plugged in but cannot be
    // opened at start-up or at any later poll.
    bench.board->GetFaults().refuseOpen = [](uint32_t) { return true; };
    bench.window.InitDialog();
    // The status line keeps its own texts; the notice says why and what to do.
    EXPECT_EQ(bench.Status(), kReadingProfilesText);
    ASSERT_EQ(bench.prompts.History().size(), 1u);
    const ScriptedPrompts::Asked& notice = bench.prompts.History()[0];
    EXPECT_EQ(notice.kind, ScriptedPrompts::Kind::Notice);
    EXPECT_EQ(notice.caption, "USB Device");
    EXPECT_EQ(notice.text, BlockedBoardsText(bench.link.BlockedBoards()));
    // The comparison above would accept whatever BlockedBoardsText returns. This one pins the
    // content: device path, ids and the reason for the refusal.
    EXPECT_NE(notice.text.find("sim/hidraw0 (0400:c35c): Permission denied"), std::string::npos);

    for (int tick = 0; tick < 3; ++tick) {
        bench.window.OnTimer(kPollTimerId);
    }
    EXPECT_EQ(bench.Status(), "USB I/O Error");
    // The board is still blocked after three more ticks, so the single notice shows that it is not
    // repeated, and not that its cause has gone.
    EXPECT_FALSE(bench.link.BlockedBoards().empty());
    EXPECT_EQ(bench.prompts.History().size(), 1u);
}

TEST(MainWindowStartUp, ABoardBlockedOnlyLaterIsToldAtTheNextPoll) {
    WindowBench bench;
    bench.window.InitDialog();
    // The board is plugged in after the start-up and refuses to open before the first tick reaches
    // it, so the notice can only come from the poll.
    bench.board = &bench.hid.AddBoard(*sim::FindBoardPreset("U"));
    bench.board->GetFaults().refuseOpen = [](uint32_t) { return true; };
    EXPECT_TRUE(bench.prompts.History().empty());
    bench.window.OnTimer(kPollTimerId);
    ASSERT_EQ(bench.prompts.History().size(), 1u);
    EXPECT_EQ(bench.prompts.History()[0].caption, "USB Device");
}

TEST(MainWindowStartUp, FormsAreSetUpInDegreesWithWiringTextsAndLeds) {
    WindowBench bench;
    bench.window.InitDialog();
    Form& window = bench.Main();

    EXPECT_EQ(bench.window.Bank().slots[0][kSlotServoUnitFlag], kServoUnitDegrees);
    EXPECT_TRUE(window.IsMenuItemChecked(kMenuDegreesId));
    EXPECT_FALSE(window.IsMenuItemChecked(kMenuMillisecondsId));
    // The two bytes at the end are the degree sign in UTF-8. If the list had no entry 1, value_or
    // would give an empty text and the check would fail in the normal way.
    EXPECT_EQ(window.ItemText(50968, 1).value_or(""), "-140\xC2\xB0");

    EXPECT_EQ(window.GetText(kReceiverInstructionsId),
              ResourceText(bench.resources, kReceiverInstructionsResource));
    EXPECT_EQ(window.GetText(kControllerInstructionsId),
              ResourceText(bench.resources, kControllerInstructionsResource));

    EXPECT_EQ(window.Find(kSerialNumberTextId)->toolTip, "Serial number of the Device");
    EXPECT_EQ(window.Find(kLockTestButton)->toolTip, "Apply chosen value to servo (hardware test)");
    // The pages of the other sets have to exist right after the start-up, but stay hidden.
    // ASSERT_NE keeps a missing page from being dereferenced on the next line.
    for (int set = 1; set < SetPages::kSetCount; ++set) {
        ASSERT_NE(bench.window.Pages().Page(set), nullptr) << set;
        EXPECT_FALSE(bench.window.Pages().Page(set)->IsShown());
    }
    // Set indexes start at 0, so Page(6) belongs to set 7. Its first three LED pictures are red
    // and the fourth is green.
    const Form& set7 = *bench.window.Pages().Page(6);
    for (uint16_t led : {kLedPictureIds[0], kLedPictureIds[1], kLedPictureIds[2]}) {
        EXPECT_EQ(set7.Find(led)->pictureId, kRedLedBitmap) << led;
    }
    EXPECT_EQ(set7.Find(kLedPictureIds[3])->pictureId, kGreenLedBitmap);
}

TEST(MainWindowStartUp, WiringTextsKeepTheirExactLineEnds) {
    EmbeddedResources resources;
    const std::string receiver = ResourceText(resources, kReceiverInstructionsResource);
    const std::string controller = ResourceText(resources, kControllerInstructionsResource);
    EXPECT_TRUE(receiver.starts_with("CONNECTIONS:\r\n\r\nConnect Servo of the Parachute Kit"));
    EXPECT_TRUE(receiver.ends_with("get best radio range\r\n\r\n"));
    EXPECT_TRUE(controller.starts_with("CONNECTIONS:\r\n\r\nConnect 433 MHz radio receiver"));
    EXPECT_TRUE(controller.ends_with("loss of aircraft."));
    // A blank ends the controller's first paragraph; no bare line feed anywhere.
    EXPECT_NE(controller.find("(optional). \r\n"), std::string::npos);
    for (const std::string* text : {&receiver, &controller}) {
        for (size_t i = 0; i < text->size(); ++i) {
            if ((*text)[i] == '\n') {
                // Each line feed needs a carriage return right before it. The test for i > 0 comes
                // first so that a text starting with a line feed fails without reading before its
                // beginning.
                ASSERT_TRUE(i > 0 && (*text)[i - 1] == '\r') << i;
            }
        }
        // Strictly less, because InstructionText keeps at most kInstructionBufferBytes - 1
        // characters; a longer text would lose its end in the window.
        EXPECT_LT(text->size(), kInstructionBufferBytes);
    }
}

// The receiver field is the layout expected after the read: true for the receiver's pictures and
// texts, false for the controller's.
struct BoardLayoutCase {
    const char* preset;
    bool receiver;
};

class MainWindowStartUpWithBoard : public testing::TestWithParam<BoardLayoutCase> {};

TEST_P(MainWindowStartUpWithBoard, ReadsTheBoardAndShowsItsLayout) {
    WindowBench bench(GetParam().preset);
    bench.window.InitDialog();
    ExpectLayout(bench.Main(), GetParam().receiver);
    EXPECT_EQ(bench.Status(), "OK");
    EXPECT_EQ(bench.Main().GetText(kSerialNumberTextId), bench.board->Preset().serial);
    EXPECT_TRUE(bench.prompts.History().empty());  // read without a question
    // The settings read reached the board.
    EXPECT_FALSE(bench.board->MemoryReports(0xD0).empty());
    EXPECT_TRUE(bench.events.IsTimerRunning(kPollTimerId));
}

// The window starts in the receiver layout, so "R" and "C" have to switch it while "U" and "B"
// keep it. The preset also becomes the end of the test's name, so it must be unique, not empty,
// and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Boards, MainWindowStartUpWithBoard,
                         testing::Values(BoardLayoutCase{"R", false}, BoardLayoutCase{"C", false},
                                         BoardLayoutCase{"U", true}, BoardLayoutCase{"B", true}),
                         [](const auto& info) { return std::string(info.param.preset); });

TEST(MainWindowStartUp, OlderBoardFirmwareQueuesTheUpdateAfterTheRead) {
    // Family U boards leave the factory with older firmware than the program carries.
    WindowBench bench("U");
    bench.window.InitDialog();
    EXPECT_EQ(bench.events.PostedCommands(), std::vector<uint32_t>{kMenuUpdateFirmwareId});
    // The update is only posted during InitDialog. It runs when RunPosted takes the command from
    // the event loop and hands it to OnCommand, by which time the start-up has finished.
    EXPECT_TRUE(bench.actions.empty());
    bench.RunPosted();
    EXPECT_EQ(bench.actions, std::vector<std::string>{"firmwareUpdate"});
}

TEST(MainWindowStartUp, PictureViewerLookupIsTracedOnlyWithDiagnosticsAndAViewer) {
    struct Case {
        bool diagnosticsOn;
        bool viewer;
        bool traced;
    };
    for (const Case& c :
         {Case{true, true, true}, Case{true, false, false}, Case{false, true, false}}) {
        WindowBench bench;
        test::RecordingPictureViewer viewer;
        // SetPorts is given a complete set of ports, so the bench's own ports are the starting
        // point; otherwise the recorders for About and quit would be lost.
        MainWindowPorts ports = bench.Ports();
        ports.pictureViewer = c.viewer ? &viewer : nullptr;
        bench.window.SetPorts(ports);
        bench.diagnostics.SetDebugLevel(c.diagnosticsOn ? 1 : 0);
        bench.diagnostics.AdoptOutput(OpenFile(bench.dir / "trace.txt", "wb"));
        bench.window.InitDialog();
        // Closing the output first makes sure that buffered trace text is in the file before it is
        // read back.
        bench.diagnostics.CloseOutput();
        const std::string trace = ReadFileText(bench.dir / "trace.txt");
        const size_t init = trace.find("init_jpeg1: ");
        const size_t show = trace.find("showjpg1: ");
        EXPECT_EQ(init != std::string::npos, c.traced) << trace;
        EXPECT_EQ(show != std::string::npos, c.traced) << trace;
        // In the untraced cases both positions are npos, so their order is compared only when both
        // lines were found.
        if (c.traced) {
            EXPECT_LT(init, show);
        }
    }
}

TEST(MainWindowStartUp, TheWindowPartTalksToNoBoardAndShowsTheReceiverLayoutReadingProfiles) {
    // A controller board: the read turns the window to the other layout, the window part leaves
    // the template's.
    WindowBench bench("R");
    bench.window.InitWindow();
    Form& window = bench.Main();
    EXPECT_EQ(window.Caption(), "Zelvo Parachute - Remote for Drones Software (ver.1.0.17)");
    ExpectLayout(window, true);
    EXPECT_EQ(bench.Status(), kReadingProfilesText);
    EXPECT_EQ(window.GetText(kReceiverInstructionsId),
              ResourceText(bench.resources, kReceiverInstructionsResource));
    EXPECT_TRUE(bench.board->Reports().empty());
    EXPECT_TRUE(bench.board->StringReads().empty());
    EXPECT_FALSE(bench.events.IsTimerRunning(kPollTimerId));

    // Until the board part has run, what reaches the window is dropped, as during the start-up's
    // read.
    bench.window.OnCommand(kSaveSettingsButtonId);
    bench.window.OnCommand(kMenuTotalClearId);
    bench.window.OnTimer(kPollTimerId);
    bench.window.OnKeyUp(kVirtualKeyF12);
    bench.window.OnClose();
    EXPECT_TRUE(bench.board->Reports().empty());
    EXPECT_TRUE(bench.prompts.History().empty());
    // Even a close is dropped between the two parts: the window stays open and no quit code is
    // recorded. The OnClose at the end of the test is the first that counts.
    EXPECT_FALSE(bench.window.Closed());
    EXPECT_TRUE(bench.quitCodes.empty());

    // The board part reads the "R" board, which turns the layout to the controller's, starts the
    // poll timer and lets commands through from here on.
    bench.window.InitBoard();
    ExpectLayout(window, false);
    EXPECT_EQ(bench.Status(), "OK");
    EXPECT_TRUE(bench.events.IsTimerRunning(kPollTimerId));
    // Now the window takes its commands.
    bench.window.OnClose();
    EXPECT_TRUE(bench.window.Closed());
    EXPECT_EQ(bench.quitCodes, std::vector<int>{0});
}

// What the outside sees of a start-up: every report and string read the board received, with
// its time on the virtual clock, the questions and notices, the posted commands and the trace.
struct StartUpRecord {
    std::vector<std::pair<uint32_t, std::vector<uint8_t>>> reports;
    std::vector<std::pair<uint32_t, uint32_t>> stringReads;
    std::vector<std::string> asked;
    std::vector<uint32_t> posted;
    std::string trace;
    bool operator==(const StartUpRecord&) const = default;
};

// refuseOpen may be true only together with a preset that names a board; with an empty preset the
// bench has no board on which to set the fault.
struct StartUpCase {
    const char* preset;  // empty: no board
    bool refuseOpen;
};

// Runs one start-up on a bench of its own and returns copies of what it caused, because the bench
// is gone on return. The virtual clock begins at the same value in each bench, so the times of two
// records can be compared directly.
StartUpRecord RecordStartUp(const StartUpCase& c,
                            const std::function<void(MainWindowLogic&)>& startUp) {
    WindowBench bench(c.preset);
    if (c.refuseOpen) {
        bench.board->GetFaults().refuseOpen = [](uint32_t) { return true; };
    }
    // With a picture viewer, whose lookup the start-up traces.
    test::RecordingPictureViewer viewer;
    MainWindowPorts ports = bench.Ports();
    ports.pictureViewer = &viewer;
    bench.window.SetPorts(ports);
    bench.diagnostics.SetDebugLevel(1);
    bench.diagnostics.AdoptOutput(OpenFile(bench.dir / "trace.txt", "wb"));
    startUp(bench.window);
    bench.diagnostics.CloseOutput();

    StartUpRecord record;
    // Without a board the lists of reports and string reads stay empty, while prompts, posted
    // commands and trace are still recorded.
    if (bench.board != nullptr) {
        for (const sim::ReportRecord& report : bench.board->Reports()) {
            record.reports.emplace_back(report.atMs, report.bytes);
        }
        for (const sim::StringReadRecord& read : bench.board->StringReads()) {
            record.stringReads.emplace_back(read.atMs, read.index);
        }
    }
    for (const ScriptedPrompts::Asked& asked : bench.prompts.History()) {
        record.asked.push_back(asked.caption + ": " + asked.text);
    }
    record.posted = bench.events.PostedCommands();
    record.trace = ReadFileText(bench.dir / "trace.txt");
    return record;
}

TEST(MainWindowStartUp, WindowPartThenBoardPartIsTheStartUpOfInitDialog) {
    // The rows cover different paths: "U" queues a firmware update, "R" changes the layout, the
    // blocked "B" raises a notice, and the empty preset has no board at all.
    const StartUpCase cases[] = {{"U", false}, {"R", false}, {"B", true}, {"", false}};
    for (const StartUpCase& c : cases) {
        SCOPED_TRACE(c.preset);
        const StartUpRecord whole =
            RecordStartUp(c, [](MainWindowLogic& window) { window.InitDialog(); });
        const StartUpRecord split = RecordStartUp(c, [](MainWindowLogic& window) {
            window.InitWindow();
            window.InitBoard();
        });
        // Two empty records would also be equal. This check and the next one make sure that the
        // start-up left something to compare; a blocked or absent board is left out of the next
        // one because no report can reach it.
        EXPECT_FALSE(whole.trace.empty());
        if (*c.preset != 0 && !c.refuseOpen) {
            EXPECT_FALSE(whole.reports.empty());
        }
        // The fields are compared one at a time so that a failure shows which part of the start-up
        // differs.
        EXPECT_EQ(split.reports, whole.reports);
        EXPECT_EQ(split.stringReads, whole.stringReads);
        EXPECT_EQ(split.asked, whole.asked);
        EXPECT_EQ(split.posted, whole.posted);
        EXPECT_EQ(split.trace, whole.trace);
    }
}

TEST(MainWindowCaption, VersionGoesIntoTheTemplateCaption) {
    // The three %d take 1, 0 and 17 in that order.
    EXPECT_EQ(FormatWindowCaption("Tool (ver.%d.%d.%d)"), "Tool (ver.1.0.17)");
    EXPECT_EQ(FormatWindowCaption("Without a format"), "Without a format");
    // A doubled percent sign becomes a single one, the first %d takes the 1, and %s is left as it
    // is because only numbers are filled in.
    EXPECT_EQ(FormatWindowCaption("100%% sure %d %s"), "100% sure 1 %s");
    const std::string longCaption = std::string(120, 'x') + "%d";
    // Filled in, the caption would have 121 characters: 120 times x and the 1. It is cut to 99, so
    // the number at the end is lost.
    EXPECT_EQ(FormatWindowCaption(longCaption), std::string(99, 'x'));
}

TEST(MainWindowInstructions, TextStopsAtTheBufferAndAtAZero) {
    MemoryResources resources;
    // 5000 bytes have to be more than the buffer holds, or the cut checked below would not show.
    resources.Add(1, ResourceType::Text, std::vector<uint8_t>(5000, 'a'));
    resources.Add(2, ResourceType::Text, {'a', 'b', 0, 'c'});
    EXPECT_EQ(InstructionText(resources, 1), std::string(kInstructionBufferBytes - 1, 'a'));
    EXPECT_EQ(InstructionText(resources, 2), "ab");
    // Resource 3 was not added; a missing text gives an empty string, not an error.
    EXPECT_EQ(InstructionText(resources, 3), "");
}

// Surroundings for RunInteractive without a main window: a callback takes the window's place and
// notes its call in steps.
struct StartBench {
    TempDir dir;
    VirtualClock clock;
    sim::SimHidBackend hid{clock};
    Diagnostics diagnostics{nullptr};
    DeviceLink link{hid, clock, diagnostics};
    ScriptedPrompts prompts;
    std::vector<std::string> steps;

    int Run() {
        InteractiveStart start{
            diagnostics, hid, link, prompts, dir.Path(), dir / "program", [this] {
                // The binding has to be noted while the callback runs, because RunInteractive
                // releases the HID services before it returns.
                steps.push_back(hid.IsBound() ? "window, bound" : "window, unbound");
                // A recognizable exit code, so the test can see that RunInteractive passes on the
                // window's result.
                return 7;
            }};
        return RunInteractive(start);
    }
};

TEST(InteractiveStartUp, BindsTheHidServicesRunsTheWindowAndReleasesThem) {
    StartBench bench;
    // The three files have to exist before Run, since the start-up looks at the directory only
    // while it runs. With debug.cmd present, diagnostics are on afterwards and debug.log has been
    // created.
    WriteFileBytes(bench.dir / "debug.cmd", {});
    WriteFileBytes(bench.dir / "program", {1});
    WriteFileBytes(bench.dir / "build.dat", {});
    EXPECT_EQ(bench.Run(), 7);
    EXPECT_EQ(bench.steps, std::vector<std::string>{"window, bound"});
    EXPECT_FALSE(bench.hid.IsBound());
    EXPECT_TRUE(bench.diagnostics.On());
    EXPECT_TRUE(std::filesystem::exists(bench.dir / "debug.log"));
    // build.dat was written empty above, so its 12 bytes come from the start-up.
    EXPECT_EQ(ReadFileBytes(bench.dir / "build.dat").size(), 12u);
    EXPECT_TRUE(bench.prompts.History().empty());
}

TEST(InteractiveStartUp, UnboundHidServicesEndTheProgramAfterTheFatalMessage) {
    StartBench bench;
    bench.hid.SetBindFails(true);
    EXPECT_EQ(bench.Run(), kBindFailedExitCode);
    // The window callback must not run when binding fails: Run returns kBindFailedExitCode instead
    // of the callback's 7, and the notice is the only prompt.
    EXPECT_TRUE(bench.steps.empty());
    ASSERT_EQ(bench.prompts.History().size(), 1u);
    EXPECT_EQ(bench.prompts.History()[0].kind, ScriptedPrompts::Kind::Notice);
    EXPECT_EQ(bench.prompts.History()[0].text,
              "Unable to open system DLL's:\nsetupapi.dll or hid.dll");
    EXPECT_EQ(bench.prompts.History()[0].caption, "DLL Fatal Error");
}

}  // namespace
}  // namespace zelvo
