/*
 * Names a board's backup folder, formats and parses info files, and turns the files found on disk
 * into a list of entries with a condition each. BackupAt is the centre of the reading side: it
 * parses the info file first and then checks the area file against it, and the listing functions
 * and BackupAtFile go through it. Listing sorts with Older, and PruneBackups depends on that order
 * to find the oldest. Nothing is cached between calls, so each call sees the folder as it is then.
 * The only file written here is the sequence file; a caller asks NextBackupSequence for a number
 * and must store it with WriteBackupSequence itself.
 */
#include "backup/backup_files.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <limits>
#include <set>
#include <string_view>
#include <system_error>
#include <utility>

#include "backup/crc32.h"
#include "backup/key_value_text.h"
#include "platform/file_names.h"
#include "platform/input_file.h"
#include "platform/replacing_write.h"
#include "platform/state_folder.h"

namespace zelvo {
namespace {

// Limits the part taken from the serial, not the whole name: with a '_' in front and the nine
// characters of the checksum suffix a folder name can reach 1 + 64 + 9 = 74 characters.
constexpr size_t kFolderNameMaxChars = 64;

// The keys of the info file, as it is written and read.
constexpr std::string_view kInfoOperation = "operation";
constexpr std::string_view kInfoTime = "time";
constexpr std::string_view kInfoBoardType = "board-type";
constexpr std::string_view kInfoSerial = "serial";
constexpr std::string_view kInfoAddress = "address";
constexpr std::string_view kInfoSize = "size";
constexpr std::string_view kInfoFirmware = "firmware";
constexpr std::string_view kInfoProgram = "program";
constexpr std::string_view kInfoSequence = "sequence";
constexpr std::string_view kInfoAreaCrc32 = "area-crc32";
constexpr std::string_view kInfoSets = "sets";
constexpr std::string_view kInfoOutcome = "outcome";
constexpr std::string_view kOutcomeVerified = "verified";
constexpr std::string_view kOutcomeNotVerified = "not-verified";

// Also the index in a backup's stem where the '.' of a second backup or the '-' before the
// operation follows.
constexpr size_t kTimeTextChars = 16;  // "20261216T101500Z"
// In front of the address's hex digits.
constexpr std::string_view kHexPrefix = "0x";
// An info file is a few hundred bytes; anything much longer is not one.
constexpr size_t kInfoMaxBytes = 4096;
// The sequence file holds one number.
constexpr size_t kSequenceMaxBytes = 32;
// ListBoardBackups and BackupAtFile recognise backup files by this list and PruneBackups removes
// by it, in this order. A further kind of backup file has to be added here, or it is neither
// noticed nor removed.
constexpr std::array<const char*, 3> kBackupExtensions = {
    kBackupAreaExtension, kBackupProfilesExtension, kBackupInfoExtension};
// Kept in upper case, because IsDeviceName compares after turning the name to upper case.
constexpr std::array<std::string_view, 22> kWindowsDeviceNames = {
    "CON",  "PRN",  "AUX",  "NUL",  "COM1", "COM2", "COM3", "COM4", "COM5", "COM6", "COM7",
    "COM8", "COM9", "LPT1", "LPT2", "LPT3", "LPT4", "LPT5", "LPT6", "LPT7", "LPT8", "LPT9"};

// Windows reserves these names in any case and with any extension, so only the part before the
// first dot counts: "nul.1" is compared as "NUL" and matches, "NULL" does not.
bool IsDeviceName(std::string_view name) {
    std::string stem(name.substr(0, name.find('.')));
    std::transform(stem.begin(), stem.end(), stem.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return std::find(kWindowsDeviceNames.begin(), kWindowsDeviceNames.end(), stem) !=
           kWindowsDeviceNames.end();
}

// Backups of older versions, which have no sequence number, in the order they were made: by time,
// then by the number behind a second one in the same second.
std::pair<std::string, int> NameOrderKey(const BackupEntry& entry) {
    int sequence = 0;
    if (entry.stem.size() > kTimeTextChars && entry.stem[kTimeTextChars] == '.') {
        // Reads decimal and stops at the first character that is no digit:
        // "20261216T101500Z.02-write" gives 2. The first backup of a second has no number and
        // stays at 0, ahead of ".02".
        std::sscanf(entry.stem.c_str() + kTimeTextChars + 1, "%d", &sequence);
    }
    return {entry.stem.substr(0, kTimeTextChars), sequence};
}

// The order for sorting: entries without a sequence number come first, then rising numbers, and
// the name decides only between two without a number or with the same one. An incomplete entry has
// default info and so no number, which places it before all numbered backups whatever its time.
bool Older(const BackupEntry& a, const BackupEntry& b) {
    if (a.info.sequence.has_value() != b.info.sequence.has_value()) {
        return !a.info.sequence.has_value();
    }
    // Both have a number or both have none at this point, so testing a alone is enough before
    // reading b's.
    if (a.info.sequence && *a.info.sequence != *b.info.sequence) {
        return *a.info.sequence < *b.info.sequence;
    }
    return NameOrderKey(a) < NameOrderKey(b);
}

// What is wrong with the backup's area file, or nothing.
std::optional<std::string> AreaFileProblem(const BackupEntry& entry,
                                           std::vector<uint8_t>* bytes = nullptr) {
    const std::filesystem::path path = entry.File(kBackupAreaExtension);
    // One byte more than the info gives shows a longer file as such.
    FileReadResult file = ReadInputFile(path, entry.info.size + 1);
    if (file.problem == FileProblem::Missing) {
        return "area file missing";
    }
    if (file.problem == FileProblem::Empty || file.problem == FileProblem::TooLarge ||
        (file && file.bytes.size() != entry.info.size)) {
        const std::string expected = std::to_string(entry.info.size);
        // The read stops at its limit and cannot tell the real length, so the message asks the
        // file system for it. The error_code form keeps a file that vanishes in between from
        // throwing.
        std::error_code error;
        const uintmax_t size = std::filesystem::file_size(path, error);
        if (error) {
            return "area file is not of the " + expected + " bytes its info file gives";
        }
        return "area file holds " + std::to_string(size) + " bytes, its info file gives " +
               expected;
    }
    if (!file) {
        return "area file unreadable";
    }
    // Without a checksum in the info file, the matching size is all that is checked.
    if (entry.info.areaCrc32 && Crc32(file.bytes) != *entry.info.areaCrc32) {
        return "area checksum differs";
    }
    // Handed over only after every check has passed, so a caller does not receive bytes of a file
    // that is reported as wrong.
    if (bytes != nullptr) {
        *bytes = std::move(file.bytes);
    }
    return std::nullopt;
}

// The backup of that name in the folder, with its condition.
BackupEntry BackupAt(const std::filesystem::path& folder, const std::string& stem) {
    // An entry comes back in every case; what is wrong is told by its condition and reason, not by
    // a missing result.
    BackupEntry entry;
    entry.folder = folder;
    entry.stem = stem;
    const FileReadResult file = ReadInputFile(entry.File(kBackupInfoExtension), kInfoMaxBytes);
    std::optional<BackupInfo> info;
    if (file) {
        info = ParseBackupInfo(
            std::string_view(reinterpret_cast<const char*>(file.bytes.data()), file.bytes.size()));
    }
    if (!info) {
        entry.condition = BackupCondition::Incomplete;
        // A successful read at this point means that parsing failed. Any read problem other than a
        // missing file, such as a file above kInfoMaxBytes, counts as unreadable.
        entry.reason = file.problem == FileProblem::Missing ? "info file missing"
                       : file                               ? "info file does not parse"
                                                            : "info file unreadable";
        return entry;
    }
    // Must be set before the area check, which takes the expected size and checksum from
    // entry.info. A damaged backup thus keeps its info and its place in the order.
    entry.info = std::move(*info);
    if (std::optional<std::string> problem = AreaFileProblem(entry)) {
        entry.condition = BackupCondition::Damaged;
        entry.reason = std::move(*problem);
    }
    return entry;
}

}  // namespace

// Only puts the path together; the folder need not exist, and it is not created here.
std::optional<std::filesystem::path> DefaultBackupsFolder() {
    const std::optional<std::filesystem::path> state = UserStateFolder();
    if (!state) {
        return std::nullopt;
    }
    return *state / "zelvo-config" / "backups";
}

// The steps build on each other: replace characters, mend the end, then test for empty and device
// names, and compare with the serial last, so that any change, shortening included, leads to the
// suffix. "AB/1" becomes "AB_1-" and eight hex digits, while "AB-1" stays "AB-1".
std::string BackupFolderName(std::string_view serial) {
    std::string name;
    for (const char c : serial.substr(0, kFolderNameMaxChars)) {
        // Path separators are not kept, so the result is always a single folder name. A leading
        // dot is replaced too: ".." first gives "_." and, after the loop below, "__".
        const bool kept = std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' ||
                          (c == '.' && !name.empty());
        name += kept ? c : '_';
    }
    // Windows drops a dot at the end of a name.
    while (!name.empty() && name.back() == '.') {
        name.back() = '_';
    }
    if (name.empty()) {
        name = "unknown";
    } else if (IsDeviceName(name)) {
        name = "_" + name;
    }
    // "unknown" and the device names with '_' in front differ from the serial as well, so they
    // also get the suffix.
    if (name == serial) {
        return name;
    }
    // Another serial may come out as the same name: the checksum of the whole serial keeps them
    // apart. A serial kept as it is gets no suffix, so its folder keeps the name it always had.
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, "-%08x",
                  static_cast<unsigned>(Crc32(
                      std::span(reinterpret_cast<const uint8_t*>(serial.data()), serial.size()))));
    return name + suffix;
}

std::string BackupSerial(const BoardIdentity& board) {
    return board.SerialText(BoardIdentity::kSerialBufferBytes / 2);
}

std::filesystem::path BoardBackupFolder(const std::filesystem::path& backupsFolder,
                                        const BoardIdentity& board) {
    return backupsFolder / PathFromUtf8(BackupFolderName(BackupSerial(board)));
}

// The fraction of the second is dropped, so two backups within one second get the same text; the
// ".02" in a backup's name is there to tell them apart.
std::string BackupTimeText(std::chrono::system_clock::time_point time) {
    using namespace std::chrono;
    // floor rounds down for times before 1970 too, so the time of day left after taking off the
    // day is never negative.
    const auto seconds = floor<std::chrono::seconds>(time);
    const auto day = floor<days>(seconds);
    const year_month_day date{day};
    const hh_mm_ss clock{seconds - day};
    char text[32];
    std::snprintf(text, sizeof text, "%04d%02u%02uT%02d%02d%02dZ", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                  static_cast<int>(clock.hours().count()),
                  static_cast<int>(clock.minutes().count()),
                  static_cast<int>(clock.seconds().count()));
    return text;
}

// The reverse of BackupTimeText down to whole seconds. With the two letters and the six number
// fields, all 16 characters are checked.
std::optional<std::chrono::system_clock::time_point> ParseBackupTime(std::string_view time) {
    using namespace std::chrono;
    // The length is tested first, which keeps the fixed positions read here and below within the
    // text.
    if (time.size() != kTimeTextChars || time[8] != 'T' || time[15] != 'Z') {
        return std::nullopt;
    }
    // Takes digits only, so a sign or a space is refused. With at most four digits the value
    // cannot overflow.
    const auto number = [time](size_t at, size_t count) -> std::optional<int> {
        int value = 0;
        for (size_t i = at; i < at + count; ++i) {
            if (time[i] < '0' || time[i] > '9') {
                return std::nullopt;
            }
            value = value * 10 + (time[i] - '0');
        }
        return value;
    };
    const std::optional<int> fields[] = {number(0, 4), number(4, 2),  number(6, 2),
                                         number(9, 2), number(11, 2), number(13, 2)};
    for (const std::optional<int>& field : fields) {
        if (!field) {
            return std::nullopt;
        }
    }
    const year_month_day date{year{*fields[0]}, month{static_cast<unsigned>(*fields[1])},
                              day{static_cast<unsigned>(*fields[2])}};
    // date.ok() knows the length of each month, leap years included: "20260230T000000Z" is
    // refused. So is second 60.
    if (!date.ok() || *fields[3] > 23 || *fields[4] > 59 || *fields[5] > 59) {
        return std::nullopt;
    }
    return sys_days{date} + hours{*fields[3]} + minutes{*fields[4]} + seconds{*fields[5]};
}

// Falls back to the plain form when there is no formatter or the text names no real time, so there
// is always something to show.
std::string BackupTimeDisplay(const std::string& time, const TimeFormatter& local) {
    if (local) {
        if (const std::optional<std::chrono::system_clock::time_point> at = ParseBackupTime(time)) {
            return local(*at);
        }
    }
    return BackupTimeDisplay(time);
}

// Looks only at the length and the two letters, not at the digits or the date, so text of this
// shape is regrouped even when ParseBackupTime would refuse it.
std::string BackupTimeDisplay(const std::string& time) {
    if (time.size() != kTimeTextChars || time[8] != 'T' || time[15] != 'Z') {
        return time;
    }
    return time.substr(0, 4) + "-" + time.substr(4, 2) + "-" + time.substr(6, 2) + "T" +
           time.substr(9, 2) + ":" + time.substr(11, 2) + ":" + time.substr(13, 2) + "Z";
}

// ParseBackupInfo reads this text back, with the same key constants. A new field needs a line in
// both, and should be optional there if info files without it are still to be read.
std::string FormatBackupInfo(const BackupInfo& info) {
    char address[16];
    std::snprintf(address, sizeof address, "0x%08X", static_cast<unsigned>(info.address));
    std::string text = std::string(kBackupInfoHead) + "\n";
    const std::pair<std::string_view, std::string> fields[] = {
        {kInfoOperation, info.operation},
        {kInfoTime, info.time},
        {kInfoBoardType, std::string(1, info.boardType)},
        {kInfoSerial, info.serial},
        {kInfoAddress, address},
        {kInfoSize, std::to_string(info.size)},
        {kInfoFirmware, info.firmware},
        {kInfoProgram, info.program},
    };
    for (const auto& [key, value] : fields) {
        text += KeyValueLine(key, value);
    }
    // A value that is not set gets no line rather than a 0, so that reading it back gives none
    // again; a sequence or checksum of 0 would mean something else.
    if (info.sequence) {
        text += KeyValueLine(kInfoSequence, std::to_string(*info.sequence));
    }
    if (info.areaCrc32) {
        char crc[16];
        std::snprintf(crc, sizeof crc, "%08X", static_cast<unsigned>(*info.areaCrc32));
        text += KeyValueLine(kInfoAreaCrc32, crc);
    }
    if (info.sets) {
        text += KeyValueLine(kInfoSets, std::to_string(*info.sets));
    }
    // With neither flag set no outcome is written, which is how a backup looks until its operation
    // has ended. If both were set, verified would win.
    if (info.verified) {
        text += KeyValueLine(kInfoOutcome, kOutcomeVerified);
    } else if (info.notVerified) {
        text += KeyValueLine(kInfoOutcome, kOutcomeNotVerified);
    }
    return text;
}

// The lambda returns false for a number that does not read, which refuses the whole text. Keys it
// does not know are passed over, so an info file with additional fields still reads.
std::optional<BackupInfo> ParseBackupInfo(std::string_view text) {
    BackupInfo info;
    bool haveType = false;
    bool haveAddress = false;
    bool haveSize = false;
    const bool read =
        ForEachKeyValue(text, kBackupInfoHead, [&](std::string_view key, std::string_view field) {
            const std::string value(field);
            if (key == kInfoOperation) {
                info.operation = value;
            } else if (key == kInfoTime) {
                info.time = value;
            } else if (key == kInfoBoardType && value.size() == 1) {
                info.boardType = value[0];
                haveType = true;
            } else if (key == kInfoSerial) {
                info.serial = value;
            } else if (key == kInfoAddress) {
                // The prefix may be "0x" or "0X" or be left out; the digits are hexadecimal either
                // way. "0x80007000" and "80007000" give the same address. The length test comes
                // first because field[1] is read.
                const bool prefixed =
                    field.size() >= kHexPrefix.size() && field[0] == kHexPrefix[0] &&
                    std::tolower(static_cast<unsigned char>(field[1])) == kHexPrefix[1];
                const std::string_view digits = prefixed ? field.substr(kHexPrefix.size()) : field;
                const std::optional<uint32_t> address = ReadNumber<uint32_t>(digits, 16);
                info.address = address.value_or(0);
                haveAddress = address.has_value();
                return haveAddress;
            } else if (key == kInfoSize) {
                const std::optional<size_t> size = ReadNumber<size_t>(field);
                info.size = size.value_or(0);
                haveSize = size.has_value();
                return haveSize;
            } else if (key == kInfoFirmware) {
                info.firmware = value;
            } else if (key == kInfoProgram) {
                info.program = value;
            } else if (key == kInfoSequence) {
                info.sequence = ReadNumber<uint64_t>(value);
                return info.sequence.has_value();
            } else if (key == kInfoAreaCrc32) {
                info.areaCrc32 = ReadNumber<uint32_t>(value, 16);
                return info.areaCrc32.has_value();
            } else if (key == kInfoSets) {
                info.sets = ReadNumber<size_t>(value);
                return info.sets.has_value();
            } else if (key == kInfoOutcome) {
                // Any other outcome leaves both flags false and does not make the text invalid.
                info.verified = value == kOutcomeVerified;
                info.notVerified = value == kOutcomeNotVerified;
            }
            return true;
        });
    // Only board type, address and size are required; a missing operation, time, serial, firmware
    // or program just stays empty. A board-type value that is not exactly one character is ignored
    // above and so counts as missing.
    if (!read || !haveType || !haveAddress || !haveSize) {
        return std::nullopt;
    }
    return info;
}

std::filesystem::path BackupEntry::File(const char* extension) const {
    // The extension is appended as text. replace_extension would take ".02-write" in
    // "20261216T101500Z.02-write" for an extension and cut it off.
    return folder / PathFromUtf8(stem + extension);
}

// PruneBackups compares this text with the names it is to spare, so both sides must be spelled by
// this method.
std::string BackupEntry::Name() const {
    return Utf8FromPath(folder.filename()) + "/" + stem;
}

std::string_view BackupConditionName(BackupCondition condition) {
    switch (condition) {
        // The good case leaves the switch for the return at the end, so a value outside the
        // enumeration also gets a result. Having no default lets compilers warn when a new
        // condition is not handled.
        case BackupCondition::Good:
            break;
        case BackupCondition::Damaged:
            return "damaged";
        case BackupCondition::Incomplete:
            return "incomplete";
    }
    return "good";
}

std::string BackupConditionText(const BackupEntry& entry) {
    if (entry.Good()) {
        return "";
    }
    return std::string(BackupConditionName(entry.condition)) + ": " + entry.reason;
}

// Reads and checks the file anew and does not look at entry.condition, so a change since the
// listing is noticed. `reason` must point to a string, as it is written without a test on failure.
std::optional<std::vector<uint8_t>> ReadBackupAreaFile(const BackupEntry& entry,
                                                       std::string* reason) {
    std::vector<uint8_t> bytes;
    if (std::optional<std::string> problem = AreaFileProblem(entry, &bytes)) {
        *reason = std::move(*problem);
        return std::nullopt;
    }
    return bytes;
}

std::optional<BackupEntry> BackupAtFile(const std::filesystem::path& file) {
    const std::string extension = Utf8FromPath(file.extension());
    // Compares text, not pointers, since the value sought is a std::string. Case matters: ".AREA"
    // is not accepted.
    if (std::find(kBackupExtensions.begin(), kBackupExtensions.end(), extension) ==
        kBackupExtensions.end()) {
        return std::nullopt;
    }
    // stem() cuts only the last extension, so "20261216T101500Z.02-write.area" gives
    // "20261216T101500Z.02-write". The file named need not exist; the entry's condition then tells
    // what is missing.
    return BackupAt(file.parent_path(), Utf8FromPath(file.stem()));
}

// A single file with one of the extensions is enough for an entry, so remains of a backup show up
// as incomplete, and so does a user's own .dat file. The sequence file has no extension and is
// left out.
std::vector<BackupEntry> ListBoardBackups(const std::filesystem::path& boardFolder) {
    // A set, because the files of one backup share a stem and must give one entry.
    std::set<std::string> stems;
    std::error_code error;
    // With the error_code a folder that is missing or cannot be opened gives no items instead of
    // an exception, and the list comes out empty.
    for (const auto& item : std::filesystem::directory_iterator(boardFolder, error)) {
        const std::string extension = Utf8FromPath(item.path().extension());
        if (item.is_regular_file(error) &&
            std::find(kBackupExtensions.begin(), kBackupExtensions.end(), extension) !=
                kBackupExtensions.end()) {
            stems.insert(Utf8FromPath(item.path().stem()));
        }
    }
    std::vector<BackupEntry> entries;
    for (const std::string& stem : stems) {
        entries.push_back(BackupAt(boardFolder, stem));
    }
    // Entries that Older holds equal, such as two old ones of the same time with different
    // operations, keep the set's alphabetical order, so the list is the same on every call.
    std::stable_sort(entries.begin(), entries.end(), Older);
    return entries;
}

std::vector<BackupEntry> ListBackups(const std::filesystem::path& backupsFolder) {
    std::vector<std::filesystem::path> boards;
    std::error_code error;
    for (const auto& item : std::filesystem::directory_iterator(backupsFolder, error)) {
        if (item.is_directory(error)) {
            boards.push_back(item.path());
        }
    }
    // The directory iterator promises no order. Entries are oldest first within a board only, not
    // across boards.
    std::sort(boards.begin(), boards.end());
    std::vector<BackupEntry> entries;
    for (const std::filesystem::path& board : boards) {
        std::vector<BackupEntry> found = ListBoardBackups(board);
        entries.insert(entries.end(), std::make_move_iterator(found.begin()),
                       std::make_move_iterator(found.end()));
    }
    return entries;
}

// Both sources are needed: the file still knows the numbers of backups that have been removed, and
// the entries make up for a file that is lost or behind. With 12 in the file and 9 as the largest
// entry the result is 13; with 14 as the largest entry it is 15. An empty folder starts at 1.
std::optional<uint64_t> NextBackupSequence(const std::filesystem::path& boardFolder,
                                           std::span<const BackupEntry> entries) {
    uint64_t last = 0;
    const FileReadResult file = ReadInputFile(boardFolder / kBackupSequenceFile, kSequenceMaxBytes);
    if (file) {
        std::string_view text(reinterpret_cast<const char*>(file.bytes.data()), file.bytes.size());
        // WriteBackupSequence ends the number with a line break, which must go before the number
        // is read. Without one the whole text is taken.
        text = text.substr(0, text.find('\n'));
        last = ReadNumber<uint64_t>(text).value_or(0);
    }
    for (const BackupEntry& entry : entries) {
        last = std::max(last, entry.info.sequence.value_or(0));
    }
    if (last == std::numeric_limits<uint64_t>::max()) {
        return std::nullopt;
    }
    return last + 1;
}

bool WriteBackupSequence(const std::filesystem::path& boardFolder, uint64_t sequence,
                         std::string* reason) {
    // At most 20 digits and the line break, 21 bytes, which stays within kSequenceMaxBytes when it
    // is read back.
    const std::string text = std::to_string(sequence) + "\n";
    return WriteFileReplacing(boardFolder / kBackupSequenceFile,
                              std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()),
                              reason);
}

// Checks the form only, so a date that does not exist passes. In
// "20261216T101500Z.02-clear-binding" the rest after the time is ".02-clear-binding"; the number
// "02" is checked and taken off, and "clear-binding" is left to compare.
bool IsProgramBackupName(std::string_view stem) {
    const auto digits = [](std::string_view text) {
        return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
            return std::isdigit(static_cast<unsigned char>(c)) != 0;
        });
    };
    // "20261216T101500Z"
    if (stem.size() < kTimeTextChars || !digits(stem.substr(0, 8)) || stem[8] != 'T' ||
        !digits(stem.substr(9, 6)) || stem[15] != 'Z') {
        return false;
    }
    std::string_view rest = stem.substr(kTimeTextChars);
    // ".02" ... ".99" for a second backup in the same second.
    if (!rest.empty() && rest[0] == '.') {
        // The first dash ends the number; later ones belong to the operation, as in "total-clear".
        // A dot with no digits before the dash is refused.
        const size_t dash = rest.find('-');
        if (dash == std::string_view::npos || !digits(rest.substr(1, dash - 1))) {
            return false;
        }
        rest = rest.substr(dash);
    }
    if (rest.empty() || rest[0] != '-') {
        return false;
    }
    rest = rest.substr(1);
    // The operation must match as a whole. One that is missing from kBackupOperations makes its
    // backups foreign files to PruneBackups, which would then never remove them.
    return std::any_of(std::begin(kBackupOperations), std::end(kBackupOperations),
                       [rest](std::string_view operation) { return operation == rest; });
}

std::vector<std::string> PruneBackups(const std::filesystem::path& boardFolder, size_t count,
                                      std::span<const std::string> spared) {
    std::vector<BackupEntry> entries = ListBoardBackups(boardFolder);
    // Must come before the counting below: other files would otherwise use up places among the
    // `count` kept, or be removed themselves.
    std::erase_if(entries,
                  [](const BackupEntry& entry) { return !IsProgramBackupName(entry.stem); });
    std::vector<std::string> kept;
    size_t left = entries.size();
    for (const BackupEntry& entry : entries) {
        if (left <= count) {
            break;
        }
        // A spared backup is passed over without lowering `left`, so a newer one goes in its
        // place. With five backups, a count of 3 and the oldest spared, the second and third are
        // removed. If too many are spared, more than `count` remain.
        if (std::find(spared.begin(), spared.end(), entry.Name()) != spared.end()) {
            continue;
        }
        // The info file last: a backup that loses only some files is listed as incomplete.
        for (const char* extension : kBackupExtensions) {
            std::error_code error;
            const std::filesystem::path file = entry.File(extension);
            // A file that does not exist is no error for remove, so a backup that lacks some of
            // its files is cleared without being reported.
            std::filesystem::remove(file, error);
            if (error) {
                kept.push_back(Utf8FromPath(file));
            }
        }
        // Counts the backup as gone even if a file could not be removed, so that one stuck file
        // does not cost a newer backup.
        --left;
    }
    return kept;
}

}  // namespace zelvo
