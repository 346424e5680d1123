/*
 * Starts a real Tomcat through AdmServerTC and ProcessToolRunner, fetches a page and a servlet
 * over HTTP, then stops the server pane and checks that the serving process is gone. Output and
 * ends reach the recording sink through the PostedCallQueue, so the test thread has to keep
 * running that queue while it waits. The servlet reports its own process id, which ties the HTTP
 * answer to the process that must vanish after the stop.
 */
#include "project/AdmServerTC.h"
#include "project/ProcessToolRunner.h"

#include "platform/PostedCallQueue.h"
#include "support/ProcessGone.h"
#include "support/RecordingOutputSink.h"
#include "support/TemporaryFolder.h"
#include "support/TestJdk.h"
#include "support/TomcatBase.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

// Debian's Tomcat 10 serves a web project from a base made here, started as a web run starts it.
namespace {

using talvor::OutputPane;
using talvor::TextKind;
using testsupport::freeLoopbackPort;
using testsupport::httpGet;
using testsupport::kTomcatInstall;
using testsupport::RecordingOutputSink;
using testsupport::TemporaryFolder;

// A web root with a page and a servlet that answers with its process id.
void makeWebRoot(const TemporaryFolder& folder) {
    folder.write("shop/web/index.html", "<html><body>shop page</body></html>\n");
    // The annotation maps the servlet to /pid, so the web root needs no web.xml. The semicolon
    // after the number marks where the id ends in the answer.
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
    // The servlet API is needed on the class path for compiling only, since Tomcat brings its own
    // at run time. The class goes to WEB-INF/classes, where a servlet container looks for an
    // application's classes.
    const testsupport::ProgramRun javac = testsupport::runProgram(
        {testsupport::machineJdk()->home + "/bin/javac", "-classpath",
         kTomcatInstall + "/lib/servlet-api.jar", "-d", folder / "shop/web/WEB-INF/classes", source});
    ASSERT_TRUE(javac.succeeded()) << javac.errors;
}

TEST(TomcatIntegrationTest, ServesTheWebRootAndStoppingThePaneEndsTomcat) {
    TALVOR_REQUIRE_JDK();
    TALVOR_REQUIRE(std::filesystem::exists(kTomcatInstall + "/bin/catalina.sh"), "no Tomcat 10 (tomcat10)");
    TemporaryFolder folder;
    const int port = freeLoopbackPort();
    ASSERT_GT(port, 0);
    testsupport::makeTomcatBase(folder, port);
    makeWebRoot(folder);
    // A failed ASSERT inside makeWebRoot returns from that helper alone, so the test has to look
    // for it and leave by itself.
    if (HasFatalFailure())
        return;

    RecordingOutputSink sink;
    platform::PostedCallQueue ui;
    talvor::ProcessToolRunner runner(sink, ui, 5000);
    // The sink records the ends as well as the output, which the loops below watch through
    // sink.ends.
    runner.setEndListener(&sink);
    talvor::ServerRunContext run{runner, sink, nullptr, nullptr, testsupport::machineJdk()->home};
    talvor::AdmServerTC tomcat(folder / "base");
    tomcat.setStartupCommand(kTomcatInstall + "/bin/catalina.sh run");
    ASSERT_TRUE(tomcat.start(folder / "shop/web", "shop", run));

    // Served once it has started; the bound only keeps a broken server from hanging the test.
    std::string servlet;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    // Leaves on the first answer with a process id, on an early end of the server, or after 120
    // seconds. Requests made before the port listens simply bring no id and are tried again.
    while (servlet.find("pid=") == std::string::npos && sink.ends.empty() &&
           std::chrono::steady_clock::now() < deadline) {
        ui.waitAndRunPending(250);
        servlet = httpGet(port, "/shop/pid");
    }
    // Runs what was posted since the last wait, so the log below is as full as it can be.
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

    // Skips the four characters of the marker and reads up to the semicolon: from "pid=4711;" the
    // number taken is 4711.
    const std::size_t at = servlet.find("pid=") + 4;
    const pid_t tomcatPid = static_cast<pid_t>(std::stol(servlet.substr(at, servlet.find(';', at) - at)));
    runner.stop(OutputPane::Server);
    const auto stopDeadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // The end is delivered by the queue too, so it must be run here for the stop to be seen.
    while (sink.ends.empty() && std::chrono::steady_clock::now() < stopDeadline)
        ui.waitAndRunPending(100);
    ASSERT_EQ(sink.ends.size(), 1u);
    EXPECT_TRUE(sink.ends[0].stopped);
    bool gone = false;
    // Polls for up to 10 seconds (1000 times 10 ms), as the process may linger a moment after its
    // end was reported. The assignment in the condition keeps the last answer for the check.
    for (int i = 0; i < 1000 && !(gone = testsupport::processGone(tomcatPid)); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(gone) << "Tomcat " << tomcatPid << " survived the pane's stop";
    // No answer at all shows that nothing else has kept the port open.
    EXPECT_TRUE(httpGet(port, "/shop/index.html").empty());
}

} // namespace
