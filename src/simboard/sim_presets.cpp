#include "simboard/sim_presets.h"

#include <algorithm>

#include "devicelink/protocol.h"
#include "firmware/settings_block.h"
#include "firmware/upload_layout.h"

namespace zelvo::sim {

namespace {

// Family R ('R', 'C'..'F'): 32-bit flash at 0x80000000, write buffer in RAM at 0x5000.
MemoryMap FamilyRMemory() {
    MemoryMap map;
    map.flash = {{"flash", 0x80000000, 0x40000, kFlashPageBytes}};
    map.ram = {{"ram", kWriteBufferR, 0x1000, 0}};
    map.writeBufferAddress = kWriteBufferR;
    map.settingsAddress = kSettingsAreaAddressR;
    map.settingsSize = kSettingsAreaBytes;
    return map;
}

// Family U ('U', 'B', 'I'): 32 KB flash from 0, settings at 0x7A00, radio binding at 0x7C00; the
// write buffer's place in RAM depends on the variant.
MemoryMap FamilyUMemory(uint32_t writeBuffer) {
    MemoryMap map;
    map.flash = {{"flash", 0x0000, 0x8000, kFlashPageBytes}};
    map.ram = {{"ram", 0x0000, 0x0800, 0}};
    map.writeBufferAddress = writeBuffer;
    map.settingsAddress = kSettingsAreaAddressU;
    map.settingsSize = kFamilyUSettingsAreaBytes;
    return map;
}

// Type 'A': 256 KB flash in 4 KB pages, settings at 0x38000, write buffer at 0x40004200.
MemoryMap TypeAMemory() {
    MemoryMap map;
    map.flash = {{"flash", 0x00000, 0x40000, kFlashPageBytesA}};
    map.ram = {{"ram", 0x40004000, 0x1000, 0}};
    map.writeBufferAddress = kWriteBufferA;
    map.settingsAddress = kSettingsAreaAddressA;
    map.settingsSize = kSettingsAreaBytes;
    return map;
}

// Every other type: 1 MB flash, programme in 1 KB pages, settings in one 2 KB page at 0xE0000,
// write buffer at 0xED200; the upgradable part of the loader is reached at 0x80038000.
MemoryMap FamilyLMemory() {
    MemoryMap map;
    map.flash = {{"program", 0x00000, kSettingsAreaAddressL, kFlashPageBytesL},
                 {"settings", kSettingsAreaAddressL, 0x20000, kSettingsAreaBytes},
                 {"bootloader", kBootloaderAddress, 0x8000, kFlashPageBytesL}};
    map.ram = {{"ram", 0xED000, 0x1000, 0}};
    map.writeBufferAddress = kWriteBufferL;
    map.settingsAddress = kSettingsAreaAddressL;
    map.settingsSize = kSettingsAreaBytes;
    return map;
}

BoardPreset Make(std::string name, std::string description, uint16_t vendorId, uint16_t productId,
                 uint16_t version, std::string serial, uint16_t inLength, uint16_t outLength,
                 MemoryMap memory) {
    BoardPreset preset;
    preset.name = std::move(name);
    preset.description = std::move(description);
    preset.vendorId = vendorId;
    preset.productId = productId;
    preset.versionNumber = version;
    preset.serial = std::move(serial);
    preset.inputReportLength = inLength;
    preset.outputReportLength = outLength;
    preset.memory = std::move(memory);
    // Same rule as the tool's: old major version and a type below 'A'.
    preset.answersByInputReport = (version >> 8) <= 4 && !preset.serial.empty() &&
                                  static_cast<uint8_t>(preset.serial[0]) < 0x41;
    return preset;
}

std::vector<BoardPreset> BuildPresets() {
    // Serial numbers: type letter, 10 characters, the hardware digit at character 11, then the
    // variant at character 12. Family U boards take their major version number from the
    // hardware digit; digits 1 and 2 (and 3 on variant 7) read as major 1, so the factory
    // firmware (sim_factory_firmware.h) is older than the program's images.
    return {
        Make("R", "receiver board, type R", 0x0400, 0xC35C, 0x0700, "RZV000001001A01", 64, 64,
             FamilyRMemory()),
        Make("C", "camera-remote board, type C", 0x0400, 0xC360, 0x0700, "CZV000001002A01", 64, 64,
             FamilyRMemory()),
        Make("U", "type U, variant 1 (same as U1)", 0x16C0, 0x2904, 0x0603, "UZV0000010011A", 33,
             33, FamilyUMemory(kWriteBufferUVariant17)),
        Make("U1", "type U, variant 1", 0x16C0, 0x2904, 0x0603, "UZV0000010011A", 33, 33,
             FamilyUMemory(kWriteBufferUVariant17)),
        Make("U4", "type U, variant 4", 0x16C0, 0x2904, 0x0603, "UZV0000010024A", 33, 33,
             FamilyUMemory(kWriteBufferUVariant345)),
        Make("U6", "type U, variant 6", 0x16C0, 0x2904, 0x0603, "UZV0000010016A", 33, 33,
             FamilyUMemory(kWriteBufferUOther)),
        Make("B", "type B, variant 3", 0x16C0, 0xC365, 0x0603, "BZV0000010023A", 33, 33,
             FamilyUMemory(kWriteBufferUVariant345)),
        Make("I", "type I, variant 7", 0x16C0, 0xBAAB, 0x0603, "IZV0000010037A", 33, 33,
             FamilyUMemory(kWriteBufferUVariant17)),
        // Twelve characters: character 12 is the terminator, so every report goes out twice.
        Make("W", "type W, sends everything twice", 0x10C4, 0x82CD, 0x0501, "WZV000001008", 33, 33,
             FamilyLMemory()),
        Make("A", "type A", 0x10C4, 0xC35F, 0x0600, "AZV000001009A01", 33, 33, TypeAMemory()),
        Make("V", "type V", 0x10C4, 0x82CD, 0x0500, "VZV000001010A01", 33, 33, FamilyLMemory()),
        Make("legacy", "old board: digit type, major version 4", 0x0400, 0xC35C, 0x0402,
             "5ZV000001011A01", 9, 17, FamilyLMemory()),
        Make("digit", "serial led by a digit, major version 6", 0x16C0, 0xC35F, 0x0610,
             "7ZV000001012A01", 33, 33, FamilyLMemory()),
    };
}

}  // namespace

BoardIdentity PresetIdentity(const BoardPreset& preset) {
    BoardIdentity identity;
    const size_t chars = std::min(preset.serial.size(), identity.SerialNumber.size() / 2 - 1);
    for (size_t i = 0; i < chars; ++i) {
        identity.SerialNumber[2 * i] = static_cast<uint8_t>(preset.serial[i]);
    }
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
