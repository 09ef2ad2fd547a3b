#include "simboard/sim_factory_firmware.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "devicelink/board_identity.h"
#include "firmware/board_family.h"
#include "firmware/checksums.h"
#include "firmware/markers.h"
#include "firmware/settings_block.h"
#include "firmware/version_block.h"
#include "platform/byte_order.h"

namespace zelvo::sim {
namespace {

constexpr uint8_t kFill = 0x5A;
constexpr std::string_view kLabel = "ZELVO SIMULATED FACTORY FIRMWARE";

BoardFamily FamilyOf(const BoardPreset& preset) {
    return BoardFamilyOf(PresetIdentity(preset));
}

void PutMarker(std::vector<uint8_t>& bytes, size_t offset, uint16_t word) {
    PutLe16(bytes, offset, word);
    PutLe16(bytes, offset + 2, word);
}

void PutLabel(std::vector<uint8_t>& bytes, size_t offset) {
    std::copy(kLabel.begin(), kLabel.end(), bytes.begin() + offset);
}

void PutVersionBlock(std::vector<uint8_t>& bytes, size_t offset, FactoryVersion version) {
    std::fill(bytes.begin() + offset, bytes.begin() + offset + 52, 0);
    PutMarker(bytes, offset, VERSION_MARK);
    PutLe16(bytes, offset + VersionBlock::kVersionWordOffset, version.versionWord);
    PutLe16(bytes, offset + VersionBlock::kBuildOffset, version.build);
    // Where boards whose version word reads "not set" keep the minor number.
    PutLe16(bytes, offset + VersionBlock::kBoardMinorOffset, version.versionWord & 0xFF);
}

// The serial number the board reports, one UTF-16LE character per word, zero-terminated.
void PutInfoBlock(std::vector<uint8_t>& bytes, size_t offset, std::string_view serial) {
    std::fill(bytes.begin() + offset,
              bytes.begin() + offset + InfoBlock::CharOffset(serial.size() + 1), 0);
    PutMarker(bytes, offset, INFO_MARK);
    for (size_t i = 0; i < serial.size(); ++i) {
        PutLe16(bytes, offset + InfoBlock::CharOffset(i), static_cast<uint8_t>(serial[i]));
    }
}

// Family R application part [0x80007000, end mark + 4); its checksum covers all of it.
std::vector<uint8_t> ApplicationR() {
    const size_t end = kFactoryAppEndMarkR + 4 - kFactoryAppStartR;
    std::vector<uint8_t> bytes(end, kFill);
    PutVersionBlock(bytes, kFactoryVersionBlockR - kFactoryAppStartR, kFactoryVersionR);
    PutLabel(bytes, 0x100);
    PutMarker(bytes, kFactoryAppEndMarkR - kFactoryAppStartR, APP_END_MARK);
    return bytes;
}

// Family U application part [0x2000, end mark + 2 + 16), as the upload sends it; the checksum
// covers it up to end mark + 2, taken with its own slot still zero.
std::vector<uint8_t> ApplicationU(std::string_view serial) {
    const size_t end = kFactoryAppEndMarkU + 2 + 16 - kFactoryAppStartU;
    std::vector<uint8_t> bytes(end, kFill);
    PutMarker(bytes, 2, APP_START_MARK);
    std::fill(bytes.begin() + 6, bytes.begin() + 0x10, 0);
    PutVersionBlock(bytes, kFactoryVersionBlockU - kFactoryAppStartU, kFactoryVersionU);
    PutLabel(bytes, 0x50);
    PutInfoBlock(bytes, kFactoryInfoBlockU - kFactoryAppStartU, serial);
    PutMarker(bytes, kFactoryAppEndMarkU - kFactoryAppStartU, APP_END_MARK);
    const uint16_t checksum = WordSum16(bytes, 0, kFactoryAppEndMarkU + 2 - kFactoryAppStartU);
    PutLe16(bytes, kFactoryChecksumSlotU - kFactoryAppStartU, checksum);
    return bytes;
}

uint16_t ChecksumR() {
    const std::vector<uint8_t> app = ApplicationR();
    return SwappedWordSum16(app, 0, app.size());
}

void InstallFamilyR(const BoardPreset& preset, Memory& memory) {
    std::vector<uint8_t> boot(kFactoryBootEndMarkR + 4 - kFactoryBootStartR, kFill);
    PutLabel(boot, 0);
    PutInfoBlock(boot, kFactoryInfoBlockR - kFactoryBootStartR, preset.serial);
    PutMarker(boot, kFactoryBootEndMarkR - kFactoryBootStartR, BOOT_END_MARK);
    memory.PokeFlash(kFactoryBootStartR, boot);
    memory.PokeFlash(kFactoryAppStartR, ApplicationR());

    std::vector<uint8_t> area(kSettingsAreaBytes, 0xFF);
    // What the upload's checksum store writes into an R board's settings area that does not
    // start with tag 1.
    WriteDefaultHead(area);
    const SettingsBlockSearch checksumBlock =
        FindSettingsBlock(area, ProfileImage::kTagAppChecksum);
    PutLe16(area, *checksumBlock.data, ChecksumR());
    memory.PokeFlash(preset.memory.settingsAddress, area);
}

// The chain a family L board keeps in its settings area: the head, the application checksum
// (not set yet) and the end.
std::vector<uint8_t> ChainL() {
    std::vector<uint8_t> area(kSettingsAreaBytes, 0xFF);
    // A head without data, as a fresh image has it.
    PutLe16(area, 0, ProfileImage::kTagHead);
    PutLe16(area, 2, ProfileImage::kBlockHeadSize);
    PutLe16(area, ProfileImage::kBlockHeadSize, ProfileImage::kTagAppChecksum);
    PutLe16(area, ProfileImage::kBlockHeadSize + 2, ProfileImage::kValueBlockLength);
    return area;
}

}  // namespace

void RebuildSettingsChain(const BoardPreset& preset, Memory& memory) {
    if (FamilyOf(preset) != BoardFamily::L) {
        return;
    }
    const uint32_t address = preset.memory.settingsAddress;
    if (GetLe16(memory.ReadFlash(address, 2), 0) == 0xFFFF) {
        memory.PokeFlash(address, ChainL());
    }
}

void InstallFactoryFirmware(const BoardPreset& preset, Memory& memory) {
    switch (FamilyOf(preset)) {
        case BoardFamily::R:
            InstallFamilyR(preset, memory);
            break;
        case BoardFamily::U:
            memory.PokeFlash(kFactoryAppStartU, ApplicationU(preset.serial));
            break;
        case BoardFamily::L:
            RebuildSettingsChain(preset, memory);
            break;
    }
}

uint16_t FactoryApplicationChecksum(const BoardPreset& preset) {
    switch (FamilyOf(preset)) {
        case BoardFamily::R:
            return ChecksumR();
        case BoardFamily::U:
            return GetLe16(ApplicationU(preset.serial), kFactoryChecksumSlotU - kFactoryAppStartU);
        case BoardFamily::L:
            break;
    }
    return 0;
}

}  // namespace zelvo::sim
