/*
 * Makes the settings pages by handing PrepareForms two callbacks, one that fills the main window's
 * combo boxes and one that prepares a set's page from the bank.
 */
#include "settings/settings_forms.h"

#include "settings/choice_lists.h"
#include "settings/profile_sets.h"

namespace zelvo {

bool InitSettingsForms(FormSettingControls& controls) {
    SetPages& pages = controls.Pages();
    if (pages.Page(1) != nullptr) {
        return false;
    }
    ProfileBank& bank = controls.Bank();
    return PrepareForms(
        pages,
        SettingsSetUp{
            .initComboBoxes = [](Form& main) { InitComboBoxes(main); },
            .prepareSetPage = [&](Form&, int set) { PrepareProfileSet(bank, set, controls); },
        });
}

}  // namespace zelvo
