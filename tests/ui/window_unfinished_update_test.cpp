// A board left by a firmware update that did not finish, met by the window at its next start: the
// status is not "OK", the update is offered as what the board needs (Yes the default), settings the
// cut left erased are said and written back by that update, and a settings save meanwhile leaves
// the reminder in place and survives the update that finishes.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "backup/backup_files.h"
#include "backup/operation_record.h"
#include "firmware/firmware_update_command.h"
#include "form/parachute_controls.h"
#include "form/status_line.h"
#include "simboard/sim_board.h"
#include "simboard/sim_presets.h"
#include "simboard/sim_state_file.h"
#include "support/cli_run.h"
#include "support/temp_dir.h"
#include "support/traced_reports.h"
#include "ui/board_poll.h"
#include "ui/program_run.h"

namespace zelvo {
namespace {

using test::Bus;
using test::ProgramRun;

constexpr const char* kQuestion =
    "The last firmware update on this board did not finish; the board may not work until it is "
    "updated. Update now?";

constexpr const char* kErasedStart = "The board's stored settings were partly erased. The backup ";

// zelvo-cli's update of a simulated 'R' board with `fault`, in `dir`: the board's state file and
// the backups folder it leaves.
struct CutUpdate {
    explicit CutUpdate(const std::string& fault) {
        // Every set in use, each with its own values, so that what a cut erases shows.
        std::string text;
        for (int set = 1; set <= 7; ++set) {
            text += "[set " + std::to_string(set) +
                    "]\ndevice-id=Any (Uses servo control only)\ndevice-code=4\n"
                    "control-method=Servo:CH2\ncontrol-mode=Parachute Kit: (CH0=433MHz Radio, "
                    "CH1=RX, CH2=Servo)\nlock-position=-" +
                    std::to_string(5 * set) + "\n";
        }
        test::WriteFileBytes(dir / "sets.txt", std::vector<uint8_t>(text.begin(), text.end()));
        const test::CliRun apply =
            test::RunCli(dir, "--simulate R --sim-state r.sim apply sets.txt --yes");
        EXPECT_EQ(apply.status, 0) << apply.out << apply.err;
        // What the board held before, as `dump` prints it.
        before = Dump();
        run =
            test::RunCli(dir, "--simulate R --sim-state r.sim " + fault + " update-firmware --yes");
        EXPECT_NE(run.status, 0) << run.out << run.err;
        state = test::ReadFileBytes(dir / "r.sim");
    }
    // The board's sets as `dump` prints them from the board's state file, without the header.
    std::string Dump() const {
        const test::CliRun dump = test::RunCli(dir, "--simulate R --sim-state r.sim dump");
        EXPECT_EQ(dump.status, 0) << dump.err;
        std::string sets;
        size_t at = 0;
        while (at < dump.out.size()) {
            const size_t end = std::min(dump.out.find('\n', at), dump.out.size());
            if (dump.out[at] != '#') {
                sets += dump.out.substr(at, end + 1 - at);
            }
            at = end + 1;
        }
        return sets;
    }
    std::filesystem::path Backups() const { return dir / "state" / "zelvo-config" / "backups"; }
    std::optional<OperationRecord> Record() const {
        return ReadOperationRecord(Backups() / "RZV000001001A01");
    }

    test::TempDir dir;
    std::string before;
    test::CliRun run;
    std::vector<uint8_t> state;
};

// The report, counted as the board counts them in an uncut update of a fresh 'R' board, that
// commits the second page of the update's rewrite of the board's settings area (the simulated
// board's own map): a cut there leaves the area erased but for its first page, which holds the
// first sets only.
uint32_t SecondPageOfSettingsRewrite() {
    test::TempDir dir;
    const test::CliRun run =
        test::RunCli(dir, "--simulate R --sim-state r.sim --trace update-firmware --yes");
    EXPECT_EQ(run.status, 0) << run.err;
    const sim::MemoryMap& map = sim::FindBoardPreset("R")->memory;
    const std::vector<uint32_t> commits = test::CommitsTo(
        test::TracedReports(run.err), map.settingsAddress, map.settingsAddress + map.settingsSize);
    EXPECT_GE(commits.size(), 2u);
    return commits.size() < 2 ? 1 : commits[1];
}

// The window's first start on the board the cut update left; the update question is answered
// `update`.
struct StartAfterCut {
    StartAfterCut(const CutUpdate& cut, bool update)
        : bus("R", cut.state), run(bus, cut.Backups()) {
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
    // Keeps the board as the window left it in the cut's state file, for zelvo-cli and the
    // window's next start.
    void SaveBoard(CutUpdate& cut) const {
        std::string error;
        EXPECT_TRUE(sim::SaveBoardState(bus.board, cut.dir / "r.sim", &error)) << error;
        cut.state = test::ReadFileBytes(cut.dir / "r.sim");
    }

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

TEST(WindowUnfinishedUpdate, SettingsTheCutLeftErasedAreSaidAndTheUpdateWritesThemBack) {
    CutUpdate cut("--sim-unplug " + std::to_string(SecondPageOfSettingsRewrite()));
    // The cut update's own failure says so first, and names the backup that holds them.
    EXPECT_NE(cut.run.err.find(std::string("Firmware Upgrade: ") + kErasedStart), std::string::npos)
        << cut.run.err;
    ASSERT_TRUE(cut.Dump() != cut.before) << "the cut left the board's sets as they were";

    StartAfterCut start(cut, true);
    EXPECT_EQ(start.run.Status(), kUpdateUnfinishedText);
    start.run.RunPosted();
    const ScriptedPrompts::Asked* asked = start.UpdateQuestion();
    ASSERT_NE(asked, nullptr);
    const std::string backup = "RZV000001001A01/" + cut.Record()->backup;
    EXPECT_EQ(asked->text.rfind(std::string(kErasedStart) + backup +
                                    " holds them, and running the update again writes them "
                                    "back.\n\n" +
                                    kQuestion + "\n\nBoard ",
                                0),
              0u)
        << asked->text;
    EXPECT_EQ(asked->questionDefault, QuestionDefault::Yes);
    EXPECT_EQ(start.run.Status(), "OK");
    EXPECT_FALSE(IsOpen(*cut.Record()));
    start.SaveBoard(cut);
    EXPECT_TRUE(cut.Dump() == cut.before) << cut.Dump();
}

TEST(WindowUnfinishedUpdate, ASaveMeanwhileKeepsTheReminderAndOutlivesTheUpdateThatFinishes) {
    // A late cut: the board runs, its sets intact, and the window can save.
    CutUpdate cut("--sim-unplug 425");
    const std::string firstBackup = cut.Record()->backup;
    {
        StartAfterCut start(cut, false);
        start.run.RunPosted();
        ASSERT_NE(start.UpdateQuestion(), nullptr);
        start.run.prompts.SetDefaultAnswer(true);
        Form& main = start.run.window->MainWindow();
        ASSERT_GT(main.ItemCount(kLockPositionChoice), 2);
        main.SetSelection(kLockPositionChoice, 2);
        start.run.window->OnCommand(kLockPositionChoice);
        start.run.window->OnCommand(kSaveSettingsButtonId);
        // The save ended "OK", but the board still needs its update, and the record still says so.
        EXPECT_EQ(start.run.Status(), kUpdateUnfinishedText);
        ASSERT_TRUE(cut.Record());
        EXPECT_TRUE(IsOpen(*cut.Record()));
        EXPECT_EQ(cut.Record()->operation, kBackupBeforeUpdate);
        // Its way back is now what the save wrote, not what the board held before the update.
        EXPECT_NE(cut.Record()->backup, firstBackup);
        start.SaveBoard(cut);
    }
    const std::string saved = cut.Dump();
    EXPECT_TRUE(saved != cut.before) << "the save changed nothing";

    StartAfterCut again(cut, true);
    again.run.RunPosted();
    const ScriptedPrompts::Asked* asked = again.UpdateQuestion();
    ASSERT_NE(asked, nullptr);
    EXPECT_EQ(asked->text.find(kErasedStart), std::string::npos) << asked->text;
    EXPECT_EQ(again.run.Status(), "OK");
    EXPECT_FALSE(IsOpen(*cut.Record()));
    again.SaveBoard(cut);
    EXPECT_TRUE(cut.Dump() == saved) << cut.Dump();
}

}  // namespace
}  // namespace zelvo
