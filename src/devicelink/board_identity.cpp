/*
 * Reads a board's traits out of its UTF-16LE serial number: character i takes bytes 2i and 2i+1,
 * character 0 picks the model row and character 12 the variant. The type questions are answered
 * from that row, also for an empty serial, which gets the digit row.
 */
#include "devicelink/board_identity.h"

#include "devicelink/board_models.h"
#include "platform/byte_order.h"

namespace zelvo {

uint8_t BoardIdentity::SerialChar(size_t index) const {
    if (index >= SerialLength()) {
        return 0;
    }
    return SerialNumber[2 * index];
}

uint16_t BoardIdentity::SerialUnit(size_t index) const {
    // Both bytes must lie in the 255-byte buffer, so `index` may go up to 126.
    return GetLe16(SerialNumber, 2 * index);
}

void BoardIdentity::SetSerialChar(size_t index, uint8_t value) {
    PutLe16(SerialNumber, 2 * index, value);
}

size_t BoardIdentity::SerialLength() const {
    return Utf16Length(SerialNumber);
}

std::string BoardIdentity::SerialText(size_t maxChars) const {
    std::string text;
    const size_t length = SerialLength();
    for (size_t i = 0; i < length && i < maxChars; ++i) {
        text += static_cast<char>(SerialNumber[2 * i]);
    }
    return text;
}

bool BoardIdentity::ComputeDoubleSend() const {
    if (!BoardModelOf(*this).sendsTwiceWithoutVariant) {
        return false;
    }
    const uint8_t c12 = Variant();
    // A 'W' serial of 12 characters ends at index 11, so its variant reads as 0 and the board
    // sends twice.
    return c12 == 0x7F || c12 == 0;
}

size_t Utf16Length(std::span<const uint8_t> utf16le) {
    size_t chars = 0;
    while (2 * chars + 1 < utf16le.size() &&
           (utf16le[2 * chars] != 0 || utf16le[2 * chars + 1] != 0)) {
        ++chars;
    }
    return chars;
}

bool IsTypeR(const BoardIdentity& id) {
    return BoardModelOf(id).group == BoardGroup::R;
}

bool IsTypeCtoF(const BoardIdentity& id) {
    return BoardModelOf(id).group == BoardGroup::CtoF;
}

bool IsTypeUBI(const BoardIdentity& id) {
    return BoardModelOf(id).group == BoardGroup::UBI;
}

bool IsTypeBIW(const BoardIdentity& id) {
    return BoardModelOf(id).typeBIW;
}

bool IsUBIVariant17(const BoardIdentity& id) {
    // Compares addresses, not contents: the model rows refer to the very array this buffer is an
    // element of.
    return VariantWriteBufferOf(id) == &kVariant17Buffer;
}

bool IsUBIVariant345(const BoardIdentity& id) {
    return VariantWriteBufferOf(id) == &kVariant345Buffer;
}

bool IsLegacyBoard(const BoardIdentity& id) {
    const std::optional<uint8_t> upTo = BoardModelOf(id).legacyUpToMajor;
    // For the digit row, version 0x04FF is major 4 and legacy, 0x0500 is not.
    return upTo && id.MajorVersion() <= *upTo;
}

}  // namespace zelvo
