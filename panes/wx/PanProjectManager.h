#pragma once

#include "panes/FileTransfer.h"
#include "panes/ProjectTreeBuilder.h"
#include "panes/wx/WxTreePort.h"
#include "platform/UiPoster.h"
#include "project/model/AdmBase.h"
#include "project/model/AdmFileTypes.h"
#include "project/model/UserPrompter.h"
#include "project/workspace/AdmWorkspace.h"

#include <wx/panel.h>
#include <wx/treebase.h>

#include <functional>
#include <memory>
#include <vector>

class wxImageList;
class wxTreeEvent;

// The "Project Manager" pane: a ProjectManagerTreeCtrl filling the window that shows the open
// workspace (ProjectTreeBuilder) and acts on it: lazy folder fill on expansion, renames and new
// items by label edits, double click and Enter open a file, a click shows the item's properties, a
// right click the context menu, Delete the delete command; drags, drops and the clipboard.
//
// The main frame makes it with the plain constructor, then:
//  - sets builder() as the model's ItemObserver (ProjectServices::observer) for the pane's life;
//  - calls refreshTree(workspace) after a workspace opens, closes or changes (and refreshTree(nullptr)
//    before the shown workspace is deleted);
//  - connects the hooks it serves (properties, context menu, delete) and the builder's RefreshHooks;
//  - routes Edit > Copy and Paste to copyToClipboard / pasteFromClipboard, and Edit > Cut and Delete
//    to the tree's Cut and Delete commands (ProjectTreeCommands), while the tree has focus.
namespace talvor {

class ProjectManagerTreeCtrl;

class PanProjectManager : public wxPanel {
public:
    // ui: where background folder copies report (nullptr: they report nothing).
    PanProjectManager(wxWindow* parent, UserPrompter& prompter, platform::UiPoster* ui,
                      wxWindowID id = wxID_ANY);
    ~PanProjectManager() override;

    ProjectTreeBuilder& builder() { return *builder_; }
    // Replaces the tree's 13 images (tests draw them in colours of their own).
    void setImages(std::unique_ptr<wxImageList> images);
    ProjectManagerTreeCtrl& tree() { return *tree_; }
    FileTransfer& transfer() { return *transfer_; }

    void refreshTree(AdmWorkspace* workspace) { builder_->refreshTree(workspace); }
    void refreshExternalFiles() { builder_->refreshExternalFiles(); }
    void refreshExpandedFolders() { builder_->refreshExpandedFolders(); }
    void setFileTypes(const AdmFileTypes* fileTypes) { builder_->setFileTypes(fileTypes); }
    void setListedFileName(const std::string& path) { builder_->setListedFileName(path); }
    const std::string& getListedFileName() const { return builder_->getListedFileName(); }

    AdmBase* getSelectedItem() const { return builder_->getSelectedItem(); }
    AdmProject* getSelectedProject() const { return builder_->getSelectedProject(); }
    AdmFolder* getSelectedFolder() const { return builder_->getSelectedFolder(); }
    bool isSelectionOnDisk() const { return builder_->isSelectionOnDisk(); }
    bool isUniformSelection() const { return builder_->isUniformSelection(); }
    // Selects the item's node (folders filled down to it) and gives the tree the focus.
    bool selectItemOf(const AdmBase& item);

    bool copyToClipboard(bool cut);
    bool pasteFromClipboard();

    // A click on an item: the properties pane shows it.
    void setItemClickHandler(std::function<void(AdmBase*)> handler) { onItemClick_ = std::move(handler); }
    // An item the model is about to delete (the properties pane lets go of it).
    void setItemRemovedHandler(std::function<void(const AdmBase&)> handler) {
        builder_->setRemovalListener(std::move(handler));
    }
    // An item that joined the model or was renamed.
    void setItemChangedHandler(std::function<void(const AdmBase&)> handler) {
        builder_->setChangeListener(std::move(handler));
    }
    // A right click, the menu key or Shift+F10 on a uniform selection: the context menu for the first
    // item, at the point (in the tree's coordinates).
    void setContextMenuHandler(std::function<void(AdmBase&, const wxPoint&)> handler) {
        onContextMenu_ = std::move(handler);
    }
    // The Delete key.
    void setDeleteHandler(std::function<void()> handler) { onDelete_ = std::move(handler); }

    // Opens the file of the node in its editor (a double click or Enter); false for anything else.
    bool openItem(const wxTreeItemId& item);

private:
    void onExpanding(wxTreeEvent& event);
    void onCollapsing(wxTreeEvent& event);
    void onBeginLabelEdit(wxTreeEvent& event);
    void onEndLabelEdit(wxTreeEvent& event);
    void onActivated(wxTreeEvent& event);
    void onRightClick(wxTreeEvent& event);
    void onRightUp(wxMouseEvent& event);
    void onKeyDown(wxTreeEvent& event);
    void onLeftDown(wxMouseEvent& event);

    ProjectManagerTreeCtrl* tree_ = nullptr;
    std::unique_ptr<wxImageList> images_;
    std::unique_ptr<WxTreePort> port_;
    std::unique_ptr<ProjectTreeBuilder> builder_;
    std::unique_ptr<FileTransfer> transfer_;
    std::function<void(AdmBase*)> onItemClick_;
    std::function<void(AdmBase&, const wxPoint&)> onContextMenu_;
    std::function<void()> onDelete_;
    // A right press waits for its release to show the item's menu: a drag that starts meanwhile
    // ends in the drop menu instead.
    bool menuAtRelease_ = false;
    wxPoint menuPoint_;
};

} // namespace talvor
