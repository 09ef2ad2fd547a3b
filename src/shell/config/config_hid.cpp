/*
 * Picks the HID backend the program runs on and, for simulated boards, prepares them and later
 * saves their state. An empty preset gives the system backend at once; otherwise a simulated bus
 * is built, filled with the preset's boards, joined to their state stores and fed any message
 * text. A step that fails ends the build with no result. The caller keeps the returned object for
 * the run and calls the save at its end.
 */
#include "shell/config/config_hid.h"

#include <string_view>

#include "devicelink/hid/system_hid_backend.h"
#include "platform/file_names.h"
#include "platform/input_file.h"
#include "simboard/sim_hid_backend.h"
#include "simboard/sim_presets.h"

namespace zelvo {

namespace {

// What a board hands out of its message text per poll.
constexpr size_t kMessageBytesPerPoll = 60;
// Room for the message text of a long session, pictures included.
constexpr size_t kMessagesFileMaxBytes = 16 * 1024 * 1024;

bool FeedMessagesFile(sim::Board& board, const std::string& path, std::string* error) {
    const FileReadResult read = ReadInputFile(PathFromUtf8(path), kMessagesFileMaxBytes);
    if (!read) {
        *error = read.message;
        return false;
    }
    // The view carries an explicit length, so zero bytes in the file do not cut the text short.
    board.FeedMessage(
        std::string_view(reinterpret_cast<const char*>(read.bytes.data()), read.bytes.size()));
    board.SetMessageReadLimit(kMessageBytesPerPoll);
    return true;
}

}  // namespace

bool ConfigHid::SaveState(std::string* error) const {
    std::string errors;
    // A failed store does not stop the loop, so the others still get saved. Two failures "a" and
    // "b" come out as "a", a newline, then "b"; on success the caller's string is left untouched.
    for (const auto& store : stateStores) {
        std::string storeError;
        if (!store->Save(&storeError)) {
            errors += (errors.empty() ? "" : "\n") + storeError;
        }
    }
    if (!errors.empty()) {
        *error = errors;
    }
    return errors.empty();
}

std::optional<ConfigHid> MakeConfigHid(const SimulationOptions& options, Clock& clock,
                                       std::string* error) {
    ConfigHid hid;
    // The other simulation options are not looked at here, and with no stores SaveState succeeds
    // without doing anything.
    if (options.preset.empty()) {
        hid.backend = MakeSystemHidBackend();
        return hid;
    }
    auto backend = std::make_unique<sim::SimHidBackend>(clock);
    backend->SetTransferLatencyMs(options.latencyMs);
    // A keyboard shares the bus, as on every real machine.
    backend->AddKeyboard();
    if (options.preset == kNoSimulatedBoard) {
        if (!options.stateFiles.empty() || !options.messagesFile.empty() ||
            options.unplugBeforeReport != 0 || options.droppedWriteReport != 0 ||
            options.noAccess) {
            *error =
                "--sim-state, --sim-messages, --sim-unplug, --sim-drop-write and "
                "--sim-no-access need a board; --simulate none has none";
            return std::nullopt;
        }
        hid.backend = std::move(backend);
        return hid;
    }
    const std::optional<std::vector<sim::BoardPreset>> presets =
        sim::BoardPresetList(options.preset, error);
    if (!presets) {
        return std::nullopt;
    }
    for (const sim::BoardPreset& preset : *presets) {
        sim::Board& board = backend->AddBoard(preset);
        board.GetFaults().unplugBeforeReport = options.unplugBeforeReport;
        board.GetFaults().droppedWriteReport = options.droppedWriteReport;
        if (options.noAccess) {
            board.GetFaults().refuseOpen = [](uint32_t) { return true; };
        }
        // These pointers do not own the boards; they are valid only while the backend lives.
        hid.simBoards.push_back(&board);
    }
    auto stores = sim::OpenBoardStateStores(hid.simBoards, options.stateFiles, clock, error);
    if (!stores) {
        return std::nullopt;
    }
    hid.stateStores = std::move(*stores);
    for (sim::Board* board : hid.simBoards) {
        if (!options.messagesFile.empty() &&
            !FeedMessagesFile(*board, options.messagesFile, error)) {
            return std::nullopt;
        }
    }
    // Moving the pointer leaves the backend object where it is, so the board pointers collected
    // above still hold.
    hid.backend = std::move(backend);
    return hid;
}

}  // namespace zelvo
