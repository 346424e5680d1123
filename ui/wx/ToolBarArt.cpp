#include "ui/wx/ToolBarArt.h"

#include <wx/aui/framemanager.h>
#include <wx/dc.h>
#include <wx/settings.h>

namespace talvor {

wxColour ToolBarArt::ringColour() const {
    return ring_.IsOk() ? ring_ : wxSystemSettings::GetColour(wxSYS_COLOUR_BTNTEXT);
}

wxAuiToolBarArt* ToolBarArt::Clone() {
    return new ToolBarArt(ring_);
}

bool ToolBarArt::keyed(const wxWindow* bar, const wxAuiToolBarItem& item) {
    // Under the pointer is the keys' tool only while the bar itself has the keys (not a box in it).
    return bar != nullptr && (item.GetState() & wxAUI_BUTTON_STATE_HOVER) != 0 &&
           wxWindow::FindFocus() == bar;
}

void ToolBarArt::DrawButton(wxDC& dc, wxWindow* wnd, const wxAuiToolBarItem& item, const wxRect& rect) {
    wxAuiDefaultToolBarArt::DrawButton(dc, wnd, item, rect);
    drawRing(dc, wnd, item, rect);
}

void ToolBarArt::DrawDropDownButton(wxDC& dc, wxWindow* wnd, const wxAuiToolBarItem& item,
                                    const wxRect& rect) {
    wxAuiDefaultToolBarArt::DrawDropDownButton(dc, wnd, item, rect);
    drawRing(dc, wnd, item, rect);
}

void ToolBarArt::drawRing(wxDC& dc, const wxWindow* wnd, const wxAuiToolBarItem& item,
                          const wxRect& rect) const {
    if (!keyed(wnd, item))
        return;
    // Over the edge the pointer's look draws, and inside it: one frame, thicker than that edge.
    dc.SetPen(wxPen(ringColour()));
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    wxRect at = rect;
    for (int i = 0; i < kRingWidth; ++i) {
        dc.DrawRectangle(at);
        at.Deflate(1);
    }
}

} // namespace talvor
