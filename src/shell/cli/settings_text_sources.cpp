/*
 * Produces the numbered sets that settings texts are compared with or applied to, from a bank or
 * from the bytes of a profile file, and reads whole inputs up to a size limit. The bank is seen
 * only through its packed form, the same bytes a write would use. LoadSetsIfAllLand relies on
 * this: it loads the changed sets into the bank, packs them again and compares the outcome with
 * what was asked for.
 */
#include "shell/cli/settings_text_sources.h"

#include <algorithm>
#include <cstdio>

#include "platform/file_names.h"
#include "platform/input_file.h"
#include "settings/profile_sets.h"
#include "settings/setting_catalogue.h"
#include "settings/setting_slots.h"

namespace zelvo::cli {
namespace {

// A settings text is a few kilobytes; anything far larger is no settings text.
constexpr size_t kMaxTextBytes = 1 << 20;

// The set a one-set file's record is: a saved Set #1 carries 0 in its first byte, Set #n n.
int OneSetNumber(const ProfileSet& record) {
    // A stored 3 gives 3, while 0 or a number past the last set gives 1.
    const int stored = record.SetNumber();
    return stored >= 1 && stored <= kProfileSetCount ? stored : 1;
}

}  // namespace

std::vector<NumberedSet> BankSets(ProfileBank& bank, const BoardIdentity& board) {
    const std::vector<uint8_t> packed = PackProfileSets(bank, board);
    std::vector<NumberedSet> sets;
    for (size_t at = 0; at + ProfileSet::kSize <= packed.size(); at += ProfileSet::kSize) {
        // The number comes from the position, so the first record is Set #1. The loop condition
        // leaves at least kSize bytes for FromBytes.
        sets.push_back({static_cast<int>(sets.size()) + 1,
                        *ProfileSet::FromBytes(std::span(packed).subspan(at))});
    }
    return sets;
}

std::vector<NumberedSet> BoardSets(ProfileBank& bank, const BoardIdentity& board,
                                   uint16_t storedServoUnit) {
    std::vector<NumberedSet> sets = BankSets(bank, board);
    if (const SettingRow* unit = SettingOfSlot(kSlotServoUnitFlag); unit != nullptr) {
        for (NumberedSet& set : sets) {
            if (set.number == 1) {
                PutFieldValue(set.record, *unit, storedServoUnit);
            }
        }
    }
    return sets;
}

bool LoadSetsIfAllLand(const SettingsText& text, const std::vector<NumberedSet>& before,
                       const std::vector<NumberedSet>& sets, FormSettingControls& controls,
                       const BoardIdentity& board, std::string* error) {
    // All sets are loaded before the bank is packed, so the check also sees any effect a later set
    // has on an earlier one.
    for (const NumberedSet& set : sets) {
        LoadProfileSet(controls.Bank(), set.record.bytes, set.number - 1, controls);
    }
    return CheckSettingsLand(text, before, sets, BankSets(controls.Bank(), board), error);
}

std::optional<FileSets> ProfileFileSets(const std::vector<uint8_t>& bytes, const std::string& name,
                                        std::string* error, bool* isProfileFile) {
    const std::optional<ParsedProfileFile> file = ParseProfileFile(bytes);
    *isProfileFile = file.has_value();
    // `error` stays untouched here, so the caller must look at `isProfileFile` to tell this case
    // from a profile file that cannot be used.
    if (!file) {
        return std::nullopt;
    }
    if (file->kind == ProfileFileKind::Unknown) {
        *error = name + ": unknown profile file type";
        return std::nullopt;
    }
    if (!file->Complete()) {
        *error = name + " holds no complete profile";
        return std::nullopt;
    }
    FileSets sets{*file, {}, {}};
    // The serial has to be in place before IsSingleSetBoard looks at the board below.
    std::copy(file->header.serial.begin(), file->header.serial.end(),
              sets.board.SerialNumber.begin());
    if (file->kind == ProfileFileKind::OneSet) {
        sets.sets.push_back({OneSetNumber(file->records.front()), file->records.front()});
        return sets;
    }
    const size_t kept = IsSingleSetBoard(sets.board) ? 1 : file->records.size();
    for (size_t index = 0; index < kept; ++index) {
        sets.sets.push_back({static_cast<int>(index) + 1, file->records[index]});
    }
    return sets;
}

std::optional<std::vector<uint8_t>> ReadWholeInput(const std::string& name, std::string* error) {
    if (name != kStandardInputName) {
        FileReadResult read = ReadInputFile(PathFromUtf8(name), kMaxTextBytes);
        // An empty file is no error here, unlike the other read problems.
        if (!read && read.problem != FileProblem::Empty) {
            *error = read.message;
            return std::nullopt;
        }
        return std::move(read.bytes);
    }
    std::vector<uint8_t> bytes;
    uint8_t buffer[4096];
    size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, stdin)) > 0) {
        bytes.insert(bytes.end(), buffer, buffer + got);
        // Tested after each block, so at most 4096 bytes beyond the limit are held before giving
        // up.
        if (bytes.size() > kMaxTextBytes) {
            *error = "Standard input holds more than a settings text";
            return std::nullopt;
        }
    }
    // fread returns 0 both at the end and on failure; ferror tells a broken read from a complete
    // one.
    if (std::ferror(stdin) != 0) {
        *error = "Cannot read standard input";
        return std::nullopt;
    }
    return bytes;
}

}  // namespace zelvo::cli
