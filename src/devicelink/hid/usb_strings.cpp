/*
 * Converts between UTF-8 and the little-endian 16-bit units of USB strings and takes received
 * string descriptors apart, without touching a device or keeping state. Text passes through
 * DecodeUtf8 to a code point and through AppendCodePoint to bytes, ready for CopyUtf16String to
 * fit into a caller's buffer. ChooseLanguageId expects the body that StringDescriptorBody cuts out
 * of descriptor 0.
 */
#include "devicelink/hid/usb_strings.h"

#include <algorithm>

#include "platform/byte_order.h"

namespace zelvo {
namespace {

constexpr uint8_t kStringDescriptorType = 3;
constexpr uint32_t kReplacementCharacter = 0xFFFD;

void AppendUnit(std::vector<uint8_t>& out, uint32_t unit) {
    out.push_back(static_cast<uint8_t>(unit & 0xFF));
    out.push_back(static_cast<uint8_t>((unit >> 8) & 0xFF));
}

void AppendCodePoint(std::vector<uint8_t>& out, uint32_t codePoint) {
    if (codePoint < 0x10000) {
        AppendUnit(out, codePoint);
        return;
    }
    // The 20-bit offset is split into a surrogate pair: U+1F600 gives 0xF600, hence 0xD83D and
    // 0xDE00.
    const uint32_t offset = codePoint - 0x10000;
    AppendUnit(out, 0xD800 | (offset >> 10));
    AppendUnit(out, 0xDC00 | (offset & 0x3FF));
}

// Decodes the sequence at `pos`; returns its length, or 0 when it is malformed (overlong,
// surrogate, beyond U+10FFFF, truncated, or a stray continuation byte).
size_t DecodeUtf8(std::string_view text, size_t pos, uint32_t& codePoint) {
    const uint8_t lead = static_cast<uint8_t>(text[pos]);
    size_t length = 0;
    uint32_t minimum = 0;
    if (lead < 0x80) {
        codePoint = lead;
        return 1;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2;
        minimum = 0x80;
        codePoint = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        minimum = 0x800;
        codePoint = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        minimum = 0x10000;
        codePoint = lead & 0x07;
    } else {
        return 0;
    }
    // Checked before the loop, which indexes up to pos + length - 1; `pos` must lie inside the
    // text, or the subtraction wraps.
    if (text.size() - pos < length) {
        return 0;
    }
    for (size_t i = 1; i < length; ++i) {
        const uint8_t next = static_cast<uint8_t>(text[pos + i]);
        if ((next & 0xC0) != 0x80) {
            return 0;
        }
        codePoint = (codePoint << 6) | (next & 0x3F);
    }
    // `minimum` catches overlong forms: C0 80 decodes to 0, below 0x80.
    if (codePoint < minimum || codePoint > 0x10FFFF ||
        (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
        return 0;
    }
    return length;
}

}  // namespace

std::vector<uint8_t> Utf8ToUtf16Le(std::string_view utf8) {
    std::vector<uint8_t> out;
    out.reserve(utf8.size() * 2);
    size_t pos = 0;
    while (pos < utf8.size()) {
        uint32_t codePoint = 0;
        const size_t length = DecodeUtf8(utf8, pos, codePoint);
        if (length == 0) {
            AppendCodePoint(out, kReplacementCharacter);
            // Stepping one byte keeps a valid character behind a bad lead: C3 41 yields U+FFFD,
            // then 'A'.
            ++pos;
        } else {
            AppendCodePoint(out, codePoint);
            pos += length;
        }
    }
    return out;
}

void CopyUtf16String(std::span<const uint8_t> utf16le, std::span<uint8_t> buffer) {
    const size_t count = std::min(utf16le.size(), buffer.size());
    std::copy_n(utf16le.begin(), count, buffer.begin());
    // A single spare byte stays untouched, since half a terminator would be useless.
    if (buffer.size() - count >= 2) {
        buffer[count] = 0;
        buffer[count + 1] = 0;
    }
}

std::optional<std::span<const uint8_t>> StringDescriptorBody(std::span<const uint8_t> received) {
    // A bLength below 2 would make `end - 2` wrap. The result is a view into `received` and lives
    // no longer than those bytes.
    if (received.size() < 2 || received[0] < 2 || received[1] != kStringDescriptorType) {
        return std::nullopt;
    }
    const size_t end = std::min<size_t>(received.size(), received[0]);
    return received.subspan(2, end - 2);
}

uint16_t ChooseLanguageId(std::optional<std::span<const uint8_t>> languageIds) {
    if (!languageIds || languageIds->size() < 2) {
        return kUsEnglishLanguageId;
    }
    // An odd trailing byte is ignored.
    for (size_t offset = 0; offset + 1 < languageIds->size(); offset += 2) {
        if (GetLe16(*languageIds, offset) == kUsEnglishLanguageId) {
            return kUsEnglishLanguageId;
        }
    }
    return GetLe16(*languageIds, 0);
}

}  // namespace zelvo
