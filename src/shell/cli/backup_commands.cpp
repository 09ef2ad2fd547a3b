/*
 * Provides the commands that list the stored settings backups and write one back to a board.
 * Registration only binds options and callbacks; the work starts when the parser runs the callback
 * of the chosen command. Listing needs just the backups folder, whereas a restore runs in a
 * session, loads the backup before it detects a board, and then turns the outcome into text and an
 * exit code.
 */
#include "shell/cli/backup_commands.h"

#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "backup/backup_files.h"
#include "backup/board_backup.h"
#include "backup/restore.h"
#include "platform/file_names.h"
#include "shell/cli/cli_session.h"
#include "shell/cli/cli_window.h"
#include "shell/cli/exit_codes.h"
#include "transfer/settings_area.h"

namespace zelvo::cli {
namespace {

struct ListOptions {
    bool json = false;
};

struct RestoreOptions {
    std::string backup;
    bool yes = false;
    bool force = false;
};

nlohmann::json BackupJson(const BackupEntry& entry) {
    const BackupInfo& info = entry.info;
    // An absent value becomes null, so its key is still present in the output.
    const auto optional = [](const auto& value) {
        return value ? nlohmann::json(*value) : nlohmann::json();
    };
    const bool known = entry.condition != BackupCondition::Incomplete;
    // All three paths are given whether or not the files exist, unlike the text list, which checks
    // each one. The reason is null for a good backup.
    nlohmann::json json = {
        {"name", entry.Name()},
        {"condition", BackupConditionName(entry.condition)},
        {"reason", entry.Good() ? nlohmann::json() : nlohmann::json(entry.reason)},
        {"files",
         {{"area", Utf8FromPath(entry.File(kBackupAreaExtension))},
          {"profiles", Utf8FromPath(entry.File(kBackupProfilesExtension))},
          {"info", Utf8FromPath(entry.File(kBackupInfoExtension))}}}};
    // An incomplete backup ends here with the four keys above, so a reader of the JSON cannot
    // count on the ones below.
    if (!known) {
        return json;
    }
    // The board type is wrapped in a one-letter string because a bare char would be stored as a
    // number.
    json.update(
        {{"serial", info.serial},
         {"boardType", std::string(1, info.boardType)},
         {"time", BackupTimeDisplay(info.time)},
         {"operation", info.operation},
         {"address", info.address},
         {"size", info.size},
         {"firmware", info.firmware.empty() ? nlohmann::json() : nlohmann::json(info.firmware)},
         {"program", info.program},
         {"sequence", optional(info.sequence)},
         {"sets", optional(info.sets)},
         {"verified", info.verified},
         {"notVerified", info.notVerified}});
    return json;
}

int RunList(const ListOptions& options) {
    const std::optional<std::filesystem::path> folder = DefaultBackupsFolder();
    if (!folder) {
        std::fprintf(stderr, "%s\n", kNoBackupsFolderText);
        return kExitFailed;
    }
    const std::vector<BackupEntry> entries = ListBackups(*folder);
    if (options.json) {
        // Made an array from the start, so that an empty folder prints [] and not null.
        nlohmann::json list = nlohmann::json::array();
        for (const BackupEntry& entry : entries) {
            list.push_back(BackupJson(entry));
        }
        std::printf("%s\n", list.dump(2).c_str());
        return kExitDone;
    }
    // Having no backups is not a failure: the notice goes to standard error, standard output stays
    // empty and the exit code is still kExitDone.
    if (entries.empty()) {
        std::fprintf(stderr, "No backups in %s\n", Utf8FromPath(*folder).c_str());
    }
    for (const BackupEntry& entry : entries) {
        const BackupInfo& info = entry.info;
        std::printf("%s", entry.Name().c_str());
        if (!entry.Good()) {
            // Listed so the user sees it, but never restored.
            std::printf(" (%s)", BackupConditionText(entry).c_str());
        }
        std::printf("\n");
        if (entry.condition != BackupCondition::Incomplete) {
            std::printf("  serial %s, board type %c, %s before %s\n", info.serial.c_str(),
                        info.boardType, BackupTimeDisplay(info.time).c_str(),
                        info.operation.c_str());
        }
        // The files there are: a backup that is not good may lack some.
        for (const char* extension :
             {kBackupAreaExtension, kBackupProfilesExtension, kBackupInfoExtension}) {
            // With an error_code, exists returns false instead of throwing when a path cannot be
            // checked, and that file is left out.
            std::error_code error;
            if (std::filesystem::exists(entry.File(extension), error)) {
                std::printf("  %s\n", Utf8FromPath(entry.File(extension)).c_str());
            }
        }
    }
    return kExitDone;
}

int RunRestore(CliSession& session, const RestoreOptions& options) {
    std::string error;
    // A missing default folder becomes an empty path instead of ending the command as it does in
    // RunList, since BACKUP may also be given as a file path.
    const std::optional<BackupEntry> backup =
        FindBackup(DefaultBackupsFolder().value_or(std::filesystem::path()), options.backup, &error,
                   Face::CommandLine);
    // A backup that cannot be read is named before any board is looked at.
    if (!backup || !LoadBackupArea(*backup, &error)) {
        // The text comes from whichever step failed; the load is skipped when no backup was found,
        // so an empty optional is never dereferenced.
        std::fprintf(stderr, "%s\n", error.c_str());
        return kExitFailed;
    }
    if (const int found = DetectBoard(session); found != kExitDone) {
        return found;
    }
    // The --yes option goes to the window and --force to the restore itself, so neither implies
    // the other. The window has to outlive the restore, because RestoreExit asks it afterwards
    // about a stop and for the status text.
    CliWindow window(session, options.yes);
    return RestoreExit(window,
                       RestoreBackup(window.Context(), session.Backups(), *backup, options.force));
}

}  // namespace

int RestoreExit(CliWindow& window, const RestoreResult& result) {
    // Checked before the outcome, so a stop by the user gives kExitFailed whatever the result
    // says, and prints nothing here.
    if (window.StoppedByUser()) {
        return kExitFailed;
    }
    switch (result.outcome) {
        case RestoreOutcome::Restored:
            std::printf("status: %s\n", window.StatusText().c_str());
            return kExitDone;
        case RestoreOutcome::Declined:
            std::fprintf(stderr, "%s\n", kDeclinedText);
            return kExitDeclined;
        // Both leave the switch for the shared ending, which prints the result's message. A
        // declined restore has returned kExitDeclined by then.
        case RestoreOutcome::Refused:
        case RestoreOutcome::Failed:
            break;
    }
    std::fprintf(stderr, "%s\n", result.message.c_str());
    return kExitFailed;
}

void AddBackupCommands(CLI::App& app, CliGlobals& globals) {
    // The parser writes into these options after this function has returned. The callback's copy
    // of the pointer keeps them alive until then; globals is held by reference and must outlive
    // the parse.
    auto listOptions = std::make_shared<ListOptions>();
    CLI::App* list = app.add_subcommand(
        "backups",
        "List the backups of the boards' settings made before each change, oldest first");
    list->add_flag("--json", listOptions->json, "Print the same as JSON");
    list->callback([&globals, listOptions] { globals.exitCode = RunList(*listOptions); });

    auto restoreOptions = std::make_shared<RestoreOptions>();
    CLI::App* restore = app.add_subcommand(
        "restore",
        "Write a backup's settings area back to the board it was made of (after a backup of what "
        "the board holds now)");
    restore
        ->add_option("BACKUP", restoreOptions->backup,
                     "The backup: the path of its .area or .info file, or its name as listed")
        ->required();
    restore->add_flag("--yes", restoreOptions->yes, "Answer the confirmation with Yes");
    restore->add_flag("--force", restoreOptions->force,
                      "Write a backup of another board (of the same settings area) all the same");
    // Unlike the list, this opens a session, and with BoardUse::Changes because the command writes
    // to the board.
    restore->callback([&globals, restoreOptions] {
        RunInSession(globals, BoardUse::Changes, [restoreOptions](CliSession& session) {
            return RunRestore(session, *restoreOptions);
        });
    });
}

}  // namespace zelvo::cli
