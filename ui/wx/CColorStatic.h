#pragma once

#include <wx/control.h>

// A text sample in colours of its own: the text colour on a solid background, in the control's
// font, one line centred both ways. Starts as white text on the dialog face colour.
namespace talvor {

class CColorStatic : public wxControl {
public:
    CColorStatic(wxWindow* parent, wxWindowID id, const wxString& text);

    void setTextColour(const wxColour& colour);
    void setBackColour(const wxColour& colour);
    const wxColour& textColour() const { return text_; }
    const wxColour& backColour() const { return back_; }

    wxSize DoGetBestSize() const override;
    // Drawn to be seen, never a Tab stop.
    bool AcceptsFocus() const override { return false; }

private:
    void onPaint(wxPaintEvent& event);

    wxColour text_;
    wxColour back_;
};

} // namespace talvor
