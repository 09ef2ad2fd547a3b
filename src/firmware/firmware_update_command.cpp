#include "firmware/firmware_update_command.h"

#include <optional>
#include <string>
#include <vector>

#include "firmware/board_family.h"
#include "firmware/board_version.h"
#include "firmware/device_version.h"
#include "firmware/embedded_upgrades.h"
#include "firmware/image_version.h"
#include "firmware/sample_images.h"
#include "firmware/update_verification.h"
#include "firmware/upgrade_dispatchers.h"
#include "firmware/upgrade_request.h"
#include "form/status_line.h"
#include "form/templates.h"

namespace zelvo {

namespace {

constexpr const char* kCaption = "Firmware Upgrade";
constexpr const char* kSampleImagesText =
    "This build carries sample firmware images for simulated boards only; it will not write "
    "them to a real board.";

// The versions the update's question names, and how they compare.
struct ComparedVersions {
    int16_t code = kFirmwareVersionUnreadable;
    std::optional<FirmwareVersion> board;
    std::optional<FirmwareVersion> image;
};

// In the board's notation, so that the question names one firmware by one number.
std::optional<FirmwareVersion> ImageVersionFor(UpgradeContext& context) {
    const BoardIdentity& board = context.link.Identity();
    if (const auto plain = context.images.plain(FirmwareResourceId(board))) {
        return PlainImageVersionOnBoard(*plain, board, context.diagnostics);
    }
    return std::nullopt;
}

// The board is read first, then the image the program carries for it.
ComparedVersions CompareVersions(UpgradeContext& context) {
    ComparedVersions compared;
    compared.board = ReadBoardVersion(context.link);
    compared.image = ImageVersionFor(context);
    compared.code = CompareFirmwareVersions(compared.board, compared.image);
    return compared;
}

std::string VersionText(const std::optional<FirmwareVersion>& version) {
    return version ? FirmwareVersionNumber(*version) : std::string("?");
}

// Whether the board's last update did not finish: its record is still open, or its loader holds
// no application it starts.
bool LastUpdateUnfinished(UpgradeContext& context, const ComparedVersions& versions) {
    if (context.lastUpdateUnfinished && context.lastUpdateUnfinished()) {
        return true;
    }
    return versions.code == kFirmwareVersionUnreadable && BoardVersionMissing(context.link);
}

bool SameNumbers(const FirmwareVersion& a, const FirmwareVersion& b) {
    return a.major == b.major && a.minor == b.minor && a.build == b.build;
}

// The question, then the versions it is about: "Board 1.0.9, new 1.256.20". `needed`: the
// question of a board that needs the update whatever it runs, or empty. Settings the unfinished
// update left partly erased (`erasedBackup`: the backup that holds them) come first.
std::string UpdateQuestion(const ComparedVersions& versions, bool unfinished,
                           const std::string& needed,
                           const std::optional<std::string>& erasedBackup) {
    std::string question = unfinished                             ? kUnfinishedUpdateQuestion
                           : !needed.empty()                      ? needed
                           : versions.code == kFirmwareImageNewer ? kOldFirmwareQuestion
                                                                  : kUpdateAgainQuestion;
    if (unfinished && erasedBackup) {
        question = SettingsPartlyErasedText(*erasedBackup) + "\n\n" + question;
    }
    question += "\n\nBoard " + VersionText(versions.board) + ", new " + VersionText(versions.image);
    if (!unfinished && needed.empty() && versions.code == kFirmwareBoardCurrent) {
        question +=
            std::string("\n") +
            (SameNumbers(*versions.board, *versions.image) ? kAlreadyCurrentText : kBoardNewerText);
    }
    return question;
}

bool RunUpdate(UpgradeContext& context) {
    const BoardIdentity& board = context.link.Identity();
    switch (BoardFamilyOf(board)) {
        case BoardFamily::R:
            return UpgradeFromEmbeddedElfBE(context);
        case BoardFamily::U: {
            UpgradeRequest request;
            request.source = kUpgradeSourceResource;
            request.resourceId = FirmwareResourceId(board);
            request.flags = UPG_APPLICATION | UPG_RESTART;
            return UpgradeHex(context, request);
        }
        case BoardFamily::L:
            break;
    }
    return UpgradeFromEmbeddedElfLE(context);
}

}  // namespace

bool RefusesSampleImages(UpgradeContext& context) {
    if (!context.link.SpeaksToHardware()) {
        return false;
    }
    if (context.images.embedded && EmbeddedFirmwareIsSample()) {
        return true;
    }
    const BoardIdentity& board = context.link.Identity();
    const std::optional<std::vector<uint8_t>> plain =
        context.images.plain(FirmwareResourceId(board));
    if (!plain) {
        return false;
    }
    if (BoardFamilyOf(board) == BoardFamily::U) {
        return IsSampleFirmwareImage(ConvertHexProgram(*plain, context.diagnostics).bytes);
    }
    return IsSampleFirmwareImage(*plain);
}

FirmwareUpdateOutcome FirmwareUpdateCommand(UpgradeContext& context) {
    // Every step, the waits for the restarting board included, speaks to this board only, and its
    // failure messages name the backup taken for it.
    const BoardOperation operation(context.link);
    context.flashChanged = false;
    context.settingsAreaOpen = false;
    context.failure.reset();
    if (RefusesSampleImages(context)) {
        context.prompts.Notify(kSampleImagesText, kCaption);
        return FirmwareUpdateOutcome::RefusedSampleImages;
    }
    if (!ImageFitsBoard(context)) {
        ShowStatus(context.mainWindow, kStatusLineId, StatusCode::Failed);
        return FirmwareUpdateOutcome::Failed;
    }
    const ComparedVersions versions = CompareVersions(context);
    if (versions.code == kFirmwareGenerationTooNew) {
        context.prompts.Notify(
            "Sorry, firmware upgrade\nis not supported by current software.\n\nUse newer "
            "software version.",
            kCaption);
        return FirmwareUpdateOutcome::NotSupported;
    }
    const bool unfinished = LastUpdateUnfinished(context, versions);
    const std::optional<std::string> erasedBackup =
        unfinished && context.partlyErasedSettings ? context.partlyErasedSettings() : std::nullopt;
    const bool needed = unfinished || !context.neededQuestion.empty();
    if (!context.prompts.AskYesNo(
            UpdateQuestion(versions, unfinished, context.neededQuestion, erasedBackup), kCaption,
            needed ? QuestionDefault::Yes : QuestionDefault::No)) {
        return FirmwareUpdateOutcome::Declined;
    }
    if (context.stopPoll) {
        context.stopPoll();
    }
    // "OK" only for a board that is back and runs the image.
    const bool result = RunUpdate(context) && VerifyUpdatedBoard(context);
    if (context.backedUp && !context.backupRefused && context.operationEnded) {
        context.operationEnded(result);
    }
    ShowStatus(context.mainWindow, kStatusLineId, result ? StatusCode::Ok : StatusCode::Failed);
    // A backup that could not be saved has said so in its own box, and nothing was changed.
    if (!result && !context.backupRefused) {
        const UpdateFailure failure = context.failure.value_or(
            UpdateFailure{"The firmware update failed.", context.StateBeforeErase()});
        // Before the poll is started again: no poll may reach the board from this box's loop.
        std::string text =
            UpdateFailureText(failure, context.link.LastBackup(), context.prompts.ShownIn());
        if (context.settingsAreaOpen && !context.link.LastBackup().empty()) {
            text = SettingsPartlyErasedText(context.link.LastBackup()) + "\n\n" + text;
        }
        context.prompts.Notify(text, kCaption);
    }
    if (context.restartPoll) {
        context.restartPoll();
    }
    if (context.showFirmwareVersion) {
        context.showFirmwareVersion();
    }
    return result ? FirmwareUpdateOutcome::Succeeded : FirmwareUpdateOutcome::Failed;
}

}  // namespace zelvo
