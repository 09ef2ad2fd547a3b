#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "backup/backup_files.h"
#include "backup/board_backup.h"
#include "firmware/upgrade_context.h"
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
    std::filesystem::path Folder(const BoardIdentity& board) const {
        return BoardBackupFolder(settings.folder, board);
    }
    std::vector<BackupEntry> Backups(const BoardIdentity& board) const {
        return ListBoardBackups(Folder(board));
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

// The erases the board has taken since its records were last cleared.
inline size_t Erases(const sim::Board& board) {
    return board.MemoryReports(MEM_ERASE | 0x01).size();
}

// A plain write, and the wait until the board is back from the restart that ends it.
inline void PlainWrite(TransferFixture& f) {
    ASSERT_TRUE(f.Write());
    ASSERT_EQ(f.statusTexts.back(), "OK");
    ASSERT_TRUE(f.s.link.USBWaitForDevice(kBoardBackAttempts));
}

// `bytes` with `mark` in eight bytes at offset 100, so backups of them differ.
inline std::vector<uint8_t> Marked(std::vector<uint8_t> bytes, uint8_t mark) {
    std::fill(bytes.begin() + 100, bytes.begin() + 108, mark);
    return bytes;
}

// What `diagnostics` traces from now on, to read with TracedText.
inline void TraceToFile(Diagnostics& diagnostics) {
    diagnostics.AdoptOutput(std::tmpfile());
    diagnostics.SetDebugLevel(1);
}
inline std::string TracedText(const Diagnostics& diagnostics) {
    std::FILE* out = diagnostics.Out();
    std::fflush(out);
    std::rewind(out);
    std::string text;
    for (int c = std::fgetc(out); c != EOF; c = std::fgetc(out)) {
        text += static_cast<char>(c);
    }
    // Written on from the end.
    std::fseek(out, 0, SEEK_END);
    return text;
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
