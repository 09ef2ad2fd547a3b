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

// The seven set pages are built once per process; building them is most of a window's start-up.
struct Session {
    Session() { InitSettingsForms(controls); }

    SetPages pages;
    ProfileBank bank;
    BoardIdentity board;
    FormSettingControls controls{pages, bank, board};
    const std::vector<uint8_t> defaults = DefaultProfileRecords();
};

Session& Shared() {
    static Session session;
    return session;
}

// Every set is prepared again, from the file or from the defaults, so no state of an earlier
// input is left in the bank or on the pages.
void LoadEverySet(Session& s, const ParsedProfileFile& file, int oneSetTarget) {
    s.bank = ProfileBank{};
    for (int set = 0; set < kProfileSetCount; ++set) {
        std::span<const uint8_t> record =
            std::span(s.defaults).subspan(set * ProfileSet::kSize, ProfileSet::kSize);
        if (file.kind == ProfileFileKind::AllSets &&
            static_cast<size_t>(set) < file.records.size()) {
            record = file.records[set].bytes;
        } else if (set == oneSetTarget && !file.records.empty()) {
            record = file.records.front().bytes;
        }
        fuzz::Check(LoadProfileSet(s.bank, record, set, s.controls), "a whole record loads");
    }
}

std::vector<uint8_t> SaveAllSets(Session& s) {
    const std::vector<uint8_t> file = BuildAllSetsProfileFile(s.bank, s.board, std::nullopt);
    const std::optional<ParsedProfileFile> parsed = ParseProfileFile(file);
    fuzz::Check(
        parsed.has_value() && parsed->kind == ProfileFileKind::AllSets && parsed->Complete(),
        "a written all-sets file reads back complete");
    return file;
}

}  // namespace
}  // namespace zelvo

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace zelvo;
    const std::span<const uint8_t> input = fuzz::Bytes(data, size);
    const std::optional<ParsedProfileFile> file = ParseProfileFile(input);
    if (!file) {
        fuzz::Check(size < ProfileFileHeader::kSize || input[0] != 'V' || input[1] != 'X',
                    "a file with the magic is taken");
        return 0;
    }
    fuzz::Check(file->records.size() <= file->ExpectedRecords(), "no record beyond the type's");
    fuzz::Check((size - ProfileFileHeader::kSize) / ProfileSet::kSize >= file->records.size(),
                "records only from bytes that are there");
    const auto head = file->header.ToBytes();
    fuzz::Check(std::equal(head.begin(), head.end(), input.begin()), "the header round-trips");
    static_cast<void>(file->header.SerialText());
    static_cast<void>(file->header.VersionText());

    // A one-set file goes into the set shown; which one is up to the input.
    Session& s = Shared();
    LoadEverySet(s, *file, file->header.reserved % kProfileSetCount);
    const std::vector<uint8_t> saved = SaveAllSets(s);

    // What the controls made of the file is what they make of it again.
    const std::optional<ParsedProfileFile> again = ParseProfileFile(saved);
    LoadEverySet(s, *again, -1);
    fuzz::Check(SaveAllSets(s) == saved, "a saved file loads to the same sets");
    return 0;
}
