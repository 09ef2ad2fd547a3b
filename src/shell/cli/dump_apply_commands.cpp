#include "shell/cli/dump_apply_commands.h"

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "backup/backup_files.h"
#include "form/templates.h"
#include "settings/profile_file.h"
#include "settings/profile_sets.h"
#include "shell/cli/cli_session.h"
#include "shell/cli/cli_usage.h"
#include "shell/cli/cli_window.h"
#include "shell/cli/exit_codes.h"
#include "shell/cli/profile_file_window.h"
#include "shell/cli/settings_text_sources.h"
#include "transfer/settings_transfer.h"

namespace zelvo::cli {
namespace {

// What apply says for a text that names no setting; it changes nothing and writes nothing.
constexpr const char* kNothingToApplyText = "Nothing to apply: the text names no setting";

// diff's exit code for inputs that differ, as diff(1) has it.
constexpr int kDiffDifferent = 1;

struct DumpOptions {
    std::string file;  // a profile file instead of the board
};

struct ApplyOptions {
    std::string text;  // the settings text ("-": standard input)
    std::string file;  // a profile file instead of the board
    bool yes = false;
};

std::string BoardTypeText(const BoardIdentity& board) {
    const uint8_t type = board.BoardType();
    return type == 0 ? "unknown" : std::string(1, static_cast<char>(type));
}

void PrintHeaderLine(const char* name, const std::string& value) {
    std::printf("# %s: %s\n", name, value.c_str());
}

// What every dump ends its header with: who wrote it, and when.
void PrintProgramLines() {
    PrintHeaderLine("program", CliVersionText());
    PrintHeaderLine("date", BackupTimeText(std::chrono::system_clock::now()));
}

// The board found and its settings read as the window reads them at its start; the exit code
// otherwise.
std::optional<int> ReadBoard(CliSession& session, CliWindow& window) {
    if (const int found = FindServedBoard(session); found != kExitDone) {
        return found;
    }
    const bool read = window.StartUpRead();
    const int code = window.Outcome();
    if (code != kExitDone) {
        return code;
    }
    if (!read) {
        std::fprintf(stderr, "%s\n", window.StatusText().c_str());
        return kExitFailed;
    }
    return std::nullopt;
}

// The sets the board holds, as the start-up read loaded them: the servo unit as the board stores
// it, not the degrees the read switches the window to.
std::vector<NumberedSet> BoardSets(CliWindow& window, const BoardIdentity& board) {
    return cli::BoardSets(window.Bank(), board, window.StoredServoUnit());
}

int RunDumpOnBoard(CliSession& session) {
    CliWindow window(session, false);
    if (const std::optional<int> refused = ReadBoard(session, window)) {
        return *refused;
    }
    const BoardIdentity& board = session.Link().Identity();
    Form& main = window.MainWindow();
    PrintHeaderLine("board", BoardTypeText(board));
    PrintHeaderLine("serial", main.GetText(kSerialNumberTextId));
    // The window's own line: "Firmware version: 1.0.9".
    std::printf("# %s\n", main.GetText(kFirmwareVersionTextId).c_str());
    PrintProgramLines();
    PrintSetsText(BoardSets(window, board), stdout);
    return kExitDone;
}

// The profile file's sets; the exit code after saying why not.
std::optional<FileSets> OpenFileSets(const std::string& path, int* code) {
    std::string error;
    const std::optional<std::vector<uint8_t>> bytes = ReadWholeInput(path, &error);
    bool isProfileFile = false;
    std::optional<FileSets> sets;
    if (bytes) {
        sets = ProfileFileSets(*bytes, path, &error, &isProfileFile);
        if (!isProfileFile) {
            error = path + ": " + kNotProfileFileText;
        }
    }
    if (!sets) {
        std::fprintf(stderr, "%s\n", error.c_str());
        *code = kExitFailed;
    }
    return sets;
}

int RunDumpOnFile(const DumpOptions& options) {
    int code = kExitDone;
    const std::optional<FileSets> sets = OpenFileSets(options.file, &code);
    if (!sets) {
        return code;
    }
    const std::string version = sets->file.header.VersionText();
    PrintHeaderLine("file", options.file);
    PrintHeaderLine("kind", sets->file.kind == ProfileFileKind::OneSet ? "one set" : "all sets");
    PrintHeaderLine("board", BoardTypeText(sets->board));
    PrintHeaderLine("serial", sets->file.header.SerialText());
    PrintHeaderLine("firmware", version.empty() ? "unreadable" : version);
    PrintProgramLines();
    PrintSetsText(sets->sets, stdout);
    return kExitDone;
}

// The settings text, read and taken apart; the exit code after saying why not.
std::optional<SettingsText> ReadText(const std::string& name, int* code) {
    std::string error;
    const std::optional<std::vector<uint8_t>> bytes = ReadWholeInput(name, &error);
    if (!bytes) {
        std::fprintf(stderr, "%s\n", error.c_str());
        *code = kExitFailed;
        return std::nullopt;
    }
    std::optional<SettingsText> text = ParseSettingsText(
        std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), &error);
    if (!text) {
        std::fprintf(stderr, "%s: %s\nNothing was written\n", name.c_str(), error.c_str());
        *code = kExitUsage;
    }
    return text;
}

// `sets` changed as the text says, or false after saying which line was refused.
bool ApplyOrSay(const std::string& name, const SettingsText& text, std::vector<NumberedSet>& sets) {
    std::string error;
    if (ApplySettingsText(text, sets, &error)) {
        return true;
    }
    std::fprintf(stderr, "%s: %s\nNothing was written\n", name.c_str(), error.c_str());
    return false;
}

// `before` changed as the text says and loaded into the window's bank, when every value lands as
// given; false after saying which line was refused. Nothing is written either way.
bool LoadIfAllLand(const std::string& name, const SettingsText& text,
                   const std::vector<NumberedSet>& before, FormSettingControls& controls,
                   const BoardIdentity& board) {
    std::vector<NumberedSet> sets = before;
    if (!ApplyOrSay(name, text, sets)) {
        return false;
    }
    std::string error;
    if (LoadSetsIfAllLand(text, before, sets, controls, board, &error)) {
        return true;
    }
    std::fprintf(stderr, "%s: %s\nNothing was written\n", name.c_str(), error.c_str());
    return false;
}

int RunApplyOnBoard(CliSession& session, const ApplyOptions& options, const SettingsText& text) {
    CliWindow window(session, options.yes);
    if (const std::optional<int> refused = ReadBoard(session, window)) {
        return *refused;
    }
    const BoardIdentity& board = session.Link().Identity();
    if (!LoadIfAllLand(options.text, text, BoardSets(window, board), window.Controls(), board)) {
        return kExitUsage;
    }
    // The board's type was checked by the read above.
    return window.WriteToBoard(true);
}

int RunApplyOnFile(const ApplyOptions& options, const SettingsText& text) {
    int code = kExitDone;
    const std::optional<FileSets> fileSets = OpenFileSets(options.file, &code);
    if (!fileSets) {
        return code;
    }
    ProfileFileWindow window;
    // A one-set file opens into the set it keeps.
    if (const std::optional<int> refused =
            window.Open(options.file, fileSets->sets.front().number)) {
        return *refused;
    }
    std::vector<NumberedSet> sets = BankSets(window.Controls().Bank(), window.Board());
    std::erase_if(sets, [&fileSets](const NumberedSet& set) {
        return std::ranges::find(fileSets->sets, set.number, &NumberedSet::number) ==
               fileSets->sets.end();
    });
    if (!LoadIfAllLand(options.text, text, sets, window.Controls(), window.Board())) {
        return kExitUsage;
    }
    return window.Save();
}

// --- diff ------------------------------------------------------------------------------------

// One side of a diff: sets as a profile file or the board holds them, or a settings text, whose
// sets are those of the other side (or the default records) as the text changes them.
struct DiffSide {
    std::string name;
    std::optional<std::vector<NumberedSet>> sets;
    std::optional<SettingsText> text;
};

// `path` taken in as a profile file or a settings text; nothing after saying why not.
std::optional<DiffSide> ReadDiffSide(const std::string& path) {
    std::string error;
    const std::optional<std::vector<uint8_t>> bytes = ReadWholeInput(path, &error);
    if (!bytes) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return std::nullopt;
    }
    bool isProfileFile = false;
    if (std::optional<FileSets> file = ProfileFileSets(*bytes, path, &error, &isProfileFile)) {
        return DiffSide{path, std::move(file->sets), std::nullopt};
    }
    if (isProfileFile) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return std::nullopt;
    }
    std::optional<SettingsText> text = ParseSettingsText(
        std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), &error);
    if (!text) {
        std::fprintf(stderr, "%s: %s\n", path.c_str(), error.c_str());
        return std::nullopt;
    }
    return DiffSide{path, std::nullopt, std::move(text)};
}

std::vector<NumberedSet> DefaultSets() {
    const std::vector<uint8_t> records = DefaultProfileRecords();
    std::vector<NumberedSet> sets;
    for (size_t at = 0; at + ProfileSet::kSize <= records.size(); at += ProfileSet::kSize) {
        sets.push_back({static_cast<int>(sets.size()) + 1,
                        *ProfileSet::FromBytes(std::span(records).subspan(at))});
    }
    return sets;
}

// A text side's sets: `base` as the text changes them. False after saying why not.
bool ResolveSide(DiffSide& side, const std::vector<NumberedSet>& base) {
    if (side.sets) {
        return true;
    }
    std::vector<NumberedSet> sets = base;
    std::string error;
    if (!ApplySettingsText(*side.text, sets, &error)) {
        std::fprintf(stderr, "%s: %s\n", side.name.c_str(), error.c_str());
        return false;
    }
    side.sets = std::move(sets);
    return true;
}

// diff(1)'s answer: 0 the same, 1 different (the differences on standard output).
int CompareSides(DiffSide& left, DiffSide& right) {
    const std::vector<NumberedSet> base =
        left.sets ? *left.sets : (right.sets ? *right.sets : DefaultSets());
    if (!ResolveSide(left, base) || !ResolveSide(right, base)) {
        return kExitUsage;
    }
    const std::string diff = DiffSetsText(*left.sets, *right.sets);
    std::fputs(diff.c_str(), stdout);
    return diff.empty() ? kExitDone : kDiffDifferent;
}

int RunDiffWithBoard(CliSession& session, DiffSide& right) {
    CliWindow window(session, false);
    if (const std::optional<int> refused = ReadBoard(session, window)) {
        // A read that failed is trouble, not a difference.
        return *refused == kExitFailed ? kExitUsage : *refused;
    }
    DiffSide board{"board", BoardSets(window, session.Link().Identity()), std::nullopt};
    return CompareSides(board, right);
}

}  // namespace

void AddDumpApplyCommands(CLI::App& app, CliGlobals& globals) {
    auto dumpOptions = std::make_shared<DumpOptions>();
    CLI::App* dump = app.add_subcommand(
        "dump",
        "Print every setting of every set the board keeps (read as \"read\" does) or a profile "
        "file holds, as NAME=VALUE lines under \"[set N]\" lines after a header of # comments; "
        "\"apply\" writes such a text back");
    dump->add_option("--file", dumpOptions->file, "A profile file (*.dat) instead of the board");
    dump->callback([&globals, dumpOptions] {
        if (!dumpOptions->file.empty()) {
            globals.exitCode = RunDumpOnFile(*dumpOptions);
            return;
        }
        RunInSession(globals, BoardUse::Reads,
                     [](CliSession& session) { return RunDumpOnBoard(session); });
    });

    auto applyOptions = std::make_shared<ApplyOptions>();
    CLI::App* apply = app.add_subcommand(
        "apply",
        "Write a settings text as \"dump\" prints it to the board, as \"write\" does, or into a "
        "profile file; settings it does not name stay as they are");
    apply->add_option("TEXT", applyOptions->text, "The settings text (\"-\": standard input)")
        ->required();
    apply->add_option("--file", applyOptions->file,
                      "A profile file (*.dat) to change instead of the board");
    apply->add_flag("--yes", applyOptions->yes, "Answer the board's write question with Yes");
    apply->callback([&globals, applyOptions] {
        // A text that cannot be used is refused before any board is looked for.
        int code = kExitDone;
        const std::optional<SettingsText> text = ReadText(applyOptions->text, &code);
        if (!text) {
            globals.exitCode = code;
            return;
        }
        if (!NamesAnySetting(*text)) {
            std::printf("%s\n", kNothingToApplyText);
            globals.exitCode = kExitDone;
            return;
        }
        if (!applyOptions->file.empty()) {
            globals.exitCode = RunApplyOnFile(*applyOptions, *text);
            return;
        }
        RunInSession(globals, BoardUse::Changes, [applyOptions, &text](CliSession& session) {
            return RunApplyOnBoard(session, *applyOptions, *text);
        });
    });
}

void AddDiffCommand(CLI::App& app, CliGlobals& globals) {
    struct DiffOptions {
        std::string a;  // the right side
        std::string b;  // the left side; the board when not given
    };
    auto paths = std::make_shared<DiffOptions>();
    CLI::App* diff = app.add_subcommand(
        "diff",
        "Print the settings that differ between the board (without B) or B and A, each a profile "
        "file or a settings text as \"dump\" prints it (\"-\": standard input): \"[set N]\" then "
        "\"name: board-or-B-value -> A-value\". Exit 0 the same, 1 different, 2 bad input, 3 no "
        "board");
    diff->add_option("A", paths->a, "A profile file or a settings text")->required();
    diff->add_option("B", paths->b, "A profile file or a settings text, instead of the board");
    diff->callback([&globals, paths] {
        std::optional<DiffSide> right = ReadDiffSide(paths->a);
        if (!right) {
            globals.exitCode = kExitUsage;
            return;
        }
        if (!paths->b.empty()) {
            std::optional<DiffSide> left = ReadDiffSide(paths->b);
            globals.exitCode = left ? CompareSides(*left, *right) : kExitUsage;
            return;
        }
        RunInSession(globals, BoardUse::Reads,
                     [&right](CliSession& session) { return RunDiffWithBoard(session, *right); });
    });
}

}  // namespace zelvo::cli
