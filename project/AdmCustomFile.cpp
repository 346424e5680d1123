/*
 * Works out where an item lies by climbing its parents, and renames it on disk. Below another file
 * item the path is put together from the parent's path on each call, so a renamed folder shows in
 * the paths of its contents; an item with no such parent relies on its stored path. A rename
 * checks the new path, moves the file, and only then changes the model.
 */
#include "project/AdmCustomFile.h"

#include "core/PathUtils.h"
#include "project/AdmFolder.h"
#include "project/AdmProject.h"
#include "project/AdmSource.h"
#include "project/ItemObserver.h"
#include "project/ModelPaths.h"
#include "project/ProjectServices.h"

namespace talvor {

AdmFolder* AdmCustomFile::getParentFolder() const {
    return dynamic_cast<AdmFolder*>(parent_);
}

std::string AdmCustomFile::getPath() const {
    if (const auto* folder = dynamic_cast<const AdmCustomFile*>(parent_))
        return folder->getPath() + "/" + fileName_;
    return path_.empty() ? fileName_ : path_;
}

AdmSource* AdmCustomFile::getSourceRoot() const {
    const auto* parent = dynamic_cast<const AdmCustomFile*>(parent_);
    return parent != nullptr ? parent->getSourceRoot() : nullptr;
}

// The folders between the source root and the item, the item itself counted only if it is a
// folder: folder a/b below a source root and a file in it both give a/b.
std::string AdmCustomFile::getRelativeFolderPath() const {
    if (dynamic_cast<const AdmSource*>(this) != nullptr)
        return {};
    const auto* parent = dynamic_cast<const AdmCustomFile*>(parent_);
    const std::string above = parent != nullptr ? parent->getRelativeFolderPath() : std::string();
    if (dynamic_cast<const AdmFolder*>(this) == nullptr)
        return above;
    return above.empty() ? fileName_ : above + "/" + fileName_;
}

bool AdmCustomFile::renameOnDisk(const std::string& newPath, std::string* error) {
    // Taken before the move, since pathChanged needs the old path after renameTo has changed the
    // item.
    const std::string oldPath = getPath();
    if (newPath == oldPath)
        return true;
    // Only the last component may change: a rename never moves an item to another folder.
    const std::string newName = newPath.substr(getDirectoryPart(newPath).size());
    if (getDirectoryPart(newPath) != getDirectoryPart(oldPath) || newName.empty() || newName == "." ||
        newName == "..") {
        if (error != nullptr)
            *error = newPath + ": a new name is one name in the same folder";
        return false;
    }
    if (!moveWithoutReplacing(oldPath, newPath, error))
        return false;
    renameTo(newPath);
    pathChanged(oldPath);
    return true;
}

void AdmCustomFile::renameTo(const std::string& newPath) {
    setFullPath(newPath);
    auto* folder = getParentFolder();
    if (folder == nullptr) {
        setFileName(fileName_);
        return;
    }
    folder->refreshRenamedChild(*this);
}

} // namespace talvor
