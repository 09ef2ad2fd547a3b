// The cable pulled at many reports of every operation zelvo-cli runs on a board, each cut followed
// by `zelvo-cli recover --yes`, as a user would after plugging the board in again: the board must
// end as it was before the operation or as the operation meant (never a third state), no run may
// say "OK" for anything else, the record of the operation must be closed, and every backup made
// before must still be listed and unchanged. The board is judged from the simulated board's own
// state file, read with the simulator's code.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "backup/backup_files.h"
#include "backup/operation_record.h"
#include "devicelink/board_models.h"
#include "devicelink/protocol.h"
#include "firmware/board_routines.h"
#include "firmware/sample_images.h"
#include "platform/clock.h"
#include "simboard/sim_board.h"
#include "simboard/sim_presets.h"
#include "simboard/sim_state_file.h"
#include "support/cli_run.h"
#include "support/temp_dir.h"
#include "support/traced_reports.h"
#include "test_paths.h"

namespace zelvo {
namespace {

namespace fs = std::filesystem;
using test::CliRun;
using test::RunCli;

enum class Operation { Write, Set, Apply, TotalClear, Restore, Update, UpdateImage, ClearBinding };

const char* NameOf(Operation operation) {
    switch (operation) {
        case Operation::Write:
            return "write";
        case Operation::Set:
            return "set";
        case Operation::Apply:
            return "apply";
        case Operation::TotalClear:
            return "total-clear";
        case Operation::Restore:
            return "restore";
        case Operation::Update:
            return "update";
        case Operation::UpdateImage:
            return "update --image";
        case Operation::ClearBinding:
            return "clear-binding";
    }
    return "";
}

// The board's state file: every run of the sweep works on the same board.
constexpr const char* kBoardFile = "board.sim";
// The board and the state folder (backups, records) as the operation meets them.
constexpr const char* kStartBoard = "start.sim";
constexpr const char* kStartState = "start-state";
// The state folder RunCli gives the program.
constexpr const char* kState = "state";

// What an operation may change on a board: its settings area, its application and its binding
// page, as the simulated flash holds them.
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

Snapshot BoardIn(const std::string& preset, const fs::path& file) {
    VirtualClock clock;
    sim::Board board(*sim::FindBoardPreset(preset), clock);
    std::string error;
    EXPECT_TRUE(sim::LoadBoardState(board, file, &error)) << error;
    return Take(board);
}

// Which parts of `now` differ from `other`, for a failure's message.
std::string Differences(const Snapshot& now, const Snapshot& other) {
    std::string parts;
    auto add = [&](bool differs, const char* name) {
        if (differs) {
            parts += (parts.empty() ? "" : ", ") + std::string(name);
        }
    };
    add(now.settings != other.settings, "settings area");
    add(now.application != other.application, "application");
    add(now.binding != other.binding, "binding page");
    return parts.empty() ? "nothing" : parts;
}

// A run that tells its user the operation worked.
bool SaysOk(const CliRun& run) {
    return run.status == 0 || run.out.find("status: OK") != std::string::npos;
}

// What a run said, for a failure's message: its exit status, the first line of its standard error
// (the notice of the unfinished operation, or the failure) and its status line.
std::string Said(const CliRun& run) {
    std::string said = "exit " + std::to_string(run.status);
    const std::string first = run.err.substr(0, run.err.find('\n'));
    if (!first.empty()) {
        said += ", \"" + first + "\"";
    }
    const size_t status = run.out.rfind("status: ");
    if (status != std::string::npos) {
        said += ", \"" + run.out.substr(status, run.out.find('\n', status) - status) + "\"";
    }
    return said;
}

CliRun OnBoard(const test::TempDir& dir, const std::string& preset, const std::string& arguments) {
    return RunCli(dir, "--simulate " + preset + " --sim-state " + kBoardFile + " " + arguments);
}

// A step of the preparation, which must work.
void Must(const CliRun& run, const std::string& what) {
    ASSERT_EQ(run.status, 0) << what << ": " << run.out << run.err;
}

std::string Quoted(const fs::path& path) {
    return "'" + path.string() + "'";
}

// A backup as `zelvo-cli backups --json` lists it.
struct ListedBackup {
    std::string name;
    bool good = false;
    std::vector<fs::path> files;
};

std::vector<ListedBackup> CliBackups(const test::TempDir& dir) {
    const CliRun run = RunCli(dir, "backups --json");
    EXPECT_EQ(run.status, 0) << run.err;
    std::vector<ListedBackup> backups;
    const nlohmann::json list = nlohmann::json::parse(run.out, nullptr, false);
    if (!list.is_array()) {
        ADD_FAILURE() << "backups --json: " << run.out;
        return backups;
    }
    for (const nlohmann::json& entry : list) {
        ListedBackup backup;
        backup.name = entry.value("name", "");
        backup.good = entry.value("condition", "") == "good";
        if (entry.contains("files") && entry["files"].is_object()) {
            for (const auto& [kind, file] : entry["files"].items()) {
                if (file.is_string()) {
                    backup.files.push_back(file.get<std::string>());
                }
            }
        }
        backups.push_back(std::move(backup));
    }
    return backups;
}

void CopyFolder(const fs::path& from, const fs::path& to) {
    std::error_code error;
    fs::remove_all(to, error);
    fs::create_directories(to);
    fs::copy(from, to, fs::copy_options::recursive);
}

// The board and the state folder as the operation meets them, in the run's folder.
void ResetToStart(const test::TempDir& dir) {
    fs::copy_file(dir / kStartBoard, dir / kBoardFile, fs::copy_options::overwrite_existing);
    CopyFolder(dir / kStartState, dir / kState);
}

// Only the family R and U boards keep settings and a profile this tool writes; the L family ('A'
// and 'V') refuses write, set, apply and Total Clear ("keeps no settings this tool reads or
// writes") and keeps no binding, so it is swept over its updates and restores.
bool KeepsSettings(const std::string& preset) {
    return preset != "A" && preset != "V";
}

// An image the board accepts, other than the one the program carries for it, so that an update
// from it and one from the built-in image leave different boards: for family U the sample of the
// other variant (U's is build 20, B's build 21); for the ELF families their sample with one fill
// byte of its application part changed, to a value of its own for each `variant` (1 or 2).
fs::path OtherImage(const test::TempDir& dir, const std::string& preset, int variant = 1) {
    const fs::path samples = fs::path(ZELVO_SOURCE_DIR) / "resources" / "firmware";
    if (preset == "U") {
        return samples / "sample_BI.hex";
    }
    if (preset == "B") {
        return samples / "sample_U.hex";
    }
    const bool familyR = preset == "R";
    std::vector<uint8_t> image =
        test::ReadFileBytes(samples / (familyR ? "sample_R.elf" : "sample_L.elf"));
    const std::string label = familyR ? "FAMILY R APPLICATION" : "FAMILY L APPLICATION";
    const auto found = std::search(image.begin(), image.end(), label.begin(), label.end());
    // Past the label, in the application part's fill.
    const size_t at = static_cast<size_t>(found - image.begin()) + 0x200;
    EXPECT_NE(found, image.end());
    EXPECT_LT(at, image.size());
    if (found == image.end() || at >= image.size()) {
        return {};
    }
    EXPECT_EQ(image[at], 0x5A);
    image[at] = static_cast<uint8_t>(0xA4 + variant);
    const fs::path file = dir / ("other-image-" + std::to_string(variant) + ".elf");
    test::WriteFileBytes(file, image);
    return file;
}

// A binding worth keeping, written straight into the simulated board's flash.
void PutBinding(const test::TempDir& dir, const std::string& preset) {
    VirtualClock clock;
    sim::Board board(*sim::FindBoardPreset(preset), clock);
    std::vector<uint8_t> binding(64);
    for (size_t i = 0; i < binding.size(); ++i) {
        binding[i] = static_cast<uint8_t>(i * 7 + 1);
    }
    ASSERT_TRUE(board.GetMemory().PokeFlash(kBindingPageAddress, binding));
    std::string error;
    ASSERT_TRUE(sim::SaveBoardState(board, dir / kBoardFile, &error)) << error;
}

// The newest backup's name.
std::string NewestBackup(const test::TempDir& dir) {
    const std::vector<ListedBackup> backups = CliBackups(dir);
    EXPECT_FALSE(backups.empty());
    return backups.empty() ? "" : backups.back().name;
}

// Brings the board and the state folder to where the operation starts and answers the
// operation's command line. Every row starts with at least one backup: the one the sweep checks
// is never lost.
std::string Prepare(const test::TempDir& dir, const std::string& preset, Operation operation) {
    std::string command;
    if (!KeepsSettings(preset)) {
        // The L family's settings area keeps only its firmware's own chain; an update gives the
        // board a running application and a backup. The application it runs before an update is
        // neither the one the update means to install nor the built-in one, so that neither a
        // cut update nor its recovery can pass for the other.
        const fs::path other = OtherImage(dir, preset, 1);
        switch (operation) {
            case Operation::Update:
                Must(OnBoard(dir, preset, "update-firmware --yes --image " + Quoted(other)),
                     "update from the other image");
                return "update-firmware --yes";
            case Operation::UpdateImage:
                Must(OnBoard(dir, preset,
                             "update-firmware --yes --image " + Quoted(OtherImage(dir, preset, 2))),
                     "update from a third image");
                return "update-firmware --yes --image " + Quoted(other);
            case Operation::Restore:
                // The backup taken before the update. Its settings area differs from the board's
                // only in the firmware's checksum block, which a restore carries over from the
                // running firmware: the restore means to leave the board as it is, and every cut
                // must end so.
                Must(OnBoard(dir, preset, "update-firmware --yes"), "update");
                return "restore " + NewestBackup(dir) + " --yes";
            default:
                ADD_FAILURE() << preset << " does not take " << NameOf(operation);
                return "";
        }
    }
    if (operation == Operation::ClearBinding) {
        PutBinding(dir, preset);
    }
    // Settings of the user's own: what a cut must never lose.
    Must(OnBoard(dir, preset, "set lock-position=-20 hold-time=5 --yes"), "first set");
    switch (operation) {
        case Operation::Write:
            Must(OnBoard(dir, preset, "read -o profile.dat"), "read");
            Must(RunCli(dir, "set --file profile.dat lock-position=30 unlock-position=60"),
                 "set in the file");
            command = "write profile.dat --yes";
            break;
        case Operation::Set:
            command = "set lock-position=40 hold-time=3 --yes";
            break;
        case Operation::Apply: {
            // The text as `dump` prints it from a copy of the board with other values.
            test::TempDir scratch(test::InMemoryTempBase());
            fs::copy_file(dir / kBoardFile, scratch / kBoardFile);
            Must(OnBoard(scratch, preset,
                         "set lock-position=10 unlock-position=50 hold-time=2 --yes"),
                 "set on the copy");
            const CliRun dump = OnBoard(scratch, preset, "dump");
            Must(dump, "dump");
            test::WriteFileBytes(dir / "settings.txt",
                                 std::vector<uint8_t>(dump.out.begin(), dump.out.end()));
            command = "apply settings.txt --yes";
            break;
        }
        case Operation::TotalClear:
            command = "total-clear --yes";
            break;
        case Operation::Restore:
            // A second change: the restore puts back what the first one wrote.
            Must(OnBoard(dir, preset, "set lock-position=30 --yes"), "second set");
            command = "restore " + NewestBackup(dir) + " --yes";
            break;
        case Operation::Update:
            command = "update-firmware --yes";
            break;
        case Operation::UpdateImage:
            command = "update-firmware --yes --image " + Quoted(OtherImage(dir, preset));
            break;
        case Operation::ClearBinding:
            command = "clear-binding --yes";
            break;
    }
    return command;
}

// How many reports of each operation the sweep cuts before: two runs of the program each, some
// 2,000 runs in all, about a minute of processor time. Under the address sanitizer a run costs
// many times as much: there it takes a few. ZELVO_SWEEP_EVERY=1 in the environment takes every
// report, some 20,000 runs, for a long run by hand.
// It sweeps fewer boards there too: the controller board 'R', which takes every operation of the
// command line but Clear Binding (swept on 'U' and 'B' in the normal build), and 'A', whose backups
// are of its firmware's checksum area; the other boards run the same command-line code.
#if defined(__SANITIZE_ADDRESS__)
constexpr uint32_t kSpread = 4;
constexpr size_t kBoundaries = 2;
constexpr const char* kSweptBoards = "RA";
#else
constexpr uint32_t kSpread = 30;
constexpr size_t kBoundaries = 12;
constexpr const char* kSweptBoards = "RUBAV";
#endif

bool EveryReport() {
    const char* every = std::getenv("ZELVO_SWEEP_EVERY");
    return every != nullptr && std::string_view(every) == "1";
}

// Where the operation changes phase, from its traced reports: the first and the last erase of,
// and the first and the last commit to, the settings area, the application and the binding page.
std::vector<uint32_t> PhaseBoundaries(const std::string& preset, const std::string& trace) {
    VirtualClock clock;
    const sim::Board board(*sim::FindBoardPreset(preset), clock);
    const sim::MemoryMap& map = board.GetMemory().Map();
    const std::vector<std::vector<uint8_t>> reports = test::TracedReports(trace);
    const std::pair<uint32_t, uint32_t> regions[] = {
        {map.settingsAddress, map.settingsAddress + map.settingsSize},
        {board.GetBootloader().AreaBegin(), board.GetBootloader().AreaEnd()},
        {kBindingPageAddress, kBindingPageAddress + kFlashPageBytes},
    };
    std::set<uint32_t> found;
    for (const auto& [begin, end] : regions) {
        for (const uint8_t code : {uint8_t(MEM_ERASE | 0x01), uint8_t(MEM_COMMIT | 0x01)}) {
            const std::vector<uint32_t> numbers = test::MemoryReportsTo(reports, code, begin, end);
            if (!numbers.empty()) {
                found.insert(numbers.front());
                found.insert(numbers.back());
            }
        }
    }
    return {found.begin(), found.end()};
}

// The reports the sweep cuts before: the first and the last, kSpread spread evenly over the
// operation, and up to kBoundaries phase boundaries (spread evenly over them), each with the
// report after it.
std::vector<uint32_t> CutPoints(uint32_t reports, const std::vector<uint32_t>& boundaries) {
    std::set<uint32_t> points;
    if (EveryReport() || reports <= kSpread) {
        for (uint32_t n = 1; n <= reports; ++n) {
            points.insert(n);
        }
        return {points.begin(), points.end()};
    }
    for (uint32_t i = 0; i < kSpread; ++i) {
        points.insert(1 + static_cast<uint32_t>(uint64_t{i} * (reports - 1) / (kSpread - 1)));
    }
    const size_t taken = std::min(boundaries.size(), kBoundaries);
    for (size_t i = 0; i < taken; ++i) {
        const uint32_t boundary =
            boundaries[taken == 1 ? 0 : i * (boundaries.size() - 1) / (taken - 1)];
        for (const uint32_t n : {boundary, boundary + 1}) {
            if (n >= 1 && n <= reports) {
                points.insert(n);
            }
        }
    }
    return {points.begin(), points.end()};
}

struct SweepRow {
    std::string board;
    Operation operation = Operation::Write;
    uint32_t reports = 0;
    uint32_t cuts = 0;
    // Cuts after which the board ended as before or as meant, its record closed.
    uint32_t recovered = 0;
    // Runs that said "OK" (exit status 0) for a board neither as before nor as meant, or, the cut
    // run, for a board not as meant.
    uint32_t wrongOk = 0;
    // Backups made before the operation that a cut and its recovery lost or changed.
    uint32_t backupsLost = 0;
    std::string firstFault;
};

// The bytes of every file of the backups made before the operation.
std::map<fs::path, std::vector<uint8_t>> BackupBytes(const std::vector<ListedBackup>& backups) {
    std::map<fs::path, std::vector<uint8_t>> bytes;
    for (const ListedBackup& backup : backups) {
        for (const fs::path& file : backup.files) {
            bytes[file] = test::ReadFileBytes(file);
        }
    }
    return bytes;
}

SweepRow Sweep(const std::string& preset, Operation operation) {
    SCOPED_TRACE(preset + " " + NameOf(operation));
    SweepRow row;
    row.board = preset;
    row.operation = operation;
    test::TempDir dir(test::InMemoryTempBase());
    const std::string command = Prepare(dir, preset, operation);
    if (::testing::Test::HasFatalFailure() || command.empty()) {
        ADD_FAILURE() << "the preparation failed";
        return row;
    }
    fs::copy_file(dir / kBoardFile, dir / kStartBoard);
    CopyFolder(dir / kState, dir / kStartState);

    const std::vector<ListedBackup> listedBefore = CliBackups(dir);
    std::vector<std::string> backupsBefore;
    for (const ListedBackup& backup : listedBefore) {
        EXPECT_TRUE(backup.good) << backup.name;
        backupsBefore.push_back(backup.name);
    }
    if (backupsBefore.empty() || listedBefore.front().files.empty()) {
        ADD_FAILURE() << "no backup before the operation";
        return row;
    }
    // The folder of every board's backup folder.
    const fs::path backupsFolder = listedBefore.front().files.front().parent_path().parent_path();
    const std::map<fs::path, std::vector<uint8_t>> backupBytes = BackupBytes(listedBefore);

    // Each backup made before can be written back.
    for (const std::string& name : backupsBefore) {
        ResetToStart(dir);
        const CliRun restore = OnBoard(dir, preset, "restore " + name + " --yes");
        EXPECT_EQ(restore.status, 0) << name << ": " << restore.out << restore.err;
        EXPECT_NE(restore.out.find("status: OK\n"), std::string::npos) << name << restore.out;
    }

    // The whole operation once: its reports, its phases and what it means to leave.
    ResetToStart(dir);
    const Snapshot before = BoardIn(preset, dir / kBoardFile);
    const CliRun whole = OnBoard(dir, preset, "--trace --sim-stats " + command);
    EXPECT_EQ(whole.status, 0) << whole.out << whole.err;
    const size_t stats = whole.err.find("sim-stats: reports-out=");
    if (whole.status != 0 || stats == std::string::npos) {
        ADD_FAILURE() << "the uncut " << command << " failed: " << whole.out << whole.err;
        return row;
    }
    row.reports = static_cast<uint32_t>(
        std::stoul(whole.err.substr(stats + std::string_view("sim-stats: reports-out=").size())));
    const Snapshot meant = BoardIn(preset, dir / kBoardFile);
    if (KeepsSettings(preset) || operation != Operation::Restore) {
        EXPECT_NE(before, meant) << "the operation changes nothing";
    }
    const std::vector<uint32_t> points = CutPoints(row.reports, PhaseBoundaries(preset, whole.err));

    for (const uint32_t n : points) {
        std::string fault;
        ResetToStart(dir);
        const CliRun cut =
            OnBoard(dir, preset, "--sim-unplug " + std::to_string(n) + " " + command);
        ++row.cuts;
        const Snapshot afterCut = BoardIn(preset, dir / kBoardFile);
        if (SaysOk(cut) && afterCut != meant) {
            ++row.wrongOk;
            fault += "the cut run says OK (" + Said(cut) + ") but the board's " +
                     Differences(afterCut, meant) + " is not as meant; ";
        }
        // The user plugs the board in again and lets the program take the way back.
        const CliRun recover = OnBoard(dir, preset, "recover --yes");
        const Snapshot after = BoardIn(preset, dir / kBoardFile);
        const bool asBefore = after == before;
        const bool asMeant = after == meant;
        if (!asBefore && !asMeant) {
            fault += "after recover (" + Said(recover) + ") the board is neither as before (" +
                     Differences(after, before) + " differ) nor as meant (" +
                     Differences(after, meant) + " differ); ";
            if (SaysOk(recover)) {
                ++row.wrongOk;
                fault += "recover says OK; ";
            }
        }

        // Every backup made before is listed, good and as it was (listed as `backups` lists
        // them; a run of it for every cut would double the sweep's time, so it runs once at the
        // end); the record is closed.
        const std::vector<BackupEntry> listed = ListBackups(backupsFolder);
        for (const ListedBackup& backup : listedBefore) {
            const auto found =
                std::find_if(listed.begin(), listed.end(),
                             [&](const BackupEntry& entry) { return entry.Name() == backup.name; });
            bool kept = found != listed.end() && found->Good();
            for (const fs::path& file : backup.files) {
                kept = kept && test::ReadFileBytes(file) == backupBytes.at(file);
            }
            if (!kept) {
                ++row.backupsLost;
                fault += "the backup " + backup.name + " is lost or changed; ";
            }
        }
        std::set<fs::path> folders;
        for (const BackupEntry& entry : listed) {
            folders.insert(entry.folder);
        }
        for (const fs::path& folder : folders) {
            const std::optional<OperationRecord> record = ReadOperationRecord(folder);
            if (record && IsOpen(*record)) {
                fault +=
                    "the operation record in " + folder.filename().string() + " is still open; ";
            }
        }
        if (fault.empty() && (asBefore || asMeant)) {
            ++row.recovered;
        } else if (row.firstFault.empty()) {
            row.firstFault = "cut before report " + std::to_string(n) + ": " + fault;
        }
    }
    // The last cut's backups as the command lists them.
    const std::vector<ListedBackup> listedAfter = CliBackups(dir);
    for (const std::string& name : backupsBefore) {
        EXPECT_TRUE(std::any_of(listedAfter.begin(), listedAfter.end(),
                                [&](const ListedBackup& b) { return b.name == name && b.good; }))
            << name << " is not listed after the last cut";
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
class CliUnplugSweep : public ::testing::TestWithParam<SweepCase> {};

TEST_P(CliUnplugSweep, EveryCutRecovers) {
    if (!EmbeddedFirmwareIsSample()) {
        GTEST_SKIP() << "the other images are the sample images' variants";
    }
    const SweepRow row = Sweep(GetParam().preset, GetParam().operation);
    std::printf("%-6s %-15s %8s %6s %10s %9s %13s\n", "board", "operation", "reports", "cuts",
                "recovered", "wrong OK", "backups lost");
    std::printf("%-6s %-15s %8u %6u %10u %9u %13u\n", row.board.c_str(), NameOf(row.operation),
                row.reports, row.cuts, row.recovered, row.wrongOk, row.backupsLost);
    std::fflush(stdout);
    EXPECT_GT(row.reports, 0u);
    EXPECT_GT(row.cuts, 0u);
    EXPECT_EQ(row.recovered, row.cuts) << row.firstFault;
    EXPECT_EQ(row.wrongOk, 0u);
    EXPECT_EQ(row.backupsLost, 0u);
}

std::vector<SweepCase> SweepCases() {
    const std::vector<Operation> settings = {
        Operation::Write,   Operation::Set,    Operation::Apply,       Operation::TotalClear,
        Operation::Restore, Operation::Update, Operation::UpdateImage,
    };
    std::vector<SweepCase> cases;
    for (const char* preset : {"R", "U", "B"}) {
        for (const Operation operation : settings) {
            cases.push_back({preset, operation});
        }
        // Only receivers keep a binding: 'R' refuses Clear Binding.
        if (std::string_view(preset) != "R") {
            cases.push_back({preset, Operation::ClearBinding});
        }
    }
    // The L family: see KeepsSettings.
    for (const char* preset : {"A", "V"}) {
        for (const Operation operation :
             {Operation::Restore, Operation::Update, Operation::UpdateImage}) {
            cases.push_back({preset, operation});
        }
    }
    std::erase_if(cases, [](const SweepCase& sweep) {
        return std::string_view(kSweptBoards).find(sweep.preset[0]) == std::string_view::npos;
    });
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

INSTANTIATE_TEST_SUITE_P(BoardsAndOperations, CliUnplugSweep, ::testing::ValuesIn(SweepCases()),
                         CaseName);

}  // namespace
}  // namespace zelvo
