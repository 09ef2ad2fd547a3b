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
    board.FeedMessage(
        std::string_view(reinterpret_cast<const char*>(read.bytes.data()), read.bytes.size()));
    board.SetMessageReadLimit(kMessageBytesPerPoll);
    return true;
}

}  // namespace

bool ConfigHid::SaveState(std::string* error) const {
    return !stateStore || stateStore->Save(error);
}

std::optional<ConfigHid> MakeConfigHid(const SimulationOptions& options, Clock& clock,
                                       std::string* error) {
    ConfigHid hid;
    if (options.preset.empty()) {
        hid.backend = MakeSystemHidBackend();
        return hid;
    }
    auto backend = std::make_unique<sim::SimHidBackend>(clock);
    backend->SetTransferLatencyMs(options.latencyMs);
    // A keyboard shares the bus, as on every real machine.
    backend->AddKeyboard();
    if (options.preset == kNoSimulatedBoard) {
        if (!options.stateFile.empty() || !options.messagesFile.empty() ||
            options.unplugBeforeReport != 0) {
            *error =
                "--sim-state, --sim-messages and --sim-unplug need a board; --simulate none "
                "has none";
            return std::nullopt;
        }
        hid.backend = std::move(backend);
        return hid;
    }
    const sim::BoardPreset* preset = sim::FindBoardPreset(options.preset);
    if (preset == nullptr) {
        *error =
            "No simulated board \"" + options.preset + "\"; presets: " + sim::BoardPresetNames();
        return std::nullopt;
    }
    hid.simBoard = &backend->AddBoard(*preset);
    hid.simBoard->GetFaults().unplugBeforeReport = options.unplugBeforeReport;
    if (!options.stateFile.empty()) {
        hid.stateStore = sim::BoardStateStore::Open(*hid.simBoard, PathFromUtf8(options.stateFile),
                                                    clock, error);
        if (!hid.stateStore) {
            return std::nullopt;
        }
    }
    if (!options.messagesFile.empty() &&
        !FeedMessagesFile(*hid.simBoard, options.messagesFile, error)) {
        return std::nullopt;
    }
    hid.backend = std::move(backend);
    return hid;
}

}  // namespace zelvo
