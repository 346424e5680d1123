/*
 * Keeps a tree control in step with a workspace model: projects, their source, output, web and
 * class-path rows, the folders and files below them, and the external files. Two maps tie nodes to
 * items and have to change along with the control. A folder's children get rows when it is first
 * opened, and its expanded flag records that this has happened. Whole refreshes enter through
 * refreshTree, single model changes through the ItemObserver calls. Label edits act on the disk,
 * and a newly created entry gets its final row when the model reports it.
 */
#include "panes/ProjectTreeBuilder.h"

#include "core/PathUtils.h"
#include "core/ResourceStrings.h"
#include "panes/ProjectTreeRules.h"
#include "project/model/AdmFile.h"
#include "project/model/AdmFileTypes.h"
#include "project/model/AdmFolder.h"
#include "project/model/AdmGroup.h"
#include "project/model/AdmJspProject.h"
#include "project/model/AdmProject.h"
#include "project/model/AdmWeb.h"
#include "project/model/ProjectServices.h"
#include "project/model/UserPrompter.h"
#include "project/workspace/AdmWorkspace.h"
#include "project/workspace/DocumentHost.h"
#include "project/workspace/FolderWatcher.h"
#include "resources/StringTable.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

namespace talvor {

namespace {

bool pathExists(const std::string& path) {
    struct stat info {};
    return !path.empty() && ::stat(path.c_str(), &info) == 0;
}

bool isFolderPath(const std::string& path) {
    struct stat info {};
    return !path.empty() && ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Lowers ASCII letters only. renameItem compares two of these results, so renaming A.JAVA to
// A.java does not count as a change of type.
std::string lowerExtension(const std::string& path) {
    std::string extension = getFileExtension(path);
    for (char& c : extension)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return extension;
}

AdmWeb* webRootOf(AdmProject& project) {
    auto* web = dynamic_cast<AdmJspProject*>(&project);
    return web != nullptr ? &web->getWebRoot() : nullptr;
}

// Holds the control's drawing back for a scope.
class FrozenTree {
public:
    // The thaw sits in the destructor so that early returns and exceptions cannot leave the
    // control frozen. Copying is ruled out because a copy would thaw a second time.
    explicit FrozenTree(TreePort& tree) : tree_(tree) { tree_.freeze(); }
    ~FrozenTree() { tree_.thaw(); }
    FrozenTree(const FrozenTree&) = delete;
    FrozenTree& operator=(const FrozenTree&) = delete;

private:
    TreePort& tree_;
};

} // namespace

// Shows a placeholder root until refreshTree is called. The row is not bound to an item, so itemOf
// gives null for it and the first refreshTree rebuilds from scratch. The control has to outlive
// the builder.
ProjectTreeBuilder::ProjectTreeBuilder(TreePort& tree, UserPrompter& prompter)
    : tree_(tree), prompter_(prompter) {
    tree_.insert(TreePort::kNone, TreePort::kLast, loadResourceString(resources::IDS_TREE_NO_WORKSPACE),
                 kImageWorkspace);
}

ProjectTreeBuilder::~ProjectTreeBuilder() = default;

// ---- the map ----

void ProjectTreeBuilder::bind(Node node, AdmBase& item) {
    // Both directions are written together. Binding an item a second time points it at the new
    // node, while the old node still maps to the item until it is unbound.
    nodes_[&item] = node;
    items_[node] = &item;
}

// Forgets a node and what lies below it in both maps, without removing rows from the control. With
// itemsAlive false the item pointers serve merely as map keys and are not dereferenced, which is
// needed when the items may already be destroyed.
void ProjectTreeBuilder::unbindSubtree(Node node, bool itemsAlive) {
    for (Node child : tree_.children(node))
        unbindSubtree(child, itemsAlive);
    const auto at = items_.find(node);
    if (at != items_.end()) {
        // The item may meanwhile have been bound to another node. Its newer entry and its expanded
        // flag then have to stay, and just this node's own entry is dropped.
        const auto held = nodes_.find(at->second);
        if (held != nodes_.end() && held->second == node) {
            nodes_.erase(held);
            // The folder's children are listed under its next node when that node is opened.
            if (auto* folder = itemsAlive ? dynamic_cast<AdmFolder*>(at->second) : nullptr)
                folder->setExpanded(false);
        }
        items_.erase(at);
    }
    if (node == newItemNode_)
        newItemNode_ = TreePort::kNone;
}

void ProjectTreeBuilder::removeNode(Node node, bool itemsAlive) {
    if (node == TreePort::kNone)
        return;
    // Unbinding comes first because it walks the children through the control, which it cannot do
    // once the node is gone. kNone is let through above, so callers may pass the result of nodeOf
    // directly.
    unbindSubtree(node, itemsAlive);
    tree_.remove(node);
}

AdmBase* ProjectTreeBuilder::itemOf(Node node) const {
    const auto at = items_.find(node);
    return at != items_.end() ? at->second : nullptr;
}

TreePort::Node ProjectTreeBuilder::nodeOf(const AdmBase& item) const {
    const auto at = nodes_.find(&item);
    return at != nodes_.end() ? at->second : TreePort::kNone;
}

// ---- texts and filters ----

std::string ProjectTreeBuilder::projectText(const AdmProject& project) const {
    return loadResourceString(resources::IDS_TREE_PROJECT) + " " + project.getName();
}

std::string ProjectTreeBuilder::rootFolderText(const std::string& kind, const std::string& path) {
    return kind + " " + path;
}

std::string ProjectTreeBuilder::tooltipOf(Node node) const {
    const AdmBase* item = itemOf(node);
    if (item == nullptr || dynamic_cast<const AdmWorkspace*>(item) != nullptr)
        return {};
    return item->getPath();
}

std::string ProjectTreeBuilder::workspaceText(const AdmWorkspace& workspace) const {
    return formatMessageString("%1 %2",
                               {loadResourceString(resources::IDS_TREE_WORKSPACE), workspace.getName()});
}

bool ProjectTreeBuilder::isShownFile(const std::string& fileName) const {
    // With no type registered at all there is nothing to tell compatible files by.
    if (!showCompatibleOnly_ || fileTypes_ == nullptr || fileTypes_->types().empty())
        return true;
    return isAssociatedFileType(getFileExtension(fileName), [this](std::string_view extension) {
        return fileTypes_->hasExtension(std::string(extension));
    });
}

void ProjectTreeBuilder::watch(const AdmProject& project, const std::string& path) {
    if (FolderWatcher* watcher = project.services().folderWatcher)
        watcher->watch(path);
}

void ProjectTreeBuilder::unwatch(const AdmProject& project, const std::string& path) {
    if (FolderWatcher* watcher = project.services().folderWatcher)
        watcher->unwatch(path);
}

// ---- building ----

void ProjectTreeBuilder::refreshTree(AdmWorkspace* workspace) {
    // Reuses the rows when the same workspace is shown again, so that open folders stay open;
    // otherwise the tree starts anew. Null is valid and leaves the placeholder root alone in the
    // tree. The projects are filled in before the external files, which puts the external group
    // below them.
    if (hooks_.showPane)
        hooks_.showPane();
    FrozenTree frozen(tree_);
    Node root = tree_.root();
    const bool sameWorkspace = root != TreePort::kNone && workspace != nullptr && workspace_ == workspace &&
                               itemOf(root) == workspace;
    if (!sameWorkspace) {
        // The maps are emptied without looking at the items, so this step also works when the
        // earlier workspace's items no longer exist.
        nodes_.clear();
        items_.clear();
        newItemNode_ = TreePort::kNone;
        tree_.removeAll();
        workspace_ = workspace;
        if (workspace != nullptr) {
            root = tree_.insert(TreePort::kNone, TreePort::kLast, workspaceText(*workspace), kImageWorkspace);
            bind(root, *workspace);
        } else {
            root = tree_.insert(TreePort::kNone, TreePort::kLast,
                                loadResourceString(resources::IDS_TREE_NO_WORKSPACE), kImageWorkspace);
        }
    } else {
        tree_.setText(root, workspaceText(*workspace));
    }
    // Symbol notices stay off while the rows are filled and come back at the end. A return added
    // in between would leave them off.
    if (hooks_.listenToSymbolChanges)
        hooks_.listenToSymbolChanges(false);
    if (workspace != nullptr)
        fillWorkspaceTree(root, *workspace);
    refreshExternalFiles();
    tree_.expand(root);
    if (workspace != nullptr && hooks_.refreshOutline)
        hooks_.refreshOutline();
    if (hooks_.listenToSymbolChanges)
        hooks_.listenToSymbolChanges(true);
}

// Drops the project's rows and builds them again, in contrast to refreshTree, which keeps rows
// that still match. Folders below the project end up closed, because removing their nodes clears
// the expanded flags. A project without a row is left alone.
void ProjectTreeBuilder::refreshProject(AdmProject& project) {
    const Node node = nodeOf(project);
    if (node == TreePort::kNone)
        return;
    FrozenTree frozen(tree_);
    const bool expanded = tree_.isExpanded(node);
    for (Node child : tree_.children(node)) {
        // The output folder's watch has to end here, while its node still leads to the item:
        // addOutputFolderItem looks for an old output row to unwatch, and by then there is none.
        if (auto* output = dynamic_cast<AdmOutput*>(itemOf(child)))
            unwatch(project, output->getPath());
        removeNode(child);
    }
    tree_.setText(node, projectText(project));
    fillSourceItems(node, project);
    addOutputFolderItem(node, project);
    if (project.getProjectType() == 2)
        addWebFolderItem(node, project);
    fillClasspathItems(node, project);
    if (expanded)
        tree_.expand(node);
}

// Brings the project rows in line with the workspace in two passes: the first drops rows that no
// longer match and updates the others, the second adds projects that have no row. With rows A and
// B and projects B and C, A goes, B keeps its node and C is appended.
void ProjectTreeBuilder::fillWorkspaceTree(Node root, AdmWorkspace& workspace) {
    if (root == TreePort::kNone)
        return;
    const auto& projects = workspace.getProjects();
    std::vector<const AdmProject*> kept;
    for (Node child : tree_.children(root)) {
        AdmBase* item = itemOf(child);
        const auto held = std::find_if(projects.begin(), projects.end(),
                                       [item](const auto& project) { return project.get() == item; });
        // The external group is not a project either, so its row is dropped here;
        // refreshExternalFiles adds it again behind the projects.
        if (item == nullptr || held == projects.end()) {
            removeNode(child);
            continue;
        }
        AdmProject& project = **held;
        kept.push_back(&project);
        tree_.setBold(child, workspace.getActiveProject() == &project);
        tree_.setText(child, projectText(project));
        // Relies on the flag set when the row was first made; the project file is not looked up on
        // disk again. Output and web rows are left as they are.
        if (project.isAvailable()) {
            fillSourceItems(child, project);
            fillClasspathItems(child, project);
        }
    }
    for (const auto& held : projects) {
        AdmProject& project = *held;
        if (std::find(kept.begin(), kept.end(), &project) != kept.end())
            continue;
        const Node node = tree_.insert(root, TreePort::kLast, projectText(project),
                                       projectImageFor(project.getProjectType()));
        bind(node, project);
        const std::string path = project.getPath();
        if (pathExists(path) && isProjectFile(path)) {
            fillSourceItems(node, project);
            addOutputFolderItem(node, project);
            if (project.getProjectType() == 2)
                addWebFolderItem(node, project);
            fillClasspathItems(node, project);
            project.setAvailable(true);
        } else {
            // The cleared flag reaches further than the image: the context menu shrinks to
            // removing the project, and later calls of this method skip its source and class-path
            // rows.
            tree_.setImage(node, kImageBroken);
            project.setAvailable(false);
        }
        if (workspace.getActiveProject() == &project) {
            tree_.setBold(node, true);
            tree_.expand(node);
        }
    }
}

// Syncs the source rows and leaves rows of other kinds as they are. With the row of root A kept
// and roots A, B and C in the project, B goes in after A and C after B, ahead of the output row.
void ProjectTreeBuilder::fillSourceItems(Node projectNode, AdmProject& project) {
    if (projectNode == TreePort::kNone)
        return;
    const auto& roots = project.getSourceRoots();
    std::vector<const AdmBase*> kept;
    Node lastKept = TreePort::kNone;
    for (Node child : tree_.children(projectNode)) {
        AdmBase* item = itemOf(child);
        if (item == nullptr) {
            removeNode(child);
            continue;
        }
        if (dynamic_cast<AdmSource*>(item) == nullptr)
            continue;
        const bool held =
            std::any_of(roots.begin(), roots.end(), [item](const auto& root) { return root.get() == item; });
        if (!held) {
            removeNode(child);
            continue;
        }
        kept.push_back(item);
        lastKept = child;
    }
    for (const auto& held : roots) {
        AdmSource& root = *held;
        if (std::find(kept.begin(), kept.end(), &root) != kept.end())
            continue;
        const std::string text =
            rootFolderText(loadResourceString(resources::IDS_TREE_SOURCE), root.getPath());
        // Each new root follows the one before it, so that they keep the project's order.
        const Node node = tree_.insert(projectNode, lastKept, text, kImageFolder);
        lastKept = node;
        bind(node, root);
        // A missing folder keeps its row, with the broken image, but is neither read nor watched;
        // onItemExpanding refuses to open it as well.
        if (isFolderPath(root.getPath())) {
            if (root.hasEntriesOnDisk())
                setTreeItemHasChildren(node);
            root.loadFromDisk();
            watch(project, root.getPath());
        } else {
            tree_.setImage(node, kImageBroken);
        }
    }
    AdmContainer* container = project.getWorkspace();
    auto* workspace = dynamic_cast<AdmWorkspace*>(container);
    // Parsing is started for the active project alone, and also when this call added no root.
    if (!roots.empty() && workspace != nullptr && workspace->getActiveProject() == &project)
        project.createThreadForParsingChildFiles();
}

// Works like fillSourceItems, but new entries go to the end of the project's rows and are neither
// read from disk nor watched.
void ProjectTreeBuilder::fillClasspathItems(Node projectNode, AdmProject& project) {
    if (projectNode == TreePort::kNone)
        return;
    const auto& entries = project.getClasspathEntries();
    std::vector<const AdmBase*> kept;
    for (Node child : tree_.children(projectNode)) {
        AdmBase* item = itemOf(child);
        if (item == nullptr) {
            removeNode(child);
            continue;
        }
        if (dynamic_cast<AdmClasspath*>(item) == nullptr)
            continue;
        const bool held = std::any_of(entries.begin(), entries.end(),
                                      [item](const auto& entry) { return entry.get() == item; });
        if (!held) {
            removeNode(child);
            continue;
        }
        kept.push_back(item);
    }
    auto* workspace = dynamic_cast<AdmWorkspace*>(project.getWorkspace());
    const bool active = workspace != nullptr && workspace->getActiveProject() == &project;
    for (const auto& held : entries) {
        AdmClasspath& entry = *held;
        if (std::find(kept.begin(), kept.end(), &entry) != kept.end())
            continue;
        const std::string text =
            rootFolderText(loadResourceString(resources::IDS_TREE_CLASSPATH), entry.getPath());
        bind(tree_.insert(projectNode, TreePort::kLast, text, kImageFolder), entry);
        if (active)
            tree_.expand(projectNode);
    }
}

// Replaces the row instead of updating it. An old row goes even when the project's output path is
// now empty, in which case no new one is made.
void ProjectTreeBuilder::addOutputFolderItem(Node projectNode, AdmProject& project) {
    if (projectNode == TreePort::kNone)
        return;
    for (Node child : tree_.children(projectNode)) {
        if (auto* output = dynamic_cast<AdmOutput*>(itemOf(child))) {
            unwatch(project, output->getPath());
            removeNode(child);
        }
    }
    if (project.getOutputPath().empty())
        return;
    AdmOutput& output = project.getOutput();
    const std::string text =
        rootFolderText(loadResourceString(resources::IDS_TREE_OUTPUT), project.getOutputPath());
    const Node node = tree_.insert(projectNode, TreePort::kLast, text, kImageFolder);
    bind(node, output);
    // The button is shown without looking at the disk. If the folder turns out to hold nothing to
    // show, onItemExpanding takes it away at the first opening.
    setTreeItemHasChildren(node);
    output.loadFromDisk();
    watch(project, output.getPath());
}

void ProjectTreeBuilder::addWebFolderItem(Node projectNode, AdmProject& project) {
    if (projectNode == TreePort::kNone)
        return;
    for (Node child : tree_.children(projectNode)) {
        if (auto* web = dynamic_cast<AdmWeb*>(itemOf(child))) {
            unwatch(project, web->getPath());
            removeNode(child);
        }
    }
    AdmWeb* web = webRootOf(project);
    if (web == nullptr || web->getPath().empty())
        return;
    const Node node =
        tree_.insert(projectNode, TreePort::kLast, rootFolderText("Webpages", web->getPath()), kImageFolder);
    bind(node, *web);
    setTreeItemHasChildren(node);
    web->loadFromDisk();
    watch(project, web->getPath());
}

TreePort::Node ProjectTreeBuilder::insertFolderChild(Node parent, Node after, AdmBase& child) {
    if (auto* folder = dynamic_cast<AdmFolder*>(&child)) {
        const Node node = tree_.insert(parent, after, folder->getFileName(), kImageFolder);
        bind(node, *folder);
        if (folder->hasEntriesOnDisk() || !folder->getChildren().empty())
            setTreeItemHasChildren(node);
        if (folder->isExpanded())
            expandNode(node);
        return node;
    }
    auto* file = dynamic_cast<AdmFile*>(&child);
    if (file == nullptr || !isShownFile(file->getFileName()))
        return TreePort::kNone;
    const Node node = tree_.insert(parent, after, file->getFileName(), fileImageFor(file->getFileName()));
    bind(node, *file);
    return node;
}

// Fills an empty node. A node that has rows already is left alone, so that children are not listed
// twice. The result tells whether a row was added, and is false also when the filter hides what
// the folder holds.
bool ProjectTreeBuilder::fillFolderItems(AdmFolder& folder, Node node) {
    if (node == TreePort::kNone || !tree_.children(node).empty())
        return false;
    bool added = false;
    FrozenTree frozen(tree_);
    // The insertion has to stand left of the ||: the other way round, it would be skipped for the
    // remaining children after the first success.
    for (const auto& child : folder.getChildren())
        added = insertFolderChild(node, TreePort::kLast, *child) != TreePort::kNone || added;
    return added;
}

// Places one child among the rows already there. The model's order decides, and siblings without a
// row are passed over: with a.java, a hidden b.txt and the new c.java, c.java goes after a.java.
TreePort::Node ProjectTreeBuilder::insertChildNode(const AdmFolder& folder, AdmBase& child) {
    const Node parentNode = nodeOf(folder);
    if (parentNode == TreePort::kNone)
        return TreePort::kNone;
    Node after = TreePort::kNone;
    for (const auto& sibling : folder.getChildren()) {
        if (sibling.get() == &child)
            break;
        if (const Node node = nodeOf(*sibling); node != TreePort::kNone)
            after = node;
    }
    const Node node = insertFolderChild(parentNode, after, child);
    if (node != TreePort::kNone)
        setTreeItemHasChildren(parentNode);
    return node;
}

// Fills a folder at its first opening and switches its image. Closing changes the image alone: the
// rows and the expanded flag remain, so the next opening does not list the children again.
void ProjectTreeBuilder::onItemExpanding(Node node, bool expanding) {
    auto* folder = dynamic_cast<AdmFolder*>(itemOf(node));
    // A source root that is missing keeps its broken image and has nothing to list.
    if (folder == nullptr ||
        (dynamic_cast<AdmSource*>(folder) != nullptr && !isFolderPath(folder->getPath())))
        return;
    if (!expanding) {
        tree_.setImage(node, kImageFolder);
        return;
    }
    tree_.setImage(node, kImageOpenFolder);
    if (!folder->isExpanded()) {
        const bool added = fillFolderItems(*folder, node);
        if (!added && tree_.children(node).empty())
            collapseItemReset(node);
        // Set for an empty folder too: refreshFolderItem skips folders without the flag, and would
        // not add files that the filter lets through later.
        folder->setExpanded(true);
    }
}

void ProjectTreeBuilder::expandNode(Node node) {
    onItemExpanding(node, true);
    tree_.expand(node);
}

// Takes a node back to the closed state without a button. Bindings below the node go, but the node
// keeps its own binding and a folder its expanded flag, so later additions still find their place.
// The workspace root keeps its button.
void ProjectTreeBuilder::collapseItemReset(Node node) {
    if (node == TreePort::kNone)
        return;
    for (Node child : tree_.children(node))
        unbindSubtree(child);
    tree_.collapse(node, true);
    if (node != tree_.root())
        tree_.setButton(node, false);
    if (isFolderItem(itemOf(node)))
        tree_.setImage(node, kImageFolder);
}

void ProjectTreeBuilder::setTreeItemHasChildren(Node node) {
    if (node != TreePort::kNone)
        tree_.setButton(node, true);
}

void ProjectTreeBuilder::clearTreeItemHasChildren(Node node) {
    if (node != TreePort::kNone && node != tree_.root())
        tree_.setButton(node, false);
}

void ProjectTreeBuilder::refreshExternalFiles() {
    const Node root = tree_.root();
    if (root == TreePort::kNone || workspace_ == nullptr)
        return;
    AdmGroup& group = workspace_->getLooseFiles();
    Node groupNode = nodeOf(group);
    // The group's rows may stand for files already closed and gone.
    if (!showExternalFiles_) {
        // Passing false keeps unbindSubtree from casting those pointers, which would be undefined
        // for destroyed objects.
        removeNode(groupNode, false);
        return;
    }
    if (groupNode == TreePort::kNone) {
        if (group.getFiles().empty())
            return;
        groupNode = tree_.insert(root, TreePort::kLast, loadResourceString(resources::IDS_EXTERNAL_FILES),
                                 kImageFolder);
        bind(groupNode, group);
    }
    for (Node child : tree_.children(groupNode))
        removeNode(child, false);
    for (const auto& file : group.getFiles()) {
        // A file missing on disk stays in the group and is merely not listed.
        if (!pathExists(file->getPath()))
            continue;
        bind(tree_.insert(groupNode, TreePort::kLast, file->getFileName(), kImageOtherFile), *file);
    }
    tree_.expand(groupNode);
}

// Applies the file filter to rows that exist already, going down through opened subfolders.
// Folders not opened yet need nothing, as fillFolderItems filters when they are opened. If the
// filter rejects notes.txt, switching it on takes that row away, and switching it off puts it back
// at its place.
void ProjectTreeBuilder::refreshFolderItem(AdmFolder& folder) {
    const Node node = nodeOf(folder);
    if (!folder.isExpanded() || node == TreePort::kNone)
        return;
    for (const auto& child : folder.getChildren()) {
        if (auto* subfolder = dynamic_cast<AdmFolder*>(child.get())) {
            refreshFolderItem(*subfolder);
            continue;
        }
        const Node fileNode = nodeOf(*child);
        if (!isShownFile(child->getFileName())) {
            removeNode(fileNode);
        } else if (fileNode == TreePort::kNone) {
            insertChildNode(folder, *child);
        }
    }
    if (!tree_.children(node).empty()) {
        setTreeItemHasChildren(node);
        tree_.setImage(node, tree_.isExpanded(node) ? kImageOpenFolder : kImageFolder);
    } else {
        collapseItemReset(node);
    }
}

void ProjectTreeBuilder::refreshExpandedFolders() {
    if (workspace_ == nullptr)
        return;
    FrozenTree frozen(tree_);
    for (const auto& project : workspace_->getProjects()) {
        for (const auto& root : project->getSourceRoots())
            refreshFolderItem(*root);
        refreshFolderItem(project->getOutput());
        if (AdmWeb* web = webRootOf(*project))
            refreshFolderItem(*web);
    }
}

// Gets an item its row by opening its ancestors from the top. For src/a/b/C.java with just src
// listed, the recursion climbs to src; opening src gives a its row, then a gives b, and b gives
// C.java. A file the filter hides still ends in kNone.
TreePort::Node ProjectTreeBuilder::ensureTreeItem(const AdmBase& item) {
    if (const Node node = nodeOf(item); node != TreePort::kNone)
        return node;
    const auto* custom = dynamic_cast<const AdmCustomFile*>(&item);
    AdmFolder* parent = custom != nullptr ? custom->getParentFolder() : nullptr;
    if (parent == nullptr)
        return TreePort::kNone;
    const Node parentNode = ensureTreeItem(*parent);
    if (parentNode == TreePort::kNone)
        return TreePort::kNone;
    expandNode(parentNode);
    return nodeOf(item);
}

// ---- selection ----

AdmBase* ProjectTreeBuilder::getSelectedItem() const {
    return itemOf(tree_.caret());
}

AdmProject* ProjectTreeBuilder::getSelectedProject() const {
    AdmBase* item = getSelectedItem();
    if (auto* workspace = dynamic_cast<AdmWorkspace*>(item))
        return workspace->getActiveProject();
    if (auto* project = dynamic_cast<AdmProject*>(item))
        return project;
    if (auto* file = dynamic_cast<AdmFile*>(item))
        return file->getProject();
    if (auto* folder = dynamic_cast<AdmFolder*>(item)) {
        AdmSource* root = folder->getSourceRoot();
        return root != nullptr ? root->getProject() : nullptr;
    }
    return nullptr;
}

// A project, or the active project of a selected workspace, stands for its first source root, and
// gives null when it has none. For a file, its parent folder is returned.
AdmFolder* ProjectTreeBuilder::getSelectedFolder() const {
    AdmBase* item = getSelectedItem();
    AdmProject* project = dynamic_cast<AdmProject*>(item);
    if (auto* workspace = dynamic_cast<AdmWorkspace*>(item))
        project = workspace->getActiveProject();
    if (project != nullptr)
        return project->getSourceRoots().empty() ? nullptr : project->getSourceRoots().front().get();
    if (auto* folder = dynamic_cast<AdmFolder*>(item))
        return folder;
    if (auto* file = dynamic_cast<AdmFile*>(item))
        return file->getParentFolder();
    return nullptr;
}

bool ProjectTreeBuilder::isSelectionOnDisk() const {
    auto* root = dynamic_cast<AdmSource*>(getSelectedItem());
    return root == nullptr || isFolderPath(root->getPath());
}

std::vector<AdmBase*> ProjectTreeBuilder::selectedItems() const {
    std::vector<AdmBase*> items;
    // Rows without an item, such as the placeholder root or a new item being named, are left out,
    // so the list can be shorter than the control's selection.
    for (Node node : tree_.selection())
        if (AdmBase* item = itemOf(node))
            items.push_back(item);
    return items;
}

// Unlike selectedItems this counts rows without an item: one of them beside a bound row makes the
// selection uneven, while rows that all lack an item pass. Exact classes are compared, so a source
// root and a plain folder differ.
bool ProjectTreeBuilder::isUniformSelection() const {
    const std::vector<Node> selected = tree_.selection();
    if (selected.empty())
        return true;
    const AdmBase* first = itemOf(selected.front());
    for (Node node : selected) {
        const AdmBase* item = itemOf(node);
        if ((item == nullptr) != (first == nullptr) || (item != nullptr && typeid(*item) != typeid(*first)))
            return false;
    }
    return true;
}

void ProjectTreeBuilder::selectRoot() {
    tree_.unselectAll();
    if (tree_.root() != TreePort::kNone)
        tree_.select(tree_.root());
}

bool ProjectTreeBuilder::selectItemOf(const AdmBase& item) {
    const Node node = ensureTreeItem(item);
    // The old selection is cleared even when the item has no row and false is returned.
    tree_.unselectAll();
    if (node == TreePort::kNone)
        return false;
    tree_.select(node);
    return true;
}

// ---- label edits ----

bool ProjectTreeBuilder::canEditLabel(Node node) const {
    if (node == TreePort::kNone || node == tree_.root())
        return false;
    // Has to come before the cast below: the new item's row has no bound item yet and would be
    // turned down.
    if (node == newItemNode_)
        return true;
    AdmBase* item = itemOf(node);
    return dynamic_cast<AdmCustomFile*>(item) != nullptr && dynamic_cast<AdmSource*>(item) == nullptr &&
           dynamic_cast<AdmOutput*>(item) == nullptr;
}

// Puts up a provisional row for an entry that does not exist on disk yet. It is not bound to an
// item; newItemNode_ marks it, and endLabelEdit turns the edited name into a file or folder. An
// earlier provisional row is removed, as one can be tracked at a time.
TreePort::Node ProjectTreeBuilder::beginNewItem(AdmFolder& parent, bool file,
                                                const std::string& proposedName) {
    const Node parentNode = ensureTreeItem(parent);
    if (parentNode == TreePort::kNone)
        return TreePort::kNone;
    if (newItemNode_ != TreePort::kNone)
        removeNode(newItemNode_);
    // The parent is opened before the row goes in. fillFolderItems refuses a node with children,
    // so the provisional row would otherwise keep the folder's real contents from being listed.
    expandNode(parentNode);
    newItemNode_ =
        tree_.insert(parentNode, TreePort::kNone, proposedName, file ? kImageOtherFile : kImageFolder);
    newItemIsFile_ = file;
    tree_.select(newItemNode_);
    return newItemNode_;
}

// Renames the item of an existing row, or creates the entry of a provisional one on disk. Reopen
// is returned when the name is invalid or the disk operation fails; Done also covers the cases
// where nothing had to change.
ProjectTreeBuilder::EditOutcome ProjectTreeBuilder::endLabelEdit(Node node, const std::string& label,
                                                                 bool cancelled) {
    const bool creating = node != TreePort::kNone && node == newItemNode_;
    // The control reports an edit ended with the text unchanged as cancelled, as it does Escape:
    // a new item is then made under its proposed name.
    if (cancelled && !creating)
        return EditOutcome::Done;
    // An emptied label keeps the item's name.
    if (label.empty() && !creating)
        return EditOutcome::Done;
    const std::string name = cancelled || label.empty() ? tree_.text(node) : label;
    auto* parentFolder = dynamic_cast<AdmFolder*>(itemOf(tree_.parent(node)));
    if (parentFolder == nullptr)
        return EditOutcome::Done;
    if (!isValidItemName(name)) {
        prompter_.inform(loadResourceString(resources::IDS_INVALID_ITEM_NAME), PromptIcon::Error);
        return EditOutcome::Reopen;
    }
    const std::string path = parentFolder->getPath() + "/" + name;
    if (creating)
        return createNewItemOnDisk(node, path);
    return renameItem(node, name);
}

ProjectTreeBuilder::EditOutcome ProjectTreeBuilder::createNewItemOnDisk(Node node, const std::string& path) {
    if (newItemIsFile_) {
        // Never replaces an entry that is there.
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        // On failure the provisional row and newItemNode_ stay, so that the next edit of the row
        // still counts as creating.
        if (fd < 0) {
            prompter_.inform(loadResourceString(resources::IDS_CANNOT_CREATE_FILE), PromptIcon::Error);
            return EditOutcome::Reopen;
        }
        ::close(fd);
    } else if (::mkdir(path.c_str(), 0777) != 0) {
        prompter_.inform(loadResourceString(resources::IDS_CANNOT_CREATE_DIRECTORY), PromptIcon::Error);
        return EditOutcome::Reopen;
    }
    // The provisional row goes, and the real one comes from inserted() when the model reports the
    // entry. The remembered path lets inserted() pick out that entry and select it, so it has to
    // equal the item's own path.
    listedFileName_ = path;
    removeNode(node);
    tree_.unselectAll();
    return EditOutcome::Done;
}

// The question about reopening is asked before the rename, but the document is closed and opened
// again only after the rename has succeeded; a failed one leaves the open document as it was.
ProjectTreeBuilder::EditOutcome ProjectTreeBuilder::renameItem(Node node, const std::string& name) {
    auto* item = dynamic_cast<AdmCustomFile*>(itemOf(node));
    if (item == nullptr)
        return EditOutcome::Done;
    const std::string oldPath = item->getPath();
    const std::string newPath = getDirectoryPart(oldPath) + name;
    if (newPath == oldPath)
        return EditOutcome::Done;
    AdmProject* project = item->getProject();
    DocumentHost* documents = project != nullptr ? project->services().documents : nullptr;
    const DocumentHost::DocumentId document = documents != nullptr ? documents->findOpen(oldPath) : 0;
    const bool typeChanged = lowerExtension(oldPath) != lowerExtension(newPath);
    bool reopen = false;
    if (typeChanged && document != 0)
        reopen = prompter_.ask(loadResourceString(resources::IDS_CONFIRMATION_FILE_TYPE_CHANGED_RE),
                               PromptButtons::YesNo, PromptIcon::Question) == PromptAnswer::Yes;
    const bool folder = isFolderItem(item);
    std::string error;
    if (!item->renameOnDisk(newPath, &error)) {
        prompter_.inform(loadResourceString(folder ? resources::IDS_CANNOT_RENAME_FOLDER
                                                   : resources::IDS_CANNOT_RENAME_FILE),
                         PromptIcon::Error);
        return EditOutcome::Reopen;
    }
    // The row is looked up afresh, since model reports during the rename may have changed the
    // rows; it can be kNone, and the steps below allow for that.
    const Node renamedNode = nodeOf(*item);
    tree_.unselectAll();
    if (renamedNode != TreePort::kNone)
        tree_.select(renamedNode);
    if (reopen && documents != nullptr) {
        documents->close(document);
        if (auto* file = dynamic_cast<AdmFile*>(item))
            documents->open(newPath, project != nullptr ? project->getName() : std::string(), file);
    }
    if (typeChanged && !folder && renamedNode != TreePort::kNone)
        tree_.setImage(renamedNode, fileImageFor(newPath));
    const Node parentNode = renamedNode != TreePort::kNone ? tree_.parent(renamedNode) : TreePort::kNone;
    if (parentNode != TreePort::kNone && tree_.children(parentNode).empty())
        collapseItemReset(parentNode);
    return EditOutcome::Done;
}

// ---- ItemObserver ----

void ProjectTreeBuilder::inserted(const AdmBase& parent, const AdmBase& item, const AdmBase* after) {
    (void)after; // the node goes after the nearest earlier sibling that has one
    // The change callback hears of a folder's new child even when the child gets no row or has one
    // already.
    const auto* folder = dynamic_cast<const AdmFolder*>(&parent);
    if (folder != nullptr && change_)
        change_(item);
    if (folder == nullptr || nodeOf(item) != TreePort::kNone)
        return;
    const Node node = insertChildNode(*folder, const_cast<AdmBase&>(item));
    // Completes createNewItemOnDisk: the entry just made is selected as soon as it has a row, and
    // the path is forgotten so that a later item is not selected by it.
    if (node != TreePort::kNone && !listedFileName_.empty() && item.getPath() == listedFileName_) {
        listedFileName_.clear();
        tree_.select(node);
    }
}

void ProjectTreeBuilder::removed(const AdmBase& item) {
    if (removal_)
        removal_(item);
    const Node node = nodeOf(item);
    if (node == TreePort::kNone)
        return;
    // Read first, as the node cannot be asked for its parent after removeNode.
    const Node parent = tree_.parent(node);
    removeNode(node);
    if (parent != TreePort::kNone && isFolderItem(itemOf(parent)) && tree_.children(parent).empty())
        collapseItemReset(parent);
}

void ProjectTreeBuilder::renamed(const AdmBase& item) {
    if (change_)
        change_(item);
    const Node node = nodeOf(item);
    if (node == TreePort::kNone)
        return;
    // Project and workspace rows carry a label in front of the name, so their text is composed
    // again; other rows get the bare file name.
    if (const auto* project = dynamic_cast<const AdmProject*>(&item))
        tree_.setText(node, projectText(*project));
    else if (const auto* workspace = dynamic_cast<const AdmWorkspace*>(&item))
        tree_.setText(node, workspaceText(*workspace));
    else
        tree_.setText(node, item.getFileName());
}

void ProjectTreeBuilder::childrenReordered(const AdmBase& parent) {
    const Node node = nodeOf(parent);
    if (node == TreePort::kNone)
        return;
    // The sort compares the model items behind the rows, not the row texts.
    tree_.sortChildren(node,
                       [this](Node a, Node b) { return compareProjectTreeItems(itemOf(a), itemOf(b)); });
}

void ProjectTreeBuilder::select(const AdmBase& item) {
    selectItemOf(item);
}

void ProjectTreeBuilder::gotFirstChild(const AdmBase& folder) {
    // Its children get nodes when it is expanded; until then the button shows there are some.
    setTreeItemHasChildren(nodeOf(folder));
}

// The flag alone is not enough: a folder without a row counts as closed, even if its flag is still
// set.
bool ProjectTreeBuilder::isExpanded(const AdmBase& folder) const {
    const auto* held = dynamic_cast<const AdmFolder*>(&folder);
    return held != nullptr && held->isExpanded() && nodeOf(folder) != TreePort::kNone;
}

} // namespace talvor
