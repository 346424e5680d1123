/*
 * Gives file and folder items their paths and carries out renames and deletions on disk. A path is
 * built on demand by climbing the parents, so renaming a folder changes the path of the items
 * below it without touching them. A rename changes the disk first, then the item, then lets the
 * subclass follow through pathChanged. A deletion passes the project's guards, tries the trash,
 * and falls back to permanent removal only after the user agrees; the model itself is left to the
 * caller.
 */
#include "project/model/AdmCustomFile.h"

#include "core/PathUtils.h"
#include "core/ResourceStrings.h"
#include "platform/FreedesktopTrash.h"
#include "platform/SafeFileWrite.h"
#include "project/model/AdmFolder.h"
#include "project/model/AdmProject.h"
#include "project/model/AdmSource.h"
#include "project/model/DesktopIntegration.h"
#include "project/model/ItemObserver.h"
#include "project/model/ModelPaths.h"
#include "project/model/ProjectServices.h"
#include "project/model/UserPrompter.h"
#include "project/workspace/FolderWatcher.h"
#include "resources/StringTable.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace talvor {

namespace {

// The path with every link of its folders resolved; the entry itself stays as it is (a link is
// judged where it lies, not where it points). Empty when the folder is gone.
std::string realFolderPath(const std::string& path) {
    // The directory part keeps its trailing slash, so what follows it is the bare entry name. With
    // /w/link pointing to /d, "/w/link/a" gives "/d/a", even when a is a link itself. A bare name
    // is looked up in the current directory.
    std::string folder = getDirectoryPart(path);
    char* real = ::realpath(folder.empty() ? "." : folder.c_str(), nullptr);
    if (real == nullptr)
        return {};
    std::string resolved = real;
    std::free(real);
    const std::string name = path.substr(folder.size());
    return resolved == "/" ? "/" + name : resolved + "/" + name;
}

// Unlike realFolderPath this also resolves the last component, which suits the project folder: its
// true location is what counts.
std::string realPathOf(const std::string& path) {
    char* real = ::realpath(path.c_str(), nullptr);
    if (real == nullptr)
        return {};
    std::string resolved = real;
    std::free(real);
    return resolved;
}

} // namespace

AdmFolder* AdmCustomFile::getParentFolder() const {
    return dynamic_cast<AdmFolder*>(parent_);
}

// Below a folder only fileName_ matters and path_ is ignored, so a stale path_ in a child does no
// harm after its folder was renamed.
std::string AdmCustomFile::getPath() const {
    if (const auto* folder = dynamic_cast<const AdmCustomFile*>(parent_))
        return folder->getPath() + "/" + fileName_;
    return path_.empty() ? fileName_ : path_;
}

// Climbs until an override in the parent chain answers; a chain that ends without one gives
// nullptr.
AdmSource* AdmCustomFile::getSourceRoot() const {
    const auto* parent = dynamic_cast<const AdmCustomFile*>(parent_);
    return parent != nullptr ? parent->getSourceRoot() : nullptr;
}

// The recursion stops at the source root, which adds nothing. For root/a/x/F.java the folder a
// gives "a", x gives "a/x", and the file passes on "a/x" without its own name.
std::string AdmCustomFile::getRelativeFolderPath() const {
    if (dynamic_cast<const AdmSource*>(this) != nullptr)
        return {};
    const auto* parent = dynamic_cast<const AdmCustomFile*>(parent_);
    const std::string above = parent != nullptr ? parent->getRelativeFolderPath() : std::string();
    if (dynamic_cast<const AdmFolder*>(this) == nullptr)
        return above;
    return above.empty() ? fileName_ : above + "/" + fileName_;
}

// The old path must be taken before the disk and the item change, because getPath answers with the
// new one afterwards and pathChanged still needs the old. A failed move leaves the item untouched.
// A renamed folder then has its contents parsed again in the background.
bool AdmCustomFile::renameOnDisk(const std::string& newPath, std::string* error) {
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
    if (!platform::moveWithoutReplacing(oldPath, newPath, error))
        return false;
    renameTo(newPath);
    pathChanged(oldPath);
    if (auto* folder = dynamic_cast<AdmFolder*>(this))
        folder->startParseThread();
    return true;
}

// setFullPath cuts the extension off the display name. An item without a parent folder therefore
// goes through the virtual setFileName, where a file puts its full name back and updates its
// source model. Otherwise the parent folder refreshes its child.
void AdmCustomFile::renameTo(const std::string& newPath) {
    setFullPath(newPath);
    auto* folder = getParentFolder();
    if (folder == nullptr) {
        setFileName(fileName_);
        return;
    }
    folder->refreshRenamedChild(*this);
}

// Refusals and a declined question about an outside root return false without setting error, since
// the user has already seen a prompt. Only a failed trash or removal fills it.
bool AdmCustomFile::deleteFromDisk(ProjectServices& services, std::string* error) {
    const std::string path = getPath();
    AdmProject* project = getProject();
    const auto* self = dynamic_cast<const AdmFolder*>(this);
    // The output folder and the web root are the project's own; a source root may go (the caller
    // takes it off the project's list).
    if (self != nullptr && getParentFolder() == nullptr && project != nullptr &&
        dynamic_cast<const AdmSource*>(this) == nullptr) {
        services.prompter.inform(formatResourceString(resources::IDS_DELETE_PROJECT_FOLDER_REFUSED, {path}),
                                 PromptIcon::Error);
        return false;
    }
    // Items without a project skip the location checks and go straight to the trash.
    if (project != nullptr) {
        const std::string entry = realFolderPath(path);
        const std::string projectFolder = realPathOf(project->getProjectFolder());
        // Never the project folder or a folder that holds it.
        if (entry.empty() || (!projectFolder.empty() && isPathWithin(projectFolder, entry))) {
            services.prompter.inform(
                formatResourceString(resources::IDS_DELETE_PROJECT_FOLDER_REFUSED, {path}),
                PromptIcon::Error);
            return false;
        }
        // A project folder that cannot be resolved counts as not containing the entry, so the user
        // is asked. The answer is kept per topmost folder: with the project in /w/p and a root
        // /lib/src, deleting /lib/src/a/B.java asks about /lib/src, and a Yes also covers later
        // deletions there.
        if (projectFolder.empty() || !isPathWithin(entry, projectFolder)) {
            const AdmCustomFile* root = this;
            while (root->getParentFolder() != nullptr)
                root = root->getParentFolder();
            const std::string rootPath = root->getPath();
            if (!project->isOutsideRootConfirmed(rootPath)) {
                if (services.prompter.ask(
                        formatResourceString(resources::IDS_DELETE_OUTSIDE_PROJECT, {rootPath}),
                        PromptButtons::YesNo, PromptIcon::Question) != PromptAnswer::Yes)
                    return false;
                project->confirmOutsideRoot(rootPath);
            }
        }
    }
    std::string trashError;
    // The desktop's own trash is preferred; without desktop integration the freedesktop
    // implementation stands in.
    const bool trashed = services.desktop != nullptr ? services.desktop->moveToTrash(path, &trashError)
                                                     : platform::FreedesktopTrash().trash(path, &trashError);
    if (trashed)
        return true;
    if (services.prompter.ask(formatResourceString(resources::IDS_DELETE_PERMANENTLY, {path, trashError}),
                              PromptButtons::YesNo, PromptIcon::Exclamation) != PromptAnswer::Yes) {
        if (error != nullptr)
            *error = trashError;
        return false;
    }
    // remove_all deletes a link, never what it points at.
    std::error_code failure;
    std::filesystem::remove_all(path, failure);
    if (failure && error != nullptr)
        *error = path + ": " + failure.message();
    // An entry that is already gone counts as deleted, because remove_all reports no error for a
    // missing path.
    return !failure;
}

void AdmCustomFile::watchPath() const {
    const std::string path = getPath();
    if (project_ != nullptr && project_->services().folderWatcher != nullptr && !path.empty())
        project_->services().folderWatcher->watch(path);
}

// The path is worked out at the time of the call, so unwatching has to come before a rename to
// name the same path that was watched.
void AdmCustomFile::unwatchPath() const {
    const std::string path = getPath();
    if (project_ != nullptr && project_->services().folderWatcher != nullptr && !path.empty())
        project_->services().folderWatcher->unwatch(path);
}

} // namespace talvor
