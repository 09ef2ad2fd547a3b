/*
 * Patches the info block inside a firmware image so that it carries the identity of the board to
 * be updated. Both rewrites check that the block fits before they write anything, then set the
 * type, the serial part and the characters from 13 on. The order of the steps matters, above all
 * for family L, where a later write can replace an earlier one and the board's own serial number
 * may change on the way.
 */
#include "firmware/info_block_rewrite.h"

#include <array>
#include <optional>

#include "firmware/serial_code.h"
#include "firmware/version_block.h"
#include "platform/byte_order.h"

namespace zelvo {

namespace {

// One InfoBlock in an image; only the low byte of a character is written unless a whole one is
// copied.
class InfoChars {
  public:
    // No setter here checks bounds, so InfoBlockFits must have passed for this image and offset
    // first.
    InfoChars(std::span<uint8_t> image, size_t infoOffset) : image_(image), info_(infoOffset) {}

    void Set(size_t index, uint8_t value) { image_[At(index)] = value; }
    void Set(size_t index, std::initializer_list<uint8_t> values) {
        for (const uint8_t value : values) {
            Set(index++, value);
        }
    }
    void CopyWhole(size_t index, const BoardIdentity& board) {
        PutLe16(image_, At(index), board.SerialUnit(index));
    }
    // Tens and units of a byte, as two characters from `index` on.
    void SetDigits(size_t index, uint8_t value) {
        // Two characters hold 0 to 99: 42 becomes '4' and '2', and 7 becomes '0' and '7'.
        Set(index, static_cast<uint8_t>('0' + value / 10));
        Set(index + 1, static_cast<uint8_t>('0' + value % 10));
    }

  private:
    size_t At(size_t index) const { return info_ + InfoBlock::CharOffset(index); }

    std::span<uint8_t> image_;
    size_t info_;
};

// Step 3 of both rewrites: the serial number and its code.
void WriteSerial(InfoChars& chars, const BoardIdentity& board, const UpgradeRequest& request) {
    if ((request.flags & UPG_SERIAL) == 0) {
        for (size_t i = 2; i <= 9; ++i) {
            chars.CopyWhole(i, board);
        }
        return;
    }
    // Number 57 becomes '0', '5', '7' in characters 2 to 4, and its code goes to 6 to 9. Character
    // 5 is not written on this path, so a '-' set there by the family L rewrite stays.
    const uint16_t n = request.serialNumber;
    // Numbers of 1000 and more run past '9' in the first digit, as they always have.
    chars.Set(2, {static_cast<uint8_t>('0' + n / 100), static_cast<uint8_t>('0' + n % 100 / 10),
                  static_cast<uint8_t>('0' + n % 10)});
    const std::array<char, 4> code = SerialCode(n);
    for (size_t i = 0; i < code.size(); ++i) {
        chars.Set(6 + i, static_cast<uint8_t>(code[i]));
    }
}

bool SerialUnset(uint8_t c) {
    return c == 0x7F || c == '_' || c == 0;
}

}  // namespace

bool InfoBlockFits(std::span<const uint8_t> image, size_t infoOffset) {
    // The offset is compared first because the unsigned subtraction would wrap for an offset past
    // the end.
    return infoOffset <= image.size() &&
           image.size() - infoOffset >= InfoBlock::CharOffset(kInfoBlockRewrittenChars);
}

bool RewriteInfoBlockR(std::span<uint8_t> image, size_t infoOffset, const BoardIdentity& board,
                       const UpgradeRequest& request) {
    if (!InfoBlockFits(image, infoOffset)) {
        return false;
    }
    InfoChars chars(image, infoOffset);
    chars.Set(0, board.BoardType());
    chars.Set(1, board.SerialChar(1));
    WriteSerial(chars, board, request);
    if (SerialUnset(board.SerialChar(13))) {
        chars.Set(13, {'0', '4', '0', '0'});
    } else {
        chars.Set(13, {board.SerialChar(13), board.SerialChar(14)});
    }
    if (board.SerialChar(15) == 0x7F) {
        chars.Set(15, {'0', '0'});
    }
    // The bytes 2 and 4 past the start of the version block give two digits each: 3 and 10 put
    // "0310" into characters 13 to 16. Without a version block they become "3100".
    if (const std::optional<VersionBlock> version = FindVersionBlock(image)) {
        chars.SetDigits(13, image[version->offset + 2]);
        chars.SetDigits(15, image[version->offset + 4]);
    } else {
        chars.Set(13, {'3', '1', '0', '0'});
    }
    return true;
}

bool RewriteInfoBlockL(std::span<uint8_t> image, size_t infoOffset, BoardIdentity& board,
                       const UpgradeRequest& request) {
    if (!InfoBlockFits(image, infoOffset)) {
        return false;
    }
    InfoChars chars(image, infoOffset);
    const uint8_t type = board.BoardType();
    const uint8_t second = board.SerialChar(1);
    const bool convertedW =
        type == 'W' && (second == 0x7F || second == '0' || second == '7' || board.Variant() == '0');
    chars.Set(0, convertedW ? 'V' : type);
    // This comes after the choice between 'V' and the board's type and overrides it: a converted
    // 'W' board with '-' in character 6 ends up as 'M'. Type 'X' keeps its letter but still gets
    // the dashes.
    if (board.SerialChar(6) == '-' || type == 'O') {
        if (type != 'X') {
            chars.Set(0, 'M');
        }
        chars.Set(5, '-');
        chars.Set(10, '-');
        // The board must change before the steps below read it. Without UPG_SERIAL, WriteSerial
        // copies characters 2 to 9 from the board, and the '_' in character 13 counts as unset,
        // which selects "0301".
        board.SetSerialChar(2, '_');
        board.SetSerialChar(13, '_');
    }
    WriteSerial(chars, board, request);
    if (SerialUnset(board.SerialChar(13))) {
        chars.Set(13, {'0', '3', '0', '1'});
    } else {
        chars.Set(13, {board.SerialChar(13), board.SerialChar(14)});
    }
    if (board.SerialChar(15) == 0x7F) {
        chars.Set(15, {'0', '6'});
    }
    // Unlike in the family R rewrite, the version block supplies only characters 15 and 16; 13 and
    // 14 stay as set above.
    if (const std::optional<VersionBlock> version = FindVersionBlock(image)) {
        chars.SetDigits(15, image[version->offset + 4]);
    }
    chars.Set(1, 'V');
    return true;
}

}  // namespace zelvo
