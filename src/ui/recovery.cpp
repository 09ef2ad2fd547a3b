/*
 * Finds the open operation record in a board's backup folder, pairs it with the backup that record
 * names, and turns the pair into a question or a restore. WriteBackSavedSettings works on the
 * result of FindPendingRecovery, so the lookup comes first and the restore uses the entry it
 * found.
 */
#include "ui/recovery.h"

#include <cstdio>
#include <vector>

#include "platform/file_names.h"

namespace zelvo {

std::string PendingRecovery::Question(const TimeFormatter& timeText) const {
    const std::string operation = OperationDisplayName(record.operation);
    const std::string time = BackupTimeDisplay(record.started, timeText);
    const char* format = RunsUpdateAgain() ? kUpdateRecoveryFormat : kRecoveryQuestionFormat;
    // The format's length still counts its two "%s" (4 characters), which the output replaces, so
    // the buffer is large enough with the terminator's byte added.
    std::vector<char> text(std::string_view(format).size() + operation.size() + time.size() + 1);
    std::snprintf(text.data(), text.size(), format, operation.c_str(), time.c_str());
    return text.data();
}

std::optional<PendingRecovery> FindPendingRecovery(const BackupSettings& settings,
                                                   const BoardIdentity& board, Face face) {
    if (settings.folder.empty()) {
        return std::nullopt;
    }
    const std::filesystem::path folder = BoardBackupFolder(settings.folder, board);
    const std::optional<OperationRecord> record = ReadOperationRecord(folder);
    if (!record || !IsOpen(*record)) {
        return std::nullopt;
    }
    PendingRecovery pending{*record, std::nullopt, {}};
    std::string error;
    pending.backup = FindBackup(
        settings.folder, Utf8FromPath(folder.filename()) + "/" + record->backup, &error, face);
    // A backup that cannot be had does not cancel the recovery: the record is still returned, and
    // WriteBackSavedSettings later refuses with this reason.
    if (!pending.backup) {
        pending.backupProblem = error;
    }
    return pending;
}

RestoreResult WriteBackSavedSettings(TransferContext& transfer, const BackupSettings& settings,
                                     const PendingRecovery& pending) {
    if (!pending.backup) {
        return RestoreResult{RestoreOutcome::Refused, pending.backupProblem};
    }
    return RestoreBackup(transfer, &settings, *pending.backup, false, true);
}

}  // namespace zelvo
