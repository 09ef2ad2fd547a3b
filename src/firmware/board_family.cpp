#include "firmware/board_family.h"

namespace zelvo {

BoardFamily BoardFamilyOf(const BoardIdentity& board) {
    if (IsTypeR(board) || IsTypeCtoF(board)) {
        return BoardFamily::R;
    }
    if (IsTypeUBI(board)) {
        return BoardFamily::U;
    }
    return BoardFamily::L;
}

uint16_t FirmwareResourceId(const BoardIdentity& board) {
    switch (BoardFamilyOf(board)) {
        case BoardFamily::R:
            return kFirmwareResourceR;
        case BoardFamily::U:
            return IsTypeBIW(board) ? kFirmwareResourceBI : kFirmwareResourceU;
        case BoardFamily::L:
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
