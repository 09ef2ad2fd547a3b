/*
 * Finds a board's operation that did not finish and brings the board back, by running the firmware
 * update again or by writing back the settings saved before it. RunRecover, behind the subcommand,
 * does the work; NoticePendingRecovery only prints the question and the command to run. Both look
 * the operation up with FindPendingRecovery from the session's backup settings and the linked
 * board's identity, and both let an update that runs again go before a backup. They share the
 * session's recovery-noticed flag, so a session that has set it gets no further notice.
 */
#include "shell/cli/recover_command.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "backup/backup_files.h"
#include "backup/update_operation.h"
#include "shell/cli/backup_commands.h"
#include "shell/cli/cli_window.h"
#include "shell/cli/exit_codes.h"
#include "shell/cli/upgrade_commands.h"
#include "ui/recovery.h"

namespace zelvo::cli {
namespace {

constexpr const char* kNothingToRecoverText =
    "Nothing to recover: the last operation on this board finished";
constexpr const char* kImageNeededText =
    "Nothing on the board was changed. Put that image file back as it was and run zelvo-cli "
    "recover --yes again, or install another image with zelvo-cli update-firmware --image FILE.";
constexpr const char* kRecoverNeedsBackupsText =
    "recover writes back a backup, and backups are off (--no-backup) or have no folder";

// A path or serial number as one word of a command line: in quotes when it holds anything but
// plain characters.
std::string CommandWord(const std::string& text) {
    // The cast matters because std::isalnum is undefined for negative values, which a char of a
    // non-ASCII path can have.
    const bool plain = std::all_of(text.begin(), text.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) != 0 ||
               std::string_view("/\\._-:+,=@").find(c) != std::string_view::npos;
    });
    // all_of is true for an empty text, so emptiness is tested apart: it becomes a pair of quotes
    // and still counts as one word. A path with a space is quoted as well.
    return plain && !text.empty() ? text : "\"" + text + "\"";
}

// "zelvo-cli" and, when several boards are attached, the option that names this one: without it
// a command that changes a board refuses to guess which.
std::string ProgramFor(CliSession& session) {
    if (session.AttachedBoards().boards.size() < 2) {
        return "zelvo-cli";
    }
    return "zelvo-cli --board " + CommandWord(BackupSerial(session.Link().Identity()));
}

// The command that brings the board back.
std::string RecoveryCommand(const PendingRecovery& pending, const std::string& program) {
    // The recorded image comes first, so that the update is repeated with the same file, as in
    // "update-firmware --image a.bin". A backup is offered only when no update has to run again.
    if (pending.RunsUpdateAgain() && pending.record.image) {
        return program + " update-firmware --image " + CommandWord(pending.record.image->path);
    }
    if (pending.RunsUpdateAgain()) {
        return program + " update-firmware";
    }
    if (!pending.backup) {
        // An empty command tells the caller that there is nothing to run, and it prints the
        // backup's problem instead.
        return "";
    }
    return program + " restore " + pending.backup->Name();
}

int RunRecover(CliSession& session, bool yes) {
    // The command itself says what it finds: no notice before it.
    session.SetRecoveryNoticed();
    if (const int found = DetectBoard(session); found != kExitDone) {
        return found;
    }
    const BackupSettings* backups = session.Backups();
    if (backups == nullptr || backups->folder.empty()) {
        std::fprintf(stderr, "%s\n", kRecoverNeedsBackupsText);
        return kExitFailed;
    }
    const std::optional<PendingRecovery> pending =
        FindPendingRecovery(*backups, session.Link().Identity(), Face::CommandLine);
    // Nothing pending counts as success, so a script can run recover without checking first.
    if (!pending) {
        std::printf("%s\n", kNothingToRecoverText);
        return kExitDone;
    }
    if (pending->RunsUpdateAgain()) {
        std::fprintf(stderr, "%s\n", pending->Question().c_str());
        UpdateOptions options{"", yes};
        // The update is finished with the image it was installing, or not at all.
        if (const std::optional<OperationImage>& image = pending->record.image) {
            RecordedImageFile file = LoadRecordedImage(*image);
            // Without the bytes the command stops here, before RunUpdate, so no other image takes
            // the recorded one's place.
            if (!file.bytes) {
                std::fprintf(stderr, "%s\n%s\n", file.problem.c_str(), kImageNeededText);
                return kExitFailed;
            }
            options.imageFile = image->path;
            options.imageBytes = std::move(file.bytes);
        }
        return RunUpdate(session, options);
    }
    // An operation is pending here but cannot be undone, so this is a failure, unlike the case
    // where nothing is pending.
    if (!pending->backup) {
        std::fprintf(stderr, "%s\n%s\n", pending->Question().c_str(),
                     pending->backupProblem.c_str());
        return kExitFailed;
    }
    CliWindow window(session, yes);
    // The question comes before WriteBackSavedSettings, so a No leaves with kExitDeclined and
    // nothing written back.
    if (!window.GetPrompts().AskYesNo(pending->Question(), kRecoveryCaption, QuestionDefault::No)) {
        std::fprintf(stderr, "%s\n", kDeclinedText);
        return kExitDeclined;
    }
    return RestoreExit(window, WriteBackSavedSettings(window.Context(), *backups, *pending));
}

}  // namespace

void NoticePendingRecovery(CliSession& session) {
    const BackupSettings* backups = session.Backups();
    if (backups == nullptr || session.RecoveryNoticed()) {
        return;
    }
    // Set before the search, so the search is made at most once a session, even when it finds
    // nothing.
    session.SetRecoveryNoticed();
    const std::optional<PendingRecovery> pending =
        FindPendingRecovery(*backups, session.Link().Identity(), Face::CommandLine);
    if (!pending) {
        return;
    }
    std::fprintf(stderr, "%s\n", pending->Question().c_str());
    const std::string program = ProgramFor(session);
    const std::string command = RecoveryCommand(*pending, program);
    if (!command.empty()) {
        std::fprintf(stderr, "Run: %s (or: %s recover --yes)\n", command.c_str(), program.c_str());
    } else {
        std::fprintf(stderr, "%s\n", pending->backupProblem.c_str());
    }
}

void AddRecoverCommand(CLI::App& app, CliGlobals& globals) {
    // The callback runs during parsing, after this function has returned. The shared pointer it
    // holds keeps the flag's target alive until then; globals is held by reference and must
    // outlive the app's parsing.
    auto yes = std::make_shared<bool>(false);
    CLI::App* recover = app.add_subcommand(
        "recover",
        "For a board whose last write, Total Clear, restore or Clear Binding did not finish, write "
        "back the settings saved before it; for an unfinished firmware update, finish it with the "
        "same image and write back the settings saved before it");
    recover->add_flag("--yes", *yes, "Answer Yes to every question");
    recover->callback([&globals, yes] {
        RunInSession(globals, BoardUse::Changes,
                     [yes](CliSession& session) { return RunRecover(session, *yes); });
    });
}

}  // namespace zelvo::cli
