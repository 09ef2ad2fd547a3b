#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "devicelink/device_link.h"

namespace zelvo {

// While a program changes a board it holds the lock of this file in the board's backups folder,
// from before the backup until the operation's record is closed, so that a second program (a
// script beside the window, say) neither changes the board at the same time nor replaces the
// record of the first. Reads take no lock.
inline constexpr const char* kBoardLockFile = "changing.lock";
// How long an operation waits for another program to finish with the board, and how often it
// looks again meanwhile.
inline constexpr uint32_t kBoardClaimWaitMs = 3000;
inline constexpr uint32_t kBoardClaimPollMs = 100;
// printf format: the process id of the program that holds the board, or "unknown".
inline constexpr const char* kBoardBusyFormat =
    "Another program is changing this board (PID %s).\n\nNothing on the board was changed; try "
    "again once it has finished.";
inline constexpr const char* kBoardChangedMeanwhileText =
    "Another program changed this board while this one was reading it.\n\nNothing on the board "
    "was changed; try again.";
inline constexpr const char* kBoardBusyCaption = "Board Busy";

enum class BoardClaimOutcome {
    Taken,
    // Taken once another program had let go: what was read of the board before may be stale.
    TakenAfterWait,
    Busy,
    Failed,
};

struct BoardClaim {
    BoardClaimOutcome outcome = BoardClaimOutcome::Failed;
    // Busy: the message, kBoardBusyFormat filled in; Failed: why the lock could not be taken.
    std::string text;

    bool Held() const {
        return outcome == BoardClaimOutcome::Taken || outcome == BoardClaimOutcome::TakenAfterWait;
    }
};

// Claims the board whose backups folder is `boardFolder` for the operation the link runs, waiting
// on the link's clock up to kBoardClaimWaitMs while another program holds it. The claim is the
// link's until its operation ends (DeviceLink::HoldForOperation); a second claim of the same
// board within that operation is taken at once.
BoardClaim ClaimBoard(DeviceLink& link, const std::filesystem::path& boardFolder);

}  // namespace zelvo
