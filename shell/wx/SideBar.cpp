#include "shell/wx/SideBar.h"

#include "ui/wx/AccessibleParts.h"
#include "ui/wx/ToolBarKeys.h"

#include <wx/dcmemory.h>
#include <wx/settings.h>

namespace talvor {

namespace {

// Tool ids of the tabs: the index from here; the events never leave the strip.
constexpr int kFirstTabId = 1;

} // namespace

SideBar::SideBar(wxWindow* parent, DockSide side, std::function<void(int paneId)> clicked)
    : wxAuiToolBar(
          parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
          (side == DockSide::Left || side == DockSide::Right ? wxAUI_TB_VERTICAL : wxAUI_TB_HORIZONTAL) |
              wxAUI_TB_PLAIN_BACKGROUND),
      side_(side), clicked_(std::move(clicked)) {
    // Its tools are the tabs of the panes hidden into this edge.
    AccessibleParts::nameToolBar(*this, wxString("Hidden panes, ") + dockSideName(side));
    ToolBarKeys::watch(*this);
    Bind(wxEVT_TOOL, [this](wxCommandEvent& event) {
        const int index = event.GetId() - kFirstTabId;
        if (index >= 0 && static_cast<std::size_t>(index) < tabs_.size() && clicked_) {
            // The owner may rearrange the strip itself: not from inside its own event.
            const int pane = tabs_[static_cast<std::size_t>(index)].first;
            CallAfter([this, pane] { clicked_(pane); });
        }
    });
}

std::string SideBar::paneName(DockSide side) {
    return std::string("sidebar-") + dockSideName(side);
}

wxBitmap SideBar::tabPicture(const std::string& title) const {
    const wxString text = wxString::FromUTF8(title);
    wxCoord width = 0;
    wxCoord height = 0;
    GetTextExtent(text, &width, &height);
    const int margin = FromDIP(6);
    const wxSize along(width + 2 * margin, height + margin);
    wxBitmap picture(vertical() ? wxSize(along.y, along.x) : along);
    wxMemoryDC dc(picture);
    dc.SetBackground(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE)));
    dc.Clear();
    dc.SetFont(GetFont());
    dc.SetTextForeground(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNTEXT));
    if (vertical()) {
        // Read from top to bottom, as the tabs of a left or right edge are.
        dc.DrawRotatedText(text, along.y - margin / 2, margin, 270);
    } else {
        dc.DrawText(text, margin, margin / 2);
    }
    dc.SelectObject(wxNullBitmap);
    return picture;
}

void SideBar::setTabs(const std::vector<Tab>& tabs) {
    if (tabs == tabs_)
        return;
    tabs_ = tabs;
    ClearTools();
    int id = kFirstTabId;
    for (const Tab& tab : tabs_) {
        // The title is the tool's help text: the name a person and the accessibility tree read.
        AddTool(id++, wxString(), tabPicture(tab.second), wxString::FromUTF8(tab.second));
    }
    Realize();
}

} // namespace talvor
