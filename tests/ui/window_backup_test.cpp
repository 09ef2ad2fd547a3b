#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backup/backup_files.h"
#include "main_window_bench.h"
#include "transfer/settings_area.h"

namespace zelvo {
namespace {

using Kind = ScriptedPrompts::Kind;

// The bench's board and services under a window that backs up into `folder`.
struct BackedUpWindow {
    BackedUpWindow(test::WindowBench& bench, const std::filesystem::path& folder)
        : window(MainWindowServices{bench.link, bench.prompts, bench.events, bench.resources,
                                    bench.diagnostics, bench.clock, bench.dir.Path(),
                                    BackupSettings{folder, "1.2.3", {}, {}}},
                 bench.Ports(), bench.Maintenance()) {
        window.InitDialog();
        bench.board->ClearRecords();
        bench.prompts.ClearHistory();
        bench.prompts.SetDefaultAnswer(true);
    }
    MainWindowLogic window;
};

std::vector<uint8_t> Area(test::WindowBench& bench) {
    const SettingsArea area = *SettingsAreaOf(bench.link.Identity());
    return bench.board->GetMemory().ReadFlash(area.address, area.size);
}

TEST(WindowBackup, SaveToDeviceLeavesABackupOfTheAreaBefore) {
    test::WindowBench bench("C");
    const std::filesystem::path folder = bench.dir / "backups";
    BackedUpWindow backed(bench, folder);
    backed.window.Bank().boardBlock.fill(0x42);
    const std::vector<uint8_t> before = Area(bench);

    backed.window.OnCommand(kSaveSettingsButtonId);
    EXPECT_EQ(backed.window.MainWindow().GetText(kStatusLineId), "OK");
    ASSERT_NE(Area(bench), before);
    const std::vector<BackupEntry> backups = ListBackups(folder);
    ASSERT_EQ(backups.size(), 1u);
    EXPECT_EQ(backups[0].info.operation, kBackupBeforeWrite);
    EXPECT_EQ(backups[0].info.program, "1.2.3");
    EXPECT_EQ(test::ReadFileBytes(backups[0].File(kBackupAreaExtension)), before);
}

TEST(WindowBackup, ABackupThatFailsStopsSaveToDeviceWithAMessageBox) {
    test::WindowBench bench("R");
    test::WriteFileBytes(bench.dir / "blocker", {1});
    BackedUpWindow backed(bench, bench.dir / "blocker" / "backups");
    const std::vector<uint8_t> before = Area(bench);

    backed.window.OnCommand(kSaveSettingsButtonId);
    EXPECT_EQ(backed.window.MainWindow().GetText(kStatusLineId), "Failed");
    EXPECT_EQ(Area(bench), before);
    EXPECT_TRUE(bench.board->MemoryReports(MEM_ERASE | 0x01).empty());
    const std::vector<ScriptedPrompts::Asked>& asked = bench.prompts.History();
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0].caption, kWriteQuestionCaption);
    EXPECT_EQ(asked[1].kind, Kind::Notice);
    EXPECT_EQ(asked[1].caption, "Backup Error");
    EXPECT_NE(asked[1].text.find((bench.dir / "blocker").string()), std::string::npos)
        << asked[1].text;
}

}  // namespace
}  // namespace zelvo
