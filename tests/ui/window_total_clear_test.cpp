// What the window offers once a Total Clear is over, found on the simulated board itself: the
// firmware update where the board cannot take settings (or start) without it, else the settings
// chosen again; a closing message either way.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "firmware/firmware_update_command.h"
#include "form/parachute_controls.h"
#include "main_window_bench.h"
#include "ui/board_maintenance.h"
#include "ui/total_clear_end.h"

namespace zelvo {
namespace {

constexpr const char* kFirmwareCaption = "Firmware Upgrade";

// The window with the firmware routines behind its maintenance menu. With `updateAtStart` the
// update the start-up offers for the preset's older firmware is taken, so that the board runs the
// program's image before the clear.
struct ClearBench : test::WindowBench {
    ClearBench(const std::string& preset, bool updateAtStart, bool loaderWaits = false)
        : test::WindowBench(preset) {
        UseFirmwareMaintenance();
        if (loaderWaits) {
            // An earlier update that failed left the board in its loader.
            board->GetBootloader().RestoreVerdict({.runs = false, .changed = false});
        }
        window.InitDialog();
        if (updateAtStart) {
            prompts.QueueAnswer(true);
            RunPosted();
            EXPECT_EQ(Status(), "OK");
            EXPECT_TRUE(board->GetBootloader().ApplicationRuns());
        }
        events.TakePostedCommands();
        prompts.ClearHistory();
    }
    // The board's settings area as its flash holds it.
    std::vector<uint8_t> Area() const {
        const sim::MemoryMap& map = board->GetMemory().Map();
        return board->GetMemory().ReadFlash(map.settingsAddress, map.settingsSize);
    }
    // No second offer of the update waits in the queue (the poll's restart after an update does).
    bool UpdatePosted() {
        const std::vector<uint32_t> posted = events.TakePostedCommands();
        return std::find(posted.begin(), posted.end(), kMenuUpdateFirmwareId) != posted.end();
    }
    bool AreaErased() const {
        const std::vector<uint8_t> area = Area();
        return area == std::vector<uint8_t>(area.size(), 0xFF);
    }
    // Another lock position saved to the board: the save's status.
    std::string SaveEditedSettings() {
        const int now = Main().GetSelection(kLockPositionChoice);
        Main().SetSelection(kLockPositionChoice, now == 2 ? 3 : 2);
        window.OnCommand(kLockPositionChoice);
        prompts.QueueAnswer(true);
        window.OnCommand(kSaveSettingsButtonId);
        return Status();
    }
};

// On an 'R' board that already runs the program's image (where the update used to say
// "already runs this firmware"), the clear takes the chain the firmware keeps; the window offers
// the update as what the board needs, and afterwards the board takes settings again.
TEST(WindowTotalClear, OnAnRBoardTheUpdateItNeedsIsOfferedWithYesAndMendsIt) {
    ClearBench bench("R", true);
    bench.prompts.QueueAnswer(true);  // the clear
    bench.prompts.QueueAnswer(true);  // the update
    bench.window.OnCommand(kMenuTotalClearId);
    const std::vector<ScriptedPrompts::Asked>& asked = bench.prompts.History();
    ASSERT_EQ(asked.size(), 3u) << bench.prompts.Texts().back();
    EXPECT_EQ(asked[0].caption, kTotalClearQuestionCaption);
    EXPECT_NE(asked[0].text.find("firmware must then be updated"), std::string::npos)
        << asked[0].text;
    EXPECT_EQ(asked[0].questionDefault, QuestionDefault::No);

    EXPECT_EQ(asked[1].caption, kFirmwareCaption);
    EXPECT_EQ(asked[1].text.rfind(kTotalClearNeedsUpdateQuestion, 0), 0u) << asked[1].text;
    EXPECT_EQ(asked[1].text.find(kAlreadyCurrentText), std::string::npos) << asked[1].text;
    EXPECT_EQ(asked[1].questionDefault, QuestionDefault::Yes);

    EXPECT_EQ(asked[2].kind, ScriptedPrompts::Kind::Notice);
    EXPECT_EQ(asked[2].caption, kTotalClearCaption);
    EXPECT_EQ(asked[2].text, kTotalClearUpdatedText);
    EXPECT_FALSE(bench.UpdatePosted());
    EXPECT_EQ(bench.Status(), "OK");

    // The board holds a chain again (its first block is the head, tag 1) and takes a save.
    ASSERT_FALSE(bench.AreaErased());
    EXPECT_EQ(bench.Area()[0], 1);
    EXPECT_EQ(bench.Area()[1], 0);
    bench.prompts.ClearHistory();
    EXPECT_EQ(bench.SaveEditedSettings(), "OK");
    ASSERT_EQ(bench.prompts.History().size(), 1u) << bench.prompts.Texts().back();
}

// The offer declined: the board stays erased, and the closing message names the way to the update.
TEST(WindowTotalClear, AnUpdateDeclinedLeavesTheWayToItInTheClosingMessage) {
    ClearBench bench("R", true);
    bench.prompts.QueueAnswer(true);
    bench.prompts.QueueAnswer(false);
    bench.window.OnCommand(kMenuTotalClearId);
    const std::vector<ScriptedPrompts::Asked>& asked = bench.prompts.History();
    ASSERT_EQ(asked.size(), 3u);
    EXPECT_EQ(asked[1].caption, kFirmwareCaption);
    EXPECT_EQ(asked[2].kind, ScriptedPrompts::Kind::Notice);
    EXPECT_EQ(asked[2].text, TotalClearUpdateLaterText());
    EXPECT_NE(asked[2].text.find("choose Tools > Update Firmware, then"), std::string::npos);
    EXPECT_NE(asked[2].text.find("Tools > Update Firmware"), std::string::npos);
    EXPECT_TRUE(bench.AreaErased());
    EXPECT_FALSE(bench.UpdatePosted());
}

// A 'U' board keeps nothing of its firmware's in the area: the question speaks of its profiles
// only, nothing but the settings is asked for afterwards, and a save works at once. Its older
// firmware is offered as after every read, behind the closing message.
TEST(WindowTotalClear, OnAUBoardTheProfilesAreChosenAgainAndASaveWorks) {
    ClearBench bench("U", false);
    bench.prompts.QueueAnswer(true);
    bench.window.OnCommand(kMenuTotalClearId);
    const std::vector<ScriptedPrompts::Asked>& asked = bench.prompts.History();
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0].text.find("firmware"), std::string::npos) << asked[0].text;
    EXPECT_NE(asked[0].text.find("choose all profile settings again"), std::string::npos)
        << asked[0].text;
    EXPECT_EQ(asked[1].kind, ScriptedPrompts::Kind::Notice);
    EXPECT_EQ(asked[1].caption, kTotalClearCaption);
    EXPECT_EQ(asked[1].text, kTotalClearDoneText);
    EXPECT_TRUE(bench.AreaErased());
    EXPECT_EQ(bench.events.TakePostedCommands(), std::vector<uint32_t>{kMenuUpdateFirmwareId});

    bench.prompts.ClearHistory();
    EXPECT_EQ(bench.SaveEditedSettings(), "OK");
    EXPECT_FALSE(bench.AreaErased());
}

// A board whose loader waits for an application needs the update whatever the clear did: the
// update's own question for such a board (Yes the default) follows the clear, and afterwards the
// loader starts the application again.
TEST(WindowTotalClear, ABoardWhoseLoaderWaitsIsOfferedTheUpdate) {
    ClearBench bench("R", false, true);
    ASSERT_FALSE(bench.board->GetBootloader().ApplicationRuns());
    bench.prompts.QueueAnswer(true);
    bench.prompts.QueueAnswer(true);
    bench.window.OnCommand(kMenuTotalClearId);
    const std::vector<ScriptedPrompts::Asked>& asked = bench.prompts.History();
    ASSERT_EQ(asked.size(), 3u) << bench.prompts.Texts().back();
    EXPECT_EQ(asked[1].caption, kFirmwareCaption);
    EXPECT_EQ(asked[1].text.rfind(kUnfinishedUpdateQuestion, 0), 0u) << asked[1].text;
    EXPECT_EQ(asked[1].questionDefault, QuestionDefault::Yes);
    EXPECT_EQ(asked[2].text, kTotalClearUpdatedText);
    EXPECT_TRUE(bench.board->GetBootloader().ApplicationRuns());
    EXPECT_FALSE(bench.UpdatePosted());
}

}  // namespace
}  // namespace zelvo
