#pragma once

#include "platform/FolderChangeWatcher.h"

#include <functional>
#include <string>
#include <vector>

// Keeps the project tree in step with changes made on disk outside the program: each event reaches
// the source roots, the output folder and the web root of every open project, whose items are added,
// removed or renamed; changes under a web project's WEB-INF also reach its tag libraries. UI thread
// only: the watcher's events are posted here.
namespace talvor {

class AdmBase;
class AdmFolder;
class AdmProject;

// The tree updates for one container (a root folder item) and a path of the event.
bool renameProjectItemByPath(AdmFolder& container, const std::string& oldPath, const std::string& newPath);
bool removeProjectItemByPath(AdmFolder& container, const std::string& path);
// The item of a new entry; a folder that held nothing shown gets its expand button from the model
// (ItemObserver::gotFirstChild).
void addProjectItemForPath(AdmFolder& container, const std::string& path);
bool refreshProjectItemByPath(AdmFolder& container, const std::string& path);
// Brings the container's items in line with the disk (after lost events): vanished entries go,
// new ones come, items still there stay as they are.
void relistProjectItems(AdmFolder& container);
// Every item of the container goes (the folder itself went from the disk).
void clearProjectItems(AdmFolder& container);

class CZemitDirectoryChangeHandler {
public:
    using Projects = std::function<std::vector<AdmProject*>()>;

    // `projects` answers the open workspace's projects in order (none without a workspace). The
    // tree and the panes beside it learn of the items' changes through the model's ItemObserver.
    explicit CZemitDirectoryChangeHandler(Projects projects);

    // Which notifications are let through: added, removed, modified, renamed.
    static bool filterNotification(int action) { return action >= 1 && action <= 4; }

    void onFileAdded(const std::string& path);
    void onFileRemoved(const std::string& path);
    void onFileNameChanged(const std::string& oldPath, const std::string& newPath);
    void onFileModified(const std::string& path);
    // Lost events: every container is listed again.
    void onOverflow();
    // The watcher's report, as one of the above.
    void handle(const platform::FolderChange& change);

private:
    void notify(const platform::FolderChange& change);
    void apply(AdmFolder& container, const platform::FolderChange& change);

    Projects projects_;
};

} // namespace talvor
