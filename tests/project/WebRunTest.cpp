#include "FakeToolRunner.h"
#include "ProjectTestBed.h"
#include "RecordingOutputSink.h"
#include "platform/PostedCallQueue.h"
#include "project/build/ProjectBuilder.h"
#include "project/build/ProjectTaskActions.h"
#include "project/model/AdmCompiler.h"
#include "project/model/AdmJspProject.h"
#include "project/model/DesktopIntegration.h"
#include "project/servers/AdmServer.h"
#include "project/servers/ServerRunContext.h"
#include "project/workspace/AdmWorkspace.h"
#include "project/workspace/PlatformDesktopIntegration.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace talvor {
namespace {

namespace fs = std::filesystem;
using testsupport::FakeToolRunner;
using testsupport::RecordingOutputSink;

// A port of the loopback address that refuses connections until listen() is called; then an HTTP
// server that answers every request with 404 (no such context) until the application is deployed,
// and with 302 (the context's redirect to its folder) after.
class LoopbackListener {
public:
    // The address is zeroed, so bind gets port 0 and the system picks a free one, which
    // getsockname reads back. Binding without listening keeps the port reserved for this test
    // while connections to it are still refused, which is how a server that has not come up yet
    // looks to the probe.
    LoopbackListener() {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        EXPECT_EQ(::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        socklen_t length = sizeof address;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
        port = ntohs(address.sin_port);
    }
    // The order matters. The flag keeps a delayed listen() from starting, and shutdown wakes a
    // thread blocked in accept4. The delayed thread is joined first because it may itself assign
    // serving_, which must not happen while that is being tested or joined. The descriptor is
    // closed last, when no thread uses it. If the delay is still running, the join waits for the
    // rest of it.
    ~LoopbackListener() {
        stop_ = true;
        ::shutdown(fd_, SHUT_RDWR);
        if (later_.joinable())
            later_.join();
        if (serving_.joinable())
            serving_.join();
        ::close(fd_);
    }
    // deployedAfterMs: how long the context answers 404 after the port opened.
    void listen(int deployedAfterMs = 0) {
        EXPECT_EQ(::listen(fd_, 64), 0);
        // The moment is fixed here, not in the thread, so the delay counts from the opening of the
        // port. With 2000, requests of the first two seconds get 404 and later ones 302.
        const auto deployed = std::chrono::steady_clock::now() + std::chrono::milliseconds(deployedAfterMs);
        serving_ = std::thread([this, deployed] { serve(deployed); });
    }
    void listenAfter(int ms) {
        later_ = std::thread([this, ms] {
            std::this_thread::sleep_for(std::chrono::milliseconds(ms));
            if (!stop_)
                listen();
        });
    }
    int port = 0;

private:
    // Connections are handled one after another, with one answer each and then a close. An accept
    // that fails, as it does after the shutdown in the destructor, ends the thread.
    void serve(std::chrono::steady_clock::time_point deployed) {
        while (!stop_) {
            const int client = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0)
                return;
            char request[512];
            // A client that connects and closes without sending anything gets no answer.
            // MSG_NOSIGNAL below makes a client that has already gone an ignored error; without it
            // the signal would end the test program.
            if (::recv(client, request, sizeof request, 0) > 0) {
                const std::string answer = std::chrono::steady_clock::now() < deployed
                                               ? "HTTP/1.1 404 Not Found\r\n\r\n"
                                               : "HTTP/1.1 302 Found\r\nLocation: /shop/\r\n\r\n";
                ::send(client, answer.data(), answer.size(), MSG_NOSIGNAL);
            }
            ::close(client);
        }
    }

    int fd_ = -1;
    // Atomic because the destructor sets it while the other two threads read it.
    std::atomic<bool> stop_{false};
    std::thread later_;
    std::thread serving_;
};

// A server of the kind it says. Its start records the call; a GlassFish one runs its start in the
// server pane and queues the deploy, whose deploy runs in the server pane and queues the ready step.
class StandInServer : public AdmServer {
public:
    explicit StandInServer(int type) : type_(type) {}
    int getServerType() const override { return type_; }
    // The call is recorded before the refusal is decided, so a server that fails to start still
    // counts one start. For GlassFish, the tool is started first and the deploy only queued, which
    // leaves it to the end of that tool to set the deploy going.
    bool start(const std::string& folder, const std::string& projectName,
               ServerRunContext& context) override {
        starts.push_back(folder + " " + projectName);
        if (!startSucceeds)
            return false;
        if (type_ == kGlassFish) {
            context.tools.start(OutputPane::Server, CommandSpec{{"asadmin", "start-domain"}, {}, {}, {}});
            context.tasks->append({WorkspaceTask::kGlassFishDeploy, context.project, nullptr, nullptr, this});
        }
        return true;
    }
    // Works like start(): the end of this tool in the server pane is what lets the queued ready
    // step run.
    void deploy(ServerRunContext& context) override {
        ++deploys;
        context.tools.start(OutputPane::Server, CommandSpec{{"asadmin", "deploy"}, {}, {}, {}});
        context.tasks->append({WorkspaceTask::kServerReady, context.project, nullptr, nullptr, nullptr});
    }
    std::vector<std::string> starts;
    int deploys = 0;
    bool startSucceeds = true;

private:
    int type_;
};

class RecordingDesktop : public DesktopIntegration {
public:
    bool associate(const std::string&, const std::string&, const std::string&, bool, std::string*) override {
        return false;
    }
    bool unassociate(const std::string&, const std::string&) override { return false; }
    bool isAssociated(const std::string&, const std::string&) override { return false; }
    // Answers success without opening anything, so a test can compare the exact addresses and
    // their number.
    bool openUrl(const std::string& url, std::string*) override {
        opened.push_back(url);
        return true;
    }
    std::vector<std::string> opened;
};

// The web project "shop" in a workspace, with a JDK that has a jar tool, run by a builder whose
// tools are fakes; the UI thread is the test's.
struct WebRunBed : testsupport::ProjectTestBed {
    explicit WebRunBed(int serverType = AdmServer::kTomcat) : server(serverType) {
        // The fake runner does not execute this file. It only has to exist, since a run without a
        // jar tool stops before the server is started.
        folderRoot.write("jdk/bin/jar", "");
        profiles.defaultCompiler()->setHomePath(folder("jdk"));
        services.ui = &ui;
        services.desktop = &desktop;
        services.output = &sink;
        services.tools = &runner;
        services.taskActions = &actions;
        folderRoot.write("shop/web/index.jsp", "<p>shop</p>\n");
        auto web = std::make_unique<AdmJspProject>(services);
        web->setFullPath(folder("shop/shop.cpj"));
        web->createDefaultRunProfile();
        web->setOutputPath(folder("shop/output"));
        web->setWebRootPath(folder("shop/web"));
        web->setServerProfile(&server);
        // The plain pointer is taken before ownership moves to the workspace below. It borrows the
        // project and is valid as long as the workspace keeps it.
        project = web.get();
        std::unique_ptr<AdmProject> owned = std::move(web);
        EXPECT_TRUE(workspace.addProject(owned, true));
    }

    bool run() { return project->execute(builder, *project->getActiveRunProfile(), false, false); }
    // Runs what the browser step posts until it has ended.
    void settle() {
        // The probe works outside this thread and hands its result over through the queue, so the
        // queue is run in slices of 20 ms until the step has ended. The last call takes what was
        // posted in the meantime. Without a browser step the loop is skipped.
        while (project->isBrowserStepRunning())
            ui.waitAndRunPending(20);
        ui.runPending();
    }
    // The build pane's tool ends; jar "wrote" the archive when it succeeded.
    void endPackaging(int exitCode) {
        // The fake writes what a real jar would have left, and does so before the end is reported,
        // because the builder looks for the temporary file when it handles that end. A failed jar
        // leaves none.
        if (exitCode == 0)
            folderRoot.write("shop/output/shop.war.part", "PK");
        const ToolEnd end = runner.finish(OutputPane::Build, exitCode);
        // The builder goes first: it puts the finished archive in place, so that a deploy which
        // the workspace starts on the same end finds it there.
        builder.buildEnded(end);
        workspace.onProcessEnded(end);
    }
    // Reached through the task actions when the workspace takes a deploy step. The context carries
    // the workspace's own task queue, so the ready step that the server appends is run by the same
    // workspace.
    void deploy(AdmServer& target) {
        ServerRunContext context{
            .tools = runner, .output = sink, .tasks = &workspace.tasks(), .project = project, .javaHome = ""};
        target.deploy(context);
    }
    std::string page() const {
        return "http://127.0.0.1:" + std::to_string(server.getPort()) + "/shop/index.jsp";
    }

    platform::PostedCallQueue ui;
    RecordingDesktop desktop;
    RecordingOutputSink sink;
    FakeToolRunner runner;
    ProjectBuilder builder{runner, sink, prompter};
    // The deploy step leads back into this bed through the captured pointer, so the bed must stay
    // where it is while tasks can run.
    ProjectTaskActions actions{
        builder, {}, ProjectTaskActions::WebSteps{[this](AdmServer& target) { deploy(target); }, {}}};
    StandInServer server;
    AdmWorkspace workspace{services};
    AdmJspProject* project = nullptr;
};

TEST(WebRunTest, TheBrowserStepOpensThePageOnceTheServerAnswers) {
    struct Case {
        const char* name;
        int listenAfterMs;   // -1: never
        int deployedAfterMs; // after the port opened
        // The cases that must fail bring their own schedule, with 20 where the release test below
        // puts 600000 for its long wait, so they give up quickly. The others keep the default,
        // which has to outlast a delay of 2500 ms.
        AdmJspProject::ProbeSchedule schedule;
    };
    const Case cases[] = {
        {"at once", 0, 0, {}},
        {"after 3 s", 2500, 0, {}},
        {"port open, application deployed 2 s later", 0, 2000, {}},
        {"never", -1, 0, {11, 20, 200}},
        {"port open, never deployed", 0, 600000, {11, 20, 200}},
    };
    for (const Case& c : cases) {
        WebRunBed bed;
        LoopbackListener listener;
        bed.server.setPort(listener.port);
        bed.project->setProbeSchedule(c.schedule);
        if (c.listenAfterMs == 0)
            listener.listen(c.deployedAfterMs);
        else if (c.listenAfterMs > 0)
            listener.listenAfter(c.listenAfterMs);
        // An open port is not enough: a context that keeps answering 404 counts as not located.
        // The limit of 60000 separates the deploy after 2000 ms, which the probe should wait for,
        // from the one after 600000 ms, which it will not see.
        const bool located = c.listenAfterMs >= 0 && c.deployedAfterMs < 60000;
        // The message sends the user to the Server output and quotes its last error line.
        if (!located)
            bed.prompter.expectMessage(
                "Error: Server cannot be located: http://127.0.0.1:" + std::to_string(listener.port) +
                "/shop did not answer.\nSee the Server output; its last error line:\n"
                "Cannot find /opt/tc/bin/setclasspath.sh");

        EXPECT_TRUE(bed.run()) << c.name;
        // Of these three lines the message must quote the first. The second only explains it, and
        // the third is an INFO line although it contains the words "not found", so taking the last
        // line or searching for such words would quote the wrong one.
        bed.sink.appendToolOutput(OutputPane::Server,
                                  "Cannot find /opt/tc/bin/setclasspath.sh\nThis file is needed to run this "
                                  "program\n14-Dec-2026 10:25:05.275 INFO [main] The native library was not "
                                  "found on the java.library.path\n",
                                  TextKind::Plain);
        EXPECT_TRUE(bed.project->isRunInProgress()) << c.name;
        EXPECT_EQ(bed.server.starts, std::vector<std::string>{bed.folder("shop/web") + " shop"}) << c.name;
        // The jar tool is not ended in this test. Tomcat is started on the web root itself, so the
        // page opens and the run ends without waiting for the archive.
        bed.settle();
        EXPECT_FALSE(bed.project->isRunInProgress()) << c.name;
        if (located) {
            EXPECT_EQ(bed.desktop.opened, std::vector<std::string>{bed.page()}) << c.name;
            EXPECT_TRUE(bed.project->isServerReady()) << c.name;
        } else {
            EXPECT_TRUE(bed.desktop.opened.empty()) << c.name;
            EXPECT_TRUE(bed.prompter.done()) << c.name; // the message came, once
        }
    }
}

TEST(WebRunTest, ASecondRunFindsTheServerAndDoesNotStartItAgain) {
    WebRunBed bed;
    LoopbackListener listener;
    listener.listen();
    bed.server.setPort(listener.port);
    ASSERT_TRUE(bed.run());
    bed.settle();
    // Ends the first run's jar, which settle() leaves running, before the second run starts its
    // own.
    bed.endPackaging(0);
    ASSERT_TRUE(bed.run());
    bed.settle();
    // The port already answers before the first run, and the server is started all the same; it is
    // what the first run found out that spares the second start. The page is still opened twice.
    EXPECT_EQ(bed.server.starts.size(), 1u);
    EXPECT_EQ(bed.desktop.opened, (std::vector<std::string>{bed.page(), bed.page()}));
}

TEST(WebRunTest, AReleaseEndsTheWaitingBrowserStepWithoutOpeningAnything) {
    WebRunBed bed;
    LoopbackListener listener; // never listens
    bed.server.setPort(listener.port);
    // A wait far longer than the test's time limit: only the release can end it.
    bed.project->setProbeSchedule({11, 600000, 200});
    ASSERT_TRUE(bed.run());
    EXPECT_TRUE(bed.project->isBrowserStepRunning());
    // The release has to stop the step before it returns, as the next line checks without running
    // the queue. The queue is run afterwards to show that a result posted late opens nothing.
    bed.project->release();
    EXPECT_FALSE(bed.project->isBrowserStepRunning());
    bed.ui.runPending();
    EXPECT_TRUE(bed.desktop.opened.empty());
    EXPECT_FALSE(bed.project->isRunInProgress());
}

// Every way a run ends clears its flag; what it leaves in the panes and the browser.
TEST(WebRunTest, EveryEndOfARunClearsRunInProgress) {
    struct Case {
        const char* name;
        int serverType;
        std::function<void(WebRunBed&)> setUp;
        // What execute() answers follows the archive and not the server. Tomcat without an output
        // folder opens the page and still gives false, while a server that refuses to start gives
        // true.
        bool result;
        std::size_t starts;
        std::vector<std::string> opened; // "PAGE" stands for the local page
        std::string serverPane;
    };
    const Case cases[] = {
        {"no server",
         AdmServer::kTomcat,
         [](WebRunBed& bed) { bed.project->setServerProfile(nullptr); },
         true,
         0,
         {},
         ">Invalid Server profile\n"},
        {"a server of no kind",
         AdmServer::kGeneric,
         [](WebRunBed&) {},
         true,
         0,
         {},
         ">Invalid Server profile\n"},
        {"no jar tool",
         AdmServer::kTomcat,
         [](WebRunBed& bed) { fs::remove(bed.folder("jdk/bin/jar")); },
         false,
         0,
         {},
         ""},
        {"Tomcat without an archive serves the web root",
         AdmServer::kTomcat,
         [](WebRunBed& bed) { bed.project->setOutputPath(""); },
         false,
         1,
         {"PAGE"},
         ""},
        {"GlassFish without an archive does not start",
         AdmServer::kGlassFish,
         [](WebRunBed& bed) { bed.project->setOutputPath(""); },
         false,
         0,
         {},
         ""},
        {"the server refuses to start",
         AdmServer::kTomcat,
         [](WebRunBed& bed) { bed.server.startSucceeds = false; },
         true,
         1,
         {},
         ""},
        {"external server",
         AdmServer::kTomcat,
         [](WebRunBed& bed) {
             bed.project->setExternalServer(true);
             // The address ends in a slash and the expected page has a single one before shop, so
             // the parts must be joined without doubling it.
             bed.project->setServerHomePath("https://shop.example:8443/");
         },
         true,
         0,
         {"https://shop.example:8443/shop/index.jsp"},
         ""},
        {"external file address",
         AdmServer::kTomcat,
         [](WebRunBed& bed) {
             bed.project->setExternalServer(true);
             // An address that is neither http nor https must not reach the desktop. The run still
             // answers true, and the refusal appears as a notice in the server pane.
             bed.project->setServerHomePath("file:///etc");
         },
         true,
         0,
         {},
         ">Error: the external server address file:///etc is no http or https address; it is not opened\n"},
    };
    for (const Case& c : cases) {
        WebRunBed bed(c.serverType);
        LoopbackListener listener;
        // The port answers in every case, so a page that stays closed is due to the case's own
        // setup and not to a server that could not be reached.
        listener.listen();
        bed.server.setPort(listener.port);
        // Comes after the defaults of the bed and the port, so that a case can override them.
        c.setUp(bed);
        EXPECT_EQ(bed.run(), c.result) << c.name;
        bed.settle();
        EXPECT_FALSE(bed.project->isRunInProgress()) << c.name;
        EXPECT_EQ(bed.server.starts.size(), c.starts) << c.name;
        std::vector<std::string> expected = c.opened;
        // The port is known only once the listener of this round exists, so the table holds a
        // placeholder that is replaced here.
        for (std::string& page : expected)
            page = page == "PAGE" ? bed.page() : page;
        EXPECT_EQ(bed.desktop.opened, expected) << c.name;
        EXPECT_EQ(bed.sink.text(OutputPane::Server, TextKind::Notice), c.serverPane) << c.name;
    }
}

TEST(WebRunTest, TheArchiveIsBuiltFreshBesideTheOldOneWithTheRunsJdk) {
    WebRunBed bed;
    LoopbackListener listener;
    listener.listen();
    bed.server.setPort(listener.port);
    bed.folderRoot.write("shop/output/shop.war", "old");
    ASSERT_TRUE(bed.run());
    ASSERT_EQ(bed.runner.started.size(), 1u);
    // A reference into the runner's list, so it is read only before the next run can add to that
    // list.
    const CommandSpec& jar = bed.runner.started.front();
    EXPECT_EQ(jar.argv, (std::vector<std::string>{bed.folder("jdk/bin/jar"), "cf",
                                                  bed.folder("shop/output/shop.war.part"), "-C",
                                                  bed.folder("shop/web"), "."}));
    EXPECT_EQ(jar.envOverlay.at("JAVA_HOME"), bed.folder("jdk"));
    bed.endPackaging(1);
    EXPECT_EQ(testsupport::readFileBytes(bed.folder("shop/output/shop.war")),
              "old"); // a failed jar replaces nothing
    bed.settle();
    // With exit code 0 the new archive, faked as "PK", replaces the old one, and the temporary
    // file is gone because it became the archive.
    ASSERT_TRUE(bed.run());
    bed.endPackaging(0);
    EXPECT_EQ(testsupport::readFileBytes(bed.folder("shop/output/shop.war")), "PK");
    EXPECT_FALSE(fs::exists(bed.folder("shop/output/shop.war.part")));
    bed.settle();
}

TEST(WebRunTest, GlassFishOpensThePageOnceTheArchiveIsDeployedAndTheServerReady) {
    // The values are exit codes of the jar tool: 0 takes the whole path to the page, 1 stops it
    // before the deploy. No listener is needed, as the page is opened by the ready step and not by
    // a probe.
    for (const int packaging : {0, 1}) {
        WebRunBed bed(AdmServer::kGlassFish);
        ASSERT_TRUE(bed.run());
        // GlassFish gets the folder of the archive, where Tomcat gets the web root, since it
        // deploys the packed file.
        EXPECT_EQ(bed.server.starts, std::vector<std::string>{bed.folder("shop/output") + " shop"});
        // The server's start ends first; the deploy waits for the archive's step to be taken.
        bed.endPackaging(packaging);
        bed.runner.end(bed.workspace, OutputPane::Server, 0); // start-domain
        if (packaging != 0) {
            // No archive: nothing is deployed, the page stays closed, the run has ended.
            EXPECT_EQ(bed.server.deploys, 0);
            EXPECT_TRUE(bed.desktop.opened.empty());
            EXPECT_FALSE(bed.project->isRunInProgress());
            continue;
        }
        // The end of start-domain has set the deploy going, but the page must wait for that tool
        // to end as well.
        EXPECT_EQ(bed.server.deploys, 1);
        EXPECT_TRUE(bed.desktop.opened.empty());
        bed.runner.end(bed.workspace, OutputPane::Server, 0); // deploy
        EXPECT_EQ(bed.desktop.opened, std::vector<std::string>{bed.page()});
        EXPECT_FALSE(bed.project->isRunInProgress());
        // A further end in the server pane finds no step left in the queue, so the page is not
        // opened a second time.
        bed.runner.end(bed.workspace, OutputPane::Server, 0);
        EXPECT_EQ(bed.desktop.opened.size(), 1u);
    }
}

TEST(WebRunTest, TheDesktopOpensAnAddressThroughItsOpenerAsOneArgument) {
    testsupport::TemporaryFolder folder;
    // The script below stands in for the desktop's opener. It writes the number of its arguments
    // and then each one, every item followed by a bar. It writes to a temporary name and renames
    // it, so the wait for this file cannot see a half-written record.
    const std::string record = folder / "opened";
    const std::string opener =
        folder.write("xdg-open", "#!/bin/sh\nprintf '%s|' \"$#\" \"$@\" > '" + record + ".part'\nmv '" +
                                     record + ".part' '" + record + "'\n");
    fs::permissions(opener, fs::perms::owner_exec, fs::perm_options::add);
    PlatformDesktopIntegration desktop(platform::DesktopProgram{}, opener);
    std::string error;
    ASSERT_TRUE(desktop.openUrl("http://127.0.0.1:8080/shop/a b;$(x)", &error)) << error;
    // The opener runs as a separate process, so its record is awaited for up to 500 times 20 ms,
    // which is 10 seconds. If it does not come, the comparison below fails.
    for (int i = 0; i < 500 && !fs::exists(record); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // The leading 1 shows that the address arrived as one argument in spite of the space. The
    // semicolon and $(x) arrive unchanged, so no shell has read them.
    EXPECT_EQ(testsupport::readFileBytes(record), "1|http://127.0.0.1:8080/shop/a b;$(x)|");
    // Refused are an empty address, one that starts with a dash and would be read as an option of
    // the opener, and one with a line break. Each must also leave a reason in error.
    for (const char* refused : {"", "--version", "http://x/\n-y"}) {
        EXPECT_FALSE(desktop.openUrl(refused, &error)) << refused;
        EXPECT_FALSE(error.empty());
    }
    // An opener that does not exist has to be reported by openUrl itself, since no process would
    // be there to report it later.
    PlatformDesktopIntegration missing(platform::DesktopProgram{}, folder / "no-opener");
    EXPECT_FALSE(missing.openUrl("http://127.0.0.1/", &error));
}

} // namespace
} // namespace talvor
