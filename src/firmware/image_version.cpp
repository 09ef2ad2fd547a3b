#include "firmware/image_version.h"

#include <algorithm>

#include "firmware/image_coding.h"
#include "firmware/intel_hex.h"
#include "firmware/version_block.h"

namespace zelvo {

std::optional<std::vector<uint8_t>> ReadFirmwareResource(const Resources& resources, uint16_t id) {
    const std::optional<std::vector<uint8_t>> coded = resources.Find(id, ResourceType::Data);
    if (!coded) {
        return std::nullopt;
    }
    return DecodeFirmwareImage(*coded);
}

HexProgram ConvertHexProgram(std::span<const uint8_t> text, const Diagnostics& diagnostics) {
    HexProgram program;
    program.bytes.assign(std::max(text.size(), kFamilyUProgramBytes), 0);
    const uint32_t highest = HexToBinary(text, program.bytes, diagnostics);
    program.length = std::min<size_t>(highest, kFamilyUProgramBytes);
    return program;
}

std::optional<FirmwareVersion> PlainImageVersion(std::span<const uint8_t> plain, BoardFamily family,
                                                 const Diagnostics& diagnostics) {
    HexProgram program;
    std::span<const uint8_t> searched = plain;
    size_t searchLength = plain.size();
    if (family == BoardFamily::U) {
        program = ConvertHexProgram(plain, diagnostics);
        searched = program.bytes;
        searchLength = program.length;
    }
    const std::optional<VersionBlock> versionBlock = FindVersionBlock(searched, searchLength);
    if (!versionBlock) {
        return std::nullopt;
    }
    const std::optional<InfoBlock> infoBlock = FindInfoBlock(searched, searchLength);
    FirmwareVersion version = VersionFromWord(versionBlock->versionWord, family != BoardFamily::U);
    version.generation = infoBlock ? infoBlock->generation : (family == BoardFamily::U ? 5 : 7);
    version.build = versionBlock->build;
    return version;
}

std::optional<FirmwareVersion> ReadImageVersion(const Resources& resources,
                                                const BoardIdentity& board,
                                                const Diagnostics& diagnostics) {
    const std::optional<std::vector<uint8_t>> plain =
        ReadFirmwareResource(resources, FirmwareResourceId(board));
    if (!plain) {
        return std::nullopt;
    }
    return PlainImageVersion(*plain, BoardFamilyOf(board), diagnostics);
}

}  // namespace zelvo
