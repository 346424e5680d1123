/*
 * Keeps a tree of folder and file items in line with the disk and runs parsing, class checks,
 * package registration and compiles over it. Listing a folder adds each entry through addSubfolder
 * or addFile, which place it, tell the observer and, for a folder, list it in turn. The binary
 * searches rely on children_ holding folders first and each group sorted by nameBefore, so every
 * insertion or rename has to keep that order. Changes to the package index and clearing of source
 * models happen under the global symbols write mutex.
 */
#include "project/model/AdmFolder.h"

#include "classpath/PackageInfo.h"
#include "classpath/PackageManager.h"
#include "core/KillThreadException.h"
#include "core/PathUtils.h"
#include "core/ResourceStrings.h"
#include "core/ThreadStopSync.h"
#include "platform/SingleLock.h"
#include "project/build/JavacCommand.h"
#include "project/build/ToolRunner.h"
#include "project/model/AdmCompiler.h"
#include "project/model/AdmFile.h"
#include "project/model/AdmOutput.h"
#include "project/model/AdmProject.h"
#include "project/model/AdmSource.h"
#include "project/model/AdmWeb.h"
#include "project/model/ItemObserver.h"
#include "project/model/ProjectParseThreads.h"
#include "project/model/ProjectServices.h"
#include "project/model/UserPrompter.h"
#include "project/output/OutputSink.h"
#include "resources/StringTable.h"
#include "symbols/SourceFileInfo.h"
#include "symbols/SymbolsLockState.h"

#include <algorithm>
#include <dirent.h>
#include <filesystem>
#include <sys/stat.h>

namespace talvor {

namespace {

// Folds only the ASCII letters, so the order does not depend on the locale; other bytes compare as
// unsigned values. "Foo" against "foobar" gives -1, as the shorter name comes first when the
// common part is equal.
int compareIgnoringCase(const std::string& a, const std::string& b) {
    const std::size_t length = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < length; ++i) {
        const auto x = static_cast<unsigned char>(a[i]);
        const auto y = static_cast<unsigned char>(b[i]);
        const int lx = (x >= 'A' && x <= 'Z') ? x + ('a' - 'A') : x;
        const int ly = (y >= 'A' && y <= 'Z') ? y + ('a' - 'A') : y;
        if (lx != ly)
            return lx < ly ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// The order of children within their group: names without regard to case, then by their bytes.
bool nameBefore(const std::string& a, const std::string& b) {
    const int order = compareIgnoringCase(a, b);
    // Without the byte comparison "A.java" and "a.java" would be equivalent, and the lower_bound
    // in findChildByName could stop at the one that was not asked for.
    return order != 0 ? order < 0 : a < b;
}

// Names are joined to a folder path with '/', so one with a slash or a dot name would lead out of
// the folder, and an embedded null byte would cut the path short at c_str().
bool isSingleName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

bool isFolderItem(const AdmCustomFile& item) {
    return dynamic_cast<const AdmFolder*>(&item) != nullptr;
}

// Whether the entry is a folder, following a link; the entry's type answers without a stat when
// the file system gives it.
bool isFolderEntry(const std::string& folder, const dirent& entry) {
    if (entry.d_type == DT_DIR)
        return true;
    if (entry.d_type != DT_LNK && entry.d_type != DT_UNKNOWN)
        return false;
    struct stat info {};
    const std::string path = folder + "/" + entry.d_name;
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode); // a dangling link is listed as a file
}

} // namespace

AdmFolder::AdmFolder(AdmProject* project, AdmBase* parent, int kind)
    : AdmCustomFile(project, parent), kind_(kind) {}

AdmFolder::~AdmFolder() = default;

// Climbs until a folder has no parent folder or an override answers. Below a parent that answers
// empty the package is the bare file name, so "org" holding "util" gives "org" and then
// "org.util".
std::string AdmFolder::getPackageName() const {
    const AdmFolder* parent = getParentFolder();
    if (parent == nullptr)
        return {};
    const std::string above = parent->getPackageName();
    return above.empty() ? getFileName() : above + "." + getFileName();
}

antlr_improved::RefCount<PackageInfo> AdmFolder::getPackageInfo() const {
    AdmSource* root = getSourceRoot();
    AdmProject* project = getProject();
    if (root == nullptr || project == nullptr || root == this)
        return {};
    platform::SingleLock writing(SymbolsLockState::global().writeMutex, true);
    if (!writing.isLocked())
        return {};
    // The index is keyed by the source root's path and the package name, not by this folder's own
    // path. The source folder and project text are filled only while sourceFolder is null, so a
    // later call leaves what an earlier one recorded.
    auto package =
        project->getPackageManager().addPackageDirectory(String(root->getPath()), String(getPackageName()));
    // Packages known only from source answer their folder through these.
    if (package && package->sourceFolder.isNull()) {
        package->sourceFolder = String(getPath());
        package->sourceProjectText = String(project->getName());
    }
    return package;
}

std::size_t AdmFolder::folderCount() const {
    // A binary search, correct only while no file stands before a folder in children_.
    const auto end = std::partition_point(children_.begin(), children_.end(),
                                          [](const auto& child) { return isFolderItem(*child); });
    return static_cast<std::size_t>(end - children_.begin());
}

std::size_t AdmFolder::insertIndex(const std::string& name, bool isFolder) const {
    const std::size_t folders = folderCount();
    const auto first = children_.begin() + (isFolder ? 0 : static_cast<std::ptrdiff_t>(folders));
    const auto last = isFolder ? children_.begin() + static_cast<std::ptrdiff_t>(folders) : children_.end();
    // Searches only within the item's own group. With docs, lib, A.java, c.java the file b.java is
    // searched from 2 to 4 and lands at 3, while the folder img is searched from 0 to 2 and lands
    // at 1.
    const auto at = std::upper_bound(first, last, name, [](const std::string& key, const auto& child) {
        return nameBefore(key, child->getFileName());
    });
    return static_cast<std::size_t>(at - children_.begin());
}

AdmCustomFile* AdmFolder::findChildByName(const std::string& name) const {
    const std::size_t folders = folderCount();
    // Each group is sorted by itself, so one search over the whole list would go wrong; folders
    // are tried first. The final equality test makes the match exact, case included.
    const auto search = [&name](auto first, auto last) -> AdmCustomFile* {
        const auto at = std::lower_bound(first, last, name, [](const auto& child, const std::string& key) {
            return nameBefore(child->getFileName(), key);
        });
        return at != last && (*at)->getFileName() == name ? at->get() : nullptr;
    };
    const auto middle = children_.begin() + static_cast<std::ptrdiff_t>(folders);
    if (AdmCustomFile* folder = search(children_.begin(), middle))
        return folder;
    return search(middle, children_.end());
}

AdmCustomFile* AdmFolder::findChild(const std::string& path) const {
    const std::string own = getPath();
    if (path == own)
        return const_cast<AdmFolder*>(this);
    // The character after the own path must be a slash, so the folder "/w/src" does not claim
    // "/w/src2/A.java". A path with nothing after that slash is turned down too.
    if (path.size() <= own.size() + 1 || path.compare(0, own.size(), own) != 0 || path[own.size()] != '/')
        return nullptr;
    const std::size_t start = own.size() + 1;
    const std::size_t slash = path.find('/', start);
    // Only the next component is looked up and the full path is handed down. From "/w/src", the
    // path "/w/src/com/A.java" has start 7 and slash 10, which gives "com"; that folder then looks
    // for "A.java".
    AdmCustomFile* child =
        findChildByName(path.substr(start, slash == std::string::npos ? slash : slash - start));
    if (child == nullptr || slash == std::string::npos)
        return child;
    const auto* folder = dynamic_cast<const AdmFolder*>(child);
    return folder != nullptr ? folder->findChild(path) : nullptr;
}

bool AdmFolder::hasEntriesOnDisk() const {
    DIR* folder = ::opendir(getPath().c_str());
    if (folder == nullptr)
        return false;
    bool found = false;
    while (const dirent* entry = ::readdir(folder)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") {
            found = true;
            break;
        }
    }
    ::closedir(folder);
    return found;
}

bool AdmFolder::loadFromDisk(std::uint64_t* counter) {
    // Each outer call starts with an empty set, so the guard against link cycles covers one walk
    // and a later reload can enter the same folders again.
    FolderIdentities entered;
    return loadFromDisk(counter, entered);
}

// Only adds items: children whose entry has gone from the disk stay until removeChild or
// clearChildren takes them out.
bool AdmFolder::loadFromDisk(std::uint64_t* counter, FolderIdentities& entered) {
    const std::string path = getPath();
    // An item without a path has nothing to list, which counts as success.
    if (path.empty())
        return true;
    // stat follows links, so a link yields the identity of its target. Identities stay in the set
    // for the whole walk: of two links to one folder, only the first reached is filled and the
    // other stays an empty item.
    struct stat own {};
    if (::stat(path.c_str(), &own) != 0)
        return false;
    // A folder already on the walk (reached again through a link) is not listed twice.
    if (!entered.insert({static_cast<std::uint64_t>(own.st_dev), static_cast<std::uint64_t>(own.st_ino)})
             .second)
        return true;
    DIR* folder = ::opendir(path.c_str());
    if (folder == nullptr)
        return false;
    // Entries are collected and the directory closed before any subfolder is entered, so a deep
    // tree does not hold one open handle per level.
    std::vector<std::pair<std::string, bool>> entries;
    while (const dirent* entry = ::readdir(folder)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        entries.emplace_back(name, isFolderEntry(path, *entry));
    }
    ::closedir(folder);
    // Sorted first, so each insertion lands at the end of its group.
    std::sort(entries.begin(), entries.end(),
              [](const auto& a, const auto& b) { return nameBefore(a.first, b.first); });
    for (const auto& [name, isFolder] : entries) {
        if (isFolder) {
            // The result is not checked: a subfolder that cannot be listed stays in the tree as an
            // empty item and the load still succeeds. Files below it are counted by the nested
            // walk.
            addSubfolder(name, counter, entered);
        } else if (addFile(name) != nullptr && counter != nullptr) {
            ++*counter;
        }
    }
    return true;
}

int AdmFolder::childKindForFolder() const {
    // The output folder and the web root share kind 0, so their class tells them apart; further
    // down the kind is handed from parent to child.
    if (dynamic_cast<const AdmOutput*>(this) != nullptr || kind_ == kOutputSubfolder)
        return kOutputSubfolder;
    if (dynamic_cast<const AdmWeb*>(this) != nullptr || kind_ == kWebSubfolder)
        return kWebSubfolder;
    return kSourceFolder;
}

int AdmFolder::childKindForFile() const {
    switch (childKindForFolder()) {
    case kOutputSubfolder:
        return AdmFile::kOutputFile;
    case kWebSubfolder:
        return AdmFile::kWebFile;
    default:
        return AdmFile::kSourceFile;
    }
}

// Must run after the insertion, since the index names the new child and the one before it is
// passed as the place to insert behind (null at the front).
void AdmFolder::notifyInserted(std::size_t index) {
    AdmProject* project = getProject();
    ItemObserver* observer = project != nullptr ? project->services().observer : nullptr;
    if (observer == nullptr)
        return;
    if (observer->isExpanded(*this))
        observer->inserted(*this, *children_[index], index == 0 ? nullptr : children_[index - 1].get());
    else if (children_.size() == 1)
        // A folder listed empty gets its button with its first entry, or what arrives stays unseen.
        observer->gotFirstChild(*this);
}

AdmFolder* AdmFolder::addSubfolder(const std::string& name, std::uint64_t* counter) {
    FolderIdentities entered;
    return addSubfolder(name, counter, entered);
}

AdmFolder* AdmFolder::addSubfolder(const std::string& name, std::uint64_t* counter,
                                   FolderIdentities& entered) {
    if (!isSingleName(name))
        return nullptr;
    // A folder already listed is returned as it stands, without reading the disk again; a file
    // holding the name makes the cast answer null.
    if (AdmCustomFile* existing = findChildByName(name))
        return dynamic_cast<AdmFolder*>(existing);
    auto folder = std::make_unique<AdmFolder>(getProject(), this, childKindForFolder());
    folder->setFileName(name);
    folder->setName(name);
    // The reference stays valid after the move, because only ownership passes to children_ while
    // the object stays where it is.
    AdmFolder& added = *folder;
    const std::size_t index = insertIndex(name, true);
    children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(index), std::move(folder));
    if (added.getKind() != kOutputSubfolder)
        added.getPackageInfo();
    // Listed before it is reported, so its contents are in place when the observer hears of the
    // new folder. The load changes only the new folder's children, so index still holds
    // afterwards.
    added.loadFromDisk(counter, entered);
    notifyInserted(index);
    return &added;
}

AdmFile* AdmFolder::addFile(const std::string& name, bool parseSoon) {
    if (!isSingleName(name))
        return nullptr;
    // A file already in the list is returned here, so parseSoon has no effect on it.
    if (AdmCustomFile* existing = findChildByName(name))
        return dynamic_cast<AdmFile*>(existing);
    auto file = std::make_unique<AdmFile>(getProject(), this, childKindForFile());
    AdmFile& added = *file;
    const std::size_t index = insertIndex(name, false);
    children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(index), std::move(file));
    // insertIndex worked from the parameter, so the item gets its name only now; this has to come
    // before the notification and the queueing, which hand out the item itself.
    added.setFileName(name);
    notifyInserted(index);
    if (parseSoon)
        added.queueParse();
    return &added;
}

AdmCustomFile* AdmFolder::addDiskEntry(const std::string& name) {
    if (!isSingleName(name))
        return nullptr;
    const std::string path = getPath() + "/" + name;
    struct stat info {};
    // Follows links like the listing does, so a link to a folder becomes a subfolder here too.
    if (::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
        AdmFolder* added = addSubfolder(name);
        // What came with the folder is parsed in the background, not on the UI thread.
        if (added != nullptr)
            added->queueParse();
        return added;
    }
    // Gone again (renamed or deleted before its report was handled): guessing a file would give a
    // folder a file's item. Its own report of the rename or removal follows.
    if (::lstat(path.c_str(), &info) != 0)
        return nullptr;
    // A dangling link passes the lstat test and ends up here, listed as a file just as
    // loadFromDisk lists it.
    return addFile(name, true);
}

void AdmFolder::queueParse() {
    for (const auto& child : children_) {
        if (auto* folder = dynamic_cast<AdmFolder*>(child.get()))
            folder->queueParse();
        else if (auto* file = dynamic_cast<AdmFile*>(child.get()))
            file->queueParse();
    }
}

bool AdmFolder::startParseThread() {
    AdmProject* project = getProject();
    if ((kind_ != kSourceFolder && kind_ != kWebSubfolder) || project == nullptr)
        return false;
    // The snapshot is an argument, so it is finished on the calling thread before start runs.
    return project->getParseThreads().start(
        ProjectParseThreads::snapshot({this}, project->services().documents));
}

bool AdmFolder::removeChild(const AdmCustomFile& child) {
    const auto at = std::find_if(children_.begin(), children_.end(),
                                 [&child](const auto& held) { return held.get() == &child; });
    if (at == children_.end())
        return false;
    AdmProject* project = getProject();
    // The observer is told while the child still exists; after the erase the reference passed in
    // is dangling.
    if (ItemObserver* observer = project != nullptr ? project->services().observer : nullptr)
        observer->removed(child);
    children_.erase(at);
    return true;
}

void AdmFolder::clearChildren() {
    // Unlike removeChild this tells the observer nothing, so a caller with a view on these items
    // has to update it.
    children_.clear();
}

void AdmFolder::refreshRenamedChild(AdmCustomFile& child) {
    // Searched by address, because the child already carries its new name and may stand out of
    // order, which a binary search cannot cope with.
    const auto at = std::find_if(children_.begin(), children_.end(),
                                 [&child](const auto& held) { return held.get() == &child; });
    if (at == children_.end())
        return;
    std::unique_ptr<AdmCustomFile> held = std::move(*at);
    // Taken out before insertIndex runs, as that needs a sorted list. If a.java becomes z.java
    // beside b.java and c.java, the remaining two are in order and the item goes to index 2. It
    // stays alive in held meanwhile, so child remains usable for the observer.
    children_.erase(at);
    held->setFileName(held->getFileName());
    const std::size_t index = insertIndex(held->getFileName(), isFolderItem(*held));
    children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(index), std::move(held));
    AdmProject* project = getProject();
    if (ItemObserver* observer = project != nullptr ? project->services().observer : nullptr) {
        observer->renamed(child);
        observer->childrenReordered(*this);
    }
}

void AdmFolder::pathChanged(const std::string& oldPath) {
    // Models below are moved to the new path for every kind of folder; the package part after it
    // concerns only folders below a source root.
    walkFiles(kWalkRebind, std::string(), false, false);
    AdmSource* root = getSourceRoot();
    AdmProject* project = getProject();
    if (root == nullptr || root == this || project == nullptr || kind_ != kSourceFolder)
        return;
    const AdmFolder* parent = getParentFolder();
    const std::string above = parent != nullptr ? parent->getPackageName() : std::string();
    const std::string oldName = oldPath.substr(getDirectoryPart(oldPath).size());
    const std::string oldPackage = above.empty() ? oldName : above + "." + oldName;
    // Relies on the item already carrying its new name, while the old package is rebuilt from
    // oldPath. Under "org", renaming a to b gives "org.a" and "org.b".
    const std::string newPackage = getPackageName();
    PackageManager& manager = project->getPackageManager();
    const String rootPath(root->getPath());
    // One lock spans the search, the removals and the additions, so no other holder of this mutex
    // finds the old packages gone and the new ones not yet there.
    platform::SingleLock writing(SymbolsLockState::global().writeMutex, true);
    if (!writing.isLocked())
        return;
    // Whole name parts only: renaming a to b moves a, a.x and a.x.y, never ab.
    std::vector<std::pair<PackageManager::PackageRef, std::string>> moved;
    // Matches are gathered first and changed afterwards, because removeLocation is handed the same
    // collection this loop reads.
    for (const auto& symbol : manager.getPackages().symbols()) {
        auto* package = dynamic_cast<PackageInfo*>(symbol.get());
        if (package == nullptr)
            continue;
        const std::string name = package->name.toStdString();
        // With "org.a" as the old package, "org.a.x" has a dot at position 5 and becomes "org.b"
        // plus ".x"; "org.ab" has a letter there and is left alone.
        if (name == oldPackage ||
            (name.size() > oldPackage.size() && name.compare(0, oldPackage.size(), oldPackage) == 0 &&
             name[oldPackage.size()] == '.'))
            moved.emplace_back(PackageManager::PackageRef(package),
                               newPackage + name.substr(oldPackage.size()));
    }
    // The location is the source root's path, the same key getPackageInfo registers with, so only
    // this root's share of a package is moved.
    for (auto& [package, newName] : moved) {
        package->removeLocation(manager.getPackages(), rootPath);
    }
    for (auto& [package, newName] : moved)
        manager.addPackageDirectory(rootPath, String(newName));
}

std::vector<std::string> AdmFolder::collectJavaSources() const {
    std::vector<std::string> sources;
    for (const auto& child : children_) {
        // Folders stand first in children_, so sources from subfolders come before the folder's
        // own.
        if (const auto* folder = dynamic_cast<const AdmFolder*>(child.get())) {
            const std::vector<std::string> below = folder->collectJavaSources();
            sources.insert(sources.end(), below.begin(), below.end());
        } else if (isSameExtension(getFileExtension(child->getFileName()), ".java")) {
            sources.push_back(child->getPath());
        }
    }
    return sources;
}

bool AdmFolder::walkFiles(int mode, const std::string& text, bool throughEditor, bool onlyIfOutdated) {
    AdmProject* project = getProject();
    const auto stopRequested = [project] {
        return project != nullptr && project->getStopSync().stopRequested();
    };
    for (std::size_t i = 0; i < children_.size(); ++i) {
        AdmCustomFile& child = *children_[i];
        if (auto* folder = dynamic_cast<AdmFolder*>(&child)) {
            // Marks only the folders below the one the walk started at, not that one itself.
            // getPackageInfo takes and releases the write mutex on its own before it is taken
            // again here, and it registers a package that was not yet in the index.
            if (mode == kWalkUnloadPackages) {
                if (auto package = folder->getPackageInfo()) {
                    platform::SingleLock writing(SymbolsLockState::global().writeMutex, true);
                    package->markUnloaded();
                }
                folder->walkFiles(mode, std::string(), throughEditor, onlyIfOutdated);
                continue;
            }
            // A false passes up through every level and ends the whole walk, not just this folder.
            if (!folder->walkFiles(mode, text, throughEditor, onlyIfOutdated))
                return false;
            continue;
        }
        auto* file = dynamic_cast<AdmFile*>(&child);
        if (file == nullptr || !isEditorSourceExtension(getFileExtension(file->getFileName())))
            continue;
        switch (mode) {
        case kWalkParse:
            if (!file->reparseIfModified(throughEditor, onlyIfOutdated))
                return false;
            // Checked after each file. A stop is thrown rather than returned, so it unwinds all
            // levels at once and cannot be mistaken for a failed parse; whoever starts a parse
            // walk has to catch it.
            if (stopRequested())
                throw KillThreadException();
            break;
        case kWalkClear:
            if (const auto& model = file->getSourceModel()) {
                // Held for one model at a time, so other threads can get the mutex between files.
                platform::SingleLock writing(SymbolsLockState::global().writeMutex, true);
                model->clear(false);
            }
            break;
        case kWalkClassCheck:
            // Here false is the answer, not an error: one file with outdated classes settles the
            // question and the rest need no look.
            if (!file->areClassFilesCurrent(text))
                return false;
            break;
        case kWalkRebind:
            // No stop check: this runs on the UI thread (also while a release pumps its events), and
            // a walk cut short would leave the later models on the old path.
            file->rebindModelPath();
            break;
        default:
            break;
        }
    }
    return true;
}

bool AdmFolder::parseJavaFiles() {
    AdmProject* project = getProject();
    bool result = true;
    for (const std::unique_ptr<AdmCustomFile>& child : children_) {
        // A stop ends the loop without an exception and returns the result so far, so true does
        // not prove that every file was looked at.
        if (project != nullptr && project->getStopSync().stopRequested())
            break;
        // Unlike walkFiles there is no filter by extension here: each file item is handed to
        // reparseIfModified, and a failure is remembered without ending the loop.
        if (auto* file = dynamic_cast<AdmFile*>(child.get());
            file != nullptr && !file->reparseIfModified(true, true))
            result = false;
    }
    return result;
}

// All checks that can refuse the compile come before the build pane is shown, so a refused one
// leaves the pane as it was.
bool AdmFolder::compile(ProjectServices& services) {
    AdmSource* root = getSourceRoot();
    AdmProject* project = root != nullptr ? root->getProject() : nullptr;
    if (project == nullptr)
        return false; // only folders below a source root offer a compile
    const AdmCompiler* jdk = project->getCompiler();
    if (jdk == nullptr) {
        services.prompter.inform(loadResourceString(resources::IDS_NO_COMPILER_ASSIGNED), PromptIcon::Error);
        return false;
    }
    if (!JavacCommand::compilerFound(*jdk, services))
        return false;
    const std::vector<std::string> sources = collectJavaSources();
    if (sources.empty()) {
        services.prompter.inform(loadResourceString(resources::IDS_NO_SOURCE_IN_FOLDER), PromptIcon::Error);
        return false;
    }
    // The pane is optional; without an output sink the compile still starts.
    if (services.output != nullptr)
        services.output->show(OutputPane::Build);
    return JavacCommand::start(
        *project, *jdk, sources,
        ">" + loadResourceString(resources::IDS_START_COMPILING) + " " + getPath() + " ...\n", services);
}

} // namespace talvor
