#include "shell/cli/upgrade_commands.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backup/update_operation.h"
#include "devicelink/board_model_lists.h"
#include "firmware/device_version.h"
#include "firmware/encoder_mode.h"
#include "firmware/firmware_update_command.h"
#include "firmware/upload_engine.h"
#include "firmware/upload_interrupts.h"
#include "form/templates.h"
#include "platform/embedded_resources.h"
#include "platform/event_loop.h"
#include "platform/file_names.h"
#include "platform/input_file.h"
#include "platform/interrupts.h"
#include "shell/cli/cli_prompts.h"
#include "shell/cli/cli_session.h"
#include "shell/cli/exit_codes.h"
#include "shell/cli/terminal_progress.h"
#include "ui/binding_clear.h"
#include "ui/main_window_logic.h"

namespace zelvo::cli {

namespace {

constexpr const char* kUpdateDeclinedText = "Not confirmed; the firmware is unchanged";
constexpr const char* kBindingDeclinedText = "Not confirmed; the binding is kept";

// Message boxes on standard error, each answered as the --yes flag says.
class FlagPrompts : public Prompts {
  public:
    explicit FlagPrompts(bool yes) : yes_(yes) {}
    Face ShownIn() const override { return Face::CommandLine; }
    bool AskYesNo(const std::string& text, const std::string& caption, QuestionDefault) override {
        std::fprintf(stderr, "%s: %s [%s]\n", caption.c_str(), text.c_str(), yes_ ? "Yes" : "No");
        return yes_;
    }
    void Notify(const std::string& text, const std::string& caption) override {
        std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
    }
    std::optional<std::string> ChooseOpenFile(const FileDialogSpec&) override {
        return std::nullopt;
    }
    std::optional<std::string> ChooseSaveFile(const FileDialogSpec&) override {
        return std::nullopt;
    }

  private:
    bool yes_;
};

void PrintBoardVersion(DeviceLink& link) {
    const std::optional<FirmwareVersion> version = ReadBoardVersion(link);
    if (version) {
        std::printf("%s\n", FirmwareVersionText(*version).c_str());
    }
}

// What the main window's poll does after a family U upload: count its ticks down and restart
// the board when they run out.
void RunDelayedRestart(DeviceLink& link, DelayedRestart& delayed) {
    while (delayed.DelayedRestartCount != 0) {
        link.GetClock().SleepMs(EventLoop::kMinTimerPeriodMs);
        if (delayed.Tick()) {
            RestartBoard(link);
        }
    }
}

}  // namespace

int RunUpdate(CliSession& session, const UpdateOptions& options) {
    // The image file first: a file that cannot be read is named before any board is looked at.
    EmbeddedResources resources;
    FirmwareImages images = EmbeddedFirmwareImages(resources);
    // The record of the update keeps the file, so that a recovery installs the same image.
    std::optional<OperationImage> recorded;
    if (!options.imageFile.empty()) {
        const std::filesystem::path path = PathFromUtf8(options.imageFile);
        std::vector<uint8_t> bytes;
        if (options.imageBytes) {
            bytes = *options.imageBytes;
        } else {
            FileReadResult file = ReadInputFile(path, kFirmwareFileMaxBytes);
            if (!file) {
                std::fprintf(stderr, "%s\n", file.message.c_str());
                return kExitFailed;
            }
            bytes = std::move(file.bytes);
        }
        recorded = RecordedImageOf(path, bytes);
        images = FirmwareImageFile(std::move(bytes));
    }
    if (const int found = DetectBoard(session); found != kExitDone) {
        return found;
    }
    DeviceLink& link = session.Link();
    // The delayed restart after a family U update belongs to the update: it goes to this board.
    const BoardOperation operation(link);
    FlagPrompts prompts(options.yes);
    RecordingEventLoop events;
    Form mainWindow = BuildMainWindowForm();
    DelayedRestart delayed;
    TerminalProgress progress(stderr);
    UpgradeContext context{link,
                           prompts,
                           events,
                           session.GetDiagnostics(),
                           mainWindow,
                           delayed,
                           std::move(images),
                           "",
                           &progress,
                           [&link] { PrintBoardVersion(link); }};
    // The interrupt key and SIGTERM are held off while the board's flash is half written; they
    // behave as usual before the first chunk and after the board has left programming.
    SignalInterrupts signals;
    // Each message on a line of its own, below the progress bar it interrupts.
    UploadInterrupts interrupts(signals, link.GetClock(), [&progress](const std::string& line) {
        std::fprintf(stderr, "%s%s\n", progress.DrawsBar() ? "\n" : "", line.c_str());
    });
    context.uploadGuard = &interrupts;
    if (session.Backups() != nullptr) {
        BackupContext backup{*session.Backups(), link, prompts, session.GetDiagnostics()};
        backup.image = recorded;
        SetUpUpdateBackups(context, backup);
    }

    const FirmwareUpdateOutcome outcome = FirmwareUpdateCommand(context);
    RunDelayedRestart(link, delayed);
    if (outcome == FirmwareUpdateOutcome::Succeeded || outcome == FirmwareUpdateOutcome::Failed) {
        std::printf("status: %s\n", mainWindow.GetText(kStatusLineId).c_str());
    }
    if (interrupts.Stopped()) {
        std::fprintf(stderr, "%s\n", kUploadStoppedText);
        return kExitFailed;
    }
    switch (outcome) {
        case FirmwareUpdateOutcome::Succeeded:
            return kExitDone;
        case FirmwareUpdateOutcome::Declined:
            std::fprintf(stderr, "%s\n", kUpdateDeclinedText);
            return kExitDeclined;
        case FirmwareUpdateOutcome::Failed:
            std::fprintf(stderr, "The firmware update failed\n");
            return kExitFailed;
        case FirmwareUpdateOutcome::RefusedSampleImages:
        case FirmwareUpdateOutcome::NotSupported:
            // The notice above has said why.
            break;
    }
    return kExitFailed;
}

namespace {

int RunRestart(CliSession& session) {
    if (const int found = DetectBoard(session); found != kExitDone) {
        return found;
    }
    DeviceLink& link = session.Link();
    if (!RestartBoard(link)) {
        // A board that takes every report twice restarts on the first copy and is gone when the
        // second one goes out: the restart has most likely happened, but the board never said so.
        std::fprintf(stderr, "%s\n",
                     link.Identity().DoubleSend
                         ? "The board did not take the second copy of the restart command (it gets "
                           "every report twice and may have restarted on the first)"
                         : "The board did not take the restart command");
        return kExitFailed;
    }
    return kExitDone;
}

int RunClearBinding(CliSession& session, bool yes) {
    if (const int found = DetectBoard(session); found != kExitDone) {
        return found;
    }
    DeviceLink& link = session.Link();
    if (const std::optional<std::string> none = NoBindingText(link.Identity())) {
        std::fprintf(stderr, "%s\n", none->c_str());
        return kExitFailed;
    }
    // The window's question, without the warning the window puts before it.
    CliPrompts prompts(yes);
    if (!prompts.AskYesNo(kClearBindingQuestion, kClearBindingCaption, QuestionDefault::No)) {
        std::fprintf(stderr, "%s\n", kBindingDeclinedText);
        return kExitDeclined;
    }
    // The interrupt key and the other ending signals are held off while the page is erased.
    SignalInterrupts signals;
    UploadInterrupts interrupts(
        signals, link.GetClock(),
        [](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); },
        kSettingsInterruptTexts);
    const std::optional<std::string> failure = ClearBindingChecked(BindingClearContext{
        link, prompts, session.GetDiagnostics(), session.Backups(), &interrupts});
    if (failure) {
        std::fprintf(stderr, "%s\n", failure->c_str());
        return kExitFailed;
    }
    // The window's closing message, as one line.
    std::printf("status: %s\n", kBindingClearedStatus);
    return kExitDone;
}

}  // namespace

void AddUpgradeCommands(CLI::App& app, CliGlobals& globals) {
    auto options = std::make_shared<UpdateOptions>();
    CLI::App* update = app.add_subcommand(
        "update-firmware", "Update the board's firmware from the built-in image of its family");
    update
        ->add_option("--image", options->imageFile,
                     "A plain firmware image file of the board's family instead")
        ->type_name("FILE");
    update->add_flag("--yes", options->yes, "Answer Yes to every question");
    update->callback([&globals, options] {
        RunInSession(globals, BoardUse::Changes,
                     [options](CliSession& session) { return RunUpdate(session, *options); });
    });
    app.add_subcommand("restart", "Restart the board")->callback([&globals] {
        RunInSession(globals, BoardUse::Changes, RunRestart);
    });
    auto clearYes = std::make_shared<bool>(false);
    CLI::App* clear = app.add_subcommand(
        "clear-binding", "Clear the radio binding of a " + BindingBoardLetters(" or ") + " board");
    clear->add_flag("--yes", *clearYes, "Answer the confirmation with Yes");
    clear->callback([&globals, clearYes] {
        RunInSession(globals, BoardUse::Changes, [clearYes](CliSession& session) {
            return RunClearBinding(session, *clearYes);
        });
    });
}

}  // namespace zelvo::cli
