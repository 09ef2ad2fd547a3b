/*
 * Turns typed values into choices on a set's page and reads back what the page shows.
 * MatchOfferedTexts tries three rules, strictest first, and SetSettings::Assign acts only when
 * exactly one offered text is left. WhyNotChangeable is the one gate that Applies, ShownApplying
 * and Assign go through. SetSettings keeps no values of its own, only a reference to the controls,
 * which must outlive it, and a set number counted from 0. ShowServoUnit changes the texts of
 * position choices, so it has to come before reading or assigning them.
 */
#include "shell/cli/setting_values.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string>

#include "settings/servo_units.h"

namespace zelvo::cli {
namespace {

// The units a choice appends to its numbers, and the volts the cut-off texts carry.
constexpr std::string_view kUnitSuffixes[] = {kDegreesSuffix, kMillisecondsSuffix, kSecondsSuffix,
                                              " V"};

bool MatchesOffered(std::string_view offered, std::string_view value) {
    if (offered == value) {
        return true;
    }
    for (std::string_view suffix : kUnitSuffixes) {
        // The sizes must add up so that nothing stands between value and unit. "6.0" fits "6.0 V"
        // because 5 = 3 + 2, while "6" does not, although the text starts with it and ends with
        // the unit.
        if (offered.size() == value.size() + suffix.size() && offered.starts_with(value) &&
            offered.ends_with(suffix)) {
            return true;
        }
    }
    return false;
}

// The number a text starts with ("-20" of "-20°", "1.80" of "1.80ms", "2" of "2 secs"), and
// whether the whole text is that number.
struct LeadingNumber {
    double value = 0;
    bool whole = false;
};

std::optional<LeadingNumber> LeadingNumberOf(std::string_view text) {
    size_t end = 0;
    if (end < text.size() && (text[end] == '-' || text[end] == '+')) {
        ++end;
    }
    const size_t digitsFrom = end;
    bool digits = false;
    // A point counts only after the first character past the sign, so ".5" has no leading number.
    // For "-20°" the scan stops at the degree sign with end at 3.
    while (end < text.size() && (std::isdigit(static_cast<unsigned char>(text[end])) != 0 ||
                                 (text[end] == '.' && end > digitsFrom))) {
        digits = digits || text[end] != '.';
        ++end;
    }
    if (!digits) {
        return std::nullopt;
    }
    // strtod needs a terminated string, which a string_view does not promise, hence the copy. The
    // number is whole when the scan reached the end: true for "2", false for "2 secs".
    return LeadingNumber{std::strtod(std::string(text.substr(0, end)).c_str(), nullptr),
                         end == text.size()};
}

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
    // ranges::equal also compares the lengths, so a mere beginning of an offered text does not
    // match.
    return std::ranges::equal(a, b, [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

// Collects every hit instead of stopping at the first, so that the caller can tell an ambiguous
// value from a clear one.
template <typename Match>
std::vector<size_t> Matching(std::span<const std::string> offered, Match match) {
    std::vector<size_t> found;
    for (size_t index = 0; index < offered.size(); ++index) {
        if (match(offered[index])) {
            found.push_back(index);
        }
    }
    return found;
}

}  // namespace

std::vector<size_t> MatchOfferedTexts(std::span<const std::string> offered,
                                      std::string_view value) {
    // The first exact match wins, as it always has: a list may offer one text twice.
    for (size_t index = 0; index < offered.size(); ++index) {
        if (MatchesOffered(offered[index], value)) {
            return {index};
        }
    }
    std::vector<size_t> found = Matching(
        offered, [value](const std::string& text) { return EqualIgnoringCase(text, value); });
    if (!found.empty()) {
        return found;
    }
    const std::optional<LeadingNumber> number = LeadingNumberOf(value);
    // The typed value must be a number and nothing else: "2 sec" starts with 2 but is not whole,
    // so it does not pass for "2 secs".
    if (!number || !number->whole) {
        return {};
    }
    return Matching(offered, [number](const std::string& text) {
        const std::optional<LeadingNumber> leading = LeadingNumberOf(text);
        // Compared as numbers, not as text, so "1.8" finds "1.80ms": both parse to the same
        // double.
        return leading && leading->value == number->value;
    });
}

std::string JoinedTexts(std::span<const std::string> texts) {
    std::string joined;
    for (const std::string& text : texts) {
        if (!joined.empty()) {
            joined += ", ";
        }
        joined += text;
    }
    return joined;
}

SetSettings::SetSettings(FormSettingControls& controls, int set) : controls_(controls), set_(set) {}

const Form& SetSettings::Page() const {
    // Fetched anew at each call and dereferenced without a check, so set_ must be the number of an
    // existing page.
    return *controls_.Pages().Page(set_);
}

Form& SetSettings::Page() {
    return *controls_.Pages().Page(set_);
}

void SetSettings::ShowServoUnit(bool degrees) {
    if (set_ == 0) {
        controls_.SelectServoUnit(degrees ? kDegreesCommand : kMillisecondsCommand);
    } else {
        controls_.ShowPositionsIn(set_, controls_.Bank().slots[set_], degrees);
    }
}

bool SetSettings::Has(const NamedSetting& setting) const {
    return Page().Has(setting.code);
}

bool SetSettings::Applies(const NamedSetting& setting) const {
    return !WhyNotChangeable(setting);
}

std::optional<std::string> SetSettings::WhyNotChangeable(const NamedSetting& setting) const {
    const Form& page = Page();
    const std::string where = " on Set #" + std::to_string(set_ + 1);
    // Asked from the strongest reason to the weakest, so the message names the first that holds.
    // The text counts sets from 1: set_ 2 reads "Set #3".
    if (!page.Has(setting.code)) {
        return std::string(setting.name) + " is no setting" + where;
    }
    if (!page.IsVisible(setting.code)) {
        return std::string(setting.name) + " is hidden" + where + " for this board and mode";
    }
    if (!page.IsEnabled(setting.code)) {
        return std::string(setting.name) + " is disabled" + where + " for this board and mode";
    }
    return std::nullopt;
}

std::string SetSettings::Shown(const NamedSetting& setting) const {
    const Form& page = Page();
    const Control* control = page.Find(setting.code);
    // A missing control gives the same empty text as a choice with nothing selected. A caller that
    // must tell them apart asks Has first, as PickedSettings does.
    if (control == nullptr) {
        return {};
    }
    switch (control->kind) {
        case ControlKind::Choice:
            return page.ItemText(setting.code, page.GetSelection(setting.code))
                .value_or(std::string());
        case ControlKind::Slider:
            return std::to_string(page.GetPos(setting.code));
        default:
            return page.GetText(setting.code);
    }
}

std::vector<ShownSetting> SetSettings::ShownApplying() const {
    std::vector<ShownSetting> shown;
    for (const NamedSetting* setting : NamedSettings()) {
        if (Applies(*setting)) {
            shown.push_back({setting->name, Shown(*setting)});
        }
    }
    return shown;
}

std::vector<std::string> SetSettings::Offered(const NamedSetting& setting) const {
    std::vector<std::string> offered;
    const Form& page = Page();
    const int32_t count = page.ItemCount(setting.code);
    for (int32_t index = 0; index < count; ++index) {
        // An item without text is kept as an empty string. Skipping it would shift the later
        // entries, and Assign uses the position in this list as the item to select.
        offered.push_back(page.ItemText(setting.code, index).value_or(std::string()));
    }
    return offered;
}

bool SetSettings::Assign(const NamedSetting& setting, std::string_view value, std::string* error) {
    if (const std::optional<std::string> why = WhyNotChangeable(setting)) {
        *error = *why;
        return false;
    }
    const std::vector<std::string> offered = Offered(setting);
    const std::vector<size_t> matched = MatchOfferedTexts(offered, value);
    // Nothing on the page has changed up to here, so a value with no match or with several leaves
    // the controls as they were.
    if (matched.size() == 1) {
        Form& page = Page();
        // The selection must stand before the handler runs, since the handler is told which
        // control changed but not its new value.
        page.SetSelection(setting.code, static_cast<int32_t>(matched.front()));
        // The selection's notification, as the window's command handler passes it on.
        controls_.HandleSettingCommand(set_, controls_.Bank().slots[set_], setting.code);
        return true;
    }
    *error = std::string(setting.name) + ": '" + std::string(value) +
             (matched.empty() ? "' is not offered" : "' matches several offered values") +
             "; allowed: " + JoinedTexts(offered);
    return false;
}

}  // namespace zelvo::cli
