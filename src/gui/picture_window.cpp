/*
 * Loads a JPEG file and shows it in one frame, which is created on first use and refilled
 * afterwards. The picture is read before the frame is touched, so a failed load leaves an open
 * window with its previous picture.
 */
#include "gui/picture_window.h"

#include <wx/image.h>
#include <wx/log.h>
#include <wx/statbmp.h>

#include "gui/wx_text.h"
#include "platform/file_names.h"

namespace zelvo {

PictureWindow::PictureWindow() {
    if (wxImage::FindHandler(wxBITMAP_TYPE_JPEG) == nullptr) {
        wxImage::AddHandler(new wxJPEGHandler());
    }
}

PictureWindow::~PictureWindow() {
    if (frame_) {
        frame_->Destroy();
    }
}

void PictureWindow::ShowPicture(const std::filesystem::path& file) {
    wxImage image;
    {
        // A broken picture from the board is not worth an error box.
        wxLogNull quiet;
        if (!image.LoadFile(ToWx(Utf8FromPath(file)), wxBITMAP_TYPE_JPEG) || !image.IsOk()) {
            return;
        }
    }
    const wxBitmap bitmap(image);
    const wxString title = ToWx(Utf8FromPath(file.filename()));
    // The weak reference becomes null when the frame is destroyed, by the user's closing it for
    // instance. The frame owns the static bitmap, so bitmap_ is valid only while frame_ is set.
    if (!frame_) {
        frame_ = new wxFrame(nullptr, wxID_ANY, title, wxDefaultPosition, wxDefaultSize,
                             wxDEFAULT_FRAME_STYLE & ~(wxRESIZE_BORDER | wxMAXIMIZE_BOX));
        bitmap_ = new wxStaticBitmap(frame_.get(), wxID_ANY, bitmap);
    } else {
        frame_->SetTitle(title);
        bitmap_->SetBitmap(bitmap);
    }
    // Sizes the inside of the frame, so the borders and title take nothing from the picture.
    frame_->SetClientSize(bitmap.GetSize());
    frame_->Show();
    frame_->Raise();
}

}  // namespace zelvo
