#pragma once

#include "shell/DockLayout.h"

#include <wx/aui/auibar.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

// The strip along one edge of the main frame that holds a tab for each tool pane kept out of the
// way on that side. The tabs read along the edge (turned on the left and right); a click on one
// tells the owner which pane it stands for. The tool events stay with the strip.
namespace talvor {

class SideBar : public wxAuiToolBar {
public:
    using Tab = std::pair<int, std::string>; // pane id, title
    SideBar(wxWindow* parent, DockSide side, std::function<void(int paneId)> clicked);

    DockSide side() const { return side_; }
    bool vertical() const { return side_ == DockSide::Left || side_ == DockSide::Right; }
    // The panes' tabs in this order, replacing those shown.
    void setTabs(const std::vector<Tab>& tabs);
    bool empty() const { return tabs_.empty(); }
    // The pane-manager name of the strip of a side.
    static std::string paneName(DockSide side);

private:
    wxBitmap tabPicture(const std::string& title) const;

    DockSide side_;
    std::function<void(int)> clicked_;
    std::vector<Tab> tabs_;
};

} // namespace talvor
