#pragma once

#include <wx/aui/auibar.h>
#include <wx/colour.h>

// A tool bar's look with the keyboard in it: the tool the keys are on (drawn as under the pointer
// while the bar itself holds the focus, see ToolBarKeys) gets a ring of its own around it, so that a
// person at the keyboard tells it from a tool that is checked or under the pointer. UI thread only.
namespace talvor {

class ToolBarArt : public wxAuiDefaultToolBarArt {
public:
    static constexpr int kRingWidth = 2;

    // Without a colour the ring takes the bar's text colour, which stands out against its background.
    explicit ToolBarArt(const wxColour& ring = wxNullColour) : ring_(ring) {}

    void setRingColour(const wxColour& ring) { ring_ = ring; }
    wxColour ringColour() const;

    wxAuiToolBarArt* Clone() override;
    void DrawButton(wxDC& dc, wxWindow* wnd, const wxAuiToolBarItem& item, const wxRect& rect) override;
    void DrawDropDownButton(wxDC& dc, wxWindow* wnd, const wxAuiToolBarItem& item,
                            const wxRect& rect) override;

    // Whether the tool of `bar` is the one the keys are on: the one drawn as under the pointer while the
    // bar itself holds the focus (not a control in it). What is read as focused and what is ringed.
    static bool keyed(const wxWindow* bar, const wxAuiToolBarItem& item);

private:
    void drawRing(wxDC& dc, const wxWindow* wnd, const wxAuiToolBarItem& item, const wxRect& rect) const;

    wxColour ring_;
};

} // namespace talvor
