#include "backup/operation_hooks.h"

#include "backup/operation_record.h"

namespace zelvo {

void EndLinkOperation(const BackupSettings& settings, const DeviceLink& link, bool verified) {
    EndBoardOperation(settings, link.Identity(), link.LastBackup(),
                      verified ? OperationState::Verified : OperationState::Failed);
}

std::function<void(StatusCode)> TransferEndHook(const BackupSettings& settings, DeviceLink& link) {
    return [&settings, &link](StatusCode outcome) {
        EndLinkOperation(settings, link, outcome == StatusCode::Ok);
    };
}

std::function<void(bool)> UpdateEndHook(const BackupSettings& settings, DeviceLink& link) {
    return [&settings, &link](bool verified) { EndLinkOperation(settings, link, verified); };
}

}  // namespace zelvo
