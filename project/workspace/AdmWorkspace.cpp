/*
 * Holds an open workspace: its projects, the active one, the bookmarks and the processes started
 * for projects. The workspace file lists the projects and the active project's name, while a
 * second file beside it keeps the open documents and bookmarks. Projects must be loaded before
 * that second file, because reopened documents are looked up in them. Closing first asks the
 * questions, then saves, then writes the layout and only then shuts things down. Many links are
 * plain pointers into the owned lists, so queued steps, process records and links are dropped
 * before the objects they refer to.
 */
#include "project/workspace/AdmWorkspace.h"

#include "core/LogCategory.h"
#include "core/LogLine.h"
#include "core/PathUtils.h"
#include "core/ResourceStrings.h"
#include "platform/Process.h"
#include "platform/SafeFileWrite.h"
#include "project/build/ToolRunner.h"
#include "project/files/ProjectFileOpen.h"
#include "project/files/ProjectXml.h"
#include "project/model/AdmCompiler.h"
#include "project/model/AdmFile.h"
#include "project/model/AdmJspProject.h"
#include "project/model/AdmProject.h"
#include "project/model/ItemObserver.h"
#include "project/model/ModelPaths.h"
#include "project/model/ProjectServices.h"
#include "project/model/UserPrompter.h"
#include "project/servers/AdmServer.h"
#include "project/settings/ProfileRegistry.h"
#include "project/workspace/DocumentHost.h"
#include "project/workspace/FolderWatcher.h"
#include "resources/StringTable.h"

#include <algorithm>
#include <filesystem>

namespace talvor {

namespace {

// A missing child and a child without text both give null, so callers need a single test.
const char* childText(const TiXmlElement& element, const char* name) {
    const TiXmlElement* child = element.FirstChildElement(name);
    return child != nullptr && child->GetText() != nullptr ? child->GetText() : nullptr;
}

// A document without a "project" root does not count as newer.
bool writtenByNewerVersion(const TiXmlDocument& document) {
    const TiXmlElement* root = document.FirstChildElement("project");
    return root != nullptr && isNewerFormatVersion(root->Attribute("version"));
}

TiXmlElement textElement(const char* name, const std::string& text) {
    TiXmlElement element(name);
    element.InsertEndChild(TiXmlText(text));
    return element;
}

} // namespace

AdmWorkspace::AdmWorkspace(ProjectServices& services)
    : services_(services), tasks_(std::make_unique<WorkspaceTaskQueue>(*this)) {}

// Frees memory only: nothing is saved or asked here, so a caller who wants that closes the
// workspace first.
AdmWorkspace::~AdmWorkspace() {
    TLOG_INFO(logcat::ProjectManager, "Releasing memory of Workspace " << getName());
    // Steps first: they point into the projects.
    tasks_.reset();
    activeProject_ = nullptr;
    // The launched processes are keyed by the project's address, so each project's entry goes
    // before the project itself.
    while (!projects_.empty()) {
        launched_.erase(projects_.front().get());
        projects_.erase(projects_.begin());
    }
    launched_.clear();
    currentBookmark_ = nullptr;
    bookmarks_.clear();
}

// Giving the workspace a path also makes it a titled one. Code that has to restore an untitled
// state calls the base method and sets the flag itself, as save does.
void AdmWorkspace::setFullPath(const std::string& path) {
    AdmBase::setFullPath(path);
    untitled_ = false;
}

// The result has no trailing slash, except for the root folder, where the size test keeps the
// single "/".
std::string AdmWorkspace::getFolder() const {
    std::string folder = getDirectoryPart(getPath());
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder;
}

std::string AdmWorkspace::getInfoPath() const {
    return getDirectoryPart(getPath()) + getName() + ".cwi";
}

// While load runs, messages are collected and shown together in one prompt at its end. At other
// times the user is told at once.
void AdmWorkspace::inform(const std::string& message) {
    if (gatheredMessages_ != nullptr)
        gatheredMessages_->push_back(message);
    else
        services_.prompter.inform(message, PromptIcon::Error);
}

// ---- the workspace file ----

bool AdmWorkspace::load() {
    // What was held before is replaced even when the file cannot be read: the workspace is then
    // empty, loadError_ holds the reason and the result is false. Projects that fail to open do
    // not make the result false.
    TiXmlDocument document;
    const XmlLoadResult loaded = loadXmlFile(getPath(), document);
    std::string activeName;
    const TiXmlElement* section = loaded.loaded() ? findTarget(document, "workspace") : nullptr;
    newerFile_ = loaded.loaded() && writtenByNewerVersion(document);
    newerInfoFile_ = false;
    if (section != nullptr) {
        if (const TiXmlElement* setting = section->FirstChildElement("setting")) {
            if (const char* name = childText(*setting, "activeproj"))
                activeName = name;
        }
    }
    // The order matters: queued steps point into the projects and launched_ is keyed by them, so
    // both are emptied before the projects are destroyed.
    tasks_->purgeAll();
    activeProject_ = nullptr;
    launched_.clear();
    projects_.clear();
    unopened_.clear();
    std::vector<std::string> messages;
    // This points to a local vector, so it must be set back to null before the method returns;
    // otherwise inform would write to a dead object.
    gatheredMessages_ = &messages;
    if (newerFile_)
        services_.prompter.inform(formatResourceString(resources::IDS_WORKSPACE_FILE_NEWER, {getPath()}),
                                  PromptIcon::Exclamation);
    if (section != nullptr) {
        const std::string folder = getFolder();
        for (const TiXmlElement* projs = section->FirstChildElement("projs"); projs != nullptr;
             projs = projs->NextSiblingElement("projs")) {
            for (const TiXmlElement* proj = projs->FirstChildElement("proj"); proj != nullptr;
                 proj = proj->NextSiblingElement("proj")) {
                if (proj->GetText() == nullptr)
                    continue;
                const std::string path = readModelPath(proj->GetText(), folder);
                std::string reason;
                bool answered = false;
                std::unique_ptr<AdmProject> project = openProjectFile(path, services_, &reason, &answered);
                if (!project) {
                    // The workspace opens without it; the user learns which and why, once.
                    const std::string message = "The project " + path + " could not be opened: " + reason;
                    // When openProjectFile reports the matter as answered, the message is not
                    // shown again, but it is still recorded in unopened_.
                    if (!answered)
                        messages.push_back(message);
                    unopened_.push_back(message);
                    continue;
                }
                // The plain pointer is taken first because addProject empties the unique_ptr. It
                // is read only after addProject returned true, as a refused project no longer
                // exists.
                AdmProject* opened = project.get();
                // A project refused as a duplicate is deleted here with its pointer.
                if (addProject(project, false) && opened->getName() == activeName)
                    activeProject_ = opened;
            }
        }
    }
    gatheredMessages_ = nullptr;
    // A recorded name that matches none of the opened projects, or no name at all, makes the first
    // project active. Profiles are activated once, after the loop, since the projects were added
    // without activation.
    if (activeProject_ == nullptr && !projects_.empty())
        activeProject_ = projects_.front().get();
    if (activeProject_ != nullptr)
        activateProfilesOf(*activeProject_);
    if (!messages.empty()) {
        std::string text;
        for (const std::string& message : messages)
            text += (text.empty() ? "" : "\r\n") + message;
        services_.prompter.inform(text, PromptIcon::Error);
    }
    // addProject marks the workspace modified for each project it takes, so the mark is cleared
    // after loading.
    setModified(false);
    loadError_ = loaded.loaded() ? std::string() : loaded.error;
    if (!loaded.loaded())
        TLOG_WARNING(logcat::ProjectManager, loaded.error);
    return loaded.loaded();
}

// Paths are written relative to the folder of the current path, so a new path has to be set before
// this is called. The active project can be recorded by name because addProject refuses duplicate
// names. Without one the text is empty, and load falls back to the first project.
TiXmlElement AdmWorkspace::writeWorkspaceElement() const {
    TiXmlElement section = newTarget("workspace");
    TiXmlElement property("property");
    property.SetAttribute("name", "name");
    property.SetAttribute("value", getName());
    section.InsertEndChild(property);
    TiXmlElement projs("projs");
    const std::string folder = getFolder();
    for (const auto& project : projects_)
        projs.InsertEndChild(textElement("proj", writeModelPath(project->getPath(), folder)));
    section.InsertEndChild(projs);
    TiXmlElement setting("setting");
    setting.InsertEndChild(
        textElement("activeproj", activeProject_ != nullptr ? activeProject_->getName() : ""));
    section.InsertEndChild(setting);
    return section;
}

// Starts from an empty document, so the file holds just the one section chosen by the flag: the
// layout or the workspace. The modified mark is cleared only after the file was saved.
bool AdmWorkspace::writeNewFile(const std::string& path, bool layout, std::string* error) {
    TiXmlDocument document;
    TiXmlElement root("project");
    root.SetAttribute("version", getProjectFormatVersion());
    root.InsertEndChild(layout ? writeLayoutElement() : writeWorkspaceElement());
    document.InsertEndChild(root);
    if (!saveXmlFile(document, path, error))
        return false;
    setModified(false);
    return true;
}

// An untitled workspace takes its suggestion from the active project, else from the first one: a
// project "shop" in /work/shop suggests /work/shop/shop.cws. Without a project that has a path,
// the default folder and the workspace's own name are used.
std::string AdmWorkspace::suggestedPath() const {
    if (!untitled_)
        return getPath();
    const AdmProject* project =
        activeProject_ != nullptr ? activeProject_ : (projects_.empty() ? nullptr : projects_.front().get());
    if (project != nullptr && !project->getPath().empty())
        return (std::filesystem::path(project->getProjectFolder()) / (project->getName() + ".cws")).string();
    return (std::filesystem::path(services_.defaultFolder) / (getName() + ".cws")).string();
}

// Works in two ways: with a newly chosen path the file is written from scratch, otherwise only the
// workspace section of the existing file is replaced. False means nothing was written, and
// closeWithPrompts then keeps everything open.
bool AdmWorkspace::save(bool saveAs) {
    std::string error;
    if (untitled_ || saveAs) {
        const std::optional<std::string> chosen = services_.prompter.chooseSavePath(
            {suggestedPath(), "cws", "Workspace Files (*.cws)|*.cws||",
             untitled_ ? loadResourceString(resources::IDS_SAVE_WORKSPACE_AS)
                       : loadResourceStringWithName(resources::IDS_SAVE_S_AS, getFileName())});
        if (!chosen)
            return false;
        // The chosen path takes the workspace's name before the section records it.
        const std::string previousPath = getPath();
        // This must be read before setFullPath, which clears the flag.
        const bool wasUntitled = untitled_;
        setFullPath(*chosen);
        if (!writeNewFile(*chosen, false, &error)) {
            // After a failed write the old state returns. The untitled case goes through the base
            // method, because this class's own setter would mark the workspace as titled.
            if (wasUntitled) {
                AdmBase::setFullPath(previousPath);
                untitled_ = true;
            } else {
                setFullPath(previousPath);
            }
            services_.prompter.inform(formatResourceString(resources::IDS_WORKSPACE_SAVE_FAILED, {error}),
                                      PromptIcon::Error);
            return false;
        }
        // The file just written carries this program's format version. The layout file follows the
        // workspace path, so what was known about the old one no longer applies, unless the same
        // path was chosen again.
        newerFile_ = false;
        if (*chosen != previousPath)
            newerInfoFile_ = false;
        if (services_.observer != nullptr)
            services_.observer->renamed(*this);
        return true;
    }
    // A plain save does not write over a newer version's file. Without changes there is nothing to
    // lose, so that counts as success; with changes the user is told and the caller gets false.
    if (newerFile_) {
        if (!isModified())
            return true;
        services_.prompter.inform(
            formatResourceString(resources::IDS_WORKSPACE_NOT_WRITTEN_NEWER, {getPath()}),
            PromptIcon::Exclamation);
        return false;
    }
    // The existing document is read first so that its other sections survive; only the "workspace"
    // target is exchanged.
    TiXmlDocument document;
    const XmlLoadResult existing = loadXmlFile(getPath(), document);
    bool written = false;
    if (existing.existsButUnusable()) {
        // Rebuilding it would lose whatever the file held: it stays as it is.
        error = existing.error;
    } else {
        replaceTarget(document, "workspace", writeWorkspaceElement());
        written = saveXmlFile(document, getPath(), &error);
    }
    if (!written) {
        services_.prompter.inform(formatResourceString(resources::IDS_WORKSPACE_SAVE_FAILED, {error}),
                                  PromptIcon::Error);
        // What was to be written is on no disk: the close and the exit ask about it again.
        setModified(true);
        return false;
    }
    setModified(false);
    return true;
}

// The file is moved first, and the path in memory changes only when that worked. The file still
// holds the old name inside, so the workspace is marked modified until the next save writes the
// new one.
bool AdmWorkspace::rename(const std::string& newPath) {
    std::string error;
    if (!platform::moveWithoutReplacing(getPath(), newPath, &error)) {
        TLOG_WARNING(logcat::ProjectManager, error);
        return false;
    }
    setFullPath(newPath);
    if (services_.observer != nullptr)
        services_.observer->renamed(*this);
    setModified(true);
    return true;
}

// ---- the workspace-interface file ----

std::vector<std::uint64_t> AdmWorkspace::recordedDocuments() const {
    // A document is recorded when it is an editor with a path and text and belongs to an item that
    // is not a loose file. Without a document host the list is empty.
    std::vector<std::uint64_t> recorded;
    DocumentHost* documents = services_.documents;
    if (documents == nullptr)
        return recorded;
    for (const DocumentHost::DocumentId document : documents->documents()) {
        if (documents->kind(document) != DocumentHost::Kind::Editor || documents->path(document).empty() ||
            !documents->holdsText(document))
            continue;
        const AdmFile* item = documents->item(document);
        if (item != nullptr && item->getKind() != AdmFile::kLooseFile)
            recorded.push_back(document);
    }
    return recorded;
}

TiXmlElement AdmWorkspace::writeLayoutElement() const {
    TiXmlElement section = newTarget("workspacelayout");
    TiXmlElement opened("openeddocuments");
    const std::string folder = getFolder();
    std::string active;
    // This may be null, but the loop below then has nothing to go through, since recordedDocuments
    // returns an empty list in that case.
    DocumentHost* documents = services_.documents;
    // The first opened first: reopening the workspace opens them in the same order again, where
    // newest first would reverse their order at every reopen.
    for (const std::uint64_t document : recordedDocuments()) {
        TiXmlElement file("file");
        const std::string path = writeModelPath(documents->path(document), folder);
        file.InsertEndChild(textElement("path", path));
        file.InsertEndChild(textElement("lineno", std::to_string(documents->caretLine(document))));
        opened.InsertEndChild(file);
        // The active document is written only when it is among the recorded ones; with a loose
        // file in front, the element is left out.
        if (documents->isActive(document))
            active = path;
    }
    section.InsertEndChild(opened);
    if (!active.empty())
        section.InsertEndChild(textElement("activedocument", active));
    return section;
}

// Bookmarks are written in list order, which loading keeps, so the order set by moveBookmark
// lasts. The counter for new bookmarks is stored along with them.
TiXmlElement AdmWorkspace::writeBookmarksElement() const {
    TiXmlElement section = newTarget("bookmarks");
    section.SetAttribute("nextnewbookmarkid", nextNewBookmarkId_);
    for (const auto& bookmark : bookmarks_) {
        TiXmlElement element("bookmark");
        element.SetAttribute("name", bookmark->name);
        element.SetAttribute("filelocation", bookmark->fileLocation);
        element.SetAttribute("line", bookmark->line);
        // Ours: the bookmark drawn bold stays the current one after a restart.
        if (bookmark.get() == currentBookmark_)
            element.SetAttribute("current", 1);
        section.InsertEndChild(element);
    }
    return section;
}

// Two cases leave the file untouched: it exists but cannot be used, or it was found to be newer
// when it was loaded. Failures are logged and handed back, not shown, so the caller decides
// whether to ask the user.
bool AdmWorkspace::saveWorkspaceInfo(std::string* error) {
    TiXmlDocument document;
    const std::string path = getInfoPath();
    const XmlLoadResult existing = loadXmlFile(path, document);
    std::string why;
    if (existing.existsButUnusable()) {
        // Rebuilding it would lose whatever the file held: it stays as it is.
        why = existing.error;
    } else if (newerInfoFile_) {
        why = path + ": " + loadResourceString(resources::IDS_WORKSPACE_LAYOUT_NEWER);
    } else {
        // Both sections are replaced in the document that was read, which keeps any others the
        // file has.
        replaceTarget(document, "workspacelayout", writeLayoutElement());
        replaceTarget(document, "bookmarks", writeBookmarksElement());
        if (saveXmlFile(document, path, &why))
            return true;
    }
    TLOG_WARNING(logcat::ProjectManager, why);
    if (error != nullptr)
        *error = why;
    return false;
}

// A missing file is no error and returns silently, while an unusable one is reported. Bookmarks
// are appended to those already held and come before the document part, so they load even without
// a document host.
void AdmWorkspace::loadWorkspaceInfo() {
    TiXmlDocument document;
    const XmlLoadResult loaded = loadXmlFile(getInfoPath(), document);
    if (loaded.existsButUnusable())
        services_.prompter.inform(
            formatResourceString(resources::IDS_WORKSPACE_LAYOUT_UNREADABLE,
                                 {getInfoPath(), reasonWithoutPath(loaded.error, getInfoPath())}),
            PromptIcon::Exclamation);
    if (!loaded.loaded())
        return;
    newerInfoFile_ = writtenByNewerVersion(document);
    if (newerInfoFile_)
        services_.prompter.inform(formatResourceString(resources::IDS_WORKSPACE_FILE_NEWER, {getInfoPath()}),
                                  PromptIcon::Exclamation);
    if (const TiXmlElement* section = findTarget(document, "bookmarks")) {
        // The limits keep the cast to int in range: -4 becomes 0, and anything above 1073741824
        // becomes that number.
        if (std::optional<std::string> next = xmlAttribute(*section, "nextnewbookmarkid"))
            nextNewBookmarkId_ = static_cast<int>(std::clamp<long long>(leadingNumber(*next, 0), 0, 1 << 30));
        for (const TiXmlElement* element = section->FirstChildElement("bookmark"); element != nullptr;
             element = element->NextSiblingElement("bookmark")) {
            Bookmark bookmark;
            bookmark.name = xmlAttribute(*element, "name").value_or("");
            bookmark.fileLocation = fromWindowsPath(xmlAttribute(*element, "filelocation").value_or(""));
            // Lines count from 1 here, so a missing, zero or negative value gives 1.
            bookmark.line = static_cast<int>(std::clamp<long long>(
                leadingNumber(xmlAttribute(*element, "line").value_or("1"), 1), 1, 1 << 30));
            Bookmark& added = addBookmark(bookmark);
            if (xmlAttribute(*element, "current").value_or("0") == "1")
                selectBookmark(&added);
        }
    }
    DocumentHost* documents = services_.documents;
    const TiXmlElement* layout = findTarget(document, "workspacelayout");
    if (documents == nullptr || layout == nullptr)
        return;
    const std::string folder = getFolder();
    std::vector<std::string> missing;
    // Returns the opened document, or 0 when the path is no regular file. Missing paths are
    // collected rather than reported at once, and a path listed twice is kept once.
    const auto openPath = [&](const std::string& path) -> DocumentHost::DocumentId {
        if (!std::filesystem::is_regular_file(path)) {
            if (std::find(missing.begin(), missing.end(), path) == missing.end())
                missing.push_back(path);
            return 0;
        }
        // An item from a project is preferred, so the document is tied to it. When several
        // projects hold the path, the last match is used; with none, the file is added as a loose
        // one.
        AdmFile* item = nullptr;
        for (const auto& project : projects_) {
            for (AdmFolder* root : project->getRootFolders()) {
                if (auto* found = dynamic_cast<AdmFile*>(root->findChild(path)))
                    item = found;
            }
        }
        if (item == nullptr)
            item = &looseFiles_.addFile(path);
        return item->open(services_);
    };
    // The setting governs just this list. The active document below is opened even when the
    // setting is off.
    if (services_.loadLastOpenFiles) {
        if (const TiXmlElement* opened = layout->FirstChildElement("openeddocuments")) {
            for (const TiXmlElement* file = opened->FirstChildElement("file"); file != nullptr;
                 file = file->NextSiblingElement("file")) {
                const char* path = childText(*file, "path");
                if (path == nullptr)
                    continue;
                const DocumentHost::DocumentId document = openPath(readModelPath(path, folder));
                // The line is applied only to a document that really opened; 0 stands for none.
                if (const char* line = childText(*file, "lineno"); document != 0 && line != nullptr)
                    documents->gotoLine(document, static_cast<int>(std::clamp<long long>(
                                                      leadingNumber(line, 0), 0, 1 << 30)));
            }
        }
    }
    // The active document is opened after the listed ones. Its file is checked here first, so a
    // missing one adds no report of its own.
    if (const char* active = childText(*layout, "activedocument")) {
        const std::string path = readModelPath(active, folder);
        if (std::filesystem::is_regular_file(path))
            openPath(path);
    }
    // Each named once, with its path and the file that lists it.
    for (const std::string& path : missing)
        services_.prompter.inform(
            formatResourceString(resources::IDS_LAYOUT_FILE_NOT_FOUND, {path, getInfoPath()}),
            PromptIcon::Error);
}

// ---- projects ----

AdmProject* AdmWorkspace::findProject(const std::string& name) const {
    // The comparison is exact, including upper and lower case.
    for (const auto& project : projects_)
        if (project->getName() == name)
            return project.get();
    return nullptr;
}

// Takes the pointer by reference: on success it is moved into the list, on a duplicate name the
// project is deleted, and either way the caller's pointer is null afterwards. A null pointer gives
// false without a message.
bool AdmWorkspace::addProject(std::unique_ptr<AdmProject>& project, bool activate) {
    if (!project)
        return false;
    if (findProject(project->getName()) != nullptr) {
        inform(loadResourceString(resources::IDS_PROJECT_SAME_NAME));
        project.reset();
        return false;
    }
    project->setWorkspace(this);
    projects_.push_back(std::move(project));
    // The size is tested after the push, so only the first project of an empty workspace becomes
    // active by itself.
    if (activate && projects_.size() == 1) {
        activeProject_ = projects_.back().get();
        activateProfilesOf(*activeProject_);
    }
    setModified(true);
    return true;
}

bool AdmWorkspace::removeProject(const AdmProject& project) {
    // The project is found by address. One that this workspace does not hold gives false and
    // changes nothing.
    const auto at = std::find_if(projects_.begin(), projects_.end(),
                                 [&project](const auto& held) { return held.get() == &project; });
    if (at == projects_.end())
        return false;
    tasks_->purgeProject(project);
    // Its compile would otherwise end into a project that is gone.
    if (services_.taskActions != nullptr)
        services_.taskActions->forgetProject(project);
    launched_.erase(&project);
    const bool wasActive = activeProject_ == &project;
    if (wasActive)
        activeProject_ = nullptr;
    // The observer is told while the project still exists, because it receives a reference to it.
    // The active link is already null by then, so it does not lead to the project being removed.
    if (services_.observer != nullptr)
        services_.observer->removed(project);
    // This destroys the project, so the caller's reference is dead from here on. That is why
    // wasActive was worked out earlier.
    projects_.erase(at);
    if (wasActive && !projects_.empty())
        activeProject_ = projects_.front().get();
    setModified(true);
    if (wasActive && services_.activeProjectChanged)
        services_.activeProjectChanged();
    return true;
}

// The change is refused with a message while the current active project is being debugged. Null is
// allowed and means no active project; the active profiles then stay as they are.
void AdmWorkspace::setActiveProject(AdmProject* project) {
    if (activeProject_ != nullptr && activeProject_->getDebugging() != 0) {
        services_.prompter.inform(loadResourceString(resources::IDS_ACTIVE_PROJECT_UNDER_DEBUGGER),
                                  PromptIcon::Error);
        return;
    }
    if (project != nullptr && project != activeProject_)
        activateProfilesOf(*project);
    // Compared before the link is overwritten. The workspace is marked modified even when the
    // project is the same, but the callback runs only on a real change.
    const bool changed = project != activeProject_;
    activeProject_ = project;
    setModified(true);
    if (changed && services_.activeProjectChanged)
        services_.activeProjectChanged();
}

void AdmWorkspace::activateProfilesOf(AdmProject& project) {
    ProfileRegistry& profiles = services_.profiles;
    // A project without a JDK profile of its own compiles with the default one: that JDK's classes
    // come first, and a web project's server classes beside them, as its build has them.
    AdmCompiler* compiler = project.getCompiler();
    auto* web = dynamic_cast<AdmJspProject*>(&project);
    AdmServer* server = web != nullptr ? web->getServerProfile() : nullptr;
    // A null profile does not count as a difference by itself, but once the other one differs both
    // are handed over. For example, a project without a server whose JDK is already active changes
    // nothing, while one with another JDK also sets the active server to null.
    if ((compiler != nullptr && compiler != profiles.activeCompiler()) ||
        (server != nullptr && server != profiles.activeServer())) {
        profiles.setActiveCompiler(compiler);
        profiles.setActiveServer(server);
        if (services_.activateProfiles)
            services_.activateProfiles(compiler, server);
    }
}

// The process is kept under the project active at this moment and is released with it. Without an
// active project nothing is kept, and the process object is destroyed when the call ends.
void AdmWorkspace::keepLaunchedProcess(std::unique_ptr<platform::Process> process) {
    if (activeProject_ != nullptr && process)
        launched_[activeProject_].push_back(std::move(process));
}

bool AdmWorkspace::parseActiveProjectFiles() {
    return activeProject_ != nullptr && activeProject_->createThreadForParsingChildFiles();
}

// ---- bookmarks ----

Bookmark& AdmWorkspace::addBookmark(const Bookmark& bookmark) {
    // Each bookmark is allocated on its own, so references and currentBookmark_ stay valid while
    // the list grows or is reordered.
    bookmarks_.push_back(std::make_unique<Bookmark>(bookmark));
    return *bookmarks_.back();
}

bool AdmWorkspace::removeBookmark(const Bookmark& bookmark) {
    const auto at = std::find_if(bookmarks_.begin(), bookmarks_.end(),
                                 [&bookmark](const auto& held) { return held.get() == &bookmark; });
    if (at == bookmarks_.end())
        return false;
    // The link goes before the bookmark does. No neighbour takes its place, so nextBookmark then
    // starts at the first one and previousBookmark at the last.
    if (currentBookmark_ == &bookmark)
        currentBookmark_ = nullptr;
    bookmarks_.erase(at);
    return true;
}

bool AdmWorkspace::moveBookmark(const Bookmark& bookmark, std::size_t index) {
    const auto at = std::find_if(bookmarks_.begin(), bookmarks_.end(),
                                 [&bookmark](const auto& held) { return held.get() == &bookmark; });
    if (at == bookmarks_.end())
        return false;
    std::unique_ptr<Bookmark> moved = std::move(*at);
    bookmarks_.erase(at);
    // The index counts positions after the bookmark was taken out. With A, B, C, moving A to 1
    // leaves B, C and inserts between them: B, A, C. An index of 9 is cut to 2, the end. The
    // current bookmark stays current, as the object itself keeps its address.
    index = std::min(index, bookmarks_.size());
    bookmarks_.insert(bookmarks_.begin() + static_cast<std::ptrdiff_t>(index), std::move(moved));
    return true;
}

void AdmWorkspace::clearBookmarks() {
    currentBookmark_ = nullptr;
    bookmarks_.clear();
}

Bookmark* AdmWorkspace::nextBookmark() {
    if (bookmarks_.empty())
        return nullptr;
    const auto at = std::find_if(bookmarks_.begin(), bookmarks_.end(),
                                 [this](const auto& held) { return held.get() == currentBookmark_; });
    // The end test comes first, since stepping past the end would be invalid. With A, B, C the
    // step from C leads to A, and without a current bookmark the walk starts at A.
    currentBookmark_ =
        (at == bookmarks_.end() || at + 1 == bookmarks_.end()) ? bookmarks_.front().get() : (at + 1)->get();
    return currentBookmark_;
}

Bookmark* AdmWorkspace::previousBookmark() {
    if (bookmarks_.empty())
        return nullptr;
    const auto at = std::find_if(bookmarks_.begin(), bookmarks_.end(),
                                 [this](const auto& held) { return held.get() == currentBookmark_; });
    // The mirror image: from the first bookmark, or without a current one, the walk goes to the
    // last.
    currentBookmark_ =
        (at == bookmarks_.end() || at == bookmarks_.begin()) ? bookmarks_.back().get() : (at - 1)->get();
    return currentBookmark_;
}

// Only a bookmark held in the list is taken. Null or a bookmark of another workspace leaves the
// selection unchanged.
void AdmWorkspace::selectBookmark(Bookmark* bookmark) {
    if (std::any_of(bookmarks_.begin(), bookmarks_.end(),
                    [bookmark](const auto& held) { return held.get() == bookmark; }))
        currentBookmark_ = bookmark;
}

// ---- closing ----

bool AdmWorkspace::closeWithPrompts() {
    // The questions run from documents to projects to the workspace file and last to the layout.
    // False means the user stopped or a save failed, and the workspace is still open. What was
    // saved before that point stays saved.
    DocumentHost* documents = services_.documents;

    // Every question is answered before anything closes: a Cancel anywhere, or a save that did not
    // happen (a cancelled file name), leaves every document open with its changes.
    std::vector<DocumentHost::DocumentId> named;
    std::vector<DocumentHost::DocumentId> dropped;
    // Undoes the "do not save" answers when the closing stops: documents whose changes were given
    // up are marked modified again, so the next close asks about them once more.
    const auto keepAll = [&] {
        for (const DocumentHost::DocumentId document : dropped)
            documents->setModified(document, true);
        // The save-files dialog marks the documents the user chose not to save.
        for (const DocumentHost::DocumentId document : named)
            if (documents->isModified(document))
                documents->setModified(document, true);
    };
    if (documents != nullptr) {
        bool noToAll = false;
        for (const DocumentHost::DocumentId document : documents->documents()) {
            if (documents->kind(document) != DocumentHost::Kind::Editor || !documents->isModified(document))
                continue;
            // Named documents are listed together below; new, unnamed ones are asked about one by one.
            if (documents->item(document) != nullptr || !documents->path(document).empty()) {
                named.push_back(document);
                continue;
            }
            const PromptAnswer answer =
                noToAll ? PromptAnswer::No
                        : services_.prompter.ask(formatResourceString(resources::IDS_SAVE_FILE_QUESTION,
                                                                      {documents->title(document)}),
                                                 PromptButtons::YesNoNoToAllCancel, PromptIcon::Question);
            // Once given, the answer covers the remaining unnamed documents, which then count as
            // No without a prompt. Named documents and projects are still asked about.
            noToAll = noToAll || answer == PromptAnswer::NoToAll;
            if (answer == PromptAnswer::Cancel ||
                (answer == PromptAnswer::Yes && !documents->save(document, true))) {
                keepAll();
                return false;
            }
            if (answer != PromptAnswer::Yes) {
                documents->discardChanges(document);
                dropped.push_back(document);
            }
        }
        // The named documents share one dialog, shown only when there are some. A false result
        // stops the closing like a Cancel.
        if (!named.empty() && !documents->saveModifiedWithDialog(named)) {
            keepAll();
            return false;
        }
    }

    // A No leaves the project marked modified and goes on; its changes are lost when the project
    // is freed.
    for (const auto& project : projects_) {
        if (!project->isModified())
            continue;
        const PromptAnswer answer = services_.prompter.ask(
            formatResourceString(resources::IDS_SAVE_PROJECT_QUESTION, {project->getName()}),
            PromptButtons::YesNoCancel, PromptIcon::Question);
        if (answer == PromptAnswer::Cancel || (answer == PromptAnswer::Yes && !project->save(false))) {
            keepAll();
            return false;
        }
    }

    // A workspace whose file has vanished is treated like a changed one. With saveBeforeExit a
    // titled workspace is saved without asking; an untitled one is asked about, and on Yes save
    // asks for a path.
    if (isModified() || untitled_ || !std::filesystem::exists(getPath())) {
        // A newer version's file is never written without the question.
        if (services_.saveBeforeExit && !untitled_ && !newerFile_) {
            if (!save(false)) {
                keepAll();
                return false;
            }
        } else {
            const PromptAnswer answer =
                services_.prompter.ask(loadResourceString(resources::IDS_SAVE_WORKSPACE_QUESTION),
                                       PromptButtons::YesNoCancel, PromptIcon::Question);
            if (answer == PromptAnswer::Cancel || (answer == PromptAnswer::Yes && !save(false))) {
                keepAll();
                return false;
            }
        }
    }

    // The open documents and bookmarks are written before anything closes: when they cannot be,
    // the user hears why and decides while everything is still open.
    std::string why;
    // An untitled workspace has no layout file to write. Yes here means closing although the
    // layout was not saved.
    if (!untitled_ && !saveWorkspaceInfo(&why)) {
        const PromptAnswer answer = services_.prompter.ask(
            formatResourceString(resources::IDS_WORKSPACE_LAYOUT_NOT_SAVED,
                                 {getInfoPath(), reasonWithoutPath(why, getInfoPath())}),
            PromptButtons::YesNo, PromptIcon::Exclamation);
        if (answer != PromptAnswer::Yes) {
            keepAll();
            return false;
        }
    }
    // The argument says the layout has been dealt with, so closing does not try to write it a
    // second time.
    closeNow(true);
    return true;
}

// Closes without questions and therefore writes the layout itself, unless the workspace is
// untitled. The result tells whether that worked.
bool AdmWorkspace::closeNow() {
    return closeNow(false);
}

void AdmWorkspace::stopStartedServers() {
    std::vector<AdmServer*> started;
    for (const auto& server : services_.profiles.servers())
        if (server->isStarted())
            started.push_back(server.get());
    // The last one started is the one the server pane may still run: it goes first, beside its tool;
    // the stop commands of the others (servers in the background) run in the pane after it.
    std::sort(started.begin(), started.end(),
              [](const AdmServer* a, const AdmServer* b) { return a->startOrder() > b->startOrder(); });
    ToolRunner* tools = services_.tools;
    for (std::size_t i = 0; i < started.size(); ++i) {
        // The command is fetched while the server still counts as started, then the mark is
        // cleared. Without a tool runner the marks are cleared too, but no command runs.
        CommandSpec command = started[i]->getShutdownCommandExpanded();
        started[i]->clearStarted();
        if (tools == nullptr)
            continue;
        // With servers started in the order 1, 2, 3, the third is stopped at once, even with an
        // empty command, and 2 and 1 are handed over to wait for the pane. Those with an empty
        // command are skipped.
        if (i == 0) {
            tools->stopWith(OutputPane::Server, command, kServerStopGraceMs);
        } else if (!command.argv.empty()) {
            // The lambda runs later, after this loop has ended, so it owns its copy of the command
            // and does not refer to the local one.
            tools->whenIdle(OutputPane::Server, [tools, command = std::move(command)] {
                tools->stopWith(OutputPane::Server, command, kServerStopGraceMs);
            });
        }
    }
}

bool AdmWorkspace::closeNow(bool layoutWritten) {
    DocumentHost* documents = services_.documents;
    ToolRunner* tools = services_.tools;
    if (tools != nullptr && tools->isRunning(OutputPane::Ant))
        tools->stop(OutputPane::Ant);
    // Pages other than web pages go with the workspace.
    if (documents != nullptr) {
        for (const DocumentHost::DocumentId document : documents->documents())
            if (documents->kind(document) == DocumentHost::Kind::Other)
                documents->close(document);
    }

    stopStartedServers();
    // A closing workspace goes to the recent workspaces; an untitled one leaves its projects there,
    // which open as workspaces of their own. Documents reach the recent files as they close.
    if (services_.addRecentWorkspace) {
        // The existence test keeps a workspace file that was deleted meanwhile out of the recent
        // list; its projects are then offered instead, just as for an untitled workspace.
        if (!untitled_ && std::filesystem::exists(getPath())) {
            services_.addRecentWorkspace(getPath());
        } else {
            for (const auto& project : projects_)
                if (std::filesystem::exists(project->getPath()))
                    services_.addRecentWorkspace(project->getPath());
        }
    }
    if (services_.folderWatcher != nullptr)
        services_.folderWatcher->unwatchAll();
    // This has to come before the editors close and the bookmarks are cleared, because the layout
    // is built from what is open at this moment. A failure does not stop the closing; it only
    // shows in the result.
    const bool result = layoutWritten || untitled_ || saveWorkspaceInfo();
    if (documents != nullptr) {
        for (const DocumentHost::DocumentId document : documents->documents())
            if (documents->kind(document) == DocumentHost::Kind::Editor)
                documents->close(document);
    }
    clearBookmarks();
    if (services_.output != nullptr)
        services_.output->clear(OutputPane::Build);
    // Drops the active link and runs the change callback if there was one. The projects themselves
    // stay in the list until the workspace is destroyed or loaded again.
    setActiveProject(nullptr);
    return result;
}

} // namespace talvor
