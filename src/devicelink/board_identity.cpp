#include "devicelink/board_identity.h"

namespace zelvo {

uint8_t BoardIdentity::SerialChar(size_t index) const {
    if (index >= SerialLength()) {
        return 0;
    }
    return SerialNumber[2 * index];
}

size_t BoardIdentity::SerialLength() const {
    size_t chars = 0;
    while (2 * chars + 1 < SerialNumber.size() &&
           (SerialNumber[2 * chars] != 0 || SerialNumber[2 * chars + 1] != 0)) {
        ++chars;
    }
    return chars;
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
    if (BoardType() != 'W') {
        return false;
    }
    const uint8_t c12 = Variant();
    return c12 == 0x7F || c12 == 0;
}

bool IsTypeR(const BoardIdentity& id) {
    return id.BoardType() == 'R';
}

bool IsTypeCtoF(const BoardIdentity& id) {
    const uint8_t t = id.BoardType();
    return t >= 'C' && t <= 'F';
}

bool IsTypeUBI(const BoardIdentity& id) {
    const uint8_t t = id.BoardType();
    return t == 'U' || t == 'B' || t == 'I';
}

bool IsTypeBIW(const BoardIdentity& id) {
    const uint8_t t = id.BoardType();
    return t == 'B' || t == 'I' || t == 'W';
}

bool IsUBIVariant17(const BoardIdentity& id) {
    return IsTypeUBI(id) && (id.Variant() == '1' || id.Variant() == '7');
}

bool IsUBIVariant345(const BoardIdentity& id) {
    const uint8_t v = id.Variant();
    return IsTypeUBI(id) && (v == '3' || v == '4' || v == '5');
}

bool IsLegacyBoard(const BoardIdentity& id) {
    return id.MajorVersion() <= 4 && id.BoardType() < 0x41;
}

}  // namespace zelvo
