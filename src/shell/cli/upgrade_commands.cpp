#include "shell/cli/upgrade_commands.h"

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "firmware/board_version.h"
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
#include "shell/cli/cli_session.h"
#include "shell/cli/terminal_progress.h"

namespace zelvo::cli {

namespace {

constexpr const char* kNoBoardText = "No board found";

// Message boxes on standard error, each answered as the --yes flag says.
class FlagPrompts : public Prompts {
  public:
    explicit FlagPrompts(bool yes) : yes_(yes) {}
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

struct UpdateOptions {
    std::string imageFile;
    bool yes = false;
};

void PrintBoardVersion(DeviceLink& link) {
    const std::optional<FirmwareVersion> version =
        ReadBoardVersion(link.Identity(), [&link](uint32_t address, size_t count, uint8_t* dest) {
            return link.USBFlashRead(address, std::span<uint8_t>(dest, count));
        });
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

int RunUpdate(CliSession& session, const UpdateOptions& options) {
    // The image file first: a file that cannot be read is named before any board is looked at.
    EmbeddedResources resources;
    FirmwareImages images = EmbeddedFirmwareImages(resources);
    if (!options.imageFile.empty()) {
        FileReadResult file = ReadInputFile(PathFromUtf8(options.imageFile), kFirmwareFileMaxBytes);
        if (!file) {
            std::fprintf(stderr, "%s\n", file.message.c_str());
            return 1;
        }
        images = FirmwareImageFile(std::move(file.bytes));
    }
    DeviceLink& link = session.Link();
    if (!link.USBDeviceDetect_Win32()) {
        std::fprintf(stderr, "%s\n", kNoBoardText);
        return 1;
    }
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
    UploadInterrupts interrupts(signals, link.GetClock(), [](const std::string& line) {
        std::fprintf(stderr, "\n%s\n", line.c_str());
    });
    context.uploadGuard = &interrupts;
    if (session.Backups() != nullptr) {
        context.backupSettings = UpdateBackupHook(
            BackupContext{*session.Backups(), link, prompts, session.GetDiagnostics()});
    }

    const FirmwareUpdateOutcome outcome = FirmwareUpdateCommand(context);
    RunDelayedRestart(link, delayed);
    if (outcome == FirmwareUpdateOutcome::Succeeded || outcome == FirmwareUpdateOutcome::Failed) {
        std::printf("status: %s\n", mainWindow.GetText(kStatusLineId).c_str());
    }
    if (interrupts.Stopped()) {
        std::fprintf(stderr, "%s\n", kUploadStoppedText);
        return 1;
    }
    return outcome == FirmwareUpdateOutcome::Succeeded ? 0 : 1;
}

int RunRestart(CliSession& session) {
    DeviceLink& link = session.Link();
    if (!link.USBDeviceDetect_Win32()) {
        std::fprintf(stderr, "%s\n", kNoBoardText);
        return 1;
    }
    return RestartBoard(link) ? 0 : 1;
}

int RunClearBinding(CliSession& session) {
    DeviceLink& link = session.Link();
    if (!link.USBDeviceDetect_Win32()) {
        std::fprintf(stderr, "%s\n", kNoBoardText);
        return 1;
    }
    if (!IsTypeUBI(link.Identity())) {
        std::fprintf(stderr, "Only 'U', 'B' and 'I' boards keep a binding to clear\n");
    }
    return ClearBinding(link);
}

}  // namespace

void AddUpgradeCommands(CLI::App& app, CliGlobals& globals) {
    auto options = std::make_shared<UpdateOptions>();
    CLI::App* update = app.add_subcommand(
        "update-firmware", "Update the board's firmware from the built-in image of its family");
    update->add_option("--image", options->imageFile,
                       "A plain firmware image file of the board's family instead");
    update->add_flag("--yes", options->yes, "Answer Yes to every question");
    update->callback([&globals, options] {
        RunInSession(globals,
                     [options](CliSession& session) { return RunUpdate(session, *options); });
    });
    app.add_subcommand("restart", "Restart the board")->callback([&globals] {
        RunInSession(globals, RunRestart);
    });
    app.add_subcommand("clear-binding", "Clear the radio binding of a 'U', 'B' or 'I' board")
        ->callback([&globals] { RunInSession(globals, RunClearBinding); });
}

}  // namespace zelvo::cli
