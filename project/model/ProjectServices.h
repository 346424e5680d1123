#pragma once

#include "project/model/MainClassFinder.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

// What a project needs from the program around it, handed to every project it creates. The
// references must outlive the projects.
namespace talvor::platform {
class UiPoster;
}

namespace talvor {

class AdmCompiler;
class AdmProject;
class AdmServer;
class BackgroundParser;
class FolderWatcher;
class OutputSink;
class ToolRunner;
class WorkspaceTaskActions;
class DesktopIntegration;
class DocumentHost;
class ItemObserver;
class ProfileRegistry;
class UserPrompter;

struct ProjectServices {
    ProjectServices(ProfileRegistry& profileRegistry, UserPrompter& userPrompter)
        : profiles(profileRegistry), prompter(userPrompter) {}

    ProfileRegistry& profiles;
    UserPrompter& prompter;
    // The project tree; nullptr while there is none.
    ItemObserver* observer = nullptr;
    // The editor documents; nullptr while there are none (headless tools).
    DocumentHost* documents = nullptr;
    // The desktop (trash, associations); nullptr: the freedesktop trash alone.
    DesktopIntegration* desktop = nullptr;
    // The output panes and the tools that write into them; nullptr in headless tools.
    OutputSink* output = nullptr;
    ToolRunner* tools = nullptr;
    // What queued steps do that other parts build (project compile, runs, deploys).
    WorkspaceTaskActions* taskActions = nullptr;
    FolderWatcher* folderWatcher = nullptr;
    // Where workers hand their results to the UI thread (a web run's browser step); nullptr: none,
    // and such workers do not start.
    platform::UiPoster* ui = nullptr;
    // Parses files for the projects' background parse; nullptr: each model's own disk parse.
    BackgroundParser* backgroundParser = nullptr;
    // Settings the model reads.
    int tabWidth = 4;
    bool silentReload = false;
    bool saveBeforeExit = false;
    bool loadLastOpenFiles = true;
    // Where new workspaces are saved first.
    std::string defaultFolder;
    // The recent-workspace list (File > Recent Projects) takes the path of a closing workspace.
    std::function<void(const std::string&)> addRecentWorkspace;
    // A compiled class of a project opens as the source the program makes of it (read-only); the
    // document, or 0. Without it a class file is refused like an archive.
    std::function<std::uint64_t(const std::string&)> openClassFile;
    // The JDK and server profiles of a newly active project become those of the symbol database.
    std::function<void(AdmCompiler*, AdmServer*)> activateProfiles;
    // The workspace's active project changed (the Ant view lists the new one's targets).
    std::function<void()> activeProjectChanged;
    // The debugger's port of the settings.
    int debuggerPort = 6000;
    // The qualified name of a class of the project with a main method; nothing when there is none
    // (or nothing can tell yet).
    std::function<std::optional<std::string>(const AdmProject&)> findMainClass = &MainClassFinder::find;
    // Writes the applet test page for the class and answers its path; empty when none was made.
    std::function<std::string(AdmProject&, const std::string& className)> writeAppletTestPage;
};

} // namespace talvor
