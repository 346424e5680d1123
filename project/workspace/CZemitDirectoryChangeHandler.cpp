/*
 * Keeps the item trees of the projects in step with what changed on disk. A change comes in
 * through handle or one of the onFile methods and reaches notify, which offers it to the source
 * roots, output and web root of each project; apply then picks the tree function for its kind. The
 * tree functions walk down by path and do nothing in a container that does not cover it, so the
 * same change can go to all of them. An overflow names no path, so the trees are compared with the
 * disk as a whole instead. For web projects the taglib registry is brought up to date after the
 * web root.
 */
#include "project/workspace/CZemitDirectoryChangeHandler.h"

#include "classpath/PackageManager.h"
#include "classpath/TaglibRegistry.h"
#include "core/PathUtils.h"
#include "project/model/AdmFile.h"
#include "project/model/AdmFolder.h"
#include "project/model/AdmJspProject.h"
#include "project/model/AdmOutput.h"
#include "project/model/AdmProject.h"
#include "project/model/AdmSource.h"

#include <filesystem>
#include <set>
#include <system_error>

namespace talvor {

namespace {

namespace fs = std::filesystem;
using Kind = platform::FolderChange::Kind;

// Whether `path` is `folder` itself or lies below it, by whole components.
bool isAtOrBelow(const std::string& path, const std::string& folder) {
    return path == folder ||
           (path.size() > folder.size() && path.starts_with(folder) && path[folder.size()] == '/');
}

// Strictly below: the folder itself and the folder with a bare trailing '/' do not count. The '/'
// test keeps siblings with a common prefix apart: for the folder "/p/src", "/p/src/A" is below,
// while "/p/src2/A" has '2' at index 6 and is not.
bool isBelow(const std::string& path, const std::string& folder) {
    return path.size() > folder.size() + 1 && path.starts_with(folder) && path[folder.size()] == '/';
}

// The pointers are collected first, so a caller may change the folder's children while it goes
// through them. They do not own the folders and dangle once a folder is removed.
std::vector<AdmFolder*> childFolders(const AdmFolder& folder) {
    std::vector<AdmFolder*> folders;
    for (const auto& child : folder.getChildren()) {
        if (auto* sub = dynamic_cast<AdmFolder*>(child.get()))
            folders.push_back(sub);
    }
    return folders;
}

} // namespace

// Goes down one level per round. The children are searched for the exact old path, and the sub
// folder that covers it is remembered for the next round. False when no item has that path; the
// container itself is never matched.
bool renameProjectItemByPath(AdmFolder& container, const std::string& oldPath, const std::string& newPath) {
    for (AdmFolder* folder = &container;;) {
        AdmFolder* next = nullptr;
        for (const auto& child : folder->getChildren()) {
            if (child->getPath() == oldPath) {
                // Taken before the rename: it re-sorts the children, so this slot may then hold a
                // sibling.
                AdmCustomFile* renamed = child.get();
                renamed->renameTo(newPath);
                // The models below follow to the new paths, or their parses would read the old ones.
                if (auto* renamedFolder = dynamic_cast<AdmFolder*>(renamed))
                    renamedFolder->walkFiles(AdmFolder::kWalkRebind, std::string(), false, false);
                else if (auto* renamedFile = dynamic_cast<AdmFile*>(renamed))
                    renamedFile->rebindModelPath();
                // Must leave at once: the rename has re-sorted the children this loop iterates
                // over.
                return true;
            }
            auto* sub = dynamic_cast<AdmFolder*>(child.get());
            if (sub != nullptr && next == nullptr && isBelow(oldPath, sub->getPath()))
                next = sub;
        }
        if (next == nullptr)
            return false;
        folder = next;
    }
}

// Same descent as the rename. Returning straight from the removal also ends the loop over a list
// that has just lost an element.
bool removeProjectItemByPath(AdmFolder& container, const std::string& path) {
    std::error_code error;
    // The container's own removal event takes care of everything below it.
    if (!fs::is_directory(container.getPath(), error))
        return false;
    for (AdmFolder* folder = &container;;) {
        AdmFolder* next = nullptr;
        for (const auto& child : folder->getChildren()) {
            if (child->getPath() == path)
                return folder->removeChild(*child);
            auto* sub = dynamic_cast<AdmFolder*>(child.get());
            if (sub != nullptr && next == nullptr && isBelow(path, sub->getPath()))
                next = sub;
        }
        if (next == nullptr)
            return false;
        folder = next;
    }
}

// Adds the entry only under a parent that is already listed; missing folders in between are not
// created. For the container "/p/src" and the path "/p/src/a/B.java", the directory part
// "/p/src/a/" does not match "/p/src/", so the walk enters "/p/src/a", matches there and adds
// "B.java". Without an item for "/p/src/a" it ends with nothing added.
void addProjectItemForPath(AdmFolder& container, const std::string& path) {
    for (AdmFolder* folder = &container; folder != nullptr;) {
        const std::string folderPart = getDirectoryPart(path);
        if (folderPart == folder->getPath() + "/") {
            const std::string name = path.substr(folderPart.size());
            // Looked up first, so an entry reported twice does not get a second item.
            AdmCustomFile* existing = folder->findChildByName(name);
            if (existing == nullptr)
                folder->addDiskEntry(name);
            else if (auto* listed = dynamic_cast<AdmFolder*>(existing))
                // Listed with its parent before its own watch was in place: what was made in it
                // meanwhile raised no report, so it is listed again now that the watch is there.
                relistProjectItems(*listed);
            return;
        }
        if (!isBelow(path, folder->getPath()))
            return;
        AdmFolder* next = nullptr;
        for (AdmFolder* sub : childFolders(*folder)) {
            if (isBelow(path, sub->getPath())) {
                next = sub;
                break;
            }
        }
        folder = next;
    }
}

bool refreshProjectItemByPath(AdmFolder& container, const std::string& path) {
    AdmCustomFile* item = container.findChild(path);
    // Written after its addition was handled (a copy still landing, a change made elsewhere): its
    // model is parsed again in the background, or it would keep what the file held then.
    if (auto* file = dynamic_cast<AdmFile*>(item))
        file->queueParse();
    // True for a folder as well, although only files are queued for a parse.
    return item != nullptr;
}

// Compares by name, level by level: items whose name is gone from the disk are removed, new names
// are added, and items found on both sides stay as they are.
void relistProjectItems(AdmFolder& container) {
    std::error_code error;
    std::set<std::string> onDisk;
    for (fs::directory_iterator it(container.getPath(), error), end; !error && it != end; it.increment(error))
        onDisk.insert(it->path().filename().string());
    // A folder that cannot be read, or only in part, keeps its items; going on with an incomplete
    // set of names would remove items that still exist.
    if (error)
        return;
    // Gathered first and removed afterwards, because removing a child changes the list being
    // iterated.
    std::vector<const AdmCustomFile*> gone;
    std::set<std::string> listed;
    for (const auto& child : container.getChildren()) {
        listed.insert(child->getFileName());
        if (onDisk.count(child->getFileName()) == 0)
            gone.push_back(child.get());
    }
    for (const AdmCustomFile* child : gone)
        container.removeChild(*child);
    for (const std::string& name : onDisk) {
        if (listed.count(name) == 0)
            container.addDiskEntry(name);
    }
    // Taken after the removals and additions, so no removed folder is visited and newly added ones
    // are compared too.
    for (AdmFolder* sub : childFolders(container))
        relistProjectItems(*sub);
}

CZemitDirectoryChangeHandler::CZemitDirectoryChangeHandler(Projects projects)
    : projects_(std::move(projects)) {}

// The second path stays empty here and in the two methods below: it is read only for a rename.
void CZemitDirectoryChangeHandler::onFileAdded(const std::string& path) {
    notify({Kind::Added, path, {}});
}
void CZemitDirectoryChangeHandler::onFileRemoved(const std::string& path) {
    notify({Kind::Removed, path, {}});
}
void CZemitDirectoryChangeHandler::onFileModified(const std::string& path) {
    notify({Kind::Modified, path, {}});
}
void CZemitDirectoryChangeHandler::onFileNameChanged(const std::string& oldPath, const std::string& newPath) {
    notify({Kind::Renamed, oldPath, newPath});
}

// What changed is unknown, so every root of every project is relisted. The taglibs are read again
// from web.xml and WEB-INF after the web root has been relisted.
void CZemitDirectoryChangeHandler::onOverflow() {
    if (!projects_)
        return;
    for (AdmProject* project : projects_()) {
        for (const auto& root : project->getSourceRoots())
            relistProjectItems(*root);
        relistProjectItems(project->getOutput());
        if (auto* web = dynamic_cast<AdmJspProject*>(project)) {
            relistProjectItems(web->getWebRoot());
            if (TaglibRegistry* taglibs = web->getPackageManager().getTaglibRegistry()) {
                taglibs->readWebXmlTaglibs();
                taglibs->scanWebInfTaglibs();
            }
        }
    }
}

// An overflow has to be turned aside here, since notify and apply do nothing for that kind.
void CZemitDirectoryChangeHandler::handle(const platform::FolderChange& change) {
    if (change.kind == Kind::Overflow)
        onOverflow();
    else
        notify(change);
}

// Takes the first child anew each round because every removal changes the list. The container
// itself stays, so it can be filled again when its folder comes back.
void clearProjectItems(AdmFolder& container) {
    while (!container.getChildren().empty())
        container.removeChild(*container.getChildren().front());
}

void CZemitDirectoryChangeHandler::apply(AdmFolder& container, const platform::FolderChange& change) {
    // The container itself went, or came (again): its items follow the disk as a whole.
    const std::string& root = container.getPath();
    // With the root "/p/out", a removal of "/p/out" empties the container and a later addition of
    // "/p/out" lists it again. The tree functions could do neither, as they match only what lies
    // below the container.
    if (!root.empty()) {
        if ((change.kind == Kind::Removed || change.kind == Kind::Renamed) && change.path == root) {
            clearProjectItems(container);
            return;
        }
        if ((change.kind == Kind::Added && change.path == root) ||
            (change.kind == Kind::Renamed && change.newPath == root)) {
            relistProjectItems(container);
            return;
        }
    }
    switch (change.kind) {
    case Kind::Renamed:
        // A move into another folder is a removal here and an addition there: an item never keeps
        // a parent that no longer holds it.
        if (getDirectoryPart(change.path) == getDirectoryPart(change.newPath)) {
            // An entry renamed before its own addition was handled has no item to rename yet.
            if (!renameProjectItemByPath(container, change.path, change.newPath))
                addProjectItemForPath(container, change.newPath);
        } else {
            // Each half has no effect in a container that does not cover its path. A move from one
            // source root to another therefore removes the item when the first root is handled and
            // adds it when the other one is.
            removeProjectItemByPath(container, change.path);
            addProjectItemForPath(container, change.newPath);
        }
        break;
    case Kind::Removed:
        removeProjectItemByPath(container, change.path);
        break;
    case Kind::Added:
        addProjectItemForPath(container, change.path);
        break;
    case Kind::Modified:
        refreshProjectItemByPath(container, change.path);
        break;
    case Kind::Overflow:
        break;
    }
}

void CZemitDirectoryChangeHandler::notify(const platform::FolderChange& change) {
    if (!projects_)
        return;
    // Asked for once per change, so all three passes below work on the same projects.
    const std::vector<AdmProject*> projects = projects_();
    for (AdmProject* project : projects) {
        for (const auto& root : project->getSourceRoots())
            apply(*root, change);
    }
    for (AdmProject* project : projects)
        apply(project->getOutput(), change);
    for (AdmProject* project : projects) {
        auto* web = dynamic_cast<AdmJspProject*>(project);
        if (web == nullptr)
            continue;
        // Done before the registry is looked at, so the web root follows the disk even in a
        // project without one.
        apply(web->getWebRoot(), change);
        const std::string webInf = web->webRootPath() + "/WEB-INF";
        TaglibRegistry* taglibs = web->getPackageManager().getTaglibRegistry();
        if (taglibs == nullptr)
            continue;
        // WEB-INF itself counts too, so its own removal or rename also reaches the registry.
        const bool oldUnder = isAtOrBelow(change.path, webInf);
        switch (change.kind) {
        case Kind::Renamed:
            // Both ends are tested separately: a move out of WEB-INF only forgets, a move into it
            // only registers, and a rename inside it does both, the old path first.
            if (oldUnder)
                taglibs->forgetWebFile(change.path);
            // The new name supplies what the old one did.
            if (isAtOrBelow(change.newPath, webInf))
                taglibs->onWebFileChanged(change.newPath);
            break;
        case Kind::Removed:
            if (oldUnder)
                taglibs->forgetWebFile(change.path);
            break;
        case Kind::Added:
            if (oldUnder)
                taglibs->onWebFileChanged(change.path);
            break;
        case Kind::Modified:
            // Entries without an extension, as folders usually are, are passed over. For the
            // others the old entry is forgotten before the file is taken in again; the other way
            // round, the fresh entry would be the one dropped.
            if (oldUnder && !getFileExtension(change.path).empty()) {
                taglibs->forgetWebFile(change.path);
                taglibs->onWebFileChanged(change.path);
            }
            break;
        case Kind::Overflow:
            break;
        }
    }
}

} // namespace talvor
