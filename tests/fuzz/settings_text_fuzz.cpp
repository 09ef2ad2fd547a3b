// Settings texts as `apply` and `diff` read them, against a simulated board: the board's sets read
// into the window's bank through the real settings controls, the text taken apart and applied to
// them, the sets loaded back through the controls and written as "Save settings to Device" writes
// them, checked by a read-back. A write that ends "OK" must have left on the board every value the
// text names, as the text gives it, and `diff` of the same text against the board then finds no
// difference.
//
// Input: the text from the front; from the back the board and up to three bytes of the board's
// records changed before the read, so that the text meets sets other than the simulator's.
#include <fuzzer/FuzzedDataProvider.h>

#include <optional>
#include <string>
#include <vector>

#include "firmware/settings_block.h"
#include "form/set_pages.h"
#include "form/templates.h"
#include "fuzz/board_session.h"
#include "settings/form_setting_controls.h"
#include "settings/profile_sets.h"
#include "settings/servo_units.h"
#include "settings/setting_catalogue.h"
#include "settings/setting_layouts.h"
#include "settings/settings_forms.h"
#include "shell/cli/settings_text.h"
#include "shell/cli/settings_text_sources.h"

namespace zelvo {
namespace {

using cli::NumberedSet;
using cli::SettingsText;
using fuzz::Check;

// A board with the window's set pages and their controls, as `apply` and `diff` have them. Making
// the pages is most of the cost, so there is one session per board for the whole run.
struct TextSession {
    explicit TextSession(const std::string& preset) : s(preset) {
        InitSettingsForms(controls);
        // A simulated board starts without sets: it takes the default ones, as the window
        // writes them after a read that found none.
        StartUpRead();
        TransferContext context = Context();
        Check(WriteSettingsToBoard(context, WriteMode::Write) &&
                  pages.MainWindow().GetText(kStatusLineId) == StatusText(StatusCode::Ok),
              "the default sets are written");
        start = s.Area();
        const SettingsBlockSearch records = FindSettingsBlock(start, ProfileImage::kTagProfiles);
        Check(records.data.has_value(), "the simulated board keeps sets");
        recordsAt = *records.data;
        Check(StartUpRead(), "the simulated board reads");
        startSets = BoardSets();
        recordBytes = startSets.size() * ProfileSet::kSize;
    }

    TransferContext Context() {
        TransferContext context{s.link,      pages.MainWindow(), s.bank,
                                controls,    s.prompts,          s.events,
                                s.resources, s.diagnostics,      ShowBoardTypeLayout};
        context.verifyWrites = true;
        return context;
    }

    // The window's start-up read, as `apply` and `diff` begin (MainWindowSettings::StartUpRead).
    bool StartUpRead() {
        s.bank.boardBlock.fill(0);
        TransferContext context = Context();
        const bool read = ReadSettingsFromBoard(context, false);
        storedServoUnit = s.bank.slots[0][kSlotServoUnitFlag];
        controls.SelectServoUnit(kDegreesCommand);
        return read && pages.MainWindow().GetText(kStatusLineId) == StatusText(StatusCode::Ok);
    }

    // The board's sets as `apply` and `diff` take them.
    std::vector<NumberedSet> BoardSets() {
        return cli::BoardSets(s.bank, s.link.Identity(), storedServoUnit);
    }

    fuzz::BoardSession s;
    uint16_t storedServoUnit = 0;
    SetPages pages;
    FormSettingControls controls{pages, s.bank, s.link.Identity()};
    std::vector<uint8_t> start;  // the settings area the simulator made
    // Its sets as the read gives them: a text they refuse needs no read of the board.
    std::vector<NumberedSet> startSets;
    size_t recordsAt = 0;    // where its records block's data starts
    size_t recordBytes = 0;  // the sets' records in it
};

TextSession& Session(size_t index) {
    static TextSession r("R");
    static TextSession u("U");
    static TextSession u4("U4");
    static TextSession b("B");
    TextSession* const sessions[] = {&r, &u, &u4, &b};
    return *sessions[index];
}
constexpr size_t kSessions = 4;

// The sets the board holds as its settings area keeps them, byte for byte: not through the
// controls, which show only what they offer.
std::vector<NumberedSet> StoredSets(TextSession& t, size_t count) {
    const std::vector<uint8_t> area = t.s.Area();
    const SettingsBlockSearch records = FindSettingsBlock(area, ProfileImage::kTagProfiles);
    Check(records.data.has_value() && *records.data + count * ProfileSet::kSize <= area.size(),
          "the written area keeps its records block");
    std::vector<NumberedSet> sets;
    for (size_t set = 0; set < count; ++set) {
        const size_t at = *records.data + set * ProfileSet::kSize;
        sets.push_back({static_cast<int>(set) + 1,
                        *ProfileSet::FromBytes(std::span(area).subspan(at, ProfileSet::kSize))});
    }
    return sets;
}

// `apply` once the text is applied to the sets read (`before`): the sets loaded into the bank
// through the controls and, when every value lands as given, written. True when the write ended
// "OK"; false when the text was refused before anything was written.
bool WriteSets(TextSession& t, const SettingsText& text, const std::vector<NumberedSet>& before,
               const std::vector<NumberedSet>& sets) {
    std::string error;
    if (!cli::LoadSetsIfAllLand(text, before, sets, t.controls, t.s.link.Identity(), &error)) {
        Check(error.starts_with("line ") || error.starts_with("Set #"),
              "a value that would not land is refused, naming its line or set");
        return false;
    }
    TransferContext context = t.Context();
    Check(WriteSettingsToBoard(context, WriteMode::Write), "a write the user agreed to runs");
    return t.pages.MainWindow().GetText(kStatusLineId) == StatusText(StatusCode::Ok);
}

// Every field the text names holds on the board what the text gives it.
void CheckBoardHoldsText(TextSession& t, const SettingsText& text,
                         const std::vector<NumberedSet>& meant) {
    const std::vector<NumberedSet> stored = StoredSets(t, meant.size());
    for (const cli::TextSet& textSet : text.sets) {
        const NumberedSet& want = meant[textSet.number - 1];
        const NumberedSet& have = stored[textSet.number - 1];
        for (const cli::TextAssignment& assignment : textSet.assignments) {
            const SettingRow& setting = *assignment.setting;
            if (ReadSettingField(want.record, setting) != ReadSettingField(have.record, setting)) {
                std::fprintf(stderr, "line %d: %.*s=%s reads back as %s\n", assignment.line,
                             static_cast<int>(setting.name.size()), setting.name.data(),
                             assignment.value.c_str(),
                             cli::FieldText(setting, have.record).c_str());
                fuzz::Fail("an apply that ended OK left every value of the text on the board");
            }
        }
    }
}

// `diff TEXT` against the board: its sets read as the window reads them, the text applied to
// them, and no field differs.
void CheckDiffFindsNothing(TextSession& t, const SettingsText& text) {
    Check(t.StartUpRead(), "the written board reads");
    const std::vector<NumberedSet> board = t.BoardSets();
    std::vector<NumberedSet> changed = board;
    std::string error;
    Check(cli::ApplySettingsText(text, changed, &error), "diff takes the text apply took");
    const std::string diff = cli::DiffSetsText(board, changed);
    if (!diff.empty()) {
        std::fprintf(stderr, "diff after apply:\n%s", diff.c_str());
        fuzz::Fail("diff of the applied text against the board finds no difference");
    }
}

}  // namespace
}  // namespace zelvo

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace zelvo;
    FuzzedDataProvider input(data, size);
    TextSession& t = Session(input.ConsumeIntegralInRange<size_t>(0, kSessions - 1));
    std::vector<uint8_t> area = t.start;
    const int pokes = input.ConsumeIntegralInRange(0, 3);
    for (int poke = 0; poke < pokes; ++poke) {
        const size_t at = t.recordsAt + input.ConsumeIntegralInRange<size_t>(0, t.recordBytes - 1);
        area[at] = input.ConsumeIntegral<uint8_t>();
    }
    const std::string bytes = input.ConsumeRemainingBytesAsString();

    std::string error;
    const std::optional<SettingsText> text = cli::ParseSettingsText(bytes, &error);
    if (!text) {
        Check(error.starts_with("line "), "a refused text names its line");
        return 0;
    }
    // Most texts the fuzzer makes name a value no field offers: refused against the board's sets
    // as every read of the unchanged board gives them, they cost no read. The others take the
    // whole way below.
    if (pokes == 0) {
        std::vector<NumberedSet> sets = t.startSets;
        if (!cli::ApplySettingsText(*text, sets, &error)) {
            Check(error.starts_with("line "), "a refused value names its line");
            return 0;
        }
    }
    t.s.Reset(area);
    Check(t.StartUpRead(), "the board reads");
    const std::vector<NumberedSet> before = t.BoardSets();
    std::vector<NumberedSet> sets = before;
    if (!cli::ApplySettingsText(*text, sets, &error)) {
        Check(error.starts_with("line "), "a refused value names its line");
        return 0;
    }
    if (!WriteSets(t, *text, before, sets)) {
        return 0;
    }
    CheckBoardHoldsText(t, *text, sets);
    CheckDiffFindsNothing(t, *text);
    return 0;
}
