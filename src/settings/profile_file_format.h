#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "firmware/firmware_version.h"
#include "settings/profile_bank.h"
#include "settings/profile_set.h"

namespace zelvo {

struct BoardIdentity;

// The type byte of a profile file.
inline constexpr uint8_t kProfileFileOneSet = '1';
inline constexpr uint8_t kProfileFileAllSets = '0';

// The first 48 bytes of a profile file. Only the magic and the type are acted on when a file is
// opened; the serial number and the version only tell where the file came from.
struct ProfileFileHeader {
    static constexpr size_t kSize = 48;
    static constexpr size_t kMagicOffset = 0;
    static constexpr size_t kTypeOffset = 2;
    static constexpr size_t kReservedOffset = 3;
    static constexpr size_t kSerialOffset = 4;
    static constexpr size_t kSerialSize = 32;  // 16 UTF-16LE code units
    static constexpr size_t kVersionOffset = 36;
    static constexpr size_t kVersionSize = 12;  // NUL-terminated, NUL-padded text
    static constexpr std::array<uint8_t, 2> kMagic{'V', 'X'};

    std::array<uint8_t, 2> magic = kMagic;
    uint8_t type = kProfileFileOneSet;
    uint8_t reserved = 0;
    std::array<uint8_t, kSerialSize> serial{};
    std::array<uint8_t, kVersionSize> version{};

    // The header of a file written now: the first 32 bytes of the board's serial-number string
    // (zero when none is known) and "major.minor.build" of `boardVersion` (all zero without one).
    static ProfileFileHeader Make(uint8_t type, const BoardIdentity& board,
                                  const std::optional<FirmwareVersion>& boardVersion);
    // The first 48 bytes of `data` taken apart, or nothing when fewer are given. The magic is not
    // checked here (see HasMagic).
    static std::optional<ProfileFileHeader> FromBytes(std::span<const uint8_t> data);

    std::array<uint8_t, kSize> ToBytes() const;
    bool HasMagic() const { return magic == kMagic; }
    // The serial number up to its first zero code unit, as UTF-8.
    std::string SerialText() const;
    // The version text up to its first NUL; empty when the version was unreadable.
    std::string VersionText() const;
};

// The largest profile file there is: the header and seven records.
inline constexpr size_t kProfileFileMaxBytes =
    ProfileFileHeader::kSize + static_cast<size_t>(kProfileSetCount) * ProfileSet::kSize;

// What the type byte makes of the data part.
enum class ProfileFileKind { OneSet, AllSets, Unknown };

// A profile file taken apart.
struct ParsedProfileFile {
    ProfileFileHeader header;
    ProfileFileKind kind = ProfileFileKind::Unknown;
    // The complete 80-byte records of the data part, in file order: at most one for a one-set
    // file, at most seven for an all-sets file, none for an unknown type. Bytes after the last
    // record the type calls for are not looked at.
    std::vector<ProfileSet> records;

    // How many records the type calls for: 1, 7, or 0 for an unknown type.
    size_t ExpectedRecords() const;
    bool Complete() const { return records.size() == ExpectedRecords(); }
};

// Takes a whole profile file apart. Nothing when it is not a profile file: fewer than 48 bytes or
// a magic other than "VX".
std::optional<ParsedProfileFile> ParseProfileFile(std::span<const uint8_t> file);

// The header followed by the records.
std::vector<uint8_t> BuildProfileFile(const ProfileFileHeader& header,
                                      std::span<const uint8_t> records);

// A one-set file of set 0..6 from the bank, as "Save Set to file" writes it: the bank is packed
// first (on a single-set board only Set #1 is, and any other set is then written as zeros).
// Empty when the set is out of range.
std::vector<uint8_t> BuildOneSetProfileFile(ProfileBank& bank, const BoardIdentity& board, int set,
                                            const std::optional<FirmwareVersion>& boardVersion);

// An all-sets file (type '0') from the bank: seven records, zero past Set #1 on a single-set
// board.
std::vector<uint8_t> BuildAllSetsProfileFile(ProfileBank& bank, const BoardIdentity& board,
                                             const std::optional<FirmwareVersion>& boardVersion);

}  // namespace zelvo
