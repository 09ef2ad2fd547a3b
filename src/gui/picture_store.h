#pragma once

#include <cstdint>

#include <wx/bmpbndl.h>
#include <wx/iconbndl.h>

#include "platform/resources.h"

namespace zelvo {

// The program's SVG pictures as bundles that render sharp at any size.
class PictureStore {
  public:
    explicit PictureStore(const Resources& resources) : resources_(resources) {}

    // A picture control's image: a wiring picture or an LED bitmap. An empty bundle when the
    // program carries no picture of that id or it is no SVG.
    wxBitmapBundle Picture(uint16_t id) const;
    // The application icon at the sizes window managers ask for.
    wxIconBundle Icons(uint16_t id) const;

  private:
    wxBitmapBundle Load(uint16_t id, ResourceType type) const;

    const Resources& resources_;
};

}  // namespace zelvo
