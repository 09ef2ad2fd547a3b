#include "shell/config/config_hid.h"

#include <fstream>
#include <iterator>

#include "devicelink/hid/linux_hid_backend.h"
#include "simboard/sim_hid_backend.h"
#include "simboard/sim_presets.h"

namespace zelvo {

namespace {

// What a board hands out of its message text per poll.
constexpr size_t kMessageBytesPerPoll = 60;

}  // namespace

bool ConfigHid::SaveState(std::string* error) const {
    return !stateStore || stateStore->Save(error);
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
    if (!options.stateFile.empty()) {
        hid.stateStore = sim::BoardStateStore::Open(*hid.simBoard, options.stateFile, clock, error);
        if (!hid.stateStore) {
            return std::nullopt;
        }
    }
    if (!options.messagesFile.empty()) {
        std::ifstream in(options.messagesFile, std::ios::binary);
        if (!in) {
            *error = "Cannot read " + options.messagesFile;
            return std::nullopt;
        }
        const std::string text((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
        hid.simBoard->FeedMessage(text);
        hid.simBoard->SetMessageReadLimit(kMessageBytesPerPoll);
    }
    hid.backend = std::move(backend);
    return hid;
}

}  // namespace zelvo
