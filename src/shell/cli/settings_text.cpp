/*
 * Converts between profile records and `name=value` text, applies such a text to records, and
 * compares records. ParseSettingsText checks the structure and names only; ApplySettingsText then
 * turns each value into raw bits with FieldValue and stores them with PutFieldValue.
 * CheckSettingsLand comes last, once the caller has the records a write would store, and judges
 * both the given values and the fields the text left alone. Field texts and option lists depend on
 * the device id inside the record at hand, so the same raw value can read differently in two
 * records. Functions with an `error` parameter stop at the first problem.
 */
#include "shell/cli/settings_text.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <map>

#include "settings/option_tables.h"
#include "shell/cli/setting_values.h"

namespace zelvo::cli {
namespace {

constexpr std::string_view kSetHeaderStart = "[set ";
constexpr std::string_view kHexStart = "0x";
// What some editors put before the first line of a UTF-8 text.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
// The servo unit flag is a high nibble where it stands: 0x00, 0x10, ..., 0xF0.
constexpr int kHighBitsStep = 0x10;

// A raw value with its text. FieldValue looks up the raw value by the position of the matched
// text, so the two must stay paired.
struct Option {
    uint16_t value;
    std::string text;
};

// The device comes from the record itself, so the answer changes as soon as a device assignment
// has been stored in that record.
const DeviceListEntry& DeviceOf(const ProfileSet& record) {
    return DeviceList()[FindDeviceIndex(record.DeviceId())];
}

// The raw values the field's choice has a text for.
std::vector<uint16_t> OptionValues(const SettingRow& setting, const DeviceListEntry& device) {
    std::vector<uint16_t> values;
    switch (setting.fill) {
        case ChoiceFill::None:
            break;
        case ChoiceFill::DeviceName:
            for (const DeviceListEntry& entry : DeviceList()) {
                values.push_back(static_cast<uint16_t>(entry.id));
            }
            break;
        case ChoiceFill::ServoUnitMenu:
            // With a mask of 0xF0 this gives the sixteen values 0x00, 0x10, ... 0xF0, already in
            // the position they have in the byte. OptionsOf later drops those that have no text.
            for (int unit = 0; unit <= setting.RecordMask(); unit += kHighBitsStep) {
                values.push_back(static_cast<uint16_t>(unit));
            }
            break;
        default:
            // Without a list for this device the result stays empty, and FieldText and FieldValue
            // then treat the field as a plain number. Offers still counts it as a field with a
            // choice.
            if (const OptionList* list = SettingOptions(setting, device)) {
                for (const OptionEntry& row : *list) {
                    values.push_back(row.value);
                }
            }
            break;
    }
    return values;
}

// The field's options with their texts, in list order, each value once.
std::vector<Option> OptionsOf(const SettingRow& setting, const DeviceListEntry& device) {
    std::vector<Option> options;
    for (const uint16_t value : OptionValues(setting, device)) {
        // The first entry of a value wins. A second one would put the same choice twice among the
        // texts that FieldValue matches against.
        if (std::ranges::find(options, value, &Option::value) != options.end()) {
            continue;
        }
        // A value without a text is left out of the options, though OptionValues still lists it.
        // The field therefore keeps its hex form for raw values even when no option has a text.
        if (std::optional<std::string> text = SettingChoiceText(setting, value, device)) {
            options.push_back({value, std::move(*text)});
        }
    }
    return options;
}

// Keeps the order and length of `options`, so an index into the texts is also an index into the
// options.
std::vector<std::string> TextsOf(const std::vector<Option>& options) {
    std::vector<std::string> texts;
    for (const Option& option : options) {
        texts.push_back(option.text);
    }
    return texts;
}

// The stored bits as the field holds them; a signed field as its signed number.
bool InFieldRange(const SettingRow& setting, long value) {
    switch (setting.part) {
        case RecordPart::SignedWord:
            // Both spellings of the same 16 bits are accepted: -1 and 65535 each end up stored as
            // 0xFFFF.
            return value >= INT16_MIN && value <= UINT16_MAX;
        case RecordPart::HighNibble:
            // The number is the nibble before it is shifted into place, so a mask of 0xF0 allows 0
            // to 15.
            return value >= 0 && value <= (setting.RecordMask() >> 4);
        case RecordPart::HighBits:
            // The value is already in place, so it may have no bit outside the mask. With a mask
            // of 0xF0, 0x20 passes, while 0x21 leaves 0x01 over and is refused.
            return value >= 0 && (value & ~static_cast<long>(setting.RecordMask())) == 0;
        default:
            return value >= 0 && value <= setting.RecordMask();
    }
}

std::string RangeText(const SettingRow& setting) {
    switch (setting.part) {
        case RecordPart::SignedWord:
            return "a number from -32768 to 65535";
        case RecordPart::HighNibble:
            return "a number from 0 to 15";
        case RecordPart::HighBits:
            return "one of 0x00, 0x10, ... 0xf0";
        default:
            return "a number from 0 to " + std::to_string(setting.RecordMask());
    }
}

// `text` as a whole number: decimal, or hex after "0x" when `hex`.
std::optional<long> WholeNumber(std::string_view text, bool hex) {
    // strtol needs a terminated string, which a string_view does not promise, hence the copy.
    const std::string copy(text);
    // strtol would skip leading blanks by itself, so they are refused here. An empty text must
    // also go, since strtol would stop at its very end with 0 and pass the test below.
    if (copy.empty() || std::isspace(static_cast<unsigned char>(copy.front())) != 0) {
        return std::nullopt;
    }
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol(copy.c_str(), &end, hex ? 16 : 10);
    // The end test refuses leftovers such as the "x" in "12x"; errno catches numbers too large or
    // too small for a long.
    if (errno != 0 || end != copy.c_str() + copy.size()) {
        return std::nullopt;
    }
    return value;
}

std::string Trimmed(std::string_view text) {
    // The cast matters for bytes above 0x7F, as in UTF-8 text: where char is signed they would be
    // negative, which isspace does not allow. The carriage return of a CRLF line counts as blank
    // and is trimmed too.
    const auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!text.empty() && blank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && blank(text.back())) {
        text.remove_suffix(1);
    }
    return std::string(text);
}

std::string LineError(int line, const std::string& why) {
    return "line " + std::to_string(line) + ": " + why;
}

// "[set N]": N, 0 when N is no number; nothing for a line of another kind.
std::optional<int> SetHeaderNumber(std::string_view line) {
    // The match is exact, with a lower-case "set" and one space. A line that fails it goes on to
    // be read as NAME=VALUE.
    if (!line.starts_with(kSetHeaderStart) || !line.ends_with(']')) {
        return std::nullopt;
    }
    line.remove_prefix(kSetHeaderStart.size());
    line.remove_suffix(1);
    const std::optional<long> number = WholeNumber(line, false);
    // Numbers out of range become 0 as well, so the caller can report a bad header instead of
    // taking it for another kind of line. "[set 3]" gives 3; "[set x]", "[set ]" and "[set -1]"
    // give 0.
    return number && *number > 0 && *number <= kProfileSetCount ? static_cast<int>(*number) : 0;
}

// Rows are compared by address, so `setting` must be the catalogue's own row and not a copy of it.
bool Carries(int set, const SettingRow& setting) {
    const std::vector<const SettingRow*> fields = TextFields(set);
    return std::ranges::find(fields, &setting) != fields.end();
}

// The result points into the caller's sets and lasts only as long as they stay where they are.
// Null means that no set has this number.
const NumberedSet* FindSet(std::span<const NumberedSet> sets, int number) {
    const auto found = std::ranges::find(sets, number, &NumberedSet::number);
    return found != sets.end() ? &*found : nullptr;
}

const TextSet* FindTextSet(const SettingsText& text, int number) {
    const auto found = std::ranges::find(text.sets, number, &TextSet::number);
    return found != text.sets.end() ? &*found : nullptr;
}

// Whether the field offers `value` in `record`: one of its options, or any number for a field
// without a choice. A choice left empty by the record's device offers nothing.
bool Offers(const SettingRow& setting, const ProfileSet& record, uint16_t value) {
    if (setting.fill == ChoiceFill::None) {
        return true;
    }
    const std::vector<Option> options = OptionsOf(setting, DeviceOf(record));
    return std::ranges::find(options, value, &Option::value) != options.end();
}

// The texts of the values the field takes in `record`: its options, and the value it holds in
// `held`, which it keeps.
std::vector<std::string> TakenTexts(const SettingRow& setting, const ProfileSet& record,
                                    const ProfileSet& held) {
    // The options are those of the device in `record`, but the kept value is worded by the device
    // in `held`. The two can differ when the text changes the device.
    std::vector<std::string> texts = TextsOf(OptionsOf(setting, DeviceOf(record)));
    std::string kept = FieldText(setting, held);
    if (std::ranges::find(texts, kept) == texts.end()) {
        texts.push_back(std::move(kept));
    }
    return texts;
}

}  // namespace

std::vector<const SettingRow*> TextFields(int set) {
    // Only Set #1 carries the bank-wide values; the other sets keep their raw flags instead.
    const SetScope elsewhere = set == 1 ? SetScope::OtherSets : SetScope::FirstSet;
    std::vector<const SettingRow*> fields;
    for (const SettingRow& setting : SettingCatalogue()) {
        if (setting.InRecord() && setting.sets != elsewhere) {
            fields.push_back(&setting);
        }
    }
    return fields;
}

std::string FieldText(const SettingRow& setting, const ProfileSet& record) {
    const int value = ReadSettingField(record, setting);
    const DeviceListEntry& device = DeviceOf(record);
    // The option text comes first; the number forms below serve only values without one. The cast
    // turns a negative reading of a signed field back into its 16 raw bits for the lookup.
    if (std::optional<std::string> text =
            SettingChoiceText(setting, static_cast<uint16_t>(value), device)) {
        return *text;
    }
    if (OptionValues(setting, device).empty()) {
        return std::to_string(value);
    }
    char hex[16];
    // Narrowing to 16 bits first stops sign extension: -1 prints as 0xffff, not 0xffffffff.
    // FieldValue reads this form back through its hex branch.
    std::snprintf(hex, sizeof hex, "0x%x", static_cast<unsigned>(static_cast<uint16_t>(value)));
    return hex;
}

void PrintSetsText(std::span<const NumberedSet> sets, std::FILE* out) {
    for (const NumberedSet& set : sets) {
        std::fprintf(out, "[set %d]\n", set.number);
        for (const SettingRow* setting : TextFields(set.number)) {
            // The name is printed by its length, because a string_view need not end in a zero
            // byte.
            std::fprintf(out, "%.*s=%s\n", static_cast<int>(setting->name.size()),
                         setting->name.data(), FieldText(*setting, set.record).c_str());
        }
    }
}

std::optional<SettingsText> ParseSettingsText(std::string_view text, std::string* error) {
    SettingsText parsed;
    std::map<int, size_t> setIndex;  // set number -> its place in parsed.sets
    TextSet* current = nullptr;
    int lineNumber = 0;
    // Left in place, the mark would become part of the first line, and a header there would not be
    // recognised.
    if (text.starts_with(kByteOrderMark)) {
        text.remove_prefix(kByteOrderMark.size());
    }
    while (!text.empty()) {
        // Counted before blank and comment lines are skipped, so the numbers in errors match the
        // lines of the input.
        ++lineNumber;
        const size_t end = text.find('\n');
        const std::string line = Trimmed(text.substr(0, end));
        // A last line without a newline uses up the rest; otherwise the newline goes too. Either
        // way the text gets shorter, so the loop ends.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        // The line is trimmed by now, so an indented # also starts a comment. A # after a value
        // stays part of that value.
        if (line.empty() || line.front() == '#') {
            continue;
        }
        if (const std::optional<int> number = SetHeaderNumber(line)) {
            if (*number == 0) {
                *error = LineError(lineNumber, "'" + line + "' names no set 1..7");
                return std::nullopt;
            }
            // The size before the push is the place a new set will get. When the header repeats,
            // try_emplace keeps the old place, and the lines that follow join the first block's
            // assignments.
            const auto [place, added] = setIndex.try_emplace(*number, parsed.sets.size());
            if (added) {
                parsed.sets.push_back({lineNumber, *number, {}});
            }
            // Taken afresh after each header, because push_back may move the sets. Between headers
            // `parsed.sets` does not grow, so the pointer holds.
            current = &parsed.sets[place->second];
            continue;
        }
        // Only the first = divides the line, so a value may contain more of them.
        const size_t equals = line.find('=');
        if (equals == std::string::npos) {
            *error = LineError(lineNumber, "'" + line + "' is no NAME=VALUE, [set N] or # comment");
            return std::nullopt;
        }
        const std::string name = Trimmed(std::string_view(line).substr(0, equals));
        const SettingRow* setting = FindSetting(name);
        if (setting == nullptr || !setting->InRecord()) {
            *error = LineError(lineNumber, "unknown setting '" + name + "'");
            return std::nullopt;
        }
        if (current == nullptr) {
            *error = LineError(lineNumber, name + " comes before any [set N] line");
            return std::nullopt;
        }
        if (!Carries(current->number, *setting)) {
            *error = LineError(lineNumber,
                               name + " is no setting of Set #" + std::to_string(current->number));
            return std::nullopt;
        }
        // Searches all the lines gathered for this set, so a repeat is also found when it stands
        // under a second header of the same set.
        const auto given =
            std::ranges::find(current->assignments, setting, &TextAssignment::setting);
        if (given != current->assignments.end()) {
            *error = LineError(lineNumber, name + " is given twice in Set #" +
                                               std::to_string(current->number) + " (lines " +
                                               std::to_string(given->line) + " and " +
                                               std::to_string(lineNumber) + ")");
            return std::nullopt;
        }
        // The value stays text here, even when empty, because its meaning depends on a device that
        // a later line may still change.
        current->assignments.push_back(
            {lineNumber, setting, Trimmed(std::string_view(line).substr(equals + 1))});
    }
    return parsed;
}

// Headers alone do not count: a text of nothing but "[set 2]" gives false.
bool NamesAnySetting(const SettingsText& text) {
    return std::ranges::any_of(text.sets,
                               [](const TextSet& set) { return !set.assignments.empty(); });
}

std::optional<uint16_t> FieldValue(const SettingRow& setting, const ProfileSet& record,
                                   std::string_view value, std::string* error) {
    const DeviceListEntry& device = DeviceOf(record);
    const std::string name(setting.name);
    // The same test as in FieldText, so a number printed in decimal is also read in decimal.
    if (OptionValues(setting, device).empty()) {
        const std::optional<long> number = WholeNumber(value, false);
        if (number && InFieldRange(setting, *number)) {
            // The cast keeps the low 16 bits, so -5 becomes 0xFFFB, the stored form of a signed
            // word.
            return static_cast<uint16_t>(*number);
        }
        *error = name + ": '" + std::string(value) + "' is not " + RangeText(setting);
        return std::nullopt;
    }
    const std::vector<Option> options = OptionsOf(setting, device);
    const std::vector<std::string> texts = TextsOf(options);
    const std::vector<size_t> matched = MatchOfferedTexts(texts, value);
    if (matched.size() == 1) {
        return options[matched.front()].value;
    }
    // Hex is tried only when no text matched; an ambiguous text is refused at once. The range is
    // checked here but not whether the value is offered, which lets the hex values FieldText
    // prints come back. CheckSettingsLand later decides whether such a value may stay.
    if (matched.empty() && value.starts_with(kHexStart)) {
        const std::optional<long> raw = WholeNumber(value.substr(kHexStart.size()), true);
        if (raw && InFieldRange(setting, *raw)) {
            return static_cast<uint16_t>(*raw);
        }
    }
    *error = name + ": '" + std::string(value) +
             (matched.empty() ? "' is not offered" : "' matches several offered values") +
             "; allowed: " + JoinedTexts(texts);
    return std::nullopt;
}

void PutFieldValue(ProfileSet& record, const SettingRow& setting, uint16_t value) {
    switch (setting.part) {
        case RecordPart::None:
            return;
        case RecordPart::Word:
        case RecordPart::SignedWord:
            record.PutWord(setting.offset, value);
            return;
        case RecordPart::HighNibble:
            // Only this part is shifted; the other parts stored in a byte arrive with their bits
            // in place.
            value = static_cast<uint16_t>(value << 4);
            break;
        default:
            break;
    }
    const auto mask = static_cast<uint8_t>(setting.RecordMask());
    uint8_t& byte = record.bytes[setting.offset];
    // Clears the field's bits and fills them from `value`, dropping bits outside the mask. Putting
    // nibble 3 into 0x5A with mask 0xF0 gives 0x0A | 0x30, that is 0x3A.
    byte = static_cast<uint8_t>((byte & ~mask) | (value & mask));
}

bool ApplySettingsText(const SettingsText& text, std::vector<NumberedSet>& sets,
                       std::string* error) {
    // All changes go into a copy that replaces `sets` only at the end, so an error in a late line
    // leaves no earlier change behind.
    std::vector<NumberedSet> changed = sets;
    for (const TextSet& textSet : text.sets) {
        const auto set = std::ranges::find(changed, textSet.number, &NumberedSet::number);
        if (set == changed.end()) {
            std::string kept;
            for (const NumberedSet& keptSet : changed) {
                kept += (kept.empty() ? "" : ", ") + std::to_string(keptSet.number);
            }
            *error = LineError(textSet.line, "Set #" + std::to_string(textSet.number) +
                                                 " is not kept here (sets kept: " + kept + ")");
            return false;
        }
        // The device decides the other fields' option lists, so it goes first.
        std::vector<const TextAssignment*> ordered;
        for (const TextAssignment& assignment : textSet.assignments) {
            if (assignment.setting->fill == ChoiceFill::DeviceName) {
                ordered.push_back(&assignment);
            }
        }
        // The second pass takes the remaining fields in the order the text gives them.
        for (const TextAssignment& assignment : textSet.assignments) {
            if (assignment.setting->fill != ChoiceFill::DeviceName) {
                ordered.push_back(&assignment);
            }
        }
        for (const TextAssignment* assignment : ordered) {
            std::string why;
            // The record already holds the assignments made so far, so the value is matched
            // against the options of a device named in the same text.
            const std::optional<uint16_t> value =
                FieldValue(*assignment->setting, set->record, assignment->value, &why);
            if (!value) {
                *error = LineError(assignment->line, why);
                return false;
            }
            PutFieldValue(set->record, *assignment->setting, *value);
        }
    }
    sets = std::move(changed);
    return true;
}

bool CheckSettingsLand(const SettingsText& text, std::span<const NumberedSet> before,
                       std::span<const NumberedSet> wanted, std::span<const NumberedSet> landed,
                       std::string* error) {
    // `wanted` decides which sets are checked, and each must also be in `before` and `landed`.
    for (const NumberedSet& want : wanted) {
        const NumberedSet* was = FindSet(before, want.number);
        const NumberedSet* got = FindSet(landed, want.number);
        const TextSet* textSet = FindTextSet(text, want.number);
        if (was == nullptr || got == nullptr) {
            *error = "Set #" + std::to_string(want.number) + " is not kept here";
            return false;
        }
        // Goes through all fields of the set, not just the named ones, to catch a load that
        // changes a neighbour. When the text does not name the set, `given` stays null throughout.
        for (const SettingRow* setting : TextFields(want.number)) {
            const TextAssignment* given = nullptr;
            if (textSet != nullptr) {
                const auto found =
                    std::ranges::find(textSet->assignments, setting, &TextAssignment::setting);
                given = found != textSet->assignments.end() ? &*found : nullptr;
            }
            const int wantedValue = ReadSettingField(want.record, *setting);
            const int heldValue = ReadSettingField(was->record, *setting);
            const std::string name(setting->name);
            // A value equal to the held one skips the offer test: a held 0xff that is no option
            // may be given again, but changing it to an unoffered 0xfe is refused. Offers looks at
            // the wanted record, so a newly given device counts.
            if (given != nullptr && wantedValue != heldValue &&
                !Offers(*setting, want.record, static_cast<uint16_t>(wantedValue))) {
                *error = LineError(given->line,
                                   name + ": '" + given->value + "' is not offered; allowed: " +
                                       JoinedTexts(TakenTexts(*setting, want.record, was->record)));
                return false;
            }
            // Being offered is not enough: the value must also survive the load and pack. For a
            // field the text does not name, `wanted` still has the old value, so this finds side
            // effects.
            if (ReadSettingField(got->record, *setting) == wantedValue) {
                continue;
            }
            const std::string stored = FieldText(*setting, got->record);
            if (given != nullptr) {
                *error = LineError(given->line, name + ": '" + given->value +
                                                    "' would not be written as given (it would "
                                                    "read back as " +
                                                    stored + "); allowed: " + stored);
            } else {
                *error = "Set #" + std::to_string(want.number) + ": " + name +
                         " would change from " + FieldText(*setting, want.record) + " to " +
                         stored + " although the text does not name it";
            }
            return false;
        }
    }
    return true;
}

std::string DiffSetsText(std::span<const NumberedSet> left, std::span<const NumberedSet> right) {
    std::string diff;
    for (const NumberedSet& leftSet : left) {
        // The order follows `left`, and a set found on one side only is passed over without a
        // word.
        const auto rightSet = std::ranges::find(right, leftSet.number, &NumberedSet::number);
        if (rightSet == right.end()) {
            continue;
        }
        std::string lines;
        for (const SettingRow* setting : TextFields(leftSet.number)) {
            // Raw values are compared, not texts. A value that is equal on both sides is not
            // listed even if two devices word it differently.
            if (ReadSettingField(leftSet.record, *setting) !=
                ReadSettingField(rightSet->record, *setting)) {
                lines += std::string(setting->name) + ": " + FieldText(*setting, leftSet.record) +
                         " -> " + FieldText(*setting, rightSet->record) + '\n';
            }
        }
        // The header is added only once differences are known, so equal sets leave no empty block.
        if (!lines.empty()) {
            diff += "[set " + std::to_string(leftSet.number) + "]\n" + lines;
        }
    }
    return diff;
}

}  // namespace zelvo::cli
