/*
 * Keeps a project's roots, class-path entries, output folder and run profiles, and turns them into
 * its XML file, the lists of the package index and the Java command. Loading reads the sections
 * first and then has the root folders watched; watchedRoots_ records what is followed, so that
 * removing a root or moving the output folder can undo just that. Parsing hands a snapshot of the
 * root folders to background threads, which release() stops before the items and the index go.
 * Adding or moving a root or an entry changes only the list here; applySourcePaths and
 * applyClasspath pass the lists on to the index.
 */
#include "project/model/AdmProject.h"

#include "classpath/PackageManager.h"
#include "core/FileUtils.h"
#include "core/LogCategory.h"
#include "core/LogLine.h"
#include "core/PathUtils.h"
#include "core/ProcessHelpers.h"
#include "core/ResourceStrings.h"
#include "platform/SafeFileWrite.h"
#include "project/files/ProjectFileSections.h"
#include "project/files/ProjectXml.h"
#include "project/model/AdmCompiler.h"
#include "project/model/AdmFile.h"
#include "project/model/ItemObserver.h"
#include "project/model/ModelPaths.h"
#include "project/model/ProjectParseThreads.h"
#include "project/model/ProjectServices.h"
#include "project/model/UserPrompter.h"
#include "project/settings/ProfileRegistry.h"
#include "project/workspace/AdmWorkspace.h"
#include "project/workspace/FolderWatcher.h"
#include "resources/StringTable.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

namespace talvor {

namespace {

// How long releasing waits for the project's background work.
constexpr std::uint32_t kReleaseBoundMs = 10000;

PathList toPathList(const std::vector<std::string>& paths) {
    PathList list;
    for (const std::string& path : paths)
        list.push_back(String(path).value());
    return list;
}

// The class-path text of a profile with its placeholders placed, as one argument: quotes dropped,
// entries separated by ':' (files written on Windows separate them with ';'), no empty entries.
std::string classpathArgument(std::string text, const std::string& javaHome,
                              const std::string& runClassPath) {
    // Both placeholders are placed before the split, so the ':' inside the run class path separate
    // entries again. With "/p/classes:/p/a.jar" as the run class path, "[$CLASSPATH];/x.jar"
    // becomes three entries.
    text = replaceEvery(std::move(text), "[$JAVAHOME]", javaHome);
    text = replaceEvery(std::move(text), "[$CLASSPATH]", runClassPath);
    // Starts with one empty entry, so that back() is valid for the first character.
    std::vector<std::string> entries(1);
    for (const char c : text) {
        if (c == '"')
            continue;
        if (c == ';' || c == ':')
            entries.emplace_back();
        else
            entries.back() += c;
    }
    return joinClassPath(entries);
}

// Stops at one character, so "/" stays the root folder instead of becoming empty; "/a//" gives
// "/a".
std::string withoutTrailingSlash(std::string path) {
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

} // namespace

// Members are built in the order the header declares them: stopSync_ has to stand before
// parseThreads_, whose constructor takes a reference to it.
AdmProject::AdmProject(ProjectServices& services)
    : services_(services), stopSync_(std::make_unique<ThreadStopSync>()),
      parseThreads_(
          std::make_unique<ProjectParseThreads>(*stopSync_, services.backgroundParser, services.tabWidth)),
      packageManager_(std::make_unique<PackageManager>(this)), output_(std::make_unique<AdmOutput>(this)) {}

// Stops the background work first, then drops the items while the package manager still exists.
// The release() called here is this class's own, since a virtual call in a destructor does not
// reach a derived class; a kind's override runs only when release() is called before destruction.
AdmProject::~AdmProject() {
    TLOG_INFO(logcat::ThreadSync, "Deallocating AdmProject...");
    // An empty name keeps no new folder and so just deletes the one left by the last compile.
    keepArgumentFolder(std::string());
    release();
    // A plain pointer into runProfiles_, so it is cleared before the profiles it may point to are
    // destroyed.
    activeRunProfile_ = nullptr;
    runProfiles_.clear();
    sourceRoots_.clear();
    classpathEntries_.clear();
    output_.reset();
    packageManager_.reset();
    parseThreads_.reset(); // its workers count in the stop synchroniser
    stopSync_.reset();
}

void AdmProject::release() {
    if (!released_) {
        released_ = true;
        // Only this project's own workers are stopped and joined; others' go on.
        if (parseThreads_)
            parseThreads_->release(kReleaseBoundMs);
        TLOG_INFO(logcat::ProjectManager, "Releasing memory of Project " << getName());
        if (packageManager_) {
            // The index's threads are told to stop before the wait, and the packages are cleared
            // after it, when the parse workers have been released too. Both waits get the full
            // bound of 10000 ms, one after the other.
            packageManager_->setStopping();
            packageManager_->waitForThreads(kReleaseBoundMs);
            packageManager_->clearPackages();
        }
        unwatchRootFolders();
    }
    TLOG_INFO(logcat::ThreadSync, "signal to stop threads from Project");
}

// May be called again after roots were added: a path already in watchedRoots_ is skipped, so it is
// not watched twice. A root whose folder is not on disk is passed over and needs another call once
// the folder exists.
void AdmProject::watchRootFolders() {
    if (services_.folderWatcher == nullptr)
        return;
    for (const AdmFolder* root : getRootFolders()) {
        const std::string path = root->getPath();
        if (path.empty() || !isDirectory(path) ||
            std::find(watchedRoots_.begin(), watchedRoots_.end(), path) != watchedRoots_.end())
            continue;
        root->watchPath();
        watchedRoots_.push_back(path);
    }
}

// Goes by the recorded paths and not by the root items, which may have been removed or given
// another path since they were watched.
void AdmProject::unwatchRootFolders() {
    for (const std::string& path : watchedRoots_) {
        if (services_.folderWatcher != nullptr)
            services_.folderWatcher->unwatch(path);
    }
    watchedRoots_.clear();
}

// Finds the record by the root's present path, so call it before that path changes; rewatchRoot
// serves a root that has already moved.
void AdmProject::unwatchRoot(const AdmFolder& root) {
    const auto at = std::find(watchedRoots_.begin(), watchedRoots_.end(), root.getPath());
    if (at == watchedRoots_.end())
        return;
    root.unwatchPath();
    watchedRoots_.erase(at);
}

// A root that was not followed before stays unfollowed. When the new path is empty or no folder,
// the old watch still ends and none replaces it until watchRootFolders finds the folder there.
void AdmProject::rewatchRoot(const AdmFolder& root, const std::string& oldPath) {
    const auto at = std::find(watchedRoots_.begin(), watchedRoots_.end(), oldPath);
    if (at == watchedRoots_.end())
        return;
    if (services_.folderWatcher != nullptr)
        services_.folderWatcher->unwatch(oldPath);
    watchedRoots_.erase(at);
    if (services_.folderWatcher != nullptr && !root.getPath().empty() && isDirectory(root.getPath())) {
        root.watchPath();
        watchedRoots_.push_back(root.getPath());
    }
}

bool AdmProject::createThreadForParsingChildFiles(bool everyFile) {
    const bool started =
        parseThreads_->start(ProjectParseThreads::snapshot(getRootFolders(), services_.documents), everyFile);
    // Once set, the flag stays set, also when a later start fails. A first start that fails leaves
    // it false, so parseForEditing can try again at the next edit.
    sourcesWalked_ = sourcesWalked_ || started;
    return started;
}

bool AdmProject::parseForEditing() {
    return !sourcesWalked_ && createThreadForParsingChildFiles();
}

bool AdmProject::sourcesRead() const {
    return !parseThreads_->readingUnparsedFiles();
}

void AdmProject::parseProjectFiles() {
    createThreadForParsingChildFiles(true);
}

// Without the check an empty output path would give "/classes", a folder at the root of the file
// system. "/p/out" gives "/p/out/classes", whether or not that folder exists.
std::string AdmProject::getClassesDir() const {
    return outputPath_.empty() ? std::string() : outputPath_ + "/classes";
}

std::string AdmProject::getLibDir() const {
    return outputPath_.empty() ? std::string() : outputPath_ + "/lib";
}

String AdmProject::getWebRootPath() const {
    return String(getProjectFolder() + "/web");
}

// Callers append parts such as "/web", so a trailing '/' is cut off: a project file
// "/work/app/x.cpj" gives "/work/app". The length check keeps a lone "/".
std::string AdmProject::getProjectFolder() const {
    std::string folder = getDirectoryPart(getPath());
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder;
}

void AdmProject::setOutputPath(const std::string& path) {
    if (path == outputPath_)
        return;
    // The old path is kept because rewatchRoot finds the watch by it, while the new one is read
    // from output_. So output_ must have its new path before that call.
    const std::string oldPath = outputPath_;
    outputPath_ = path;
    output_->setFullPath(path);
    rewatchRoot(*output_, oldPath);
    // The index reads classes from the new folder only, and ranks its entries again.
    const std::string classes = getClassesDir();
    packageManager_->setOutputDirectory(classes.empty() ? String() : String(classes));
}

// The list owns the root. The returned reference survives later additions, since the vector moves
// only the pointers, and ends when the root is removed.
AdmSource& AdmProject::addSourceRoot(const std::string& path) {
    auto root = std::make_unique<AdmSource>(this);
    root->setFullPath(path);
    sourceRoots_.push_back(std::move(root));
    return *sourceRoots_.back();
}

// Giving the folder already kept must not delete it, hence the comparison. A removal that fails is
// ignored, and the new name is kept all the same.
void AdmProject::keepArgumentFolder(const std::string& folder) const {
    if (!argumentFolder_.empty() && argumentFolder_ != folder) {
        std::error_code ignored;
        std::filesystem::remove_all(argumentFolder_, ignored);
    }
    argumentFolder_ = folder;
}

// The pointers are not owned by the caller. The output folder comes after the source roots, and
// only when a path is set; otherwise its item exists but is not shown.
std::vector<AdmFolder*> AdmProject::getRootFolders() {
    std::vector<AdmFolder*> roots;
    for (const auto& root : sourceRoots_)
        roots.push_back(root.get());
    if (!outputPath_.empty())
        roots.push_back(output_.get());
    return roots;
}

// A root that cannot be listed does not stop the loop, so the others are still filled. One counter
// runs on across all the roots.
bool AdmProject::listRootFolders() {
    bool listed = true;
    std::uint64_t counter = 0;
    for (AdmFolder* root : getRootFolders()) {
        root->clearChildren();
        if (!root->loadFromDisk(&counter))
            listed = false;
    }
    return listed;
}

template <typename Item>
Item* AdmProject::findBelowRoots(const std::string& relativePath) const {
    // An item of another kind does not end the search: the cast gives nullptr and the next root is
    // tried. With roots /p/src and /p/gen, "/a/B.java" is looked up as /p/src/a/B.java, then as
    // /p/gen/a/B.java.
    const std::string relative = relativeItemPath(relativePath);
    if (relative.empty())
        return nullptr;
    for (const std::unique_ptr<AdmSource>& root : sourceRoots_) {
        if (auto* item = dynamic_cast<Item*>(root->findChild(root->getPath() + relative)))
            return item;
    }
    return nullptr;
}

AdmFile* AdmProject::findSourceFile(const std::string& relativePath, bool underRoot) const {
    if (underRoot)
        return findBelowRoots<AdmFile>(relativePath);
    // Here the path starts at the project folder: in a project at /p, "/src/a/B.java" means
    // /p/src/a/B.java. The file is still found only through a source root that holds it.
    const std::string relative = relativeItemPath(relativePath);
    return relative.empty() ? nullptr : findFileByPath(getProjectFolder() + relative);
}

AdmSource* AdmProject::findSourceRoot(const std::string& path) const {
    const std::string wanted = withoutTrailingSlash(path);
    for (const std::unique_ptr<AdmSource>& root : sourceRoots_) {
        if (withoutTrailingSlash(root->getPath()) == wanted)
            return root.get();
    }
    return nullptr;
}

AdmClasspath* AdmProject::findClasspathEntry(const std::string& path) const {
    for (const std::unique_ptr<AdmClasspath>& entry : classpathEntries_) {
        if (entry->getPath() == path)
            return entry.get();
    }
    return nullptr;
}

AdmFile* AdmProject::findFileByPath(const std::string& fullPath) const {
    for (const std::unique_ptr<AdmSource>& root : sourceRoots_) {
        // The first root that holds an item of the path answers, even with a folder.
        if (AdmCustomFile* item = root->findChild(fullPath))
            return dynamic_cast<AdmFile*>(item);
    }
    return nullptr;
}

AdmFolder* AdmProject::findSourceFolder(const std::string& relativePath) const {
    return findBelowRoots<AdmFolder>(relativePath);
}

// An item at the path that is a file gives nullptr as well, since the cast accepts folders only.
AdmFolder* AdmProject::findOutputFolder(const std::string& relativePath) const {
    const std::string relative = relativeItemPath(relativePath);
    if (relative.empty() || outputPath_.empty())
        return nullptr;
    return dynamic_cast<AdmFolder*>(output_->findChild(output_->getPath() + relative));
}

bool AdmProject::walkSourceTrees(int mode, bool throughEditor, bool onlyIfOutdated) {
    const std::string classes = getClassesDir();
    for (const std::unique_ptr<AdmSource>& root : sourceRoots_) {
        if (root->walkFiles(mode, classes, throughEditor, onlyIfOutdated))
            continue;
        // Missing classes are no error: the caller offers a build.
        if (mode != AdmFolder::kWalkClassCheck)
            services_.prompter.inform(loadResourceString(resources::IDS_ERROR_FAILURE_IN_PROCESSING_CHILDREN),
                                      PromptIcon::Error);
        return false;
    }
    return true;
}

// workspace_ is held as a plain container. The cast gives nullptr both for no workspace and for
// another kind of container, so such a project does not count as active.
bool AdmProject::isActiveProject() const {
    const auto* workspace = dynamic_cast<const AdmWorkspace*>(workspace_);
    return workspace != nullptr && workspace->getActiveProject() == this;
}

namespace {

// Moves the element at `from` to `to`; nothing when either lies outside the list.
template <typename T>
void moveEntry(std::vector<std::unique_ptr<T>>& list, std::size_t from, std::size_t to) {
    if (from >= list.size() || to >= list.size() || from == to)
        return;
    // `to` is the position in the finished list, so it needs no correction after the erase. Moving
    // 0 to 2 in [A, B, C] leaves [B, C], and inserting at 2 gives [B, C, A]. The object keeps its
    // address, so pointers to it stay valid.
    std::unique_ptr<T> moved = std::move(list[from]);
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(from));
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(to), std::move(moved));
}

} // namespace

AdmSource& AdmProject::insertSourceRoot(std::size_t index, const std::string& path) {
    auto root = std::make_unique<AdmSource>(this);
    root->setFullPath(path);
    // An index past the end means the end: 9 in a list of two roots becomes 2.
    const std::size_t at = std::min(index, sourceRoots_.size());
    return **sourceRoots_.insert(sourceRoots_.begin() + static_cast<std::ptrdiff_t>(at), std::move(root));
}

void AdmProject::moveSourceRoot(std::size_t from, std::size_t to) {
    moveEntry(sourceRoots_, from, to);
}

AdmClasspath& AdmProject::insertClasspathEntry(std::size_t index, const std::string& path) {
    const std::size_t at = std::min(index, classpathEntries_.size());
    return **classpathEntries_.insert(classpathEntries_.begin() + static_cast<std::ptrdiff_t>(at),
                                      std::make_unique<AdmClasspath>(this, path));
}

void AdmProject::moveClasspathEntry(std::size_t from, std::size_t to) {
    moveEntry(classpathEntries_, from, to);
}

bool AdmProject::removeSourceRoot(const AdmSource& root) {
    const auto at = std::find_if(sourceRoots_.begin(), sourceRoots_.end(),
                                 [&root](const auto& held) { return held.get() == &root; });
    if (at == sourceRoots_.end())
        return false;
    // Copied now because `root` refers to the item that the erase below destroys, and the package
    // manager needs the path after that. The caller must not use `root` once true is returned.
    const std::string path = root.getPath();
    unwatchRoot(root);
    // The observer is told while the item is still alive and in the list, so it can read the root
    // it has to drop.
    if (services_.observer != nullptr)
        services_.observer->removed(root);
    // Its files' classes leave the index with their items, and its packages with them unless
    // another root holds them too.
    (*at)->walkFiles(AdmFolder::kWalkClear, std::string(), false, false);
    sourceRoots_.erase(at);
    packageManager_->forgetPackageDirectories(String(path));
    return true;
}

// Ends the watches and empties the list, but tells neither the observer nor the package manager,
// as removeSourceRoot does for a single root.
void AdmProject::clearSourceRoots() {
    for (const std::unique_ptr<AdmSource>& root : sourceRoots_)
        unwatchRoot(*root);
    sourceRoots_.clear();
}

AdmClasspath& AdmProject::addClasspathEntry(const std::string& path) {
    classpathEntries_.push_back(std::make_unique<AdmClasspath>(this, path));
    return *classpathEntries_.back();
}

// Compares objects and not paths, so of two entries with the same text just the given one goes.
// The index keeps its class path until applyClasspath is called.
bool AdmProject::removeClasspathEntry(const AdmClasspath& entry) {
    const auto at = std::find_if(classpathEntries_.begin(), classpathEntries_.end(),
                                 [&entry](const auto& held) { return held.get() == &entry; });
    if (at == classpathEntries_.end())
        return false;
    if (services_.observer != nullptr)
        services_.observer->removed(entry);
    classpathEntries_.erase(at);
    return true;
}

void AdmProject::clearClasspathEntries() {
    classpathEntries_.clear();
}

// Gives one result per entry, in list order and unfiltered; buildJavaCommand leaves out the
// unusable ones itself.
std::vector<std::string> AdmProject::getResolvedClasspath() const {
    std::vector<std::string> resolved;
    for (const auto& entry : classpathEntries_)
        resolved.push_back(resolveClasspathEntry(entry->getPath(), getProjectFolder()));
    return resolved;
}

// Hands over the paths of all the roots in list order, so it has to be called again after roots
// were added, moved or removed.
void AdmProject::applySourcePaths() {
    std::vector<std::string> roots;
    for (const auto& root : sourceRoots_)
        roots.push_back(root->getPath());
    packageManager_->setClasspath(toPathList(roots), PackageManager::kSourceRootList);
}

void AdmProject::applyClasspath() {
    packageManager_->setClasspath(toPathList(getResolvedClasspath()), PackageManager::kClasspathList);
}

AdmCompiler* AdmProject::getCompiler() const {
    return compiler_ != nullptr ? compiler_ : services_.profiles.defaultCompiler();
}

AdmRunProfile& AdmProject::addRunProfile(std::unique_ptr<AdmRunProfile> profile) {
    runProfiles_.push_back(std::move(profile));
    return *runProfiles_.back();
}

bool AdmProject::deleteRunProfile(const AdmRunProfile& profile) {
    if (profile.isBuiltIn())
        return false;
    const auto found = std::find_if(runProfiles_.begin(), runProfiles_.end(),
                                    [&profile](const auto& item) { return item.get() == &profile; });
    if (found == runProfiles_.end())
        return false;
    // The active pointer is changed before the erase, or it would point to a destroyed profile.
    // With no built-in profile in the list it stays nullptr, and getActiveRunProfile falls back to
    // the first one left.
    if (activeRunProfile_ == &profile) {
        activeRunProfile_ = nullptr;
        for (const auto& item : runProfiles_) {
            if (item->isBuiltIn())
                activeRunProfile_ = item.get();
        }
    }
    runProfiles_.erase(found);
    setModified(true);
    return true;
}

AdmRunProfile* AdmProject::getActiveRunProfile() const {
    if (activeRunProfile_ != nullptr)
        return activeRunProfile_;
    return runProfiles_.empty() ? nullptr : runProfiles_.front().get();
}

void AdmProject::setActiveRunProfile(AdmRunProfile* profile) {
    for (const auto& item : runProfiles_) {
        if (item.get() == profile)
            activeRunProfile_ = profile;
    }
}

RunCommand AdmProject::buildJavaCommand(const std::string& exe, const std::string& classpathText,
                                        const std::string& mainClass, const std::string& arguments,
                                        bool fromBackup) const {
    const AdmCompiler* jdk = getCompiler();
    if (jdk == nullptr) {
        const std::string message = loadResourceString(resources::IDS_NO_JDK_FOR_PROFILE);
        services_.prompter.inform(message, PromptIcon::Error);
        return RunCommand::failed(message);
    }
    std::vector<std::string> runClassPath;
    // The project's own classes come first, since Java takes a class from the first entry that has
    // it. With output folder /p/out and entry /p/lib/a.jar, the path starts
    // "/p/out/classes:/p/lib/a.jar", and the JDK's entries follow. This first entry is added
    // without the check the others pass.
    runClassPath.push_back(fromBackup ? getProjectFolder() + "/backupBuild" : getClassesDir());
    for (const std::vector<std::string>& entries : {getResolvedClasspath(), jdk->getResolvedClasspath()})
        for (const std::string& entry : entries)
            if (isUsableClassPathEntry(entry))
                runClassPath.push_back(entry);
    const std::string joined = joinClassPath(runClassPath);

    CommandSpec spec;
    // Split before the placeholders are placed, so a JDK home with a space stays inside one
    // argument: "[$JAVAHOME]/bin/java -Xmx64m" with home "/opt/my jdk" gives "/opt/my
    // jdk/bin/java" and "-Xmx64m".
    for (const std::string& argument : splitCommandLine(exe, kMaxCommandArguments)) {
        std::string placed = replaceEvery(argument, "[$JAVAHOME]", jdk->getHomePath());
        spec.argv.push_back(replaceEvery(std::move(placed), "[$CLASSPATH]", joined));
    }
    const std::string classpath = classpathArgument(classpathText, jdk->getHomePath(), joined);
    // An empty text adds no option at all, because "-classpath" would otherwise take the main
    // class as its value.
    if (!classpath.empty()) {
        spec.argv.push_back("-classpath");
        spec.argv.push_back(classpath);
    }
    // Launcher options have to stand before the main class: Java passes whatever follows it to the
    // program. No placeholders are placed in those arguments.
    spec.argv.push_back(mainClass);
    for (const std::string& argument : splitCommandLine(arguments, kMaxCommandArguments))
        spec.argv.push_back(argument);
    spec.workingFolder = getProjectFolder();
    spec.display = spec.quotedForDisplay();
    return {spec, {}};
}

// ---- the file ----

bool AdmProject::load() {
    TLOG_INFO(logcat::ProjectMaintenance, "Loading project...");
    // Reset before the sections are read, so a change marked during the reading would not be lost.
    setModified(false);
    bool result = false;
    TiXmlDocument document;
    const XmlLoadResult loaded = loadXmlFile(getPath(), document);
    if (loaded.loaded()) {
        result = ProjectFileSections::readAll(*this, document);
        // Runs whatever readAll returned, and only after it, because the roots to follow come from
        // the sections just read.
        watchRootFolders();
    } else {
        TLOG_WARNING(logcat::ProjectMaintenance, loaded.error);
    }
    TLOG_INFO(logcat::ProjectMaintenance, "Loading project " << getName() << " completed");
    return result;
}

bool AdmProject::save(bool saveAs) {
    std::string target = getPath();
    if (saveAs) {
        // A refused name brings the chooser back on it, until a name is taken or the user cancels.
        std::string proposed = getPath();
        for (;;) {
            const std::optional<std::string> chosen = services_.prompter.chooseSavePath(
                {proposed, "cpj", "Project Files (*.cpj)|*.cpj||",
                 loadResourceStringWithName(resources::IDS_SAVE_S_AS, getFileName())});
            if (!chosen)
                return false;
            if (const std::string problem = projectNameProblem(getFileBaseName(*chosen)); !problem.empty()) {
                services_.prompter.inform(problem, PromptIcon::Error);
                proposed = *chosen;
                continue;
            }
            target = *chosen;
            break;
        }
    }
    // Reports success without writing, so a caller does not take a read-only project for a failed
    // save. The modified flag stays as it was.
    if (readOnly_ && !saveAs)
        return true;

    // Taken from the target and not from the present path, so in a save under another folder the
    // sections are written for the place where the file will lie.
    std::string folder = getDirectoryPart(target);
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    std::string error;
    bool written = false;
    TiXmlDocument document;
    // Decides between three cases: a readable file gets its sections replaced, an unusable one is
    // left alone, and a missing one is created. A save-as onto a readable file takes the first way
    // too, so that file's other content stays.
    const XmlLoadResult existing = loadXmlFile(target, document);
    if (existing.loaded()) {
        ProjectFileSections::replaceSections(*this, document, folder);
        written = saveXmlFile(document, target, &error);
    } else if (existing.existsButUnusable()) {
        // Rebuilding it would lose whatever the file held: it stays as it is.
        error = existing.error;
    } else {
        written = writeNewFile(target, &error);
    }
    if (!written) {
        services_.prompter.inform(formatResourceString(resources::IDS_PROJECT_SAVE_FAILED, {error}),
                                  PromptIcon::Error);
        // What was to be written is on no disk: the close and the exit ask about it again.
        setModified(true);
        return false;
    }
    if (saveAs) {
        // The project takes the new path only after the write succeeded; a failed save-as leaves
        // it on its old file, with its read-only state unchanged.
        setFullPath(target);
        readOnly_ = false;
    }
    setModified(false);
    return true;
}

// Writes to `path` without making it the project's own path. Both refusals come before the write,
// so writeNewFile is reached only when loadXmlFile found no file there.
bool AdmProject::createNew(const std::string& path) {
    if (const std::string problem = projectNameProblem(getFileBaseName(path)); !problem.empty()) {
        services_.prompter.inform(problem, PromptIcon::Error);
        return false;
    }
    TiXmlDocument existing;
    const XmlLoadResult found = loadXmlFile(path, existing);
    if (found.loaded()) {
        services_.prompter.inform(loadResourceString(resources::IDS_PROJECT_ALREADY_EXISTS),
                                  PromptIcon::Error);
        return false;
    }
    if (found.existsButUnusable()) {
        services_.prompter.inform(formatResourceString(resources::IDS_PROJECT_SAVE_FAILED, {found.error}),
                                  PromptIcon::Error);
        return false;
    }
    std::string error;
    if (!writeNewFile(path, &error)) {
        services_.prompter.inform(formatResourceString(resources::IDS_PROJECT_SAVE_FAILED, {error}),
                                  PromptIcon::Error);
        return false;
    }
    setModified(false);
    return true;
}

bool AdmProject::rename(const std::string& newPath) {
    if (const std::string problem = projectNameProblem(getFileBaseName(newPath)); !problem.empty()) {
        services_.prompter.inform(problem, PromptIcon::Error);
        return false;
    }
    std::string error;
    // The move on disk comes first, so a failure leaves path, observer and workspace untouched.
    // That failure is only logged, while a refused name is shown to the user.
    if (!platform::moveWithoutReplacing(getPath(), newPath, &error)) {
        TLOG_WARNING(logcat::ProjectMaintenance, "rename failed: " << error);
        return false;
    }
    // Set before the observer is told, so that it reads the new name from the project.
    setFullPath(newPath);
    if (services_.observer != nullptr)
        services_.observer->renamed(*this);
    if (workspace_ != nullptr)
        workspace_->setModified(true);
    return true;
}

bool AdmProject::writeNewFile(const std::string& path, std::string* error) const {
    std::string folder = getDirectoryPart(path);
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    const TiXmlDocument document = ProjectFileSections::newDocument(*this, folder);
    std::error_code made;
    // create_directories returns false also when the folder was already there, so only a set error
    // code means failure.
    if (!folder.empty() && !std::filesystem::create_directories(folder, made) && made) {
        if (error != nullptr)
            *error = folder + ": " + made.message();
        return false;
    }
    return saveXmlFile(document, path, error);
}

// The count adds up over the calls, so giving the same folder twice counts its files twice.
void AdmProject::addToFileCount(const std::string& folder) {
    if (!folder.empty())
        fileCount_ += countFilesInTree(folder);
}

} // namespace talvor
