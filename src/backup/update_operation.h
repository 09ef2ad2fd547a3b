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

}  // namespace zelvo
