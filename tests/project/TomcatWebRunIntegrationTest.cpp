#include "ProjectTestBed.h"
#include "platform/PostedCallQueue.h"
#include "project/AdmJspProject.h"
#include "project/AdmJspRunProfile.h"
#include "project/AdmServerTC.h"
#include "project/FreedesktopDesktopIntegration.h"
#include "project/ProcessToolRunner.h"
#include "project/ProjectBuilder.h"
#include "support/RecordingOutputSink.h"
#include "support/TestJdk.h"
#include "support/TomcatBase.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

// A web project run as the Run command runs it, on Debian's Tomcat 10 from a base made here: the
// server serves the web root, the page goes to the desktop's opener once the port answers, and a
// second run finds the server and does not start it again.
namespace talvor {
namespace {

namespace fs = std::filesystem;
using testsupport::kTomcatInstall;

struct TomcatRunBed : testsupport::ProjectTestBed, ToolEndListener {
    TomcatRunBed(int serverPort, const std::string& opener)
        : tomcat(folder("base")), desktop(platform::DesktopProgram{}, opener) {
        profiles.defaultCompiler()->setHomePath(testsupport::machineJdk()->home);
        services.ui = &ui;
        services.desktop = &desktop;
        runner.setEndListener(this);
        tomcat.setStartupCommand(kTomcatInstall + "/bin/catalina.sh run");
        tomcat.setPort(serverPort);
        project.setFullPath(folder("shop/shop.cpj"));
        project.createDefaultRunProfile();
        project.setOutputPath(folder("shop/output"));
        project.setWebRootPath(folder("shop/web"));
        dynamic_cast<AdmJspRunProfile&>(*project.getActiveRunProfile()).setDirectoryIndex("index.html");
        project.setServerProfile(&tomcat);
    }
    ~TomcatRunBed() override {
        project.release();
        runner.stop(OutputPane::Server);
        pumpUntil([this] { return !runner.isRunning(OutputPane::Server); });
    }

    void toolEnded(const ToolEnd& end) override {
        sink.toolEnded(end);
        if (end.pane == OutputPane::Build)
            builder.buildEnded(end);
    }
    // Runs the UI queue until the condition holds; the bound only keeps a broken server from hanging.
    bool pumpUntil(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        while (!done() && std::chrono::steady_clock::now() < deadline)
            ui.waitAndRunPending(100);
        return done();
    }
    // A run to its end: the archive packed and the page handed on (or given up).
    bool run() {
        const std::size_t ends = sink.count(OutputPane::Build, testsupport::RecordingOutputSink::Call::End);
        if (!project.execute(builder, *project.getActiveRunProfile(), false, false))
            return false;
        return pumpUntil([&] {
            return !project.isRunInProgress() && !project.isBrowserStepRunning() &&
                   sink.count(OutputPane::Build, testsupport::RecordingOutputSink::Call::End) > ends;
        });
    }

    testsupport::RecordingOutputSink sink;
    platform::PostedCallQueue ui;
    ProcessToolRunner runner{sink, ui, 5000};
    ProjectBuilder builder{runner, sink, prompter};
    AdmServerTC tomcat;
    FreedesktopDesktopIntegration desktop;
    AdmJspProject project{services};
};

TEST(TomcatWebRunIntegrationTest, TheRunServesTheProjectAndHandsItsPageToTheOpenerOnce) {
    TALVOR_REQUIRE_JDK();
    TALVOR_REQUIRE(fs::exists(kTomcatInstall + "/bin/catalina.sh"), "no Tomcat 10 (tomcat10)");
    testsupport::TemporaryFolder stub;
    const std::string record = stub / "opened";
    // The opener notes each address it is given, one line each.
    const std::string opener =
        stub.write("bin/xdg-open", "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" + record + "'\n");
    fs::permissions(opener, fs::perms::owner_exec, fs::perm_options::add);
    const int port = testsupport::freeLoopbackPort();
    ASSERT_GT(port, 0);
    TomcatRunBed bed(port, opener);
    testsupport::makeTomcatBase(bed.folderRoot, port);
    bed.folderRoot.write("shop/web/index.html", "<html><body>shop page</body></html>\n");
    bed.folderRoot.write("shop/web/WEB-INF/web.xml", "<web-app/>\n");

    const std::string page = "http://127.0.0.1:" + std::to_string(port) + "/shop/index.html";
    const auto opened = [&] { return testsupport::readFileBytes(record); };
    ASSERT_TRUE(bed.run()) << bed.sink.text(OutputPane::Server, TextKind::Plain);
    EXPECT_TRUE(bed.project.isServerReady());
    EXPECT_TRUE(bed.pumpUntil([&] { return opened() == page + "\n"; })) << opened();
    EXPECT_TRUE(fs::exists(bed.folder("shop/output/shop.war")));
    std::string served;
    bed.pumpUntil([&] {
        return (served = testsupport::httpGet(port, "/shop/index.html")).find(" 200 ") != std::string::npos;
    });
    EXPECT_NE(served.find("shop page"), std::string::npos) << served;

    // The second run finds the server answering: no new start, the page once more.
    ASSERT_TRUE(bed.run());
    EXPECT_TRUE(bed.pumpUntil([&] { return opened() == page + "\n" + page + "\n"; })) << opened();
    EXPECT_EQ(bed.sink.text(OutputPane::Server, TextKind::Success), ">Starting up server...\n");
    EXPECT_TRUE(bed.runner.isRunning(OutputPane::Server));
}

} // namespace
} // namespace talvor
