// "Save settings to Device" and "Total Clear/Reset" against a simulated board whose settings area,
// whose bank and whose faults come from the input. A write that ends with "OK" must have left on
// the board exactly what it reports: the packed sets in the records block, the board block behind
// them, the blocks in front as they were; a write refused before the erase leaves the board alone.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "firmware/settings_block.h"
#include "form/status_line.h"
#include "form/templates.h"
#include "fuzz/board_session.h"
#include "platform/byte_order.h"
#include "settings/profile_sets.h"
#include "transfer/settings_area.h"

namespace zelvo {
namespace {

using fuzz::BoardSession;
using fuzz::Check;

BoardSession& Session(size_t index) {
    static BoardSession r("R");
    static BoardSession c("C");
    static BoardSession u("U");
    static BoardSession b("B");
    static BoardSession i("I");
    BoardSession* const sessions[] = {&r, &c, &u, &b, &i};
    return *sessions[index];
}

void ArmFaults(FuzzedDataProvider& input, sim::Faults& faults) {
    const uint8_t which = input.ConsumeIntegral<uint8_t>();
    if (which & 0x01) {
        faults.writeTimeouts = input.ConsumeIntegralInRange<uint32_t>(1, 40);
    }
    if (which & 0x02) {
        faults.refusedCommits = input.ConsumeIntegralInRange<uint32_t>(1, 2);
    }
    if (which & 0x04) {
        faults.failedStringReads = input.ConsumeIntegralInRange<uint32_t>(1, 3);
        faults.failedStringIndex = kMemReadString;
    }
    if (which & 0x08) {
        faults.unplugAfterReports = input.ConsumeIntegralInRange<int32_t>(1, 400);
    }
    if (which & 0x10) {
        // One open refused, counted from here: any single step of the write can be the one.
        const uint32_t refused = input.ConsumeIntegralInRange<uint32_t>(1, 40);
        faults.refuseOpen = [refused, opens = uint32_t{0}](uint32_t) mutable {
            return ++opens == refused;
        };
    }
}

// The user's edits: every slot of every set and the board block, from what is left of the input.
void FillBank(FuzzedDataProvider& input, ProfileBank& bank) {
    for (SettingSlots& slots : bank.slots) {
        for (uint16_t& slot : slots) {
            slot = input.ConsumeIntegral<uint16_t>();
        }
    }
    const std::vector<uint8_t> block = input.ConsumeBytes<uint8_t>(bank.boardBlock.size());
    std::copy(block.begin(), block.end(), bank.boardBlock.begin());
}

// The area as the board hands it out once it is back and answers again.
std::vector<uint8_t> ReadBack(BoardSession& s, const SettingsArea& area) {
    s.board.GetFaults() = sim::Faults{};
    s.board.Replug();
    s.clock.Advance(BoardSession::kSettleMs);
    std::vector<uint8_t> bytes(area.size, 0);
    Check(s.link.USBFlashRead(area.address, bytes), "the area reads back");
    return bytes;
}

void CheckWritten(BoardSession& s, const SettingsArea& area, const std::vector<uint8_t>& before,
                  const std::vector<uint8_t>& packed) {
    const std::vector<uint8_t> after = ReadBack(s, area);
    const SettingsBlockSearch records = FindSettingsBlock(after, ProfileImage::kTagProfiles);
    Check(GetLe16(after, 0) == ProfileImage::kTagHead, "the written image starts with its head");
    Check(records.data.has_value() && *records.data + packed.size() <= after.size(),
          "the records block is in the written chain");
    Check(std::equal(packed.begin(), packed.end(), after.begin() + *records.data),
          "the records block holds the packed sets");
    const size_t start = *records.data - ProfileImage::kBlockHeadSize;
    if (GetLe16(before, 0) == ProfileImage::kTagHead) {
        Check(std::equal(after.begin(), after.begin() + start, before.begin()),
              "the blocks in front of the records are kept");
    }
    if (!area.hasBoardBlock) {
        return;
    }
    const SettingsBlockSearch board = FindSettingsBlock(after, ProfileImage::kTagBoardBlock);
    Check(board.data == start + area.recordsBlockLength + ProfileImage::kBlockHeadSize,
          "the board block follows the records block");
    Check(
        std::equal(s.bank.boardBlock.begin(), s.bank.boardBlock.end(), after.begin() + *board.data),
        "the board block holds the bank's");
    Check(FindChainEnd(after) == start + area.recordsBlockLength + ProfileImage::kBoardBlockLength,
          "the chain ends behind the board block");
}

}  // namespace
}  // namespace zelvo

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace zelvo;
    FuzzedDataProvider input(data, size);
    BoardSession& s = Session(input.ConsumeIntegralInRange<size_t>(0, 4));
    const WriteMode mode =
        input.ConsumeIntegral<uint8_t>() < 0x20 ? WriteMode::TotalClear : WriteMode::Write;
    const std::vector<uint8_t> start = input.ConsumeBytes<uint8_t>(s.AreaSize());
    s.Reset(start);
    const std::vector<uint8_t> before = s.Area();
    ArmFaults(input, s.board.GetFaults());
    FillBank(input, s.bank);

    const std::optional<SettingsArea> area = SettingsAreaOf(s.link.Identity());
    Check(area.has_value(), "the settings transfer serves the board");
    const std::vector<uint8_t> packed = PackProfileSets(s.bank, s.link.Identity());
    TransferContext context = s.Context();
    Check(WriteSettingsToBoard(context, mode), "a write the user agreed to runs");

    const std::string status = s.window.GetText(kStatusLineId);
    // Every failure after the erase is told in a message box; without one, the first read failed
    // or the image could not take the sets.
    const auto& asked = s.prompts.History();
    const bool told = std::any_of(asked.begin(), asked.end(), [](const ScriptedPrompts::Asked& a) {
        return a.kind == ScriptedPrompts::Kind::Notice;
    });
    if (status == StatusText(StatusCode::Failed) && !told) {
        Check(mode == WriteMode::Write && s.Area() == before,
              "a write refused before the erase leaves the board alone");
    }
    if (status == StatusText(StatusCode::UsbIoError) && !told) {
        Check(mode == WriteMode::Write && s.Area() == before,
              "a write whose first read failed leaves the board alone");
    }
    if (status != StatusText(StatusCode::Ok)) {
        return 0;
    }
    if (mode == WriteMode::TotalClear) {
        const std::vector<uint8_t> after = ReadBack(s, *area);
        Check(std::all_of(after.begin(), after.end(), [](uint8_t b) { return b == 0xFF; }),
              "a total clear leaves the area erased");
        return 0;
    }
    CheckWritten(s, *area, before, packed);
    return 0;
}
