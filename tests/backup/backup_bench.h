#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "backup/backup_files.h"
#include "backup/board_backup.h"
#include "platform/prompts.h"
#include "support/temp_dir.h"
#include "transfer/transfer_fixture.h"

namespace zelvo::test {

// Backups into a fresh folder, named after a clock that moves on a second with every backup.
struct BackupBench {
    BackupBench() {
        settings.folder = dir / "backups";
        settings.programVersion = "9.8.7";
        settings.now = [this] {
            return std::chrono::sys_days{std::chrono::year{2026} / 12 / 16} +
                   std::chrono::seconds{ticks++};
        };
        settings.saved = [this](const SavedBackup& backup) { saved.push_back(backup); };
    }
    std::vector<BackupEntry> Backups(const BoardIdentity& board) const {
        return ListBoardBackups(settings.folder / BackupFolderName(board.SerialText(
                                                      BoardIdentity::kSerialBufferBytes / 2)));
    }

    TempDir dir;
    BackupSettings settings;
    int ticks = 0;
    std::vector<SavedBackup> saved;
};

inline TransferContext BackedUpContext(TransferFixture& f, BackupBench& bench) {
    TransferContext context = f.Context();
    context.backupArea =
        TransferBackupHook(BackupContext{bench.settings, f.s.link, f.prompts, f.s.diagnostics});
    context.verifyWrites = true;
    return context;
}

inline bool Notified(const ScriptedPrompts& prompts, const std::string& caption,
                     std::string* text) {
    for (const ScriptedPrompts::Asked& asked : prompts.History()) {
        if (asked.kind == ScriptedPrompts::Kind::Notice && asked.caption == caption) {
            *text = asked.text;
            return true;
        }
    }
    return false;
}

}  // namespace zelvo::test
