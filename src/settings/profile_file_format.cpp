/*
 * Converts between profile file bytes and a header plus 80-byte records. Reading goes from
 * ParseProfileFile through ProfileFileHeader::FromBytes to as many complete records as the type
 * byte allows. Writing packs the bank first, then puts a header from Make in front of either one
 * record or all seven. Packing updates the bank's records, which is why the builders take the bank
 * by non-const reference.
 */
#include "settings/profile_file_format.h"

#include <algorithm>

#include "devicelink/board_identity.h"
#include "platform/byte_order.h"
#include "settings/profile_sets.h"

namespace zelvo {
namespace {

// Appends one UTF-16 code unit as one to three UTF-8 bytes; 0x00E9, for example, becomes C3 A9.
void AppendUtf8(std::string& text, uint16_t unit) {
    if (unit < 0x80) {
        text += static_cast<char>(unit);
    } else if (unit < 0x800) {
        text += static_cast<char>(0xC0 | (unit >> 6));
        text += static_cast<char>(0x80 | (unit & 0x3F));
    } else if (unit >= 0xD800 && unit <= 0xDFFF) {
        // A serial number never needs a surrogate pair; a stray half is shown, not decoded.
        text += '?';
    } else {
        // The upper 4, middle 6 and lower 6 bits each get a byte: 0x20AC becomes E2 82 AC.
        text += static_cast<char>(0xE0 | (unit >> 12));
        text += static_cast<char>(0x80 | ((unit >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (unit & 0x3F));
    }
}

// The data buffer of a save: the bank packed into seven places, zero where nothing was packed.
std::vector<uint8_t> PackedSets(ProfileBank& bank, const BoardIdentity& board) {
    std::vector<uint8_t> data = PackProfileSets(bank, board);
    // A single-set board packs only 80 bytes. Growing the buffer to 560 lets a caller cut out any
    // set 0..6 without running past the end.
    data.resize(kProfileSetCount * ProfileSet::kSize, 0);
    return data;
}

}  // namespace

ProfileFileHeader ProfileFileHeader::Make(uint8_t type, const BoardIdentity& board,
                                          const std::optional<FirmwareVersion>& boardVersion) {
    ProfileFileHeader header;
    header.type = type;
    // Copies exactly 32 bytes, whether or not the text ends earlier, so the board's array must
    // hold at least that many.
    std::copy_n(board.SerialNumber.begin(), kSerialSize, header.serial.begin());
    if (boardVersion) {
        // Longer texts are cut to 11 characters so a NUL always ends the field.
        const std::string text = FirmwareVersionNumber(*boardVersion);
        // The version field starts zeroed, so a shorter text is already padded.
        std::copy_n(text.begin(), std::min(text.size(), kVersionSize - 1), header.version.begin());
    }
    return header;
}

std::optional<ProfileFileHeader> ProfileFileHeader::FromBytes(std::span<const uint8_t> data) {
    if (data.size() < kSize) {
        return std::nullopt;
    }
    ProfileFileHeader header;
    std::copy_n(data.begin() + kMagicOffset, header.magic.size(), header.magic.begin());
    header.type = data[kTypeOffset];
    header.reserved = data[kReservedOffset];
    std::copy_n(data.begin() + kSerialOffset, kSerialSize, header.serial.begin());
    std::copy_n(data.begin() + kVersionOffset, kVersionSize, header.version.begin());
    return header;
}

std::array<uint8_t, ProfileFileHeader::kSize> ProfileFileHeader::ToBytes() const {
    std::array<uint8_t, kSize> bytes{};
    std::copy(magic.begin(), magic.end(), bytes.begin() + kMagicOffset);
    bytes[kTypeOffset] = type;
    bytes[kReservedOffset] = reserved;
    std::copy(serial.begin(), serial.end(), bytes.begin() + kSerialOffset);
    std::copy(version.begin(), version.end(), bytes.begin() + kVersionOffset);
    return bytes;
}

std::string ProfileFileHeader::SerialText() const {
    std::string text;
    // Steps through the field two bytes at a time, the last unit being at offset 30. A serial that
    // fills all 16 units without a zero therefore still ends the loop.
    for (size_t offset = 0; offset + 1 < kSerialSize; offset += 2) {
        const uint16_t unit = GetLe16(serial, offset);
        if (unit == 0) {
            break;
        }
        AppendUtf8(text, unit);
    }
    return text;
}

std::string ProfileFileHeader::VersionText() const {
    // When no NUL is found, end is the end of the field and all 12 bytes are taken, as can happen
    // with a header read from a file.
    const auto end = std::find(version.begin(), version.end(), 0);
    return std::string(version.begin(), end);
}

size_t ParsedProfileFile::ExpectedRecords() const {
    switch (kind) {
        case ProfileFileKind::OneSet:
            return 1;
        case ProfileFileKind::AllSets:
            return kProfileSetCount;
        case ProfileFileKind::Unknown:
            break;
    }
    // Zero keeps the record loop in ParseProfileFile from running for an unknown type, and makes
    // Complete() true with no records.
    return 0;
}

std::optional<ParsedProfileFile> ParseProfileFile(std::span<const uint8_t> file) {
    std::optional<ProfileFileHeader> header = ProfileFileHeader::FromBytes(file);
    if (!header || !header->HasMagic()) {
        return std::nullopt;
    }
    ParsedProfileFile parsed;
    parsed.header = *header;
    // Any other type byte leaves kind at Unknown; the file still parses, and the caller decides
    // what to do with it.
    if (header->type == kProfileFileOneSet) {
        parsed.kind = ProfileFileKind::OneSet;
    } else if (header->type == kProfileFileAllSets) {
        parsed.kind = ProfileFileKind::AllSets;
    }
    // FromBytes has already shown that at least 48 bytes are there, so this cut stays in range.
    std::span<const uint8_t> data = file.subspan(ProfileFileHeader::kSize);
    // Stops at the expected count or at the first partial record. An all-sets file with 200 data
    // bytes yields two records, and the remaining 40 bytes are dropped.
    while (parsed.records.size() < parsed.ExpectedRecords()) {
        std::optional<ProfileSet> record = ProfileSet::FromBytes(data);
        if (!record) {
            break;
        }
        parsed.records.push_back(*record);
        data = data.subspan(ProfileSet::kSize);
    }
    return parsed;
}

std::vector<uint8_t> BuildProfileFile(const ProfileFileHeader& header,
                                      std::span<const uint8_t> records) {
    const auto head = header.ToBytes();
    std::vector<uint8_t> file(head.size() + records.size());
    std::copy(head.begin(), head.end(), file.begin());
    std::copy(records.begin(), records.end(), file.begin() + head.size());
    return file;
}

std::vector<uint8_t> BuildOneSetProfileFile(ProfileBank& bank, const BoardIdentity& board, int set,
                                            const std::optional<FirmwareVersion>& boardVersion) {
    // Checked before packing, so a bad set leaves the bank's records as they were. SaveProfileFile
    // takes the empty result as Ignored.
    if (set < 0 || set >= kProfileSetCount) {
        return {};
    }
    const std::vector<uint8_t> data = PackedSets(bank, board);
    // Set index 2 takes bytes 160..239 of the packed data.
    const size_t place = static_cast<size_t>(set);
    return BuildProfileFile(ProfileFileHeader::Make(kProfileFileOneSet, board, boardVersion),
                            std::span(data).subspan(place * ProfileSet::kSize, ProfileSet::kSize));
}

std::vector<uint8_t> BuildAllSetsProfileFile(ProfileBank& bank, const BoardIdentity& board,
                                             const std::optional<FirmwareVersion>& boardVersion) {
    // The result is 48 + 560 = 608 bytes on every board, which equals kProfileFileMaxBytes.
    return BuildProfileFile(ProfileFileHeader::Make(kProfileFileAllSets, board, boardVersion),
                            PackedSets(bank, board));
}

}  // namespace zelvo
