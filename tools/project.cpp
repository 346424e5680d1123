// talvor-project --profiles: prints the "compilers" and "servers" elements of the settings' JDK and
//                server profiles as the profile dialogs write them (passwords never appear).
// talvor-project [--jdk HOME] [--tomcat BASE [--server-port PORT] [--server-start COMMAND]]
//                [--validate] [--tree] [--pane] [--round-trip OUT] [--clean] [--write-build-xml] [--build]
//                [--run [--profile NAME] [--debug]] [--ant TARGET] [--parse] [--watch [--seconds N]]
//                FILE.cpj...: reads each project file
// and prints its model and, for every run profile, the argument vector it runs and debugs with.
// With --jdk that JDK is the default JDK profile; with --tomcat a Tomcat base (its conf/ folder) is
// the default server profile, at the port given (8080 else), started by the command given ("[$HOME]"
// stands for the base; else the base's bin/catalina.sh run). With --validate the problems found (missing
// paths, unknown profiles, bad names) follow, and the exit status is 1 when there are any. With --round-trip
// the project is saved as OUT (a file for one FILE, else a folder), read again, and whether both give
// the same model is reported; a difference also gives exit status 1. With --tree each root folder
// of the project is listed from disk and printed as the model holds it. A FILE.cws is a workspace:
// its projects (each as above), the active one, and from its ".cwi" the documents it reopens and its
// bookmarks; --round-trip saves both files as OUT and compares what they read back as. With --pane a
// workspace's tree is printed as the project manager pane shows it with every folder expanded: each
// node's text, [its image], " *" bold, " +" an expand button without children yet, " (open)" expanded.
// The actions then run in the order listed above, with the real tools, and print what the output
// panes would show: --clean deletes the compiled classes, --write-build-xml writes the Ant build file,
// --build compiles with javac, --run runs the active (or the named) profile after the pre-run check
// (which rebuilds outdated classes first; a web project packs its archive, starts its server and hands
// its page to xdg-open once the server answers), --ant runs Ant on the build file ("" for its default
// target). The exit status is then that of the last tool (128 + signal when a signal ended it, 127
// when it could not start, 1 when an action could not begin).
// --parse parses the project's sources in the background with the settings' default JDK loaded (a
// first start makes "Default_JDK" from the JDK found; --jdk names another): it prints the files
// parsed, skipped as current and failed, and the time to idle, for a cold walk and for a second one.
// --watch then follows the project's folders on disk and prints each folder event with the item
// changes it made, until interrupted (or for --seconds N).

#include "classpath/BootstrapLoader.h"
#include "classpath/PackageManager.h"
#include "core/JdkDiscovery.h"
#include "core/PathUtils.h"
#include "panes/MemoryTreePort.h"
#include "panes/ProjectTreeBuilder.h"
#include "platform/PostedCallQueue.h"
#include "project/build/AntBuild.h"
#include "project/build/AppletPageWriter.h"
#include "project/build/ProcessToolRunner.h"
#include "project/build/ProjectBuilder.h"
#include "project/build/ProjectTaskActions.h"
#include "project/files/ProjectDescription.h"
#include "project/files/ProjectFileOpen.h"
#include "project/files/ProjectXml.h"
#include "project/model/AdmBase.h"
#include "project/model/AdmCompiler.h"
#include "project/model/AdmFile.h"
#include "project/model/AdmFolder.h"
#include "project/model/AdmJspProject.h"
#include "project/model/AdmProject.h"
#include "project/model/AdmRunProfile.h"
#include "project/model/ItemObserver.h"
#include "project/model/ModelPaths.h"
#include "project/model/ProjectParseThreads.h"
#include "project/model/ProjectServices.h"
#include "project/model/UserPrompter.h"
#include "project/servers/AdmServerTC.h"
#include "project/servers/ServerRunContext.h"
#include "project/settings/CGlobalSetting.h"
#include "project/settings/JdkProfileActivation.h"
#include "project/settings/ProfileRegistry.h"
#include "project/workspace/AdmWorkspace.h"
#include "project/workspace/CZemitDirectoryChangeHandler.h"
#include "project/workspace/DocumentHost.h"
#include "project/workspace/InotifyFolderWatcher.h"
#include "project/workspace/PlatformDesktopIntegration.h"
#include "tools/ToolArguments.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <filesystem>
#include <iomanip>
#include <iostream>
#include <optional>
#include <string>

namespace talvor {

namespace {

using namespace talvor;

// Questions answered without a person: older files open (not read-only), messages go to stderr, the
// save dialog answers the round trip's path.
class ConsolePrompter : public UserPrompter {
public:
    PromptAnswer ask(const std::string& message, PromptButtons, PromptIcon) override {
        std::cerr << "talvor-project: " << message << " (answered No)\n";
        return PromptAnswer::No;
    }
    PromptWithCheckBox askWithCheckBox(const std::string& message, const std::string&, PromptIcon) override {
        std::cerr << "talvor-project: " << message << " (answered Yes)\n";
        return {PromptAnswer::Yes, false};
    }
    std::optional<std::string> chooseSavePath(const SaveDialogRequest&) override { return savePath; }
    void inform(const std::string& message, PromptIcon) override {
        std::cerr << "talvor-project: " << message << '\n';
    }

    std::optional<std::string> savePath;
};

// Documents "opened" from a workspace's layout: kept as records, so that the layout can be printed
// and written back.
class ListedDocuments : public DocumentHost {
public:
    struct Listed {
        std::string path;
        int line = 0;
        AdmFile* item = nullptr;
    };
    DocumentId findOpen(const std::string& path) override {
        for (std::size_t i = 0; i < listed.size(); ++i)
            if (listed[i].path == path)
                return i + 1;
        return 0;
    }
    DocumentId open(const std::string& path, const std::string&, AdmFile* item) override {
        DocumentId id = findOpen(path);
        if (id == 0) {
            listed.push_back({path, 0, item});
            id = listed.size();
        }
        active = id;
        return id;
    }
    std::vector<DocumentId> documents() override {
        std::vector<DocumentId> ids;
        for (std::size_t i = 0; i < listed.size(); ++i)
            ids.push_back(i + 1);
        return ids;
    }
    Kind kind(DocumentId) override { return Kind::Editor; }
    std::string path(DocumentId id) override { return listed[id - 1].path; }
    std::string title(DocumentId id) override { return listed[id - 1].path; }
    AdmFile* item(DocumentId id) override { return listed[id - 1].item; }
    void setItem(DocumentId id, AdmFile* item) override { listed[id - 1].item = item; }
    bool holdsText(DocumentId) override { return true; }
    int caretLine(DocumentId id) override { return listed[id - 1].line; }
    void gotoLine(DocumentId id, int line) override { listed[id - 1].line = line; }
    bool isActive(DocumentId id) override { return id == active; }
    bool isModified(DocumentId) override { return false; }
    void setModified(DocumentId, bool) override {}
    bool save(DocumentId, bool) override { return true; }
    void close(DocumentId) override {}
    void setPath(DocumentId id, const std::string& newPath) override { listed[id - 1].path = newPath; }
    std::optional<FileStamp> recordedStamp(DocumentId) override { return std::nullopt; }
    std::optional<DocumentText> textSnapshot(DocumentId) override { return std::nullopt; }
    bool reparse(DocumentId) override { return true; }
    bool reload(DocumentId) override { return true; }
    bool reloadDeclined(DocumentId) override { return false; }
    void setReloadDeclined(DocumentId, bool) override {}
    bool saveModifiedWithDialog(const std::vector<DocumentId>&) override { return true; }

    std::vector<Listed> listed;
    DocumentId active = 0;
};

void printCommand(const char* label, const RunCommand& command) {
    if (command.command)
        std::cout << "    " << label << ": " << command.command->display << '\n';
    else if (!command.error.empty())
        std::cout << "    " << label << ": (none) " << command.error << '\n';
    else
        std::cout << "    " << label << ": (none)\n";
}

void printProject(AdmProject& project) {
    std::cout << "project " << project.getName() << (project.isReadOnly() ? " (read-only)" : "") << '\n';
    std::cout << describeProject(project);
    for (const auto& profile : project.getRunProfiles()) {
        std::cout << "  profile " << profile->getName() << '\n';
        printCommand("run", profile->getCommandLine(false, false));
        printCommand("debug", profile->getCommandLine(true, false));
    }
}

void printFolder(const AdmFolder& folder, const std::string& indent) {
    for (const auto& child : folder.getChildren()) {
        if (const auto* subfolder = dynamic_cast<const AdmFolder*>(child.get())) {
            std::cout << indent << child->getFileName() << "/ [" << subfolder->getKind() << "]";
            if (!subfolder->getPackageName().empty() && subfolder->getKind() == AdmFolder::kSourceFolder)
                std::cout << " package " << subfolder->getPackageName();
            std::cout << '\n';
            printFolder(*subfolder, indent + "  ");
        } else if (const auto* file = dynamic_cast<const AdmFile*>(child.get())) {
            std::cout << indent << child->getFileName() << " [" << file->getKind() << "]\n";
        }
    }
}

void printTree(AdmProject& project) {
    project.listRootFolders();
    for (const AdmFolder* root : project.getRootFolders()) {
        std::cout << "  folder " << root->getPath() << '\n';
        printFolder(*root, "    ");
    }
}

// Saves the project as `target`, reads it again and compares the two models.
bool roundTrip(AdmProject& project, const std::string& target, ConsolePrompter& prompter,
               ProjectServices& services) {
    if (std::filesystem::exists(target)) {
        std::cerr << "talvor-project: " << target << " exists; the round trip writes a new file\n";
        return false;
    }
    const std::string before = describeProject(project);
    prompter.savePath = target;
    if (!project.save(true))
        return false;
    std::unique_ptr<AdmProject> reread = openProjectFile(target, services);
    if (!reread) {
        std::cerr << "talvor-project: " << target << " does not read back\n";
        return false;
    }
    const bool equal = describeProject(*reread) == before;
    std::cout << "round trip " << target << ": " << (equal ? "equal" : "differs") << '\n';
    if (!equal)
        std::cout << "--- read\n" << before << "--- saved and read again\n" << describeProject(*reread);
    return equal;
}

// The panes as a console: everything they would show goes to standard output as it comes.
class ConsolePanes : public OutputSink {
public:
    void append(OutputPane, std::string_view text, TextKind) override { std::cout << text << std::flush; }
    void clear(OutputPane) override {}
    void show(OutputPane) override {}
};

int statusOf(const ToolEnd& end) {
    if (end.startFailed)
        return 127;
    if (end.signal != 0)
        return 128 + end.signal;
    return end.exitCode;
}

// Runs the requested actions on one project, each waiting for its tool; answers the exit status. A web
// project's run goes on until its page was handed to the desktop (or the run gave up): the server's
// steps go through the workspace's queue, the browser step posts to this program's UI queue.
class ActionRunner : public ToolEndListener {
public:
    ActionRunner(UserPrompter& prompter, ProjectServices& services, AdmWorkspace& workspace)
        : services_(services), workspace_(workspace), builder_(runner_, panes_, prompter, hooks()),
          ant_(runner_, panes_, prompter),
          actions_(builder_, {},
                   ProjectTaskActions::WebSteps{[this](AdmServer& server) { deploy(server); }, {}}) {
        runner_.setEndListener(this);
        builder_.setPromptForBuild(false);
        services_.ui = &ui_;
        services_.tools = &runner_;
        services_.output = &panes_;
        services_.taskActions = &actions_;
    }
    ~ActionRunner() override {
        services_.ui = nullptr;
        services_.tools = nullptr;
        services_.output = nullptr;
        services_.taskActions = nullptr;
    }

    int run(AdmProject& project, const ToolArguments& arguments) {
        int status = 0;
        if (arguments.has("--clean"))
            builder_.clean(project);
        if (arguments.has("--write-build-xml") && !ant_.writeBuildXml(project))
            status = 1;
        if (arguments.has("--build"))
            status = wait(builder_.compile(project), OutputPane::Build);
        if (arguments.has("--run")) {
            AdmRunProfile* profile = project.getActiveRunProfile();
            if (std::optional<std::string> name = arguments.value("--profile")) {
                profile = nullptr;
                for (const auto& candidate : project.getRunProfiles()) {
                    if (candidate->getName() == *name)
                        profile = candidate.get();
                }
            }
            if (profile == nullptr) {
                std::cerr << "talvor-project: no such run profile\n";
                return 1;
            }
            const bool debug = arguments.has("--debug");
            // A web run's own tool is its packaging in the build pane.
            const OutputPane pane = project.isWebProject() ? OutputPane::Build : OutputPane::Run;
            status = builder_.execute(project, *profile, debug, false) ? wait(true, pane) : 1;
            if (queued_) {
                // The run was handed to a rebuild: the build's end runs it, or cancels it.
                status = wait(true, OutputPane::Build);
                if (queued_ && lastEnd_.succeeded()) {
                    AdmRunProfile* next = queued_;
                    queued_ = nullptr;
                    status = wait(builder_.execute(project, *next, queuedDebug_, true), pane);
                }
                queued_ = nullptr;
            }
            if (auto* web = dynamic_cast<AdmJspProject*>(&project))
                finishWebRun(*web);
        }
        if (std::optional<std::string> target = arguments.value("--ant")) {
            AntSettings settings;
            status = wait(ant_.runAnt(project, *target, settings), OutputPane::Ant);
        }
        builder_.waitForBackup(60000);
        return status;
    }

    void toolEnded(const ToolEnd& end) override {
        if (end.pane == OutputPane::Build && !builder_.buildEnded(end))
            queued_ = nullptr;
        if (end.pane == OutputPane::Ant)
            ant_.antEnded(end);
        workspace_.onProcessEnded(end);
        if (end.pane == waitingFor_) {
            lastEnd_ = end;
            ended_ = true;
        }
    }

private:
    ProjectBuilder::Hooks hooks() {
        ProjectBuilder::Hooks hooks;
        hooks.queueRunAfterBuild = [this](AdmRunProfile& profile, bool debug) {
            queued_ = &profile;
            queuedDebug_ = debug;
        };
        return hooks;
    }

    void deploy(AdmServer& server) {
        AdmProject* project = workspace_.getActiveProject();
        const AdmCompiler* jdk = project != nullptr ? project->getCompiler() : nullptr;
        ServerRunContext context{.tools = runner_,
                                 .output = panes_,
                                 .tasks = &workspace_.tasks(),
                                 .project = project,
                                 .javaHome = jdk != nullptr ? jdk->getHomePath() : std::string()};
        server.deploy(context);
    }

    // Waits until the page was handed on or the run gave up (at most two minutes: a server that never
    // finishes its steps leaves the run waiting).
    void finishWebRun(AdmJspProject& web) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
        while ((web.isRunInProgress() || web.isBrowserStepRunning()) &&
               std::chrono::steady_clock::now() < deadline)
            ui_.waitAndRunPending(100);
        ui_.runPending();
        if (web.isRunInProgress())
            std::cerr << "talvor-project: the page of " << web.getName() << " did not open\n";
    }

    // Waits for the end of the pane's tool just started; 1 when none was started.
    int wait(bool started, OutputPane pane) {
        if (!started)
            return 1;
        waitingFor_ = pane;
        ended_ = false;
        while (!ended_)
            ui_.waitAndRunPending(100);
        return statusOf(lastEnd_);
    }

    ProjectServices& services_;
    AdmWorkspace& workspace_;
    ConsolePanes panes_;
    platform::PostedCallQueue ui_;
    ProcessToolRunner runner_{panes_, ui_};
    ProjectBuilder builder_;
    AntBuild ant_;
    ProjectTaskActions actions_;
    AdmRunProfile* queued_ = nullptr;
    bool queuedDebug_ = false;
    OutputPane waitingFor_ = OutputPane::Run;
    bool ended_ = false;
    ToolEnd lastEnd_;
};

std::string describeWorkspace(AdmWorkspace& workspace, const ListedDocuments& documents) {
    std::string text = "workspace " + workspace.getName() + "\n";
    for (const auto& project : workspace.getProjects())
        text += "  project " + project->getName() + " " + project->getPath() + "\n";
    const AdmProject* active = workspace.getActiveProject();
    text += "  active " + (active != nullptr ? active->getName() : std::string("(none)")) + "\n";
    for (std::size_t i = 0; i < documents.listed.size(); ++i)
        text += "  document " + documents.listed[i].path + " line " +
                std::to_string(documents.listed[i].line) + (documents.active == i + 1 ? " (active)" : "") +
                "\n";
    for (const auto& bookmark : workspace.getBookmarks())
        text += "  bookmark " + bookmark->name + " " + bookmark->fileLocation + ":" +
                std::to_string(bookmark->line) + "\n";
    return text;
}

// Reads the workspace and its ".cwi"; false when the ".cws" cannot be read.
bool readWorkspace(AdmWorkspace& workspace, const std::string& path) {
    workspace.setFullPath(path);
    if (!workspace.load())
        return false;
    workspace.loadWorkspaceInfo();
    return true;
}

// Expands every folder node below the node, as a user opening them all would.
void expandAllFolders(ProjectTreeBuilder& builder, MemoryTreePort& tree, TreePort::Node node) {
    if (dynamic_cast<AdmFolder*>(builder.itemOf(node)) != nullptr)
        builder.expandNode(node);
    for (TreePort::Node child : tree.children(node))
        expandAllFolders(builder, tree, child);
}

void printPane(AdmWorkspace& workspace, ProjectServices& services, ConsolePrompter& prompter) {
    MemoryTreePort tree;
    ProjectTreeBuilder builder(tree, prompter);
    services.observer = &builder;
    builder.refreshTree(&workspace);
    expandAllFolders(builder, tree, tree.root());
    std::cout << "pane:\n" << tree.dump();
    builder.refreshTree(nullptr);
    services.observer = nullptr;
}

int showWorkspace(const std::string& path, ProjectServices& services, ConsolePrompter& prompter, bool tree,
                  bool pane, const std::optional<std::string>& out) {
    ListedDocuments documents;
    services.documents = &documents;
    AdmWorkspace workspace(services);
    if (!readWorkspace(workspace, path)) {
        std::cerr << "talvor-project: not opened: " << workspace.getLoadError() << '\n';
        return 1;
    }
    // The projects it could not open (the prompter named them and why) make the answer incomplete.
    const int status = workspace.getUnopenedProjects().empty() ? 0 : 1;
    const std::string description = describeWorkspace(workspace, documents);
    std::cout << description;
    for (const auto& project : workspace.getProjects()) {
        printProject(*project);
        if (tree)
            printTree(*project);
    }
    if (pane)
        printPane(workspace, services, prompter);
    if (!out)
        return status;
    const std::string target = std::filesystem::absolute(*out).lexically_normal().string();
    if (std::filesystem::exists(target)) {
        std::cerr << "talvor-project: " << target << " exists; the round trip writes a new file\n";
        return 1;
    }
    prompter.savePath = target;
    if (!workspace.save(true) || !workspace.saveWorkspaceInfo())
        return 1;
    ListedDocuments reread;
    services.documents = &reread;
    AdmWorkspace again(services);
    const bool equal = readWorkspace(again, target) &&
                       replaceEvery(describeWorkspace(again, reread), "workspace " + again.getName() + "\n",
                                    "workspace " + getFileBaseName(path) + "\n") == description;
    std::cout << "round trip " << target << ": " << (equal ? "equal" : "differs") << '\n';
    if (!equal)
        std::cout << "--- saved and read again\n" << describeWorkspace(again, reread);
    services.documents = nullptr;
    return equal ? status : 1;
}

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The settings' JDK and server profiles (a first start makes the default JDK profile), unless --jdk
// named one; the default JDK becomes the symbol database's bootstrap class path. False when there is
// no JDK profile or its core packages did not arrive.
bool activateDefaultJdk(ProfileRegistry& profiles, bool jdkGiven) {
    if (!jdkGiven) {
        CGlobalSetting settings;
        settings.load();
        settings.loadCompilers(profiles);
        settings.loadServers(profiles);
    }
    AdmCompiler* jdk = profiles.defaultCompiler();
    if (jdk == nullptr) {
        std::cerr << "talvor-project: no JDK profile in the settings and no JDK found\n";
        return false;
    }
    const auto start = std::chrono::steady_clock::now();
    activateJdkAndServerProfiles(profiles, jdk, profiles.defaultServer());
    // A profile without class-path entries would leave the core packages waiting for nothing: a
    // modular JDK's modules are found in its home instead (as for a JDK named on the command line).
    const bool discover = jdkGiven || jdk->getClasspathEntries().empty();
    const std::optional<JdkLayout> layout = discover ? describeJdkHome(jdk->getHomePath()) : std::nullopt;
    if (discover && (!layout || layout->classArchives.empty())) {
        std::cerr << "talvor-project: the JDK profile " << jdk->getName()
                  << " lists no class-path entries, and " << jdk->getHomePath()
                  << " is no JDK home whose modules could stand for them\n";
        return false;
    }
    if (discover && !jdkGiven)
        std::cerr << "talvor-project: the JDK profile " << jdk->getName()
                  << " lists no class-path entries; the modules of " << jdk->getHomePath() << " are read\n";
    const bool loaded = discover
                            ? loadBootstrapJdk(jdk->getHomePath(), kBootstrapLoadTimeoutMs)
                            : PackageManager::core().getCorePackagesReady().wait(kBootstrapLoadTimeoutMs);
    if (!loaded) {
        std::cerr << "talvor-project: the core packages of " << jdk->getName() << " did not arrive\n";
        return false;
    }
    std::cout << "jdk " << jdk->getName() << " " << jdk->getHomePath() << ": core packages in " << std::fixed
              << std::setprecision(2) << secondsSince(start) << " s\n";
    return true;
}

// One background walk to idle, with what it did.
void parseWalk(AdmProject& project, const char* label) {
    ProjectParseThreads& threads = project.getParseThreads();
    const ProjectParseThreads::Counts before = threads.counts();
    const auto start = std::chrono::steady_clock::now();
    if (!project.createThreadForParsingChildFiles()) {
        std::cout << label << ": not started\n";
        return;
    }
    threads.waitUntilDone();
    const double seconds = secondsSince(start);
    const ProjectParseThreads::Counts after = threads.counts();
    std::cout << label << ": parsed " << after.parsed - before.parsed << ", skipped "
              << after.skipped - before.skipped << ", failed " << after.failed - before.failed << ", to idle "
              << std::fixed << std::setprecision(2) << seconds << " s\n";
}

void parseProject(AdmProject& project) {
    if (!project.listRootFolders()) {
        // Which folder, and why: the listing keeps no reason, the system gives it again.
        for (AdmFolder* root : project.getRootFolders()) {
            DIR* folder = ::opendir(root->getPath().c_str());
            if (folder != nullptr) {
                ::closedir(folder);
                continue;
            }
            std::cerr << "talvor-project: the folder " << root->getPath() << " of project "
                      << project.getName() << " could not be listed: " << std::strerror(errno) << '\n';
        }
    }
    parseWalk(project, "parse");
    parseWalk(project, "parse again");
}

// The tree's side of the folder changes: each item change as a line.
class PrintedTree : public ItemObserver {
public:
    void inserted(const AdmBase&, const AdmBase& item, const AdmBase*) override {
        std::cout << "  item added " << item.getPath() << '\n';
    }
    void removed(const AdmBase& item) override { std::cout << "  item removed " << item.getPath() << '\n'; }
    void renamed(const AdmBase& item) override { std::cout << "  item renamed " << item.getPath() << '\n'; }
    void childrenReordered(const AdmBase& parent) override {
        std::cout << "  items re-sorted in " << parent.getPath() << '\n';
    }
    void select(const AdmBase&) override {}
    bool isExpanded(const AdmBase&) const override { return true; }
    void gotFirstChild(const AdmBase&) override {}
};

std::atomic<bool> interrupted{false};

const char* eventName(platform::FolderChange::Kind kind) {
    switch (kind) {
    case platform::FolderChange::Kind::Renamed:
        return "renamed";
    case platform::FolderChange::Kind::Removed:
        return "removed";
    case platform::FolderChange::Kind::Added:
        return "added";
    case platform::FolderChange::Kind::Modified:
        return "modified";
    case platform::FolderChange::Kind::Overflow:
        return "overflow (events lost: listed again)";
    }
    return "?";
}

// Follows the project's folders until interrupted or for `seconds` (0: no bound).
void watchProject(AdmProject& project, ProjectServices& services, int seconds) {
    project.listRootFolders();
    PrintedTree tree;
    services.observer = &tree;
    CZemitDirectoryChangeHandler handler([&project] { return std::vector<AdmProject*>{&project}; });
    platform::PostedCallQueue uiThread;
    InotifyFolderWatcher watcher(uiThread, [&](const platform::FolderChange& change) {
        std::cout << "event " << eventName(change.kind) << ' ' << change.path
                  << (change.newPath.empty() ? "" : " -> " + change.newPath) << '\n';
        handler.handle(change);
        std::cout << std::flush;
    });
    // The model asks the watcher for its roots, as a loaded project in the program does.
    services.folderWatcher = &watcher;
    project.watchRootFolders();
    for (const AdmFolder* root : project.getRootFolders())
        std::cout << "watching " << root->getPath() << '\n';
    std::cout << std::flush;
    std::signal(SIGINT, [](int) { interrupted = true; });
    std::signal(SIGTERM, [](int) { interrupted = true; });
    const auto start = std::chrono::steady_clock::now();
    while (!interrupted && (seconds == 0 || secondsSince(start) < seconds))
        uiThread.waitAndRunPending(100);
    project.unwatchRootFolders();
    watcher.unwatchAll();
    services.folderWatcher = nullptr;
    services.observer = nullptr;
}

} // namespace

} // namespace talvor

using namespace talvor;

int main(int argc, char** argv) {
    if (argc == 2 && std::string_view(argv[1]) == "--profiles") {
        CGlobalSetting settings;
        settings.load();
        ProfileRegistry profiles;
        settings.loadCompilers(profiles);
        settings.loadServers(profiles);
        std::cout << printXml(profiles.compilersElement()) << printXml(profiles.serversElement());
        return 0;
    }
    ToolArguments arguments({"--validate", "--tree", "--pane", "--clean", "--write-build-xml", "--build",
                             "--run", "--debug", "--parse", "--watch"},
                            {"--jdk", "--round-trip", "--profile", "--ant", "--seconds", "--tomcat",
                             "--server-port", "--server-start"});
    if (!arguments.parse(argc, argv)) {
        std::cerr << "usage: talvor-project --profiles\n       talvor-project [--jdk HOME] [--tomcat BASE "
                     "[--server-port PORT] [--server-start "
                     "COMMAND]] "
                     "[--validate] "
                     "[--tree] [--pane] [--round-trip OUT] [--clean] [--write-build-xml] [--build] [--run "
                     "[--profile "
                     "NAME] [--debug]] [--ant TARGET] "
                     "[--parse] [--watch [--seconds N]] FILE.cpj|FILE.cws...\n";
        return 2;
    }
    ProfileRegistry profiles;
    if (std::optional<std::string> home = arguments.value("--jdk")) {
        AdmCompiler* jdk = profiles.addCompilerForJdkHome(*home);
        if (jdk == nullptr) {
            std::cerr << "talvor-project: " << *home << " is no JDK home\n";
            return 2;
        }
        profiles.setDefaultCompiler(jdk);
    }
    if (std::optional<std::string> home = arguments.value("--tomcat")) {
        // The default server profile: web projects whose own profile is not known run on it.
        auto tomcat =
            std::make_unique<AdmServerTC>(std::filesystem::absolute(*home).lexically_normal().string());
        tomcat->setName("Tomcat");
        if (std::optional<std::string> port = arguments.value("--server-port"))
            tomcat->setPort(std::atoi(port->c_str()));
        if (std::optional<std::string> command = arguments.value("--server-start"))
            tomcat->setStartupCommand(*command);
        profiles.setDefaultServer(&profiles.addServer(std::move(tomcat)));
    }
    const std::optional<int> watchSeconds = arguments.positiveInt("--seconds", 0);
    if (!watchSeconds) {
        std::cerr << "talvor-project: --seconds takes a positive number\n";
        return 2;
    }
    // The JDK's classes go on loading after the core packages arrived: that load and its workers end
    // before the process's statics do, on every way out.
    struct PackageIndexShutdown {
        bool active;
        ~PackageIndexShutdown() {
            if (active)
                shutdownPackageIndex(60000);
        }
    } indexShutdown{arguments.has("--parse")};
    if (arguments.has("--parse") && !activateDefaultJdk(profiles, arguments.value("--jdk").has_value()))
        return 1;
    ConsolePrompter prompter;
    ProjectServices services(profiles, prompter);
    // Pages open through xdg-open; applet test pages go to the user's private folder.
    PlatformDesktopIntegration desktop(platform::DesktopProgram{});
    services.desktop = &desktop;
    const AppletPageWriter pages;
    services.writeAppletTestPage = [&pages](AdmProject& project, const std::string& className) {
        std::string error;
        std::string page = pages.generate(project, className, true, &error);
        if (page.empty())
            std::cerr << "talvor-project: no applet page: " << error << '\n';
        return page;
    };
    const std::optional<std::string> out = arguments.value("--round-trip");
    int status = 0;
    for (const std::string& file : arguments.files()) {
        const std::string path = std::filesystem::absolute(file).lexically_normal().string();
        if (isSameExtension(getFileExtension(path), ".cws")) {
            if (showWorkspace(path, services, prompter, arguments.has("--tree"), arguments.has("--pane"),
                              out) != 0)
                status = 1;
            continue;
        }
        std::string reason;
        std::unique_ptr<AdmProject> project = openProjectFile(path, services, &reason);
        if (!project) {
            std::cerr << "talvor-project: not opened: " << reason << '\n';
            status = 1;
            continue;
        }
        printProject(*project);
        if (arguments.has("--tree"))
            printTree(*project);
        if (arguments.has("--validate")) {
            const std::vector<std::string> problems = validateProject(*project);
            for (const std::string& problem : problems)
                std::cout << "problem: " << problem << '\n';
            if (!problems.empty())
                status = 1;
        }
        if (out) {
            std::string target = std::filesystem::absolute(*out).lexically_normal().string();
            if (arguments.files().size() > 1)
                target += "/" + project->getFileName();
            if (!roundTrip(*project, target, prompter, services))
                status = 1;
        }
        if (arguments.has("--parse"))
            parseProject(*project);
        if (arguments.has("--watch"))
            watchProject(*project, services, *watchSeconds);
        for (const char* action : {"--clean", "--write-build-xml", "--build", "--run", "--ant"}) {
            if (arguments.has(action) || arguments.value(action)) {
                // The project runs inside a workspace of its own: a web run's server steps are queued there.
                AdmWorkspace workspace(services);
                AdmProject& subject = *project;
                if (!workspace.addProject(project, true))
                    return 1;
                ActionRunner actions(prompter, services, workspace);
                status = actions.run(subject, arguments);
                subject.release(); // its browser step posts to the runner's queue: it ends first
                break;
            }
        }
    }
    return status;
}
