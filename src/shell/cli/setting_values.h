#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "settings/form_setting_controls.h"
#include "shell/cli/setting_names.h"

namespace zelvo::cli {

// The offered texts `value` stands for, as people type values: the texts it equals, or equals
// without the unit ("-20" for "-20°", "1.50" for "1.50ms"); else those it equals ignoring case;
// else those whose leading number it is ("2" for "2 secs", "1.8" for "1.80ms"). Indices into
// `offered`; more than one means the value is ambiguous, none that nothing matches.
std::vector<size_t> MatchOfferedTexts(std::span<const std::string> offered, std::string_view value);

// "a, b, c" for messages that list the offered values.
std::string JoinedTexts(std::span<const std::string> texts);

// One setting of a set as its page shows it.
struct ShownSetting {
    std::string_view name;
    std::string value;
};

// A setting of a set, seen and changed through the set's page (set 0 is the main window) exactly
// as the user would: the text the control shows, the choice the user picks.
class SetSettings {
  public:
    // `set` 0..6.
    SetSettings(FormSettingControls& controls, int set);

    // Shows the servo positions in degrees or milliseconds: on the main window through the
    // "Servo Units..." command, on another page by refilling its position choices the same way.
    // A position the list lacks keeps its value, shown raw.
    void ShowServoUnit(bool degrees);

    // Whether the page carries the setting's control at all.
    bool Has(const NamedSetting& setting) const;
    // Whether the page lets the user change the setting: the control is there, shown and enabled.
    bool Applies(const NamedSetting& setting) const;
    // Why the setting cannot be changed on this page, or nothing when it can.
    std::optional<std::string> WhyNotChangeable(const NamedSetting& setting) const;

    // The text the control shows: the selected choice's text (empty when nothing is selected),
    // else the control's position or text.
    std::string Shown(const NamedSetting& setting) const;
    // Every setting that applies, in the table's order.
    std::vector<ShownSetting> ShownApplying() const;

    // The control's offered values, in order.
    std::vector<std::string> Offered(const NamedSetting& setting) const;

    // Picks `value` as the user would and lets the window's rules follow. The value stands for the
    // one offered text MatchOfferedTexts finds. False, with `error` saying why and listing the
    // allowed values, when the control cannot take it or the value is ambiguous.
    bool Assign(const NamedSetting& setting, std::string_view value, std::string* error);

  private:
    const Form& Page() const;
    Form& Page();

    FormSettingControls& controls_;
    int set_;
};

}  // namespace zelvo::cli
