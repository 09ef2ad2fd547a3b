#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "devicelink/board_identity.h"
#include "platform/time_formatter.h"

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
//                firmware ("major.minor.build", empty when it could not be read) and program;
//                then sequence, area-crc32 (8 hex digits), sets and, once the operation it was
//                taken before has ended, "outcome=verified" when it was read back as meant, or
//                "outcome=not-verified" when it finished unchecked. Backups of older versions
//                lack these four: they sort before all others and are not checked.
// The info file is written last: files of a name without one are a backup cut short, listed as
// incomplete. The folder also holds kBackupSequenceFile, the last sequence number given out, and
// the operation record (operation_record.h).
//
// The order of a board's backups is the order of their sequence numbers, not of their names: the
// system's clock may be set back, and a backup just made must not look older than the rest.

inline constexpr size_t kBackupsKeptPerBoard = 50;
inline constexpr const char* kBackupAreaExtension = ".area";
inline constexpr const char* kBackupProfilesExtension = ".dat";
inline constexpr const char* kBackupInfoExtension = ".info";
inline constexpr const char* kBackupInfoHead = "zelvo-config settings backup 1";
inline constexpr const char* kBackupSequenceFile = "last-sequence";

// The operations a backup is made before, as names and info files spell them.
inline constexpr const char* kBackupBeforeWrite = "write";
inline constexpr const char* kBackupBeforeTotalClear = "total-clear";
inline constexpr const char* kBackupBeforeUpdate = "update";
inline constexpr const char* kBackupBeforeRestore = "restore";
inline constexpr const char* kBackupBeforeClearBinding = "clear-binding";
inline constexpr const char* kBackupOperations[] = {kBackupBeforeWrite, kBackupBeforeTotalClear,
                                                    kBackupBeforeUpdate, kBackupBeforeRestore,
                                                    kBackupBeforeClearBinding};

// <the user's state folder>/zelvo-config/backups; none when the system names no state folder.
std::optional<std::filesystem::path> DefaultBackupsFolder();

// The serial number as backups are filed and labelled by: all of it.
std::string BackupSerial(const BoardIdentity& board);

// A serial number as a folder name every system accepts: letters, digits, '-', '_' and inner
// dots are kept, anything else becomes '_', and no more than its first 64 characters; a name
// Windows keeps for a device gets a '_' in front; "unknown" for an empty serial. A name that had
// to be changed so ends in '-' and 8 hex digits of the whole serial's Crc32, so that serials that
// differ only where the name was changed keep their own folders.
std::string BackupFolderName(std::string_view serial);

// The folder of the board's backups under the backups folder.
std::filesystem::path BoardBackupFolder(const std::filesystem::path& backupsFolder,
                                        const BoardIdentity& board);

// "20261216T101500Z".
std::string BackupTimeText(std::chrono::system_clock::time_point time);

// The time a "20261216T101500Z" names; none for any other text or a date that does not exist.
std::optional<std::chrono::system_clock::time_point> ParseBackupTime(std::string_view time);

// A backup's time as people read it: "20261216T101500Z" as "2026-12-16T10:15:00Z"; anything
// else as it is.
std::string BackupTimeDisplay(const std::string& time);
// The same through `local` when it is given and the text names a time.
std::string BackupTimeDisplay(const std::string& time, const TimeFormatter& local);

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
    // The backup's place in its board's order; backups of older versions have none.
    std::optional<uint64_t> sequence;
    // Crc32 of the .area bytes; without one the bytes are taken as they are.
    std::optional<uint32_t> areaCrc32;
    // The sets the area holds, as its .dat has them: none (0, the .dat has the defaults), one on
    // single-set boards, seven on the others.
    std::optional<size_t> sets;
    // The operation it was taken before was read back as meant.
    bool verified = false;
    // The operation it was taken before finished without being read back (never with verified).
    bool notVerified = false;
};

std::string FormatBackupInfo(const BackupInfo& info);
// None when the text is no info file, lacks a field the restore relies on or has a value that
// does not read as its kind.
std::optional<BackupInfo> ParseBackupInfo(std::string_view text);

enum class BackupCondition {
    Good,
    Damaged,     // its area file is missing, unreadable, of another size or checksum
    Incomplete,  // its info file is missing (a backup cut short) or says nothing we can use
};

// One backup, whatever its condition.
struct BackupEntry {
    std::filesystem::path folder;  // the board's folder
    std::string stem;              // "<time>-<operation>"
    BackupInfo info{};             // as its info file says; default for an incomplete one
    BackupCondition condition = BackupCondition::Good;
    std::string reason{};  // why it is not good: "area checksum differs"

    bool Good() const { return condition == BackupCondition::Good; }
    std::filesystem::path File(const char* extension) const;
    // How the list names it, and the restore finds it: "<board folder>/<stem>".
    std::string Name() const;
};

// "good", "damaged", "incomplete".
std::string_view BackupConditionName(BackupCondition condition);
// How a list marks a backup that is not good: "damaged: area checksum differs"; empty for a good
// one.
std::string BackupConditionText(const BackupEntry& entry);

// The bytes of the backup's area file when they are what its info file says: their size, and
// their checksum when it gives one. None, with `reason` saying what is wrong, otherwise.
std::optional<std::vector<uint8_t>> ReadBackupAreaFile(const BackupEntry& entry,
                                                       std::string* reason);

// The backups in a board's folder, oldest first: by sequence, those without one first by name.
std::vector<BackupEntry> ListBoardBackups(const std::filesystem::path& boardFolder);
// Every board's, board folders in name order.
std::vector<BackupEntry> ListBackups(const std::filesystem::path& backupsFolder);
// The backup an area, profile or info file belongs to, whatever its condition; none for a file
// of another kind.
std::optional<BackupEntry> BackupAtFile(const std::filesystem::path& file);

// The sequence number of the next backup in a board's folder (whose backups `entries` lists):
// one past the larger of kBackupSequenceFile and the largest in the entries' info files. None
// when that is the largest number there is: counting on from 0 would put the next backup before
// all others.
std::optional<uint64_t> NextBackupSequence(const std::filesystem::path& boardFolder,
                                           std::span<const BackupEntry> entries);
// Notes `sequence` as the last given out; false, with `reason`, when the file cannot be written.
bool WriteBackupSequence(const std::filesystem::path& boardFolder, uint64_t sequence,
                         std::string* reason = nullptr);

// Whether `stem` is a name this program gives a backup: "<time>[.NN]-<operation>", the operation
// one of the kBackupBefore... names.
bool IsProgramBackupName(std::string_view stem);

// Removes a board's oldest backups (all their files) until `count` are left, passing over those
// `spared` names (BackupEntry::Name()). Only backups under names the program gives them count and
// go (IsProgramBackupName): a user's own files in the folder ("myprofile.dat") stay. The names of
// the files it could not remove.
std::vector<std::string> PruneBackups(const std::filesystem::path& boardFolder, size_t count,
                                      std::span<const std::string> spared);

}  // namespace zelvo
