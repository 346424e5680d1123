#pragma once

#include "shell/DockLayout.h"
#include "shell/wx/LazyPane.h"

#include <functional>
#include <map>
#include <string>

class wxAuiManager;
class wxAuiNotebook;
class wxWindow;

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

    // Re-docks every pane as the layout says; the layout's perspective, when it names our groups,
    // then places them exactly. Ends with the manager's update.
    void apply(const DockLayout& layout);
    // The arrangement now, with the manager's perspective.
    DockLayout capture() const;
    // Shows a pane's tab (its group docked as last arranged) and selects it.
    void showPane(int id);
    // Told before a pane is shown (maximized edit ends then).
    void setBeforeShow(std::function<void()> beforeShow) { beforeShow_ = std::move(beforeShow); }
    // Takes a pane's tab down (its place in the group is kept for the next showPane).
    void hidePane(int id);
    // Whether a pane's tab is up.
    bool isShown(int id) const;
    // Hides every group; the tabs stay as they were.
    void hideAll();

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

    wxWindow& frame_;
    wxAuiManager& manager_;
    std::map<int, Pane> panes_;
    std::map<int, wxAuiNotebook*> notebooks_;
    DockLayout current_;
    std::function<void()> beforeShow_;
};

} // namespace talvor
