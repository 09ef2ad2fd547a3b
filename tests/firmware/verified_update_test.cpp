#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "firmware/board_family.h"
#include "firmware/board_version.h"
#include "firmware/firmware_update_command.h"
#include "firmware/markers.h"
#include "firmware/sample_images.h"
#include "firmware/upgrade_dispatchers.h"
#include "firmware/upload_engine.h"
#include "firmware/upload_layout.h"
#include "firmware/version_block.h"
#include "form/templates.h"
#include "settings/profile_bank.h"
#include "settings/recording_controls.h"
#include "transfer/settings_transfer.h"
#include "upgrade_test_support.h"

namespace zelvo {
namespace {

using Kind = ScriptedPrompts::Kind;
using test::UpgradeRig;

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// The message box of a failed update; empty when there was none.
std::string FailureMessage(const UpgradeRig& rig) {
    for (const ScriptedPrompts::Asked& asked : rig.prompts.History()) {
        if (asked.kind == Kind::Notice && asked.caption == "Firmware Upgrade") {
            return asked.text;
        }
    }
    return "";
}

// Whether the board runs the image the update sent once it next starts: its loader starts the
// application, and the application is the image's (the version block where the board keeps it,
// or, on family L, the uploaded part as the image holds it).
bool RunsTheImage(UpgradeRig& rig) {
    sim::Bootloader& loader = rig.board.GetBootloader();
    loader.Restarted(rig.board.GetMemory());
    if (!loader.ApplicationRuns()) {
        return false;
    }
    const BoardIdentity& board = rig.link.Identity();
    const std::optional<FirmwareImage> image = LoadUploadImage(rig.context, board);
    const ApplicationLayout layout = ApplicationLayoutFor(board);
    const std::optional<ApplicationPlan> plan =
        image ? PlanApplicationUpload(layout, *image) : std::nullopt;
    if (!plan) {
        return false;
    }
    if (const std::optional<uint32_t> address = BoardVersionAddress(BoardFamilyOf(board))) {
        const std::optional<VersionBlock> expected = FindVersionBlock(image->Content());
        const std::optional<VersionBlock> found =
            FindVersionBlock(rig.Flash(*address, kBoardVersionReadBytes));
        return expected && found && found->versionWord == expected->versionWord &&
               found->build == expected->build;
    }
    const std::vector<uint8_t> flash =
        rig.Flash(plan->firstAddress, static_cast<uint32_t>(plan->byteCount));
    return std::equal(flash.begin(), flash.end(),
                      image->bytes.begin() + static_cast<std::ptrdiff_t>(plan->alignedStart));
}

// A board of each family with its settings (and the checksum block among them) in place.
UpgradeRig& Prepared(UpgradeRig& rig) {
    if (BoardFamilyOf(rig.link.Identity()) == BoardFamily::L) {
        const uint32_t settings = rig.board.GetMemory().Map().settingsAddress;
        EXPECT_TRUE(rig.board.GetMemory().PokeFlash(settings, test::Chain({{1, 1}, {2, 0}})));
    }
    rig.prompts.SetDefaultAnswer(true);
    return rig;
}

class VerifiedUpdate : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!EmbeddedFirmwareIsSample()) {
            GTEST_SKIP() << "the expectations follow the sample images";
        }
    }
};

TEST_F(VerifiedUpdate, OkOnlyWhenTheBoardRunsTheImageAfterwards) {
    struct Fault {
        const char* name;
        std::function<void(sim::Faults&)> arm;
        // What the message says the board is doing.
        const char* state;
    };
    const Fault faults[] = {
        {"none", [](sim::Faults&) {}, ""},
        // The third piece holds part of the version block on every family.
        {"dropped write piece", [](sim::Faults& f) { f.droppedWriteReport = 3; },
         "Run Tools > Update Firmware again"},
        {"refused commit", [](sim::Faults& f) { f.refusedCommits = 1; },
         "The new firmware was not written to the board completely."},
        // Gone half-way, the board cannot be told to leave update mode.
        {"unplugged mid-upload", [](sim::Faults& f) { f.unplugAfterReports = 60; },
         "still in update mode"},
        {"refused open", [](sim::Faults& f) { f.refuseOpen = [](uint32_t) { return true; }; },
         "Nothing on the board was changed"},
    };
    for (const char* preset : {"R", "U", "V"}) {
        for (const Fault& fault : faults) {
            SCOPED_TRACE(std::string(preset) + ", " + fault.name);
            UpgradeRig rig(preset);
            Prepared(rig);
            fault.arm(rig.board.GetFaults());
            const FirmwareUpdateOutcome outcome = FirmwareUpdateCommand(rig.context);
            const bool runs = RunsTheImage(rig);
            EXPECT_EQ(outcome == FirmwareUpdateOutcome::Succeeded, runs);
            EXPECT_EQ(rig.mainWindow.GetText(kStatusLineId), runs ? "OK" : "Failed");
            const std::string message = FailureMessage(rig);
            if (std::string(fault.name) == "none") {
                EXPECT_TRUE(runs);
                EXPECT_EQ(message, "");
                continue;
            }
            EXPECT_FALSE(runs);
            EXPECT_TRUE(Contains(message, fault.state)) << message;
            if (std::string(fault.name) == "refused open") {
                EXPECT_TRUE(rig.board.MemoryReports(MEM_ERASE | 1).empty());
            } else {
                // The window's box names its menu item, never a command of zelvo-cli.
                EXPECT_TRUE(Contains(message, "Tools > Update Firmware again")) << message;
                EXPECT_FALSE(Contains(message, "zelvo-cli")) << message;
            }
            // The poll comes back after the message box, not while it is open.
            EXPECT_EQ(rig.events.PostedCommands(), std::vector<uint32_t>{kRestartPollCommandId});
        }
    }
}

TEST_F(VerifiedUpdate, AFailedUpdateNamesTheBackupTakenBeforeIt) {
    UpgradeRig rig("R");
    Prepared(rig);
    rig.context.backupSettings = [&rig] {
        rig.link.SetLastBackup("R-20261216-112243");
        return true;
    };
    rig.board.GetFaults().refusedCommits = 1;
    EXPECT_EQ(FirmwareUpdateCommand(rig.context), FirmwareUpdateOutcome::Failed);
    const std::string message = FailureMessage(rig);
    EXPECT_TRUE(Contains(message, "The new firmware was not written to the board completely."))
        << message;
    EXPECT_TRUE(Contains(message,
                         "saved in the backup R-20261216-112243.\nTo write them back: "
                         "Tools > Restore Backup..."))
        << message;
    EXPECT_FALSE(Contains(message, "zelvo-cli")) << message;
    // The update held the link to this board, and let go of it at its end.
    EXPECT_FALSE(rig.link.Pinned().has_value());
}

TEST_F(VerifiedUpdate, AFailedUpdateIsOfferedAgainAtTheNextStart) {
    for (const char* preset : {"R", "U"}) {
        SCOPED_TRACE(preset);
        UpgradeRig rig(preset);
        Prepared(rig);
        rig.board.GetFaults().droppedWriteReport = 3;
        ASSERT_EQ(FirmwareUpdateCommand(rig.context), FirmwareUpdateOutcome::Failed);
        ASSERT_FALSE(rig.board.GetBootloader().ApplicationRuns());
        rig.events.TakePostedCommands();

        // The window's start-up read of the board left in its loader.
        ProfileBank bank;
        test::RecordingControls controls;
        TransferContext start{rig.link,     rig.mainWindow,  bank,
                              controls,     rig.prompts,     rig.events,
                              rig.embedded, rig.diagnostics, {}};
        ReadSettingsFromBoard(start, false);
        EXPECT_EQ(rig.events.PostedCommands(), std::vector<uint32_t>{kMenuUpdateFirmwareId});

        // Run again, the update needs no working application and brings the board back.
        rig.prompts.ClearHistory();
        EXPECT_EQ(FirmwareUpdateCommand(rig.context), FirmwareUpdateOutcome::Succeeded);
        EXPECT_TRUE(RunsTheImage(rig));
        rig.events.TakePostedCommands();
        ReadSettingsFromBoard(start, false);
        EXPECT_TRUE(rig.events.PostedCommands().empty());
    }
}

TEST_F(VerifiedUpdate, AFamilyLBoardWhoseVersionIsUnknownIsNotOfferedTheUpdate) {
    UpgradeRig rig("V");
    Prepared(rig);
    ProfileBank bank;
    test::RecordingControls controls;
    TransferContext start{rig.link,     rig.mainWindow,  bank, controls, rig.prompts, rig.events,
                          rig.embedded, rig.diagnostics, {}};
    ReadSettingsFromBoard(start, false);
    EXPECT_TRUE(rig.events.PostedCommands().empty());
}

}  // namespace
}  // namespace zelvo
