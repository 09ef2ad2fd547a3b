/*
 * Reads the firmware version out of an image, either in the image's own numbers or as a given
 * board would read it. A resource is first decoded from its running sums; for family U the
 * resulting Intel-HEX text is then converted to program bytes. The version and info blocks are
 * searched in those bytes. A missing version block means no version, while a missing info block
 * only means a default generation.
 */
#include "firmware/image_version.h"

#include <algorithm>

#include "firmware/board_version.h"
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
    // The converter also counts addresses it could not store, so its result can exceed the buffer.
    // The cap keeps length within bytes, which is never shorter than kFamilyUProgramBytes.
    program.length = std::min<size_t>(highest, kFamilyUProgramBytes);
    return program;
}

namespace {

// The bytes an image's version is searched in, and the blocks found there.
struct ImageBlocks {
    // For family U, searched points into this vector, so both must live together. A copy of the
    // struct would still have its span on the original's bytes.
    HexProgram program;  // family U: the program the Intel-HEX text describes
    std::span<const uint8_t> searched;
    std::optional<VersionBlock> version;
    std::optional<InfoBlock> info;
};

ImageBlocks FindImageBlocks(std::span<const uint8_t> plain, BoardFamily family,
                            const Diagnostics& diagnostics) {
    ImageBlocks blocks;
    blocks.searched = plain;
    size_t searchLength = plain.size();
    if (family == BoardFamily::U) {
        blocks.program = ConvertHexProgram(plain, diagnostics);
        blocks.searched = blocks.program.bytes;
        searchLength = blocks.program.length;
    }
    blocks.version = FindVersionBlock(blocks.searched, searchLength);
    blocks.info = FindInfoBlock(blocks.searched, searchLength);
    return blocks;
}

uint16_t ImageGeneration(const ImageBlocks& blocks, BoardFamily family) {
    return blocks.info ? blocks.info->generation : (family == BoardFamily::U ? 5 : 7);
}

}  // namespace

std::optional<FirmwareVersion> PlainImageVersion(std::span<const uint8_t> plain, BoardFamily family,
                                                 const Diagnostics& diagnostics) {
    const ImageBlocks blocks = FindImageBlocks(plain, family, diagnostics);
    if (!blocks.version) {
        return std::nullopt;
    }
    // Only family U keeps a major number of 0; for the other families the word 0x000A reads as
    // 2.10.
    FirmwareVersion version =
        VersionFromWord(blocks.version->versionWord, family != BoardFamily::U);
    version.generation = ImageGeneration(blocks, family);
    version.build = blocks.version->build;
    return version;
}

std::optional<FirmwareVersion> PlainImageVersionOnBoard(std::span<const uint8_t> plain,
                                                        const BoardIdentity& board,
                                                        const Diagnostics& diagnostics) {
    const BoardFamily family = BoardFamilyOf(board);
    const ImageBlocks blocks = FindImageBlocks(plain, family, diagnostics);
    if (!blocks.version) {
        return std::nullopt;
    }
    std::optional<FirmwareVersion> version;
    if (BoardVersionAddress(family)) {
        version = VersionAsBoardReads(board, blocks.searched, *blocks.version);
    }
    // Reached with no version when the family has no version address or the board's rule gives no
    // result. The call takes plain, not blocks.searched, because it does the Intel-HEX conversion
    // itself.
    if (!version) {
        return PlainImageVersion(plain, family, diagnostics);
    }
    // The build stays as the board's rule gave it; only the generation is replaced by the image's.
    version->generation = ImageGeneration(blocks, family);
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

std::optional<FirmwareVersion> ReadImageVersionOnBoard(const Resources& resources,
                                                       const BoardIdentity& board,
                                                       const Diagnostics& diagnostics) {
    // This vector owns the decoded bytes and must outlive the call below, which only borrows them
    // as a span.
    const std::optional<std::vector<uint8_t>> plain =
        ReadFirmwareResource(resources, FirmwareResourceId(board));
    if (!plain) {
        return std::nullopt;
    }
    return PlainImageVersionOnBoard(*plain, board, diagnostics);
}

}  // namespace zelvo
