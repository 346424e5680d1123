/*
 * Packs a small web project with the JDK's own jar program and compares the archive's entries with
 * an exact list. The bed wires a real runner to a builder and receives the end of each tool
 * itself, passing it to the recording sink and then to the builder. Packing runs as a separate
 * process, so pack() has to keep the call queue running until that end arrives, and reads the
 * archive afterwards.
 */
#include "ProjectTestBed.h"
#include "RecordingOutputSink.h"
#include "platform/PostedCallQueue.h"
#include "project/build/ProcessToolRunner.h"
#include "project/build/ProjectBuilder.h"
#include "project/model/AdmJspProject.h"
#include "project/servers/AdmServerTC.h"
#include "support/ProgramRun.h"
#include "support/TestJdk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace talvor {
namespace {

namespace fs = std::filesystem;

// The web project "shop" packed by the machine's jar with the real runner.
struct ArchiveBed : testsupport::ProjectTestBed, ToolEndListener {
    explicit ArchiveBed(const std::string& jdkHome) : tomcat(folder("tomcat")), jdk(jdkHome) {
        profiles.defaultCompiler()->setHomePath(jdkHome);
        runner.setEndListener(this);
        project.setFullPath(folder("shop/shop.cpj"));
        project.createDefaultRunProfile();
        project.setOutputPath(folder("shop/output"));
        project.setWebRootPath(folder("shop/web"));
        project.setServerProfile(&tomcat);
    }

    // The sink records the end first and the builder acts on it in the same call, so once pack()
    // sees the new end, the builder has already handled the archive. Ends from other panes are
    // recorded but do not reach the builder.
    void toolEnded(const ToolEnd& end) override {
        sink.toolEnded(end);
        if (end.pane == OutputPane::Build)
            builder.buildEnded(end);
    }

    // Packs the web root and answers the archive's entries, sorted; empty when jar failed.
    std::vector<std::string> pack() {
        // The count is taken before the start, so a later call waits for its own end and not an
        // earlier one: with one end recorded, it waits for the second.
        const std::size_t ends = sink.ends.size();
        EXPECT_TRUE(project.buildWar(builder));
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        // Pending calls have to be run here for the end to be delivered. The deadline of 120
        // seconds turns a jar that hangs into an empty result, which fails the comparison, instead
        // of a test that blocks.
        while (sink.ends.size() == ends && std::chrono::steady_clock::now() < deadline)
            ui.waitAndRunPending(50);
        if (sink.ends.size() == ends || !sink.ends.back().succeeded())
            return {};
        const testsupport::ProgramRun listing = testsupport::runProgram({jdk + "/bin/jar", "tf", archive()});
        std::vector<std::string> entries;
        std::istringstream lines(listing.output);
        for (std::string line; std::getline(lines, line);)
            entries.push_back(line);
        // Sorting makes the comparison independent of the order in which jar stored the entries.
        // It goes by bytes, so META-INF/ and WEB-INF/ come before css/.
        std::sort(entries.begin(), entries.end());
        return entries;
    }
    std::string archive() const { return folder("shop/output/shop.war"); }

    // The order of these members matters: the runner holds references to sink and ui, and the
    // builder to runner and sink, so each is constructed after what it uses and destroyed before
    // it.
    testsupport::RecordingOutputSink sink;
    platform::PostedCallQueue ui;
    ProcessToolRunner runner{sink, ui};
    ProjectBuilder builder{runner, sink, prompter};
    AdmServerTC tomcat;
    std::string jdk;
    AdmJspProject project{services};
};

TEST(WebArchiveIntegrationTest, TheArchiveHoldsTheWebRootAndOnlyTheProjectsOwnLibraries) {
    // This has to come before the bed, whose construction dereferences the result of machineJdk().
    TALVOR_REQUIRE_JDK();
    ArchiveBed bed(testsupport::machineJdk()->home);
    bed.folderRoot.write("shop/web/index.jsp", "<p>shop</p>\n");
    bed.folderRoot.write("shop/web/gone.html", "<p>soon gone</p>\n");
    bed.folderRoot.write("shop/web/css/site.css", "p { }\n");
    bed.folderRoot.write("shop/web/WEB-INF/web.xml", "<web-app/>\n");
    bed.folderRoot.write("shop/lib/util.jar", "not really a jar");
    bed.folderRoot.write("tomcat/lib/servlet-api.jar", "the server's");
    // A distribution's server keeps its API as links to shared archives, which a user may name too.
    bed.folderRoot.write("shared/tomcat-jsp-api.jar", "the server's, shared");
    // The class path names the link's target while the server's folder holds the link, under
    // another file name. Comparing path texts would miss the match and pack the server's library;
    // the links have to be resolved.
    fs::create_symlink(bed.folder("shared/tomcat-jsp-api.jar"), bed.folder("tomcat/lib/jsp-api.jar"));
    bed.project.addClasspathEntry(bed.folder("shop/lib/util.jar"));
    bed.project.addClasspathEntry(bed.folder("tomcat/lib/servlet-api.jar"));
    bed.project.addClasspathEntry(bed.folder("shared/tomcat-jsp-api.jar"));
    // A library of the JDK itself is also expected to stay out, which leaves util.jar as the one
    // entry below WEB-INF/lib/.
    bed.project.addClasspathEntry(bed.jdk + "/lib/jrt-fs.jar");
    bed.project.addClasspathEntry(bed.folder("shop/lib/missing.jar"));

    const std::vector<std::string> first = bed.pack();
    const std::vector<std::string> expected = {"META-INF/",    "META-INF/MANIFEST.MF", "WEB-INF/",
                                               "WEB-INF/lib/", "WEB-INF/lib/util.jar", "WEB-INF/web.xml",
                                               "css/",         "css/site.css",         "gone.html",
                                               "index.jsp"};
    EXPECT_EQ(first, expected);
    EXPECT_NE(bed.sink.text(OutputPane::Build, TextKind::Notice)
                  .find("the class-path entry " + bed.folder("shop/lib/missing.jar") + " is missing"),
              std::string::npos);
    // The archive is written under this temporary name first, so a finished run must leave no such
    // file behind.
    EXPECT_FALSE(fs::exists(bed.archive() + ".part"));

    // A file deleted from the web root is gone from the next archive.
    fs::remove(bed.folder("shop/web/gone.html"));
    std::vector<std::string> second = bed.pack();
    std::vector<std::string> withoutGone = expected;
    std::erase(withoutGone, "gone.html");
    EXPECT_EQ(second, withoutGone);
}

} // namespace
} // namespace talvor
