// The window says what it knows: a command with no board to talk to says so instead of asking,
// and settings changed on screen are not lost to Quit without a question.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "devicelink/blocked_board.h"
#include "devicelink/protocol.h"
#include "form/parachute_controls.h"
#include "form/templates.h"
#include "main_window_bench.h"
#include "settings/profile_file_format.h"
#include "simboard/sim_presets.h"
#include "support/two_boards.h"
#include "ui/board_maintenance.h"

namespace zelvo {
namespace {

// The window with the firmware routines behind its maintenance menu, as the program builds it.
struct Bench : test::WindowBench {
    explicit Bench(const std::string& preset = "") : test::WindowBench(preset) {
        UseFirmwareMaintenance();
        window.InitDialog();
        events.TakePostedCommands();
        prompts.ClearHistory();
    }
    // Another lock position, chosen as the user chooses it.
    void EditLockPosition() {
        const int now = Main().GetSelection(kLockPositionChoice);
        Main().SetSelection(kLockPositionChoice, now == 2 ? 3 : 2);
        window.OnCommand(kLockPositionChoice);
    }
    std::string SerialShown() { return Main().GetText(kSerialNumberTextId); }
};

TEST(WindowWithoutBoard, EachBoardCommandSaysNoBoardFoundAndAsksNothing) {
    const uint16_t commands[] = {kSaveSettingsButtonId, kMenuUpdateFirmwareId, kMenuTotalClearId,
                                 kMenuClearBindingId, kMenuRestartDeviceId};
    for (const uint16_t command : commands) {
        SCOPED_TRACE(command);
        Bench bench;
        bench.prompts.SetDefaultAnswer(true);
        bench.window.OnCommand(command);
        ASSERT_EQ(bench.prompts.History().size(), 1u) << bench.prompts.Texts().front();
        const ScriptedPrompts::Asked& said = bench.prompts.History()[0];
        EXPECT_EQ(said.kind, ScriptedPrompts::Kind::Notice);
        EXPECT_EQ(said.text, "No board found");
        EXPECT_EQ(said.caption, kBlockedBoardCaption);
        EXPECT_EQ(bench.Status(), "USB I/O Error");
        EXPECT_TRUE(bench.events.TakePostedCommands().empty());
    }
}

TEST(WindowWithoutBoard, ABoardPluggedInLaterIsFoundByTheCommand) {
    Bench bench;
    sim::Board& board = bench.hid.AddBoard(*sim::FindBoardPreset("R"));
    bench.prompts.QueueAnswer(false);
    bench.window.OnCommand(kMenuTotalClearId);
    ASSERT_EQ(bench.prompts.History().size(), 1u);
    EXPECT_EQ(bench.prompts.History()[0].kind, ScriptedPrompts::Kind::Question);
    EXPECT_EQ(bench.prompts.History()[0].caption, "Total Clear to Device");
    EXPECT_TRUE(board.MemoryReports(MEM_ERASE | 1).empty());
}

// Another board's file may lose the settings on screen: Enter answers No to it, and Yes as ever
// to a file of this board's type.
TEST(OpenFromAnotherBoard, TheOverwriteQuestionNamesBothBoardsAndDefaultsToNo) {
    struct Case {
        const char* filePreset;
        const char* note;
        QuestionDefault enter;
    };
    const Case cases[] = {
        {"U",
         "\n\nThis file was saved from a board of type 'U'; the board attached is of type "
         "'R'.",
         QuestionDefault::No},
        {"R", "", QuestionDefault::Yes},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filePreset);
        Bench bench("R");
        ProfileBank bank = bench.window.Bank();
        const std::vector<uint8_t> file = BuildOneSetProfileFile(
            bank, sim::PresetIdentity(*sim::FindBoardPreset(c.filePreset)), 0, std::nullopt);
        test::WriteFileBytes(bench.dir / "set.dat", file);
        bench.prompts.QueueFile((bench.dir / "set.dat").string());
        bench.prompts.QueueAnswer(false);
        bench.window.OnCommand(kMenuOpenId);
        ASSERT_EQ(bench.prompts.History().size(), 2u);
        EXPECT_EQ(bench.prompts.History()[1].text,
                  std::string("Set#1 on screen will be overwritten\n\nAre you sure?") + c.note);
        EXPECT_EQ(bench.prompts.History()[1].caption, "File->PC");
        EXPECT_EQ(bench.prompts.History()[1].questionDefault, c.enter);
    }
}

// Every status the screen is given from a restart the program asked for until the board is back
// (or the comeback time is over), with "!" for the error colour: the view paints the status line
// at once on each change of its text (in the colour of that moment), so each one shows.
std::vector<std::string> StatusesAfterRestart(Bench& bench, uint32_t forMs) {
    bench.prompts.SetDefaultAnswer(true);
    std::vector<std::string> shown;
    const int token = bench.Main().Subscribe([&bench, &shown](const FormEvent& event) {
        if (event.id == kStatusLineId && event.what == FormChange::Text) {
            shown.push_back(bench.Status() + (bench.Main().HasError(kStatusLineId) ? "!" : ""));
        }
    });
    bench.window.OnCommand(kMenuRestartDeviceId);
    for (uint32_t elapsed = 0; elapsed <= forMs; elapsed += 100) {
        bench.window.OnTimer(kPollTimerId);
        bench.clock.Advance(100);
    }
    bench.Main().Unsubscribe(token);
    return shown;
}

TEST(RequestedRestart, TheStatusLineSaysRestartingUntilTheBoardIsBack) {
    Bench bench("R");
    EXPECT_EQ(StatusesAfterRestart(bench, 2000), (std::vector<std::string>{"Restarting...", "OK"}));
    // A board that does not come back is an error once it has had its time.
    Bench never;
    never.hid.AddBoard(test::NeverBackAfterRestart("R"));
    never.prompts.QueueAnswer(true);
    never.window.OnCommand(kGetSettingsButtonId);
    ASSERT_EQ(never.Status(), "OK");
    EXPECT_EQ(StatusesAfterRestart(never, 7000),
              (std::vector<std::string>{"Restarting...", "USB I/O Error!"}));
    // Without a restart asked for, a board that leaves the bus is an error at once.
    Bench pulled("R");
    pulled.board->Unplug();
    pulled.window.OnTimer(kPollTimerId);
    EXPECT_EQ(pulled.Status(), "USB I/O Error");
}

TEST(UnsavedEdits, QuitAsksAndNoKeepsTheWindow) {
    for (const uint16_t quit : {kMenuExitId, uint16_t{0}}) {
        SCOPED_TRACE(quit);
        Bench bench("R");
        ASSERT_EQ(bench.SerialShown(), "RZV000001001A01");
        bench.EditLockPosition();
        EXPECT_EQ(bench.SerialShown(), "RZV000001001A01 *");
        bench.prompts.QueueAnswer(false);
        quit == 0 ? bench.window.OnClose() : bench.window.OnCommand(quit);
        ASSERT_EQ(bench.prompts.History().size(), 1u);
        const ScriptedPrompts::Asked& asked = bench.prompts.History()[0];
        EXPECT_EQ(asked.kind, ScriptedPrompts::Kind::Question);
        EXPECT_EQ(asked.text, "Settings on screen have not been saved to the board. Quit anyway?");
        EXPECT_EQ(asked.questionDefault, QuestionDefault::No);
        EXPECT_TRUE(bench.quitCodes.empty());
        EXPECT_FALSE(bench.window.Closed());

        bench.prompts.QueueAnswer(true);
        quit == 0 ? bench.window.OnClose() : bench.window.OnCommand(quit);
        EXPECT_EQ(bench.quitCodes, std::vector<int>{0});
    }
}

TEST(UnsavedEdits, ASaveOrAReadMakesTheScreenTheBoardsAgain) {
    Bench bench("R");
    bench.EditLockPosition();
    bench.prompts.QueueAnswer(true);
    bench.window.OnCommand(kSaveSettingsButtonId);
    bench.RunPosted();
    ASSERT_EQ(bench.Status(), "OK");
    EXPECT_EQ(bench.SerialShown(), "RZV000001001A01");

    bench.EditLockPosition();
    EXPECT_EQ(bench.SerialShown(), "RZV000001001A01 *");
    bench.prompts.QueueAnswer(true);
    bench.window.OnCommand(kGetSettingsButtonId);
    EXPECT_EQ(bench.SerialShown(), "RZV000001001A01");

    // Put back as it was, the screen is the board's again.
    const int lock = bench.Main().GetSelection(kLockPositionChoice);
    bench.EditLockPosition();
    bench.Main().SetSelection(kLockPositionChoice, lock);
    bench.window.OnCommand(kLockPositionChoice);
    EXPECT_EQ(bench.SerialShown(), "RZV000001001A01");

    bench.prompts.ClearHistory();
    bench.window.OnClose();
    EXPECT_TRUE(bench.prompts.History().empty());
    EXPECT_EQ(bench.quitCodes, std::vector<int>{0});
}

// The title bar shows the mark too, for a window that is small or behind others; the About box
// keeps the program's name.
TEST(UnsavedEdits, TheTitleBarCarriesTheMark) {
    const std::string title = "Zelvo Parachute - Remote for Drones Software (ver.1.0.17)";
    Bench bench("R");
    EXPECT_EQ(bench.Main().Caption(), title);
    bench.EditLockPosition();
    EXPECT_EQ(bench.Main().Caption(), title + " *");
    bench.window.OnCommand(kMenuAboutId);
    EXPECT_EQ(bench.aboutTitles,
              std::vector<std::string>{"About Zelvo Parachute - Remote for Drones Software"});
    bench.prompts.QueueAnswer(true);
    bench.window.OnCommand(kGetSettingsButtonId);
    EXPECT_EQ(bench.Main().Caption(), title);

    Bench noBoard;
    noBoard.EditLockPosition();
    EXPECT_EQ(noBoard.Main().Caption(), title + " *");
}

TEST(UnsavedEdits, WithoutABoardEditsAreUnsavedToo) {
    Bench bench;
    bench.window.OnClose();
    EXPECT_TRUE(bench.prompts.History().empty());
    EXPECT_EQ(bench.quitCodes, std::vector<int>{0});

    Bench edited;
    edited.EditLockPosition();
    EXPECT_EQ(edited.SerialShown(), "*");
    edited.window.OnClose();
    ASSERT_EQ(edited.prompts.History().size(), 1u);
    EXPECT_TRUE(edited.quitCodes.empty());
}

}  // namespace
}  // namespace zelvo
