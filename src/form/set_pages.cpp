#include "form/set_pages.h"

#include <cstdio>

#include "form/templates.h"

namespace zelvo {

namespace {

constexpr int kSliderKind = 2;
constexpr int kLastSettingSlot = 150;
constexpr int32_t kServoCentre = 150;
constexpr uint16_t kCentredSliders[] = {0x8711, 0x8713, 0x8714, 0x8715, 0x8716, 0x8717, 0x8721};

// The setting-code layout: kind in bits 14-15, shift in 11-13, width - 1 in 8-10, slot in 0-7.
uint16_t SliderCode(int slot, int shift, int widthMinusOne) {
    return static_cast<uint16_t>((kSliderKind << 14) | (shift << 11) | (widthMinusOne << 8) | slot);
}

struct ToolTip {
    uint16_t id;
    const char* text;
};

constexpr ToolTip kMainWindowToolTips[] = {
    {kSerialNumberTextId, "Serial number of the Device"},
    {kFirmwareVersionTextId, "Firmware version of the Device"},
};

constexpr ToolTip kPageToolTips[] = {
    {16401, "Apply chosen value to CH0 servo (hardware test)"},
    {18449, "Apply chosen value to CH2 servo (hardware test)"},
    {16403, "Apply chosen value to CH1 servo (hardware test)"},
    {16404, "Apply chosen value to CH1 servo (hardware test)"},
    {16405, "Apply chosen value to CH1 servo (hardware test)"},
    {16406, "Apply chosen value to CH1 servo (hardware test)"},
    {16407, "Apply chosen value to CH1 servo (hardware test)"},
    {16408, "Apply chosen value to servo (hardware test)"},
    {16409, "Apply chosen value to servo (hardware test)"},
    {16410, "Apply chosen value to servo (hardware test)"},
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
        auto page = std::make_unique<Form>(BuildForm(SetPageTemplate()));
        page->Place(x, y);
        page->ShowForm(false);
        pages.forms_[set] = std::move(page);
    }
}

void InitTrackBars(Form& mainWindow) {
    for (int slot = 0; slot <= kLastSettingSlot; ++slot) {
        for (int shift = 0; shift < 8; ++shift) {
            for (int widthMinusOne = 0; widthMinusOne < 8; ++widthMinusOne) {
                uint16_t code = SliderCode(slot, shift, widthMinusOne);
                if (mainWindow.SetRange(code, 0, (1 << (widthMinusOne + 1)) - 1)) {
                    mainWindow.SetPos(code, 0);
                }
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
        if (page == nullptr) {
            continue;
        }
        for (const ToolTip& tip : kPageToolTips) {
            page->SetToolTip(tip.id, tip.text);
        }
        int number = set + 1;
        for (int bit = 0; bit < 3; ++bit) {
            page->SetPicture(kLedPictureIds[bit],
                             (number >> bit) & 1 ? kRedLedBitmap : kDarkLedBitmap);
        }
        page->SetPicture(kLedPictureIds[3], kGreenLedBitmap);
    }
}

bool PrepareForms(SetPages& pages, const SettingsSetUp& settings) {
    if (!settings.initComboBoxes || !settings.prepareSetPage) {
        return false;
    }
    InitTabbedDialog(pages);
    InitTrackBars(pages.MainWindow());
    settings.initComboBoxes(pages.MainWindow());
    InitToolTips(pages);
    for (int set = 0; set < SetPages::kSetCount; ++set) {
        settings.prepareSetPage(*pages.Page(set), set);
    }
    return true;
}

}  // namespace zelvo
