#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "form/set_pages.h"
#include "form/setting_code.h"
#include "settings/profile_bank.h"
#include "settings/setting_controls.h"

namespace zelvo {

struct BoardIdentity;

// The buttons and menu items whose ids are kind-1 codes of a setting slot, so that they fall among
// the check boxes' codes, although each is a command of its own: the servo tests, "Reset to
// Defaults" and the servo units. Read from the main window's and the set page's templates and the
// main menu, so a button added there is never taken for a check box.
const std::vector<SettingCode>& CommandsAmongCheckBoxCodes();

// The settings controls of the seven set pages (set 0 is the main window). Refreshes and commands
// name a page by its set index; a page that does not exist yet, or a control a page lacks, is
// skipped, so the same routines serve the main window and the set pages.
class FormSettingControls : public SettingControls {
  public:
    // Runs after a control mode that wants the board's messages has checked "Get Messages" (102)
    // on the main window; the main window then issues its command 102, which (re)starts the poll.
    using DeviceMessagesHook = std::function<void()>;

    // `bank` gives Set #1's servo unit to every page's labels; `board` decides whether the
    // cut-off voltage can be set. Both are read at each refresh, never copied.
    FormSettingControls(SetPages& pages, ProfileBank& bank, const BoardIdentity& board);

    void SetDeviceMessagesHook(DeviceMessagesHook hook) { deviceMessagesOn_ = std::move(hook); }

    SetPages& Pages() { return pages_; }
    ProfileBank& Bank() { return bank_; }

    void PrepareSetPage(int set) override;
    void FillDeviceChoices(int set, size_t deviceRow) override;
    void FillFixedChoices(int set) override;
    // Flags: kRefreshSliders, kRefreshLabels (labels, choices and their rules), kRefreshCheckBoxes
    // (check boxes and their rules; for slot 13 it implies kRefreshLabels).
    void RefreshSetting(int set, SettingSlots& slots, uint8_t slot, unsigned flags) override;

    // A check box or choice of page `set` changed: store its value in `slots` (the slots of the
    // set the page shows) and refresh what depends on it. False, and no slot touched, for any
    // other code: commands, labels, controls the page lacks, the servo-unit menu items, "Reset to
    // Defaults" and the servo test buttons, whose kind-1 codes would otherwise flip setting bits.
    bool HandleSettingCommand(int set, SettingSlots& slots, SettingCode code);

    // "Milliseconds" (0x6074) or "Degrees, Gear ratio 1:1" (0x6174): Set #1's unit, the menu check
    // mark, and Set #1's servo values shown again in that unit on the main window. A position the
    // new list lacks keeps its value, shown raw. False for any other code.
    bool SelectServoUnit(SettingCode code);

    // The position choices of page `set` refilled in degrees or milliseconds and selected again
    // from `slots`, as the unit switch does on the main window: a position the new list lacks
    // keeps its value, shown raw. The slots' unit flag is not touched.
    void ShowPositionsIn(int set, SettingSlots& slots, bool degrees);

    // Set #1's unit, which every page's value labels use.
    bool DegreesShown() const;

  private:
    void RefreshCheckBoxes(Form& window, SettingSlots& slots, uint8_t slot);
    void RefreshSliders(Form& window, const SettingSlots& slots, uint8_t slot);
    void RefreshLabelsAndChoices(Form& window, SettingSlots& slots, uint8_t slot);
    void SwitchDeviceMessagesOn();

    SetPages& pages_;
    ProfileBank& bank_;
    const BoardIdentity& board_;
    DeviceMessagesHook deviceMessagesOn_;
};

}  // namespace zelvo
