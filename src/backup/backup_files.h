#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zelvo {

// A board's backups are kept in a folder of its own under the backups folder, named after its
// serial number. Each backup is three files that share a name, "<time>-<operation>", where the
// time is UTC ("20261216T101500Z", with ".02", ".03", ... behind it for a second backup in the
// same second):
//   <name>.area  the area exactly as read from the board, every byte of it: the settings area, on
//                'A' and L boards the checksum area, or a family U board's binding page;
//   <name>.dat   the sets the area holds as an all-sets profile file, as a read would save them;
//   <name>.info  what the backup is, as text: the line kBackupInfoHead, then one "key=value" line
//                each for operation, time, board-type, serial, address (hex), size (bytes),
//                firmware ("major.minor.build", empty when it could not be read) and program.
// The info file is written last: a backup without one is incomplete and is not listed.

inline constexpr size_t kBackupsKeptPerBoard = 50;
inline constexpr const char* kBackupAreaExtension = ".area";
inline constexpr const char* kBackupProfilesExtension = ".dat";
inline constexpr const char* kBackupInfoExtension = ".info";
inline constexpr const char* kBackupInfoHead = "zelvo-config settings backup 1";

// The operations a backup is made before, as names and info files spell them.
inline constexpr const char* kBackupBeforeWrite = "write";
inline constexpr const char* kBackupBeforeTotalClear = "total-clear";
inline constexpr const char* kBackupBeforeUpdate = "update";
inline constexpr const char* kBackupBeforeRestore = "restore";
inline constexpr const char* kBackupBeforeClearBinding = "clear-binding";

// <the user's state folder>/zelvo-config/backups; none when the system names no state folder.
std::optional<std::filesystem::path> DefaultBackupsFolder();

// A serial number as a folder name every system accepts: letters, digits, '-', '_' and inner
// dots are kept, anything else becomes '_'; a name Windows keeps for a device gets a '_' in front;
// "unknown" for an empty serial.
std::string BackupFolderName(std::string_view serial);

// "20261216T101500Z".
std::string BackupTimeText(std::chrono::system_clock::time_point time);

// A backup's time as people read it: "20261216T101500Z" as "2026-12-16T10:15:00Z"; anything
// else as it is.
std::string BackupTimeDisplay(const std::string& time);

// What an info file says.
struct BackupInfo {
    std::string operation;
    std::string time;
    char boardType = 0;
    std::string serial;
    uint32_t address = 0;
    size_t size = 0;
    std::string firmware;
    std::string program;
};

std::string FormatBackupInfo(const BackupInfo& info);
// None when the text is no info file or lacks a field the restore relies on.
std::optional<BackupInfo> ParseBackupInfo(std::string_view text);

// One complete backup.
struct BackupEntry {
    std::filesystem::path folder;  // the board's folder
    std::string stem;              // "<time>-<operation>"
    BackupInfo info;

    std::filesystem::path File(const char* extension) const;
    // How the list names it, and the restore finds it: "<board folder>/<stem>".
    std::string Name() const;
};

// The complete backups in a board's folder, oldest first.
std::vector<BackupEntry> ListBoardBackups(const std::filesystem::path& boardFolder);
// Every board's, board folders in name order.
std::vector<BackupEntry> ListBackups(const std::filesystem::path& backupsFolder);
// The backup an info or area file belongs to.
std::optional<BackupEntry> BackupAtFile(const std::filesystem::path& file);

// Removes a board's oldest backups, all their files, until `keep` are left. The names of the
// files it could not remove.
std::vector<std::string> PruneBackups(const std::filesystem::path& boardFolder, size_t keep);

}  // namespace zelvo
