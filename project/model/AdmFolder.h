#pragma once

#include "core/RefCount.h"
#include "project/model/AdmCustomFile.h"

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace talvor {

class PackageInfo;

// A folder item: owns its subfolders and files, which mirror the disk. Children keep subfolders
// first, then files, each group in the order of their names compared without regard to case (ties
// by exact bytes, so "A.java" and "a.java" are two items in a fixed order).
//
// Kinds: 0 a root folder (the output folder, the web root), 1 a source root or a folder below one,
// 2 a folder below the output folder, 3 a folder below the web root.

class AdmFile;
class ThreadStopSync;
struct ProjectServices;

class AdmFolder : public AdmCustomFile {
public:
    enum Kind : int { kRootFolder = 0, kSourceFolder = 1, kOutputSubfolder = 2, kWebSubfolder = 3 };
    // What walkFiles does with each source file (.java, .jsp, .html, .htm).
    enum WalkMode : int {
        kWalkParse = 0,
        kWalkClear = 1,
        kWalkClassCheck = 2,
        kWalkUnloadPackages = 3,
        kWalkRebind = 4
    };
    // (device, inode) of folders a listing has entered, so a link back into the walk ends it.
    using FolderIdentities = std::set<std::pair<std::uint64_t, std::uint64_t>>;

    AdmFolder(AdmProject* project, AdmBase* parent, int kind);
    ~AdmFolder() override;

    int getKind() const { return kind_; }
    const std::vector<std::unique_ptr<AdmCustomFile>>& getChildren() const { return children_; }
    bool isExpanded() const { return expanded_; }
    void setExpanded(bool expanded) { expanded_ = expanded; }

    // The Java package of the folder: the parent folder's package, '.', the file name; empty for
    // roots and outside a source root.
    virtual std::string getPackageName() const;
    // The folder's package in the project's package index, registered with this folder as a
    // location; empty outside a source root.
    antlr_improved::RefCount<PackageInfo> getPackageInfo() const;

    // The item itself or a descendant whose path is exactly `path`; nullptr when there is none.
    AdmCustomFile* findChild(const std::string& path) const;
    // The direct child of that name; nullptr when there is none.
    AdmCustomFile* findChildByName(const std::string& name) const;

    // Whether the folder holds any entry on disk (false when it cannot be listed).
    bool hasEntriesOnDisk() const;
    // Fills the folder from disk: every entry, hidden ones included. `counter` (may be null) counts
    // the files listed. A directory link is entered only when it leads to a folder not yet on the
    // walk. False when the folder cannot be listed.
    bool loadFromDisk(std::uint64_t* counter = nullptr);
    bool loadFromDisk(std::uint64_t* counter, FolderIdentities& entered);
    // The subfolder of that name, created (and listed from disk) when new; nullptr when a file
    // holds the name or the name is no single component.
    AdmFolder* addSubfolder(const std::string& name, std::uint64_t* counter = nullptr);
    AdmFolder* addSubfolder(const std::string& name, std::uint64_t* counter, FolderIdentities& entered);
    // The file of that name, created when new; nullptr when a folder holds the name or the name is
    // no single component. With parseSoon a new file's model is queued for the project's
    // background parse.
    AdmFile* addFile(const std::string& name, bool parseSoon = false);
    // An entry that appeared on disk (the folder watcher's report): a subfolder (listed) or a file,
    // queued for the background parse. The project tree learns of the new item. nullptr when the
    // entry is no longer there.
    AdmCustomFile* addDiskEntry(const std::string& name);
    // Deletes the child; false when it is not a child of this folder.
    bool removeChild(const AdmCustomFile& child);
    // Empties the folder.
    void clearChildren();
    // The child was renamed: it moves to its new place in the order and the tree follows.
    void refreshRenamedChild(AdmCustomFile& child);

    // The paths of every .java file below the folder, in child order, depth first.
    std::vector<std::string> collectJavaSources() const;
    // Visits the source files below the folder in child order (see WalkMode); `text` is the output
    // folder of the class check. False as soon as a step answers false.
    bool walkFiles(int mode, const std::string& text, bool throughEditor, bool onlyIfOutdated);
    // Re-parses the outdated files directly in the folder (not below it), an open document from
    // its editor's text, until the project's stop is requested. False when an editor's re-parse
    // failed (the others are still parsed).
    bool parseJavaFiles();
    // Starts a background parse of the outdated source files below a source or web folder (on the
    // project's parse workers); false when the folder is of another kind, the project is stopping
    // or no thread could start. UI thread.
    bool startParseThread();
    // Queues every source file below the folder for the project's background parse, whose one
    // worker takes them (see ProjectParseThreads::queue). UI thread.
    void queueParse();
    // Compiles every Java file below the folder in one javac run in the build pane; true when javac
    // was started.
    bool compile(ProjectServices& services);

protected:
    // Packages below a renamed source folder move to the new name.
    void pathChanged(const std::string& oldPath) override;

private:
    // Where a child of that name and sort goes: the index of the first child ordered after it.
    std::size_t insertIndex(const std::string& name, bool isFolder) const;
    std::size_t folderCount() const;
    int childKindForFolder() const;
    int childKindForFile() const;
    void notifyInserted(std::size_t index);

    std::vector<std::unique_ptr<AdmCustomFile>> children_;
    int kind_;
    bool expanded_ = false;
};

} // namespace talvor
