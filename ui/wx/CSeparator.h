#pragma once

#include <wx/control.h>

// An etched separator line with an optional caption that interrupts it. Taller than wide: a
// vertical line, never a caption. The caption sits left, centred (wxALIGN_CENTRE_HORIZONTAL) or
// right (wxALIGN_RIGHT) with two blanks towards the line.
namespace talvor {

class CSeparator : public wxControl {
public:
    CSeparator(wxWindow* parent, wxWindowID id, const wxString& caption = {}, long style = 0);

    // The line's dark and light sides (the system's 3-D shadow and highlight by default).
    void setLineColours(const wxColour& shadow, const wxColour& highlight);

    wxSize DoGetBestSize() const override;
    // Drawn to be seen, never a Tab stop.
    bool AcceptsFocus() const override { return false; }

private:
    void onPaint(wxPaintEvent& event);

    wxColour shadow_;
    wxColour highlight_;
};

} // namespace talvor
