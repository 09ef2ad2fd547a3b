// Profile files as "&Open" reads them: taken apart, loaded through the real settings controls,
// written out again as an all-sets file, and read back.
#include <algorithm>
#include <optional>
#include <vector>

#include "devicelink/board_identity.h"
#include "form/set_pages.h"
#include "fuzz/fuzz_support.h"
#include "settings/form_setting_controls.h"
#include "settings/profile_bank.h"
#include "settings/profile_file_format.h"
#include "settings/profile_sets.h"
#include "settings/settings_forms.h"

namespace zelvo {
namespace {

using fuzz::Check;

// The seven set pages are built once per process; building them is most of a window's start-up.
struct Session {
    Session() { InitSettingsForms(controls); }

    SetPages pages;
    ProfileBank bank;
    BoardIdentity board;
    FormSettingControls controls{pages, bank, board};
};

Session& Shared() {
    static Session session;
    return session;
}

// Loads one record of the file the way "&Open" does: record k of an all-sets file into set k, the
// record of a one-set file into the set shown. Which record, and which set is shown, the input's
// reserved header byte says; a load costs about a millisecond here, so one per input.
std::optional<int> LoadOneRecord(Session& s, const ParsedProfileFile& file) {
    if (file.records.empty()) {
        return std::nullopt;
    }
    const uint8_t choice = file.header.reserved;
    size_t record = 0;
    int set = choice % kProfileSetCount;
    if (file.kind == ProfileFileKind::AllSets) {
        record = choice % file.records.size();
        set = static_cast<int>(record);
    }
    s.bank = ProfileBank{};
    Check(LoadProfileSet(s.bank, file.records[record].bytes, set, s.controls),
          "a whole record loads");
    return set;
}

std::vector<uint8_t> SaveAllSets(Session& s) {
    const std::vector<uint8_t> file = BuildAllSetsProfileFile(s.bank, s.board, std::nullopt);
    const std::optional<ParsedProfileFile> parsed = ParseProfileFile(file);
    Check(parsed.has_value() && parsed->kind == ProfileFileKind::AllSets && parsed->Complete(),
          "a written all-sets file reads back complete");
    return file;
}

}  // namespace
}  // namespace zelvo

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace zelvo;
    using fuzz::Check;
    const std::span<const uint8_t> input = fuzz::Bytes(data, size);
    const std::optional<ParsedProfileFile> file = ParseProfileFile(input);
    if (!file) {
        Check(size < ProfileFileHeader::kSize || input[0] != 'V' || input[1] != 'X',
              "a file with the magic is taken");
        return 0;
    }
    Check(file->records.size() <= file->ExpectedRecords(), "no record beyond the type's");
    Check((size - ProfileFileHeader::kSize) / ProfileSet::kSize >= file->records.size(),
          "records only from bytes that are there");
    const auto head = file->header.ToBytes();
    Check(std::equal(head.begin(), head.end(), input.begin()), "the header round-trips");
    static_cast<void>(file->header.SerialText());
    static_cast<void>(file->header.VersionText());

    Session& s = Shared();
    const std::optional<int> set = LoadOneRecord(s, *file);
    if (!set) {
        return 0;
    }
    const std::vector<uint8_t> saved = SaveAllSets(s);

    // What the controls made of the record is what they make of it again.
    const std::span<const uint8_t> stored = std::span(saved).subspan(
        ProfileFileHeader::kSize + *set * ProfileSet::kSize, ProfileSet::kSize);
    const std::vector<uint8_t> storedCopy(stored.begin(), stored.end());
    s.bank = ProfileBank{};
    Check(LoadProfileSet(s.bank, storedCopy, *set, s.controls), "a saved record loads");
    Check(SaveAllSets(s) == saved, "a saved record loads to the same set");
    return 0;
}
