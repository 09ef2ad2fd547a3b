#include "shell/cli/transfer_commands.h"

#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "firmware/device_version.h"
#include "firmware/image_version.h"
#include "form/templates.h"
#include "platform/embedded_resources.h"
#include "shell/cli/cli_session.h"
#include "shell/cli/cli_window.h"
#include "transfer/settings_area.h"

namespace zelvo::cli {
namespace {

constexpr const char* kNoBoardText = "No board found";
constexpr const char* kDeclinedText = "Not confirmed; the board is unchanged";

struct TransferOptions {
    bool yes = false;
    bool json = false;
};

// Finds the board and makes sure the settings transfer serves it; says why not on standard error.
bool FindServedBoard(CliSession& session) {
    DeviceLink& link = session.Link();
    if (!link.USBDeviceDetect_Win32()) {
        std::fprintf(stderr, "%s\n", kNoBoardText);
        return false;
    }
    if (!SettingsAreaOf(link.Identity())) {
        std::fprintf(stderr, "Board type '%c' keeps no settings this tool reads or writes\n",
                     link.Identity().BoardType());
        return false;
    }
    return true;
}

// The exit code of a transfer: 1 with the status text on standard error when the status line
// showed an error on the way.
int Outcome(CliWindow& window) {
    if (const std::optional<std::string> error = window.FirstError()) {
        std::fprintf(stderr, "%s\n", error->c_str());
        return 1;
    }
    return 0;
}

void PrintBoardState(CliWindow& window) {
    Form& main = window.MainWindow();
    std::printf("serial: %s\n", main.GetText(kSerialNumberTextId).c_str());
    std::printf("%s\n", main.GetText(kFirmwareVersionTextId).c_str());
    for (const uint32_t command : window.Events().PostedCommands()) {
        if (command == kMenuUpdateFirmwareId) {
            std::printf("firmware update available\n");
        }
    }
    std::printf("status: %s\n", window.StatusText().c_str());
}

int RunRead(CliSession& session) {
    if (!FindServedBoard(session)) {
        return 1;
    }
    CliWindow window(session, false);
    const bool read = ReadSettingsFromBoard(window.Context(), false);
    const int code = Outcome(window);
    if (!read || code != 0) {
        return code != 0 ? code : 1;
    }
    PrintBoardState(window);
    return 0;
}

int RunTotalClear(CliSession& session, const TransferOptions& options) {
    if (!FindServedBoard(session)) {
        return 1;
    }
    CliWindow window(session, options.yes);
    if (!TotalClearAndReread(window.Context())) {
        std::fprintf(stderr, "%s\n", kDeclinedText);
        return 1;
    }
    const int code = Outcome(window);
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
    char text[80];
    std::snprintf(text, sizeof text, "%s: %u.%u.%u generation %u", name, version->major,
                  version->minor, version->build, version->generation);
    return text;
}

int RunVersion(CliSession& session, const TransferOptions& options) {
    DeviceLink& link = session.Link();
    if (!link.USBDeviceDetect_Win32()) {
        std::fprintf(stderr, "%s\n", kNoBoardText);
        return 1;
    }
    // The board first, then the image, as the comparison does.
    const std::optional<FirmwareVersion> board = ReadBoardVersion(link);
    const std::optional<FirmwareVersion> image =
        ReadImageVersion(EmbeddedResources(), link.Identity(), session.GetDiagnostics());
    const int16_t compare = CompareFirmwareVersions(board, image);
    if (options.json) {
        const nlohmann::json out = {
            {"board", VersionJson(board)}, {"image", VersionJson(image)}, {"compare", compare}};
        std::printf("%s\n", out.dump(2).c_str());
    } else {
        std::printf("%s\n%s\ncompare: %d\n", VersionLine("board", board).c_str(),
                    VersionLine("image", image).c_str(), compare);
    }
    return 0;
}

}  // namespace

void AddTransferCommands(CLI::App& app, CliGlobals& globals) {
    app.add_subcommand("read",
                       "Read the board's profiles as the window does at start-up and show the "
                       "board's serial number, firmware and status")
        ->callback([&globals] { RunInSession(globals, RunRead); });

    auto clearOptions = std::make_shared<TransferOptions>();
    CLI::App* clear = app.add_subcommand(
        "total-clear",
        "Erase the board's settings area (profiles and firmware settings), then read it again");
    clear->add_flag("--yes", clearOptions->yes, "Answer the confirmation with Yes");
    clear->callback([&globals, clearOptions] {
        RunInSession(globals, [clearOptions](CliSession& session) {
            return RunTotalClear(session, *clearOptions);
        });
    });

    auto versionOptions = std::make_shared<TransferOptions>();
    CLI::App* version = app.add_subcommand(
        "version",
        "Compare the board's firmware with the image the program carries: board, image and the "
        "comparison code (1 image newer, 0 board current, -1 unreadable, -2 board generation "
        "newer)");
    version->add_flag("--json", versionOptions->json, "Print the same as JSON");
    version->callback([&globals, versionOptions] {
        RunInSession(globals, [versionOptions](CliSession& session) {
            return RunVersion(session, *versionOptions);
        });
    });
}

}  // namespace zelvo::cli
