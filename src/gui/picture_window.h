#pragma once

#include <filesystem>

#include <wx/frame.h>
#include <wx/weakref.h>

#include "ui/message_log_ports.h"

class wxStaticBitmap;

namespace zelvo {

// Shows each picture the board sends in a window of its own, the picture at its own size. The
// same window is reused for the next picture. A file the JPEG reader cannot read shows nothing.
class PictureWindow : public PictureViewer {
  public:
    PictureWindow();
    ~PictureWindow() override;

    void ShowPicture(const std::filesystem::path& file) override;

    // The window, while it is open.
    wxFrame* Frame() const { return frame_.get(); }

  private:
    wxWeakRef<wxFrame> frame_;
    wxStaticBitmap* bitmap_ = nullptr;
};

}  // namespace zelvo
