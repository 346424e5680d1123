#pragma once

#include "shell/DockLayout.h"
#include "shell/wx/LazyPane.h"

#include <functional>
#include <map>
#include <string>

class wxAuiManager;
class wxAuiNotebook;
class wxWindow;

namespace talvor {
class SideBar;
}

// The main frame's tool panes in their groups: each group is a notebook of tabs docked as one pane
// of the docking manager. Applies a DockLayout to the manager and reads the arrangement back.
namespace talvor {

class PaneGroups {
public:
    PaneGroups(wxWindow& frame, wxAuiManager& manager);

    // Takes a pane window (created hidden, the frame its parent) under its id and title.
    void addPane(int id, wxWindow* window, const std::string& title);
    // A pane made only when it is first shown (its tab selected, its group shown) or made().
    void addLazyPane(int id, LazyPane::Maker make, const std::string& title);
    // The window in the pane's tab (for a lazy pane its holder, made or not).
    wxWindow* paneWindow(int id) const;
    // The pane itself, made now if it is lazy and was not made yet.
    wxWindow* made(int id);

    // Re-docks every pane as the layout says, each group on `front`'s page, else on the page it had
    // in front, else on its first; the layout's perspective, when it names our groups, then places
    // them exactly. Ends with the manager's update. Moves no keys.
    void apply(const DockLayout& layout, int front = 0);
    // The arrangement now, with the manager's perspective.
    DockLayout capture() const;
    // Shows a pane's tab (its group docked as last arranged), selects it and gives the pane the
    // keys, or leaves them where they are; a pane in a side bar is docked in its group again.
    void showPane(int id, bool giveKeys = true);
    // Chooses a shown pane's tab in its group, the keys left where they are; nothing for a pane
    // not shown.
    void bringToFront(int id);
    // Told before a pane is shown (maximized edit ends then).
    void setBeforeShow(std::function<void()> beforeShow) { beforeShow_ = std::move(beforeShow); }
    // Takes a pane's tab down (its place in the group is kept for the next showPane).
    void hidePane(int id);
    // Whether a pane's tab is up in its docked group.
    bool isShown(int id) const;
    // Whether a pane is a tab of a side bar (slid out or not).
    bool isInSideBar(int id) const;
    // Every shown pane goes into the side bar of its side.
    void hideIntoSideBars();
    // The side-bar pane slides out over its edge (a second call slides it back); the pane whose
    // tab was clicked. Nothing for a pane not in a side bar.
    void slideOut(int id);
    // The pane slid out, or 0.
    int slidOut() const { return flyoutPane_; }

private:
    struct Pane {
        wxWindow* window = nullptr;
        std::string title;
    };
    static std::string groupName(int group);
    wxAuiNotebook* notebookFor(int group);
    void detach(int id);
    // Makes the lazy panes whose tabs are in front in a shown group.
    void makeShownPanes();
    // The side bars show the tabs of the current layout's side-bar panes.
    void fillSideBars();
    SideBar* sideBar(DockSide side);
    // The slid-out pane goes back into its side bar (without the manager's update).
    void slideIn();
    void bindSlideEvents();
    // The group's caption names the page in front; whether it changed (the manager's update is
    // the caller's).
    bool nameShownPage(wxAuiNotebook& notebook);
    static void bringTabIntoView(wxAuiNotebook& notebook, wxWindow& page);

    wxWindow& frame_;
    wxAuiManager& manager_;
    std::map<int, Pane> panes_;
    std::map<int, wxAuiNotebook*> notebooks_;
    DockLayout current_;
    std::function<void()> beforeShow_;
    std::map<DockSide, SideBar*> sideBars_;
    // The holder a side-bar pane slides out in, and that pane.
    wxWindow* flyout_ = nullptr;
    int flyoutPane_ = 0;
    // Within apply(): the manager's update comes at its end.
    bool applying_ = false;
};

} // namespace talvor
