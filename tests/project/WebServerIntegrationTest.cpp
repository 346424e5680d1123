#include "project/build/ProcessToolRunner.h"
#include "project/build/ProjectBuilder.h"
#include "project/build/ProjectTaskActions.h"
#include "project/model/AdmJspProject.h"
#include "project/model/AdmJspRunProfile.h"
#include "project/servers/AdmServerGF.h"
#include "project/servers/AdmServerTC.h"
#include "project/workspace/AdmWorkspace.h"
#include "project/workspace/PlatformDesktopIntegration.h"

#include "ProjectTestBed.h"
#include "RecordingOutputSink.h"
#include "core/Logger.h"
#include "platform/PostedCallQueue.h"
#include "support/ProcessGone.h"
#include "support/RecordingProgram.h"
#include "support/ScopedEnvironment.h"
#include "support/TemporaryFolder.h"
#include "support/TestJdk.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <thread>

namespace talvor {

// Web runs against real servers and stand-ins for their programs: Debian's Tomcat 10 serves a web
// project from a base made here; a stand-in asadmin takes GlassFish's start and deploy.
namespace {

namespace fs = std::filesystem;
using talvor::OutputPane;
using talvor::TextKind;
using testsupport::RecordingOutputSink;
using testsupport::TemporaryFolder;

const std::string kTomcatInstall = "/usr/share/tomcat10";

// A loopback port nothing listens on now.
int freeLoopbackPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    ::close(fd);
    return port;
}

// The whole answer to a GET of the path on the loopback port; empty when nothing answers.
std::string httpGet(int port, const std::string& path) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    std::string answer;
    // A loaded machine can keep Tomcat's first answer (its first class loads) well past ten seconds.
    timeval timeout{60, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
        const std::string request = "GET " + path + " HTTP/1.0\r\nHost: 127.0.0.1\r\n\r\n";
        if (::send(fd, request.data(), request.size(), MSG_NOSIGNAL) ==
            static_cast<ssize_t>(request.size())) {
            char buffer[4096];
            ssize_t got = 0;
            while ((got = ::recv(fd, buffer, sizeof buffer, 0)) > 0)
                answer.append(buffer, static_cast<std::size_t>(got));
        }
    }
    ::close(fd);
    return answer;
}

// A Tomcat base of its own: the install's default web.xml and a server on the port, loopback only,
// with no shutdown port.
void makeBase(const TemporaryFolder& folder, int port) {
    for (const char* sub : {"logs", "temp", "webapps", "work"})
        std::filesystem::create_directories(folder / ("base/" + std::string(sub)));
    std::filesystem::create_directories(folder / "base/conf");
    std::filesystem::copy_file(kTomcatInstall + "/etc/web.xml", folder / "base/conf/web.xml");
    folder.write(
        "base/conf/server.xml",
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<Server port=\"-1\" shutdown=\"SHUTDOWN\">\n"
        "  <Service name=\"Catalina\">\n"
        "    <Connector port=\"" +
            std::to_string(port) +
            "\" address=\"127.0.0.1\" protocol=\"HTTP/1.1\"/>\n"
            "    <Engine name=\"Catalina\" defaultHost=\"localhost\">\n"
            "      <Host name=\"localhost\" appBase=\"webapps\" unpackWARs=\"false\" autoDeploy=\"false\"/>\n"
            "    </Engine>\n"
            "  </Service>\n"
            "</Server>\n");
}

// A web root with a page and a servlet that answers with its process id.
void makeWebRoot(const TemporaryFolder& folder) {
    folder.write("shop/web/index.html", "<html><body>shop page</body></html>\n");
    const std::string source =
        folder.write("shop/src/Pid.java", "import jakarta.servlet.annotation.WebServlet;\n"
                                          "import jakarta.servlet.http.*;\n"
                                          "import java.io.IOException;\n"
                                          "@WebServlet(\"/pid\")\n"
                                          "public class Pid extends HttpServlet {\n"
                                          "  protected void doGet(HttpServletRequest q, "
                                          "HttpServletResponse r) throws IOException {\n"
                                          "    r.setContentType(\"text/plain\");\n"
                                          "    r.getWriter().print(\"pid=\" + "
                                          "ProcessHandle.current().pid() + \";\");\n"
                                          "  }\n"
                                          "}\n");
    const testsupport::ProgramRun javac = testsupport::runProgram(
        {testsupport::machineJdk()->home + "/bin/javac", "-classpath",
         kTomcatInstall + "/lib/servlet-api.jar", "-d", folder / "shop/web/WEB-INF/classes", source});
    ASSERT_TRUE(javac.succeeded()) << javac.errors;
}

TEST(TomcatIntegrationTest, ServesTheWebRootAndAFailingStopCommandStillEndsTomcat) {
    TALVOR_REQUIRE_JDK();
    TALVOR_REQUIRE(std::filesystem::exists(kTomcatInstall + "/bin/catalina.sh"), "no Tomcat 10 (tomcat10)");
    TemporaryFolder folder;
    const int port = freeLoopbackPort();
    ASSERT_GT(port, 0);
    makeBase(folder, port);
    makeWebRoot(folder);
    if (HasFatalFailure())
        return;

    RecordingOutputSink sink;
    platform::PostedCallQueue ui;
    talvor::ProcessToolRunner runner(sink, ui, 5000);
    runner.setEndListener(&sink);
    talvor::ServerRunContext run{runner, sink, nullptr, nullptr, testsupport::machineJdk()->home};
    talvor::AdmServerTC tomcat(folder / "base");
    tomcat.setStartupCommand(kTomcatInstall + "/bin/catalina.sh run");
    tomcat.setShutdownCommand(kTomcatInstall + "/bin/shutdown.sh");
    ASSERT_TRUE(tomcat.start(folder / "shop/web", "shop", run));

    // Served once it has started; the bound only keeps a broken server from hanging the test.
    std::string servlet;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (servlet.find("pid=") == std::string::npos && sink.ends.empty() &&
           std::chrono::steady_clock::now() < deadline) {
        ui.waitAndRunPending(250);
        servlet = httpGet(port, "/shop/pid");
    }
    ui.runPending();
    const std::string log =
        sink.text(OutputPane::Server, TextKind::Plain) + sink.text(OutputPane::Server, TextKind::ToolError);
    ASSERT_NE(servlet.find("pid="), std::string::npos) << "Tomcat's output:\n" << log;
    EXPECT_NE(servlet.find(" 200 "), std::string::npos) << servlet;
    const std::string page = httpGet(port, "/shop/index.html");
    EXPECT_NE(page.find(" 200 "), std::string::npos) << page;
    EXPECT_NE(page.find("shop page"), std::string::npos) << page;
    EXPECT_EQ(sink.text(OutputPane::Server, TextKind::Success), ">Starting up server...\n");
    // Tomcat's own log runs in the pane, the context file among what it deployed.
    EXPECT_NE(log.find("Catalina/localhost/shop.xml"), std::string::npos) << log;

    const std::size_t at = servlet.find("pid=") + 4;
    const pid_t tomcatPid = static_cast<pid_t>(std::stol(servlet.substr(at, servlet.find(';', at) - at)));
    // As a workspace's close ends it: by Tomcat's own stop command, which cannot stop it without a
    // shutdown port (it says so, yet exits with 0), so the server is ended after the grace time.
    runner.stopWith(OutputPane::Server, tomcat.getShutdownCommandExpanded(), 2000);
    const auto stopDeadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (sink.ends.empty() && std::chrono::steady_clock::now() < stopDeadline)
        ui.waitAndRunPending(100);
    ui.runPending();
    ASSERT_EQ(sink.ends.size(), 1u);
    EXPECT_TRUE(sink.ends[0].stopped);
    const std::string told = sink.text(OutputPane::Server, TextKind::ToolError) +
                             sink.text(OutputPane::Server, TextKind::Plain) +
                             sink.text(OutputPane::Server, TextKind::Success);
    EXPECT_NE(told.find("No shutdown port configured"), std::string::npos) << told;
    EXPECT_NE(told.find(">The server is ended without it."), std::string::npos) << told;
    EXPECT_NE(told.find(">The server has ended."), std::string::npos) << told;
    bool gone = false;
    for (int i = 0; i < 1000 && !(gone = testsupport::processGone(tomcatPid)); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(gone) << "Tomcat " << tomcatPid << " survived the pane's stop";
    EXPECT_TRUE(httpGet(port, "/shop/index.html").empty());
}

const std::vector<std::string> kAdminVariables = {"AS_ADMIN_USER", "AS_ADMIN_PASSWORD", "JAVA_HOME"};

// The lines of the log that start with the prefix, without it.
std::vector<std::string> linesStarting(const std::string& log, const std::string& prefix) {
    std::vector<std::string> lines;
    std::istringstream in(testsupport::readFileBytes(log));
    for (std::string line; std::getline(in, line);) {
        if (line.rfind(prefix, 0) == 0)
            lines.push_back(line.substr(prefix.size()));
    }
    return lines;
}

// The web project "shop" in a workspace, run as the program runs it: real processes in the panes,
// the workspace's queue hearing every end, pages opened by the desktop's opener found on PATH (a
// recorder here). The server profile is the test's.
struct WebServerBed : testsupport::ProjectTestBed, talvor::ToolEndListener {
    explicit WebServerBed(const std::string& jdkHome) {
        profiles.defaultCompiler()->setHomePath(jdkHome);
        profiles.defaultCompiler()->clearClasspathEntries();
        testsupport::writeRecordingProgram(folderRoot, "desktop/xdg-open", opened, kAdminVariables);
        const char* path = std::getenv("PATH");
        environment.set("PATH", folder("desktop") + ":" + (path != nullptr ? path : "/usr/bin:/bin"));
        services.ui = &ui;
        services.desktop = &desktop;
        services.output = &sink;
        services.tools = &runner;
        services.taskActions = &actions;
        runner.setEndListener(this);
        folderRoot.write("shop/web/index.html", "<html><body>shop page</body></html>\n");
        auto web = std::make_unique<talvor::AdmJspProject>(services);
        web->setFullPath(folder("shop/shop.cpj"));
        web->createDefaultRunProfile();
        web->setOutputPath(folder("shop/output"));
        web->setWebRootPath(folder("shop/web"));
        dynamic_cast<talvor::AdmJspRunProfile&>(*web->getActiveRunProfile()).setDirectoryIndex("index.html");
        // Servers that take a while to start under a sanitizer: a generous wait, the same steps.
        web->setProbeSchedule({240, 500, 1000});
        project = web.get();
        std::unique_ptr<talvor::AdmProject> owned = std::move(web);
        EXPECT_TRUE(workspace.addProject(owned, true));
    }

    void toolEnded(const talvor::ToolEnd& end) override {
        sink.toolEnded(end);
        if (end.pane == OutputPane::Build)
            builder.buildEnded(end);
        workspace.onProcessEnded(end);
    }
    void deploy(talvor::AdmServer& server) {
        talvor::ServerRunContext context{runner, sink, &workspace.tasks(), project,
                                         profiles.defaultCompiler()->getHomePath()};
        server.deploy(context);
    }

    bool run() { return project->execute(builder, *project->getActiveRunProfile(), false, false); }
    // Runs the UI thread until the run has ended (its page handed on, or given up) and the panes
    // are idle; false when that takes longer than a broken run could.
    bool finish() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(240);
        while ((project->isRunInProgress() || project->isBrowserStepRunning() ||
                runner.isRunning(OutputPane::Build) || workspace.tasks().isStepInFlight()) &&
               std::chrono::steady_clock::now() < deadline)
            ui.waitAndRunPending(100);
        ui.runPending();
        return !project->isRunInProgress();
    }
    // The addresses the desktop was asked to open, once the openers started have written them.
    std::vector<std::string> openedPages(std::size_t expected) const {
        for (int i = 0; i < 1000 && linesStarting(opened, "arg ").size() < expected; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return linesStarting(opened, "arg ");
    }
    std::string page(int port) const {
        return "http://127.0.0.1:" + std::to_string(port) + "/shop/index.html";
    }

    testsupport::ScopedEnvironment environment;
    const std::string opened = folder("opened.log");
    RecordingOutputSink sink;
    platform::PostedCallQueue ui;
    talvor::PlatformDesktopIntegration desktop{platform::DesktopProgram{}};
    talvor::ProcessToolRunner runner{sink, ui, 5000};
    talvor::ProjectBuilder builder{runner, sink, prompter};
    talvor::ProjectTaskActions actions{
        builder,
        {},
        talvor::ProjectTaskActions::WebSteps{[this](talvor::AdmServer& server) { deploy(server); }, {}}};
    talvor::AdmWorkspace workspace{services};
    talvor::AdmJspProject* project = nullptr;
};

TEST(WebServerIntegrationTest, TomcatServesTheRunsPageOnceStartedAndASecondRunFindsItRunning) {
    TALVOR_REQUIRE_JDK();
    TALVOR_REQUIRE(fs::exists(kTomcatInstall + "/bin/catalina.sh"), "no Tomcat 10 (tomcat10)");
    WebServerBed bed(testsupport::machineJdk()->home);
    const int port = freeLoopbackPort();
    ASSERT_GT(port, 0);
    makeBase(bed.folderRoot, port);
    const testsupport::ProgramRun javac = testsupport::runProgram(
        {testsupport::machineJdk()->home + "/bin/javac", "-classpath",
         kTomcatInstall + "/lib/servlet-api.jar", "-d", bed.folder("shop/web/WEB-INF/classes"),
         bed.folderRoot.write("servlet/Pid.java",
                              "import jakarta.servlet.annotation.WebServlet;\n"
                              "import jakarta.servlet.http.*;\n"
                              "@WebServlet(\"/pid\")\n"
                              "public class Pid extends HttpServlet {\n"
                              "  protected void doGet(HttpServletRequest q, HttpServletResponse r)\n"
                              "      throws java.io.IOException {\n"
                              "    r.getWriter().print(\"pid=\" + ProcessHandle.current().pid() + \";\");\n"
                              "  }\n"
                              "}\n")});
    ASSERT_TRUE(javac.succeeded()) << javac.errors;
    talvor::AdmServerTC tomcat(bed.folder("base"));
    tomcat.setPort(port);
    tomcat.setStartupCommand(kTomcatInstall + "/bin/catalina.sh run");
    bed.project->setServerProfile(&tomcat);

    ASSERT_TRUE(bed.run());
    ASSERT_TRUE(bed.finish()) << bed.sink.text(OutputPane::Server, TextKind::ToolError);
    EXPECT_EQ(bed.openedPages(1), std::vector<std::string>{bed.page(port)});
    EXPECT_TRUE(bed.project->isServerReady());
    const std::string page = httpGet(port, "/shop/index.html");
    EXPECT_NE(page.find("shop page"), std::string::npos) << page;
    const std::string servlet = httpGet(port, "/shop/pid");
    ASSERT_NE(servlet.find("pid="), std::string::npos) << servlet;
    EXPECT_TRUE(fs::exists(bed.folder("shop/output/shop.war")));

    // The second run finds the server answering: no second start, the same server process serves.
    ASSERT_TRUE(bed.run());
    ASSERT_TRUE(bed.finish());
    EXPECT_EQ(bed.openedPages(2), (std::vector<std::string>{bed.page(port), bed.page(port)}));
    EXPECT_EQ(bed.sink.text(OutputPane::Server, TextKind::Success), ">Starting up server...\n");
    EXPECT_EQ(httpGet(port, "/shop/pid").substr(servlet.find("pid=")), servlet.substr(servlet.find("pid=")));
    EXPECT_TRUE(bed.sink.ends.size() == 2u && bed.sink.ends[0].pane == OutputPane::Build &&
                bed.sink.ends[1].pane == OutputPane::Build)
        << "only the two packagings ended";

    // Stopping the server pane ends Tomcat.
    const std::size_t at = servlet.find("pid=") + 4;
    const pid_t tomcatPid = static_cast<pid_t>(std::stol(servlet.substr(at, servlet.find(';', at) - at)));
    bed.runner.stop(OutputPane::Server);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (bed.runner.isRunning(OutputPane::Server) && std::chrono::steady_clock::now() < deadline)
        bed.ui.waitAndRunPending(100);
    ASSERT_FALSE(bed.runner.isRunning(OutputPane::Server));
    bool gone = false;
    for (int i = 0; i < 1000 && !(gone = testsupport::processGone(tomcatPid)); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(gone) << "Tomcat " << tomcatPid << " survived the pane's stop";
}

// GlassFish through a stand-in asadmin: start-domain, then the deploy of the archive jar made, then
// the page; the administrator's password only ever in asadmin's environment.
TEST(WebServerIntegrationTest, GlassFishStartsDeploysAndOpensThePageOnceWithThePasswordOnlyInAsadmin) {
    TALVOR_REQUIRE_JDK();
    testsupport::TemporaryFolder logFolder;
    ASSERT_TRUE(talvor::initLogger(logFolder / "log.txt"));
    {
        // A JDK whose jar is the machine's, unless the test breaks it.
        testsupport::TemporaryFolder jdk;
        const std::string jar =
            jdk.write("bin/jar", "#!/bin/sh\n[ -e '" + jdk / "broken" +
                                     "' ] && { echo 'jar: broken' >&2; exit 3; }\nexec '" +
                                     testsupport::machineJdk()->home + "/bin/jar' \"$@\"\n");
        fs::permissions(jar, fs::perms::owner_all);
        WebServerBed bed(jdk.path().string());
        const std::string asadminLog = bed.folder("asadmin.log");
        // The deploy notes whether the archive it is given is there.
        const std::string asadmin = testsupport::writeRecordingProgram(
            bed.folderRoot, "glass fish/bin/asadmin", asadminLog, kAdminVariables,
            "[ \"$1\" = deploy ] && { [ -f \"$2\" ] && echo 'archive there' || "
            "echo 'archive missing'; } >> '" +
                asadminLog + "'\nexit 0");
        talvor::AdmServerGF glassFish("s3cret-pw");
        glassFish.setHomePath(bed.folder("glass fish"));
        glassFish.setPort(48080);
        bed.project->setServerProfile(&glassFish);

        ASSERT_TRUE(bed.run());
        ASSERT_TRUE(bed.finish()) << bed.sink.text(OutputPane::Server, TextKind::ToolError);
        EXPECT_EQ(bed.openedPages(1), std::vector<std::string>{"http://127.0.0.1:48080/shop/index.html"});
        EXPECT_EQ(linesStarting(asadminLog, "program "), (std::vector<std::string>{asadmin, asadmin}));
        EXPECT_EQ(linesStarting(asadminLog, "arg "),
                  (std::vector<std::string>{"start-domain", "domain1", "deploy",
                                            bed.folder("shop/output/shop.war")}));
        EXPECT_EQ(linesStarting(asadminLog, "archive "), std::vector<std::string>{"there"});
        EXPECT_EQ(linesStarting(asadminLog, "AS_ADMIN_PASSWORD "),
                  (std::vector<std::string>{"s3cret-pw", "s3cret-pw"}));
        EXPECT_EQ(linesStarting(asadminLog, "JAVA_HOME "),
                  (std::vector<std::string>{jdk.path().string(), jdk.path().string()}));
        EXPECT_EQ(bed.workspace.tasks().size(), 0u);

        // Nowhere else: the opener's environment, the panes, this program's environment.
        EXPECT_EQ(linesStarting(bed.opened, "AS_ADMIN_PASSWORD "), std::vector<std::string>{"<unset>"});
        EXPECT_EQ(linesStarting(bed.opened, "AS_ADMIN_USER "), std::vector<std::string>{"<unset>"});
        for (const auto& event : bed.sink.events)
            EXPECT_EQ(event.text.find("s3cret"), std::string::npos) << event.text;
        EXPECT_EQ(std::getenv("AS_ADMIN_PASSWORD"), nullptr);

        // A packaging that fails ends the run: no deploy of a missing archive, no page.
        jdk.write("broken", "");
        fs::remove(bed.folder("shop/output/shop.war"));
        ASSERT_TRUE(bed.run());
        EXPECT_TRUE(bed.finish());
        EXPECT_FALSE(bed.project->isRunInProgress());
        EXPECT_EQ(linesStarting(asadminLog, "arg deploy").size(), 1u);
        EXPECT_EQ(linesStarting(asadminLog, "archive ").size(), 1u);
        EXPECT_EQ(bed.openedPages(1).size(), 1u);
        EXPECT_NE(bed.sink.text(OutputPane::Build, TextKind::ToolError).find("jar: broken"),
                  std::string::npos);
    }
    talvor::shutdownLogger();
    const std::string log = testsupport::readFileBytes(logFolder / "log.txt");
    EXPECT_NE(log.find("start-domain domain1"), std::string::npos) << log;
    EXPECT_EQ(log.find("s3cret"), std::string::npos) << log;
}

} // namespace

} // namespace talvor
