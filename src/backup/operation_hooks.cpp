/*
 * Turns the way an operation ended into the state that closes the board's record. Each path ends
 * in EndBoardOperation, with the identity and last backup the link has when the operation ends,
 * not when the hook is made.
 */
#include "backup/operation_hooks.h"

#include "backup/operation_record.h"
#include "backup/update_operation.h"

namespace zelvo {

OperationState StateAfter(WriteEnd end) {
    switch (end) {
        case WriteEnd::Verified:
            return OperationState::Verified;
        case WriteEnd::NotVerified:
            return OperationState::NotVerified;
        case WriteEnd::Unchanged:
            return OperationState::Unchanged;
        // Failed shares the return below with a value outside the enum.
        case WriteEnd::Failed:
            break;
    }
    return OperationState::Failed;
}

void EndLinkOperation(const BackupSettings& settings, const DeviceLink& link, bool verified) {
    EndBoardOperation(settings, link.Identity(), link.LastBackup(),
                      verified ? OperationState::Verified : OperationState::Failed);
}

std::function<void(WriteEnd)> TransferEndHook(const BackupContext& backup) {
    return [backup](WriteEnd end) {
        const DeviceLink& link = backup.link;
        EndBoardOperation(backup.settings, link.Identity(), link.LastBackup(), StateAfter(end));
        // An end without a read-back does not count here: what the board then holds is not known.
        if (end == WriteEnd::Verified) {
            KeepAreaForUnfinishedUpdate(backup);
        }
    };
}

std::function<void(bool)> UpdateEndHook(const BackupSettings& settings, DeviceLink& link) {
    return [&settings, &link](bool verified) { EndLinkOperation(settings, link, verified); };
}

}  // namespace zelvo
