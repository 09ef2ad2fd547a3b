// Recovery after a cut that left the board's area erased or half written: the way back is the
// backup taken before the cut operation, and "OK" comes only once the board holds it again.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "simboard/sim_board.h"
#include "simboard/sim_presets.h"
#include "simboard/sim_state_file.h"
#include "support/cli_run.h"
#include "support/temp_dir.h"
#include "support/traced_reports.h"
#include "test_paths.h"

namespace zelvo {
namespace {

using test::CliRun;
using test::RunCli;

bool Has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

std::vector<uint8_t> FlashIn(const std::filesystem::path& file, const std::string& preset,
                             uint32_t address, uint32_t size) {
    VirtualClock clock;
    sim::Board board(*sim::FindBoardPreset(preset), clock);
    std::string error;
    EXPECT_TRUE(sim::LoadBoardState(board, file, &error)) << error;
    return board.GetMemory().ReadFlash(address, size);
}

std::string FileText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The one board folder under the state folder of `dir`.
std::filesystem::path BoardFolder(const test::TempDir& dir) {
    std::filesystem::path found;
    for (const auto& item :
         std::filesystem::directory_iterator(dir / "state" / "zelvo-config" / "backups")) {
        found = item.path();
    }
    return found;
}

std::string RecordText(const test::TempDir& dir) {
    return FileText(BoardFolder(dir) / "last-operation");
}

// The names of the backups in the board's folder that were taken before `operation`.
std::vector<std::string> BackupsBefore(const test::TempDir& dir, const std::string& operation) {
    std::vector<std::string> names;
    for (const auto& item : std::filesystem::directory_iterator(BoardFolder(dir))) {
        const std::string name = item.path().filename().string();
        const std::string tail = "-" + operation + ".info";
        if (name.size() > tail.size() && name.ends_with(tail)) {
            names.push_back(name.substr(0, name.size() - 5));
        }
    }
    return names;
}

// An 'R' board with two settings set, then updated; the cut points of the update's rewrite of the
// settings area are learnt from a traced run on a copy.
class CutUpdateOnR : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(
            RunCli(dir, std::string(kBoard) + "set lock-position=-20 hold-time=5 --yes").status, 0);
        std::filesystem::copy_file(dir / "r.sim", dir / "start.sim");
        std::filesystem::copy_file(dir / "r.sim", dir / "learn.sim");
        const sim::MemoryMap& map = sim::FindBoardPreset("R")->memory;
        area = map.settingsAddress;
        areaSize = map.settingsSize;
        before = FlashIn(dir / "r.sim", "R", area, areaSize);
        const CliRun traced =
            RunCli(dir, "--simulate R --sim-state learn.sim --trace update-firmware --yes");
        ASSERT_EQ(traced.status, 0) << traced.err;
        meant = FlashIn(dir / "learn.sim", "R", area, areaSize);
        const std::vector<std::vector<uint8_t>> reports = test::TracedReports(traced.err);
        rewrite = test::CommitsTo(reports, area, area + areaSize);
        ASSERT_GE(rewrite.size(), 4u);
    }

    // A fresh copy of the board with its sets, and no backups yet.
    void Reset() {
        std::filesystem::remove_all(dir / "state");
        std::filesystem::copy_file(dir / "start.sim", dir / "r.sim",
                                   std::filesystem::copy_options::overwrite_existing);
    }

    static constexpr const char* kBoard = "--simulate R --sim-state r.sim ";
    test::TempDir dir;
    uint32_t area = 0;
    uint32_t areaSize = 0;
    std::vector<uint8_t> before;
    std::vector<uint8_t> meant;
    std::vector<uint32_t> rewrite;
};

TEST_F(CutUpdateOnR, RecoverFinishesTheFirmwareAndWritesBackTheSetsSavedBeforeIt) {
    // Report 142 is the one the cut was first seen at; the others are the first, a middle and
    // the last commit of the area's rewrite.
    const uint32_t cuts[] = {142, rewrite.front(), rewrite[rewrite.size() / 2], rewrite.back()};
    for (const uint32_t cut : cuts) {
        SCOPED_TRACE("cut at report " + std::to_string(cut));
        Reset();
        const CliRun cutRun = RunCli(dir, std::string(kBoard) + "--sim-unplug " +
                                              std::to_string(cut) + " update-firmware --yes");
        ASSERT_EQ(cutRun.status, 1) << cutRun.err;
        ASSERT_NE(FlashIn(dir / "r.sim", "R", area, areaSize), before);
        const std::vector<std::string> first = BackupsBefore(dir, "update");
        ASSERT_EQ(first.size(), 1u);
        ASSERT_TRUE(Has(RecordText(dir), "backup=" + first[0] + "\n")) << RecordText(dir);

        const CliRun recovered = RunCli(dir, std::string(kBoard) + "recover --yes");
        EXPECT_EQ(recovered.status, 0) << recovered.err;
        EXPECT_TRUE(Has(recovered.out, "status: OK\n")) << recovered.out;
        // The sets as they were, under the new firmware's checksum: as an uncut update leaves it.
        EXPECT_EQ(FlashIn(dir / "r.sim", "R", area, areaSize), meant);
        const CliRun get = RunCli(dir, std::string(kBoard) + "get lock-position hold-time");
        EXPECT_EQ(get.out, "lock-position=-20°\nhold-time=5 secs\n") << get.err;
        // No backup of the damaged area was taken; the record names the first one, recovered.
        EXPECT_EQ(BackupsBefore(dir, "update"), first);
        EXPECT_TRUE(Has(RecordText(dir), "backup=" + first[0] + "\nstate=recovered\n"))
            << RecordText(dir);
    }
}

TEST_F(CutUpdateOnR, ARecoveryCutInItsTurnKeepsTheFirstBackupAsTheWayBack) {
    Reset();
    const CliRun cutRun = RunCli(dir, std::string(kBoard) + "--sim-unplug " +
                                          std::to_string(rewrite[1]) + " update-firmware --yes");
    ASSERT_EQ(cutRun.status, 1) << cutRun.err;
    const std::vector<std::string> first = BackupsBefore(dir, "update");
    ASSERT_EQ(first.size(), 1u);

    // Where the recovery rewrites the area, learnt on a copy of the board and its folder.
    test::TempDir copy;
    std::filesystem::copy(dir / "state", copy / "state", std::filesystem::copy_options::recursive);
    std::filesystem::copy_file(dir / "r.sim", copy / "r.sim");
    const CliRun traced = RunCli(copy, std::string(kBoard) + "--trace recover --yes");
    ASSERT_EQ(traced.status, 0) << traced.err;
    const std::vector<uint32_t> again =
        test::CommitsTo(test::TracedReports(traced.err), area, area + areaSize);
    ASSERT_GE(again.size(), 2u);

    const CliRun cutAgain = RunCli(
        dir, std::string(kBoard) + "--sim-unplug " + std::to_string(again[1]) + " recover --yes");
    EXPECT_EQ(cutAgain.status, 1) << cutAgain.err;
    EXPECT_FALSE(Has(cutAgain.out, "status: OK")) << cutAgain.out;
    EXPECT_EQ(BackupsBefore(dir, "update"), first);
    const std::string record = RecordText(dir);
    EXPECT_TRUE(Has(record, "backup=" + first[0] + "\n")) << record;
    EXPECT_FALSE(Has(record, "state=recovered")) << record;
    EXPECT_TRUE(Has(cutAgain.err, first[0])) << cutAgain.err;

    const CliRun recovered = RunCli(dir, std::string(kBoard) + "recover --yes");
    EXPECT_EQ(recovered.status, 0) << recovered.err;
    EXPECT_EQ(FlashIn(dir / "r.sim", "R", area, areaSize), meant);
}

TEST_F(CutUpdateOnR, SettingsChangedMeanwhileAreWhatTheUpdateThatFinishesKeeps) {
    // Each changes the sets after the cut, reads them back, and leaves the update's record open.
    const std::string changes[] = {"set lock-position=40 hold-time=3 --yes", "restore",
                                   "total-clear --yes"};
    for (const std::string& change : changes) {
        SCOPED_TRACE(change);
        Reset();
        // The fixture's settings, in the backup of this write: what the restore puts back.
        ASSERT_EQ(
            RunCli(dir, std::string(kBoard) + "set lock-position=10 hold-time=2 --yes").status, 0);
        const std::vector<std::string> writes = BackupsBefore(dir, "write");
        ASSERT_FALSE(writes.empty());
        const CliRun cutRun =
            RunCli(dir, std::string(kBoard) + "--sim-unplug " + std::to_string(rewrite[1]) +
                            " update-firmware --yes");
        ASSERT_EQ(cutRun.status, 1) << cutRun.err;
        const std::string command =
            change == "restore" ? "restore " + writes.front() + " --yes" : change;
        const CliRun changed = RunCli(dir, std::string(kBoard) + command);
        ASSERT_EQ(changed.status, 0) << changed.out << changed.err;
        EXPECT_TRUE(Has(RecordText(dir), "operation=update\n")) << RecordText(dir);
        EXPECT_FALSE(Has(RecordText(dir), "state=recovered")) << RecordText(dir);
        const std::string meantNow =
            RunCli(dir, std::string(kBoard) + "get lock-position hold-time").out;
        EXPECT_NE(meantNow, "lock-position=10°\nhold-time=2 secs\n");

        const CliRun recovered = RunCli(dir, std::string(kBoard) + "recover --yes");
        EXPECT_EQ(recovered.status, 0) << recovered.err;
        EXPECT_TRUE(Has(RecordText(dir), "state=recovered\n")) << RecordText(dir);
        EXPECT_EQ(RunCli(dir, std::string(kBoard) + "get lock-position hold-time").out, meantNow);
    }
}

TEST_F(CutUpdateOnR, WithoutItsFirstBackupTheUpdateIsNotFinishedOverTheDamagedArea) {
    Reset();
    const CliRun cutRun = RunCli(dir, std::string(kBoard) + "--sim-unplug " +
                                          std::to_string(rewrite[1]) + " update-firmware --yes");
    ASSERT_EQ(cutRun.status, 1) << cutRun.err;
    const std::vector<std::string> first = BackupsBefore(dir, "update");
    ASSERT_EQ(first.size(), 1u);
    std::filesystem::remove(BoardFolder(dir) / (first[0] + ".area"));
    const std::string cutState = FileText(dir / "r.sim");

    const CliRun refused = RunCli(dir, std::string(kBoard) + "recover --yes");
    EXPECT_EQ(refused.status, 1) << refused.err;
    EXPECT_TRUE(Has(refused.err, "saved the board's settings in a backup that cannot be used now"))
        << refused.err;
    EXPECT_TRUE(Has(refused.err, first[0])) << refused.err;
    EXPECT_FALSE(Has(refused.out, "status: OK")) << refused.out;
    EXPECT_EQ(FileText(dir / "r.sim"), cutState);
    EXPECT_EQ(BackupsBefore(dir, "update"), first);
    EXPECT_TRUE(Has(RecordText(dir), "backup=" + first[0] + "\n")) << RecordText(dir);
}

// 'A' and L boards tell no firmware version: a restore takes the firmware's checksum blocks from
// the board. A restore cut after its erase must not make the erased blocks the way back.
struct CutRestoreCase {
    const char* preset;
    uint32_t area;  // the checksum area the board's backups hold
    uint32_t cut;
};

class CutRestore : public ::testing::TestWithParam<CutRestoreCase> {
  protected:
    std::string Board() const {
        return std::string("--simulate ") + GetParam().preset + " --sim-state b.sim ";
    }
    std::vector<uint8_t> Area() const {
        return FlashIn(dir / "b.sim", GetParam().preset, GetParam().area, 2048);
    }
    test::TempDir dir;
};

TEST_P(CutRestore, RecoverPutsBackTheChecksumsTheBoardHeldBeforeTheCut) {
    const CliRun update = RunCli(dir, Board() + "update-firmware --yes");
    ASSERT_EQ(update.status, 0) << update.err;
    const std::vector<std::string> updates = BackupsBefore(dir, "update");
    ASSERT_EQ(updates.size(), 1u);
    const std::string backup = BoardFolder(dir).filename().string() + "/" + updates[0];
    const std::vector<uint8_t> updated = Area();
    std::filesystem::copy_file(dir / "b.sim", dir / "updated.sim");

    // The way back after the cut: the recovery; the same restore again; or, with the record
    // lost, the restore of the backup the cut restore took first (after the update, so under
    // the firmware the board runs).
    const std::string ways[] = {"recover", "restore again", "restore the later backup"};
    for (const std::string& way : ways) {
        SCOPED_TRACE(way);
        std::filesystem::copy_file(dir / "updated.sim", dir / "b.sim",
                                   std::filesystem::copy_options::overwrite_existing);
        const CliRun cut = RunCli(dir, Board() + "--sim-unplug " + std::to_string(GetParam().cut) +
                                           " restore " + backup + " --yes");
        ASSERT_EQ(cut.status, 1) << cut.err;
        ASSERT_NE(Area(), updated);

        std::string command = "restore " + backup + " --yes";
        if (way == "recover") {
            command = "recover --yes";
        } else if (way == "restore the later backup") {
            const std::string record = RecordText(dir);
            const size_t at = record.find("backup=");
            ASSERT_NE(at, std::string::npos) << record;
            const std::string stem = record.substr(at + 7, record.find('\n', at) - at - 7);
            ASSERT_TRUE(stem.ends_with("-restore")) << record;
            std::filesystem::remove(BoardFolder(dir) / "last-operation");
            command = "restore " + BoardFolder(dir).filename().string() + "/" + stem + " --yes";
        }
        const CliRun back = RunCli(dir, Board() + command);
        EXPECT_EQ(back.status, 0) << back.err;
        const std::vector<uint8_t> now = Area();
        // The application's checksum (at 0x38008 on 'A') is the updated firmware's, not erased;
        // the update changed nothing else in the area.
        EXPECT_FALSE(now[8] == 0xFF && now[9] == 0xFF);
        EXPECT_EQ(now, updated);
    }
}

INSTANTIATE_TEST_SUITE_P(Boards, CutRestore,
                         ::testing::Values(CutRestoreCase{"A", 0x38000, 100},
                                           CutRestoreCase{"V", 0xE0000, 28}));

// An update from an image file is finished with that file, unchanged, or not at all.
TEST(CutImageUpdate, RecoverInstallsTheSameImageFileOrChangesNothing) {
    test::TempDir dir;
    const std::string board = "--simulate U --sim-state u.sim ";
    std::filesystem::copy_file(std::string(ZELVO_SOURCE_DIR) + "/resources/firmware/sample_BI.hex",
                               dir / "image.hex");
    std::filesystem::copy_file(dir / "image.hex", dir / "kept.hex");
    const CliRun cut =
        RunCli(dir, board + "--sim-unplug 120 update-firmware --image image.hex --yes");
    ASSERT_EQ(cut.status, 1) << cut.err;
    const std::string path =
        std::filesystem::absolute(dir / "image.hex").lexically_normal().string();
    EXPECT_TRUE(Has(RecordText(dir), "image=" + path + "\nimage-crc32=")) << RecordText(dir);

    const CliRun notice = RunCli(dir, board + "version");
    EXPECT_TRUE(Has(notice.err, "Run: zelvo-cli update-firmware --image " + path)) << notice.err;

    // Changed, then gone: the board is left as the cut left it.
    const std::string cutState = FileText(dir / "u.sim");
    { std::ofstream(dir / "image.hex", std::ios::app) << ":00000001FF\n"; }
    const CliRun changed = RunCli(dir, board + "recover --yes");
    EXPECT_EQ(changed.status, 1) << changed.err;
    EXPECT_TRUE(Has(changed.err, "needs the image file " + path + " as it was")) << changed.err;
    std::filesystem::remove(dir / "image.hex");
    const CliRun missing = RunCli(dir, board + "recover --yes");
    EXPECT_EQ(missing.status, 1) << missing.err;
    EXPECT_TRUE(Has(missing.err, "needs the image file " + path)) << missing.err;
    EXPECT_FALSE(Has(missing.out + changed.out, "status:"));
    EXPECT_EQ(FileText(dir / "u.sim"), cutState);
    EXPECT_TRUE(Has(RecordText(dir), "state=failed\n")) << RecordText(dir);

    // Back as it was: the recovery installs it (its build is 21; the built-in U image's is 20).
    std::filesystem::copy_file(dir / "kept.hex", dir / "image.hex");
    const CliRun recovered = RunCli(dir, board + "recover --yes");
    EXPECT_EQ(recovered.status, 0) << recovered.err;
    EXPECT_TRUE(Has(recovered.out, "status: OK\n")) << recovered.out;
    const CliRun version = RunCli(dir, board + "version");
    EXPECT_TRUE(Has(version.out.substr(0, version.out.find('\n')), ".21")) << version.out;
    EXPECT_TRUE(Has(RecordText(dir), "state=recovered\n")) << RecordText(dir);
}

}  // namespace
}  // namespace zelvo
