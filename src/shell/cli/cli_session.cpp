#include "shell/cli/cli_session.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "devicelink/hid/system_hid_backend.h"
#include "platform/file_names.h"
#include "platform/timeline_clock.h"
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

}  // namespace

std::unique_ptr<CliSession> CliSession::Open(const CliGlobals& globals) {
    std::unique_ptr<CliSession> session(new CliSession());
    if (globals.simulatePreset.empty()) {
        session->clock_ = std::make_unique<RealClock>();
        session->baseBackend_ = MakeSystemHidBackend();
    } else {
        const sim::BoardPreset* preset = sim::FindBoardPreset(globals.simulatePreset);
        if (preset == nullptr) {
            std::fprintf(stderr, "No simulated board \"%s\"; presets: %s\n",
                         globals.simulatePreset.c_str(), sim::BoardPresetNames().c_str());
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
        // A keyboard in front of the board, as on most machines.
        sim->AddKeyboard();
        session->simBoard_ = &sim->AddBoard(*preset);
        if (globals.simNoAccess) {
            session->simBoard_->GetFaults().refuseOpen = [](uint32_t) { return true; };
        }
        session->simBoard_->GetFaults().droppedWriteReport = globals.simDroppedWrite;
        session->simBoard_->GetFaults().unplugBeforeReport = globals.simUnplugBeforeReport;
        for (const uint32_t report : globals.simHolds) {
            session->simBoard_->HoldBeforeReport(report, [report] { HoldUntilEnter(report); });
        }
        session->baseBackend_ = std::move(sim);
        if (!globals.simStateFile.empty()) {
            // The wait for another program is a real one, whatever clock the board runs on.
            RealClock lockClock;
            std::string error;
            session->stateStore_ = sim::BoardStateStore::Open(
                *session->simBoard_, PathFromUtf8(globals.simStateFile), lockClock, &error);
            if (!session->stateStore_) {
                std::fprintf(stderr, "%s\n", error.c_str());
                return nullptr;
            }
        }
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
    if (!stateStore_) {
        return true;
    }
    std::string error;
    if (!stateStore_->Save(&error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return false;
    }
    return true;
}

int ReportNoBoard(const std::vector<BlockedBoard>& blocked) {
    std::fprintf(stderr, "%s\n", kNoBoardText);
    if (!blocked.empty()) {
        std::fprintf(stderr, "%s\n", BlockedBoardsText(blocked).c_str());
    }
    return kExitNoBoard;
}

bool DetectBoard(CliSession& session) {
    DeviceLink& link = session.Link();
    if (link.USBDeviceDetect_Win32()) {
        // A run speaks to this board to its end: a board that restarts and one that is plugged in
        // meanwhile are never taken for each other.
        link.PinBoard();
        // A board whose last change did not finish: the way back, before anything else.
        NoticePendingRecovery(session);
        return true;
    }
    ReportNoBoard(link.BlockedBoards());
    return false;
}

int FindServedBoard(CliSession& session) {
    if (!DetectBoard(session)) {
        return kExitNoBoard;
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

void RunInSession(CliGlobals& globals, const std::function<int(CliSession&)>& command) {
    std::unique_ptr<CliSession> session = CliSession::Open(globals);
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
