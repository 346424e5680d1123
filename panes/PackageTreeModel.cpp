/*
 * Fills a tree port with a project item, the packages of its source roots and a library item, and
 * keeps a map from tree item to package so that an item can be traced back. showProject clears
 * everything and walks the roots; refreshPackages drops stale items and repeats the walk, and both
 * add through addPackageItem, which prevents duplicates. fillLibrary comes later and needs the
 * library item that showProject made. Without a project item there is nothing to add to, so the
 * methods that change packages return early.
 */
#include "panes/PackageTreeModel.h"

#include "classpath/PackageManager.h"
#include "project/model/AdmFile.h"
#include "project/model/AdmSource.h"
#include "symbols/SourceFileInfo.h"
#include "symbols/SymbolsTable.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace talvor {

PackageTreeModel::PackageTreeModel(TreePort& tree, std::string defaultPackage, std::string noPackage,
                                   std::string noProject)
    : tree_(tree), defaultPackage_(std::move(defaultPackage)), noPackage_(std::move(noPackage)),
      noProject_(std::move(noProject)) {
    // Until showProject is first called the tree holds just this placeholder, which is not the
    // text shown for a null project. Placeholders take image -1, which dump prints as a dash.
    tree_.insert(TreePort::kNone, TreePort::kLast, noPackage_, -1);
}

// The stored item numbers and the map must be reset together with the tree, as they name items
// that no longer exist. Clearing libraryFilled_ lets fillLibrary run again for the next project.
void PackageTreeModel::empty() {
    project_ = nullptr;
    tree_.freeze();
    tree_.removeAll();
    tree_.thaw();
    data_.clear();
    projectItem_ = TreePort::kNone;
    libraryItem_ = TreePort::kNone;
    libraryFilled_ = false;
}

void PackageTreeModel::showProject(AdmProject* project) {
    empty();
    project_ = project;
    tree_.freeze();
    if (project == nullptr) {
        tree_.insert(TreePort::kNone, TreePort::kLast, noProject_, -1);
        tree_.thaw();
        return;
    }
    projectItem_ = tree_.insert(TreePort::kNone, TreePort::kLast, project->getName(), kProjectImage);
    // While the roots are walked libraryItem_ is still kNone, so addPackageItem simply appends;
    // the library item is inserted afterwards and so ends up last.
    for (const auto& root : project->getSourceRoots())
        addFolderPackages(*root);
    libraryItem_ = tree_.insert(projectItem_, TreePort::kLast, kLibraryText, kLibraryImage);
    tree_.expand(projectItem_);
    tree_.thaw();
}

PackageTreeModel::PackageRef PackageTreeModel::rootPackage(const AdmFolder& root) const {
    // A source root holds the unnamed package when it holds a Java file of its own.
    AdmProject* project = root.getProject();
    if (project == nullptr || root.getSourceRoot() != &root)
        return {};
    const bool holdsJava =
        std::any_of(root.getChildren().begin(), root.getChildren().end(), [](const auto& child) {
            const std::string name = child->getFileName();
            // The size test keeps a file named just .java from counting and keeps the offset from
            // wrapping: A.java has 6 characters and is compared from position 1. Only the root's
            // direct files are looked at, not those in subfolders.
            return dynamic_cast<const AdmFile*>(child.get()) != nullptr && name.size() > 5 &&
                   name.compare(name.size() - 5, 5, ".java") == 0;
        });
    if (!holdsJava)
        return {};
    return project->getPackageManager().addPackageDirectory(String(root.getPath()), String(std::string()));
}

// Adds the folder's own package before those below it. The walk goes on even when the folder has
// no package, since its subfolders may have one.
void PackageTreeModel::addFolderPackages(const AdmFolder& folder) {
    if (PackageRef package =
            folder.getSourceRoot() == &folder ? rootPackage(folder) : folder.getPackageInfo())
        addPackageItem(package);
    for (const auto& child : folder.getChildren()) {
        if (const auto* sub = dynamic_cast<const AdmFolder*>(child.get()))
            addFolderPackages(*sub);
    }
}

std::string PackageTreeModel::packageText(const PackageInfo& package) const {
    const std::string name = utf8OrEmpty(package.name);
    return name.empty() ? defaultPackage_ : name;
}

PackageTreeModel::Node PackageTreeModel::addPackageItem(const PackageRef& package) {
    if (!package || projectItem_ == TreePort::kNone)
        return TreePort::kNone;
    // Works because kNone converts to false. Setting the image again also takes back an earlier
    // warning.
    if (const Node existing = findPackageItem(*package)) {
        tree_.setImage(existing, kPackageImage);
        return existing;
    }
    // Just before the library item, which stays last.
    Node after = TreePort::kLast;
    if (libraryItem_ != TreePort::kNone) {
        // Ends with the item just before the library: with children A, B and the library, after is
        // B. If the library is the first child, after stays kNone.
        after = TreePort::kNone;
        for (Node child : tree_.children(projectItem_)) {
            if (child == libraryItem_)
                break;
            after = child;
        }
    }
    const Node item = tree_.insert(projectItem_, after, packageText(*package), kPackageImage);
    data_[item] = package;
    tree_.expand(projectItem_);
    return item;
}

PackageTreeModel::Node PackageTreeModel::findPackageItem(const PackageInfo& package) const {
    if (projectItem_ == TreePort::kNone)
        return TreePort::kNone;
    for (Node child : tree_.children(projectItem_)) {
        // Packages are matched by address, not by name, so two objects with the same name are two
        // items.
        if (packageOf(child) == &package)
            return child;
    }
    return TreePort::kNone;
}

PackageTreeModel::Node PackageTreeModel::findFolderItem(const AdmFolder& folder) const {
    // A folder of another project has no item here, even if its package has the same name.
    if (project_ == nullptr || folder.getProject() != project_)
        return TreePort::kNone;
    const PackageRef package =
        folder.getSourceRoot() == &folder ? rootPackage(folder) : folder.getPackageInfo();
    return package ? findPackageItem(*package) : TreePort::kNone;
}

PackageInfo* PackageTreeModel::packageOf(Node item) const {
    const auto found = data_.find(item);
    return found == data_.end() ? nullptr : found->second.get();
}

// Takes the item and everything below it out of the map. It reads the children from the tree, so
// it has to run before the item is removed there.
void PackageTreeModel::forget(Node item) {
    for (Node child : tree_.children(item))
        forget(child);
    data_.erase(item);
}

bool PackageTreeModel::removePackage(const PackageInfo& package) {
    const Node item = findPackageItem(package);
    if (item == TreePort::kNone)
        return false;
    forget(item);
    tree_.remove(item);
    return true;
}

void PackageTreeModel::collectFolders(const AdmFolder& folder, const PackageInfo& package,
                                      std::vector<const AdmFolder*>& found) {
    if (folder.getPackageInfo().get() == &package)
        found.push_back(&folder);
    for (const auto& child : folder.getChildren()) {
        if (const auto* sub = dynamic_cast<const AdmFolder*>(child.get()))
            collectFolders(*sub, package, found);
    }
}

std::vector<const AdmFolder*> PackageTreeModel::sourceFoldersOf(const PackageInfo& package) const {
    std::vector<const AdmFolder*> found;
    if (project_ == nullptr)
        return found;
    for (const auto& root : project_->getSourceRoots()) {
        // The root's unnamed package depends on its own Java files, so it is checked through
        // rootPackage; the folders are then matched by their package info.
        if (rootPackage(*root).get() == &package)
            found.push_back(root.get());
        collectFolders(*root, package, found);
    }
    return found;
}

void PackageTreeModel::refreshPackages() {
    if (projectItem_ == TreePort::kNone)
        return;
    tree_.freeze();
    // children answers a vector by value, so removing items inside the loop doesn't disturb it.
    for (Node child : tree_.children(projectItem_)) {
        if (child == libraryItem_ || tree_.parent(child) != projectItem_)
            continue;
        const PackageInfo* package = packageOf(child);
        // An item with no package in the map goes too, as nothing could tie it to a folder.
        if (package == nullptr || sourceFoldersOf(*package).empty()) {
            forget(child);
            tree_.remove(child);
        }
    }
    // Surviving items are found again instead of added twice, and they get the plain package image
    // back, so a warning is gone until checkPackage runs on the item again.
    for (const auto& root : project_->getSourceRoots())
        addFolderPackages(*root);
    tree_.thaw();
}

int PackageTreeModel::fillLibrary(PackageLayer& layer) {
    if (libraryItem_ == TreePort::kNone || libraryFilled_)
        return 0;
    // Set before the walk, so a layer that yields no packages still counts as listed and later
    // calls return 0.
    libraryFilled_ = true;
    int added = 0;
    tree_.freeze();
    for (const auto& symbol : layer.packageTable().symbols()) {
        auto* package = dynamic_cast<PackageInfo*>(symbol.get());
        // The cast also skips symbols that aren't packages. Packages of other locations and
        // unnamed ones are left out as well.
        if (package == nullptr || package->getLocationKind() != PackageInfo::kArchive)
            continue;
        const std::string name = utf8OrEmpty(package->name);
        if (name.empty())
            continue;
        const Node item = tree_.insert(libraryItem_, TreePort::kLast, name, kPackageImage);
        data_[item] = PackageRef(package);
        ++added;
    }
    tree_.thaw();
    return added;
}

int PackageTreeModel::checkPackage(Node item) {
    PackageInfo* package = packageOf(item);
    // Packages under the library item are in the map too, but their parent isn't the project item,
    // so they answer -1 and keep their image.
    if (package == nullptr || tree_.parent(item) != projectItem_)
        return -1;
    // Every folder of the package counts: one package may live in several source roots.
    for (const AdmFolder* folder : sourceFoldersOf(*package)) {
        for (const auto& child : folder->getChildren()) {
            const auto* file = dynamic_cast<const AdmFile*>(child.get());
            // A file without a source model says nothing about its package, so it neither raises
            // the warning nor clears it.
            if (file == nullptr || !file->getSourceModel())
                continue;
            auto* declared = dynamic_cast<PackageInfo*>(file->getSourceModel()->getPackage());
            if (declared == nullptr || declared == package)
                continue;
            // The walk stops at the first file that differs, so one call brings in at most one
            // other package, even if several files disagree.
            addPackageItem(PackageRef(declared));
            tree_.setImage(item, kWarningImage);
            return kWarningImage;
        }
    }
    tree_.setImage(item, kPackageImage);
    return kPackageImage;
}

void PackageTreeModel::dumpNode(Node node, int depth, std::string& out) const {
    // Two spaces for each level: a package named a.b directly under the project prints as two
    // spaces, then 1 a.b.
    out.append(static_cast<std::size_t>(depth) * 2, ' ');
    const int image = tree_.image(node);
    out += image < 0 ? std::string("-") : std::to_string(image);
    out += ' ' + tree_.text(node) + '\n';
    for (Node child : tree_.children(node))
        dumpNode(child, depth + 1, out);
}

std::string PackageTreeModel::dump() const {
    std::string out;
    for (Node root : tree_.children(TreePort::kNone))
        dumpNode(root, 0, out);
    return out;
}

} // namespace talvor
