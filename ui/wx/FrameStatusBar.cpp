/*
 * Holds back the stock text update until a first paint event has been seen; before that, a change
 * only marks its field for repainting.
 */
#include "ui/wx/FrameStatusBar.h"

namespace talvor {

FrameStatusBar::FrameStatusBar(wxWindow* parent, wxWindowID id, long style, const wxString& name)
    : wxStatusBar(parent, id, style, name) {
    Bind(wxEVT_PAINT, [this](wxPaintEvent& event) {
        painted_ = true;
        event.Skip();
    });
}

void FrameStatusBar::DoUpdateStatusText(int number) {
    if (painted_) {
        wxStatusBar::DoUpdateStatusText(number);
        return;
    }
    wxRect field;
    if (GetFieldRect(number, field))
        RefreshRect(field);
}

} // namespace talvor
