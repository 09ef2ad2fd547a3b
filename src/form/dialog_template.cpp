/*
 * Turns static dialog and menu descriptions into a live Form; the menu overload builds the
 * controls first and then adds the entries.
 */
#include "form/dialog_template.h"

namespace zelvo {

Form BuildForm(const DialogTemplate& dialog) {
    Form form;
    // These private fields are reachable because Form names this overload a friend; nobody has
    // subscribed yet, so no events are due.
    form.templateId_ = dialog.resourceId;
    form.caption_ = dialog.caption;
    form.width_ = dialog.width;
    form.height_ = dialog.height;
    form.shown_ = (dialog.style & kDialogVisible) != 0;
    for (const ControlTemplate& entry : dialog.controls) {
        Control control;
        control.id = entry.id;
        control.kind = entry.kind;
        control.text = entry.text;
        control.rect = entry.rect;
        control.style = entry.style;
        control.visible = (entry.style & kStyleHidden) == 0;
        control.enabled = (entry.style & kStyleDisabled) == 0;
        control.pictureId = entry.pictureId;
        // The result is ignored: when an id repeats, the first control with it stays.
        form.AddControl(control);
    }
    return form;
}

Form BuildForm(const DialogTemplate& dialog, const MenuTemplate& menu) {
    Form form = BuildForm(dialog);
    for (const MenuEntryTemplate& entry : menu.entries) {
        form.AddMenuItem(MenuItem{entry.id, entry.text, entry.depth, entry.popup, entry.checked,
                                  /*enabled=*/true});
    }
    return form;
}

}  // namespace zelvo
