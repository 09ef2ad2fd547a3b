/*
 * Describes the About box as constant data, a caption, a frame style, two centred texts and a
 * default button, for a Form to be built from.
 */
#include "form/template_entries.h"
#include "form/templates.h"

namespace zelvo {

using namespace entries;

const DialogTemplate& AboutBoxTemplate() {
    // The lambda runs at the first call only, even with concurrent callers; later calls answer the
    // same object, so the reference stays valid until the program ends.
    static const DialogTemplate about = [] {
        DialogTemplate box;
        box.resourceId = kAboutBoxTemplateId;
        box.caption = "About";
        box.width = 221;
        box.height = 112;
        box.fontName = kDialogFontName;
        box.fontPoints = 8;
        box.style = kDialogPopup | kDialogCaption | kDialogModalFrame | kDialogVisible;
        box.controls = {
            Label(kAboutTextId, "Configuration Software\nVersion x.x", Rect(61, 9, 102, 39),
                  kStyleCentred),
            // zelvo.example is a reserved example domain: the maker's own site is not ours to
            // name here.
            Label(kNoControlId, "\nZelvo Paramotors\n\nhttps://zelvo.example",
                  Rect(51, 44, 119, 36), kStyleCentred),
            Button(kAboutOkButtonId, "Ok", Rect(92, 87, 32, 14), kStyleDefaultButton),
        };
        return box;
    }();
    return about;
}

}  // namespace zelvo
