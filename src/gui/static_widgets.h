#pragma once

#include <optional>

#include <wx/bmpbndl.h>
#include <wx/dc.h>
#include <wx/window.h>

#include "gui/static_colours.h"

namespace zelvo {

// A sunken status text as the dialogs draw it: a flat field in its own colour with the text
// centred. Drawn by hand because the toolkit's labels have neither a frame nor, on every
// theme, a background of their own.
class StatusTextWidget : public wxWindow {
  public:
    StatusTextWidget(wxWindow* parent, const wxPoint& position, const wxSize& size, bool centred);

    void SetText(const wxString& text);
    const wxString& Text() const { return text_; }
    void SetColours(const std::optional<StaticColours>& colours);
    // The colour the field is filled with now.
    wxColour FillColour() const;
    // Draws the field as it shows `text`, in the widget's size, font and colours.
    void Draw(wxDC& dc, const wxString& text) const;

  private:
    void OnPaint(wxPaintEvent& event);

    wxString text_;
    bool centred_;
    std::optional<StaticColours> colours_;
};

// A static picture: the bundle drawn as large as the control allows, keeping its proportions.
class PictureWidget : public wxWindow {
  public:
    PictureWidget(wxWindow* parent, const wxPoint& position, const wxSize& size);

    void SetPicture(const wxBitmapBundle& picture);
    const wxBitmapBundle& Picture() const { return picture_; }

  private:
    void OnPaint(wxPaintEvent& event);

    wxBitmapBundle picture_;
};

}  // namespace zelvo
