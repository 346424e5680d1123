#include "project/AdmServerTC.h"
#include "project/ProcessToolRunner.h"

#include "platform/PostedCallQueue.h"
#include "support/ProcessGone.h"
#include "support/RecordingOutputSink.h"
#include "support/TemporaryFolder.h"
#include "support/TestJdk.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

// Debian's Tomcat 10 serves a web project from a base made here, started as a web run starts it.
namespace {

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
    timeval timeout{10, 0};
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

TEST(TomcatIntegrationTest, ServesTheWebRootAndStoppingThePaneEndsTomcat) {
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
    runner.stop(OutputPane::Server);
    const auto stopDeadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (sink.ends.empty() && std::chrono::steady_clock::now() < stopDeadline)
        ui.waitAndRunPending(100);
    ASSERT_EQ(sink.ends.size(), 1u);
    EXPECT_TRUE(sink.ends[0].stopped);
    bool gone = false;
    for (int i = 0; i < 1000 && !(gone = testsupport::processGone(tomcatPid)); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(gone) << "Tomcat " << tomcatPid << " survived the pane's stop";
    EXPECT_TRUE(httpGet(port, "/shop/index.html").empty());
}

} // namespace
