/*
 * Converts Intel-HEX text to program bytes in one pass. Each record is found by its colon, its
 * fields are read by a lenient digit parser, and its data goes to the segment base plus the
 * record's address. The end of the last completed record is kept as a fallback place for a record
 * that would leave the ROM area. Text that breaks off inside a record ends the pass, and that
 * record does not count towards the returned length.
 */
#include "firmware/intel_hex.h"

#include <algorithm>

namespace zelvo {
namespace {

int HexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Record types with a meaning of their own; all others carry data.
constexpr uint16_t kEndOfFile = 1;
constexpr uint16_t kExtendedSegment = 2;

}  // namespace

uint16_t ParseHexDigits(std::string_view chars, size_t count) {
    chars = chars.substr(0, std::min(count, chars.size()));
    // Without a NUL, find returns npos, which min turns into the full length.
    chars = chars.substr(0, std::min(chars.find('\0'), chars.size()));
    size_t i = 0;
    while (i < chars.size() && IsBlank(chars[i])) {
        ++i;
    }
    uint32_t value = 0;
    for (; i < chars.size() && HexValue(chars[i]) >= 0; ++i) {
        value = (value << 4) | static_cast<uint32_t>(HexValue(chars[i]));
    }
    return static_cast<uint16_t>(value);
}

uint32_t HexToBinary(std::span<const uint8_t> bytes, std::span<uint8_t> dest,
                     const Diagnostics& diagnostics) {
    const size_t terminator =
        static_cast<size_t>(std::find(bytes.begin(), bytes.end(), 0) - bytes.begin());
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), terminator);
    if (text.empty() || text[0] != ':') {
        return 0;
    }
    uint32_t segmentBase = 0;
    uint32_t highest = 0;
    uint32_t previousEnd = 0;
    size_t position = 0;
    for (;;) {
        const size_t colon = text.find(':', position);
        if (colon == std::string_view::npos) {
            return highest;
        }
        const std::string_view record = text.substr(colon + 1);
        const uint16_t count = ParseHexDigits(record, 2);
        // substr throws for a start past the end, so the offsets are clamped. Fields missing from
        // a cut-off record then read as 0.
        const uint16_t recordAddress =
            ParseHexDigits(record.substr(std::min<size_t>(2, record.size())), 4);
        const uint16_t type = ParseHexDigits(record.substr(std::min<size_t>(6, record.size())), 2);
        // Nine characters make up the header: the colon, two digits of count, four of address and
        // two of type.
        position = std::min(colon + 9, text.size());
        if (type == kEndOfFile) {
            return highest;
        }
        if (type == kExtendedSegment) {
            // The field counts units of 16 bytes: 0100 sets the base to 0x1000, and a later record
            // at 0x0020 lands at 0x1020.
            segmentBase = static_cast<uint32_t>(ParseHexDigits(text.substr(position), 4)) * 16;
            continue;
        }
        uint32_t address = recordAddress + segmentBase;
        if (address + count >= kHexRomLimit) {
            diagnostics.Trace("Address is out of ROM area: %X=%X, using prev addr=%X", address,
                              ParseHexDigits(text.substr(position), 2), previousEnd);
            // For example, 16 bytes at 0xFFF0 would end at 0x10000. If the previous record ended
            // at 0x0200, they go to 0x0200 to 0x020F instead.
            address = previousEnd;
            if (address + count >= kHexRomLimit) {
                continue;
            }
        }
        for (uint16_t i = 0; i < count; ++i) {
            // Bytes above 0x80 cannot be part of a record: the text is damaged from here on.
            if (position >= text.size() || static_cast<uint8_t>(text[position]) > 0x80) {
                return highest;
            }
            // The address advances even for a byte that does not fit, so the returned length can
            // exceed dest.size() and callers must cap it before using it as a size.
            if (address < dest.size()) {
                dest[address] = static_cast<uint8_t>(ParseHexDigits(text.substr(position), 2));
            }
            position = std::min(position + 2, text.size());
            ++address;
        }
        previousEnd = address;
        highest = std::max(highest, previousEnd);
    }
}

uint32_t HexToBinary(std::string_view text, std::span<uint8_t> dest,
                     const Diagnostics& diagnostics) {
    return HexToBinary(
        std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()), dest,
        diagnostics);
}

}  // namespace zelvo
