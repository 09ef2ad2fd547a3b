/*
 * Turns SVG resources into bitmap bundles and icons. Both public lookups go through Load and test
 * its bundle with IsOk, so a missing or empty resource ends as an empty result.
 */
#include "gui/picture_store.h"

#include <string>

#include <wx/icon.h>

namespace zelvo {

namespace {

// The size each picture was drawn for, which is also its aspect ratio.
wxSize NaturalSize(uint16_t id) {
    switch (id) {
        case 12400:
            return {400, 192};
        case 10352:
            return {461, 219};
        case 50:
        case 51:
        case 52:
            return {7, 8};
        default:
            return {32, 32};
    }
}

}  // namespace

wxBitmapBundle PictureStore::Load(uint16_t id, ResourceType type) const {
    const auto bytes = resources_.Find(id, type);
    if (!bytes || bytes->empty()) {
        return {};
    }
    // The SVG parser wants a terminated text.
    const std::string text(bytes->begin(), bytes->end());
    // The natural size becomes the bundle's default size, from which PictureWidget works out its
    // scale: 400 by 192 in a 200 by 200 widget is shown at 200 by 96.
    return wxBitmapBundle::FromSVG(text.c_str(), NaturalSize(id));
}

wxBitmapBundle PictureStore::Picture(uint16_t id) const {
    wxBitmapBundle bundle = Load(id, ResourceType::Picture);
    // The Picture type wins when an id exists as both; Bitmap is the fallback.
    return bundle.IsOk() ? bundle : Load(id, ResourceType::Bitmap);
}

wxIconBundle PictureStore::Icons(uint16_t id) const {
    wxIconBundle icons;
    const wxBitmapBundle bundle = Load(id, ResourceType::Icon);
    if (!bundle.IsOk()) {
        return icons;
    }
    for (int size : {16, 24, 32, 48, 64, 128}) {
        wxIcon icon;
        icon.CopyFromBitmap(bundle.GetBitmap(wxSize(size, size)));
        icons.AddIcon(icon);
    }
    return icons;
}

}  // namespace zelvo
