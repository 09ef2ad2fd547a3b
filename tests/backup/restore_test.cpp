#include "backup/restore.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backup/backup_bench.h"
#include "firmware/board_family.h"
#include "firmware/board_routines.h"
#include "firmware/firmware_update_command.h"
#include "firmware/settings_block.h"
#include "firmware/upgrade_test_support.h"
#include "firmware/upload_engine.h"
#include "platform/byte_order.h"
#include "settings/recording_controls.h"
#include "ui/binding_clear.h"

namespace zelvo {
namespace {

using test::BackupBench;
using test::TransferFixture;

// Saves `bytes` as a backup of the board's area `where`, its info saying it was taken under
// `firmware` ("" for the board's own).
BackupEntry SaveBackup(BackupBench& bench, DeviceLink& link, Prompts& prompts,
                       const Diagnostics& diagnostics, const BackupArea& where,
                       const std::vector<uint8_t>& bytes, const std::string& firmware = "") {
    BackupContext context{bench.settings, link, prompts, diagnostics};
    EXPECT_TRUE(SaveAreaBackup(context, kBackupBeforeWrite, where, bytes));
    BackupEntry entry = bench.Backups(link.Identity()).back();
    if (!firmware.empty()) {
        entry.info.firmware = firmware;
        const std::string text = FormatBackupInfo(entry.info);
        test::WriteFileBytes(entry.File(kBackupInfoExtension),
                             std::vector<uint8_t>(text.begin(), text.end()));
    }
    return entry;
}

TEST(Restore, ABackupThatStartsErasedIsWrittenAsItIs) {
    TransferFixture f("R");
    ASSERT_TRUE(f.s.link.USBDeviceDetect_Win32());
    BackupBench bench;
    const BackupArea where = *BackupAreaOf(f.s.link.Identity());
    // The first word reads as an erased area, but the bytes behind it are settings.
    std::vector<uint8_t> crafted = f.Area();
    crafted[0] = 0xFF;
    crafted[1] = 0xFF;
    for (size_t i = 64; i < 128; ++i) {
        crafted[i] = static_cast<uint8_t>(i);
    }
    const BackupEntry backup =
        SaveBackup(bench, f.s.link, f.prompts, f.s.diagnostics, where, crafted);

    TransferContext context = f.Context();
    const RestoreResult result = RestoreBackup(context, &bench.settings, backup, false);
    EXPECT_EQ(result.outcome, RestoreOutcome::Restored) << result.message;
    EXPECT_EQ(f.Area(), crafted);
    EXPECT_EQ(f.statusTexts.back(), "OK");
}

// An 'R' board whose firmware was just updated, so its loader checks the application against
// the tag-2 block, with a tag-12 block beside it.
struct UpdatedBoard {
    UpdatedBoard() {
        rig.prompts.QueueAnswer(true);
        EXPECT_EQ(FirmwareUpdateCommand(rig.context), FirmwareUpdateOutcome::Succeeded);
        EXPECT_TRUE(rig.link.USBWaitForDevice(kBoardBackAttempts));
        const std::vector<uint8_t> area = Area();
        const std::optional<size_t> sum =
            FindSettingsBlock(area, ProfileImage::kTagAppChecksum).data;
        EXPECT_TRUE(sum);
        appChecksum = GetLe16(area, sum.value_or(0));
        // Tag 1, tag 2 and tag 12, then settings bytes the restore must bring back.
        chain = test::Chain({{1, 1}, {2, appChecksum}, {12, 0x4321}});
        EXPECT_TRUE(rig.board.GetMemory().PokeFlash(kSettingsAreaAddressR, chain));
        EXPECT_TRUE(rig.board.GetBootloader().ApplicationChecks(rig.board.GetMemory()));
        rig.board.ClearRecords();
    }
    std::vector<uint8_t> Area() const {
        return rig.Flash(kSettingsAreaAddressR, kSettingsAreaBytes);
    }
    TransferContext Context() {
        return TransferContext{rig.link,     rig.mainWindow,  bank,
                               controls,     rig.prompts,     rig.events,
                               rig.embedded, rig.diagnostics, [](Form&, bool) {}};
    }

    test::UpgradeRig rig{"R"};
    ProfileBank bank;
    test::RecordingControls controls;
    uint16_t appChecksum = 0;
    std::vector<uint8_t> chain;
};

TEST(Restore, FirmwareChecksumsStayTheBoardsUnlessTheBackupIsOfTheSameFirmware) {
    for (const bool otherFirmware : {true, false}) {
        SCOPED_TRACE(otherFirmware ? "other firmware" : "same firmware");
        UpdatedBoard board;
        BackupBench bench;
        std::vector<uint8_t> backupBytes = board.Area();
        const std::vector<uint8_t> stale = test::Chain({{1, 1}, {2, 0x1111}, {12, 0x2222}});
        std::copy(stale.begin(), stale.end(), backupBytes.begin());
        std::fill(backupBytes.begin() + 64, backupBytes.begin() + 96, 0x5A);
        const BackupEntry backup = SaveBackup(
            bench, board.rig.link, board.rig.prompts, board.rig.diagnostics,
            *BackupAreaOf(board.rig.link.Identity()), backupBytes, otherFirmware ? "0.0.1" : "");
        board.rig.prompts.QueueAnswer(true);

        TransferContext context = board.Context();
        const RestoreResult result = RestoreBackup(context, &bench.settings, backup, false);
        ASSERT_EQ(result.outcome, RestoreOutcome::Restored) << result.message;
        std::vector<uint8_t> expected = backupBytes;
        if (otherFirmware) {
            std::copy(board.chain.begin(), board.chain.end(), expected.begin());
        }
        EXPECT_EQ(board.Area(), expected);
        // Only the board's own checksum lets its loader start the application it runs.
        board.rig.board.GetBootloader().FlashChanged(kApplicationAddressR, 1);
        ASSERT_TRUE(RestartBoard(board.rig.link));
        ASSERT_TRUE(board.rig.link.USBWaitForDevice(kBoardBackAttempts));
        EXPECT_EQ(board.rig.board.GetBootloader().ApplicationRuns(), otherFirmware);
    }
}

TEST(Restore, ABackupWithoutTheLoadersBlockUnderOtherFirmwareIsNotWritten) {
    UpdatedBoard board;
    BackupBench bench;
    const BackupEntry backup =
        SaveBackup(bench, board.rig.link, board.rig.prompts, board.rig.diagnostics,
                   *BackupAreaOf(board.rig.link.Identity()),
                   std::vector<uint8_t>(kSettingsAreaBytes, 0xFF), "0.0.1");
    board.rig.prompts.QueueAnswer(true);
    TransferContext context = board.Context();
    const RestoreResult result = RestoreBackup(context, &bench.settings, backup, false);
    EXPECT_EQ(result.outcome, RestoreOutcome::Failed);
    EXPECT_NE(result.message.find("lacks the tag-2 checksum block"), std::string::npos)
        << result.message;
    EXPECT_NE(result.message.find("Nothing on the board was changed."), std::string::npos);
    // The restore's own backup is the way back it names.
    EXPECT_NE(result.message.find("zelvo-cli restore " + board.rig.link.LastBackup()),
              std::string::npos)
        << result.message;
    EXPECT_TRUE(board.rig.board.MemoryReports(MEM_ERASE | 1).empty());
    EXPECT_EQ(board.rig.mainWindow.GetText(kStatusLineId), "Failed");
}

TEST(Restore, ChecksumAreasAndTheBindingPageGoBackAsTheyWere) {
    struct Case {
        const char* preset;
        BackupAreaKind kind;
        uint32_t address;
    };
    for (const Case& c : {Case{"A", BackupAreaKind::Checksums, kSettingsAreaAddressA},
                          Case{"V", BackupAreaKind::Checksums, kSettingsAreaAddressL},
                          Case{"U", BackupAreaKind::Binding, kBindingPageAddress}}) {
        SCOPED_TRACE(c.preset);
        TransferFixture f(c.preset);
        ASSERT_TRUE(f.s.link.USBDeviceDetect_Win32());
        BackupBench bench;
        const BackupArea where = c.kind == BackupAreaKind::Binding
                                     ? *BindingAreaOf(f.s.link.Identity())
                                     : *BackupAreaOf(f.s.link.Identity());
        ASSERT_EQ(where.kind, c.kind);
        ASSERT_EQ(where.address, c.address);
        std::vector<uint8_t> before = f.board.GetMemory().ReadFlash(where.address, where.size);
        std::fill(before.begin() + 100, before.begin() + 140, 0x33);
        ASSERT_TRUE(f.board.GetMemory().PokeFlash(where.address, before));
        const BackupEntry backup =
            SaveBackup(bench, f.s.link, f.prompts, f.s.diagnostics, where, before);
        // The board's area changes afterwards.
        ASSERT_TRUE(
            f.board.GetMemory().PokeFlash(where.address + 100, std::vector<uint8_t>(40, 0x00)));

        TransferContext context = f.Context();
        const RestoreResult result = RestoreBackup(context, &bench.settings, backup, false);
        EXPECT_EQ(result.outcome, RestoreOutcome::Restored) << result.message;
        EXPECT_EQ(f.board.GetMemory().ReadFlash(where.address, where.size), before);
        EXPECT_EQ(f.statusTexts.back(), "OK");
        // The restore saved what the board held before it, and left the board running.
        EXPECT_EQ(bench.Backups(f.s.link.Identity()).back().info.operation, kBackupBeforeRestore);
        EXPECT_FALSE(f.board.UpdateMode());
    }
}

TEST(Restore, ADroppedPieceFailsTheRestoreAndNamesTheWayBack) {
    TransferFixture f("V");
    ASSERT_TRUE(f.s.link.USBDeviceDetect_Win32());
    BackupBench bench;
    const BackupArea where = *BackupAreaOf(f.s.link.Identity());
    std::vector<uint8_t> bytes = f.board.GetMemory().ReadFlash(where.address, where.size);
    for (size_t i = 16; i < bytes.size(); ++i) {
        bytes[i] = static_cast<uint8_t>(i * 7 + 3);
    }
    const BackupEntry backup =
        SaveBackup(bench, f.s.link, f.prompts, f.s.diagnostics, where, bytes);
    f.board.GetFaults().droppedWriteReport = 5;

    TransferContext context = f.Context();
    const RestoreResult result = RestoreBackup(context, &bench.settings, backup, false);
    EXPECT_EQ(result.outcome, RestoreOutcome::Failed);
    EXPECT_NE(result.message.find("may be erased or half written"), std::string::npos)
        << result.message;
    EXPECT_NE(result.message.find("zelvo-cli restore " + f.s.link.LastBackup()), std::string::npos)
        << result.message;
    EXPECT_EQ(bench.Backups(f.s.link.Identity()).back().info.operation, kBackupBeforeRestore);
    EXPECT_EQ(f.statusTexts.back(), "Failed");
}

TEST(Restore, AnAreaTheBoardDoesNotHaveIsRefusedBeforeAnythingIsSent) {
    TransferFixture f("U");
    ASSERT_TRUE(f.s.link.USBDeviceDetect_Win32());
    BackupBench bench;
    BackupArea elsewhere{BackupAreaKind::Settings, 0x7E00, 512};
    const BackupEntry backup = SaveBackup(bench, f.s.link, f.prompts, f.s.diagnostics, elsewhere,
                                          std::vector<uint8_t>(512, 0));
    f.board.ClearRecords();
    f.prompts.ClearHistory();
    TransferContext context = f.Context();
    const RestoreResult result = RestoreBackup(context, &bench.settings, backup, false);
    EXPECT_EQ(result.outcome, RestoreOutcome::Refused);
    EXPECT_NE(result.message.find("which is not the settings area of this board (type 'U')"),
              std::string::npos)
        << result.message;
    EXPECT_TRUE(f.board.Reports().empty());
    EXPECT_TRUE(f.prompts.History().empty());
}

}  // namespace
}  // namespace zelvo
