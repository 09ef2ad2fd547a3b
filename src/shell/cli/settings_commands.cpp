/*
 * Carries out "get" and "set" for one set of settings, on the connected board or on a profile
 * file. The callbacks check the words first, then go by the file option: a file is opened in a
 * ProfileFileWindow, a board is read into a CliWindow inside a session. Both ways meet in PrintGet
 * and AssignAll, which work through SetSettings on the window's pages. Changes stay in those pages
 * until WriteSettingsToBoard or Save, so a refused assignment ends the command with nothing
 * written. PrintSets and SetsJson put out several sets with the same helpers.
 */
#include "shell/cli/settings_commands.h"

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "devicelink/board_identity.h"
#include "settings/servo_units.h"
#include "shell/cli/cli_session.h"
#include "shell/cli/cli_window.h"
#include "shell/cli/exit_codes.h"
#include "shell/cli/profile_file_window.h"
#include "shell/cli/setting_values.h"
#include "transfer/settings_area.h"

namespace zelvo::cli {
namespace {

using Json = nlohmann::ordered_json;

// These names are what --units accepts and also what the JSON's "units" holds, so changing one
// changes both for scripts.
constexpr const char* kDegreesName = "degrees";
constexpr const char* kMillisecondsName = "ms";

// One type serves both commands: json is filled only for get, yes only for set. The set number
// counts from 1 here and is lowered by one where a SetSettings is made.
struct SettingsOptions {
    int set = 1;       // 1..7
    std::string file;  // a profile file instead of the board
    std::string units = kDegreesName;
    std::vector<std::string> words;  // get: names; set: NAME=VALUE
    bool json = false;
    bool yes = false;
};

struct Assignment {
    const NamedSetting* setting;
    std::string value;
};

bool Degrees(const SettingsOptions& options) {
    // Whatever is not "degrees" counts as milliseconds; the IsMember check on --units keeps other
    // words from getting this far.
    return options.units == kDegreesName;
}

const NamedSetting* NamedOrSay(std::string_view name) {
    const NamedSetting* setting = FindNamedSetting(name);
    if (setting == nullptr) {
        // The name is printed with its length because it may be the front part of a NAME=VALUE
        // word, with no terminator after it.
        std::fprintf(stderr, "Unknown setting '%.*s'; known settings: %s\n",
                     static_cast<int>(name.size()), name.data(), KnownSettingNames().c_str());
    }
    return setting;
}

// Every name known, or nothing after saying which is not.
std::optional<std::vector<const NamedSetting*>> NamedSettingsOf(const SettingsOptions& options) {
    // Without words the result is an empty list, not a failure; PickedSettings takes it as a
    // request for all settings that apply.
    std::vector<const NamedSetting*> named;
    for (const std::string& name : options.words) {
        const NamedSetting* setting = NamedOrSay(name);
        if (setting == nullptr) {
            return std::nullopt;
        }
        named.push_back(setting);
    }
    return named;
}

std::optional<std::vector<Assignment>> AssignmentsOf(const SettingsOptions& options) {
    std::vector<Assignment> assignments;
    for (const std::string& word : options.words) {
        // The first equals sign divides the word, so "a=b=c" is the name "a" with the value "b=c".
        // "a=" gives an empty value, which is left to Assign to judge.
        const size_t equals = word.find('=');
        if (equals == std::string::npos) {
            std::fprintf(stderr, "'%s' is no NAME=VALUE\n", word.c_str());
            return std::nullopt;
        }
        const NamedSetting* setting = NamedOrSay(std::string_view(word).substr(0, equals));
        if (setting == nullptr) {
            return std::nullopt;
        }
        assignments.push_back({setting, word.substr(equals + 1)});
    }
    return assignments;
}

// The settings `get` prints: those named, or every one that applies to the set.
std::optional<std::vector<ShownSetting>> PickedSettings(
    const SetSettings& settings, const std::vector<const NamedSetting*>& named, int set) {
    if (named.empty()) {
        return settings.ShownApplying();
    }
    std::vector<ShownSetting> picked;
    for (const NamedSetting* setting : named) {
        // A setting asked for by name only has to be on the page. A hidden or disabled one is
        // therefore printed here, though the list without names leaves it out.
        if (!settings.Has(*setting)) {
            std::fprintf(stderr, "%.*s is no setting of Set #%d\n",
                         static_cast<int>(setting->name.size()), setting->name.data(), set);
            return std::nullopt;
        }
        picked.push_back({setting->name, settings.Shown(*setting)});
    }
    return picked;
}

Json SettingsJson(const std::vector<ShownSetting>& shown) {
    Json settings = Json::object();
    for (const ShownSetting& setting : shown) {
        // The ordered JSON type keeps the order of insertion, so the keys follow the order of
        // `shown`. A name asked for twice gives one key here but two lines in PrintSettings.
        settings[std::string(setting.name)] = setting.value;
    }
    return settings;
}

void PrintSettings(const std::vector<ShownSetting>& shown, std::FILE* out) {
    for (const ShownSetting& setting : shown) {
        std::fprintf(out, "%.*s=%s\n", static_cast<int>(setting.name.size()), setting.name.data(),
                     setting.value.c_str());
    }
}

// Prints what `get` asked for from a window holding the sets; `board` is the board type, none
// for a file that does not name its board.
int PrintGet(FormSettingControls& controls, const SettingsOptions& options,
             std::optional<char> board) {
    const std::optional<std::vector<const NamedSetting*>> named = NamedSettingsOf(options);
    if (!named) {
        return kExitUsage;
    }
    SetSettings settings(controls, options.set - 1);
    // The window starts in degrees, so only milliseconds need a switch. It comes before
    // PickedSettings, which copies the texts as the page shows them at that moment.
    if (!Degrees(options)) {
        settings.ShowServoUnit(false);
    }
    const std::optional<std::vector<ShownSetting>> shown =
        PickedSettings(settings, *named, options.set);
    if (!shown) {
        return kExitUsage;
    }
    if (options.json) {
        Json out = {{"set", options.set}, {"units", options.units}};
        // The key is present even when the board is unknown, with null as its value, so readers
        // find the same four keys each time.
        out["board"] = board ? Json(std::string(1, *board)) : Json(nullptr);
        out["settings"] = SettingsJson(*shown);
        std::printf("%s\n", out.dump(2).c_str());
    } else {
        PrintSettings(*shown, stdout);
    }
    return kExitDone;
}

// Changes the settings through the set's page, stopping at the first the page refuses. What the
// controls show afterwards, or nothing after saying which assignment was refused.
std::optional<std::vector<ShownSetting>> AssignAll(FormSettingControls& controls,
                                                   const SettingsOptions& options,
                                                   const std::vector<Assignment>& assignments) {
    SetSettings settings(controls, options.set - 1);
    // The unit is switched before the first assignment because values are compared with the texts
    // then offered: "1.50" can match "1.50ms" only once the list is in milliseconds.
    if (!Degrees(options)) {
        settings.ShowServoUnit(false);
    }
    for (const Assignment& assignment : assignments) {
        std::string error;
        // Assignments take effect in the order given, and each is judged by the page as the
        // earlier ones left it. A mode that enables another setting must therefore be named before
        // that setting. On a refusal the earlier changes remain in the window, and both callers
        // return without writing it.
        if (!settings.Assign(*assignment.setting, assignment.value, &error)) {
            std::fprintf(stderr, "%s\nNothing was written\n", error.c_str());
            return std::nullopt;
        }
    }
    // Read in a second pass, after the last assignment, so the texts include what later
    // assignments did to earlier ones.
    std::vector<ShownSetting> shown;
    for (const Assignment& assignment : assignments) {
        shown.push_back({assignment.setting->name, settings.Shown(*assignment.setting)});
    }
    return shown;
}

// --- The board -----------------------------------------------------------------------------

// The board found, serving settings, holding the set asked for; the exit code otherwise.
std::optional<int> BoardRefusal(CliSession& session, int set) {
    // The board has to be found before its identity can be asked which sets it keeps.
    if (const int found = FindServedBoard(session); found != kExitDone) {
        return found;
    }
    DeviceLink& link = session.Link();
    if (!KeepsSet(link.Identity(), set, stderr)) {
        return kExitUsage;
    }
    return std::nullopt;
}

// The window after its start-up read, or nothing after saying why the read failed.
bool StartWindow(CliWindow& window) {
    if (window.StartUpRead()) {
        return true;
    }
    // The first error shown is the better explanation; the status text stands in when there was
    // none.
    const std::optional<std::string> error = window.FirstError();
    std::fprintf(stderr, "%s\n", error ? error->c_str() : window.StatusText().c_str());
    return false;
}

int RunGetOnBoard(CliSession& session, const SettingsOptions& options) {
    // Refusals come before the window is made, so a set the board does not keep costs no start-up
    // read.
    if (const std::optional<int> refused = BoardRefusal(session, options.set)) {
        return *refused;
    }
    CliWindow window(session, false);
    if (!StartWindow(window)) {
        return kExitFailed;
    }
    return PrintGet(window.Controls(), options,
                    static_cast<char>(session.Link().Identity().BoardType()));
}

int RunSetOnBoard(CliSession& session, const SettingsOptions& options) {
    // The callback parsed the words only to check them and dropped the result; here they are
    // parsed again for use.
    const std::optional<std::vector<Assignment>> assignments = AssignmentsOf(options);
    if (!assignments) {
        return kExitUsage;
    }
    if (const std::optional<int> refused = BoardRefusal(session, options.set)) {
        return *refused;
    }
    CliWindow window(session, options.yes);
    if (!StartWindow(window)) {
        return kExitFailed;
    }
    const std::optional<std::vector<ShownSetting>> changed =
        AssignAll(window.Controls(), options, *assignments);
    if (!changed) {
        return kExitUsage;
    }
    // A false result is either the user's No or another failure. The prompts know which, and the
    // exit code follows them.
    if (!WriteSettingsToBoard(window.Context(), WriteMode::Write)) {
        std::fprintf(stderr, "Not confirmed; the board is unchanged\n");
        return window.GetPrompts().Declined() ? kExitDeclined : kExitFailed;
    }
    // A true result does not yet mean success, so the window's outcome is checked before the
    // settings are printed as changed.
    if (const int code = window.Outcome(); code != kExitDone) {
        return code;
    }
    // These are the texts the controls showed before the write, as AssignAll collected them, not a
    // new reading.
    PrintSettings(*changed, stdout);
    std::printf("status: %s\n", window.StatusText().c_str());
    return kExitDone;
}

// --- A profile file --------------------------------------------------------------------------

int RunGetOnFile(const SettingsOptions& options) {
    ProfileFileWindow window;
    // Open returns a code only when it fails, so a value here means there is nothing to show.
    if (const std::optional<int> refused = window.Open(options.file, options.set)) {
        return *refused;
    }
    const uint8_t type = window.Board().BoardType();
    // Type 0 means the file does not name its board, and it becomes null in the JSON.
    return PrintGet(window.Controls(), options,
                    type == 0 ? std::nullopt : std::optional<char>(static_cast<char>(type)));
}

int RunSetOnFile(const SettingsOptions& options) {
    const std::optional<std::vector<Assignment>> assignments = AssignmentsOf(options);
    if (!assignments) {
        return kExitUsage;
    }
    ProfileFileWindow window;
    if (const std::optional<int> refused = window.Open(options.file, options.set)) {
        return *refused;
    }
    const std::optional<std::vector<ShownSetting>> changed =
        AssignAll(window.Controls(), options, *assignments);
    if (!changed) {
        return kExitUsage;
    }
    // The file is replaced only here, after every assignment was accepted. No question is asked on
    // this path, so --yes plays no part in it.
    const int code = window.Save();
    if (code == kExitDone) {
        PrintSettings(*changed, stdout);
    }
    return code;
}

void AddCommonOptions(CLI::App& command, SettingsOptions& options) {
    // The range check keeps the set within 1..7, and so the number handed to SetSettings within
    // its 0..6. The options are bound by reference and must live until parsing is over.
    command.add_option("--set", options.set, "The set, 1..7 (default 1)")->check(CLI::Range(1, 7));
    command.add_option("--file", options.file,
                       "A profile file (*.dat) instead of the board, opened as the window's Open "
                       "does");
    command
        .add_option("--units", options.units,
                    "Servo positions in degrees (the default, as the window starts) or ms")
        ->check(CLI::IsMember(std::vector<std::string>{kDegreesName, kMillisecondsName}));
}

}  // namespace

void PrintSets(FormSettingControls& controls, int setCount, std::FILE* out) {
    for (int set = 0; set < setCount; ++set) {
        std::fprintf(out, "[set %d]\n", set + 1);
        // Positions come out in whichever unit the pages show at the time, since no unit is chosen
        // here. SetsJson does the same.
        PrintSettings(SetSettings(controls, set).ShownApplying(), out);
    }
}

Json SetsJson(FormSettingControls& controls, int setCount) {
    // Created as an array so that a count of 0 gives [] and not null.
    Json sets = Json::array();
    for (int set = 0; set < setCount; ++set) {
        sets.push_back({{"set", set + 1},
                        {"settings", SettingsJson(SetSettings(controls, set).ShownApplying())}});
    }
    return sets;
}

void AddSettingsCommands(CLI::App& app, CliGlobals& globals) {
    // Each command has its own options, shared with its callback, because parsing fills them and
    // runs the callback after this function has returned.
    auto getOptions = std::make_shared<SettingsOptions>();
    CLI::App* get = app.add_subcommand(
        "get",
        "Print a set's settings as NAME=VALUE, as the window shows them: from the board (read as "
        "at the window's start) or from a profile file. Without names, every setting that applies "
        "to the board and its mode");
    AddCommonOptions(*get, *getOptions);
    get->add_option("NAME", getOptions->words, "Settings to print");
    get->add_flag("--json", getOptions->json,
                  "Print {\"set\", \"units\", \"board\", \"settings\"}");
    get->callback([&globals, getOptions] {
        // A misspelt name is said before any board is looked for.
        if (!NamedSettingsOf(*getOptions)) {
            globals.exitCode = kExitUsage;
            return;
        }
        // A file needs no board, so this path returns before any session is opened.
        if (!getOptions->file.empty()) {
            globals.exitCode = RunGetOnFile(*getOptions);
            return;
        }
        RunInSession(globals, BoardUse::Reads, [getOptions](CliSession& session) {
            return RunGetOnBoard(session, *getOptions);
        });
    });

    auto setOptions = std::make_shared<SettingsOptions>();
    CLI::App* set = app.add_subcommand(
        "set",
        "Change settings of a set through the window's controls, then write the board as "
        "\"write\" does, or save the profile file back");
    AddCommonOptions(*set, *setOptions);
    // Required, unlike the names of get: an empty list means everything there, but would leave set
    // with nothing to change.
    set->add_option("ASSIGNMENT", setOptions->words, "NAME=VALUE, VALUE as the control offers it")
        ->required();
    set->add_flag("--yes", setOptions->yes, "Answer the board's write question with Yes");
    set->callback([&globals, setOptions] {
        // Checks the form and the names only. Whether a value is offered depends on the page, so
        // Assign decides that once the window holds the settings.
        if (!AssignmentsOf(*setOptions)) {
            globals.exitCode = kExitUsage;
            return;
        }
        if (!setOptions->file.empty()) {
            globals.exitCode = RunSetOnFile(*setOptions);
            return;
        }
        RunInSession(globals, BoardUse::Changes, [setOptions](CliSession& session) {
            return RunSetOnBoard(session, *setOptions);
        });
    });
}

}  // namespace zelvo::cli
