#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backup/board_backup.h"
#include "devicelink/blocked_board.h"
#include "devicelink/board_listing.h"
#include "devicelink/device_link.h"
#include "devicelink/hid/tracing_backend.h"
#include "platform/clock.h"
#include "platform/diagnostics.h"
#include "platform/hid_backend.h"
#include "shell/cli/cli_globals.h"
#include "simboard/sim_hid_backend.h"
#include "simboard/sim_state_store.h"

namespace zelvo::cli {

// Whether a command only reads the board it works on or changes it. With several boards attached
// and none named by --board, a command that changes one refuses to guess which.
enum class BoardUse { Reads, Changes };

// Everything a command needs to talk to a board, built from the global options: the real HID
// services on a real clock, or a simulated board on a virtual clock (so scripts run fast), with
// the trace decorator in between when --trace is given.
class CliSession {
  public:
    // nullptr after printing the reason on standard error (unknown preset, state file busy or
    // unreadable, HID services not available). A simulated board's state file stays locked
    // until the session goes.
    static std::unique_ptr<CliSession> Open(const CliGlobals& globals, BoardUse use);
    ~CliSession();
    CliSession(const CliSession&) = delete;
    CliSession& operator=(const CliSession&) = delete;

    // Saves the simulated board when --sim-state asked for it; false after printing why not.
    bool Finish();

    DeviceLink& Link() { return *link_; }
    HidBackend& Backend() { return *backend_; }
    // The clock of the program's own waits.
    Clock& GetClock() { return *programClock_; }
    Diagnostics& GetDiagnostics() { return diagnostics_; }
    // How the command saves the board's settings before it changes them; nullptr with
    // --no-backup.
    const BackupSettings* Backups() const { return backups_ ? &*backups_ : nullptr; }
    // What the command does to the board it works on, as its registration declares.
    BoardUse Use() const { return use_; }
    // The board --board names; empty without it.
    const std::string& BoardSelector() const { return boardSelector_; }
    // Every accepted board on the bus, listed once a run past the trace (the listing only chooses
    // the board: the operations on it are what the trace shows).
    const BoardListing& AttachedBoards();
    // With --sim-stats on a simulated board: the "sim-stats:" line for standard error, with its
    // newline; empty otherwise.
    std::string SimStatsLine() const;
    // Whether the run has already told of the board's unfinished last operation (once a run).
    bool RecoveryNoticed() const { return recoveryNoticed_; }
    void SetRecoveryNoticed() { recoveryNoticed_ = true; }

  private:
    CliSession() = default;

    // The clock the board runs on, and the program's view of it that adds up its waits.
    std::unique_ptr<Clock> clock_;
    std::unique_ptr<CountingClock> programClock_;
    uint32_t startMs_ = 0;
    bool simStats_ = false;
    bool recoveryNoticed_ = false;
    sim::SimHidBackend* simBackend_ = nullptr;
    std::unique_ptr<HidBackend> baseBackend_;
    std::unique_ptr<TracingHidBackend> tracing_;
    HidBackend* backend_ = nullptr;
    std::vector<sim::Board*> simBoards_;
    // Refer to the boards in baseBackend_, so they go first.
    std::vector<std::unique_ptr<sim::BoardStateStore>> stateStores_;
    BoardUse use_ = BoardUse::Reads;
    std::string boardSelector_;
    std::optional<BoardListing> attached_;
    Diagnostics diagnostics_;
    std::unique_ptr<DeviceLink> link_;
    std::optional<BackupSettings> backups_;
};

// Says on standard error that no board was found, and names the boards that are there but may not
// be opened, with how to get access. Answers kExitNoBoard.
int ReportNoBoard(const std::vector<BlockedBoard>& blocked);

// Finds the board a command works on, as discovery does (or the one --board names), and pins the
// link to it for the rest of the run. Answers the exit code: kExitDone when the command may go
// on; kExitNoBoard after ReportNoBoard or when no board is the one --board names; kExitUsage when
// several boards are attached, --board names none and the command changes the board. A command
// that reads the first of several boards says on standard error which one it reads.
int DetectBoard(CliSession& session);

// DetectBoard, and a board whose settings the transfer serves; says why not on standard error.
// Answers the exit code: kExitDone when the command may go on.
int FindServedBoard(CliSession& session);

// What a command says when the user answered its question No.
inline constexpr const char* kDeclinedText = "Not confirmed; the board is unchanged";

// Runs `command` in a fresh session and leaves its exit code in globals.exitCode (kExitFailed
// when the session cannot be built or its state cannot be saved).
void RunInSession(CliGlobals& globals, BoardUse use,
                  const std::function<int(CliSession&)>& command);

}  // namespace zelvo::cli
