#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/clock.h"
#include "platform/file_lock.h"
#include "simboard/sim_board.h"

namespace zelvo::sim {

// How long a program waits for another one to let go of a simulated board, and how often it
// looks again meanwhile.
inline constexpr uint32_t kBoardBusyWaitMs = 3000;
inline constexpr uint32_t kBoardBusyPollMs = 100;
inline constexpr const char* kBoardBusyText = "simulated board busy";

// The file whose lock stands for the state file: "<file>.lock". The state file itself cannot
// carry the lock, since every save replaces it with a new file; a lock on the old one would not
// keep the next program off the new one.
std::filesystem::path BoardStateLockPath(const std::filesystem::path& stateFile);

// One program's hold on a simulated board kept in a state file: the board is loaded when the
// program starts and saved when it ends, and no other program can take the file in between.
class BoardStateStore {
  public:
    // Takes the lock, waiting on `clock` up to kBoardBusyWaitMs while another program holds it,
    // then loads `board` from the file, when there is one (a missing file is a board fresh from
    // the factory). Nothing, with `error` set, when the board stays busy ("simulated board busy:
    // ..."), the lock cannot be taken, or the file cannot be read or is not a state of this
    // board.
    static std::unique_ptr<BoardStateStore> Open(Board& board, const std::filesystem::path& file,
                                                 Clock& clock, std::string* error);
    BoardStateStore(const BoardStateStore&) = delete;
    BoardStateStore& operator=(const BoardStateStore&) = delete;

    // Saves the board back; the lock stays until the store goes. A board that is as the file
    // already holds it is not written again: a run that only read the board leaves the file
    // alone, and does not pay for a durable write of the whole flash. A board that has left the
    // bus (its cable pulled) is power-cycled first, since that is how the next run meets it once
    // the user plugs it in again: its flash as the cut left it, out of update mode, and with the
    // loader's verdict on an application that changed.
    bool Save(std::string* error);
    const std::filesystem::path& File() const { return file_; }

  private:
    BoardStateStore(Board& board, std::filesystem::path file)
        : board_(board), file_(std::move(file)) {}

    Board& board_;
    std::filesystem::path file_;
    FileLock lock_;
    // The state the file holds, as BoardStateBytes gives it; empty while there is no file.
    std::vector<uint8_t> fileState_;
};

// The stores of the simulated boards of one program's run, board i kept in files[i] (UTF-8
// names); no files, no stores. Nothing, with `error` set, when the files are not one for each
// board (as "--sim-state" is given) or a store does not open (BoardStateStore::Open).
std::optional<std::vector<std::unique_ptr<BoardStateStore>>> OpenBoardStateStores(
    const std::vector<Board*>& boards, const std::vector<std::string>& files, Clock& clock,
    std::string* error);

}  // namespace zelvo::sim
