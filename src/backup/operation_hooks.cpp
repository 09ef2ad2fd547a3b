#include "backup/operation_hooks.h"

#include "backup/operation_record.h"

namespace zelvo {

OperationState StateAfter(WriteEnd end) {
    switch (end) {
        case WriteEnd::Verified:
            return OperationState::Verified;
        case WriteEnd::NotVerified:
            return OperationState::NotVerified;
        case WriteEnd::Unchanged:
            return OperationState::Unchanged;
        case WriteEnd::Failed:
            break;
    }
    return OperationState::Failed;
}

void EndLinkOperation(const BackupSettings& settings, const DeviceLink& link, bool verified) {
    EndBoardOperation(settings, link.Identity(), link.LastBackup(),
                      verified ? OperationState::Verified : OperationState::Failed);
}

std::function<void(WriteEnd)> TransferEndHook(const BackupSettings& settings, DeviceLink& link) {
    return [&settings, &link](WriteEnd end) {
        EndBoardOperation(settings, link.Identity(), link.LastBackup(), StateAfter(end));
    };
}

std::function<void(bool)> UpdateEndHook(const BackupSettings& settings, DeviceLink& link) {
    return [&settings, &link](bool verified) { EndLinkOperation(settings, link, verified); };
}

}  // namespace zelvo
