/*
 * Finds a Form's template by its template id. The result points at the object the template
 * function refers to, so the caller must not delete it.
 */
#include "gui/form_templates.h"

#include "form/templates.h"

namespace zelvo {

const DialogTemplate* TemplateOf(const Form& form) {
    switch (form.TemplateId()) {
        case kMainWindowTemplateId:
            return &MainWindowTemplate();
        case kAboutBoxTemplateId:
            return &AboutBoxTemplate();
        case kSetPageTemplateId:
            return &SetPageTemplate();
        case kProgressDialogTemplateId:
            return &ProgressDialogTemplate();
        default:
            return nullptr;
    }
}

}  // namespace zelvo
