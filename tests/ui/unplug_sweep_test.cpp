// The cable pulled before every report of every operation that changes a board: the run must not
// say "OK", the next run's own recovery must bring the board back to what it held before or to
// what the operation meant (never a third state), and no backup may be lost on the way.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "backup/backup_files.h"
#include "backup/operation_record.h"
#include "backup/restore.h"
#include "devicelink/protocol.h"
#include "firmware/board_routines.h"
#include "form/templates.h"
#include "platform/clock.h"
#include "platform/embedded_resources.h"
#include "platform/event_loop.h"
#include "platform/prompts.h"
#include "simboard/sim_hid_backend.h"
#include "simboard/sim_presets.h"
#include "simboard/sim_state_file.h"
#include "support/temp_dir.h"
#include "ui/program_run.h"

namespace zelvo {
namespace {

namespace fs = std::filesystem;
using test::Bus;
using test::ProgramRun;

enum class Operation { Write, Set, TotalClear, Restore, Update, ClearBinding };

const char* NameOf(Operation operation) {
    switch (operation) {
        case Operation::Write:
            return "settings write";
        case Operation::Set:
            return "set";
        case Operation::TotalClear:
            return "Total Clear";
        case Operation::Restore:
            return "restore";
        case Operation::Update:
            return "firmware update";
        case Operation::ClearBinding:
            return "Clear Binding";
    }
    return "";
}

// What an operation may change on a board: its settings area, its application and its binding
// page, as the flash holds them.
struct Snapshot {
    std::vector<uint8_t> settings;
    std::vector<uint8_t> application;
    std::vector<uint8_t> binding;
    bool operator==(const Snapshot&) const = default;
};

Snapshot Take(const sim::Board& board) {
    const sim::Memory& memory = board.GetMemory();
    const sim::Bootloader& loader = board.GetBootloader();
    return Snapshot{
        memory.ReadFlash(memory.Map().settingsAddress, memory.Map().settingsSize),
        memory.ReadFlash(loader.AreaBegin(), loader.AreaEnd() - loader.AreaBegin()),
        memory.ReadFlash(kBindingPageAddress, kFlashPageBytes),
    };
}

// Runs `operation` in the window the way a user starts it; true when the window then says it
// worked.
bool RunOperation(ProgramRun& run, Operation operation) {
    MainWindowLogic& window = *run.window;
    // The start-up read's "OK" is not the operation's.
    window.MainWindow().SetText(kStatusLineId, "");
    switch (operation) {
        case Operation::Write:
            // Set #1's lock and unlock positions.
            window.Bank().slots[0][24] = 140;
            window.Bank().slots[0][26] = 200;
            window.OnCommand(kSaveSettingsButtonId);
            return run.Status() == "OK";
        case Operation::Set:
            // One setting of one set, as `zelvo-cli set` changes it.
            window.Bank().slots[1][24] = 150;
            window.OnCommand(kSaveSettingsButtonId);
            return run.Status() == "OK";
        case Operation::TotalClear:
            // The clear alone: the firmware update it offers an 'R' board next is an operation
            // of its own.
            run.prompts.QueueAnswer(true);
            run.prompts.QueueAnswer(false);
            window.OnCommand(kMenuTotalClearId);
            return run.Status() == "OK";
        case Operation::Restore:
            // The newest backup: the one taken before the last write.
            run.prompts.QueueChoice(0);
            window.OnCommand(kMenuRestoreBackupId);
            return run.Status() == "OK" && !run.Noticed(kRestoreQuestionCaption);
        case Operation::Update:
            window.OnCommand(kMenuUpdateFirmwareId);
            return run.Status() == "OK";
        case Operation::ClearBinding:
            window.OnCommand(kMenuClearBindingId);
            return run.Status() == "OK";
    }
    return false;
}

// The names of the good backups under `folder`.
std::set<std::string> GoodBackups(const fs::path& folder) {
    std::set<std::string> names;
    for (const BackupEntry& entry : ListBackups(folder)) {
        if (entry.Good()) {
            names.insert(entry.Name());
        }
    }
    return names;
}

void CopyFolder(const fs::path& from, const fs::path& to) {
    fs::create_directories(to);
    fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

// Under the address sanitizer a program run costs some fifty times as much: there the sweep takes
// about forty reports of each operation, spread evenly over it, and its last one; the plain build
// takes every report.
#if defined(__SANITIZE_ADDRESS__)
constexpr uint32_t kSanitizedSamples = 40;
#else
constexpr uint32_t kSanitizedSamples = 0;
#endif

uint32_t NextReport(uint32_t n, uint32_t last) {
    if (n == last) {
        return last + 1;
    }
    const uint32_t step = kSanitizedSamples == 0
                              ? 1
                              : std::max(1u, (last + kSanitizedSamples - 1) / kSanitizedSamples);
    return std::min(n + step, last);
}

uint32_t SweptReports(uint32_t last) {
    uint32_t count = 0;
    for (uint32_t n = 1; n <= last; n = NextReport(n, last)) {
        ++count;
    }
    return count;
}

struct SweepRow {
    const char* board;
    Operation operation;
    uint32_t reports = 0;
    // The report after which the operation says "OK".
    uint32_t completedAt = 0;
    uint32_t interrupted = 0;
    uint32_t recovered = 0;
    uint32_t endedAsBefore = 0;
    uint32_t endedAsMeant = 0;
};

// The board's state before the operation and the backups there are then.
struct Start {
    std::vector<uint8_t> state;
    fs::path backups;
};

Start Prepare(const char* preset, Operation operation, const fs::path& folder) {
    Start start{{}, folder / "start"};
    Bus bus(preset, {});
    if (operation == Operation::ClearBinding) {
        // A binding worth keeping.
        std::vector<uint8_t> binding(64);
        for (size_t i = 0; i < binding.size(); ++i) {
            binding[i] = static_cast<uint8_t>(i * 7 + 1);
        }
        bus.board.GetMemory().PokeFlash(kBindingPageAddress, binding);
    }
    ProgramRun run(bus, start.backups);
    run.window->InitDialog();
    if (operation == Operation::TotalClear || operation == Operation::Restore) {
        EXPECT_TRUE(RunOperation(run, Operation::Write));
    }
    if (operation == Operation::Restore) {
        // A second write: the restore puts back what the first one wrote.
        run.window->Bank().slots[0][24] = 100;
        run.window->OnCommand(kSaveSettingsButtonId);
        EXPECT_EQ(run.Status(), "OK");
    }
    start.state = sim::BoardStateBytes(bus.board);
    fs::create_directories(start.backups);
    return start;
}

SweepRow Sweep(const char* preset, Operation operation) {
    SCOPED_TRACE(std::string(preset) + " " + NameOf(operation));
    SweepRow row{preset, operation};
    // The sweep's many small backups go to memory where the system has such a place.
    const test::TempDir folder(test::InMemoryTempBase());
    const Start start = Prepare(preset, operation, folder.Path());
    const std::set<std::string> backupsBefore = GoodBackups(start.backups);

    // The whole operation once: its report count and what it means to leave.
    Snapshot before;
    Snapshot meant;
    {
        const fs::path backups = folder.Path() / "whole";
        CopyFolder(start.backups, backups);
        Bus bus(preset, start.state);
        before = Take(bus.board);
        ProgramRun run(bus, backups);
        run.window->InitDialog();
        const uint32_t first = bus.board.ReportsReceived();
        // Where the operation has done all it must to say "OK": what follows (the version shown
        // after an update, the read after a Total Clear) may be cut off without harm.
        Form& window = run.window->MainWindow();
        window.Subscribe([&](const FormEvent& event) {
            if (event.id == kStatusLineId && event.what == FormChange::Text &&
                row.completedAt == 0 && window.GetText(kStatusLineId) == "OK") {
                row.completedAt = bus.board.ReportsReceived() - first;
            }
        });
        EXPECT_TRUE(RunOperation(run, operation));
        row.reports = bus.board.ReportsReceived() - first;
        if (row.completedAt == 0) {
            row.completedAt = row.reports;
        }
        meant = Take(bus.board);
        EXPECT_NE(before, meant);
    }

    for (uint32_t n = 1; n <= row.reports; n = NextReport(n, row.reports)) {
        // What went wrong at this report; the sweep stops at the first report with a fault.
        std::string fault;
        const fs::path backups = folder.Path() / ("n" + std::to_string(n));
        CopyFolder(start.backups, backups);
        Bus bus(preset, start.state);
        {
            ProgramRun run(bus, backups);
            run.window->InitDialog();
            bus.board.GetFaults().unplugBeforeReport = n;
            if (RunOperation(run, operation) && n <= row.completedAt) {
                fault += "\"OK\" for an operation cut short; ";
            }
            ++row.interrupted;
        }
        // The user plugs the board in again and starts the program.
        bus.board.ReplugAfterPowerLoss();
        {
            ProgramRun run(bus, backups);
            run.window->InitDialog();
            if (operation == Operation::Update) {
                // The update offered again, by the recovery or by the start-up read.
                run.RunPosted();
            }
            if (!run.prompts.History().empty()) {
                ++row.recovered;
            }
            const std::optional<OperationRecord> after =
                ReadOperationRecord(BoardBackupFolder(backups, run.link.Identity()));
            if (after && IsOpen(*after)) {
                fault += "the operation record is still open; ";
            }
        }
        const Snapshot now = Take(bus.board);
        if (now == before) {
            ++row.endedAsBefore;
        } else if (now == meant) {
            ++row.endedAsMeant;
        } else {
            fault += "the board is neither as before nor as meant; ";
        }
        const std::set<std::string> backupsAfter = GoodBackups(backups);
        for (const std::string& name : backupsBefore) {
            if (!backupsAfter.count(name)) {
                fault += name + " lost; ";
            }
        }
        std::error_code error;
        fs::remove_all(backups, error);
        if (!fault.empty()) {
            ADD_FAILURE() << "unplugged before report " << n << ": " << fault;
            break;
        }
    }
    return row;
}

struct SweepCase {
    const char* preset;
    Operation operation;
};

void PrintTo(const SweepCase& sweep, std::ostream* out) {
    *out << sweep.preset << " " << NameOf(sweep.operation);
}

// Each board and operation is a test of its own, so that they run side by side; each prints its
// row of the sweep's table.
class UnplugSweep : public ::testing::TestWithParam<SweepCase> {};

TEST_P(UnplugSweep, EveryReportOfTheOperation) {
    const SweepRow row = Sweep(GetParam().preset, GetParam().operation);
    std::printf("%-6s %-16s %8s %10s %12s %10s %8s %8s\n", "board", "operation", "reports",
                "OK after", "interrupted", "recovered", "before", "meant");
    std::printf("%-6s %-16s %8u %10u %12u %10u %8u %8u\n", row.board, NameOf(row.operation),
                row.reports, row.completedAt, row.interrupted, row.recovered, row.endedAsBefore,
                row.endedAsMeant);
    EXPECT_GT(row.reports, 0u);
    EXPECT_EQ(row.interrupted, SweptReports(row.reports));
    EXPECT_EQ(row.endedAsBefore + row.endedAsMeant, row.interrupted);
}

std::vector<SweepCase> SweepCases() {
    const std::vector<Operation> settings = {Operation::Write, Operation::Set,
                                             Operation::TotalClear, Operation::Restore,
                                             Operation::Update};
    std::vector<SweepCase> cases;
    for (const char* preset : {"R", "U", "B"}) {
        for (const Operation operation : settings) {
            cases.push_back({preset, operation});
        }
    }
    // Only receivers keep a binding.
    cases.push_back({"U", Operation::ClearBinding});
    cases.push_back({"B", Operation::ClearBinding});
    // The L family keeps no settings this tool writes: its update alone.
    cases.push_back({"V", Operation::Update});
    return cases;
}

std::string CaseName(const ::testing::TestParamInfo<SweepCase>& info) {
    std::string name = std::string(info.param.preset) + "_";
    for (const char c : std::string(NameOf(info.param.operation))) {
        if (std::isalnum(static_cast<unsigned char>(c))) {
            name += c;
        }
    }
    return name;
}

INSTANTIATE_TEST_SUITE_P(BoardsAndOperations, UnplugSweep, ::testing::ValuesIn(SweepCases()),
                         CaseName);

}  // namespace
}  // namespace zelvo
