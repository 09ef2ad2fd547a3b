#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "backup/board_backup.h"
#include "backup/operation_record.h"
#include "devicelink/board_identity.h"
#include "firmware/upgrade_context.h"

namespace zelvo {

// A firmware update and the board's way back, the same for the window and zelvo-cli.
//
// An update that did not finish may have left the board's checksum area (on family R boards the
// settings area) erased or half written: its sets are then only in the backup taken before it. The
// next update on that board finishes it: it takes no new backup of that area, keeps the first one
// as its way back and in the record, puts the new firmware's checksum into that backup's bytes and
// writes them to the board, read back; only then is the record closed, as recovered.

// printf format of the message box of an update that would finish an earlier one whose backup
// cannot be used now: why (it names the backup).
inline constexpr const char* kUnfinishedUpdateBackupFormat =
    "The firmware update that did not finish on this board saved the board's settings in a backup "
    "that cannot be used now:\n%s\n\nNothing on the board was changed.";

// The board's operation record when its last operation is a firmware update that did not finish;
// none otherwise.
std::optional<OperationRecord> FindUnfinishedUpdate(const BackupSettings& settings,
                                                    const BoardIdentity& board);

// When the board's last firmware update did not finish and its settings area no longer holds what
// the backup its record names holds (apart from the firmware's blocks): that backup's name
// (BackupEntry::Name()). None otherwise, or when the backup or the area cannot be read.
std::optional<std::string> PartlyErasedSettingsBackup(const BackupSettings& settings,
                                                      DeviceLink& link);

// The image file an update installs, as its record keeps it: the absolute path of `file` and the
// checksum of `bytes`.
OperationImage RecordedImageOf(const std::filesystem::path& file, std::span<const uint8_t> bytes);

// The bytes of the image file a record names, when the file is still there and holds what it held
// then.
struct RecordedImageFile {
    std::optional<std::vector<uint8_t>> bytes;
    // Otherwise which image is needed and what is wrong with it.
    std::string problem;
};
RecordedImageFile LoadRecordedImage(const OperationImage& image);

// Sets an update's backup and end hooks (UpgradeContext::backupSettings and operationEnded), and
// what it asks of the board's record (lastUpdateUnfinished), for
// the board of `backup`: a new backup and record as every operation takes them, or, on a board
// whose last update did not finish, that update's backup and record as above. `context` and the
// settings of `backup` must outlive the hooks.
void SetUpUpdateBackups(UpgradeContext& context, BackupContext backup);

// printf format of the message box shown when settings written and read back on a board whose last
// firmware update did not finish cannot become that update's way back: why.
inline constexpr const char* kUnfinishedUpdateWayBackFormat =
    "The settings were written and read back, but the firmware update that did not finish on this "
    "board still names its older backup:\n%s\n\nThe update that finishes it would write the older "
    "settings back. Update the firmware first, then write these settings again.";

// After an operation that wrote the board's settings area and read it back as meant, on a board
// whose last firmware update did not finish (a write, a Total Clear, a restore): the area as the
// board now holds it is saved as a backup and becomes that update's way back, so that the update
// that finishes it starts from these settings, not from the older ones it backed up. The record
// stays open, started when the update did. Nothing happens on any other board.
void KeepAreaForUnfinishedUpdate(const BackupContext& backup);

}  // namespace zelvo
