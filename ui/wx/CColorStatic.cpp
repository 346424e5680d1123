/*
 * Paints one line of text centred on a solid fill, both colours held by the control; changing
 * either one asks for a repaint.
 */
#include "ui/wx/CColorStatic.h"

#include <wx/dcclient.h>
#include <wx/settings.h>

namespace talvor {

CColorStatic::CColorStatic(wxWindow* parent, wxWindowID id, const wxString& text)
    : wxControl(parent, id, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE), text_(*wxWHITE),
      back_(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE)) {
    SetLabel(text);
    // The system then erases nothing before a paint, so onPaint has to fill the whole client area
    // itself.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &CColorStatic::onPaint, this);
}

void CColorStatic::setTextColour(const wxColour& colour) {
    text_ = colour;
    Refresh();
}

void CColorStatic::setBackColour(const wxColour& colour) {
    back_ = colour;
    Refresh();
}

wxSize CColorStatic::DoGetBestSize() const {
    wxClientDC dc(const_cast<CColorStatic*>(this));
    dc.SetFont(GetFont());
    return dc.GetTextExtent(GetLabel()) + wxSize(4, 4);
}

void CColorStatic::onPaint(wxPaintEvent&) {
    wxPaintDC dc(this);
    dc.SetBackground(wxBrush(back_));
    dc.Clear();
    dc.SetFont(GetFont());
    dc.SetTextForeground(text_);
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    const wxString text = GetLabel();
    const wxSize extent = dc.GetTextExtent(text);
    const wxSize size = GetClientSize();
    // A text wider than the control starts left of it and is cut at both ends: 50 pixels in 40
    // start at -5.
    dc.DrawText(text, (size.x - extent.x) / 2, (size.y - extent.y) / 2);
}

} // namespace talvor
