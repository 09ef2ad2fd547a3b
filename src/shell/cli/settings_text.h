#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "settings/profile_set.h"
#include "settings/setting_catalogue.h"

namespace zelvo::cli {

// Settings as text: every field of every set as `name=value` lines under `[set N]` headers, what
// `dump` prints and `apply` and `diff` read. `#` starts a comment line.

// One set's record and its number (1..7).
struct NumberedSet {
    int number = 1;
    ProfileSet record;
};

// The fields a set's text carries, in record order: the catalogue's fields in the record, with
// the bank-wide values in Set #1 and the raw flags in the others.
std::vector<const SettingRow*> TextFields(int set);

// The field's value as text: the option text the window shows for it (positions in degrees), or
// the number when the raw value has none: in decimal for a field without options, in hex ("0xff")
// for one with options, where a decimal number is read as the option it names ("2" for "2 secs").
std::string FieldText(const SettingRow& setting, const ProfileSet& record);

// Every set as `[set N]` and `name=value` lines.
void PrintSetsText(std::span<const NumberedSet> sets, std::FILE* out);

// A line of a settings text that names a setting.
struct TextAssignment {
    int line = 0;
    const SettingRow* setting = nullptr;
    std::string value;
};

// The lines under one `[set N]` header (a set may have several headers; their lines add up).
struct TextSet {
    int line = 0;  // of its first header
    int number = 0;
    std::vector<TextAssignment> assignments;
};

// A settings text read line by line: names known, sets numbered 1..7, each setting a field of its
// set. Values are looked at only against the records they change (ApplySettingsText).
struct SettingsText {
    std::vector<TextSet> sets;
};

// `text` taken apart; nothing after setting `error` to "line N: why". A setting named twice in one
// set is refused with both lines.
std::optional<SettingsText> ParseSettingsText(std::string_view text, std::string* error);

// Whether the text names any setting at all (an empty or comments-only text does not).
bool NamesAnySetting(const SettingsText& text);

// The raw value `value` stands for in the field of `record` (whose device decides the option
// lists): for a field with options, one option text as MatchOfferedTexts finds it or a raw number
// in hex; for a field without, a number in the field's range. Nothing after setting `error` to
// why, listing the offered texts.
std::optional<uint16_t> FieldValue(const SettingRow& setting, const ProfileSet& record,
                                   std::string_view value, std::string* error);

// Stores `value` in the field's bits of `record`, leaving the rest of the record as it is.
void PutFieldValue(ProfileSet& record, const SettingRow& setting, uint16_t value);

// Changes `sets` as the text says: the device first, then the other fields in record order. A set
// the text names but `sets` lacks, or a value the field cannot take, is refused with "line N:
// why" in `error`, and `sets` is then left as it was.
bool ApplySettingsText(const SettingsText& text, std::vector<NumberedSet>& sets,
                       std::string* error);

// Whether every value of the text lands as given, checked before anything is written. `before`:
// the sets as they are; `wanted`: as the text changes them (ApplySettingsText); `landed`: as the
// write would store `wanted` (loaded and packed as the write does). A value must be one its field
// offers (a field without options takes any number in its range) or the value the field already
// holds, so that a dump applied back keeps a value the controls cannot show; and it must come out
// of the load and pack unchanged. Every other field must come out as it was. False, with "line N:
// why" and the values the field takes in `error`, otherwise.
bool CheckSettingsLand(const SettingsText& text, std::span<const NumberedSet> before,
                       std::span<const NumberedSet> wanted, std::span<const NumberedSet> landed,
                       std::string* error);

// The fields that differ in the sets both sides keep, as `[set N]` then `name: left -> right`
// lines. Empty when they are the same.
std::string DiffSetsText(std::span<const NumberedSet> left, std::span<const NumberedSet> right);

}  // namespace zelvo::cli
