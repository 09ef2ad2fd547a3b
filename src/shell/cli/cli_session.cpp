#include "shell/cli/cli_session.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "devicelink/hid/system_hid_backend.h"
#include "platform/file_names.h"
#include "platform/timeline_clock.h"
#include "shell/cli/board_line.h"
#include "shell/cli/exit_codes.h"
#include "shell/cli/recover_command.h"
#include "simboard/sim_presets.h"
#include "transfer/settings_area.h"
#include "ui/program_backups.h"

namespace zelvo::cli {

namespace {

// --sim-hold: the simulated board stands still until the user (or the script driving the
// program) sends a line. Reads byte by byte from the descriptor, so nothing beyond the line is
// taken from standard input; an interrupt that cuts the read short does not end the wait.
void HoldUntilEnter(uint32_t report) {
    std::fprintf(stderr, "simulated board: holding before report %u; press Enter to go on\n",
                 report);
    std::fflush(stderr);
    char c = 0;
    for (;;) {
        const ssize_t got = ::read(STDIN_FILENO, &c, 1);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0 || c == '\n') {
            return;
        }
    }
}

// One line for each attached board, as `list` shows them.
void PrintAttachedBoards(const BoardListing& listing) {
    for (const BoardIdentity& board : listing.boards) {
        std::fprintf(stderr, "  %s\n", BoardLine(board).c_str());
    }
}

// Pins the link to the board --board names; without --board, refuses to guess which of several
// boards a changing command is meant for.
int ChooseBoard(CliSession& session) {
    const std::string& selector = session.BoardSelector();
    if (selector.empty()) {
        // With one board or none, discovery's choice is the only one.
        if (session.Use() == BoardUse::Changes && session.AttachedBoards().boards.size() > 1) {
            std::fprintf(stderr,
                         "%zu boards are attached; name the one to change with --board SERIAL "
                         "or --board PATH:\n",
                         session.AttachedBoards().boards.size());
            PrintAttachedBoards(session.AttachedBoards());
            return kExitUsage;
        }
        return kExitDone;
    }
    const BoardIdentity* named = FindListedBoard(session.AttachedBoards(), selector);
    if (named == nullptr) {
        std::fprintf(stderr, "No attached board has the serial number or path \"%s\"\n",
                     selector.c_str());
        if (session.AttachedBoards().boards.empty()) {
            ReportNoBoard(session.AttachedBoards().blocked);
        } else {
            std::fprintf(stderr, "Attached boards:\n");
            PrintAttachedBoards(session.AttachedBoards());
        }
        return kExitNoBoard;
    }
    session.Link().PinTo(BoardPin::Of(*named));
    return kExitDone;
}

// A command that reads the first of several boards without being told which says which it read.
void SayWhichBoard(CliSession& session) {
    if (!session.BoardSelector().empty() || session.AttachedBoards().boards.size() < 2) {
        return;
    }
    std::fprintf(stderr, "Using the first of %zu attached boards (--board picks another): %s\n",
                 session.AttachedBoards().boards.size(),
                 BoardLine(session.Link().Identity()).c_str());
}

}  // namespace

std::unique_ptr<CliSession> CliSession::Open(const CliGlobals& globals, BoardUse use) {
    std::unique_ptr<CliSession> session(new CliSession());
    session->use_ = use;
    session->boardSelector_ = globals.board;
    if (globals.simulatePreset.empty()) {
        session->clock_ = std::make_unique<RealClock>();
        session->baseBackend_ = MakeSystemHidBackend();
    } else {
        std::string error;
        const std::optional<std::vector<sim::BoardPreset>> presets =
            sim::BoardPresetList(globals.simulatePreset, &error);
        if (!presets) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return nullptr;
        }
        if (globals.simRealTime) {
            session->clock_ = std::make_unique<TimelineClock>();
        } else {
            session->clock_ = std::make_unique<VirtualClock>();
        }
        auto sim = std::make_unique<sim::SimHidBackend>(*session->clock_);
        sim->SetTransferLatencyMs(globals.simLatencyMs);
        session->simBackend_ = sim.get();
        session->simStats_ = globals.simStats;
        // A keyboard in front of the boards, as on most machines.
        sim->AddKeyboard();
        // The fault options hold for every board; each counts its own reports.
        for (const sim::BoardPreset& preset : *presets) {
            sim::Board& board = sim->AddBoard(preset);
            if (globals.simNoAccess) {
                board.GetFaults().refuseOpen = [](uint32_t) { return true; };
            }
            board.GetFaults().droppedWriteReport = globals.simDroppedWrite;
            board.GetFaults().unplugBeforeReport = globals.simUnplugBeforeReport;
            for (const uint32_t report : globals.simHolds) {
                board.HoldBeforeReport(report, [report] { HoldUntilEnter(report); });
            }
            session->simBoards_.push_back(&board);
        }
        session->baseBackend_ = std::move(sim);
        // The wait for another program is a real one, whatever clock the boards run on.
        RealClock lockClock;
        auto stores = sim::OpenBoardStateStores(session->simBoards_, globals.simStateFiles,
                                                lockClock, &error);
        if (!stores) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return nullptr;
        }
        session->stateStores_ = std::move(*stores);
    }
    if (!globals.noBackup) {
        session->backups_ = ProgramBackupSettings();
        session->backups_->diagnostics = &session->diagnostics_;
        // The commands that back up print their results as text on standard output.
        session->backups_->saved = [](const SavedBackup& saved) {
            std::printf("backup: %s, %s, %s\n", Utf8FromPath(saved.area).c_str(),
                        Utf8FromPath(saved.profiles).c_str(), Utf8FromPath(saved.info).c_str());
            std::fflush(stdout);
        };
    }
    session->programClock_ = std::make_unique<CountingClock>(*session->clock_);
    session->startMs_ = session->clock_->NowMs();
    session->backend_ = session->baseBackend_.get();
    if (globals.trace) {
        session->tracing_ =
            std::make_unique<TracingHidBackend>(*session->baseBackend_, *session->clock_, stderr);
        session->backend_ = session->tracing_.get();
    }
    session->link_ = std::make_unique<DeviceLink>(*session->backend_, *session->programClock_,
                                                  session->diagnostics_);
    if (!session->link_->LoadDll()) {
        std::fprintf(stderr, "%s: %s\n", kBindFailedCaption, kBindFailedText);
        return nullptr;
    }
    return session;
}

CliSession::~CliSession() {
    if (backend_ != nullptr && backend_->IsBound()) {
        backend_->Release();
    }
}

bool CliSession::Finish() {
    bool saved = true;
    for (const auto& store : stateStores_) {
        std::string error;
        if (!store->Save(&error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            saved = false;
        }
    }
    return saved;
}

const BoardListing& CliSession::AttachedBoards() {
    if (!attached_) {
        attached_ = ListBoards(*baseBackend_);
    }
    return *attached_;
}

int ReportNoBoard(const std::vector<BlockedBoard>& blocked) {
    std::fprintf(stderr, "%s\n", kNoBoardText);
    if (!blocked.empty()) {
        std::fprintf(stderr, "%s\n", BlockedBoardsText(blocked).c_str());
    }
    return kExitNoBoard;
}

int DetectBoard(CliSession& session) {
    DeviceLink& link = session.Link();
    if (const int chosen = ChooseBoard(session); chosen != kExitDone) {
        return chosen;
    }
    if (link.USBDeviceDetect_Win32()) {
        // A run speaks to this board to its end: a board that restarts and one that is plugged in
        // meanwhile are never taken for each other.
        link.PinBoard();
        SayWhichBoard(session);
        // A board whose last change did not finish: the way back, before anything else.
        NoticePendingRecovery(session);
        return kExitDone;
    }
    if (!session.BoardSelector().empty()) {
        // The board named was there a moment ago.
        std::fprintf(stderr, "%s\n", kNoBoardText);
        return kExitNoBoard;
    }
    return ReportNoBoard(link.BlockedBoards());
}

int FindServedBoard(CliSession& session) {
    if (const int found = DetectBoard(session); found != kExitDone) {
        return found;
    }
    const BoardIdentity& board = session.Link().Identity();
    if (!SettingsAreaOf(board)) {
        std::fprintf(stderr, "Board type '%c' keeps no settings this tool reads or writes\n",
                     board.BoardType());
        return kExitFailed;
    }
    return kExitDone;
}

std::string CliSession::SimStatsLine() const {
    if (!simStats_ || simBackend_ == nullptr) {
        return {};
    }
    const sim::TransferStats stats = simBackend_->Stats();
    char line[256];
    std::snprintf(line, sizeof line,
                  "sim-stats: reports-out=%llu reports-in=%llu strings=%llu program-waits-ms=%llu "
                  "board-latency-ms=%llu board-timeouts-ms=%llu elapsed-ms=%u\n",
                  static_cast<unsigned long long>(stats.reportsOut),
                  static_cast<unsigned long long>(stats.reportsIn),
                  static_cast<unsigned long long>(stats.strings),
                  static_cast<unsigned long long>(programClock_->SleptMs()),
                  static_cast<unsigned long long>(stats.latencyMs),
                  static_cast<unsigned long long>(stats.timeoutWaitsMs),
                  clock_->NowMs() - startMs_);
    return line;
}

void RunInSession(CliGlobals& globals, BoardUse use,
                  const std::function<int(CliSession&)>& command) {
    std::unique_ptr<CliSession> session = CliSession::Open(globals, use);
    if (!session) {
        globals.exitCode = kExitFailed;
        return;
    }
    globals.exitCode = command(*session);
    if (!session->Finish() && globals.exitCode == kExitDone) {
        globals.exitCode = kExitFailed;
    }
    // After the session's last traced operation (the release), so that the line ends the output.
    const std::string stats = session->SimStatsLine();
    session.reset();
    std::fputs(stats.c_str(), stderr);
}

}  // namespace zelvo::cli
