#include "transfer/settings_area.h"

#include <algorithm>
#include <vector>

#include "devicelink/board_models.h"
#include "firmware/settings_block.h"
#include "platform/byte_order.h"
#include "settings/profile_sets.h"

namespace zelvo {
namespace {

constexpr size_t kRecordsBytes = kProfileSetCount * ProfileSet::kSize;
// The chain's block lengths are the records and the board block they carry, behind a head.
static_assert(ProfileImage::kProfilesLength ==
              ProfileImage::kBlockHeadSize + (kProfileSetCount + 1) * ProfileSet::kSize);
static_assert(ProfileImage::kProfilesLengthSingleSet ==
              ProfileImage::kBlockHeadSize + ProfileSet::kSize);
static_assert(ProfileImage::kBoardBlockLength ==
              ProfileImage::kBlockHeadSize + kBoardSettingsBlockSize);
// Every area is read, written and backed up in a buffer of kSettingsAreaBytes.
static_assert(std::all_of(kBoardModels.begin(), kBoardModels.end(), [](const BoardModel& model) {
    return model.settings.area.size <= kSettingsAreaBytes;
}));
// 'U', 'B' and 'I' boards are read at this address first; the bytes are not used, but the boards
// have always seen this read before the settings read.
constexpr uint32_t kUbiPreludeReadAddress = 0x2000;

}  // namespace

std::optional<SettingsArea> SettingsAreaOf(const BoardIdentity& board) {
    const BoardModel* model = FindBoardModel(board);
    if (model == nullptr) {
        return std::nullopt;
    }
    const SettingsAreaModel& settings = model->settings;
    uint16_t recordsBlockLength = 0;
    switch (settings.records) {
        case RecordsBlock::None:
            return std::nullopt;
        case RecordsBlock::SevenSets:
            recordsBlockLength = ProfileImage::kProfilesLength;
            break;
        case RecordsBlock::SetOneAlone:
            recordsBlockLength = ProfileImage::kProfilesLengthSingleSet;
            break;
    }
    return SettingsArea{settings.area.address, settings.area.size, recordsBlockLength,
                        settings.erasePages, settings.boardBlock};
}

bool FirmwareOwnsChain(const SettingsArea& area) {
    // The boards that keep the board block are the ones whose firmware update writes the chain.
    return area.hasBoardBlock;
}

bool AreaTakesSets(std::span<const uint8_t> image, const SettingsArea& area) {
    const bool head = image.size() >= 2 && GetLe16(image, 0) == ProfileImage::kTagHead;
    return head || !FirmwareOwnsChain(area);
}

std::optional<BackupArea> BackupAreaOf(const BoardIdentity& board) {
    const BoardModel* model = FindBoardModel(board);
    if (model == nullptr) {
        return std::nullopt;
    }
    // Boards the settings transfer does not serve keep the application's checksums there, which
    // their update erases and rewrites.
    const FlashArea& area = model->settings.area;
    const BackupAreaKind kind = model->settings.records == RecordsBlock::None
                                    ? BackupAreaKind::Checksums
                                    : BackupAreaKind::Settings;
    return BackupArea{kind, area.address, area.size};
}

std::optional<BackupArea> BindingAreaOf(const BoardIdentity& board) {
    const BoardModel* model = FindBoardModel(board);
    if (model == nullptr || !model->bindingPage) {
        return std::nullopt;
    }
    return BackupArea{BackupAreaKind::Binding, model->bindingPage->address,
                      model->bindingPage->size};
}

std::vector<BackupArea> RestorableAreasOf(const BoardIdentity& board) {
    std::vector<BackupArea> areas;
    for (const std::optional<BackupArea>& area : {BackupAreaOf(board), BindingAreaOf(board)}) {
        if (area) {
            areas.push_back(*area);
        }
    }
    return areas;
}

bool ReadBackupArea(DeviceLink& link, const BackupArea& where, std::span<uint8_t> bytes) {
    const std::optional<SettingsArea> settings = SettingsAreaOf(link.Identity());
    if (where.kind == BackupAreaKind::Settings && settings) {
        return ReadSettingsArea(link, *settings, bytes);
    }
    return link.USBFlashRead(where.address, bytes);
}

bool ReadSettingsArea(DeviceLink& link, const SettingsArea& settingsArea, std::span<uint8_t> area) {
    if (!settingsArea.hasBoardBlock) {
        link.USBFlashRead(kUbiPreludeReadAddress, area);
    }
    return link.USBFlashRead(settingsArea.address, area);
}

// No head, no records block, or a records block so far back that seven records would run past
// the buffer: no profiles.
std::optional<size_t> FindAreaRecords(std::span<const uint8_t> image) {
    if (GetLe16(image, 0) != ProfileImage::kTagHead) {
        return std::nullopt;
    }
    const SettingsBlockSearch records =
        FindSettingsBlock(image, ProfileImage::kTagProfiles, kSettingsAreaBytes);
    if (!records.data || *records.data + kRecordsBytes > image.size()) {
        return std::nullopt;
    }
    return records.data;
}

void TakeAreaBoardBlock(std::span<const uint8_t> image, BoardSettingsBlock& block) {
    const SettingsBlockSearch found =
        FindSettingsBlock(image, ProfileImage::kTagBoardBlock, kSettingsAreaBytes);
    if (found.data && *found.data + block.size() <= image.size()) {
        std::copy_n(image.begin() + *found.data, block.size(), block.begin());
    }
}

namespace {

// The read looks at the whole buffer, zero past what the board gave.
std::vector<uint8_t> ReadBuffer(std::span<const uint8_t> area) {
    std::vector<uint8_t> image(std::max(kSettingsAreaBytes, area.size()), 0);
    std::copy(area.begin(), area.end(), image.begin());
    return image;
}

}  // namespace

std::optional<ProfileSet> AreaFirstSet(std::span<const uint8_t> area) {
    const std::vector<uint8_t> image = ReadBuffer(area);
    const std::optional<size_t> found = FindAreaRecords(image);
    if (!found) {
        return std::nullopt;
    }
    return ProfileSet::FromBytes(std::span<const uint8_t>(image).subspan(*found));
}

bool LoadAreaSets(std::span<const uint8_t> area, ProfileBank& bank, SettingControls& controls) {
    const std::vector<uint8_t> image = ReadBuffer(area);
    const std::vector<uint8_t> defaults = DefaultProfileRecords();
    std::span<const uint8_t> records = defaults;
    const std::optional<size_t> found = FindAreaRecords(image);
    if (found) {
        records = std::span<const uint8_t>(image).subspan(*found, kRecordsBytes);
        TakeAreaBoardBlock(image, bank.boardBlock);
    }
    LoadProfileSets(bank, records, controls);
    return found.has_value();
}

std::string IdentityText(const BoardIdentity& board) {
    return board.SerialText(22);
}

}  // namespace zelvo
