#include "shell/wx/PaneGroups.h"

#include "shell/wx/SideBar.h"
#include "ui/wx/TabClickFocus.h"
#include "ui/wx/TabStripKeys.h"

#include <wx/aui/auibook.h>
#include <wx/aui/framemanager.h>
#include <wx/sizer.h>
#include <wx/weakref.h>

namespace talvor {

namespace {

constexpr long kNotebookStyle = wxAUI_NB_TOP | wxAUI_NB_TAB_MOVE | wxAUI_NB_SCROLL_BUTTONS;
constexpr const char* kFlyoutName = "flyout";
// The side bars lie outside everything docked; a pane slid out lies just inside its bar.
constexpr int kSideBarLayer = 10;
constexpr int kFlyoutLayer = 9;

int directionOf(DockSide side) {
    switch (side) {
    case DockSide::Left:
        return wxAUI_DOCK_LEFT;
    case DockSide::Right:
        return wxAUI_DOCK_RIGHT;
    case DockSide::Top:
        return wxAUI_DOCK_TOP;
    case DockSide::Bottom:
        return wxAUI_DOCK_BOTTOM;
    }
    return wxAUI_DOCK_LEFT;
}

DockSide sideOf(int direction) {
    switch (direction) {
    case wxAUI_DOCK_RIGHT:
        return DockSide::Right;
    case wxAUI_DOCK_TOP:
        return DockSide::Top;
    case wxAUI_DOCK_BOTTOM:
        return DockSide::Bottom;
    default:
        return DockSide::Left;
    }
}

} // namespace

PaneGroups::PaneGroups(wxWindow& frame, wxAuiManager& manager) : frame_(frame), manager_(manager) {
    bindSlideEvents();
}

void PaneGroups::bindSlideEvents() {
    // The slid-out pane's caption: the pin docks it in its group again, the close button puts it
    // back into its side bar. Other panes' buttons keep the manager's own handling. The manager sends
    // its button events to itself (it is the frame's first handler, its own table takes them): the
    // handler is bound on the manager, ahead of that table.
    manager_.Bind(wxEVT_AUI_PANE_BUTTON, [this](wxAuiManagerEvent& event) {
        if (flyoutPane_ == 0 || event.GetPane() == nullptr || event.GetPane()->window != flyout_) {
            event.Skip();
            return;
        }
        const int id = flyoutPane_;
        if (event.GetButton() == wxAUI_BUTTON_PIN) {
            frame_.CallAfter([this, id] { showPane(id); });
        } else if (event.GetButton() == wxAUI_BUTTON_CLOSE) {
            frame_.CallAfter([this, id] {
                if (flyoutPane_ == id)
                    slideOut(id);
            });
        }
    });
    // The focus gone elsewhere (an editor, a docked pane) takes the slid-out pane back in.
    frame_.Bind(wxEVT_CHILD_FOCUS, [this](wxChildFocusEvent& event) {
        event.Skip();
        if (flyoutPane_ == 0)
            return;
        frame_.CallAfter([this] {
            wxWindow* focus = wxWindow::FindFocus();
            if (flyoutPane_ == 0 || focus == nullptr || wxGetTopLevelParent(focus) != &frame_ ||
                flyout_->IsDescendant(focus))
                return;
            for (const auto& [side, bar] : sideBars_)
                if (bar->IsDescendant(focus))
                    return;
            slideIn();
            manager_.Update();
        });
    });
}

std::string PaneGroups::groupName(int group) {
    return "group" + std::to_string(group);
}

void PaneGroups::addPane(int id, wxWindow* window, const std::string& title) {
    window->Hide();
    panes_[id] = Pane{window, title};
}

void PaneGroups::addLazyPane(int id, LazyPane::Maker make, const std::string& title) {
    addPane(id, new LazyPane(&frame_, std::move(make)), title);
}

wxWindow* PaneGroups::made(int id) {
    wxWindow* window = paneWindow(id);
    auto* lazy = dynamic_cast<LazyPane*>(window);
    return lazy != nullptr ? lazy->content() : window;
}

void PaneGroups::makeShownPanes() {
    for (auto& [group, notebook] : notebooks_) {
        const wxAuiPaneInfo& info = manager_.GetPane(notebook);
        const int page = notebook->GetSelection();
        if (info.IsOk() && info.IsShown() && page != wxNOT_FOUND)
            if (auto* lazy = dynamic_cast<LazyPane*>(notebook->GetPage(static_cast<size_t>(page))))
                lazy->content();
    }
}

wxWindow* PaneGroups::paneWindow(int id) const {
    auto it = panes_.find(id);
    return it == panes_.end() ? nullptr : it->second.window;
}

wxAuiNotebook* PaneGroups::notebookFor(int group) {
    auto it = notebooks_.find(group);
    if (it != notebooks_.end()) {
        return it->second;
    }
    auto* notebook =
        new wxAuiNotebook(&frame_, wxID_ANY, wxDefaultPosition, wxSize(200, 150), kNotebookStyle);
    // A group's tab changes stay with it: the MDI parent frame would take them for its own editor
    // tabs (and look up a page it does not have). A click on a tab arrives as the same event from
    // the tab strip and must reach the notebook's own handler, which changes the page.
    for (const auto type : {wxEVT_AUINOTEBOOK_PAGE_CHANGED, wxEVT_AUINOTEBOOK_PAGE_CHANGING}) {
        notebook->Bind(type, [this, notebook, type](wxAuiNotebookEvent& event) {
            if (event.GetEventObject() != notebook) {
                event.Skip();
                return;
            }
            // A tab brought to the front shows its pane: a lazy one is made now, and the group's
            // caption names it.
            const int page = event.GetSelection();
            if (type == wxEVT_AUINOTEBOOK_PAGE_CHANGED && page >= 0 &&
                static_cast<size_t>(page) < notebook->GetPageCount()) {
                if (auto* lazy = dynamic_cast<LazyPane*>(notebook->GetPage(static_cast<size_t>(page))))
                    lazy->content();
                // The caption is drawn anew once the tab strip is done with its own change.
                if (!applying_ && nameShownPage(*notebook))
                    frame_.CallAfter([this] { manager_.Update(); });
            }
        });
    }
    // A click on a pane's tab puts the keys into the pane: the tree's arrows, the list's keys.
    TabClickFocus::watch(*notebook, [](wxWindow& page) {
        auto* lazy = dynamic_cast<LazyPane*>(&page);
        wxWindow* content = lazy != nullptr ? lazy->content() : &page;
        if (content != nullptr)
            content->SetFocus();
    });
    TabStripKeys::watch(*notebook);
    notebooks_[group] = notebook;
    return notebook;
}

bool PaneGroups::nameShownPage(wxAuiNotebook& notebook) {
    wxAuiPaneInfo& info = manager_.GetPane(&notebook);
    const int page = notebook.GetSelection();
    if (!info.IsOk() || page == wxNOT_FOUND)
        return false;
    wxString title;
    for (const auto& [id, pane] : panes_)
        if (pane.window == notebook.GetPage(static_cast<size_t>(page)))
            title = wxString::FromUTF8(pane.title);
    if (title == info.caption)
        return false;
    info.Caption(title);
    return true;
}

void PaneGroups::bringTabIntoView(wxAuiNotebook& notebook, wxWindow& page) {
    // Selecting a page leaves the tab strip where it was scrolled to: its tab may be out of view.
    // Once the strip is laid out at its new width, it scrolls to the tab.
    notebook.CallAfter([&notebook, &page] {
        wxAuiTabCtrl* strip = nullptr;
        int index = 0;
        if (notebook.GetPageIndex(&page) != wxNOT_FOUND && notebook.FindTab(&page, &strip, &index)) {
            strip->MakeTabVisible(index, strip);
            strip->Refresh();
        }
    });
}

void PaneGroups::detach(int id) {
    wxWindow* window = paneWindow(id);
    for (auto& [group, notebook] : notebooks_) {
        const int page = notebook->GetPageIndex(window);
        if (page != wxNOT_FOUND) {
            notebook->RemovePage(static_cast<size_t>(page));
            window->Reparent(&frame_);
            window->Hide();
        }
    }
}

void PaneGroups::apply(const DockLayout& layout, int front) {
    applying_ = true;
    slideIn();
    // Hidden while their pages go and come: a shown notebook gives the keys to each page it chooses
    // on the way, and a reader heard the focus run over the pages of every group.
    std::vector<wxWindow*> fronts;
    for (auto& [group, notebook] : notebooks_) {
        if (const int page = notebook->GetSelection(); page != wxNOT_FOUND)
            fronts.push_back(notebook->GetPage(static_cast<size_t>(page)));
        notebook->Hide();
    }
    for (const auto& [id, pane] : panes_) {
        detach(id);
    }
    // Groups no longer used leave the manager; their notebooks stay for later use.
    for (auto& [group, notebook] : notebooks_) {
        if (manager_.GetPane(notebook).IsOk()) {
            manager_.DetachPane(notebook);
        }
    }
    for (int group : layout.groups()) {
        wxAuiNotebook* notebook = notebookFor(group);
        const std::vector<PaneState> members = layout.groupPanes(group);
        // Each page added measures every tab of the strip for its height: the strip keeps the
        // first tab's height while the group fills, and measures them all once at the end.
        bool heightHeld = false;
        for (const PaneState& member : members) {
            auto it = panes_.find(member.id);
            if (it == panes_.end() || !member.shown || member.sideBar) {
                continue;
            }
            notebook->AddPage(it->second.window, wxString::FromUTF8(it->second.title));
            if (!heightHeld) {
                notebook->SetTabCtrlHeight(notebook->GetTabCtrlHeight());
                heightHeld = true;
            }
        }
        if (heightHeld)
            notebook->SetTabCtrlHeight(-1);
        const PaneState& head = members.front();
        wxAuiPaneInfo info;
        info.Name(groupName(group))
            .Direction(directionOf(head.side))
            .Layer(head.side == DockSide::Bottom ? 0 : 1)
            .BestSize(head.side == DockSide::Left || head.side == DockSide::Right ? wxSize(head.size, 300)
                                                                                  : wxSize(300, head.size))
            .MinSize(60, 60)
            .CloseButton(true)
            .MaximizeButton(false)
            .Show(notebook->GetPageCount() > 0);
        manager_.AddPane(notebook, info);
        // The page asked for, else the one that was in front, else the first, chosen while the
        // notebook is hidden: it hands no keys to it then. Chosen again, the notebook would give its
        // tab strip the keys.
        int wanted = front != 0 ? notebook->GetPageIndex(paneWindow(front)) : wxNOT_FOUND;
        for (auto it = fronts.begin(); it != fronts.end() && wanted == wxNOT_FOUND; ++it)
            wanted = notebook->GetPageIndex(*it);
        if (wanted == wxNOT_FOUND)
            wanted = 0;
        if (notebook->GetPageCount() > 0 && notebook->GetSelection() != wanted) {
            notebook->SetSelection(static_cast<size_t>(wanted));
        }
        if (notebook->GetPageCount() > 0)
            bringTabIntoView(*notebook, *notebook->GetPage(static_cast<size_t>(wanted)));
        nameShownPage(*notebook);
    }
    current_ = layout;
    fillSideBars();
    const std::string& perspective = layout.perspective();
    if (!perspective.empty() && perspective.find(groupName(pane::kProjectManager)) != std::string::npos) {
        // Positions and sizes exactly as left; which panes show follows our own state.
        manager_.LoadPerspective(wxString::FromUTF8(perspective), false);
        for (int group : layout.groups()) {
            wxAuiNotebook* notebook = notebooks_[group];
            manager_.GetPane(notebook).Show(notebook->GetPageCount() > 0);
        }
        for (const auto& [side, bar] : sideBars_)
            manager_.GetPane(bar).Show(!bar->empty());
        if (flyout_ != nullptr)
            manager_.GetPane(flyout_).Hide();
        // The perspective brings the captions it was saved with.
        for (int group : layout.groups())
            nameShownPage(*notebooks_[group]);
    }
    makeShownPanes();
    manager_.Update();
    applying_ = false;
}

DockLayout PaneGroups::capture() const {
    DockLayout layout = current_;
    for (const auto& [group, notebook] : notebooks_) {
        const wxAuiPaneInfo& info = manager_.GetPane(notebook);
        const bool groupVisible = info.IsOk() && info.IsShown();
        for (const auto& [id, pane] : panes_) {
            PaneState* state = layout.find(id);
            const int page = notebook->GetPageIndex(pane.window);
            // A side-bar pane keeps its state: it is in no notebook while it is there.
            if (state == nullptr || (page == wxNOT_FOUND && state->group != group) ||
                (state->shown && state->sideBar)) {
                continue;
            }
            state->group = group;
            state->shown = groupVisible && page != wxNOT_FOUND;
            if (page != wxNOT_FOUND) {
                state->order = page;
            }
            if (info.IsOk()) {
                state->side = sideOf(info.dock_direction);
                const wxSize size = notebook->IsShown() ? notebook->GetSize() : info.best_size;
                state->size =
                    state->side == DockSide::Left || state->side == DockSide::Right ? size.x : size.y;
            }
        }
    }
    layout.setPerspective(manager_.SavePerspective().utf8_string());
    return layout;
}

void PaneGroups::showPane(int id, bool giveKeys) {
    if (beforeShow_)
        beforeShow_();
    const wxWeakRef<wxWindow> focus(wxWindow::FindFocus());
    DockLayout layout = capture();
    if (PaneState* state = layout.find(id)) {
        state->shown = true;
        state->sideBar = false;
    }
    apply(layout, id);
    wxWindow* content = made(id);
    if (!isShown(id))
        return;
    // The pane takes the keys once, where a person uses it: not its holder nor its tab strip. Else
    // they stay where they were, if the layout hid them.
    if (giveKeys && content != nullptr)
        content->SetFocus();
    else if (!giveKeys && focus && focus->IsShownOnScreen() && wxWindow::FindFocus() != focus.get())
        focus->SetFocus();
}

void PaneGroups::bringToFront(int id) {
    const PaneState* state = current_.find(id);
    if (state == nullptr || !isShown(id))
        return;
    wxAuiNotebook* notebook = notebooks_[state->group];
    const int page = notebook->GetPageIndex(paneWindow(id));
    if (page == wxNOT_FOUND || notebook->GetSelection() == page)
        return;
    // The notebook gives the page it chooses the keys: they stay where the user has them, unless
    // that is the page going behind (given the keys again, it would come back to the front).
    const wxWeakRef<wxWindow> focus(wxWindow::FindFocus());
    notebook->SetSelection(static_cast<size_t>(page));
    if (focus && wxWindow::FindFocus() != focus.get() && !notebook->IsDescendant(focus.get()))
        focus->SetFocus();
    bringTabIntoView(*notebook, *paneWindow(id));
}

void PaneGroups::hidePane(int id) {
    DockLayout layout = capture();
    if (PaneState* state = layout.find(id)) {
        state->shown = false;
        state->sideBar = false;
    }
    apply(layout);
}

bool PaneGroups::isShown(int id) const {
    for (const auto& [group, notebook] : notebooks_) {
        if (notebook->GetPageIndex(paneWindow(id)) != wxNOT_FOUND) {
            const wxAuiPaneInfo& info = manager_.GetPane(notebook);
            return info.IsOk() && info.IsShown();
        }
    }
    return false;
}

bool PaneGroups::isInSideBar(int id) const {
    const PaneState* state = current_.find(id);
    return state != nullptr && state->shown && state->sideBar;
}

void PaneGroups::hideIntoSideBars() {
    DockLayout layout = capture();
    layout.hideIntoSideBars();
    apply(layout);
}

SideBar* PaneGroups::sideBar(DockSide side) {
    auto it = sideBars_.find(side);
    if (it != sideBars_.end())
        return it->second;
    auto* bar = new SideBar(&frame_, side, [this](int id) { slideOut(id); });
    const bool vertical = bar->vertical();
    wxAuiPaneInfo info;
    info.Name(SideBar::paneName(side))
        .ToolbarPane()
        .Direction(directionOf(side))
        .Layer(kSideBarLayer)
        .Gripper(false)
        .Movable(false)
        .Floatable(false)
        .DockFixed(true)
        .PaneBorder(false)
        .TopDockable(!vertical)
        .BottomDockable(!vertical)
        .LeftDockable(vertical)
        .RightDockable(vertical)
        .Hide();
    manager_.AddPane(bar, info);
    sideBars_[side] = bar;
    return bar;
}

void PaneGroups::fillSideBars() {
    std::map<DockSide, std::vector<SideBar::Tab>> tabs;
    for (int group : current_.groups())
        for (const PaneState& member : current_.groupPanes(group))
            if (member.shown && member.sideBar && panes_.count(member.id))
                tabs[member.side].emplace_back(member.id, panes_[member.id].title);
    for (DockSide side : {DockSide::Left, DockSide::Right, DockSide::Top, DockSide::Bottom}) {
        if (tabs[side].empty() && sideBars_.count(side) == 0)
            continue;
        SideBar* bar = sideBar(side);
        bar->setTabs(tabs[side]);
        wxAuiPaneInfo& info = manager_.GetPane(bar);
        info.Show(!bar->empty());
        if (!bar->empty())
            info.BestSize(bar->GetBestSize()).MinSize(bar->GetBestSize());
    }
}

void PaneGroups::slideIn() {
    if (flyoutPane_ == 0)
        return;
    if (wxWindow* window = paneWindow(flyoutPane_)) {
        flyout_->GetSizer()->Detach(window);
        window->Reparent(&frame_);
        window->Hide();
    }
    manager_.GetPane(flyout_).Hide();
    flyoutPane_ = 0;
}

void PaneGroups::slideOut(int id) {
    const bool again = flyoutPane_ == id;
    slideIn();
    const PaneState* state = current_.find(id);
    if (again || state == nullptr || !isInSideBar(id) || paneWindow(id) == nullptr) {
        manager_.Update();
        return;
    }
    if (flyout_ == nullptr) {
        flyout_ = new wxWindow(&frame_, wxID_ANY);
        flyout_->SetSizer(new wxBoxSizer(wxVERTICAL));
        manager_.AddPane(flyout_, wxAuiPaneInfo().Name(kFlyoutName).Floatable(false).Hide());
    }
    wxWindow* window = paneWindow(id);
    window->Reparent(flyout_);
    flyout_->GetSizer()->Add(window, 1, wxEXPAND);
    window->Show();
    const bool across = state->side == DockSide::Left || state->side == DockSide::Right;
    wxAuiPaneInfo& info = manager_.GetPane(flyout_);
    info.Caption(wxString::FromUTF8(panes_[id].title))
        .Direction(directionOf(state->side))
        .Layer(kFlyoutLayer)
        .Row(0)
        .Position(0)
        .BestSize(across ? wxSize(state->size, 300) : wxSize(300, state->size))
        .MinSize(60, 60)
        .CloseButton(true)
        .PinButton(true)
        .MaximizeButton(false)
        .Show();
    flyoutPane_ = id;
    wxWindow* content = made(id);
    flyout_->Layout();
    manager_.Update();
    if (content != nullptr)
        content->SetFocus();
}

} // namespace talvor
