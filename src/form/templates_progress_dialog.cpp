/*
 * Describes the firmware upload window, a centred text starting at "0" above a progress bar, built
 * once and shared by const reference.
 */
#include "form/template_entries.h"
#include "form/templates.h"

namespace zelvo {

using namespace entries;

const DialogTemplate& ProgressDialogTemplate() {
    // The lambda runs on the first call only, which lets a const object be filled field by field.
    static const DialogTemplate progress = [] {
        DialogTemplate dialog;
        dialog.resourceId = kProgressDialogTemplateId;
        dialog.caption = "USB Flash Upgrade";
        // Leaves equal side margins around both controls: 7 + 134 + 7.
        dialog.width = 148;
        dialog.height = 48;
        dialog.fontName = kDialogFontName;
        dialog.fontPoints = 8;
        dialog.style = kDialogPopup | kDialogCaption | kDialogModalFrame | kDialogCentred |
                       kDialogTopmost | kDialogVisible;
        dialog.controls = {
            Label(kProgressTextId, "0", Rect(7, 7, 134, 10), kStyleCentred),
            {kProgressBarId, ControlKind::ProgressBar, "", Rect(7, 24, 134, 14), kStyleNone, 0},
        };
        return dialog;
    }();
    return progress;
}

}  // namespace zelvo
