#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "form/form.h"

namespace zelvo {

// Window styles of a whole dialog.
enum DialogStyle : uint32_t {
    kDialogNone = 0,
    kDialogPopup = 1u << 0,
    kDialogChild = 1u << 1,
    kDialogCaption = 1u << 2,
    kDialogSystemMenu = 1u << 3,
    kDialogMinimiseBox = 1u << 4,
    kDialogCentred = 1u << 5,
    kDialogModalFrame = 1u << 6,
    kDialogTopmost = 1u << 7,  // system-modal: kept above every other window
    kDialogVisible = 1u << 8,
};

struct ControlTemplate {
    uint16_t id = kNoControlId;
    ControlKind kind = ControlKind::Static;
    std::string text;
    DialogRect rect;
    uint32_t style = kStyleNone;
    uint16_t pictureId = 0;
};

struct DialogTemplate {
    uint16_t resourceId = 0;
    std::string caption;  // may hold printf formats; whoever shows it fills them in
    int16_t width = 0;
    int16_t height = 0;
    std::string fontName;
    uint8_t fontPoints = 0;
    uint32_t style = kDialogNone;
    uint16_t menuId = 0;  // 0: no menu
    std::vector<ControlTemplate> controls;
};

struct MenuEntryTemplate {
    uint16_t id = kNoControlId;  // kNoControlId for a pop-up
    std::string text;
    uint8_t depth = 0;
    bool popup = false;
    bool checked = false;
};

struct MenuTemplate {
    uint16_t resourceId = 0;
    std::vector<MenuEntryTemplate> entries;  // in menu order, each pop-up followed by its items
};

// A Form with the template's controls in their initial state (hidden and disabled as the style
// says, nothing selected, empty lists).
Form BuildForm(const DialogTemplate& dialog);
// The same with the menu's items beside the controls.
Form BuildForm(const DialogTemplate& dialog, const MenuTemplate& menu);

}  // namespace zelvo
