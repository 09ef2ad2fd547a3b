/*
 * Gets the seven sets' forms ready for use. PrepareForms runs every step on one SetPages: tabs and
 * hidden pages, slider ranges, the owner's combo-box step, tool-tips and LED pictures, then the
 * owner's step for each set. The tabs step has to come before the loops over the sets, because it
 * creates the pages they reach.
 */
#include "form/set_pages.h"

#include <cstdio>

#include "form/setting_code.h"
#include "form/templates.h"

namespace zelvo {

namespace {

// Slider codes of width 8: 0x8711 decodes to kind 2, shift 0, width 8 and slot 17, so its range
// 0..255 has room for the tick at 150.
constexpr uint16_t kCentredSliders[] = {0x8711, 0x8713, 0x8714, 0x8715, 0x8716, 0x8717, 0x8721};

struct ToolTip {
    uint16_t id;
    const char* text;
};

constexpr ToolTip kMainWindowToolTips[] = {
    {kSerialNumberTextId, "Serial number of the Device"},
    {kFirmwareVersionTextId, "Firmware version of the Device"},
};

constexpr ToolTip kPageToolTips[] = {
    {kPanCh0TestButtonId, "Apply chosen value to CH0 servo (hardware test)"},
    {kPanCh2TestButtonId, "Apply chosen value to CH2 servo (hardware test)"},
    {kTiltPosition1TestButtonId, "Apply chosen value to CH1 servo (hardware test)"},
    {kTiltPosition2TestButtonId, "Apply chosen value to CH1 servo (hardware test)"},
    {kTiltPosition3TestButtonId, "Apply chosen value to CH1 servo (hardware test)"},
    {kTiltPosition4TestButtonId, "Apply chosen value to CH1 servo (hardware test)"},
    {kTiltPosition5TestButtonId, "Apply chosen value to CH1 servo (hardware test)"},
    {kLockTestButtonId, "Apply chosen value to servo (hardware test)"},
    {kHalfPushTestButtonId, "Apply chosen value to servo (hardware test)"},
    {kUnlockTestButtonId, "Apply chosen value to servo (hardware test)"},
    {kLedTextId,
     "LED indicators on Aerolune board shows this combination when profile is selected"},
};

}  // namespace

SetPages::SetPages() {
    forms_[0] = std::make_unique<Form>(BuildMainWindowForm());
}

Form* SetPages::Page(int set) {
    return set >= 0 && set < kSetCount ? forms_[set].get() : nullptr;
}

const Form* SetPages::Page(int set) const {
    return set >= 0 && set < kSetCount ? forms_[set].get() : nullptr;
}

void InitTabbedDialog(SetPages& pages) {
    Form& main = pages.MainWindow();
    char text[16];
    for (int set = 1; set <= SetPages::kSetCount; ++set) {
        std::snprintf(text, sizeof text, "Set #%d", set);
        main.AddItem(kTabControlId, text);
    }
    // A tab control selects its first tab when the first one is inserted.
    main.SetSelection(kTabControlId, 0);

    const Control* tabs = main.Find(kTabControlId);
    int16_t x = tabs != nullptr ? tabs->rect.x : 0;
    int16_t y = tabs != nullptr ? tabs->rect.y : 0;
    for (int set = 1; set < SetPages::kSetCount; ++set) {
        // Every set gets a Form of its own, since all pages come from one template and so repeat
        // the same control ids.
        auto page = std::make_unique<Form>(BuildForm(SetPageTemplate()));
        page->Place(x, y);
        page->ShowForm(false);
        pages.forms_[set] = std::move(page);
    }
}

void InitTrackBars(Form& mainWindow) {
    for (int slot = 0; slot < kSettingSlotCount; ++slot) {
        for (SettingCode code : CodesOfSlot(static_cast<uint8_t>(slot), SettingKind::Slider)) {
            // The upper limit is the largest value the bit field can hold: width 8 gives 255,
            // width 1 gives 1. Only a code for which SetRange answers true has its position reset.
            if (mainWindow.SetRange(code, 0, (1 << DecodeSettingCode(code).Width()) - 1)) {
                mainWindow.SetPos(code, 0);
            }
        }
    }
    for (uint16_t code : kCentredSliders) {
        mainWindow.SetTick(code, kServoCentre);
    }
}

void InitToolTips(SetPages& pages) {
    Form& main = pages.MainWindow();
    for (const ToolTip& tip : kMainWindowToolTips) {
        main.SetToolTip(tip.id, tip.text);
    }
    for (int set = 0; set < SetPages::kSetCount; ++set) {
        Form* page = pages.Page(set);
        // Slots 1..6 are empty until InitTabbedDialog has run; called earlier, this loop would
        // reach the main window alone.
        if (page == nullptr) {
            continue;
        }
        for (const ToolTip& tip : kPageToolTips) {
            page->SetToolTip(tip.id, tip.text);
        }
        int number = set + 1;
        // The lowest bit goes to the first picture: index 4 is set number 5, binary 101, which
        // shows red, dark, red.
        for (int bit = 0; bit < 3; ++bit) {
            page->SetPicture(kLedPictureIds[bit],
                             (number >> bit) & 1 ? kRedLedBitmap : kDarkLedBitmap);
        }
        page->SetPicture(kLedPictureIds[3], kGreenLedBitmap);
    }
}

bool PrepareForms(SetPages& pages, const SettingsSetUp& settings) {
    // Both steps are checked before anything changes, because calling an empty std::function
    // throws and would leave the forms half prepared.
    if (!settings.initComboBoxes || !settings.prepareSetPage) {
        return false;
    }
    InitTabbedDialog(pages);
    InitTrackBars(pages.MainWindow());
    settings.initComboBoxes(pages.MainWindow());
    InitToolTips(pages);
    for (int set = 0; set < SetPages::kSetCount; ++set) {
        // Page cannot answer nullptr here: the constructor filled slot 0 and InitTabbedDialog the
        // other six.
        settings.prepareSetPage(*pages.Page(set), set);
    }
    return true;
}

}  // namespace zelvo
