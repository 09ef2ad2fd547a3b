// Where each kind of board keeps its settings, its application and its write buffer, and which
// built-in image and time-outs it takes: the values every layer has used for these boards, so a
// change of the model table that moves any of them fails here.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "devicelink/device_link.h"
#include "firmware/board_family.h"
#include "firmware/upload_layout.h"
#include "support/sim_link.h"
#include "transfer/settings_area.h"

namespace zelvo {
namespace {

BoardIdentity WithSerial(const std::string& serial, uint16_t version = 0x0603) {
    BoardIdentity id;
    for (size_t i = 0; i < serial.size(); ++i) {
        id.SerialNumber[2 * i] = static_cast<uint8_t>(serial[i]);
    }
    id.VersionNumber = version;
    return id;
}

struct ExpectedSettings {
    uint32_t address;
    size_t size;
    uint16_t recordsBlockLength;
    uint32_t erasePages;
    bool hasBoardBlock;
};

struct ExpectedBoard {
    const char* serial;
    BoardFamily family;
    std::optional<ExpectedSettings> settings;
    BackupAreaKind backupKind;
    uint32_t backupAddress;
    bool binding;
    UploadLayoutKind layout;
    uint32_t applicationBegin;
    uint32_t applicationEnd;
    uint32_t writeBuffer;
    uint32_t groupBytes;
    uint16_t image;
    // Write time-outs of an ordinary command (0x13) and of a quick one (0x10).
    uint32_t writeTimeoutMs;
    uint32_t quickWriteTimeoutMs;
};

constexpr ExpectedSettings kSevenSets{0x8003F000, 2048, 644, 4, true};
constexpr ExpectedSettings kSetOneAlone{0x7A00, 512, 84, 1, false};

// clang-format off
const ExpectedBoard kExpectedBoards[] = {
    {"RZV000001001A01", BoardFamily::R, kSevenSets, BackupAreaKind::Settings, 0x8003F000, false,
     UploadLayoutKind::R, 0x80007000, 0x80038000, 0x5000, 64, 19977, 2600, 2600},
    {"CZV000001002A01", BoardFamily::R, kSevenSets, BackupAreaKind::Settings, 0x8003F000, false,
     UploadLayoutKind::R, 0x80007000, 0x80038000, 0x5000, 64, 19977, 500, 200},
    {"FZV000001002A01", BoardFamily::R, kSevenSets, BackupAreaKind::Settings, 0x8003F000, false,
     UploadLayoutKind::R, 0x80007000, 0x80038000, 0x5000, 64, 19977, 500, 200},
    {"UZV0000010011A", BoardFamily::U, kSetOneAlone, BackupAreaKind::Settings, 0x7A00, true,
     UploadLayoutKind::U, 0x2000, 0x7A00, 0x200, 8, 19995, 500, 200},
    {"UZV0000010024A", BoardFamily::U, kSetOneAlone, BackupAreaKind::Settings, 0x7A00, true,
     UploadLayoutKind::U, 0x2000, 0x7A00, 0x15, 8, 19995, 500, 200},
    {"UZV0000010016A", BoardFamily::U, kSetOneAlone, BackupAreaKind::Settings, 0x7A00, true,
     UploadLayoutKind::U, 0x2000, 0x7A00, 0x600, 8, 19995, 500, 200},
    {"BZV0000010023A", BoardFamily::U, kSetOneAlone, BackupAreaKind::Settings, 0x7A00, true,
     UploadLayoutKind::U, 0x2000, 0x7A00, 0x15, 8, 19996, 500, 200},
    {"IZV0000010037A", BoardFamily::U, kSetOneAlone, BackupAreaKind::Settings, 0x7A00, true,
     UploadLayoutKind::U, 0x2000, 0x7A00, 0x200, 8, 19996, 500, 200},
    {"IZV0000010035A", BoardFamily::U, kSetOneAlone, BackupAreaKind::Settings, 0x7A00, true,
     UploadLayoutKind::U, 0x2000, 0x7A00, 0x15, 8, 19996, 500, 200},
    {"AZV000001009A01", BoardFamily::L, std::nullopt, BackupAreaKind::Checksums, 0x38000, false,
     UploadLayoutKind::A, 0x5000, 0x38000, 0xED200, 64, 19986, 500, 200},
    {"WZV000001008", BoardFamily::L, std::nullopt, BackupAreaKind::Checksums, 0xE0000, false,
     UploadLayoutKind::L, 0x1C00, 0xE0000, 0xED200, 64, 19986, 500, 200},
    {"VZV000001010A01", BoardFamily::L, std::nullopt, BackupAreaKind::Checksums, 0xE0000, false,
     UploadLayoutKind::L, 0x1C00, 0xE0000, 0xED200, 64, 19986, 500, 200},
    {"5ZV000001011A01", BoardFamily::L, std::nullopt, BackupAreaKind::Checksums, 0xE0000, false,
     UploadLayoutKind::L, 0x1C00, 0xE0000, 0xED200, 64, 19986, 500, 200},
};
// clang-format on

TEST(BoardModels, EveryLayerPlacesEachBoardWhereItAlwaysWas) {
    for (const ExpectedBoard& e : kExpectedBoards) {
        SCOPED_TRACE(e.serial);
        const BoardIdentity board = WithSerial(e.serial);
        EXPECT_EQ(BoardFamilyOf(board), e.family);
        const std::optional<SettingsArea> settings = SettingsAreaOf(board);
        ASSERT_EQ(settings.has_value(), e.settings.has_value());
        if (settings) {
            EXPECT_EQ(settings->address, e.settings->address);
            EXPECT_EQ(settings->size, e.settings->size);
            EXPECT_EQ(settings->recordsBlockLength, e.settings->recordsBlockLength);
            EXPECT_EQ(settings->erasePages, e.settings->erasePages);
            EXPECT_EQ(settings->hasBoardBlock, e.settings->hasBoardBlock);
        }
        const std::optional<BackupArea> backup = BackupAreaOf(board);
        ASSERT_TRUE(backup.has_value());
        EXPECT_EQ(backup->kind, e.backupKind);
        EXPECT_EQ(backup->address, e.backupAddress);
        EXPECT_EQ(backup->size, settings ? settings->size : 2048u);
        const std::optional<BackupArea> binding = BindingAreaOf(board);
        ASSERT_EQ(binding.has_value(), e.binding);
        if (binding) {
            EXPECT_EQ(binding->address, 0x7C00u);
            EXPECT_EQ(binding->size, 512u);
        }
        const ApplicationLayout layout = ApplicationLayoutFor(board);
        EXPECT_EQ(layout.kind, e.layout);
        EXPECT_EQ(layout.area.begin, e.applicationBegin);
        EXPECT_EQ(layout.area.end, e.applicationEnd);
        const WriteGroup group = DeviceLink::WriteGroupFor(board);
        EXPECT_EQ(group.bufferAddress, e.writeBuffer);
        EXPECT_EQ(group.groupBytes, e.groupBytes);
        EXPECT_EQ(FirmwareResourceId(board), e.image);

        test::SimLink s;
        s.link.Identity() = board;
        EXPECT_EQ(s.link.ReportTimeoutMs(0x13), e.writeTimeoutMs);
        EXPECT_EQ(s.link.ReportTimeoutMs(0x10), e.quickWriteTimeoutMs);
    }
}

TEST(BoardModels, NoBoardKnownHasNoAreasAndIsTakenForAnOldBoard) {
    const BoardIdentity none;
    EXPECT_FALSE(SettingsAreaOf(none));
    EXPECT_FALSE(BackupAreaOf(none));
    EXPECT_FALSE(BindingAreaOf(none));
    EXPECT_EQ(BoardFamilyOf(none), BoardFamily::L);
    EXPECT_EQ(ApplicationLayoutFor(none).kind, UploadLayoutKind::L);
    EXPECT_EQ(DeviceLink::WriteGroupFor(none).bufferAddress, 0xED200u);
    EXPECT_TRUE(IsLegacyBoard(none));
}

}  // namespace
}  // namespace zelvo
