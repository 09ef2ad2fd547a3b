#include "backup/board_backup.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string_view>
#include <system_error>
#include <vector>

#include "backup/backup_files.h"
#include "backup/board_claim.h"
#include "backup/crc32.h"
#include "firmware/device_version.h"
#include "form/set_pages.h"
#include "platform/file_names.h"
#include "platform/replacing_write.h"
#include "settings/form_setting_controls.h"
#include "settings/profile_file_format.h"
#include "settings/settings_forms.h"
#include "transfer/settings_area.h"

namespace zelvo {
namespace {

// Numbers behind a second, third, ... backup within the same second.
constexpr int kSameSecondNames = 99;

std::chrono::system_clock::time_point Now(const BackupSettings& settings) {
    return settings.now ? settings.now() : std::chrono::system_clock::now();
}

// The sets of an area as the settings read would leave them in the bank.
struct AreaProfiles {
    std::vector<uint8_t> file;  // as an all-sets profile file
    size_t sets = 0;            // how many of them the area held; none: the file has the defaults
};

AreaProfiles ProfilesOf(DeviceLink& link, std::span<const uint8_t> area,
                        const std::optional<FirmwareVersion>& version) {
    SetPages pages;
    ProfileBank bank;
    const BoardIdentity& board = link.Identity();
    FormSettingControls controls(pages, bank, board);
    InitSettingsForms(controls);
    const bool held = LoadAreaSets(area, bank, controls);
    const size_t sets = IsSingleSetBoard(board) ? 1 : kProfileSetCount;
    return {BuildAllSetsProfileFile(bank, board, version), held ? sets : 0};
}

// The board's newest good backup when it holds exactly `area` of `where`.
const BackupEntry* SameAsNewest(const std::vector<BackupEntry>& entries, const BackupArea& where,
                                std::span<const uint8_t> area) {
    const auto newest = std::find_if(entries.rbegin(), entries.rend(),
                                     [](const BackupEntry& entry) { return entry.Good(); });
    if (newest == entries.rend() || newest->info.address != where.address ||
        newest->info.size != area.size()) {
        return nullptr;
    }
    std::string reason;
    const std::optional<std::vector<uint8_t>> bytes = ReadBackupAreaFile(*newest, &reason);
    if (!bytes || !std::equal(bytes->begin(), bytes->end(), area.begin(), area.end())) {
        return nullptr;
    }
    return &*newest;
}

// A firmware update that did not finish is closed only by an update that finishes it: any other
// operation on that board leaves its record, and with it the reminder and the way back, as it is.
bool KeepsUnfinishedUpdate(const BackupContext& context, const std::filesystem::path& folder,
                           const char* operation) {
    if (std::string_view(operation) == kBackupBeforeUpdate) {
        return false;
    }
    const std::optional<OperationRecord> record = ReadOperationRecord(folder);
    if (!record || !IsOpen(*record) || record->operation != kBackupBeforeUpdate) {
        return false;
    }
    context.diagnostics.Trace(
        "Backup: the board's last firmware update did not finish; its record stays\n");
    return true;
}

// The backup is the operation's: the board's record says the operation started after it, and
// failure messages name it as the way back. A record that cannot be written stops the operation
// as a backup that cannot be written does: without it, a cut run would leave no trace for the
// next one to find.
bool Taken(BackupContext& context, const BackupEntry& entry, const char* operation,
           const std::string& time) {
    if (!context.keepRecord && !KeepsUnfinishedUpdate(context, entry.folder, operation)) {
        const OperationRecord record{operation, time,         entry.stem, OperationState::Started,
                                     "",        context.image};
        std::string reason;
        if (!WriteOperationRecord(entry.folder, record, &reason)) {
            return BackupFailed(context, reason);
        }
    }
    context.link.SetLastBackup(entry.Name());
    if (context.settings.saved) {
        context.settings.saved(SavedBackup{entry.File(kBackupAreaExtension),
                                           entry.File(kBackupProfilesExtension),
                                           entry.File(kBackupInfoExtension)});
    }
    return true;
}

// The board is this program's until the operation ends. What was read of it while another
// program held it counts only when the board still holds it.
bool Claimed(BackupContext& context, const std::filesystem::path& folder, const BackupArea& where,
             std::span<const uint8_t> area) {
    bool waited = false;
    if (!ClaimBoardFor(context, folder, &waited)) {
        return false;
    }
    if (!waited) {
        return true;
    }
    std::vector<uint8_t> now(area.size(), 0);
    if (area.empty() || (ReadBackupArea(context.link, where, now) &&
                         std::equal(now.begin(), now.end(), area.begin(), area.end()))) {
        return true;
    }
    context.diagnostics.Trace("Backup: the board changed while another program held it\n");
    context.prompts.Notify(kBoardChangedMeanwhileText, kBoardBusyCaption);
    return false;
}

// A "Backup: " trace line through the settings' diagnostics, when they have any.
void TraceTo(const BackupSettings& settings, const std::string& text) {
    if (settings.diagnostics != nullptr) {
        settings.diagnostics->Trace("Backup: %s\n", text.c_str());
    }
}

// Notes in the info file of the backup `name` how the operation after it finished: read back as
// meant (`verified`), or not read back at all.
void NoteOutcome(const BackupSettings& settings, std::vector<BackupEntry>& entries,
                 const std::string& name, bool verified) {
    for (BackupEntry& entry : entries) {
        if (entry.Name() != name || !entry.Good() || entry.info.verified ||
            (!verified && entry.info.notVerified)) {
            continue;
        }
        entry.info.verified = verified;
        entry.info.notVerified = !verified;
        const std::string text = FormatBackupInfo(entry.info);
        std::string reason;
        if (!WriteFileReplacing(
                entry.File(kBackupInfoExtension),
                std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()), &reason)) {
            TraceTo(settings, "the outcome was not noted: " + reason);
        }
    }
}

std::string VersionText(const std::optional<FirmwareVersion>& version) {
    if (!version) {
        return "";
    }
    return FirmwareVersionNumber(*version);
}

// A name no backup in the folder has yet, numbered past every other backup of the same second
// (whatever its operation), so the order of the names is the order of the backups.
std::optional<std::string> FreeStem(const std::filesystem::path& folder, const std::string& time,
                                    const char* operation) {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& item : std::filesystem::directory_iterator(folder, error)) {
        names.push_back(Utf8FromPath(item.path().filename()));
    }
    const auto prefix = [&time](int number) {
        char sequence[16] = "";
        if (number > 1) {
            std::snprintf(sequence, sizeof sequence, ".%02d", number);
        }
        return time + sequence + "-";
    };
    int last = 0;
    for (int number = 1; number <= kSameSecondNames; ++number) {
        const std::string start = prefix(number);
        if (std::any_of(names.begin(), names.end(),
                        [&start](const std::string& name) { return name.rfind(start, 0) == 0; })) {
            last = number;
        }
    }
    if (last < kSameSecondNames) {
        return prefix(last + 1) + operation;
    }
    return std::nullopt;
}

}  // namespace

bool BackupFailed(BackupContext& context, const std::string& reason) {
    context.diagnostics.Trace("Backup failed: %s\n", reason.c_str());
    std::vector<char> text(reason.size() + 256);
    std::snprintf(text.data(), text.size(), kBackupFailedFormat, reason.c_str());
    context.prompts.Notify(text.data(), kBackupErrorCaption);
    return false;
}

bool ClaimBoardFor(BackupContext& context, const std::filesystem::path& folder, bool* waited) {
    const BoardClaim claim = ClaimBoard(context.link, folder);
    switch (claim.outcome) {
        case BoardClaimOutcome::Taken:
        case BoardClaimOutcome::TakenAfterWait:
            if (waited != nullptr) {
                *waited = claim.outcome == BoardClaimOutcome::TakenAfterWait;
            }
            return true;
        case BoardClaimOutcome::Failed:
            return BackupFailed(context, claim.text);
        case BoardClaimOutcome::Busy:
            break;
    }
    context.diagnostics.Trace("Backup: %s\n", claim.text.c_str());
    context.prompts.Notify(claim.text, kBoardBusyCaption);
    return false;
}

bool SaveAreaBackup(BackupContext& context, const char* operation, std::span<const uint8_t> area) {
    const std::optional<BackupArea> where = BackupAreaOf(context.link.Identity());
    return SaveAreaBackup(context, operation, where.value_or(BackupArea{}), area);
}

bool SaveAreaBackup(BackupContext& context, const char* operation, const BackupArea& where,
                    std::span<const uint8_t> area) {
    const BackupSettings& settings = context.settings;
    if (settings.folder.empty()) {
        return BackupFailed(context, kNoBackupsFolderText);
    }
    DeviceLink& link = context.link;
    const BoardIdentity& board = link.Identity();
    const std::filesystem::path folder = BoardBackupFolder(settings.folder, board);
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        return BackupFailed(context,
                            "Cannot create " + Utf8FromPath(folder) + ": " + error.message());
    }
    if (!Claimed(context, folder, where, area)) {
        return false;
    }
    const std::string time = BackupTimeText(Now(settings));
    // Read whether or not it is needed: what the board is asked must not depend on what is on
    // the disk.
    const std::optional<FirmwareVersion> version = ReadBoardVersion(link);
    const std::vector<BackupEntry> entries = ListBoardBackups(folder);
    // A second copy of the same bytes would only push older, different backups out.
    if (const BackupEntry* same = SameAsNewest(entries, where, area)) {
        context.diagnostics.Trace("Backup: the area is the same as in %s; no new backup written\n",
                                  same->Name().c_str());
        return Taken(context, *same, operation, time);
    }

    const AreaProfiles profiles = ProfilesOf(link, area, version);
    BackupInfo info;
    info.operation = operation;
    info.time = time;
    info.boardType = static_cast<char>(board.BoardType());
    info.serial = BackupSerial(board);
    info.address = where.address;
    info.size = area.size();
    info.firmware = VersionText(version);
    info.program = settings.programVersion;
    info.sequence = NextBackupSequence(folder, entries);
    if (!info.sequence) {
        return BackupFailed(
            context, "The backups in " + Utf8FromPath(folder) +
                         " have used up their sequence numbers (see its " + kBackupSequenceFile +
                         " and the sequence lines of its .info files); move them to "
                         "another folder to start again");
    }
    info.areaCrc32 = Crc32(area);
    info.sets = profiles.sets;

    const std::optional<std::string> stem = FreeStem(folder, info.time, operation);
    if (!stem) {
        return BackupFailed(context,
                            "Too many backups in " + Utf8FromPath(folder) + " within one second");
    }
    std::string reason;
    // Kept apart from the info files, so no number is given out twice even when the backups that
    // had the largest ones are gone.
    if (!WriteBackupSequence(folder, *info.sequence, &reason)) {
        context.diagnostics.Trace("Backup: %s\n", reason.c_str());
    }
    const BackupEntry entry{folder, *stem, info};
    const std::string infoText = FormatBackupInfo(info);
    const std::pair<const char*, std::span<const uint8_t>> files[] = {
        {kBackupAreaExtension, area},
        {kBackupProfilesExtension, profiles.file},
        {kBackupInfoExtension,
         std::span(reinterpret_cast<const uint8_t*>(infoText.data()), infoText.size())},
    };
    std::vector<std::filesystem::path> written;
    for (const auto& [extension, bytes] : files) {
        if (!WriteFileReplacing(entry.File(extension), bytes, &reason)) {
            // Half a backup is no backup: what was written of it goes again.
            for (const std::filesystem::path& file : written) {
                std::filesystem::remove(file, error);
            }
            return BackupFailed(context, reason);
        }
        written.push_back(entry.File(extension));
        context.diagnostics.Trace("Backup: %s\n", Utf8FromPath(written.back()).c_str());
    }
    return Taken(context, entry, operation, time);
}

void EndBoardOperation(const BackupSettings& settings, const BoardIdentity& board,
                       const std::string& lastBackup, OperationState state,
                       std::span<const std::string> keep) {
    if (settings.folder.empty()) {
        return;
    }
    const std::filesystem::path folder = BoardBackupFolder(settings.folder, board);
    std::optional<OperationRecord> record = ReadOperationRecord(folder);
    const std::string recorded = record ? BackupEntry{folder, record->backup, {}}.Name() : "";
    if (!lastBackup.empty() && record && recorded == lastBackup &&
        OutcomeReplaces(record->state, state)) {
        record->state = state;
        record->finished = BackupTimeText(Now(settings));
        std::string reason;
        if (!WriteOperationRecord(folder, *record, &reason)) {
            TraceTo(settings, "the operation record was not written: " + reason);
        }
    }
    std::vector<BackupEntry> entries = ListBoardBackups(folder);
    if (!lastBackup.empty() &&
        (state == OperationState::Verified || state == OperationState::NotVerified)) {
        NoteOutcome(settings, entries, lastBackup, state == OperationState::Verified);
    }

    std::vector<std::string> spared(keep.begin(), keep.end());
    spared.push_back(lastBackup);
    if (record && IsOpen(*record)) {
        // The way back of an operation that did not finish.
        spared.push_back(recorded);
    }
    // The newest sets a verified operation replaced stay, however many backups of erased or
    // unchanged areas pile up after them.
    const auto withSets = std::find_if(entries.rbegin(), entries.rend(), [](const BackupEntry& e) {
        return e.Good() && e.info.verified && e.info.sets.value_or(0) > 0;
    });
    if (withSets != entries.rend()) {
        spared.push_back(withSets->Name());
    }
    for (const std::string& file : PruneBackups(folder, kBackupsKeptPerBoard, spared)) {
        TraceTo(settings, "cannot remove the old backup file " + file);
    }
}

bool BackUpArea(BackupContext& context, const char* operation, const BackupArea& where) {
    std::vector<uint8_t> bytes(where.size, 0);
    if (!ReadAreaForBackup(context.link, context.prompts, where, bytes)) {
        context.diagnostics.Trace("Backup failed: the area at 0x%08X could not be read\n",
                                  static_cast<unsigned>(where.address));
        return false;
    }
    return SaveAreaBackup(context, operation, where, bytes);
}

bool BackUpBoard(BackupContext& context, const char* operation) {
    const std::optional<BackupArea> where = BackupAreaOf(context.link.Identity());
    if (!where) {
        context.diagnostics.Trace("Backup: no board known, nothing to save\n");
        return true;
    }
    return BackUpArea(context, operation, *where);
}

AreaBackupFn TransferBackupHook(BackupContext context) {
    return [context](WriteMode mode, std::span<const uint8_t> area) mutable {
        return SaveAreaBackup(
            context, mode == WriteMode::Write ? kBackupBeforeWrite : kBackupBeforeTotalClear, area);
    };
}

std::function<bool()> UpdateBackupHook(BackupContext context) {
    return [context]() mutable { return BackUpBoard(context, kBackupBeforeUpdate); };
}

}  // namespace zelvo
