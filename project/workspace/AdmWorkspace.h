#pragma once

#include "core/ActiveProjectAccess.h"
#include "project/model/AdmContainer.h"
#include "project/model/AdmGroup.h"
#include "project/workspace/Bookmark.h"
#include "project/workspace/WorkspaceTaskQueue.h"

#include <tinyxml.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace talvor::platform {
class Process;
}

// The open workspace: its projects with one active project, the group of external files, the task
// queue and the bookmarks. Stored in the workspace file (".cws": the projects and the active one) and
// the workspace-interface file (the same folder and name, ".cwi": open documents and bookmarks).
// All calls on the UI thread.
namespace talvor {

class AdmProject;
struct ProjectServices;

class AdmWorkspace : public AdmContainer, public ActiveProjectAccess {
public:
    explicit AdmWorkspace(ProjectServices& services);
    ~AdmWorkspace() override;

    ProjectServices& services() const { return services_; }
    bool isUntitled() const { return untitled_; }
    void setFullPath(const std::string& path);
    // The ".cwi" beside the ".cws": the workspace's folder, its name and ".cwi".
    std::string getInfoPath() const;
    // The folder of the ".cws", without a trailing '/'.
    std::string getFolder() const;
    // Where Save offers to write the ".cws": its own path, or for an untitled one the folder and
    // name of the project it holds (the active one), else the default folder.
    std::string suggestedPath() const;

    // ---- the workspace file ----
    // Reads the ".cws": opens its projects (each with the version check) and activates the recorded
    // one, else the first. False when the file cannot be read (the workspace then has no projects).
    bool load() override;
    // Saves the ".cws"; an untitled workspace (or saveAs) asks for the file first and writes a new
    // one; a titled one replaces its "workspace" section and keeps the rest of the file.
    bool save(bool saveAs) override;
    // Moves the ".cws" (never replacing a file).
    bool rename(const std::string& newPath) override;
    // A new file at the path with the "workspace" section, or the layout section alone.
    bool writeNewFile(const std::string& path, bool layout, std::string* error = nullptr);
    TiXmlElement writeWorkspaceElement() const;
    TiXmlElement writeLayoutElement() const;
    TiXmlElement writeBookmarksElement() const;
    // Replaces the layout and bookmarks sections of the ".cwi" (other content stays); false with the
    // reason when it was not written. A ".cwi" that exists but holds no usable XML is never rebuilt.
    bool saveWorkspaceInfo(std::string* error = nullptr);
    // Reads the ".cwi": the bookmarks, then (with "loadLastOpenFiles") the open documents and the
    // active one; files that are gone are reported together at the end, and so is a ".cwi" that
    // cannot be read.
    void loadWorkspaceInfo();

    // ---- projects ----
    const std::vector<std::unique_ptr<AdmProject>>& getProjects() const { return projects_; }
    // What the last load could not open: one message a project, naming it and the reason.
    const std::vector<std::string>& getUnopenedProjects() const { return unopened_; }
    // Why the last load could not read the workspace file ("PATH: reason"); empty after a good one.
    const std::string& getLoadError() const { return loadError_; }
    // The ".cws" was written by a newer version: Save leaves it as it is (Save As writes a new one).
    bool isNewerFile() const { return newerFile_; }
    AdmProject* getActiveProject() const { return activeProject_; }
    // Appends the project; a project of the same name is refused (and the caller keeps it).
    bool addProject(std::unique_ptr<AdmProject>& project, bool activate);
    // Deletes the project with its queued steps; the first remaining one becomes active.
    bool removeProject(const AdmProject& project);
    void setActiveProject(AdmProject* project);
    AdmProject* findProject(const std::string& name) const;

    // ---- ActiveProjectAccess ----
    bool hasActiveProject() const override { return activeProject_ != nullptr; }
    void keepLaunchedProcess(std::unique_ptr<platform::Process> process) override;
    bool parseActiveProjectFiles() override;

    // ---- bookmarks ----
    const std::vector<std::unique_ptr<Bookmark>>& getBookmarks() const { return bookmarks_; }
    Bookmark& addBookmark(const Bookmark& bookmark);
    // Deletes the bookmark; false when the workspace does not hold it.
    bool removeBookmark(const Bookmark& bookmark);
    // Moves the bookmark to the index (clamped to the list); false when the workspace does not hold it.
    bool moveBookmark(const Bookmark& bookmark, std::size_t index);
    void clearBookmarks();
    Bookmark* getCurrentBookmark() const { return currentBookmark_; }
    Bookmark* nextBookmark();
    Bookmark* previousBookmark();
    void selectBookmark(Bookmark* bookmark);
    int getNextNewBookmarkId() const { return nextNewBookmarkId_; }
    void setNextNewBookmarkId(int id) { nextNewBookmarkId_ = id; }

    // ---- external files and the queue ----
    AdmGroup& getLooseFiles() { return looseFiles_; }
    WorkspaceTaskQueue& tasks() { return *tasks_; }
    // A tool of a pane ended (the tool runner's report, on the UI thread): the queue moves on.
    void onProcessEnded(const ToolEnd& end) { tasks_->onProcessEnded(end); }

    // Asks what to save before the workspace closes (documents, projects, the workspace), writes the
    // ".cwi", stops the program's tools and servers. A ".cwi" that cannot be written is told with its
    // reason, and the user chooses to close without it or to stay. False when the user cancelled or
    // stayed: the workspace stays open, every document with it. The caller deletes the workspace
    // afterwards.
    bool closeWithPrompts();
    // The closing part alone, asking nothing: the tools and servers stop, the ".cwi" is written and
    // the editors close (documents still modified are asked about by their own close). False when
    // the ".cwi" could not be written.
    bool closeNow();

private:
    // The project's JDK profile (its own, else the default one) and a web project's server profile
    // become the active ones, when they are not.
    void activateProfilesOf(AdmProject& project);
    // Documents that the layout records: editor documents with a path and text, shown through an
    // item of this workspace that is no loose file.
    std::vector<std::uint64_t> recordedDocuments() const;
    void inform(const std::string& message);
    // closeNow, with the ".cwi" written already or still to write.
    bool closeNow(bool layoutWritten);
    // Every server this program started is ended: by its stop command, and when that fails or the
    // server outlives it by the grace time, as the server pane's Stop ends it.
    void stopStartedServers();
    static constexpr int kServerStopGraceMs = 5000;

    ProjectServices& services_;
    std::vector<std::unique_ptr<AdmProject>> projects_;
    AdmProject* activeProject_ = nullptr;
    AdmGroup looseFiles_;
    std::unique_ptr<WorkspaceTaskQueue> tasks_;
    std::vector<std::unique_ptr<Bookmark>> bookmarks_;
    Bookmark* currentBookmark_ = nullptr;
    bool untitled_ = true;
    int nextNewBookmarkId_ = 0;
    // Programs started for a project, kept until the project goes.
    std::map<const AdmProject*, std::vector<std::unique_ptr<platform::Process>>> launched_;
    // While loading, messages are gathered and shown together at the end.
    std::vector<std::string>* gatheredMessages_ = nullptr;
    std::vector<std::string> unopened_;
    std::string loadError_;
    // Files a newer version wrote: read, told once, and not written over while the workspace is open.
    bool newerFile_ = false;
    bool newerInfoFile_ = false;
};

} // namespace talvor
