/*
 * Carries a firmware update that did not finish over to the next one, through the operation record
 * in the board's backup folder. The hooks set by SetUpUpdateBackups share one flag: the backup
 * hook claims the board, looks for an open record and sets the flag, so it has to run before the
 * end hook, which chooses by that flag how to close the operation. With an open record the old
 * backup's bytes go to context.areaBefore; otherwise a new backup is taken.
 * KeepAreaForUnfinishedUpdate points an open record at a newer backup. The link's LastBackup()
 * names the way back throughout.
 */
#include "backup/update_operation.h"

#include <cstdio>
#include <memory>
#include <system_error>
#include <utility>
#include <vector>

#include "backup/backup_files.h"
#include "backup/crc32.h"
#include "backup/operation_hooks.h"
#include "backup/restore.h"
#include "firmware/encoder_mode.h"
#include "platform/file_names.h"
#include "platform/input_file.h"
#include "transfer/settings_transfer.h"

namespace zelvo {
namespace {

// Eight upper-case hex digits padded with zeros, so 0x1A2B gives "00001A2B"; with the terminator
// that is 9 of the 16 chars.
std::string ImageCrcText(uint32_t crc) {
    char text[16];
    std::snprintf(text, sizeof text, "%08X", static_cast<unsigned>(crc));
    return text;
}

// Always returns false, so a caller can end the backup hook with it. The 256 extra chars hold the
// fixed text of the format; if that text outgrew them, snprintf would cut the message short rather
// than write past the buffer.
bool RefuseUnfinished(BackupContext& backup, const std::string& reason) {
    backup.diagnostics.Trace("Backup failed: %s\n", reason.c_str());
    std::vector<char> text(reason.size() + 256);
    std::snprintf(text.data(), text.size(), kUnfinishedUpdateBackupFormat, reason.c_str());
    backup.prompts.Notify(text.data(), kBackupErrorCaption);
    return false;
}

// The backup hook of an update that finishes `record`'s: its backup is the way back and the
// bytes the checksum store starts from; the record keeps naming it, with the image this update
// installs.
bool TakeUnfinishedBackup(UpgradeContext& context, BackupContext& backup, OperationRecord record) {
    const BackupSettings& settings = backup.settings;
    DeviceLink& link = backup.link;
    const std::filesystem::path folder = BoardBackupFolder(settings.folder, link.Identity());
    std::string error;
    // The record keeps only the backup's stem, so the name to look up is built as folder name,
    // slash, stem.
    const std::optional<BackupEntry> entry =
        FindBackup(settings.folder, Utf8FromPath(folder.filename()) + "/" + record.backup, &error,
                   context.prompts.ShownIn());
    std::optional<std::vector<uint8_t>> bytes;
    if (entry) {
        bytes = LoadBackupArea(*entry, &error);
    }
    // Reached with no bytes both when the backup was not found and when it could not be loaded;
    // `error` then comes from whichever of the two calls failed.
    if (!bytes) {
        return RefuseUnfinished(backup, error);
    }
    // The end hook closes the operation under link.LastBackup(), so the link must name the old
    // backup from here on.
    link.SetLastBackup(entry->Name());
    context.areaBefore = UpgradeContext::AreaBefore{entry->info.address, std::move(*bytes)};
    backup.diagnostics.Trace(
        "Backup: finishing the update that did not finish; its backup %s "
        "stays the way back\n",
        entry->Name().c_str());
    // With the same image the record on disk already fits and is left untouched. With another one
    // it is started afresh for that image, while its backup field stays as it was.
    if (record.image != backup.image) {
        record.image = backup.image;
        record.state = OperationState::Started;
        record.finished.clear();
        std::string reason;
        if (!WriteOperationRecord(folder, record, &reason)) {
            // A record that names another image than the one installed would lead a recovery
            // astray.
            return BackupFailed(backup, reason);
        }
    }
    return true;
}

// By the time this is called the settings are already on the board, so it only reports and undoes
// nothing. The callers here do not use the result.
bool WayBackNotKept(const BackupContext& backup, const std::string& reason) {
    backup.diagnostics.Trace("Backup: %s\n", reason.c_str());
    std::vector<char> text(reason.size() + 512);
    std::snprintf(text.data(), text.size(), kUnfinishedUpdateWayBackFormat, reason.c_str());
    backup.prompts.Notify(text.data(), kBackupErrorCaption);
    return false;
}

// Saves the board's area `where` as it is now (a backup of the program's own making, not
// announced), under the board's claim; the stem of the backup, or none after a message box.
std::optional<std::string> SaveCurrentArea(const BackupContext& backup, const BackupArea& where) {
    DeviceLink& link = backup.link;
    // Held by a named object so that it lasts until the function returns, over the read, the save
    // and the listing.
    const BoardOperation operation(link);
    std::vector<uint8_t> bytes(where.size, 0);
    if (!ReadBackupArea(link, where, bytes)) {
        WayBackNotKept(backup, "the board's settings area could not be read again");
        return std::nullopt;
    }
    // Silenced in a copy, so the caller's settings keep their `saved` callback. The copy is
    // declared before the context that uses it and so outlives it.
    BackupSettings quiet = backup.settings;
    quiet.saved = nullptr;
    BackupContext context{quiet, link, backup.prompts, backup.diagnostics, true};
    if (!SaveAreaBackup(context, kBackupBeforeUpdate, where, bytes)) {
        WayBackNotKept(backup, "no backup of the settings could be saved");
        return std::nullopt;
    }
    const std::filesystem::path folder = BoardBackupFolder(quiet.folder, link.Identity());
    // The save leaves the new backup's full name in the link, but a record needs the stem, so the
    // entry is looked up by that name. This must happen before the caller puts the link's earlier
    // name back.
    for (const BackupEntry& entry : ListBoardBackups(folder)) {
        if (entry.Name() == link.LastBackup()) {
            return entry.stem;
        }
    }
    WayBackNotKept(backup, "the backup " + link.LastBackup() + " is not listed");
    return std::nullopt;
}

}  // namespace

std::optional<OperationRecord> FindUnfinishedUpdate(const BackupSettings& settings,
                                                    const BoardIdentity& board) {
    if (settings.folder.empty()) {
        return std::nullopt;
    }
    std::optional<OperationRecord> record =
        ReadOperationRecord(BoardBackupFolder(settings.folder, board));
    // A record counts only when it is still open and belongs to an update; an open record of
    // another kind of operation gives none.
    if (!record || !IsOpen(*record) || record->operation != kBackupBeforeUpdate) {
        return std::nullopt;
    }
    return record;
}

std::optional<std::string> PartlyErasedSettingsBackup(const BackupSettings& settings,
                                                      DeviceLink& link) {
    const std::optional<OperationRecord> record = FindUnfinishedUpdate(settings, link.Identity());
    const std::optional<BackupArea> where = BackupAreaOf(link.Identity());
    if (!record || !where) {
        return std::nullopt;
    }
    // Why the backup cannot be used is not told here: the update that finishes says it.
    const std::optional<RecordedArea> before =
        RecordedBackupArea(settings, link.Identity(), *record, *where);
    std::vector<uint8_t> now(where->size, 0);
    // The order matters: the board is read only once the recorded backup is known to be usable,
    // and the comparison runs only on an area that was read in full.
    if (!before || !ReadBackupArea(link, *where, now) || HoldsBackupSettings(now, before->bytes)) {
        return std::nullopt;
    }
    return before->backup.Name();
}

OperationImage RecordedImageOf(const std::filesystem::path& file, std::span<const uint8_t> bytes) {
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(file, error);
    // A path that cannot be made absolute is recorded as given, so the record still names a file.
    // The normalising below works on the text alone: "/a/b/../fw.bin" becomes "/a/fw.bin" without
    // looking at the disk.
    if (error) {
        absolute = file;
    }
    return OperationImage{Utf8FromPath(absolute.lexically_normal()), Crc32(bytes)};
}

RecordedImageFile LoadRecordedImage(const OperationImage& image) {
    const std::string needed = "Finishing it needs the image file " + image.path;
    // Without a checksum nothing could show that the file is still the same image, so it is
    // refused before being read.
    if (!image.crc32) {
        return {std::nullopt, needed + ", but its record keeps no checksum to check it by."};
    }
    FileReadResult file = ReadInputFile(PathFromUtf8(image.path), kFirmwareFileMaxBytes);
    if (!file) {
        return {std::nullopt,
                needed + " (checksum " + ImageCrcText(*image.crc32) + "). " + file.message + "."};
    }
    const uint32_t now = Crc32(file.bytes);
    // The path alone proves nothing, since the file may have been replaced since. Both checksums
    // go into the message so that the user can find the right image.
    if (now != *image.crc32) {
        return {std::nullopt, needed + " as it was (checksum " + ImageCrcText(*image.crc32) +
                                  "); the file there now differs (checksum " + ImageCrcText(now) +
                                  ")."};
    }
    return {std::move(file.bytes), ""};
}

void SetUpUpdateBackups(UpgradeContext& context, BackupContext backup) {
    // Whether this update finishes an earlier one: known once its backup hook has run.
    auto finishing = std::make_shared<bool>(false);
    // `backup` is captured by value because the parameter is gone when the hook runs; the flag is
    // a shared pointer so that this hook and the end hook see the same value.
    context.backupSettings = [&context, backup, finishing]() mutable {
        // The board is this program's before its record is read: another program may be
        // updating it right now.
        if (!backup.settings.folder.empty()) {
            const std::filesystem::path folder =
                BoardBackupFolder(backup.settings.folder, backup.link.Identity());
            std::error_code error;
            std::filesystem::create_directories(folder, error);
            // The error code is tested, not the return value, because create_directories also
            // returns false when the folder already exists.
            if (error) {
                return BackupFailed(
                    backup, "Cannot create " + Utf8FromPath(folder) + ": " + error.message());
            }
            if (!ClaimBoardFor(backup, folder)) {
                return false;
            }
        }
        // Without a backup folder this finds no record, so the hook goes on to BackUpBoard.
        std::optional<OperationRecord> record =
            FindUnfinishedUpdate(backup.settings, backup.link.Identity());
        if (!record) {
            return BackUpBoard(backup, kBackupBeforeUpdate);
        }
        *finishing = true;
        return TakeUnfinishedBackup(context, backup, std::move(*record));
    };
    const BackupSettings& settings = backup.settings;
    DeviceLink& link = backup.link;
    // The record is read again at each call, so the answer follows what is on disk at that moment.
    // This hook and the two below hold the link by reference, so it has to outlive them as well.
    context.lastUpdateUnfinished = [&settings, &link] {
        return FindUnfinishedUpdate(settings, link.Identity()).has_value();
    };
    context.partlyErasedSettings = [&settings, &link] {
        return PartlyErasedSettingsBackup(settings, link);
    };
    context.operationEnded = [&settings, &link, finishing](bool verified) {
        if (!*finishing) {
            EndLinkOperation(settings, link, verified);
            return;
        }
        // A finished earlier update closes as Recovered when verified and as Failed when not,
        // under the old backup's name that TakeUnfinishedBackup gave the link.
        EndBoardOperation(settings, link.Identity(), link.LastBackup(),
                          verified ? OperationState::Recovered : OperationState::Failed);
    };
}

void KeepAreaForUnfinishedUpdate(const BackupContext& backup) {
    DeviceLink& link = backup.link;
    std::optional<OperationRecord> record = FindUnfinishedUpdate(backup.settings, link.Identity());
    const std::optional<BackupArea> where = BackupAreaOf(link.Identity());
    if (!record || !where) {
        return;
    }
    // The link keeps naming the operation's own backup as its way back.
    const std::string operationBackup = link.LastBackup();
    const std::optional<std::string> stem = SaveCurrentArea(backup, *where);
    // Saving made the link name the new backup. With A as the operation's backup and B as the one
    // just saved, the link goes back to A while the record below moves to B. This is done before
    // the check so that a failed save restores the name too.
    link.SetLastBackup(operationBackup);
    // The user has already been told why, and the record still names the older backup.
    if (!stem) {
        return;
    }
    // Only the backup changes; the image and the state are written back as they were read. The
    // record is written after the backup is saved and listed, so it does not name one that failed
    // to save.
    record->backup = *stem;
    std::string reason;
    if (!WriteOperationRecord(BoardBackupFolder(backup.settings.folder, link.Identity()), *record,
                              &reason)) {
        WayBackNotKept(backup, reason);
        return;
    }
    backup.diagnostics.Trace("Backup: the firmware update that did not finish now starts from %s\n",
                             stem->c_str());
}

}  // namespace zelvo
