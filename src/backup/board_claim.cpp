/*
 * Claims a board by polling a lock file in its backups folder until it is taken, fails or the wait
 * runs out, then hands the lock to the link under the folder's path, which lets a repeated claim
 * return at once.
 */
#include "backup/board_claim.h"

#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

#include "platform/file_lock.h"
#include "platform/file_names.h"

namespace zelvo {

BoardClaim ClaimBoard(DeviceLink& link, const std::filesystem::path& boardFolder) {
    const std::string key = Utf8FromPath(boardFolder);
    if (link.OperationHoldKey() == key) {
        return {BoardClaimOutcome::Taken, ""};
    }
    const std::filesystem::path file = boardFolder / kBoardLockFile;
    auto lock = std::make_shared<FileLock>();
    Clock& clock = link.GetClock();
    const uint32_t startMs = clock.NowMs();
    bool waited = false;
    for (;;) {
        std::string error;
        const FileLock::Attempt attempt = lock->TryLock(file, &error);
        if (attempt == FileLock::Attempt::Taken) {
            break;
        }
        if (attempt == FileLock::Attempt::Failed) {
            return {BoardClaimOutcome::Failed, error};
        }
        // Checked only after a try, so the lock is tried at least once however short the wait.
        if (clock.NowMs() - startMs >= kBoardClaimWaitMs) {
            const std::optional<uint64_t> holder = FileLock::HolderOf(file);
            const std::string id = holder ? std::to_string(*holder) : "unknown";
            std::vector<char> text(id.size() + 256);
            std::snprintf(text.data(), text.size(), kBoardBusyFormat, id.c_str());
            return {BoardClaimOutcome::Busy, text.data()};
        }
        // Reached only when a try found the lock held; the resulting TakenAfterWait makes Claimed
        // read the area again.
        waited = true;
        clock.SleepMs(kBoardClaimPollMs);
    }
    // The link shares ownership from here, so the lock outlives this function.
    link.HoldForOperation(key, std::move(lock));
    return {waited ? BoardClaimOutcome::TakenAfterWait : BoardClaimOutcome::Taken, ""};
}

}  // namespace zelvo
