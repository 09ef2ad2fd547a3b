/*
 * Clears the radio binding of a board and proves it by reading the page back. ClearBindingChecked
 * runs ClearAndCheck and then records the outcome against the last backup. Failures travel as
 * optional text: an empty result lets the sequence go on, and a text ends it at that step. For a
 * board with a binding page the order is backup, erase, pause, restart, wait and read-back; the
 * steps rely on that order, since the backup must hold the page as it was and the check must see
 * it after the restart.
 */
#include "ui/binding_clear.h"

#include <algorithm>
#include <vector>

#include "backup/backup_files.h"
#include "backup/operation_record.h"
#include "devicelink/board_model_lists.h"
#include "devicelink/board_pin.h"
#include "firmware/board_routines.h"
#include "firmware/upgrade_context.h"
#include "firmware/upload_engine.h"
#include "firmware/way_back.h"
#include "form/status_line.h"
#include "transfer/settings_area.h"
#include "transfer/settings_transfer.h"

namespace zelvo {
namespace {

// Between the erase and the restart, as the boards have always had it.
constexpr uint32_t kClearBindingPauseMs = 1000;

constexpr const char* kBindingKept = "The binding is unchanged.";
constexpr const char* kTryAgain = "Re-plug the board and clear the binding again.";

// The way back follows once the operation has ended (ClearBindingChecked).
std::string Failure(const std::string& what, const std::string& state, const std::string& todo) {
    return "Clear Binding failed: " + what + ".\n" + state + "\n" + todo;
}

// Erased and NotServed both give no failure, so the caller goes on to the restart, and the
// read-back decides whether the page is really empty.
std::optional<std::string> EraseFailure(BindingErase erase) {
    switch (erase) {
        case BindingErase::Erased:
        case BindingErase::NotServed:
            break;
        case BindingErase::UpdateModeRefused:
            return Failure("the board did not take the switch into its update mode", kBindingKept,
                           kTryAgain);
        case BindingErase::EraseRefused:
            return Failure("the erase did not reach the board",
                           "The binding is most likely unchanged; the board may still be in its "
                           "update mode.",
                           kTryAgain);
        case BindingErase::LeaveRefused:
            return Failure("the board did not take the switch out of its update mode",
                           "The binding page is erased; the board is still in its update mode.",
                           "Re-plug the board to restart it.");
    }
    return std::nullopt;
}

// The backup of the binding page before its erase; the failure when there is none. A page that
// cannot be read is the board's doing, a backup that cannot be saved the disk's (or another
// program's): the message names the one that failed.
std::optional<std::string> BackUpPage(const BindingClearContext& context, const BackupArea& page) {
    DeviceLink& link = context.link;
    std::vector<uint8_t> bytes(page.size, 0);
    if (!ReadAreaForBackup(link, context.prompts, page, bytes)) {
        return Failure("the board did not answer the read of its binding page for the backup",
                       kBindingKept, kTryAgain);
    }
    // The pointer is dereferenced here, so callers must check that backups is set first.
    BackupContext backup{*context.backups, link, context.prompts, context.diagnostics};
    if (!SaveAreaBackup(backup, kBackupBeforeClearBinding, page, bytes)) {
        return Failure("no backup of the binding page could be saved", kBindingKept,
                       "Clear the binding again once a backup can be saved.");
    }
    return std::nullopt;
}

// An empty std::function throws when called, hence the test.
void ShowStep(const BindingClearContext& context, const char* step) {
    if (context.showStep) {
        context.showStep(step);
    }
}

// Gives the failure text, or none on success. `unchanged` becomes true only when the erase reports
// UpdateModeRefused; a return before the erase leaves it as the caller set it.
std::optional<std::string> ClearAndCheck(const BindingClearContext& context, bool& unchanged) {
    DeviceLink& link = context.link;
    const std::optional<BackupArea> page = BindingAreaOf(link.Identity());
    if (page) {
        if (context.backups != nullptr) {
            // Without a backup the erase is never reached, so the page keeps its contents.
            if (std::optional<std::string> failed = BackUpPage(context, *page)) {
                return failed;
            }
        }
        ShowStep(context, kClearingBindingText);
        // The lambda limits the guard's lifetime to the erase: it is gone before the result is
        // examined and before the pause and the restart.
        const BindingErase erase = [&context, &link] {
            const GuardedUpload guarded(context.guard);
            return ClearBinding(link);
        }();
        // Set before the failure return below, because the caller needs it to tell Unchanged from
        // Failed.
        unchanged = erase == BindingErase::UpdateModeRefused;
        if (std::optional<std::string> failed = EraseFailure(erase)) {
            return failed;
        }
    }
    link.GetClock().SleepMs(kClearBindingPauseMs);
    ShowStep(context, kRestartingText);
    RestartBoard(link);
    // With no binding page there is nothing to read back, so the restart ends the work.
    if (!page) {
        return std::nullopt;
    }
    // Zeros cannot pass for erased bytes, which the check below expects to be 0xFF.
    std::vector<uint8_t> bytes(page->size, 0);
    if (!link.USBWaitForDevice(kBoardBackAttempts)) {
        return Failure("the board did not come back after its restart",
                       "The binding page was erased, but could not be checked.",
                       "Re-plug the board; if it does not start, update its firmware.");
    }
    if (!ReadBackupArea(link, *page, bytes)) {
        return Failure("the binding page could not be read back",
                       "The binding page was erased, but could not be checked.", kTryAgain);
    }
    // A single byte other than 0xFF, such as one 0x00 among erased bytes, is enough to fail the
    // check.
    if (!std::all_of(bytes.begin(), bytes.end(), [](uint8_t byte) { return byte == 0xFF; })) {
        return Failure("the binding page does not read back erased",
                       "The board still holds (part of) its binding.", kTryAgain);
    }
    context.diagnostics.Trace("Clear Binding: the binding page reads back erased\n");
    return std::nullopt;
}

}  // namespace

// Uses the same BindingAreaOf lookup as ClearAndCheck, so the text appears for just those boards
// whose page would be skipped there.
std::optional<std::string> NoBindingText(const BoardIdentity& board) {
    if (BindingAreaOf(board)) {
        return std::nullopt;
    }
    return std::string("Board type '") + static_cast<char>(board.BoardType()) +
           "' keeps no binding; only " + BindingBoardLetters(" and ") + " boards do";
}

std::optional<std::string> ClearBindingChecked(const BindingClearContext& context) {
    // Lives until the function returns, so it also spans the recording of the outcome.
    const BoardOperation operation(context.link);
    bool unchanged = false;
    std::optional<std::string> failure = ClearAndCheck(context, unchanged);
    // The outcome belongs to a backup; without backup settings or a last backup there is nothing
    // to record it against.
    if (context.backups != nullptr && !context.link.LastBackup().empty()) {
        // No failure gives Verified. A refused update mode gives Unchanged, while a page that does
        // not read back erased gives Failed.
        const OperationState state = !failure    ? OperationState::Verified
                                     : unchanged ? OperationState::Unchanged
                                                 : OperationState::Failed;
        EndBoardOperation(*context.backups, context.link.Identity(), context.link.LastBackup(),
                          state);
    }
    return failure;
}

}  // namespace zelvo
