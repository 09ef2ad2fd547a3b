/*
 * Finds the backup a user names and decides whether it may go to a board; nothing here writes to
 * one. FindBackup turns the given text into one good entry, LoadBackupArea reads its bytes afresh,
 * and RestoreRefusal compares its info with the board. RestoreBackup runs the last two before it
 * asks its question, so a backup that cannot be used is turned down first.
 */
#include "backup/restore.h"

#include <algorithm>
#include <cstdio>
#include <system_error>
#include <vector>

#include "firmware/way_back.h"
#include "form/templates.h"
#include "platform/file_names.h"

namespace zelvo {
namespace {

std::string Quoted(const std::string& text) {
    return "\"" + text + "\"";
}

std::string Unusable(const BackupEntry& backup, BackupCondition condition,
                     const std::string& reason) {
    // Name and reason have no fixed length, so the buffer grows with them; the 128 bytes are for
    // the fixed words and the condition's name.
    std::vector<char> text(backup.Name().size() + reason.size() + 128);
    std::snprintf(text.data(), text.size(), kUnusableBackupFormat, backup.Name().c_str(),
                  std::string(BackupConditionName(condition)).c_str(), reason.c_str());
    return text.data();
}

}  // namespace

std::optional<BackupEntry> FindBackup(const std::filesystem::path& backupsFolder,
                                      const std::string& what, std::string* error, Face face) {
    const std::filesystem::path asPath = PathFromUtf8(what);
    std::error_code code;
    // A file's path wins over a backup's name. With the error code, a failed lookup counts as no
    // file instead of throwing, and the search by name follows.
    if (std::filesystem::is_regular_file(asPath, code)) {
        std::optional<BackupEntry> entry = BackupAtFile(asPath);
        if (!entry) {
            *error = what + " is no backup's area, profile or info file";
        } else if (!entry->Good()) {
            *error = Unusable(*entry, entry->condition, entry->reason);
            // The caller must get none together with the error, not the bad entry.
            entry.reset();
        }
        return entry;
    }
    std::vector<BackupEntry> matches;
    for (BackupEntry& entry : ListBackups(backupsFolder)) {
        // The full name includes the board's folder; the stem alone can match in several folders.
        if (entry.Name() == what || entry.stem == what) {
            matches.push_back(std::move(entry));
        }
    }
    // A lone match that is not good is reported with its condition, not as missing. Two or more
    // matches count as ambiguous even if just one of them is good.
    if (matches.size() == 1 && !matches.front().Good()) {
        const BackupEntry& entry = matches.front();
        *error = Unusable(entry, entry.condition, entry.reason);
        return std::nullopt;
    }
    if (matches.size() == 1) {
        return matches.front();
    }
    if (matches.empty()) {
        const std::string lists = face == Face::Window ? WindowMenuPath(kMenuRestoreBackupId)
                                                       : std::string("zelvo-cli backups");
        *error = "No backup " + Quoted(what) + " in " + Utf8FromPath(backupsFolder) + " (" + lists +
                 " lists them)";
    } else {
        *error = Quoted(what) + " names backups of more than one board; give it as " +
                 matches.front().Name() + " or the like";
    }
    return std::nullopt;
}

std::optional<std::vector<uint8_t>> LoadBackupArea(const BackupEntry& backup, std::string* error) {
    if (!backup.Good()) {
        *error = Unusable(backup, backup.condition, backup.reason);
        return std::nullopt;
    }
    // Read and checked again: the files may have changed since the backup was listed.
    std::string reason;
    // A file that was good when listed but fails now is reported as Damaged, and the empty result
    // is returned below.
    std::optional<std::vector<uint8_t>> bytes = ReadBackupAreaFile(backup, &reason);
    if (!bytes) {
        *error = Unusable(backup, BackupCondition::Damaged, reason);
    }
    return bytes;
}

std::optional<BackupArea> RestoreAreaOf(const BackupEntry& backup, const BoardIdentity& board) {
    for (const BackupArea& area : RestorableAreasOf(board)) {
        // Both must match: with the right address but another size, the bytes would not cover the
        // area exactly.
        if (area.address == backup.info.address && area.size == backup.info.size) {
            return area;
        }
    }
    return std::nullopt;
}

std::optional<std::string> RestoreRefusal(const BackupEntry& backup, const BoardIdentity& board,
                                          bool force) {
    char text[512];
    // Comes before the test of `force`, which must not skip it: RestoreBackup dereferences the
    // result of RestoreAreaOf once no refusal is given.
    if (!RestoreAreaOf(backup, board)) {
        std::snprintf(text, sizeof text,
                      "The backup %s holds %zu bytes at 0x%08X, which is not the settings area of "
                      "this board (type '%c') nor another area its backups keep",
                      backup.Name().c_str(), backup.info.size,
                      static_cast<unsigned>(backup.info.address), board.BoardType());
        return text;
    }
    if (force) {
        return std::nullopt;
    }
    const std::string serial = BackupSerial(board);
    if (backup.info.boardType != static_cast<char>(board.BoardType()) ||
        backup.info.serial != serial) {
        std::snprintf(text, sizeof text,
                      "The backup %s is of another board (type '%c', serial %s); this board is of "
                      "type '%c', serial %s. --force writes it all the same",
                      backup.Name().c_str(), backup.info.boardType, backup.info.serial.c_str(),
                      board.BoardType(), serial.c_str());
        return text;
    }
    return std::nullopt;
}

std::vector<BackupEntry> BoardBackupsNewestFirst(const std::filesystem::path& backupsFolder,
                                                 const BoardIdentity& board) {
    std::vector<BackupEntry> entries;
    for (BackupEntry& entry : ListBoardBackups(BoardBackupFolder(backupsFolder, board))) {
        if (entry.Good()) {
            entries.push_back(std::move(entry));
        }
    }
    // This gives newest first only as long as ListBoardBackups lists the oldest first.
    std::reverse(entries.begin(), entries.end());
    return entries;
}

}  // namespace zelvo
