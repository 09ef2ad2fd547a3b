#pragma once

#include <functional>

#include "backup/board_backup.h"
#include "devicelink/device_link.h"
#include "form/status_line.h"

namespace zelvo {

// The ends of the operations that back a board up first, as their contexts take them: each
// closes the board's operation record (verified or failed) for the backup the link names, and
// prunes the board's backups. `settings` and `link` must outlive the hooks.

// TransferContext::operationEnded.
std::function<void(StatusCode)> TransferEndHook(const BackupSettings& settings, DeviceLink& link);
// UpgradeContext::operationEnded.
std::function<void(bool)> UpdateEndHook(const BackupSettings& settings, DeviceLink& link);
// The end of any other operation: verified or not.
void EndLinkOperation(const BackupSettings& settings, const DeviceLink& link, bool verified);

}  // namespace zelvo
