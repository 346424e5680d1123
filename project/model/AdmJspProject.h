#pragma once

#include "project/model/AdmProject.h"
#include "project/model/AdmWeb.h"

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace talvor::platform {
class UiPoster;
}

// A Java web application project (type 2): a web root with the WEB-INF layout and a server link,
// either a server profile of the registry or an external server known by its address.
namespace talvor {

class AdmServer;
class OutputSink;
class ProjectBuilder;
class WorkspaceTaskQueue;

class AdmJspProject : public AdmProject {
public:
    // The browser step's tries: the first at once, the others intervalMs apart.
    struct ProbeSchedule {
        int attempts = 11;
        int intervalMs = 1000;
        int connectTimeoutMs = 1000;
        // A server that accepted the connection may still be coming up: its answer is waited for
        // this long (a stop waits for it too, so it stays short).
        int answerTimeoutMs = 3000;
    };

    explicit AdmJspProject(ProjectServices& services);
    // Stops and joins the browser step.
    ~AdmJspProject() override;

    int getProjectType() const override { return 2; }
    // Below the web root: "WEB-INF/classes" and "WEB-INF/lib".
    std::string getClassesDir() const override;
    std::string getLibDir() const override;
    // "Run" opens "index.jsp" of the web root.
    void createDefaultRunProfile() override;
    std::unique_ptr<AdmRunProfile> newRunProfile() override;

    bool isWebProject() const override { return true; }
    String getWebRootPath() const override { return String(webRootPath()); }

    // The web root's path, or the folder "web" of the project folder while it has none.
    std::string webRootPath() const;
    // Also the running path of the active profile.
    void setWebRootPath(const std::string& path);
    // After a file named the web root: a missing one inside the project folder is created (one
    // elsewhere only reported), and its files join the load's count.
    void prepareWebRoot();
    AdmWeb& getWebRoot() { return *webRoot_; }
    std::vector<AdmFolder*> getRootFolders() override;
    // Also ends the browser step (within one of its tries) and joins it.
    void release() override;
    // Also registers the application's tag libraries: the standard ones, then those of WEB-INF
    // and of web.xml.
    bool load() override;
    // The folder at `relativePath` below the web root; nullptr for an empty path or none.
    AdmFolder* findWebFolder(const std::string& relativePath) const;
    // Re-parses the outdated source files below the web root; a failed walk tells the user. UI
    // thread.
    bool parseWebRoot();
    // Where the standard tag libraries (Debian's libtaglibs-standard-impl-java) are read from.
    static std::string standardTaglibArchive();

    // ---- the run (UI thread) ----
    // The pre-run check, the archive, the server's start unless it answers already, and the page in
    // the browser once it can be expected to answer (Tomcat: the browser step; GlassFish: the queued
    // deploy and ready steps; an external server: at once). True when jar was started.
    bool execute(ProjectBuilder& builder, AdmRunProfile& profile, bool debug, bool skipClassCheck);
    // Packs the web root, WEB-INF included, into a fresh NAME.war in the output folder after copying
    // the project's own libraries into WEB-INF/lib; true when jar was started in the build pane.
    bool buildWar(ProjectBuilder& builder);
    // http://127.0.0.1:PORT/NAME/INDEX with the server profile's port, or the external server's
    // address in place of the local one; INDEX is the profile's page. Empty without either.
    std::string pageAddress(const AdmRunProfile* profile) const;
    // The page (a path relative to the web root, '/'-separated) the next run opens in place of the
    // profile's page; that run takes it, and later runs open the profile's page again.
    void setPageToOpen(const std::string& relativePath) { pageToOpen_ = relativePath; }
    const std::string& getPageToOpen() const { return pageToOpen_; }
    // Opens the active profile's page now; the run ends. An external address opens only over http(s).
    void openStartPage();
    // The server was found for this project before and accepts connections at its port now.
    bool isServerReady() const;
    // Whether the browser step still tries (tests and tools wait for it).
    bool isBrowserStepRunning() const;
    void setProbeSchedule(const ProbeSchedule& schedule) { schedule_ = schedule; }

    AdmServer* getServerProfile() const { return serverProfile_; }
    void setServerProfile(AdmServer* server) { serverProfile_ = server; }
    // The server profile name the file gave that no equal profile has; empty when one was found.
    const std::string& getUnknownServerName() const { return unknownServerName_; }
    // The profile a file's server section resolved to, and the name it gave when no equal profile has it.
    void setServerProfileAsRead(AdmServer* server, const std::string& unknownName) {
        serverProfile_ = server;
        unknownServerName_ = unknownName;
    }
    // The steps of a web run: the server answers, the archive is deployed; the page opens once both are.
    bool isServerReadyMarked() const { return serverReady_; }
    void setServerReady(bool ready) { serverReady_ = ready; }
    bool isArchiveReady() const { return archiveReady_; }
    void setArchiveReady(bool ready) { archiveReady_ = ready; }
    bool isRunInProgress() const { return runInProgress_; }
    void setRunInProgress(bool running) { runInProgress_ = running; }
    bool isExternalServer() const { return isExt_; }
    void setExternalServer(bool external) { isExt_ = external; }
    const std::string& getServerHomePath() const { return externalServerAddress_; }
    void setServerHomePath(const std::string& address) { externalServerAddress_ = address; }

    // The project's class-path entries that go into WEB-INF/lib: those the JDK or the server profile
    // provides (its own class-path entries, anything in its home; compared through symbolic links)
    // serve the compile only.
    std::vector<std::string> deployedLibraries(const std::string& jdkHome) const;

private:
    // The workspace's queue; nullptr outside a workspace.
    WorkspaceTaskQueue* taskQueue() const;
    // Copies the project's own class-path archives into WEB-INF/lib; false when a copy failed.
    bool copyLibraries(OutputSink& panes, const std::string& jdkHome);
    void startBrowserStep(const std::string& page);
    void stopBrowserStep();
    // Waits until the server answers for the project's context path (not 404, not 503: the
    // application is there), then opens the page; gives up after the schedule's tries with a
    // message that sends the user to the Server output.
    void probeForBrowser(platform::UiPoster* ui, int port, std::string contextPath, std::string page,
                         ProbeSchedule schedule);
    void openPage(const std::string& page);
    void appendLine(const std::string& line);

    std::unique_ptr<AdmWeb> webRoot_;
    AdmServer* serverProfile_ = nullptr;
    bool isExt_ = false;
    std::atomic<bool> serverReady_ = false;
    std::atomic<bool> archiveReady_ = false;
    std::atomic<bool> runInProgress_ = false;
    // Counts runs: a run that started another one from inside its check leaves the flag to that one.
    unsigned runNumber_ = 0;
    // The panes of the last run; they outlive the project.
    OutputSink* panes_ = nullptr;
    ProbeSchedule schedule_;
    std::string pageToOpen_; // for the next run
    std::string runPage_;    // the page the current run opens; empty: the profile's
    std::thread browser_;
    mutable std::mutex browserMutex_;
    std::condition_variable browserWake_;
    bool browserStop_ = false;    // guarded by browserMutex_
    bool browserRunning_ = false; // guarded by browserMutex_
    // Calls posted to the UI thread run only while the project lives.
    std::shared_ptr<int> lifetime_ = std::make_shared<int>(0);
    std::string externalServerAddress_;
    std::string unknownServerName_;
};

} // namespace talvor
