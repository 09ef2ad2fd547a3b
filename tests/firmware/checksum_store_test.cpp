// The checksum stores' write-back is read back: a piece the board drops fails the upload.
#include "firmware/checksum_store.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "firmware/firmware_update_command.h"
#include "firmware/markers.h"
#include "firmware/upload_engine.h"
#include "settings/profile_set.h"
#include "transfer/profile_image_builder.h"
#include "transfer/settings_area.h"
#include "upgrade_test_support.h"

namespace zelvo {
namespace {

using test::MakeImage;
using test::UpgradeRig;

// Every checksum store writes its 2048-byte area in 8-byte pieces, last of everything it sends.
constexpr size_t kStorePieces = kSettingsAreaBytes / kMemMaxWriteBytes;

FirmwareImage ApplicationImage(const std::string& preset) {
    if (preset == "R") {
        return MakeImage(0x40000, 0x7418, {{0x7014, VERSION_MARK}, {0x7414, APP_END_MARK}});
    }
    return MakeImage(0x20000, 0x7804, {{0x7014, VERSION_MARK}, {0x7800, APP_END_MARK}});
}

FirmwareImage BootloaderImage(const std::string& preset) {
    const size_t start = preset == "R" ? 0x2000 : 0;
    return MakeImage(start == 0 ? 0x20000 : 0x40000, 0x7804,
                     {{start + 0x100, INFO_MARK}, {start + 0x400, BOOT_END_MARK}});
}

// A settings chain with both checksum blocks, and settings bytes behind it.
std::vector<uint8_t> SettingsWithChecksums() {
    std::vector<uint8_t> area = test::Chain({{1, 1}, {2, 0}, {12, 0}});
    area.resize(kSettingsAreaBytes, 0xFF);
    // No two pieces alike, so a piece that is lost cannot be stood in for by its neighbour.
    for (size_t i = 64; i < 144; ++i) {
        area[i] = static_cast<uint8_t>(i * 7 + 3);
    }
    return area;
}

struct Upload {
    const char* name;
    const char* preset;
    std::function<bool(UpgradeRig&)> run;
};

// The board's settings area after `upload` ran with the `piece`th piece of the store's
// write-back (from 1; 0: none) dropped, and the upload's result.
std::pair<bool, std::vector<uint8_t>> RunDropping(const Upload& upload, size_t piece) {
    size_t uploadPieces = 0;
    if (piece != 0) {
        UpgradeRig clean(upload.preset);
        const uint32_t area = BackupAreaOf(clean.link.Identity())->address;
        EXPECT_TRUE(clean.board.GetMemory().PokeFlash(area, SettingsWithChecksums()));
        upload.run(clean);
        uploadPieces = clean.board.MemoryReports(MEM_WRITE | 1).size() - kStorePieces;
    }
    UpgradeRig rig(upload.preset);
    const uint32_t area = BackupAreaOf(rig.link.Identity())->address;
    EXPECT_TRUE(rig.board.GetMemory().PokeFlash(area, SettingsWithChecksums()));
    rig.board.GetFaults().droppedWriteReport =
        static_cast<uint32_t>(piece == 0 ? 0 : uploadPieces + piece);
    const bool result = upload.run(rig);
    return {result, rig.Flash(area, kSettingsAreaBytes)};
}

TEST(ChecksumStore, ADroppedPieceOfTheWriteBackFailsTheUpload) {
    const auto application = [](const char* preset) {
        return [preset](UpgradeRig& rig) {
            FirmwareImage image = ApplicationImage(preset);
            return UploadApplication(rig.context, "", image, 0);
        };
    };
    const auto bootloader = [](const char* preset) {
        return [preset](UpgradeRig& rig) {
            return UploadBootloader(rig.context, "", BootloaderImage(preset));
        };
    };
    const Upload uploads[] = {
        {"application R", "R", application("R")}, {"application A", "A", application("A")},
        {"application L", "V", application("V")}, {"bootloader R", "R", bootloader("R")},
        {"bootloader L", "V", bootloader("V")},
    };
    // The ninth piece holds the settings bytes at offset 64.
    constexpr size_t kSettingsPiece = 9;
    for (const Upload& upload : uploads) {
        SCOPED_TRACE(upload.name);
        const auto [cleanResult, cleanArea] = RunDropping(upload, 0);
        EXPECT_TRUE(cleanResult);
        const auto [result, area] = RunDropping(upload, kSettingsPiece);
        EXPECT_FALSE(result);
        // The loss is real: the board lacks the piece's bytes.
        const std::vector<uint8_t> expected = SettingsWithChecksums();
        EXPECT_EQ(std::vector<uint8_t>(cleanArea.begin() + 64, cleanArea.begin() + 72),
                  std::vector<uint8_t>(expected.begin() + 64, expected.begin() + 72));
        EXPECT_NE(std::vector<uint8_t>(area.begin() + 64, area.begin() + 72),
                  std::vector<uint8_t>(expected.begin() + 64, expected.begin() + 72));
    }
}

TEST(ChecksumStore, AnAreaWithoutTheApplicationBlockFailsTheStore) {
    for (const char* preset : {"R", "A", "V"}) {
        SCOPED_TRACE(preset);
        UpgradeRig rig(preset);
        const uint32_t area = BackupAreaOf(rig.link.Identity())->address;
        // Head and one other block, but no tag 2.
        ASSERT_TRUE(rig.board.GetMemory().PokeFlash(area, test::Chain({{1, 1}, {4, 0x400}})));
        FirmwareImage image = ApplicationImage(preset);
        EXPECT_FALSE(UploadApplication(rig.context, "", image, 0));
        for (const uint32_t erase : rig.Addresses(MEM_ERASE)) {
            EXPECT_FALSE(erase >= area && erase < area + kSettingsAreaBytes) << std::hex << erase;
        }
    }
}

// An 'R' settings area with the checksum block and seven sets, no two bytes of them alike
// in a row; `records` is where the sets start.
std::vector<uint8_t> AreaWithSets(size_t* records) {
    test::ProfileImageBuilder image;
    image.Word(image.Block(ProfileImage::kTagHead, ProfileImage::kValueBlockLength) + 4, 1);
    image.Block(ProfileImage::kTagAppChecksum, ProfileImage::kValueBlockLength);
    *records = image.Block(ProfileImage::kTagProfiles, ProfileImage::kProfilesLength) +
               ProfileImage::kBlockHeadSize;
    image.End();
    for (size_t i = *records; i < *records + 7 * ProfileSet::kSize; ++i) {
        image.Bytes()[i] = static_cast<uint8_t>(i * 7 + 3);
    }
    return image.Bytes();
}

TEST(ChecksumStore, TheUpdateOfAnRBoardFailsWhenSetOneLosesAPiece) {
    size_t records = 0;
    const std::vector<uint8_t> before = AreaWithSets(&records);
    ASSERT_EQ(FindAreaRecords(before), records);
    const auto update = [&before](UpgradeRig& rig) {
        EXPECT_TRUE(rig.board.GetMemory().PokeFlash(kSettingsAreaAddressR, before));
        rig.prompts.QueueAnswer(true);
        return FirmwareUpdateCommand(rig.context);
    };
    size_t uploadPieces = 0;
    {
        UpgradeRig clean("R");
        ASSERT_EQ(update(clean), FirmwareUpdateOutcome::Succeeded);
        uploadPieces = clean.board.MemoryReports(MEM_WRITE | 1).size() - kStorePieces;
    }
    UpgradeRig rig("R");
    // The piece that holds the start of Set #1.
    const size_t piece = records / kMemMaxWriteBytes;
    rig.board.GetFaults().droppedWriteReport = static_cast<uint32_t>(uploadPieces + piece + 1);
    EXPECT_EQ(update(rig), FirmwareUpdateOutcome::Failed);
    const std::vector<uint8_t> after = rig.Flash(kSettingsAreaAddressR, kSettingsAreaBytes);
    const size_t at = piece * kMemMaxWriteBytes;
    EXPECT_NE(std::vector<uint8_t>(after.begin() + at, after.begin() + at + 8),
              std::vector<uint8_t>(before.begin() + at, before.begin() + at + 8));
}

}  // namespace
}  // namespace zelvo
