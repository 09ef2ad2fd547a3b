#include "shell/config/config_hid.h"

#include <filesystem>
#include <string_view>

#include "devicelink/hid/linux_hid_backend.h"
#include "platform/input_file.h"
#include "simboard/sim_hid_backend.h"
#include "simboard/sim_presets.h"
#include "simboard/sim_state_file.h"

namespace zelvo {

namespace {

// What a board hands out of its message text per poll.
constexpr size_t kMessageBytesPerPoll = 60;
// Room for the message text of a long session, pictures included.
constexpr size_t kMessagesFileMaxBytes = 16 * 1024 * 1024;

bool FeedMessagesFile(sim::Board& board, const std::string& path, std::string* error) {
    const FileReadResult read = ReadInputFile(path, kMessagesFileMaxBytes);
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
    if (simBoard == nullptr || stateFile.empty()) {
        return true;
    }
    return sim::SaveBoardState(*simBoard, stateFile, error);
}

std::optional<ConfigHid> MakeConfigHid(const SimulationOptions& options, Clock& clock,
                                       std::string* error) {
    ConfigHid hid;
    if (options.preset.empty()) {
        hid.backend = MakeLinuxHidBackend();
        return hid;
    }
    const sim::BoardPreset* preset = sim::FindBoardPreset(options.preset);
    if (preset == nullptr) {
        *error =
            "No simulated board \"" + options.preset + "\"; presets: " + sim::BoardPresetNames();
        return std::nullopt;
    }
    auto backend = std::make_unique<sim::SimHidBackend>(clock);
    // A keyboard shares the bus, as on every real machine.
    backend->AddKeyboard();
    hid.simBoard = &backend->AddBoard(*preset);
    hid.stateFile = options.stateFile;
    if (!hid.stateFile.empty() && std::filesystem::exists(hid.stateFile) &&
        !sim::LoadBoardState(*hid.simBoard, hid.stateFile, error)) {
        return std::nullopt;
    }
    if (!options.messagesFile.empty() &&
        !FeedMessagesFile(*hid.simBoard, options.messagesFile, error)) {
        return std::nullopt;
    }
    hid.backend = std::move(backend);
    return hid;
}

}  // namespace zelvo
