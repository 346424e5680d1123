/*
 * Draws a two-pixel etched line, shadow beside highlight, through the middle of the control, and
 * lays an optional caption over it. The shape of the client area alone decides the direction, and
 * the window style places the caption. The line is drawn first because the caption's background
 * has to cover part of it.
 */
#include "ui/wx/CSeparator.h"

#include <wx/dcclient.h>
#include <wx/settings.h>

namespace talvor {

CSeparator::CSeparator(wxWindow* parent, wxWindowID id, const wxString& caption, long style)
    : wxControl(parent, id, wxDefaultPosition, wxDefaultSize, style | wxBORDER_NONE),
      shadow_(wxSystemSettings::GetColour(wxSYS_COLOUR_3DSHADOW)),
      highlight_(wxSystemSettings::GetColour(wxSYS_COLOUR_3DHIGHLIGHT)) {
    SetLabel(caption);
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &CSeparator::onPaint, this);
}

void CSeparator::setLineColours(const wxColour& shadow, const wxColour& highlight) {
    shadow_ = shadow;
    highlight_ = highlight;
    Refresh();
}

wxSize CSeparator::DoGetBestSize() const {
    // Without a caption, the height is just the two rows of the line.
    return wxSize(40, GetLabel().empty() ? 2 : GetCharHeight());
}

void CSeparator::onPaint(wxPaintEvent&) {
    wxPaintDC dc(this);
    wxSize size = GetClientSize();
    dc.SetBackground(wxBrush(GetBackgroundColour()));
    dc.Clear();
    dc.SetPen(*wxTRANSPARENT_PEN);
    // A square control counts as horizontal. At width 2, x is 1 and the columns are 0 and 1.
    if (size.x < size.y) {
        int x = size.x / 2;
        dc.SetBrush(wxBrush(shadow_));
        dc.DrawRectangle(x - 1, 0, 1, size.y);
        dc.SetBrush(wxBrush(highlight_));
        dc.DrawRectangle(x, 0, 1, size.y);
        return;
    }
    int y = size.y / 2;
    dc.SetBrush(wxBrush(shadow_));
    dc.DrawRectangle(0, y - 1, size.x, 1);
    dc.SetBrush(wxBrush(highlight_));
    dc.DrawRectangle(0, y, size.x, 1);

    wxString caption = GetLabel();
    if (caption.empty())
        return;
    long style = GetWindowStyle();
    wxString text;
    if (style & wxALIGN_CENTRE_HORIZONTAL)
        text = "  " + caption + "  ";
    else if (style & wxALIGN_RIGHT)
        text = "  " + caption;
    else
        text = caption + "  ";
    dc.SetFont(GetFont());
    wxSize extent = dc.GetTextExtent(text);
    int left = 0;
    if (style & wxALIGN_CENTRE_HORIZONTAL)
        left = (size.x - extent.x) / 2;
    else if (style & wxALIGN_RIGHT)
        left = size.x - extent.x;
    // The solid background, blanks included, makes the gap in the line.
    dc.SetBackgroundMode(wxBRUSHSTYLE_SOLID);
    dc.SetTextBackground(GetBackgroundColour());
    dc.SetTextForeground(GetForegroundColour());
    dc.DrawText(text, left, (size.y - extent.y) / 2);
}

} // namespace talvor
