#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "backup/operation_record.h"
#include "backup/restore.h"
#include "backup/update_operation.h"
#include "devicelink/board_pin.h"
#include "firmware/checksum_store.h"
#include "firmware/device_version.h"
#include "firmware/firmware_version.h"
#include "firmware/settings_block.h"
#include "firmware/upgrade_context.h"
#include "firmware/upload_engine.h"
#include "firmware/upload_layout.h"
#include "firmware/way_back.h"
#include "form/status_line.h"
#include "form/templates.h"
#include "platform/byte_order.h"
#include "platform/file_names.h"

namespace zelvo {
namespace {

// The boards take a moment to get into their programming mode before the first erase, as for an
// upload.
constexpr uint32_t kProgrammingSettleMs = 1000;

// The chain blocks that belong to the firmware the board runs rather than to its settings.
constexpr uint16_t kFirmwareTags[] = {ProfileImage::kTagAppChecksum,
                                      ProfileImage::kTagBootChecksum};

// What the board is like after a failed step, and what to do about it.
constexpr const char* kUnchangedState = "Nothing on the board was changed.";
constexpr const char* kReplugAndRetry =
    "Re-plug the board and restore the backup again; the board's firmware may need an update "
    "first if it does not start.";

class Restore {
  public:
    Restore(TransferContext& transfer, const BackupEntry& backup, const BackupArea& where)
        : transfer_(transfer), link_(transfer.link), backup_(backup), where_(where) {}

    // The write of `image` over the area and the read-back, by the kind of area.
    RestoreResult Write(std::span<const uint8_t> image) {
        switch (where_.kind) {
            case BackupAreaKind::Settings:
                return WriteSettings(image);
            case BackupAreaKind::Checksums:
            case BackupAreaKind::Binding:
                break;
        }
        return WriteOtherArea(image);
    }

    RestoreResult Failed(const std::string& what, const std::string& state,
                         const std::string& todo = "") const {
        std::string text =
            "The restore of the backup " + backup_.Name() + " failed: " + what + ".\n" + state;
        if (!todo.empty()) {
            text += "\n" + todo;
        }
        ShowStatus(transfer_.mainWindow, kStatusLineId, StatusCode::Failed);
        return {RestoreOutcome::Failed,
                WithWayBack(text, link_.LastBackup(), transfer_.prompts.ShownIn()),
                state == kUnchangedState};
    }

  private:
    RestoreResult WriteSettings(std::span<const uint8_t> image) {
        TransferContext context = transfer_;
        context.verifyWrites = true;
        const StatusCode status = WriteSettingsArea(context, image);
        if (status == StatusCode::UsbIoError) {
            return Failed("the write did not reach the board",
                          "Its settings area may be erased or half written.", kReplugAndRetry);
        }
        if (status != StatusCode::Ok) {
            return Failed("the settings read back differ from the backup's or could not be read",
                          "Its settings area may not hold the backup's settings.", kReplugAndRetry);
        }
        // The write's own check has read the area back and found exactly `image` there.
        return {RestoreOutcome::Restored, ""};
    }

    RestoreResult WriteOtherArea(std::span<const uint8_t> image) {
        Clock& clock = link_.GetClock();
        const bool checksums = where_.kind == BackupAreaKind::Checksums;
        const bool prepared = checksums
                                  ? link_.USBFlashCommand(MEM_CONTROL, {}, kControlProgramming, 0)
                                  : link_.USBUpdateMode(true);
        if (!prepared) {
            return Failed("the board did not take the switch into its update mode", kUnchangedState,
                          "Re-plug the board and try again.");
        }
        bool written = false;
        if (checksums) {
            clock.SleepMs(kProgrammingSettleMs);
            written = WriteChecksumAreaChecked(
                link_, where_.address, image,
                ChecksumAreaWriteBackFor(ApplicationLayoutFor(link_.Identity()).kind));
        } else {
            written = link_.USBFlashCommand(MEM_ERASE, {}, where_.address, 0) &&
                      link_.USBFlashWrite(where_.address, image);
        }
        const bool left = link_.USBUpdateMode(false);
        if (!written) {
            return Failed("the area was not written as the backup holds it",
                          left ? "The area may be erased or half written."
                               : "The area may be erased or half written, and the board may "
                                 "still be in its update mode.",
                          kReplugAndRetry);
        }
        if (!left) {
            return Failed("the board did not take the switch out of its update mode",
                          "It holds the backup's bytes but is still in its update mode.",
                          "Re-plug the board to restart it.");
        }
        RestartBoard(link_);
        return ReadBack(image);
    }

    // Once the board is back on the bus, its area must hold `image`.
    RestoreResult ReadBack(std::span<const uint8_t> image) {
        std::vector<uint8_t> readBack(where_.size, 0);
        if (!link_.USBWaitForDevice(kBoardBackAttempts)) {
            return Failed("the board did not come back after its restart",
                          "It was written, but could not be checked.",
                          "Re-plug the board and check its settings.");
        }
        if (!ReadBackupArea(link_, where_, readBack)) {
            return Failed("the area could not be read back",
                          "It was written, but could not be "
                          "checked.",
                          "Re-plug the board and check its settings.");
        }
        const auto differ = std::mismatch(image.begin(), image.end(), readBack.begin());
        if (differ.first != image.end()) {
            char what[160];
            const auto offset = static_cast<unsigned>(differ.first - image.begin());
            std::snprintf(what, sizeof what,
                          "the board's bytes differ from the backup's, first at address 0x%08X",
                          static_cast<unsigned>(where_.address + offset));
            return Failed(what, "Its area holds neither the backup nor what it held before.",
                          kReplugAndRetry);
        }
        ShowStatus(transfer_.mainWindow, kStatusLineId, StatusCode::Ok);
        return {RestoreOutcome::Restored, ""};
    }

    TransferContext& transfer_;
    DeviceLink& link_;
    const BackupEntry& backup_;
    BackupArea where_;
};

// A backup taken under the firmware the board runs now keeps its own checksums.
bool SameFirmware(const BackupInfo& info, const std::optional<FirmwareVersion>& board) {
    return board && !info.firmware.empty() && info.firmware == FirmwareVersionNumber(*board);
}

// On a board whose firmware version cannot be read ('A' and L boards): the backup is of this board
// and was taken after its last update (a later sequence than the newest backup taken before an
// update), so its checksums are the ones of the firmware the board runs.
bool TakenSinceLastUpdate(const BackupEntry& backup, const BoardIdentity& board) {
    const BackupInfo& info = backup.info;
    if (!info.sequence || info.boardType != static_cast<char>(board.BoardType()) ||
        info.serial != BackupSerial(board)) {
        return false;
    }
    std::optional<uint64_t> lastUpdate;
    for (const BackupEntry& entry : ListBoardBackups(backup.folder)) {
        if (entry.info.operation == kBackupBeforeUpdate && entry.info.sequence) {
            lastUpdate = std::max(lastUpdate.value_or(0), *entry.info.sequence);
        }
    }
    return lastUpdate && *info.sequence > *lastUpdate;
}

// The area as the board held it before its last operation, when that operation did not finish
// and may have left the area erased or half written: the bytes of the backup its record names.
// None when the last operation finished, was a firmware update (which changes the checksums
// itself), or its backup is not of `where` or cannot be read.
std::optional<std::vector<uint8_t>> AreaBeforeUnfinished(const BackupSettings* backups,
                                                         const BoardIdentity& board,
                                                         const BackupArea& where) {
    if (backups == nullptr || backups->folder.empty()) {
        return std::nullopt;
    }
    const std::optional<OperationRecord> record =
        ReadOperationRecord(BoardBackupFolder(backups->folder, board));
    if (!record || !IsOpen(*record) || record->operation == kBackupBeforeUpdate) {
        return std::nullopt;
    }
    std::optional<RecordedArea> recorded = RecordedBackupArea(*backups, board, *record, where);
    if (!recorded) {
        return std::nullopt;
    }
    return std::move(recorded->bytes);
}

// What ends the record of the board's last operation when that did not finish and a restore
// puts the board back instead: the name (BackupEntry::Name()) of the backup the record names, for
// the restore to close the record as a recovery would; empty for an unfinished firmware update,
// which only an update finishes. None when the board's last operation finished.
std::optional<std::string> UnfinishedRecordEnd(const BackupSettings& backups,
                                               const BoardIdentity& board) {
    if (backups.folder.empty()) {
        return std::nullopt;
    }
    const std::filesystem::path folder = BoardBackupFolder(backups.folder, board);
    const std::optional<OperationRecord> record = ReadOperationRecord(folder);
    if (!record || !IsOpen(*record)) {
        return std::nullopt;
    }
    if (record->operation == kBackupBeforeUpdate) {
        return std::string();
    }
    return Utf8FromPath(folder.filename()) + "/" + record->backup;
}

// The value offset of `tag`'s block in `bytes`, when its value lies inside them.
std::optional<size_t> ValueOf(std::span<const uint8_t> bytes, uint16_t tag) {
    const std::optional<size_t> data = FindSettingsBlock(bytes, tag, bytes.size()).data;
    if (!data || *data + 2 > bytes.size()) {
        return std::nullopt;
    }
    return data;
}

// Puts the board's firmware blocks into the image. The tag of a block the board has and the
// image lacks, which would leave the loader without its checksum; none when all were carried.
std::optional<uint16_t> CarryFirmwareBlocks(std::span<const uint8_t> board,
                                            std::vector<uint8_t>& image) {
    for (const uint16_t tag : kFirmwareTags) {
        const std::optional<size_t> boardValue = ValueOf(board, tag);
        if (!boardValue) {
            continue;
        }
        const std::optional<size_t> imageValue = ValueOf(image, tag);
        if (!imageValue) {
            return tag;
        }
        PutLe16(image, *imageValue, GetLe16(board, *boardValue));
    }
    return std::nullopt;
}

}  // namespace

std::optional<RecordedArea> RecordedBackupArea(const BackupSettings& backups,
                                               const BoardIdentity& board,
                                               const OperationRecord& record,
                                               const BackupArea& where) {
    const std::filesystem::path folder = BoardBackupFolder(backups.folder, board);
    std::string error;
    std::optional<BackupEntry> entry =
        FindBackup(backups.folder, Utf8FromPath(folder.filename()) + "/" + record.backup, &error,
                   Face::CommandLine);
    if (!entry || entry->info.address != where.address || entry->info.size != where.size) {
        return std::nullopt;
    }
    std::optional<std::vector<uint8_t>> bytes = LoadBackupArea(*entry, &error);
    if (!bytes) {
        return std::nullopt;
    }
    return RecordedArea{std::move(*entry), std::move(*bytes)};
}

bool HoldsBackupSettings(std::span<const uint8_t> board, std::span<const uint8_t> backup) {
    std::vector<uint8_t> meant(backup.begin(), backup.end());
    CarryFirmwareBlocks(board, meant);
    return std::equal(meant.begin(), meant.end(), board.begin(), board.end());
}

namespace {

// Where the firmware blocks a restore writes come from.
struct FirmwareBlocks {
    // The backup is written back as taken, blocks and all: what the board held right before an
    // operation that did not finish (none of those changes the firmware) in a recovery.
    bool backupsOwn = false;
    // What the board held before its last operation, which did not finish; none: what it holds
    // now.
    std::optional<std::vector<uint8_t>> before;
};

// The write of the backup's bytes, with the board's firmware blocks carried over when the backup
// was taken under other firmware: from what the board held before an operation that did not
// finish, else from `current` (what it holds now).
RestoreResult WriteBack(TransferContext& transfer, Restore& restore, const BackupEntry& backup,
                        const BackupArea& where, std::span<const uint8_t> current,
                        const FirmwareBlocks& blocks, std::vector<uint8_t> image) {
    const BoardIdentity& board = transfer.link.Identity();
    const std::optional<FirmwareVersion> version = ReadBoardVersion(transfer.link);
    const bool same = blocks.backupsOwn || (version ? SameFirmware(backup.info, version)
                                                    : TakenSinceLastUpdate(backup, board));
    if (where.kind != BackupAreaKind::Binding && !same) {
        const std::span<const uint8_t> from =
            blocks.before ? std::span<const uint8_t>(*blocks.before) : current;
        if (const std::optional<uint16_t> missing = CarryFirmwareBlocks(from, image)) {
            char what[200];
            std::snprintf(what, sizeof what,
                          "the backup was taken under other firmware and lacks the tag-%u "
                          "checksum block the board's loader needs",
                          static_cast<unsigned>(*missing));
            return restore.Failed(what, kUnchangedState);
        }
        transfer.diagnostics.Trace(blocks.before
                                       ? "Restore: the firmware checksums the board held before "
                                         "its last operation are kept\n"
                                       : "Restore: the board's firmware checksums are kept\n");
    }
    return restore.Write(image);
}

}  // namespace

RestoreResult RestoreBackup(TransferContext& transfer, const BackupSettings* backups,
                            const BackupEntry& backup, bool force, bool recovery) {
    DeviceLink& link = transfer.link;
    const BoardOperation operation(link);
    std::string error;
    const std::optional<std::vector<uint8_t>> bytes = LoadBackupArea(backup, &error);
    if (!bytes) {
        return {RestoreOutcome::Refused, error};
    }
    if (const std::optional<std::string> refusal = RestoreRefusal(backup, link.Identity(), force)) {
        return {RestoreOutcome::Refused, *refusal};
    }
    const BackupArea where = *RestoreAreaOf(backup, link.Identity());
    std::vector<char> question(backup.Name().size() + 256);
    std::snprintf(question.data(), question.size(), kRestoreQuestionFormat, backup.Name().c_str());
    // A recovery's caller has asked its own question.
    if (!recovery &&
        !transfer.prompts.AskYesNo(question.data(), kRestoreQuestionCaption, QuestionDefault::No)) {
        return {RestoreOutcome::Declined, ""};
    }

    Restore restore(transfer, backup, where);
    std::vector<uint8_t> current(where.size, 0);
    if (!ReadBackupArea(link, where, current)) {
        return restore.Failed("the board's area could not be read before the write",
                              kUnchangedState, "Re-plug the board and try again.");
    }
    // Known before this restore's own backup replaces the board's record.
    FirmwareBlocks blocks{recovery, std::nullopt};
    if (!recovery) {
        blocks.before = AreaBeforeUnfinished(backups, link.Identity(), where);
    }
    if (backups == nullptr) {
        return WriteBack(transfer, restore, backup, where, current, blocks, *bytes);
    }
    // A board whose last operation did not finish keeps that operation's record, and with it the
    // way back to what the board held before it: this restore's own backup may be of an area the
    // cut left erased or half written.
    const std::optional<std::string> unfinished =
        recovery ? std::nullopt : UnfinishedRecordEnd(*backups, link.Identity());
    BackupContext context{*backups, link, transfer.prompts, transfer.diagnostics,
                          recovery || unfinished.has_value()};
    if (!SaveAreaBackup(context, kBackupBeforeRestore, where, current)) {
        return restore.Failed("no backup of what the board holds now could be saved",
                              kUnchangedState);
    }
    const RestoreResult result =
        WriteBack(transfer, restore, backup, where, current, blocks, *bytes);
    const bool restored = result.outcome == RestoreOutcome::Restored;
    // A restore the board refused before anything changed closes its own record as unchanged, so
    // that no recovery rewrites a board that holds what it held; a recovery's or an unfinished
    // operation's record stays open, as the board does.
    const bool own = !recovery && !unfinished;
    const OperationState state = restored
                                     ? (own ? OperationState::Verified : OperationState::Recovered)
                                 : own && result.boardUnchanged ? OperationState::Unchanged
                                                                : OperationState::Failed;
    // A recovery ends the record that names the backup it writes back; a restore over an
    // unfinished settings operation that operation's record, as a recovery would; any other
    // restore the one its own backup started. (An unfinished firmware update is finished by an
    // update, not by a restore: its record stays as it is.)
    const std::string ended = recovery     ? backup.Name()
                              : unfinished ? *unfinished
                                           : link.LastBackup();
    const std::string kept[] = {backup.Name()};
    EndBoardOperation(*backups, link.Identity(), ended, state, kept);
    if (restored && unfinished && unfinished->empty()) {
        // The update that finishes the unfinished one starts from what was just restored.
        KeepAreaForUnfinishedUpdate(context);
    }
    return result;
}

}  // namespace zelvo
