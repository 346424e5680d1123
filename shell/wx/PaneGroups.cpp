#include "shell/wx/PaneGroups.h"

#include <wx/aui/auibook.h>
#include <wx/aui/framemanager.h>

namespace talvor {

namespace {

constexpr long kNotebookStyle = wxAUI_NB_TOP | wxAUI_NB_TAB_MOVE | wxAUI_NB_SCROLL_BUTTONS;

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

PaneGroups::PaneGroups(wxWindow& frame, wxAuiManager& manager) : frame_(frame), manager_(manager) {}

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
        notebook->Bind(type, [notebook, type](wxAuiNotebookEvent& event) {
            if (event.GetEventObject() != notebook) {
                event.Skip();
                return;
            }
            // A tab brought to the front shows its pane: a lazy one is made now.
            const int page = event.GetSelection();
            if (type == wxEVT_AUINOTEBOOK_PAGE_CHANGED && page >= 0 &&
                static_cast<size_t>(page) < notebook->GetPageCount())
                if (auto* lazy = dynamic_cast<LazyPane*>(notebook->GetPage(static_cast<size_t>(page))))
                    lazy->content();
        });
    }
    notebooks_[group] = notebook;
    return notebook;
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

void PaneGroups::apply(const DockLayout& layout) {
    for (const auto& [id, pane] : panes_) {
        detach(id);
    }
    // Groups no longer used leave the manager; their notebooks stay for later use.
    for (auto& [group, notebook] : notebooks_) {
        if (manager_.GetPane(notebook).IsOk()) {
            manager_.DetachPane(notebook);
        }
        notebook->Hide();
    }
    for (int group : layout.groups()) {
        wxAuiNotebook* notebook = notebookFor(group);
        const std::vector<PaneState> members = layout.groupPanes(group);
        for (const PaneState& member : members) {
            auto it = panes_.find(member.id);
            if (it == panes_.end() || !member.shown) {
                continue;
            }
            notebook->AddPage(it->second.window, wxString::FromUTF8(it->second.title));
        }
        const PaneState& head = members.front();
        wxAuiPaneInfo info;
        info.Name(groupName(group))
            .Caption(wxString::FromUTF8(panes_.count(group) ? panes_[group].title : std::string()))
            .Direction(directionOf(head.side))
            .Layer(head.side == DockSide::Bottom ? 0 : 1)
            .BestSize(head.side == DockSide::Left || head.side == DockSide::Right ? wxSize(head.size, 300)
                                                                                  : wxSize(300, head.size))
            .MinSize(60, 60)
            .CloseButton(true)
            .MaximizeButton(false)
            .Show(notebook->GetPageCount() > 0);
        manager_.AddPane(notebook, info);
        if (notebook->GetPageCount() > 0) {
            notebook->SetSelection(0);
        }
    }
    current_ = layout;
    const std::string& perspective = layout.perspective();
    if (!perspective.empty() && perspective.find(groupName(pane::kProjectManager)) != std::string::npos) {
        // Positions and sizes exactly as left; which panes show follows our own state.
        manager_.LoadPerspective(wxString::FromUTF8(perspective), false);
        for (int group : layout.groups()) {
            wxAuiNotebook* notebook = notebooks_[group];
            manager_.GetPane(notebook).Show(notebook->GetPageCount() > 0);
        }
    }
    makeShownPanes();
    manager_.Update();
}

DockLayout PaneGroups::capture() const {
    DockLayout layout = current_;
    for (const auto& [group, notebook] : notebooks_) {
        const wxAuiPaneInfo& info = manager_.GetPane(notebook);
        const bool groupVisible = info.IsOk() && info.IsShown();
        for (const auto& [id, pane] : panes_) {
            PaneState* state = layout.find(id);
            const int page = notebook->GetPageIndex(pane.window);
            if (state == nullptr || (page == wxNOT_FOUND && state->group != group)) {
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

void PaneGroups::showPane(int id) {
    if (beforeShow_)
        beforeShow_();
    DockLayout layout = capture();
    if (PaneState* state = layout.find(id)) {
        state->shown = true;
    }
    apply(layout);
    const PaneState* state = current_.find(id);
    if (state != nullptr) {
        wxAuiNotebook* notebook = notebooks_[state->group];
        const int page = notebook->GetPageIndex(paneWindow(id));
        if (page != wxNOT_FOUND) {
            notebook->SetSelection(static_cast<size_t>(page));
        }
    }
    made(id);
}

void PaneGroups::hidePane(int id) {
    DockLayout layout = capture();
    if (PaneState* state = layout.find(id)) {
        state->shown = false;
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

void PaneGroups::hideAll() {
    for (auto& [group, notebook] : notebooks_) {
        wxAuiPaneInfo& info = manager_.GetPane(notebook);
        if (info.IsOk()) {
            info.Hide();
        }
    }
    manager_.Update();
}

} // namespace talvor
