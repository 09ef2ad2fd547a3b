// A board's settings area as the program finds it: the block chain walked for every tag the
// program looks for, the settings read into the bank through the real settings controls, and the
// firmware checksums stored into it the way the upgrade does.
#include <algorithm>
#include <array>
#include <optional>
#include <vector>

#include "firmware/board_family.h"
#include "firmware/checksum_store.h"
#include "firmware/delayed_restart.h"
#include "firmware/settings_block.h"
#include "firmware/upgrade_context.h"
#include "firmware/upload_layout.h"
#include "form/status_line.h"
#include "form/templates.h"
#include "fuzz/board_session.h"
#include "platform/byte_order.h"
#include "transfer/settings_area.h"

namespace zelvo {
namespace {

using fuzz::BoardSession;
using fuzz::Check;

constexpr std::array<uint16_t, 6> kTags = {
    ProfileImage::kTagHead,         ProfileImage::kTagAppChecksum, ProfileImage::kTagProfiles,
    ProfileImage::kTagBootChecksum, ProfileImage::kTagBoardBlock,  ProfileImage::kTagEnd};

void WalkChain(std::span<const uint8_t> image) {
    for (const size_t limit : {kSettingsAreaBytes, size_t{512}, image.size() / 2}) {
        for (const uint16_t tag : kTags) {
            const SettingsBlockSearch found = FindSettingsBlock(image, tag, limit);
            if (found.data) {
                Check(*found.data >= 2 && *found.data <= image.size(),
                      "a block's data starts inside the image");
                Check(tag == ProfileImage::kTagEnd || *found.data >= ProfileImage::kBlockHeadSize,
                      "a found block's head lies in front of its data");
            }
        }
        if (const std::optional<size_t> end = FindChainEnd(image, limit)) {
            Check(*end + ProfileImage::kBlockHeadSize <= image.size() &&
                      GetLe16(image, *end) == ProfileImage::kTagEnd,
                  "the chain's end is an end tag inside the image");
        }
    }
}

// The value word of the block with `tag` in the board's area; none without such a block.
std::optional<uint16_t> BlockValue(std::span<const uint8_t> area, uint16_t tag) {
    const std::optional<size_t> data = FindSettingsBlock(area, tag).data;
    if (!data || *data + 2 > area.size()) {
        return std::nullopt;
    }
    return GetLe16(area, *data);
}

// A store either leaves the area alone or leaves the checksum in the block of `tag`.
void CheckStored(BoardSession& s, const std::vector<uint8_t>& before, uint16_t tag,
                 uint16_t checksum, bool stored) {
    const std::vector<uint8_t> after = s.Area();
    if (!stored || after == before) {
        return;
    }
    Check(BlockValue(after, tag) == checksum, "a stored checksum is in its block");
}

// The first byte of an input: the board in its low four bits (their value mod 3), and which
// checksums the upgrade stores into the area in its high ones. A store writes the whole area
// back in hundreds of reports, many times the cost of the read, so each needs two bits set: a
// quarter of the inputs store each.
constexpr uint8_t kBoardBits = 0x0F;
constexpr uint8_t kStoreApplication = 0x30;
constexpr uint8_t kStoreBootloader = 0xC0;

void StoreChecksums(BoardSession& s, uint8_t selector, uint16_t checksum) {
    DelayedRestart delayedRestart;
    UpgradeContext context{s.link,         s.prompts,        s.events, s.diagnostics, s.window,
                           delayedRestart, FirmwareImages{}, "",       nullptr,       nullptr};
    const BoardIdentity& board = s.link.Identity();
    // The upload stores the checksums while the board is in its update mode.
    s.board.SetUpdateMode(true);
    const ApplicationLayout application = ApplicationLayoutFor(board);
    if ((selector & kStoreApplication) == kStoreApplication && application.checksumArea) {
        const std::vector<uint8_t> before = s.Area();
        const bool stored = StoreApplicationChecksum(context, application.kind,
                                                     *application.checksumArea, checksum);
        CheckStored(s, before, ProfileImage::kTagAppChecksum, checksum, stored);
    }
    if ((selector & kStoreBootloader) == kStoreBootloader &&
        BoardFamilyOf(board) != BoardFamily::U) {
        const std::vector<uint8_t> before = s.Area();
        const uint16_t bootloaderChecksum = static_cast<uint16_t>(checksum + 1);
        const bool stored =
            StoreBootloaderChecksum(context, BootloaderLayoutFor(board), bootloaderChecksum);
        CheckStored(s, before, ProfileImage::kTagBootChecksum, bootloaderChecksum, stored);
    }
}

BoardSession& Session(uint8_t selector) {
    // Family R keeps profiles and both checksums, family U profiles alone, family L checksums.
    static BoardSession r("R");
    static BoardSession u("U");
    static BoardSession l("V");
    switch ((selector & kBoardBits) % 3) {
        case 0:
            return r;
        case 1:
            return u;
    }
    return l;
}

}  // namespace
}  // namespace zelvo

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace zelvo;
    if (size == 0) {
        return 0;
    }
    const std::span<const uint8_t> area = fuzz::Bytes(data, size).subspan(1);
    WalkChain(area);

    BoardSession& s = Session(data[0]);
    s.Reset(area);
    if (SettingsAreaOf(s.link.Identity())) {
        TransferContext context = s.Context();
        Check(ReadSettingsFromBoard(context, false), "a present board's settings are read");
        Check(s.window.GetText(kStatusLineId) == StatusText(StatusCode::Ok),
              "the read ends with OK");
    }
    StoreChecksums(s, data[0], static_cast<uint16_t>(0x5A00 | data[0]));
    return 0;
}
