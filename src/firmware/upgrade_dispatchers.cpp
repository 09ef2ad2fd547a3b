#include "firmware/upgrade_dispatchers.h"

#include <optional>

#include "firmware/board_family.h"
#include "firmware/elf_image.h"
#include "firmware/info_block_rewrite.h"
#include "firmware/intel_hex.h"
#include "firmware/markers.h"
#include "firmware/upload_engine.h"
#include "form/templates.h"

namespace zelvo {

namespace {

// Pages of family L boards that hold the info block.
constexpr uint32_t kInfoBlockPages[] = {0xE0000, 0xE0400};

std::optional<FirmwareImage> LoadElf(const UpgradeRequest& request, BoardFamily family) {
    if (request.source != kUpgradeSourceMemory) {
        return std::nullopt;
    }
    return LoadElfImage(request.image, family);
}

std::optional<FirmwareImage> LoadHex(UpgradeContext& context, const UpgradeRequest& request) {
    if (request.source != kUpgradeSourceResource) {
        return std::nullopt;
    }
    const std::optional<std::vector<uint8_t>> text = context.images.plain(request.resourceId);
    if (!text) {
        return std::nullopt;
    }
    FirmwareImage image;
    image.bytes.assign(kFamilyUProgramBytes, 0);
    const uint32_t converted = HexToBinary(*text, image.bytes, context.diagnostics);
    image.length = converted;
    if (converted > kFamilyUProgramBytes) {
        ShowCodeSizeMessage(context.prompts, converted, kFamilyUProgramBytes);
        image.length = kFamilyUProgramBytes;
    }
    return image;
}

using InfoBlockRewrite = bool (*)(std::span<uint8_t>, size_t, BoardIdentity&,
                                  const UpgradeRequest&);

bool RewriteR(std::span<uint8_t> image, size_t info, BoardIdentity& board,
              const UpgradeRequest& request) {
    return RewriteInfoBlockR(image, info, board, request);
}

// The steps after loading, common to the three dispatchers; `rewrite` is none for family U,
// whose images carry no bootloader part to upload.
bool RunSteps(UpgradeContext& context, const UpgradeRequest& request, FirmwareImage& image,
              InfoBlockRewrite rewrite) {
    bool result = false;
    if (request.flags & UPG_DELETE_INFOBLOCK) {
        result = DeleteInfoBlock(context, request);
    }
    if (request.flags & UPG_APPLICATION) {
        result = UploadApplication(context, "", image, request.flags);
    }
    if ((request.flags & UPG_INFOBLOCK) && rewrite != nullptr) {
        const std::optional<size_t> info = FindMarker(image.Content(), INFO_MARK);
        if (info && InfoBlockFits(image.bytes, *info) &&
            context.prompts.AskYesNo("Old bootloader code detected!\n\nAre you ready to update?",
                                     "Bootloader Update", QuestionDefault::No)) {
            rewrite(image.bytes, *info, context.link.Identity(), request);
            result = UploadBootloader(context, "", image);
        }
    }
    if (result && (request.flags & UPG_RESTART)) {
        RestartBoard(context.link);
    }
    return result;
}

}  // namespace

bool UpgradeElfBigEndian(UpgradeContext& context, const UpgradeRequest& request) {
    std::optional<FirmwareImage> image = LoadElf(request, BoardFamily::R);
    return image && RunSteps(context, request, *image, RewriteR);
}

bool UpgradeHex(UpgradeContext& context, const UpgradeRequest& request) {
    std::optional<FirmwareImage> image = LoadHex(context, request);
    return image && RunSteps(context, request, *image, nullptr);
}

bool UpgradeElfLittleEndian(UpgradeContext& context, const UpgradeRequest& request) {
    std::optional<FirmwareImage> image = LoadElf(request, BoardFamily::L);
    return image && RunSteps(context, request, *image, RewriteInfoBlockL);
}

bool DeleteInfoBlock(UpgradeContext& context, const UpgradeRequest& request) {
    if (!context.prompts.AskYesNo("Delete info block?", "Info", QuestionDefault::No)) {
        return true;
    }
    DeviceLink& link = context.link;
    context.mainWindow.SetText(kStatusLineId, "Erasing...");
    const bool result = link.USBFlashCommand(MEM_CONTROL, {}, kControlProgramming, 0);
    for (const uint32_t page : kInfoBlockPages) {
        link.USBFlashCommand(MEM_ERASE, {}, page, 0);
    }
    if (request.flags & UPG_RESTART) {
        RestartBoard(link);
    }
    return result;
}

}  // namespace zelvo
