#pragma once

#include "classpath/PackageInfo.h"
#include "core/RefCount.h"
#include "panes/TreePort.h"
#include "project/model/AdmFolder.h"
#include "project/model/AdmProject.h"
#include "symbols/PackageLayer.h"

#include <string>
#include <unordered_map>
#include <vector>

// The package pane's tree over a tree port: the project, the packages of its source roots (depth
// first, one item per package however many roots hold it), and the runtime library's packages,
// listed once on first use. A package whose folder holds a file declaring another package takes
// the warning image and brings that package's item along. Walks the symbol model under the
// database's write mutex, held by the caller.
namespace talvor {

class PackageTreeModel {
public:
    using Node = TreePort::Node;
    using PackageRef = antlr_improved::RefCount<PackageInfo>;

    enum Image : int { kProjectImage = 0, kPackageImage = 1, kLibraryImage = 2, kWarningImage = 3 };
    static constexpr const char* kLibraryText = "JRE Run Time Library";

    // defaultPackage: the text of the unnamed package; noProject: the placeholder when asked to
    // show no project.
    PackageTreeModel(TreePort& tree, std::string defaultPackage, std::string noPackage,
                     std::string noProject);
    PackageTreeModel(const PackageTreeModel&) = delete;
    PackageTreeModel& operator=(const PackageTreeModel&) = delete;

    void showProject(AdmProject* project);
    AdmProject* project() const { return project_; }
    Node projectItem() const { return projectItem_; }
    Node libraryItem() const { return libraryItem_; }

    void addFolderPackages(const AdmFolder& folder);
    // The package's item under the project item: found again (image reset) or inserted before the
    // library item.
    Node addPackageItem(const PackageRef& package);
    bool removePackage(const PackageInfo& package);
    // Drops items of packages no source root holds any more, adds the missing ones.
    void refreshPackages();
    // Appends the layer's named archive packages under the library item, once per project shown;
    // answers how many were added.
    int fillLibrary(PackageLayer& layer);
    // The warning rule for a clicked package: the first file of its folder whose model declares
    // another package gives image 3 and that package's item; else image 1. Answers the image.
    int checkPackage(Node item);
    // The project's folders that hold the package, source roots in order, each depth first.
    std::vector<const AdmFolder*> sourceFoldersOf(const PackageInfo& package) const;

    PackageInfo* packageOf(Node item) const;
    Node findPackageItem(const PackageInfo& package) const;
    // The item of the package the folder holds (a source root: the unnamed package, listed only when
    // the root holds a Java file); kNone when the shown project lists no such package.
    Node findFolderItem(const AdmFolder& folder) const;
    // The tree as indented lines "image text".
    std::string dump() const;

private:
    void empty();
    PackageRef rootPackage(const AdmFolder& root) const;
    static void collectFolders(const AdmFolder& folder, const PackageInfo& package,
                               std::vector<const AdmFolder*>& found);
    void forget(Node item);
    std::string packageText(const PackageInfo& package) const;
    void dumpNode(Node node, int depth, std::string& out) const;

    TreePort& tree_;
    std::string defaultPackage_;
    std::string noPackage_;
    std::string noProject_;
    AdmProject* project_ = nullptr;
    Node projectItem_ = TreePort::kNone;
    Node libraryItem_ = TreePort::kNone;
    bool libraryFilled_ = false;
    std::unordered_map<Node, PackageRef> data_;
};

} // namespace talvor
