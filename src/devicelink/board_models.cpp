/*
 * Looks up a board's model row, its variant's write buffer and the accepted USB ids in constexpr
 * tables, whose consistency is checked at compile time.
 */
#include "devicelink/board_models.h"

#include <algorithm>

#include "devicelink/board_model_checks.h"

namespace zelvo {

static_assert(BoardModelTableFault(kBoardModels).empty());

const BoardModel* FindBoardModel(const BoardIdentity& board) {
    const uint8_t type = board.BoardType();
    if (type == 0) {
        return nullptr;
    }
    // Order decides: 'R' also lies in the last row's range, 'A' to 0xFF, but its own row comes
    // first.
    const auto model = std::find_if(kBoardModels.begin(), kBoardModels.end(),
                                    [type](const BoardModel& m) { return m.Recognises(type); });
    return model == kBoardModels.end() ? nullptr : &*model;
}

const BoardModel& BoardModelOf(const BoardIdentity& board) {
    const BoardModel* model = FindBoardModel(board);
    return model != nullptr ? *model : kDigitLedModel;
}

const VariantWriteBuffer* VariantWriteBufferOf(const BoardIdentity& board) {
    const uint8_t variant = board.Variant();
    for (const VariantWriteBuffer& buffer : BoardModelOf(board).writeGroup.byVariant) {
        // An absent variant is 0, which is in neither "17" nor "345", so the result is nullptr.
        if (buffer.variants.find(static_cast<char>(variant)) != std::string_view::npos) {
            return &buffer;
        }
    }
    return nullptr;
}

bool IsAcceptedBoardId(uint16_t vendorId, uint16_t productId) {
    // The two ids are checked apart: 0x16C0 with 0xC35C passes although no row pairs them.
    const bool vendor = std::find(kAcceptedVendorIds.begin(), kAcceptedVendorIds.end(), vendorId) !=
                        kAcceptedVendorIds.end();
    const bool product = std::find(kAcceptedProductIds.begin(), kAcceptedProductIds.end(),
                                   productId) != kAcceptedProductIds.end();
    return vendor && product;
}

}  // namespace zelvo
