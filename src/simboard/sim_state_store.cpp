/*
 * Ties simulated boards to state files for the length of a run. Opening a store takes the lock
 * first and only then looks at the state file, so what it loads cannot be changed by another
 * program that honours the lock. The store keeps the serialized state as loaded or last written,
 * and a save compares against it. Boards are held by reference and must outlive their stores.
 */
#include "simboard/sim_state_store.h"

#include <system_error>

#include "platform/file_names.h"
#include "platform/replacing_write.h"
#include "simboard/sim_state_file.h"

namespace zelvo::sim {

std::filesystem::path BoardStateLockPath(const std::filesystem::path& stateFile) {
    std::filesystem::path lock = stateFile;
    // Appends to the file name itself, extension kept: "u.bin" gives "u.bin.lock".
    lock += ".lock";
    return lock;
}

std::unique_ptr<BoardStateStore> BoardStateStore::Open(Board& board,
                                                       const std::filesystem::path& file,
                                                       Clock& clock, std::string* error) {
    std::unique_ptr<BoardStateStore> store(new BoardStateStore(board, file));
    const std::filesystem::path lockPath = BoardStateLockPath(file);
    const uint32_t startMs = clock.NowMs();
    for (;;) {
        const FileLock::Attempt attempt = store->lock_.TryLock(lockPath, error);
        if (attempt == FileLock::Attempt::Taken) {
            break;
        }
        if (attempt == FileLock::Attempt::Failed) {
            return nullptr;
        }
        // Checked only after a failed try, so a free file costs no wait and one more try follows
        // the last sleep. `error` must not be null here.
        if (clock.NowMs() - startMs >= kBoardBusyWaitMs) {
            *error =
                std::string(kBoardBusyText) + ": another program is using " + Utf8FromPath(file);
            return nullptr;
        }
        clock.SleepMs(kBoardBusyPollMs);
    }
    std::error_code ignored;
    // Does not follow links: a link to nothing is not "not found", so it goes on to the load and
    // fails there instead of passing for a new board.
    if (std::filesystem::symlink_status(file, ignored).type() ==
        std::filesystem::file_type::not_found) {
        return store;
    }
    if (!LoadBoardState(board, file, error)) {
        return nullptr;
    }
    store->fileState_ = BoardStateBytes(board);
    return store;
}

bool BoardStateStore::Save(std::string* error) {
    // Must come before the state is serialized, as the power cycle changes what is saved.
    if (board_.Unplugged()) {
        board_.PowerCycle();
    }
    std::vector<uint8_t> state = BoardStateBytes(board_);
    if (!fileState_.empty() && state == fileState_) {
        return true;
    }
    // Replaced whole or not at all: a run that dies while saving leaves the last good state.
    if (!WriteFileReplacing(file_, state, error)) {
        return false;
    }
    // Set only after a successful write, so a failed save is tried again by the next call.
    fileState_ = std::move(state);
    return true;
}

std::optional<std::vector<std::unique_ptr<BoardStateStore>>> OpenBoardStateStores(
    const std::vector<Board*>& boards, const std::vector<std::string>& files, Clock& clock,
    std::string* error) {
    if (!files.empty() && files.size() != boards.size()) {
        *error =
            "--sim-state is given once for each simulated board: " + std::to_string(boards.size()) +
            " boards, " + std::to_string(files.size()) + " files";
        return std::nullopt;
    }
    std::vector<std::unique_ptr<BoardStateStore>> stores;
    for (size_t i = 0; i < files.size(); ++i) {
        auto store = BoardStateStore::Open(*boards[i], PathFromUtf8(files[i]), clock, error);
        // Returning drops the stores opened so far; their boards keep the state already loaded.
        if (!store) {
            return std::nullopt;
        }
        stores.push_back(std::move(store));
    }
    return stores;
}

}  // namespace zelvo::sim
