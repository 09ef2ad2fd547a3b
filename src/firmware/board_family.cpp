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
            return 0x40000;
        case BoardFamily::U:
            return 0x7FFF;
        case BoardFamily::L:
            break;
    }
    return 0x20000;
}

std::optional<uint32_t> BoardVersionAddress(BoardFamily family) {
    switch (family) {
        case BoardFamily::R:
            return 0x80007000;
        case BoardFamily::U:
            return 0x2000;
        case BoardFamily::L:
            break;
    }
    return std::nullopt;
}

}  // namespace zelvo
