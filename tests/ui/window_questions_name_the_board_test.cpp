// With several boards attached, the questions of the commands that change a board name the board
// they are about; with one board they read as they always did.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backup/board_backup.h"
#include "form/templates.h"
#include "platform/clock.h"
#include "platform/diagnostics.h"
#include "platform/embedded_resources.h"
#include "platform/event_loop.h"
#include "platform/prompts.h"
#include "simboard/sim_hid_backend.h"
#include "simboard/sim_presets.h"
#include "support/temp_dir.h"
#include "support/two_boards.h"
#include "ui/board_maintenance.h"
#include "ui/main_window_logic.h"

namespace zelvo {
namespace {

constexpr const char* kUBoardLine = "Board 'U' UZV0000010011A";
constexpr const char* kRBoardLine = "Board 'R' RZV000001001A01";

// The window with its firmware maintenance and backups over the boards of `presets`, every
// question answered No unless answers are queued.
struct BoardsOnTheDesk {
    explicit BoardsOnTheDesk(const std::vector<std::string>& presets) {
        for (const std::string& preset : presets) {
            boards.push_back(&hid.AddBoard(*sim::FindBoardPreset(preset)));
        }
        link.LoadDll();
        BackupSettings settings;
        settings.folder = dir / "backups";
        settings.programVersion = "test";
        settings.now = [this] {
            return std::chrono::sys_days{std::chrono::year{2026} / 12 / 16} +
                   std::chrono::seconds{seconds++};
        };
        services = std::make_unique<MainWindowServices>(MainWindowServices{
            link, prompts, events, resources, diagnostics, clock, dir.Path(), settings});
        window = std::make_unique<MainWindowLogic>(*services);
        window->SetMaintenance(FirmwareMaintenance(*window, *services, FirmwareUpdateSetup{}));
        window->InitDialog();
        // The update offered at start is asked like the menu's.
        RunPosted();
    }
    void RunPosted() {
        for (uint32_t id : events.TakePostedCommands()) {
            window->OnCommand(static_cast<uint16_t>(id));
        }
    }
    // The first Yes/No question the command asks.
    std::optional<ScriptedPrompts::Asked> QuestionOf(uint16_t command) {
        prompts.ClearHistory();
        window->OnCommand(command);
        RunPosted();
        for (const ScriptedPrompts::Asked& asked : prompts.History()) {
            if (asked.kind == ScriptedPrompts::Kind::Question) {
                return asked;
            }
        }
        return std::nullopt;
    }

    test::TempDir dir;
    int seconds = 0;
    VirtualClock clock{1000};
    sim::SimHidBackend hid{clock};
    std::vector<sim::Board*> boards;
    Diagnostics diagnostics{nullptr};
    RecordingEventLoop events;
    DeviceLink link{hid, clock, diagnostics, &events};
    ScriptedPrompts prompts;
    EmbeddedResources resources;
    std::unique_ptr<MainWindowServices> services;
    std::unique_ptr<MainWindowLogic> window;
};

struct Command {
    const char* name;
    uint16_t id;
};
constexpr Command kBoardChangingCommands[] = {
    {"Save", kSaveSettingsButtonId},
    {"Total Clear", kMenuTotalClearId},
    {"Update Firmware", kMenuUpdateFirmwareId},
    {"Clear Binding", kMenuClearBindingId},
};

TEST(WindowQuestionsNameTheBoard, AmongTwoBoardsEachQuestionStartsWithTheBoardsTypeAndSerial) {
    BoardsOnTheDesk one({"U"});
    BoardsOnTheDesk two({"U", "R"});
    const std::vector<std::vector<uint8_t>> uMemory = test::WholeMemory(*two.boards[0]);
    const std::vector<std::vector<uint8_t>> rMemory = test::WholeMemory(*two.boards[1]);
    for (const Command& command : kBoardChangingCommands) {
        SCOPED_TRACE(command.name);
        const std::optional<ScriptedPrompts::Asked> alone = one.QuestionOf(command.id);
        const std::optional<ScriptedPrompts::Asked> among = two.QuestionOf(command.id);
        ASSERT_TRUE(alone && among);
        // One board: the question as it always read.
        EXPECT_EQ(alone->text.find("Board '"), std::string::npos) << alone->text;
        // Two: the same question, the board's line first; caption and default stay.
        EXPECT_EQ(among->text, std::string(kUBoardLine) + "\n\n" + alone->text);
        EXPECT_EQ(among->caption, alone->caption);
        EXPECT_EQ(among->questionDefault, alone->questionDefault);
    }
    // Every question declined: neither board was touched.
    EXPECT_EQ(test::WholeMemory(*two.boards[0]), uMemory);
    EXPECT_EQ(test::WholeMemory(*two.boards[1]), rMemory);

    // Restore Backup: a save makes the backup, and the question to write it back names the board.
    for (BoardsOnTheDesk* desk : {&one, &two}) {
        desk->prompts.QueueAnswer(true);
        desk->window->OnCommand(kSaveSettingsButtonId);
        ASSERT_EQ(desk->window->MainWindow().GetText(kStatusLineId), "OK");
        desk->prompts.QueueChoice(0);
    }
    const std::optional<ScriptedPrompts::Asked> alone = one.QuestionOf(kMenuRestoreBackupId);
    const std::optional<ScriptedPrompts::Asked> among = two.QuestionOf(kMenuRestoreBackupId);
    ASSERT_TRUE(alone && among);
    EXPECT_EQ(alone->text.find("Board '"), std::string::npos) << alone->text;
    EXPECT_EQ(among->text.rfind(std::string(kUBoardLine) + "\n\n", 0), 0u) << among->text;
    // A question outside the commands that change the board is left as it is.
    two.window->Bank().slots[0][24] = 141;
    two.prompts.ClearHistory();
    two.window->OnClose();
    ASSERT_FALSE(two.prompts.History().empty());
    EXPECT_EQ(two.prompts.History().back().text, kUnsavedQuitText);
}

TEST(WindowQuestionsNameTheBoard, AfterChoosingTheOtherBoardTheQuestionsNameIt) {
    BoardsOnTheDesk two({"U", "R"});
    two.prompts.QueueChoice(1);
    two.window->OnCommand(kMenuChooseBoardId);
    two.RunPosted();
    ASSERT_EQ(two.link.Identity().BoardType(), 'R');
    for (const Command& command : kBoardChangingCommands) {
        SCOPED_TRACE(command.name);
        if (command.id == kMenuClearBindingId) {
            // An 'R' board keeps no binding: nothing is asked (binding_clear_test).
            continue;
        }
        const std::optional<ScriptedPrompts::Asked> asked = two.QuestionOf(command.id);
        ASSERT_TRUE(asked);
        EXPECT_EQ(asked->text.rfind(std::string(kRBoardLine) + "\n\n", 0), 0u) << asked->text;
    }
    // With the 'U' board gone, the 'R' board is the only one: its questions read as alone.
    two.boards[0]->Unplug();
    const std::optional<ScriptedPrompts::Asked> asked = two.QuestionOf(kSaveSettingsButtonId);
    ASSERT_TRUE(asked);
    EXPECT_EQ(asked->text.find("Board '"), std::string::npos) << asked->text;
}

}  // namespace
}  // namespace zelvo
