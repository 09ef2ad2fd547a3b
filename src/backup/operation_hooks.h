#pragma once

#include <functional>

#include "backup/board_backup.h"
#include "backup/operation_record.h"
#include "devicelink/device_link.h"
#include "form/status_line.h"
#include "transfer/settings_transfer.h"

namespace zelvo {

// The ends of the operations that back a board up first, as their contexts take them: each
// closes the board's operation record (how it ended) for the backup the link names, and
// prunes the board's backups. `settings` and `link` must outlive the hooks.

// How the record notes the end of a write or a Total Clear.
OperationState StateAfter(WriteEnd end);
// TransferContext::operationEnded; a write or Total Clear read back as meant on a board whose last
// firmware update did not finish also becomes that update's way back (KeepAreaForUnfinishedUpdate).
// What `backup` refers to must outlive the hook.
std::function<void(WriteEnd)> TransferEndHook(const BackupContext& backup);
// UpgradeContext::operationEnded.
std::function<void(bool)> UpdateEndHook(const BackupSettings& settings, DeviceLink& link);
// The end of any other operation: verified or not.
void EndLinkOperation(const BackupSettings& settings, const DeviceLink& link, bool verified);

}  // namespace zelvo
