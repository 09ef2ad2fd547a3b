#include "backup/board_backup.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <system_error>
#include <vector>

#include "backup/backup_files.h"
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

bool Fail(BackupContext& context, const std::string& reason) {
    context.diagnostics.Trace("Backup failed: %s\n", reason.c_str());
    std::vector<char> text(reason.size() + 256);
    std::snprintf(text.data(), text.size(), kBackupFailedFormat, reason.c_str());
    context.prompts.Notify(text.data(), kBackupErrorCaption);
    return false;
}

// The sets of the area as the settings read would leave them in the bank, as a profile file.
std::vector<uint8_t> ProfilesOf(DeviceLink& link, std::span<const uint8_t> area,
                                const std::optional<FirmwareVersion>& version) {
    SetPages pages;
    ProfileBank bank;
    FormSettingControls controls(pages, bank, link.Identity());
    InitSettingsForms(controls);
    LoadAreaSets(area, bank, controls);
    return BuildAllSetsProfileFile(bank, link.Identity(), version);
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

bool SaveAreaBackup(BackupContext& context, const char* operation, std::span<const uint8_t> area) {
    const std::optional<BackupArea> where = BackupAreaOf(context.link.Identity());
    return SaveAreaBackup(context, operation, where.value_or(BackupArea{}), area);
}

bool SaveAreaBackup(BackupContext& context, const char* operation, const BackupArea& where,
                    std::span<const uint8_t> area) {
    const BackupSettings& settings = context.settings;
    if (settings.folder.empty()) {
        return Fail(context, kNoBackupsFolderText);
    }
    DeviceLink& link = context.link;
    const BoardIdentity& board = link.Identity();
    const std::string serial = board.SerialText(BoardIdentity::kSerialBufferBytes / 2);
    const std::filesystem::path folder = settings.folder / PathFromUtf8(BackupFolderName(serial));
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        return Fail(context, "Cannot create " + Utf8FromPath(folder) + ": " + error.message());
    }

    const std::optional<FirmwareVersion> version = ReadBoardVersion(link);
    BackupInfo info;
    info.operation = operation;
    info.time = BackupTimeText(settings.now ? settings.now() : std::chrono::system_clock::now());
    info.boardType = static_cast<char>(board.BoardType());
    info.serial = serial;
    info.address = where.address;
    info.size = area.size();
    info.firmware = VersionText(version);
    info.program = settings.programVersion;

    const std::optional<std::string> stem = FreeStem(folder, info.time, operation);
    if (!stem) {
        return Fail(context, "Too many backups in " + Utf8FromPath(folder) + " within one second");
    }
    const BackupEntry entry{folder, *stem, info};
    const std::string infoText = FormatBackupInfo(info);
    const std::vector<uint8_t> profiles = ProfilesOf(link, area, version);
    const std::pair<const char*, std::span<const uint8_t>> files[] = {
        {kBackupAreaExtension, area},
        {kBackupProfilesExtension, profiles},
        {kBackupInfoExtension,
         std::span(reinterpret_cast<const uint8_t*>(infoText.data()), infoText.size())},
    };
    std::vector<std::filesystem::path> written;
    for (const auto& [extension, bytes] : files) {
        std::string reason;
        if (!WriteFileReplacing(entry.File(extension), bytes, &reason)) {
            // Half a backup is no backup: what was written of it goes again.
            for (const std::filesystem::path& file : written) {
                std::filesystem::remove(file, error);
            }
            return Fail(context, reason);
        }
        written.push_back(entry.File(extension));
        context.diagnostics.Trace("Backup: %s\n", Utf8FromPath(written.back()).c_str());
    }
    for (const std::string& file : PruneBackups(folder, kBackupsKeptPerBoard)) {
        context.diagnostics.Trace("Backup: cannot remove the old backup file %s\n", file.c_str());
    }
    // Failure messages of the operation name it as the way back.
    link.SetLastBackup(entry.Name());
    if (settings.saved) {
        settings.saved(SavedBackup{written[0], written[1], written[2]});
    }
    return true;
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
