// Two zelvo-cli runs on one board: while the first is in the middle of a write, the second
// changing command waits a few seconds, then refuses naming the first, and changes nothing; the
// first ends as if it had been alone.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "backup/backup_files.h"
#include "backup/operation_record.h"
#include "devicelink/protocol.h"
#include "simboard/sim_presets.h"
#include "support/cli_child.h"
#include "support/cli_learn.h"
#include "support/cli_run.h"
#include "support/temp_dir.h"
#include "support/traced_reports.h"

namespace zelvo {
namespace {

using test::CliRun;
using test::RunCli;

TEST(CliTwoPrograms, ASecondChangeOfTheSameBoardIsRefusedAndTheFirstEndsAsAlone) {
    test::TempDir dir;
    const std::string r = "--simulate R --sim-state r.sim ";
    ASSERT_EQ(RunCli(dir, r + "read").status, 0);
    // Where the write's erase comes, learnt from a traced run on a copy.
    const std::vector<uint32_t> erases =
        test::LearnSettingsErases(dir, "R", "r.sim", "set lock-position=-20 --yes");
    ASSERT_FALSE(erases.empty());
    std::filesystem::remove_all(dir / "state");
    // The second program's own copy of the board, to show that it changes nothing.
    std::filesystem::copy_file(dir / "r.sim", dir / "second.sim");
    const std::vector<uint8_t> second = test::ReadFileBytes(dir / "second.sim");

    // The first holds before its erase: backed up, the board claimed.
    test::CliChild first(dir, {"--simulate", "R", "--sim-state", "r.sim", "--sim-hold",
                               std::to_string(erases[0]), "set", "lock-position=-20", "--yes"});
    ASSERT_TRUE(first.WaitForError("holding before report")) << first.Error();
    const std::filesystem::path folder = dir / "state" / "zelvo-config" / "backups" /
                                         BackupFolderName(sim::FindBoardPreset("R")->serial);
    const std::optional<OperationRecord> started = ReadOperationRecord(folder);
    ASSERT_TRUE(started);
    ASSERT_EQ(started->state, OperationState::Started);

    for (const char* command :
         {"set hold-time=5 --yes", "total-clear --yes", "update-firmware --yes", "recover --yes"}) {
        SCOPED_TRACE(command);
        const CliRun refused =
            RunCli(dir, std::string("--simulate R --sim-state second.sim ") + command);
        EXPECT_EQ(refused.status, 1);
        EXPECT_NE(refused.err.find("Another program is changing this board (PID " +
                                   std::to_string(first.Pid()) + ")"),
                  std::string::npos)
            << refused.err;
        EXPECT_EQ(refused.out.find("backup:"), std::string::npos) << refused.out;
        EXPECT_EQ(test::ReadFileBytes(dir / "second.sim"), second);
        const std::optional<OperationRecord> record = ReadOperationRecord(folder);
        ASSERT_TRUE(record);
        EXPECT_EQ(FormatOperationRecord(*record), FormatOperationRecord(*started));
        EXPECT_EQ(ListBoardBackups(folder).size(), 1u);
    }
    // An update that would finish an unfinished one claims the board before it reads the record
    // or takes that update's backup.
    {
        OperationRecord unfinished = *started;
        unfinished.operation = kBackupBeforeUpdate;
        ASSERT_TRUE(WriteOperationRecord(folder, unfinished));
        const CliRun refused =
            RunCli(dir, "--simulate R --sim-state second.sim update-firmware --yes");
        EXPECT_EQ(refused.status, 1);
        EXPECT_NE(refused.err.find("Another program is changing this board (PID " +
                                   std::to_string(first.Pid()) + ")"),
                  std::string::npos)
            << refused.err;
        EXPECT_EQ(test::ReadFileBytes(dir / "second.sim"), second);
        const std::optional<OperationRecord> record = ReadOperationRecord(folder);
        ASSERT_TRUE(record);
        EXPECT_EQ(FormatOperationRecord(*record), FormatOperationRecord(unfinished));
        ASSERT_TRUE(WriteOperationRecord(folder, *started));
    }
    // Reads take no lock.
    const CliRun read = RunCli(dir, "--simulate R --sim-state second.sim get hold-time");
    EXPECT_EQ(read.status, 0) << read.err;

    first.WriteLine();
    const test::CliChild::Ending ending = first.Wait();
    EXPECT_EQ(ending.exitCode, 0) << ending.err;
    EXPECT_NE(ending.out.find("status: OK"), std::string::npos) << ending.out;
    const std::optional<OperationRecord> record = ReadOperationRecord(folder);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->state, OperationState::Verified);
    EXPECT_EQ(record->backup, started->backup);
    EXPECT_EQ(ListBoardBackups(folder).size(), 1u);
    EXPECT_EQ(RunCli(dir, r + "get lock-position").out.find("lock-position=-20"), 0u);
    // And once it has ended, the board is free to change again.
    const CliRun after = RunCli(dir, r + "set hold-time=5 --yes");
    EXPECT_EQ(after.status, 0) << after.err;
}

}  // namespace
}  // namespace zelvo
