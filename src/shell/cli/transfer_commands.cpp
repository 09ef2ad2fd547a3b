#include "shell/cli/transfer_commands.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "firmware/device_version.h"
#include "firmware/image_version.h"
#include "form/templates.h"
#include "platform/embedded_resources.h"
#include "platform/file_names.h"
#include "platform/replacing_write.h"
#include "settings/profile_file.h"
#include "settings/profile_file_format.h"
#include "shell/cli/cli_session.h"
#include "shell/cli/cli_window.h"
#include "shell/cli/exit_codes.h"
#include "shell/cli/settings_commands.h"
#include "transfer/settings_area.h"

namespace zelvo::cli {
namespace {

// The output name that stands for standard output.
constexpr const char* kStandardOutputName = "-";
// printf formats of a read that found no settings: kNoDataText, and the file kept.
constexpr const char* kNoDataFileKeptFormat =
    "The board keeps no settings (\"%s\"): %s was left as it was\n";
constexpr const char* kNoDataDefaultsFormat =
    "The board keeps no settings (\"%s\"): the file holds the default profiles\n";

struct TransferOptions {
    bool yes = false;
    bool json = false;
    std::string file;  // read: the profile file to write ("-": standard output); write: to load
    int set = 0;       // read: 1..7 for a one-set file, 0 for all sets
    bool noVerify = false;  // write: no read-back check
};

bool FirmwareUpdateOffered(CliWindow& window) {
    for (const uint32_t command : window.Events().PostedCommands()) {
        if (command == kMenuUpdateFirmwareId) {
            return true;
        }
    }
    return false;
}

void PrintBoardState(CliWindow& window, std::FILE* out = stdout) {
    Form& main = window.MainWindow();
    std::fprintf(out, "serial: %s\n", main.GetText(kSerialNumberTextId).c_str());
    std::fprintf(out, "%s\n", main.GetText(kFirmwareVersionTextId).c_str());
    if (FirmwareUpdateOffered(window)) {
        std::fprintf(out, "firmware update available\n");
    }
    std::fprintf(out, "status: %s\n", window.StatusText().c_str());
}

// The sets the board keeps: Set #1 alone on a single-set board.
int StoredSetCount(CliSession& session) {
    return IsSingleSetBoard(session.Link().Identity()) ? 1 : kProfileSetCount;
}

// What `read` shows as one JSON object: the board's state and every set it keeps.
void PrintReadJson(CliSession& session, CliWindow& window, std::FILE* out) {
    Form& main = window.MainWindow();
    const nlohmann::ordered_json state = {
        {"board", std::string(1, static_cast<char>(session.Link().Identity().BoardType()))},
        {"serial", main.GetText(kSerialNumberTextId)},
        {"firmware", main.GetText(kFirmwareVersionTextId)},
        {"firmware_update_available", FirmwareUpdateOffered(window)},
        {"status", window.StatusText()},
        {"units", "degrees"},
        {"sets", SetsJson(window.Controls(), StoredSetCount(session))},
    };
    std::fprintf(out, "%s\n", state.dump(2).c_str());
}

bool ToStandardOutput(const TransferOptions& options) {
    return options.file == kStandardOutputName;
}

// Refuses an output file that cannot be replaced before the board is read at all.
bool OutputAccepted(const TransferOptions& options) {
    std::string error;
    if (options.file.empty() || ToStandardOutput(options) ||
        CanReplaceFile(PathFromUtf8(options.file), &error)) {
        return true;
    }
    std::fprintf(stderr, "%s\n", error.c_str());
    return false;
}

// The profile file's bytes and nothing else: a script pipes them on.
bool WriteStandardOutput(const std::vector<uint8_t>& file) {
    if (std::fwrite(file.data(), 1, file.size(), stdout) == file.size() &&
        std::fflush(stdout) == 0) {
        return true;
    }
    std::fprintf(stderr, "Cannot write standard output: %s\n", std::strerror(errno));
    return false;
}

// Writes what the window holds after a read as a profile file: all sets (type '0'), or the
// one set asked for (type '1').
int SaveReadProfiles(CliSession& session, CliWindow& window, const TransferOptions& options) {
    DeviceLink& link = session.Link();
    const std::optional<FirmwareVersion> version = ReadBoardVersion(link);
    const std::vector<uint8_t> file =
        options.set == 0
            ? BuildAllSetsProfileFile(window.Bank(), link.Identity(), version)
            : BuildOneSetProfileFile(window.Bank(), link.Identity(), options.set - 1, version);
    if (ToStandardOutput(options)) {
        return WriteStandardOutput(file) ? kExitDone : kExitFailed;
    }
    std::string error;
    if (!WriteFileReplacing(PathFromUtf8(options.file), file, &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return kExitFailed;
    }
    return kExitDone;
}

// A read that found no settings has only the default records; a file the user already has is
// worth more than they are.
bool KeepsExistingFile(const TransferOptions& options) {
    std::error_code error;
    return !ToStandardOutput(options) && std::filesystem::exists(PathFromUtf8(options.file), error);
}

int RunRead(CliSession& session, const TransferOptions& options) {
    if (!OutputAccepted(options)) {
        return kExitFailed;
    }
    if (const int found = FindServedBoard(session); found != kExitDone) {
        return found;
    }
    CliWindow window(session, false);
    const bool read = window.StartUpRead();
    const int code = window.Outcome();
    if (!read || code != kExitDone) {
        return code != kExitDone ? code : kExitFailed;
    }
    // Standard output carries the profile file then; what the read found goes beside it.
    std::FILE* out = ToStandardOutput(options) ? stderr : stdout;
    if (options.json) {
        PrintReadJson(session, window, out);
    } else {
        PrintBoardState(window, out);
        if (options.file.empty()) {
            PrintSets(window.Controls(), StoredSetCount(session), out);
        }
    }
    if (options.file.empty()) {
        return kExitDone;
    }
    if (window.FoundNoData()) {
        if (KeepsExistingFile(options)) {
            std::fprintf(stderr, kNoDataFileKeptFormat, kNoDataText, options.file.c_str());
            return kExitFailed;
        }
        std::fprintf(stderr, kNoDataDefaultsFormat, kNoDataText);
    }
    return SaveReadProfiles(session, window, options);
}

// Loads a profile file as the window's "&Open" does while Set #1 is shown, then saves the sets to
// the board as "Save settings to Device" does. The board's settings are read first, as the window
// reads them at its start, so the blocks the board keeps beside the profiles stay as they are.
int RunWrite(CliSession& session, const TransferOptions& options) {
    if (const int found = FindServedBoard(session); found != kExitDone) {
        return found;
    }
    CliWindow window(session, options.yes);
    if (!window.StartUpRead()) {
        const std::optional<std::string> error = window.FirstError();
        std::fprintf(stderr, "%s\n", error ? error->c_str() : window.StatusText().c_str());
        return kExitFailed;
    }
    const ProfileFileOutcome loaded = OpenProfileFileAt(PathFromUtf8(options.file), window.Bank(),
                                                        window.Controls(), window.GetPrompts());
    switch (loaded) {
        case ProfileFileOutcome::Loaded:
            break;
        case ProfileFileOutcome::Declined:
            std::fprintf(stderr, "%s\n", kDeclinedText);
            return kExitDeclined;
        case ProfileFileOutcome::Unreadable:
        case ProfileFileOutcome::NotProfileFile:
            // The notice has already said why.
            return kExitFailed;
        default:
            std::fprintf(stderr, "%s holds no complete profile to write\n", options.file.c_str());
            return kExitFailed;
    }
    // The board's type was checked above.
    return window.WriteToBoard(!options.noVerify);
}

int RunTotalClear(CliSession& session, const TransferOptions& options) {
    if (const int found = FindServedBoard(session); found != kExitDone) {
        return found;
    }
    CliWindow window(session, options.yes);
    // The board's type was checked above: false is a question answered No.
    if (!TotalClearAndReread(window.Context())) {
        std::fprintf(stderr, "%s\n", kDeclinedText);
        return kExitDeclined;
    }
    const int code = window.Outcome();
    if (code == 0) {
        PrintBoardState(window);
    }
    return code;
}

nlohmann::json VersionJson(const std::optional<FirmwareVersion>& version) {
    if (!version) {
        return nullptr;
    }
    return {{"major", version->major},
            {"minor", version->minor},
            {"build", version->build},
            {"generation", version->generation}};
}

std::string VersionLine(const char* name, const std::optional<FirmwareVersion>& version) {
    if (!version) {
        return std::string(name) + ": unreadable";
    }
    return std::string(name) + ": " + FirmwareVersionNumber(*version) + " generation " +
           std::to_string(version->generation);
}

int RunVersion(CliSession& session, const TransferOptions& options) {
    if (const int found = DetectBoard(session); found != kExitDone) {
        return found;
    }
    DeviceLink& link = session.Link();
    // The board first, then the image, as the comparison does.
    const std::optional<FirmwareVersion> board = ReadBoardVersion(link);
    const std::optional<FirmwareVersion> image =
        ReadImageVersion(EmbeddedResources(), link.Identity(), session.GetDiagnostics());
    // The image as the board will read it: the numbers the comparison and the update's question
    // use, beside the board's.
    const std::optional<FirmwareVersion> imageOnBoard =
        ReadImageVersionOnBoard(EmbeddedResources(), link.Identity(), session.GetDiagnostics());
    const int16_t compare = CompareFirmwareVersions(board, imageOnBoard);
    if (options.json) {
        const nlohmann::json out = {{"board", VersionJson(board)},
                                    {"image", VersionJson(image)},
                                    {"compare", compare},
                                    {"image-on-board", VersionJson(imageOnBoard)}};
        std::printf("%s\n", out.dump(2).c_str());
    } else {
        std::printf("%s\n%s\ncompare: %d\n%s\n", VersionLine("board", board).c_str(),
                    VersionLine("image", image).c_str(), compare,
                    VersionLine("image-on-board", imageOnBoard).c_str());
    }
    return kExitDone;
}

}  // namespace

void AddTransferCommands(CLI::App& app, CliGlobals& globals) {
    auto readOptions = std::make_shared<TransferOptions>();
    CLI::App* read = app.add_subcommand(
        "read",
        "Read the board's profiles as the window does at start-up and show the board's serial "
        "number, firmware and status, then each set it keeps as \"get\" shows it, under a "
        "\"[set N]\" line (not with -o)");
    CLI::Option* output =
        read->add_option("-o,--output", readOptions->file,
                         "Write the profiles read to this profile file (all sets unless --set); "
                         "\"-\" writes its bytes to standard output");
    read->add_option("--set", readOptions->set, "Write only this set (1..7) to the file")
        ->check(CLI::Range(1, 7))
        ->needs(output);
    read->add_flag("--json", readOptions->json,
                   "Print the board's state and the sets it keeps as JSON");
    read->callback([&globals, readOptions] {
        RunInSession(globals, BoardUse::Reads,
                     [readOptions](CliSession& session) { return RunRead(session, *readOptions); });
    });

    auto writeOptions = std::make_shared<TransferOptions>();
    CLI::App* write = app.add_subcommand(
        "write", "Load a profile file as the window's Open does, then save the sets to the board");
    write->add_option("FILE", writeOptions->file, "Profile file (*.dat)")->required();
    write->add_flag("--yes", writeOptions->yes, "Answer every confirmation with Yes");
    write->add_flag("--no-verify", writeOptions->noVerify,
                    "Do not read the settings back from the board to check the write");
    write->callback([&globals, writeOptions] {
        RunInSession(globals, BoardUse::Changes, [writeOptions](CliSession& session) {
            return RunWrite(session, *writeOptions);
        });
    });

    auto clearOptions = std::make_shared<TransferOptions>();
    CLI::App* clear = app.add_subcommand(
        "total-clear",
        "Erase the board's settings area (profiles and firmware settings), then read it again");
    clear->add_flag("--yes", clearOptions->yes, "Answer the confirmation with Yes");
    clear->callback([&globals, clearOptions] {
        RunInSession(globals, BoardUse::Changes, [clearOptions](CliSession& session) {
            return RunTotalClear(session, *clearOptions);
        });
    });

    auto versionOptions = std::make_shared<TransferOptions>();
    CLI::App* version = app.add_subcommand(
        "version",
        "Compare the board's firmware with the image the program carries: board, image, the "
        "comparison code (1 image newer, 0 board current, -1 unreadable, -2 board generation "
        "newer) and image-on-board, the image's version as the board will read it once it runs "
        "it (the numbers compared)");
    version->add_flag("--json", versionOptions->json, "Print the same as JSON");
    version->callback([&globals, versionOptions] {
        RunInSession(globals, BoardUse::Reads, [versionOptions](CliSession& session) {
            return RunVersion(session, *versionOptions);
        });
    });
}

}  // namespace zelvo::cli
