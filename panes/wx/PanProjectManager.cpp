/*
 * Hosts the project tree and passes its events on to the builder, which ties tree nodes to model
 * items, and to the handlers set from outside. Expanding, label edits and tooltips are answered by
 * the builder, while opening a file goes through the services of its project or of the workspace.
 * The context menu of a right click takes several events: the click notes the wish and the point,
 * the start of a right drag withdraws it, and the release queues the call that opens the menu.
 * Label edits are likewise finished in a queued call, after the event has ended.
 */
#include "panes/wx/PanProjectManager.h"

#include "panes/wx/ProjectManagerTreeCtrl.h"
#include "panes/wx/ProjectTreeDropTarget.h"
#include "panes/wx/ProjectTreeIcons.h"
#include "project/model/AdmFile.h"
#include "project/model/AdmProject.h"
#include "project/workspace/AdmWorkspace.h"
#include "ui/wx/AccessibleParts.h"
#include "ui/wx/HelpOpener.h"

#include <wx/imaglist.h>
#include <wx/sizer.h>
#include <wx/utils.h>

namespace talvor {

PanProjectManager::PanProjectManager(wxWindow* parent, UserPrompter& prompter, platform::UiPoster* ui,
                                     wxWindowID id)
    : wxPanel(parent, id) {
    tree_ = new ProjectManagerTreeCtrl(this, 135);
    AccessibleParts::nameWindow(*tree_, "Project Manager");
    images_.reset(makeProjectTreeImages());
    // SetImageList leaves ownership with images_, unlike AssignImageList, so the list has to
    // outlive its use by the tree.
    tree_->SetImageList(images_.get());
    // A node is the tree item's id in another type, so the sort callback casts it back to reach
    // the control's own sorting.
    port_ = std::make_unique<WxTreePort>(*tree_, [this](TreePort::Node node, const auto& compare) {
        tree_->sortChildrenBy(wxTreeItemId(reinterpret_cast<void*>(node)), compare);
    });
    builder_ = std::make_unique<ProjectTreeBuilder>(*port_, prompter);
    transfer_ = std::make_unique<FileTransfer>(prompter, ui);
    // Attached late because of a circle: the builder needs the port, and the port needs the tree,
    // so the tree is made before either helper exists.
    tree_->attach(*builder_, *transfer_);
    // The window takes ownership of its drop target, so it is not kept in a member.
    tree_->SetDropTarget(new ProjectTreeDropTarget(*tree_, *builder_));
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(tree_, 1, wxEXPAND);
    SetSizer(sizer);

    tree_->Bind(wxEVT_TREE_ITEM_EXPANDING, &PanProjectManager::onExpanding, this);
    tree_->Bind(wxEVT_TREE_ITEM_COLLAPSING, &PanProjectManager::onCollapsing, this);
    tree_->Bind(wxEVT_TREE_BEGIN_LABEL_EDIT, &PanProjectManager::onBeginLabelEdit, this);
    tree_->Bind(wxEVT_TREE_END_LABEL_EDIT, &PanProjectManager::onEndLabelEdit, this);
    tree_->Bind(wxEVT_TREE_ITEM_ACTIVATED, &PanProjectManager::onActivated, this);
    tree_->Bind(wxEVT_TREE_ITEM_RIGHT_CLICK, &PanProjectManager::onRightClick, this);
    tree_->Bind(wxEVT_RIGHT_UP, &PanProjectManager::onRightUp, this);
    tree_->Bind(wxEVT_TREE_BEGIN_RDRAG, [this](wxTreeEvent& event) {
        menuAtRelease_ = false;
        event.Skip();
    });
    tree_->Bind(wxEVT_TREE_KEY_DOWN, &PanProjectManager::onKeyDown, this);
    tree_->Bind(wxEVT_LEFT_DOWN, &PanProjectManager::onLeftDown, this);
    tree_->Bind(wxEVT_TREE_ITEM_GETTOOLTIP, [this](wxTreeEvent& event) {
        // None while a button is held (a drag passes over rows), nor after a press until the pointer
        // moves to another row.
        if (wxGetMouseState().ButtonIsDown(wxMOUSE_BTN_ANY) || !tree_->offersTips()) {
            event.Veto();
            return;
        }
        event.SetToolTip(
            wxString::FromUTF8(builder_->tooltipOf(ProjectManagerTreeCtrl::nodeOf(event.GetItem()))));
    });
    bindHelpKey(*this, "ProManView.html");
}

// Members, images_ among them, are destroyed before the base class deletes its child windows, so
// the tree would otherwise outlive its list.
PanProjectManager::~PanProjectManager() {
    // The control goes before the image list it draws with.
    tree_->SetImageList(nullptr);
}

void PanProjectManager::setImages(std::unique_ptr<wxImageList> images) {
    // The tree gets the new list first, since the assignment below frees the old one.
    tree_->SetImageList(images.get());
    images_ = std::move(images);
}

bool PanProjectManager::selectItemOf(const AdmBase& item) {
    const bool found = builder_->selectItemOf(item);
    // The tree takes the focus even when the item was not found.
    tree_->SetFocus();
    return found;
}

bool PanProjectManager::copyToClipboard(bool cut) {
    return tree_->copyToClipboard(cut);
}

bool PanProjectManager::pasteFromClipboard() {
    return tree_->pasteFromClipboard();
}

bool PanProjectManager::openItem(const wxTreeItemId& item) {
    // The cast gives null for a node without an item as well as for an item that is not a file.
    auto* file = dynamic_cast<AdmFile*>(builder_->itemOf(ProjectManagerTreeCtrl::nodeOf(item)));
    AdmWorkspace* workspace = builder_->workspace();
    if (file == nullptr)
        return false;
    // The file's own project comes first. A file in no project uses the workspace's services, and
    // with no workspace either there is nothing to open it with.
    ProjectServices* services = file->getProject() != nullptr ? &file->getProject()->services()
                                : workspace != nullptr        ? &workspace->services()
                                                              : nullptr;
    if (services == nullptr)
        return false;
    file->open(*services);
    return true;
}

void PanProjectManager::onExpanding(wxTreeEvent& event) {
    const TreePort::Node node = ProjectManagerTreeCtrl::nodeOf(event.GetItem());
    // Has to run before the check below, because filling the folder may take away the button that
    // the check looks for.
    builder_->onItemExpanding(node, true);
    // A folder that turned out empty has lost its button: there is nothing to expand.
    if (!tree_->ItemHasChildren(event.GetItem()))
        event.Veto();
}

void PanProjectManager::onCollapsing(wxTreeEvent& event) {
    builder_->onItemExpanding(ProjectManagerTreeCtrl::nodeOf(event.GetItem()), false);
}

void PanProjectManager::onBeginLabelEdit(wxTreeEvent& event) {
    if (!builder_->canEditLabel(ProjectManagerTreeCtrl::nodeOf(event.GetItem())))
        event.Veto();
}

void PanProjectManager::onEndLabelEdit(wxTreeEvent& event) {
    // The control keeps no text of its own for these items: the model's rename sets it. The work
    // runs once the edit control has gone, since it may delete the item.
    event.Veto();
    // Item, text and cancel state are copied out because the event no longer exists when the
    // queued call runs.
    const wxTreeItemId item = event.GetItem();
    const std::string label = event.GetLabel().utf8_string();
    const bool cancelled = event.IsEditCancelled();
    CallAfter([this, item, label, cancelled] {
        // The item is touched again only on Reopen; after another outcome it may already be
        // deleted.
        if (builder_->endLabelEdit(ProjectManagerTreeCtrl::nodeOf(item), label, cancelled) ==
            ProjectTreeBuilder::EditOutcome::Reopen)
            tree_->EditLabel(item);
    });
}

void PanProjectManager::onActivated(wxTreeEvent& event) {
    // Items that are not opened as files pass the event on, which leaves the activation to the
    // control's own handling.
    if (!openItem(event.GetItem()))
        event.Skip();
}

void PanProjectManager::onRightClick(wxTreeEvent& event) {
    // A click outside the selection makes the clicked item the selection, whose menu then shows.
    if (event.GetItem().IsOk() && !tree_->IsSelected(event.GetItem())) {
        tree_->UnselectAll();
        tree_->SelectItem(event.GetItem());
    }
    AdmBase* item = builder_->itemOf(ProjectManagerTreeCtrl::nodeOf(event.GetItem()));
    if (onItemClick_ && item != nullptr)
        onItemClick_(item);
    // Nothing opens yet: onRightUp acts on this flag and uses the point stored here.
    menuAtRelease_ = true;
    menuPoint_ = event.GetPoint();
}

void PanProjectManager::onRightUp(wxMouseEvent& event) {
    event.Skip();
    if (!menuAtRelease_)
        return;
    // The menu waits until the tree has seen the release: a release far from the press ends a
    // drag, which clears the wish.
    CallAfter([this] {
        if (!menuAtRelease_)
            return;
        // Reset before the menu opens, so that a later release without a new right click on an
        // item opens nothing.
        menuAtRelease_ = false;
        // The selection is read now, not at the press. An empty or mixed one opens no menu.
        const std::vector<AdmBase*> selected = builder_->selectedItems();
        if (onContextMenu_ && !selected.empty() && builder_->isUniformSelection())
            onContextMenu_(*selected.front(), menuPoint_);
    });
}

void PanProjectManager::onKeyDown(wxTreeEvent& event) {
    const wxKeyEvent& key = event.GetKeyEvent();
    // Ctrl+Delete, and Delete while no handler is set, fall through to the Skip at the end.
    if (key.GetKeyCode() == WXK_DELETE && !key.ControlDown() && onDelete_) {
        onDelete_();
        return;
    }
    // The menu key and Shift+F10 open the menu a right click opens, below the focused row.
    if (key.GetKeyCode() == WXK_MENU || key.GetKeyCode() == WXK_WINDOWS_MENU ||
        (key.GetKeyCode() == WXK_F10 && key.GetModifiers() == wxMOD_SHIFT)) {
        const std::vector<AdmBase*> selected = builder_->selectedItems();
        if (onContextMenu_ && !selected.empty() && builder_->isUniformSelection()) {
            // The tree's top left corner serves when no row has the focus or the focused one is
            // not visible.
            wxPoint at(0, 0);
            wxRect row;
            const wxTreeItemId focused = tree_->GetFocusedItem();
            // The menu is indented by one row height and starts at the row's last pixel line: a
            // text box at x 40, y 100 with height 20 gives the point (60, 119).
            if (focused.IsOk() && tree_->GetBoundingRect(focused, row, true))
                at = wxPoint(row.x + row.height, row.GetBottom());
            onContextMenu_(*selected.front(), at);
        }
        // The key counts as handled even when no menu was opened.
        return;
    }
    event.Skip();
}

void PanProjectManager::onLeftDown(wxMouseEvent& event) {
    int flags = 0;
    const wxTreeItemId item = tree_->HitTest(event.GetPosition(), flags);
    // A press on empty space hits no item and leaves the handler uncalled.
    AdmBase* clicked = item.IsOk() ? builder_->itemOf(ProjectManagerTreeCtrl::nodeOf(item)) : nullptr;
    if (onItemClick_ && clicked != nullptr)
        onItemClick_(clicked);
    // Without this the control would not see the press, and selecting or dragging would not start.
    // The handler above has therefore run before the selection changes.
    event.Skip();
}

} // namespace talvor
