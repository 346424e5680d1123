#pragma once

#include "panes/TreePort.h"
#include "project/model/AdmBase.h"
#include "project/model/AdmFileTypes.h"
#include "project/model/AdmFolder.h"
#include "project/model/AdmProject.h"
#include "project/model/ItemObserver.h"
#include "project/model/UserPrompter.h"
#include "project/workspace/AdmWorkspace.h"

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

// The project tree: shows the open workspace's projects, their source roots, output and web
// folders, class-path entries and the external files over a TreePort, keeps a map between model
// items and tree nodes, and follows the model through ItemObserver. Folders are listed into nodes
// on their first expansion. Label edits rename files and folders on disk, and create the ones a
// "new file" or "new folder" command proposes. UI thread only.
//
// The owner must call refreshTree(nullptr) (or refreshTree with the next workspace) before the
// shown workspace is deleted: the map holds pointers into it.
namespace talvor {

class ProjectTreeBuilder : public ItemObserver {
public:
    using Node = TreePort::Node;

    // What a refresh does around the tree beside it (each may be empty).
    struct RefreshHooks {
        // Shows the project pane before a refresh.
        std::function<void()> showPane;
        // false before a rebuild: the symbol-change listener is taken off and its queue emptied (the
        // views are rebuilt from the model); true afterwards.
        std::function<void(bool listening)> listenToSymbolChanges;
        // After a rebuild with a workspace: the outline follows the active document again.
        std::function<void()> refreshOutline;
    };

    enum class EditOutcome {
        Done,   // the edit is over
        Reopen, // refused with a message: the edit opens again on the node
    };

    ProjectTreeBuilder(TreePort& tree, UserPrompter& prompter);
    ~ProjectTreeBuilder() override;

    void setHooks(RefreshHooks hooks) { hooks_ = std::move(hooks); }
    // Told of every item the model is about to delete (before its node goes), so that panes beside
    // the tree let go of it.
    void setRemovalListener(std::function<void(const AdmBase&)> listener) { removal_ = std::move(listener); }
    // Told of every item that joined the model or got another name.
    void setChangeListener(std::function<void(const AdmBase&)> listener) { change_ = std::move(listener); }
    // The registered file types the "compatible files only" filter asks; nullptr: every file shows.
    void setFileTypes(const AdmFileTypes* fileTypes) { fileTypes_ = fileTypes; }
    void setShowCompatibleOnly(bool only) { showCompatibleOnly_ = only; }
    bool showCompatibleOnly() const { return showCompatibleOnly_; }
    void setShowExternalFiles(bool show) { showExternalFiles_ = show; }
    bool showExternalFiles() const { return showExternalFiles_; }

    // ---- building ----
    // Rebuilds the tree for the workspace (nullptr: "No Workspace"). Another workspace than the one
    // shown replaces every node; the same one is reconciled.
    void refreshTree(AdmWorkspace* workspace);
    // The project's items built again in place (its roots, folders and entries changed), the
    // project's node keeping its place and whether it is expanded.
    void refreshProject(AdmProject& project);
    void fillWorkspaceTree(Node root, AdmWorkspace& workspace);
    void fillSourceItems(Node projectNode, AdmProject& project);
    void fillClasspathItems(Node projectNode, AdmProject& project);
    void addOutputFolderItem(Node projectNode, AdmProject& project);
    void addWebFolderItem(Node projectNode, AdmProject& project);
    // Adds the nodes of the folder's children (its first expansion); false when none was added or
    // the node had children already.
    bool fillFolderItems(AdmFolder& folder, Node node);
    // Rebuilds the "External Files" group under the root from the workspace's loose files.
    void refreshExternalFiles();
    // Re-lists every folder expanded once, after the "compatible files only" filter changed.
    void refreshExpandedFolders();
    // The control is about to expand (true) or collapse (false) the node. Idempotent.
    void onItemExpanding(Node node, bool expanding);
    // Expands the node as the control would, filling a folder first.
    void expandNode(Node node);
    // Collapses the node and deletes its children; it loses its expand button (not the root), and a
    // folder gets the closed image again.
    void collapseItemReset(Node node);
    void setTreeItemHasChildren(Node node);
    void clearTreeItemHasChildren(Node node);

    // The text of a source, output or web folder's or a class-path entry's node: the kind and the
    // recorded path.
    static std::string rootFolderText(const std::string& kind, const std::string& path);
    // The node's tooltip: its item's whole path; empty for the workspace and nodes without an item.
    std::string tooltipOf(Node node) const;

    // ---- the map ----
    AdmBase* itemOf(Node node) const;
    Node nodeOf(const AdmBase& item) const;
    AdmWorkspace* workspace() const { return workspace_; }
    // The node of the item, made when it has none: the folders above it are filled down to it.
    // kNone when the item is not in the shown workspace (or filtered out).
    Node ensureTreeItem(const AdmBase& item);

    // ---- selection ----
    AdmBase* getSelectedItem() const;
    // From the caret: the workspace's active project, a project, a file's project, a folder's project
    // when it lies in a source root; otherwise nullptr.
    AdmProject* getSelectedProject() const;
    // The folder that receives a new class: the workspace's (active project's) or a project's first
    // source root, a folder, a file's parent folder; otherwise nullptr.
    AdmFolder* getSelectedFolder() const;
    // False only for a caret on a source root whose folder does not exist.
    bool isSelectionOnDisk() const;
    // True when nothing is selected or every selected item is of the first one's class.
    bool isUniformSelection() const;
    // The selected items in display order.
    std::vector<AdmBase*> selectedItems() const;
    // Makes the item's node the only selection; false when it has none.
    bool selectItemOf(const AdmBase& item);
    // Only the root selected (after Refresh).
    void selectRoot();

    // ---- label edits ----
    // Whether the node's label may be edited: files and folders that are no source root or output
    // folder, and the temporary node of a new file or folder.
    bool canEditLabel(Node node) const;
    // A temporary node under the folder's node for a new file (image 4) or folder (image 2), with
    // the proposed name, selected; its label edit is the caller's to start. kNone when the folder
    // has no node.
    Node beginNewItem(AdmFolder& parent, bool file, const std::string& proposedName);
    bool isCreatingNewItem() const { return newItemNode_ != TreePort::kNone; }
    // The edit of the node ended with the label; cancelled by Escape. Renames or creates on disk.
    EditOutcome endLabelEdit(Node node, const std::string& label, bool cancelled);

    // The path whose item is selected when the model adds it (a file or folder created here, which
    // the folder watcher brings in).
    void setListedFileName(const std::string& path) { listedFileName_ = path; }
    const std::string& getListedFileName() const { return listedFileName_; }

    // ---- ItemObserver ----
    void inserted(const AdmBase& parent, const AdmBase& item, const AdmBase* after) override;
    void removed(const AdmBase& item) override;
    void renamed(const AdmBase& item) override;
    void childrenReordered(const AdmBase& parent) override;
    void select(const AdmBase& item) override;
    bool isExpanded(const AdmBase& folder) const override;
    void gotFirstChild(const AdmBase& folder) override;

private:
    void bind(Node node, AdmBase& item);
    // With itemsAlive false the nodes' items are not touched: they may be gone already (the closed
    // files of the external files group).
    void unbindSubtree(Node node, bool itemsAlive = true);
    void removeNode(Node node, bool itemsAlive = true);
    std::string projectText(const AdmProject& project) const;
    std::string workspaceText(const AdmWorkspace& workspace) const;
    bool isShownFile(const std::string& fileName) const;
    // The node for a child of a folder whose node exists, after the nearest earlier sibling with one.
    Node insertChildNode(const AdmFolder& folder, AdmBase& child);
    Node insertFolderChild(Node parent, Node after, AdmBase& child);
    void refreshFolderItem(AdmFolder& folder);
    void watch(const AdmProject& project, const std::string& path);
    void unwatch(const AdmProject& project, const std::string& path);
    EditOutcome createNewItemOnDisk(Node node, const std::string& path);
    EditOutcome renameItem(Node node, const std::string& label);

    TreePort& tree_;
    UserPrompter& prompter_;
    RefreshHooks hooks_;
    std::function<void(const AdmBase&)> removal_;
    std::function<void(const AdmBase&)> change_;
    const AdmFileTypes* fileTypes_ = nullptr;
    bool showCompatibleOnly_ = false;
    bool showExternalFiles_ = true;
    AdmWorkspace* workspace_ = nullptr;
    std::unordered_map<const AdmBase*, Node> nodes_;
    std::unordered_map<Node, AdmBase*> items_;
    Node newItemNode_ = TreePort::kNone;
    bool newItemIsFile_ = false;
    std::string listedFileName_;
};

} // namespace talvor
