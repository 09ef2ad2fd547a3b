#include "simboard/sim_presets.h"

#include <algorithm>
#include <optional>

#include "devicelink/board_models.h"
#include "devicelink/device_link.h"

namespace zelvo::sim {

namespace {

BoardIdentity IdentityOf(std::string_view serial) {
    BoardIdentity identity;
    const size_t chars = std::min(serial.size(), identity.SerialNumber.size() / 2 - 1);
    for (size_t i = 0; i < chars; ++i) {
        identity.SerialNumber[2 * i] = static_cast<uint8_t>(serial[i]);
    }
    return identity;
}

// The board's memory as its model lays it out; the write buffer is the one its variant takes.
MemoryMap MemoryOf(const BoardModel& model, const BoardIdentity& identity) {
    MemoryMap map;
    for (const MemoryStretch& stretch : model.memory.Flash()) {
        map.flash.push_back(
            {std::string(stretch.name), stretch.base, stretch.size, stretch.pageBytes});
    }
    const MemoryStretch& ram = model.memory.ram;
    map.ram = {{std::string(ram.name), ram.base, ram.size, ram.pageBytes}};
    map.writeBufferAddress =
        model.memory.commitBuffer.value_or(DeviceLink::WriteGroupFor(identity).bufferAddress);
    map.settingsAddress = model.settings.area.address;
    map.settingsSize = model.settings.area.size;
    return map;
}

// Ids other than the model's, for boards that show what another model shows.
struct OtherIds {
    uint16_t vendorId;
    uint16_t productId;
};

BoardPreset Make(std::string name, std::string description, uint16_t version, std::string serial,
                 uint16_t inLength, uint16_t outLength,
                 std::optional<OtherIds> otherIds = std::nullopt) {
    BoardIdentity identity = IdentityOf(serial);
    identity.VersionNumber = version;
    const BoardModel& model = BoardModelOf(identity);
    BoardPreset preset;
    preset.name = std::move(name);
    preset.description = std::move(description);
    preset.vendorId = otherIds ? otherIds->vendorId : model.vendorId;
    preset.productId = otherIds ? otherIds->productId : model.productId;
    preset.versionNumber = version;
    preset.serial = std::move(serial);
    preset.inputReportLength = inLength;
    preset.outputReportLength = outLength;
    preset.memory = MemoryOf(model, identity);
    preset.answersByInputReport = IsLegacyBoard(identity);
    return preset;
}

// Where the running number sits in the serial numbers below.
constexpr size_t kRunningNumberAt = 9;

std::vector<BoardPreset> BuildPresets() {
    // Serial numbers: type letter, 10 characters, the hardware digit at character 11, then the
    // variant at character 12. Family U boards take their major version number from the
    // hardware digit; digits 1 and 2 (and 3 on variant 7) read as major 1, so the factory
    // firmware (sim_factory_firmware.h) is older than the program's images.
    return {
        Make("R", "controller board, type R", 0x0700, "RZV000001001A01", 64, 64),
        Make("C", "camera-remote board, type C", 0x0700, "CZV000001002A01", 64, 64),
        Make("U", "receiver board, type U, variant 1 (same as U1)", 0x0603, "UZV0000010011A", 33,
             33),
        Make("U1", "receiver board, type U, variant 1", 0x0603, "UZV0000010011A", 33, 33),
        Make("U4", "receiver board, type U, variant 4", 0x0603, "UZV0000010024A", 33, 33),
        Make("U6", "receiver board, type U, variant 6", 0x0603, "UZV0000010016A", 33, 33),
        Make("B", "receiver board, type B, variant 3", 0x0603, "BZV0000010023A", 33, 33),
        Make("I", "receiver board, type I, variant 7", 0x0603, "IZV0000010037A", 33, 33),
        // Twelve characters: character 12 is the terminator, so every report goes out twice.
        Make("W", "type W, which sends every report twice", 0x0501, "WZV000001008", 33, 33),
        Make("A", "type A", 0x0600, "AZV000001009A01", 33, 33),
        Make("V", "type V", 0x0500, "VZV000001010A01", 33, 33),
        Make("legacy", "an old board whose serial number starts with a digit, major version 4",
             0x0402, "5ZV000001011A01", 9, 17),
        // The ids of other models: the type comes from the serial number alone.
        Make("digit", "a board whose serial number starts with a digit, major version 6", 0x0610,
             "7ZV000001012A01", 33, 33, OtherIds{0x16C0, 0xC35F}),
    };
}

}  // namespace

BoardIdentity PresetIdentity(const BoardPreset& preset) {
    BoardIdentity identity = IdentityOf(preset.serial);
    identity.VendorId = preset.vendorId;
    identity.ProductId = preset.productId;
    identity.VersionNumber = preset.versionNumber;
    return identity;
}

const std::vector<BoardPreset>& BoardPresets() {
    static const std::vector<BoardPreset> presets = BuildPresets();
    return presets;
}

const BoardPreset* FindBoardPreset(std::string_view name) {
    for (const BoardPreset& preset : BoardPresets()) {
        if (preset.name == name) {
            return &preset;
        }
    }
    return nullptr;
}

std::optional<std::vector<BoardPreset>> BoardPresetList(std::string_view names,
                                                        std::string* error) {
    std::vector<BoardPreset> boards;
    // The serial number each board's preset gives it ("U" and "U1" give the same one).
    std::vector<std::string> presetSerials;
    size_t start = 0;
    for (;;) {
        const size_t comma = names.find(',', start);
        const std::string_view name =
            names.substr(start, comma == std::string_view::npos ? comma : comma - start);
        const BoardPreset* preset = FindBoardPreset(name);
        if (preset == nullptr) {
            *error =
                "No simulated board \"" + std::string(name) + "\"; presets: " + BoardPresetNames();
            return std::nullopt;
        }
        BoardPreset board = *preset;
        const auto sameBefore =
            std::count(presetSerials.begin(), presetSerials.end(), preset->serial);
        presetSerials.push_back(preset->serial);
        if (sameBefore > 0) {
            // Characters 9 and 10 are the board's running number; the type, the hardware digit and
            // the variant before and after them stay as the preset has them.
            const unsigned number = static_cast<unsigned>(sameBefore + 1) % 100;
            board.serial[kRunningNumberAt] = static_cast<char>('0' + number / 10);
            board.serial[kRunningNumberAt + 1] = static_cast<char>('0' + number % 10);
        }
        boards.push_back(std::move(board));
        if (comma == std::string_view::npos) {
            return boards;
        }
        start = comma + 1;
    }
}

std::string BoardPresetNames() {
    std::string names;
    for (const BoardPreset& preset : BoardPresets()) {
        names += names.empty() ? preset.name : ", " + preset.name;
    }
    return names;
}

std::string BoardPresetTable(std::string_view indent) {
    size_t width = 0;
    for (const BoardPreset& preset : BoardPresets()) {
        width = std::max(width, preset.name.size());
    }
    std::string table;
    for (const BoardPreset& preset : BoardPresets()) {
        table += std::string(indent) + preset.name +
                 std::string(width - preset.name.size() + 2, ' ') + preset.description + '\n';
    }
    return table;
}

}  // namespace zelvo::sim
