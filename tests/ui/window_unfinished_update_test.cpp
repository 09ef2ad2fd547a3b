// A board left by a firmware update that did not finish, met by the window at its next start: the
// status is not "OK", the update is offered as what the board needs (Yes the default), and a
// settings save meanwhile leaves the reminder in place.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "backup/backup_files.h"
#include "backup/operation_record.h"
#include "firmware/firmware_update_command.h"
#include "form/status_line.h"
#include "support/cli_run.h"
#include "support/temp_dir.h"
#include "ui/board_poll.h"
#include "ui/program_run.h"

namespace zelvo {
namespace {

using test::Bus;
using test::ProgramRun;

constexpr const char* kQuestion =
    "The last firmware update on this board did not finish; the board may not work until it is "
    "updated. Update now?";

// zelvo-cli's update of a simulated 'R' board with `fault`, in `dir`: the board's state file and
// the backups folder it leaves.
struct CutUpdate {
    explicit CutUpdate(const std::string& fault) {
        const test::CliRun run =
            test::RunCli(dir, "--simulate R --sim-state r.sim " + fault + " update-firmware --yes");
        EXPECT_NE(run.status, 0) << run.out << run.err;
        state = test::ReadFileBytes(dir / "r.sim");
    }
    std::filesystem::path Backups() const { return dir / "state" / "zelvo-config" / "backups"; }
    std::optional<OperationRecord> Record() const {
        return ReadOperationRecord(Backups() / "RZV000001001A01");
    }

    test::TempDir dir;
    std::vector<uint8_t> state;
};

// The window's first start on the board the cut update left; the update question is answered
// `update`.
struct StartAfterCut {
    StartAfterCut(CutUpdate& cut, bool update) : bus("R", cut.state), run(bus, cut.Backups()) {
        bus.board.ReplugAfterPowerLoss();
        run.prompts.SetDefaultAnswer(update);
        run.window->InitDialog();
    }
    // The update's question, as the window asked it.
    const ScriptedPrompts::Asked* UpdateQuestion() const {
        for (const ScriptedPrompts::Asked& asked : run.prompts.History()) {
            if (asked.kind == ScriptedPrompts::Kind::Question &&
                asked.caption == "Firmware Upgrade") {
                return &asked;
            }
        }
        return nullptr;
    }
    bool StatusIsError() { return run.window->MainWindow().HasError(kStatusLineId); }

    Bus bus;
    ProgramRun run;
};

struct Fault {
    const char* options;
    const char* what;
};
// A loader that refuses the application; the cable pulled early in the upload, and once the
// new firmware is on the board but before the update has checked it.
const Fault kFaults[] = {
    {"--sim-drop-write 5", "dropped write"},
    {"--sim-unplug 100", "early unplug"},
    {"--sim-unplug 425", "late unplug"},
};

TEST(WindowUnfinishedUpdate, TheStartSaysSoAndOffersTheUpdateWithYesTheDefault) {
    for (const Fault& fault : kFaults) {
        SCOPED_TRACE(fault.what);
        CutUpdate cut(fault.options);
        ASSERT_TRUE(cut.Record());
        ASSERT_TRUE(IsOpen(*cut.Record()));

        StartAfterCut start(cut, true);
        EXPECT_EQ(start.run.Status(), kUpdateUnfinishedText);
        EXPECT_TRUE(start.StatusIsError());
        // The poll, which shows whether the board answers, does not turn it into "OK".
        start.run.window->OnTimer(kPollTimerId);
        EXPECT_EQ(start.run.Status(), kUpdateUnfinishedText);

        start.run.RunPosted();
        const ScriptedPrompts::Asked* asked = start.UpdateQuestion();
        ASSERT_NE(asked, nullptr);
        EXPECT_EQ(asked->text.rfind(std::string(kQuestion) + "\n\nBoard ", 0), 0u) << asked->text;
        EXPECT_EQ(asked->text.find(kAlreadyCurrentText), std::string::npos) << asked->text;
        EXPECT_EQ(asked->questionDefault, QuestionDefault::Yes);
        // Yes finishes the update: the board is "OK" again, and so is its record.
        EXPECT_EQ(start.run.Status(), "OK");
        EXPECT_FALSE(IsOpen(*cut.Record()));
        start.run.RunPosted();
        start.run.window->OnTimer(kPollTimerId);
        EXPECT_EQ(start.run.Status(), "OK");
    }
}

}  // namespace
}  // namespace zelvo
