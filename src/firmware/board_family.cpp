/*
 * Answers what the firmware code asks about a board: BoardModelOf supplies the family and the
 * image, and the switches turn these into constants. The L cases leave their switch, so the return
 * after it also serves a value outside the enum.
 */
#include "firmware/board_family.h"

namespace zelvo {

BoardFamily BoardFamilyOf(const BoardIdentity& board) {
    return BoardModelOf(board).family;
}

uint16_t FirmwareResourceId(const BoardIdentity& board) {
    // Image and family are separate fields of the model: BI is an image here but has no case in
    // the family switches below.
    switch (BoardModelOf(board).image) {
        case BuiltInImage::R:
            return kFirmwareResourceR;
        case BuiltInImage::U:
            return kFirmwareResourceU;
        case BuiltInImage::BI:
            return kFirmwareResourceBI;
        case BuiltInImage::L:
            break;
    }
    return kFirmwareResourceL;
}

size_t FirmwareBufferSize(BoardFamily family) {
    switch (family) {
        case BoardFamily::R:
            return kFamilyRProgramBytes;
        case BoardFamily::U:
            return kFamilyUProgramBytes;
        case BoardFamily::L:
            break;
    }
    return kFamilyLProgramBytes;
}

std::optional<uint32_t> BoardVersionAddress(BoardFamily family) {
    switch (family) {
        case BoardFamily::R:
            return kApplicationAddressR;
        case BoardFamily::U:
            return kApplicationAddressU;
        case BoardFamily::L:
            break;
    }
    return std::nullopt;
}

}  // namespace zelvo
