/*
 * Runs a Java web application project: it packs the web root into an archive, starts or reuses the
 * linked server, and opens a page in the browser. A run goes from the pre-run check through jar to
 * the server; for Tomcat a worker thread then polls the application's address until it answers.
 * That thread hands its results to the UI thread as posted calls, and flags shared with it are
 * atomic or guarded by browserMutex_. The thread must be stopped and joined before it is replaced
 * or the project goes away.
 */
#include "project/model/AdmJspProject.h"

#include "classpath/PackageManager.h"
#include "classpath/TaglibRegistry.h"
#include "core/FileUtils.h"
#include "core/LogCategory.h"
#include "core/LogLine.h"
#include "core/PathUtils.h"
#include "core/ResourceStrings.h"
#include "core/WorkerRegistration.h"
#include "platform/LoopbackProbe.h"
#include "platform/UiPoster.h"
#include "project/build/ProjectBuilder.h"
#include "project/files/ProjectXml.h"
#include "project/model/AdmCompiler.h"
#include "project/model/AdmJspRunProfile.h"
#include "project/model/DesktopIntegration.h"
#include "project/model/ModelPaths.h"
#include "project/model/ProjectServices.h"
#include "project/model/UserPrompter.h"
#include "project/output/OutputSink.h"
#include "project/servers/AdmServer.h"
#include "project/servers/ServerRunContext.h"
#include "project/settings/ProfileRegistry.h"
#include "project/workspace/AdmWorkspace.h"
#include "project/workspace/WorkspaceTaskQueue.h"
#include "resources/StringTable.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>
#include <utility>

namespace talvor {

namespace fs = std::filesystem;

namespace {

// Characters an address cannot carry as they are (blanks, controls, quotes, non-ASCII) as %XX; the
// rest stays, so a page with a query keeps it.
std::string escapeForAddress(const std::string& text) {
    static const char* const kHex = "0123456789ABCDEF";
    std::string escaped;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // A blank (0x20) becomes "%20"; a non-ASCII letter is escaped byte by byte, so one stored
        // as C3 A9 becomes "%C3%A9". '?', '#' and '%' pass through unchanged.
        if (byte <= 0x20 || byte >= 0x7f ||
            std::string_view("\"<>\\^`{|}").find(c) != std::string_view::npos) {
            escaped += '%';
            escaped += kHex[byte >> 4];
            escaped += kHex[byte & 15];
        } else {
            escaped += c;
        }
    }
    return escaped;
}

// Only the text is folded to lower case, so the prefix must be passed in lower case or it cannot
// match.
bool startsWithNoCase(const std::string& text, std::string_view prefix) {
    if (text.size() < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i])
            return false;
    }
    return true;
}

bool isWebAddress(const std::string& address) {
    return startsWithNoCase(address, "http://") || startsWithNoCase(address, "https://");
}

// Through symbolic links: a distribution's server keeps its archives as links to shared ones.
bool isBelow(const std::string& path, const std::string& folder) {
    // Without a folder nothing counts as below it; deployedLibraries relies on this when there is
    // no server home.
    if (folder.empty())
        return false;
    std::error_code error;
    const fs::path realPath = fs::weakly_canonical(path, error);
    const fs::path realFolder = fs::weakly_canonical(folder, error);
    // Both forms are needed. An entry /opt/srv/lib/a.jar that links to /usr/share/java/a.jar lies
    // inside /opt/srv only as written, while a home that is itself a link matches only once both
    // sides are resolved.
    return isPathWithin(fs::path(path).lexically_normal().string(),
                        fs::path(folder).lexically_normal().string()) ||
           (!realPath.empty() && !realFolder.empty() && isPathWithin(realPath.string(), realFolder.string()));
}

// Compares the files themselves, not their paths, so two links to one archive are equal. A path
// that does not exist gives an error and thus false.
bool isSameFile(const std::string& a, const std::string& b) {
    std::error_code error;
    return fs::equivalent(a, b, error) && !error;
}

} // namespace

AdmJspProject::AdmJspProject(ProjectServices& services)
    : AdmProject(services), webRoot_(std::make_unique<AdmWeb>(this)) {}

AdmJspProject::~AdmJspProject() {
    // The thread works on this object's members, so it has to end before they are destroyed;
    // destroying a joinable std::thread would also terminate the program.
    stopBrowserStep();
}

void AdmJspProject::release() {
    // Comes before the base class's release, so that the browser step no longer runs while the
    // project is being taken down.
    stopBrowserStep();
    AdmProject::release();
}

bool AdmJspProject::load() {
    const bool loaded = AdmProject::load();
    // A failed base load leaves this null, and the tag libraries are then skipped.
    TaglibRegistry* taglibs = loaded ? getPackageManager().getTaglibRegistry() : nullptr;
    if (taglibs == nullptr)
        return loaded;
    // First, so that a library of the application's own with the same URI replaces it.
    const std::string standard = standardTaglibArchive();
    if (fileExists(standard))
        taglibs->scanJarTaglibs(standard);
    else
        TLOG_WARNING(logcat::ProjectMaintenance, "the standard tag libraries are missing ("
                                                     << standard
                                                     << "; Debian package libtaglibs-standard-impl-java)");
    taglibs->scanWebInfTaglibs();
    taglibs->readWebXmlTaglibs();
    return loaded;
}

std::string AdmJspProject::standardTaglibArchive() {
    return "/usr/share/java/taglibs-standard-impl.jar";
}

AdmFolder* AdmJspProject::findWebFolder(const std::string& relativePath) const {
    const std::string relative = relativeItemPath(relativePath);
    if (relative.empty() || webRoot_->getPath().empty())
        return nullptr;
    // The cast also turns a child that is no folder into nullptr.
    return dynamic_cast<AdmFolder*>(webRoot_->findChild(webRoot_->getPath() + relative));
}

bool AdmJspProject::parseWebRoot() {
    if (webRoot_->walkFiles(AdmFolder::kWalkParse, getClassesDir(), false, false))
        return true;
    services().prompter.inform(loadResourceString(resources::IDS_ERROR_FAILURE_IN_PROCESSING_CHILDREN),
                               PromptIcon::Error);
    return false;
}

std::string AdmJspProject::getClassesDir() const {
    return webRootPath() + "/WEB-INF/classes";
}

std::string AdmJspProject::getLibDir() const {
    return webRootPath() + "/WEB-INF/lib";
}

std::string AdmJspProject::webRootPath() const {
    const std::string path = webRoot_->getPath();
    // The fallback is only computed, never stored: for a project in /p it gives /p/web, and
    // classes go to /p/web/WEB-INF/classes, while webRoot_ keeps its empty path.
    return path.empty() ? getProjectFolder() + "/web" : path;
}

void AdmJspProject::setWebRootPath(const std::string& path) {
    // Read before setFullPath replaces it, because rewatchRoot needs the path that was watched
    // until now.
    const std::string oldPath = webRoot_->getPath();
    webRoot_->setFullPath(path);
    if (oldPath != path)
        rewatchRoot(*webRoot_, oldPath);
    if (auto* profile = dynamic_cast<AdmJspRunProfile*>(getActiveRunProfile()))
        profile->setRunningPath(path);
}

void AdmJspProject::createDefaultRunProfile() {
    auto profile = std::make_unique<AdmJspRunProfile>(this);
    profile->setName("Run");
    profile->setBuiltIn(true);
    profile->setDirectoryIndex("index.jsp");
    // The profile has been moved into the project's list, so the active one is set through the
    // reference addRunProfile returns.
    setActiveRunProfile(&addRunProfile(std::move(profile)));
}

std::unique_ptr<AdmRunProfile> AdmJspProject::newRunProfile() {
    return std::make_unique<AdmJspRunProfile>(this);
}

void AdmJspProject::prepareWebRoot() {
    const std::string folder = getProjectFolder();
    const std::string root = webRootPath();
    if (!isDirectory(root)) {
        // A file may name any folder: only one inside the project's own folder is created.
        if (isPathWithin(root, folder) && root != folder)
            createDirectoryTree(root);
        else
            TLOG_WARNING(logcat::ProjectMaintenance, "web root " << root << " is missing and is not created");
    }
    addToFileCount(root);
}

std::vector<AdmFolder*> AdmJspProject::getRootFolders() {
    std::vector<AdmFolder*> roots = AdmProject::getRootFolders();
    // Tests the stored path, not webRootPath(): a web root that has only the fallback folder is
    // not listed.
    if (!webRoot_->getPath().empty())
        roots.push_back(webRoot_.get());
    return roots;
}

WorkspaceTaskQueue* AdmJspProject::taskQueue() const {
    // Outside a workspace the cast gives nullptr, so callers have to check the queue before use.
    auto* workspace = dynamic_cast<AdmWorkspace*>(getWorkspace());
    return workspace != nullptr ? &workspace->tasks() : nullptr;
}

void AdmJspProject::appendLine(const std::string& line) {
    // The panes of the last run come first, then the services' output; with neither, the line goes
    // to the log.
    OutputSink* panes = panes_ != nullptr ? panes_ : services().output;
    if (panes != nullptr)
        panes->append(OutputPane::Server, line + "\n", TextKind::Notice);
    else
        TLOG_WARNING(logcat::ProjectMaintenance, line);
}

// The result tells only whether jar was started. A server that is unusable or fails to start ends
// the run but still returns the packing result, except for GlassFish without an archive.
bool AdmJspProject::execute(ProjectBuilder& builder, AdmRunProfile& profile, bool debug,
                            bool skipClassCheck) {
    const unsigned run = ++runNumber_;
    // Taken before the check, so a page set for one run is used up even if that run is refused. It
    // is kept in a member because pageAddress reads it later, for GlassFish and external servers
    // after this method's own steps.
    runPage_ = std::exchange(pageToOpen_, std::string());
    // serverReady_ is not reset with it: a server found in an earlier run lets isServerReady()
    // skip the start.
    archiveReady_ = false;
    runInProgress_ = true;
    panes_ = &builder.panes();
    if (!builder.preRunCheck(*this, profile, debug, skipClassCheck)) {
        // If this run is number 4 and its check starts another, runNumber_ is 5 by now; 5 differs
        // from 4, so the flag stays with the inner run.
        if (runNumber_ == run) // the check may have run the project itself; that run keeps its flag
            runInProgress_ = false;
        return false;
    }
    const bool packed = buildWar(builder);
    if (isExt_) {
        // The external server's page shows what the user deployed there; it opens once jar was started.
        if (packed)
            openStartPage();
        else
            runInProgress_ = false;
        return packed;
    }
    AdmServer* server = serverProfile_;
    // A project without a server profile counts as generic and so ends in the message below.
    const int type = server != nullptr ? server->getServerType() : AdmServer::kGeneric;
    if (type != AdmServer::kTomcat && type != AdmServer::kGlassFish) {
        builder.panes().append(OutputPane::Server, ">Invalid Server profile\n", TextKind::Notice);
        runInProgress_ = false;
        return packed;
    }
    // GlassFish deploys the archive: without one there is nothing to start it for. Tomcat serves the
    // web root itself and goes on.
    if (type == AdmServer::kGlassFish && !packed) {
        runInProgress_ = false;
        return false;
    }
    // True only if an earlier step marked the server as found, so a first run goes through start()
    // even when something already listens at the port.
    if (!isServerReady()) {
        const AdmCompiler* jdk = getCompiler();
        ServerRunContext context{.tools = builder.runner(),
                                 .output = builder.panes(),
                                 .tasks = taskQueue(),
                                 .project = this,
                                 .javaHome = jdk != nullptr ? jdk->getHomePath() : std::string(),
                                 .prompter = &builder.prompter()};
        // Tomcat gets the web root itself, GlassFish the output folder in which the archive is
        // put.
        const std::string folder = type == AdmServer::kTomcat ? webRootPath() : getOutputPath();
        if (!server->start(folder, getName(), context)) {
            runInProgress_ = false;
            return packed;
        }
    }
    // For GlassFish the run stays in progress here; buildWar has queued the step that follows the
    // archive.
    if (type == AdmServer::kTomcat)
        startBrowserStep(pageAddress(&profile));
    return packed;
}

std::vector<std::string> AdmJspProject::deployedLibraries(const std::string& jdkHome) const {
    // The JDK's and the server's own archives are there at run time; packing them breaks the application.
    std::vector<std::string> provided;
    std::string serverHome;
    // For an external server both stay empty, so only the JDK's entries and those already in
    // WEB-INF/lib are left out.
    if (serverProfile_ != nullptr && !isExt_) {
        provided = serverProfile_->getResolvedClasspath();
        serverHome = serverProfile_->getHomePath();
    }
    const std::string lib = getLibDir();
    std::vector<std::string> deployed;
    for (const std::string& entry : getResolvedClasspath()) {
        // Entries already in WEB-INF/lib are packed with the web root anyway, and copy_file fails
        // when source and target are the same file.
        if (isBelow(entry, jdkHome) || isBelow(entry, serverHome) || isBelow(entry, lib) ||
            std::any_of(provided.begin(), provided.end(),
                        [&entry](const std::string& own) { return isSameFile(entry, own); }))
            continue;
        deployed.push_back(entry);
    }
    return deployed;
}

bool AdmJspProject::copyLibraries(OutputSink& panes, const std::string& jdkHome) {
    const std::string lib = getLibDir();
    // The second test accepts a folder that is there although the create call reported false.
    if (!createDirectoryTree(lib) && !isDirectory(lib)) {
        panes.append(OutputPane::Build, "Error: cannot create the folder " + lib + "\n", TextKind::Notice);
        return false;
    }
    for (const std::string& entry : deployedLibraries(jdkHome)) {
        std::error_code error;
        const fs::file_status status = fs::status(entry, error);
        if (fs::is_directory(status))
            continue; // a class folder is no library
        // A missing entry costs only a warning and the rest is still copied; a failed copy below
        // stops the whole archive.
        if (!fs::is_regular_file(status)) {
            panes.append(OutputPane::Build,
                         "Warning: the class-path entry " + entry + " is missing; it is not packed\n",
                         TextKind::Notice);
            continue;
        }
        const fs::path target = fs::path(lib) / fs::path(entry).filename();
        if (!fs::copy_file(entry, target, fs::copy_options::overwrite_existing, error)) {
            panes.append(OutputPane::Build,
                         "Error: cannot copy " + entry + " to " + target.string() + ": " + error.message() +
                             "\n",
                         TextKind::Notice);
            return false;
        }
    }
    return true;
}

// Checks come before any writing: first the jar tool, then the folders, then the library copies,
// and only then is jar started. A true result means that jar is running, not that the archive
// exists.
bool AdmJspProject::buildWar(ProjectBuilder& builder) {
    OutputSink& panes = builder.panes();
    const AdmCompiler* jdk = getCompiler();
    if (jdk == nullptr || !fileExists(jdk->getJarPath())) {
        panes.append(OutputPane::Build, "Error: No compiler is found in the specific location\n",
                     TextKind::Notice);
        return false;
    }
    const std::string output = getOutputPath();
    // The archive replaces what is there and the libraries overwrite theirs: both only inside the project.
    for (const auto& [what, folder] : {std::pair<const char*, std::string>{"output folder", output},
                                       std::pair<const char*, std::string>{"library folder", getLibDir()}}) {
        // An empty output folder passes here and is refused below, before any library is copied.
        if (!folder.empty() && !isResolvedPathWithin(folder, getProjectFolder())) {
            panes.append(OutputPane::Build,
                         std::string("Error: the ") + what + " " + folder +
                             " leads outside the project folder; no archive is written\n",
                         TextKind::Notice);
            return false;
        }
    }
    // The order matters: the libraries must be in WEB-INF/lib before jar reads the web root, or
    // the archive would lack them.
    bool prepared = !output.empty() && copyLibraries(panes, jdk->getHomePath());
    if (prepared && !createDirectoryTree(output) && !isDirectory(output))
        prepared = false;
    if (!prepared) {
        panes.append(OutputPane::Build, ">Error: Problem found when generating WAR file\n",
                     TextKind::Success);
        return false;
    }
    // Always a fresh archive: jar writes beside it, and the build's end puts it in place.
    const std::string archive = output + "/" + getName() + ".war";
    const std::string partial = archive + ".part";
    CommandSpec jar;
    // "-C" with "." makes the entries relative to the web root, so WEB-INF lies at the top of the
    // archive as a server expects.
    jar.argv = {jdk->getJarPath(), "cf", partial, "-C", webRootPath(), "."};
    jar.envOverlay["JAVA_HOME"] = jdk->getHomePath();
    jar.workingFolder = getProjectFolder();
    jar.display = jar.quotedForDisplay();
    panes.show(OutputPane::Build);
    panes.append(OutputPane::Build, ">Generating Web Archive File to " + archive + "...\n",
                 TextKind::Success);
    if (!builder.startArchive(jar, partial, archive))
        return false;
    // Queued only after jar was started, so a failed start leaves no deploy step behind.
    if (serverProfile_ != nullptr && serverProfile_->getServerType() == AdmServer::kGlassFish && !isExt_) {
        if (WorkspaceTaskQueue* tasks = taskQueue())
            tasks->append({WorkspaceTask::kArchiveReady, this, nullptr, nullptr, nullptr});
    }
    return true;
}

std::string AdmJspProject::pageAddress(const AdmRunProfile* profile) const {
    std::string base;
    if (isExt_) {
        base = externalServerAddress_;
        // Trailing slashes go, so that joining with "/" below does not double them.
        while (!base.empty() && base.back() == '/')
            base.pop_back();
    } else if (serverProfile_ != nullptr) {
        base = "http://127.0.0.1:" + std::to_string(serverProfile_->getPort());
    }
    if (base.empty())
        return {};
    const auto* web = dynamic_cast<const AdmJspRunProfile*>(profile);
    // The page set for this run wins over the profile's. A profile of another kind, or none,
    // leaves the page empty, and the address then ends with the application's folder.
    std::string page = escapeForAddress(!runPage_.empty() ? runPage_ : web ? web->getDirectoryIndex() : "");
    // A file's name may hold what an address reads as its query or fragment.
    for (std::size_t at = page.find_first_of("?#"); at != std::string::npos;
         at = page.find_first_of("?#", at))
        page.replace(at, 1, page[at] == '?' ? "%3F" : "%23");
    return base + "/" + escapeForAddress(getName()) + "/" + page;
}

void AdmJspProject::openStartPage() {
    // Cleared first, so that each way out of this method ends the run.
    runInProgress_ = false;
    if (isExt_ && !isWebAddress(externalServerAddress_)) {
        appendLine(">Error: the external server address " + externalServerAddress_ +
                   " is no http or https address; it is not opened");
        return;
    }
    const std::string page = pageAddress(getActiveRunProfile());
    if (page.empty()) {
        appendLine(">Invalid Server profile");
        return;
    }
    openPage(page);
}

void AdmJspProject::openPage(const std::string& page) {
    DesktopIntegration* desktop = services().desktop;
    // Stands for the case without a desktop; openUrl gets the string to put its own reason there.
    std::string error = "no desktop to open it";
    if (desktop == nullptr || !desktop->openUrl(page, &error))
        appendLine(">Error: cannot open " + page + ": " + error);
}

bool AdmJspProject::isServerReady() const {
    // The flag and the profile are tested first, so a server never found costs no connection
    // attempt. Otherwise the calling thread waits for the probe, which gets connectTimeoutMs as
    // its limit.
    return serverReady_ && serverProfile_ != nullptr &&
           platform::loopbackAccepts(serverProfile_->getPort(), schedule_.connectTimeoutMs);
}

bool AdmJspProject::isBrowserStepRunning() const {
    std::lock_guard lock(browserMutex_);
    return browserRunning_;
}

void AdmJspProject::startBrowserStep(const std::string& page) {
    // Assigning to a std::thread that is still joinable terminates the program. The old thread
    // must also be gone before browserStop_ is cleared, or it could miss its stop and go on.
    stopBrowserStep();
    if (services().ui == nullptr || serverProfile_ == nullptr) {
        // With no thread to end the run later, the flag has to be cleared here.
        runInProgress_ = false;
        return;
    }
    {
        std::lock_guard lock(browserMutex_);
        browserStop_ = false;
        // Set before the thread exists, so that isBrowserStepRunning() does not report false while
        // it is starting.
        browserRunning_ = true;
    }
    // The thread gets its own copies of port, path, page and schedule; changing the server profile
    // or the schedule afterwards does not affect a running step.
    browser_ = std::thread(&AdmJspProject::probeForBrowser, this, services().ui, serverProfile_->getPort(),
                           "/" + escapeForAddress(getName()), page, schedule_);
}

void AdmJspProject::stopBrowserStep() {
    {
        std::lock_guard lock(browserMutex_);
        // Set under the lock, so the thread cannot test the flag, miss the change and then sleep
        // through the notification.
        browserStop_ = true;
    }
    browserWake_.notify_all();
    // Not joinable when no step was started or it was joined before, so release() followed by the
    // destructor is fine. A probe in flight is not interrupted; the join waits for it.
    if (browser_.joinable())
        browser_.join();
}

// Runs on the worker thread; opening the page and showing messages are posted to the UI thread.
// With the default schedule the 11 tries have 10 pauses of 1000 ms, so giving up takes about 10
// seconds plus the probes' own time.
void AdmJspProject::probeForBrowser(platform::UiPoster* poster, int port, std::string contextPath,
                                    std::string page, ProbeSchedule schedule) {
    // The callback asks for the same stop as stopBrowserStep() but does not join.
    const WorkerRegistration registered("web run browser step", [this] {
        std::lock_guard lock(browserMutex_);
        browserStop_ = true;
        browserWake_.notify_all();
    });
    platform::UiPoster& ui = *poster;
    // Posted calls may run after this thread has ended and the project is gone. They test this
    // copy before touching any member.
    const std::weak_ptr<int> alive = lifetime_;
    const auto finish = [this] {
        std::lock_guard lock(browserMutex_);
        browserRunning_ = false;
    };
    try {
        for (int attempt = 1; attempt <= schedule.attempts; ++attempt) {
            {
                std::unique_lock lock(browserMutex_);
                // The first try skips the pause. Later ones sleep for the interval, but a stop
                // wakes them at once.
                if (attempt > 1)
                    browserWake_.wait_for(lock, std::chrono::milliseconds(schedule.intervalMs),
                                          [this] { return browserStop_; });
                if (browserStop_) {
                    browserRunning_ = false;
                    runInProgress_ = false;
                    return; // the project is going: nothing opens
                }
            }
            // The port answers before the application is deployed: a browser would get 404 then.
            const int status = platform::loopbackHttpStatus(port, contextPath, schedule.connectTimeoutMs,
                                                            schedule.answerTimeoutMs);
            // Any other status means that the application answers, even an error page such as 500,
            // which the user then sees in the browser. Zero or less is treated as no answer and
            // tried again.
            if (status > 0 && status != 404 && status != 503) {
                ui.post([this, alive, page] {
                    if (alive.expired())
                        return;
                    // Remembered for later runs: isServerReady() can then skip the server's start.
                    serverReady_ = true;
                    runInProgress_ = false;
                    openPage(page);
                });
                // Follows the post, so whoever sees the step as ended knows that the call is
                // already queued.
                finish();
                return;
            }
        }
        // Reached only after the last try has failed; a stop returns from inside the loop without
        // any message.
        ui.post([this, alive, port, contextPath] {
            if (alive.expired())
                return;
            runInProgress_ = false;
            // The cause is in what the server wrote: the message says where, and its last error line.
            std::string message =
                "Error: Server cannot be located: http://127.0.0.1:" + std::to_string(port) + contextPath +
                " did not answer.\nSee the Server output";
            const OutputSink* panes = panes_ != nullptr ? panes_ : services().output;
            const std::string line =
                panes != nullptr ? panes->lastErrorLine(OutputPane::Server) : std::string();
            // Without an error line the text ends "See the Server output."; with one, that line
            // follows on a line of its own.
            message += line.empty() ? std::string(".") : "; its last error line:\n" + line;
            services().prompter.inform(message, PromptIcon::Error);
        });
    } catch (const std::exception& failure) {
        TLOG_ERROR(logcat::ProjectMaintenance, "browser step of " << getName() << ": " << failure.what());
    }
    finish();
}

} // namespace talvor
