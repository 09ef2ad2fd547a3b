#include "gui/static_widgets.h"

#include <algorithm>

#include <wx/dcbuffer.h>
#include <wx/settings.h>

namespace zelvo {

namespace {

wxColour ToColour(const Rgb& rgb) {
    return wxColour(rgb.red, rgb.green, rgb.blue);
}

}  // namespace

StatusTextWidget::StatusTextWidget(wxWindow* parent, const wxPoint& position, const wxSize& size,
                                   bool centred)
    : wxWindow(parent, wxID_ANY, position, size, wxBORDER_NONE | wxFULL_REPAINT_ON_RESIZE),
      centred_(centred) {
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &StatusTextWidget::OnPaint, this);
}

void StatusTextWidget::SetText(const wxString& text) {
    if (text_ != text) {
        text_ = text;
        Refresh();
        // An operation sets its text and goes on working without looking at the events: the
        // text is painted now, or not before the operation ends.
        Update();
    }
}

void StatusTextWidget::SetColours(const std::optional<StaticColours>& colours) {
    colours_ = colours;
    Refresh();
}

wxColour StatusTextWidget::FillColour() const {
    if (colours_ && colours_->background) {
        return ToColour(*colours_->background);
    }
    return GetParent()->GetBackgroundColour();
}

void StatusTextWidget::OnPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    Draw(dc, text_);
}

void StatusTextWidget::Draw(wxDC& dc, const wxString& text) const {
    const wxSize size = GetClientSize();
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(FillColour()));
    dc.DrawRectangle(0, 0, size.x, size.y);

    // The sunken edge: shadow above and left, light below and right.
    dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW)));
    dc.DrawLine(0, 0, size.x - 1, 0);
    dc.DrawLine(0, 0, 0, size.y - 1);
    dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNHIGHLIGHT)));
    dc.DrawLine(0, size.y - 1, size.x, size.y - 1);
    dc.DrawLine(size.x - 1, 0, size.x - 1, size.y);

    dc.SetFont(GetFont());
    dc.SetTextForeground(colours_ && colours_->text
                             ? ToColour(*colours_->text)
                             : wxSystemSettings::GetColour(wxSYS_COLOUR_BTNTEXT));
    const wxRect inside(2, 1, std::max(0, size.x - 4), std::max(0, size.y - 2));
    wxDCClipper clip(dc, inside);
    dc.DrawLabel(text, inside,
                 (centred_ ? wxALIGN_CENTRE_HORIZONTAL : wxALIGN_LEFT) | wxALIGN_CENTRE_VERTICAL);
}

PictureWidget::PictureWidget(wxWindow* parent, const wxPoint& position, const wxSize& size)
    : wxWindow(parent, wxID_ANY, position, size, wxBORDER_NONE | wxFULL_REPAINT_ON_RESIZE) {
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &PictureWidget::OnPaint, this);
}

void PictureWidget::SetPicture(const wxBitmapBundle& picture) {
    picture_ = picture;
    Refresh();
}

void PictureWidget::OnPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    const wxSize size = GetClientSize();
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(GetParent()->GetBackgroundColour()));
    dc.DrawRectangle(0, 0, size.x, size.y);
    if (!picture_.IsOk() || size.x <= 0 || size.y <= 0) {
        return;
    }
    const wxSize natural = picture_.GetDefaultSize();
    const double scale =
        std::min(static_cast<double>(size.x) / natural.x, static_cast<double>(size.y) / natural.y);
    const wxSize shown(std::max(1, static_cast<int>(natural.x * scale)),
                       std::max(1, static_cast<int>(natural.y * scale)));
    // Rendered at the screen's own pixel density, so it stays sharp when scaled: that is the
    // content scale (2 on a GTK screen at 200 %). Windows programs that follow the display's DPI
    // lay out in the screen's pixels (content scale 1), the layout being already larger there.
    const double density = GetContentScaleFactor();
    wxBitmap bitmap = picture_.GetBitmap(
        wxSize(static_cast<int>(shown.x * density), static_cast<int>(shown.y * density)));
    bitmap.SetScaleFactor(density);
    dc.DrawBitmap(bitmap, (size.x - shown.x) / 2, (size.y - shown.y) / 2, true);
}

}  // namespace zelvo
