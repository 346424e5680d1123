/*
 * Starts server profiles against real child processes and checks what those processes saw.
 * Recording programs stand in for catalina.sh and asadmin and log their arguments and a fixed set
 * of environment variables, which the tests then compare. The bed joins runner, output sink,
 * posted-call queue and workspace: a process end arrives through the posted-call queue, is
 * recorded in the sink and then goes to the workspace, whose task queue may start a deploy. Ends
 * and output therefore show up after a test has pumped that queue, and the counts of ends run on
 * for the life of a bed.
 */
#include "project/build/ProcessToolRunner.h"
#include "project/servers/AdmServerGF.h"
#include "project/servers/AdmServerTC.h"
#include "project/settings/ServerPasswordStore.h"
#include "project/workspace/AdmWorkspace.h"
#include "project/workspace/WorkspaceTaskQueue.h"

#include "ProjectTestBed.h"

#include "RecordingOutputSink.h"
#include "platform/PostedCallQueue.h"
#include "support/RecordingProgram.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace talvor {

namespace {

using talvor::AdmServerGF;
using talvor::AdmServerTC;
using talvor::CommandSpec;
using talvor::OutputPane;
using talvor::ServerRunContext;
using talvor::TextKind;
using talvor::WorkspaceTask;
using testsupport::readFileBytes;
using testsupport::RecordingOutputSink;
using testsupport::TemporaryFolder;
using Call = RecordingOutputSink::Call;
using Argv = std::vector<std::string>;

// What the stand-ins for the servers' programs note of their environment.
const std::vector<std::string> kServerVariables = {"AS_ADMIN_USER", "AS_ADMIN_PASSWORD", "CATALINA_BASE",
                                                   "CATALINA_HOME", "JAVA_HOME"};

// Runs add to the log rather than replace it, so two runs of asadmin leave two blocks in one file.
// A block is the program, its arguments, then the variables in the order of kServerVariables, with
// <unset> for one that is missing.
std::string writeStub(const TemporaryFolder& folder, const std::string& relative, const std::string& log) {
    return testsupport::writeRecordingProgram(folder, relative, log, kServerVariables);
}

// Deploys as the program does them: the queue's deploy step calls the profile's deploy.
class DeployActions : public talvor::WorkspaceTaskActions {
public:
    // The build and run steps have no effect here; the deploy below is the step the GlassFish
    // tests rely on.
    bool compileProject(talvor::AdmProject&) override { return false; }
    bool cleanProject(talvor::AdmProject&) override { return false; }
    bool runProfile(talvor::AdmRunProfile&, bool) override { return false; }
    // Notes the server before deploying, so the list shows that the queue called in even if the
    // deploy itself starts nothing.
    void deploy(talvor::AdmServer& server) override {
        deployed.push_back(&server);
        server.deploy(*run);
    }
    void openStartPage(talvor::AdmProject&) override {}
    void saveAll() override {}
    // Not owned. It must be set before the queue reaches a deploy step, since deploy dereferences
    // it unchecked; the bed's constructor does so.
    ServerRunContext* run = nullptr;
    std::vector<talvor::AdmServer*> deployed;
};

// The server pane over real processes, and the workspace's queue hearing of every end.
struct ServerBed : talvor::ToolEndListener {
    // The order of these members matters. The runner holds on to sink and ui, withActions() hands
    // out project, actions, sink and runner while the workspace is being built, and run refers to
    // runner, sink and the workspace's queue. Moving one above something it uses would pass on an
    // object that is not constructed yet.
    testsupport::ProjectTestBed project;
    RecordingOutputSink sink;
    platform::PostedCallQueue ui;
    talvor::ProcessToolRunner runner{sink, ui, 300};
    DeployActions actions;
    // The services are filled in by the initializer, so the workspace's constructor already sees
    // the actions, output and tools.
    talvor::AdmWorkspace workspace{withActions()};
    // The JDK path need not exist: it is a marker that has to turn up as JAVA_HOME in a stub's
    // log.
    ServerRunContext run{runner, sink, &workspace.tasks(), nullptr, "/opt/jdk-of-run"};
    ServerBed() {
        // Ends come to the bed instead of straight to the sink, because the workspace must hear of
        // them too.
        runner.setEndListener(this);
        actions.run = &run;
    }
    talvor::ProjectServices& withActions() {
        project.services.taskActions = &actions;
        project.services.output = &sink;
        project.services.tools = &runner;
        return project.services;
    }
    // The sink comes first, so this end is recorded before anything the queue's next step causes,
    // such as the Starting event of a deploy.
    void toolEnded(const talvor::ToolEnd& end) override {
        sink.toolEnded(end);
        workspace.onProcessEnded(end);
    }

    // The count is of all ends since the bed was made, not of new ones: a test that has seen one
    // end and starts another process waits for 2. Posted calls run in short waits on the calling
    // thread, and after 20 seconds the answer is false, so a process that hangs fails the test
    // instead of blocking it.
    bool runUntilEnds(std::size_t ends) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (sink.ends.size() < ends && std::chrono::steady_clock::now() < deadline)
            ui.waitAndRunPending(50);
        return sink.ends.size() >= ends;
    }
    // Groups the text by kind, not by time: success lines first, then notices, plain output and
    // errors. An expected text has to follow this order, whatever order the lines were written in.
    std::string serverText() const {
        return sink.text(OutputPane::Server, TextKind::Success) +
               sink.text(OutputPane::Server, TextKind::Notice) +
               sink.text(OutputPane::Server, TextKind::Plain) +
               sink.text(OutputPane::Server, TextKind::ToolError);
    }
};

// The file's name gives the context's path: the text names only the document base.
TEST(TomcatContextTest, ContextFileGivesTheEscapedDocumentBase) {
    // The last row holds the five characters XML has entities for. Each must be escaped once: the
    // quote gives &quot; and not &amp;quot;, which would come out if the ampersand were replaced
    // after the others. Blanks stay as they are.
    struct Case {
        const char* name;
        const char* docBase;
        const char* text;
    } cases[] = {
        {"plain", "/w/shop/web", R"(<Context docBase="/w/shop/web"/>)"},
        {"blank", "/w/my shop/web", R"(<Context docBase="/w/my shop/web"/>)"},
        {"markup in the folder", "/w/a\"b&c<d>'e",
         R"(<Context docBase="/w/a&quot;b&amp;c&lt;d&gt;&apos;e"/>)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AdmServerTC::contextFileText(c.docBase), c.text) << c.name;
}

// Base and install are two folders here. The base is the path given to the constructor, while
// CATALINA_HOME is taken from the start command: install/bin/catalina.sh lies two levels below
// install.
TEST(TomcatStartTest, WritesTheContextAndStartsFromTheInstallWithTheBase) {
    TemporaryFolder folder;
    const std::string log = folder / "log";
    const std::string base = folder / "base";
    writeStub(folder, "install/bin/catalina.sh", log);
    ServerBed bed;
    AdmServerTC tomcat(base);
    // The command is one line of text that is split into program and argument, hence "arg run" in
    // the log.
    tomcat.setStartupCommand(folder / "install/bin/catalina.sh run");

    ASSERT_TRUE(tomcat.start("/w/shop/web", "shop", bed.run));
    EXPECT_TRUE(tomcat.isStarted());
    // No end has been waited for yet: start itself writes the context file, so it is there when
    // start returns.
    testsupport::expectGolden(readFileBytes(base + "/conf/Catalina/localhost/shop.xml"),
                              "tomcat-context-shop.xml");
    ASSERT_TRUE(bed.runUntilEnds(1));
    EXPECT_TRUE(bed.sink.ends[0].succeeded());
    // The administrator variables stay unset for Tomcat; they belong to the GlassFish commands.
    EXPECT_EQ(readFileBytes(log),
              "program " + folder / "install/bin/catalina.sh" +
                  "\narg run\nAS_ADMIN_USER <unset>\nAS_ADMIN_PASSWORD <unset>\nCATALINA_BASE " + base +
                  "\nCATALINA_HOME " + folder / "install" + "\nJAVA_HOME /opt/jdk-of-run\n");
    EXPECT_EQ(bed.sink.text(OutputPane::Server, TextKind::Success), ">Starting up server...\n");
    EXPECT_EQ(bed.sink.count(OutputPane::Server, Call::Show), 1u);
    // A Tomcat start leaves no deploy step behind: the context file already tells the server where
    // the application is.
    EXPECT_EQ(bed.workspace.tasks().size(), 0u);

    // An unpacked Tomcat: base and install are one folder.
    std::filesystem::remove(log);
    writeStub(folder, "base/bin/catalina.sh", log);
    // No start command is set this time, so the profile has to find bin/catalina.sh under its own
    // folder, and that folder serves as both base and home.
    AdmServerTC unpacked(base);
    ASSERT_TRUE(unpacked.start("/w/shop/web", "shop", bed.run));
    // The sink still holds the end of the first run, so the second run is awaited as end number 2.
    ASSERT_TRUE(bed.runUntilEnds(2));
    EXPECT_NE(readFileBytes(log).find("CATALINA_BASE " + base + "\nCATALINA_HOME " + base + "\n"),
              std::string::npos);
}

// A distribution's Tomcat: the home is the install, the instance folder the base. The context file
// goes into the base; both folders reach the start command.
TEST(TomcatStartTest, AnInstanceFolderIsTheBaseBesideTheHome) {
    TemporaryFolder folder;
    const std::string log = folder / "log";
    const std::string home = folder / "share/tomcat";
    // The blank in the folder's name must survive both in the path of the context file and in the
    // environment variable.
    const std::string base = folder / "my base";
    writeStub(folder, "share/tomcat/bin/catalina.sh", log);
    ServerBed bed;
    AdmServerTC tomcat(home);
    tomcat.setInstanceFolder(base);
    // Once an instance folder is set it takes the place of the home as base.
    EXPECT_EQ(tomcat.basePath(), base);
    // A copy keeps it.
    const std::unique_ptr<talvor::AdmServer> copy = tomcat.clone();
    EXPECT_EQ(dynamic_cast<AdmServerTC&>(*copy).getInstanceFolder(), base);

    ASSERT_TRUE(tomcat.start("/w/shop/web", "shop", bed.run));
    EXPECT_TRUE(std::filesystem::exists(base + "/conf/Catalina/localhost/shop.xml"));
    // Nothing may be written to the home: a distribution's install folder usually belongs to root.
    EXPECT_FALSE(std::filesystem::exists(home + "/conf"));
    ASSERT_TRUE(bed.runUntilEnds(1));
    EXPECT_NE(readFileBytes(log).find("CATALINA_BASE " + base + "\nCATALINA_HOME " + home + "\n"),
              std::string::npos)
        << readFileBytes(log);
}

TEST(TomcatStartTest, ANewProfileStartsOnTheFirstInstalledTomcat) {
    TemporaryFolder folder;
    writeStub(folder, "second/bin/catalina.sh", folder / "log");
    writeStub(folder, "third/bin/catalina.sh", folder / "log");
    // This one has a bin folder but no catalina.sh, so it must not count as an install.
    std::filesystem::create_directories(folder / "first/bin");
    // Candidates are tried in order: the empty path and "first" are passed over, "second" has the
    // script and wins, and "third" is not chosen although it would do as well.
    EXPECT_EQ(AdmServerTC::findInstalledHome({"", folder / "first", folder / "second", folder / "third"}),
              folder / "second");
    EXPECT_EQ(AdmServerTC::findInstalledHome({folder / "first", folder / "none"}), "");
    // Its class path names the home's archives as a user types them: they follow the home.
    AdmServerTC tomcat(folder / "second");
    std::vector<std::string> entries;
    for (const auto& entry : tomcat.getClasspathEntries())
        entries.push_back(entry->getPath());
    EXPECT_EQ(entries, (std::vector<std::string>{"./lib/jsp-api.jar", "./lib/servlet-api.jar"}));
    // The entries are stored relative and resolved against the home of the moment, so
    // ./lib/jsp-api.jar becomes /usr/share/tomcat10/lib/jsp-api.jar without an entry being
    // touched.
    tomcat.setHomePath("/usr/share/tomcat10");
    EXPECT_EQ(tomcat.getResolvedClasspath(),
              (std::vector<std::string>{"/usr/share/tomcat10/lib/jsp-api.jar",
                                        "/usr/share/tomcat10/lib/servlet-api.jar"}));
}

TEST(TomcatStartTest, AMissingStartProgramGivesOneLineAndNoProcess) {
    TemporaryFolder folder;
    ServerBed bed;
    AdmServerTC tomcat(folder / "base");
    // An empty command must end like a wrong path; the base folder has no start script either. The
    // explicit std::string() gives both elements one type, which the braced list needs.
    for (const std::string& command : {folder / "none/bin/catalina.sh run", std::string()}) {
        tomcat.setStartupCommand(command);
        EXPECT_FALSE(tomcat.start("/w/web", "shop", bed.run)) << command;
        // Runs whatever a started process might have posted, so that the checks for absence below
        // mean something.
        bed.ui.runPending();
        EXPECT_FALSE(tomcat.isStarted());
        EXPECT_EQ(bed.serverText(),
                  ">Starting up server...\n>Error: Server profile startup file not exist\n");
        EXPECT_EQ(bed.sink.count(OutputPane::Server, Call::Starting), 0u);
        // The sink's text and counts come from its events; clearing them lets the second round be
        // compared with the same full text.
        bed.sink.events.clear();
    }
    // The context file is there all the same, for a server started otherwise.
    EXPECT_TRUE(std::filesystem::exists(folder / "base/conf/Catalina/localhost/shop.xml"));
}

TEST(ServerStartTest, ANameUnfitForAFileIsRefusedBeforeAnythingIsWrittenOrStarted) {
    TemporaryFolder folder;
    const std::string log = folder / "log";
    // Both programs exist, so a start that let a bad name through would run one of them and leave
    // a log.
    writeStub(folder, "home/bin/catalina.sh", log);
    writeStub(folder, "home/bin/asadmin", log);
    ServerBed bed;
    AdmServerTC tomcat(folder / "home");
    AdmServerGF glassFish("pw");
    glassFish.setHomePath(folder / "home");
    // Put into a path, "../evil" would land the context file at conf/Catalina/evil.xml and "a/b"
    // in a subfolder, while an empty name would give ".xml".
    for (const char* name : {"../evil", "a/b", "a\"b", ".hidden", "", "x<y"}) {
        // The casts give the braced list one element type; pointers to two different classes would
        // not deduce.
        for (talvor::AdmServer* server :
             {static_cast<talvor::AdmServer*>(&tomcat), static_cast<talvor::AdmServer*>(&glassFish)}) {
            EXPECT_FALSE(server->start(folder / "web", name, bed.run)) << name;
            EXPECT_NE(bed.sink.text(OutputPane::Server, TextKind::Notice).find("Error: A project name"),
                      std::string::npos)
                << name;
            // Without this the notice of an earlier name would satisfy the check for the next one.
            bed.sink.events.clear();
        }
    }
    bed.ui.runPending();
    EXPECT_FALSE(std::filesystem::exists(folder / "home/conf"));
    EXPECT_FALSE(std::filesystem::exists(log));
    EXPECT_EQ(bed.workspace.tasks().size(), 0u);
    EXPECT_FALSE(tomcat.isStarted() || glassFish.isStarted());
}

TEST(ServerStartTest, ARunningServerPaneIsStoppedAndTheStartFollowsItsEnd) {
    TemporaryFolder folder;
    const std::string log = folder / "log";
    writeStub(folder, "home/bin/catalina.sh", log);
    ServerBed bed;
    CommandSpec earlier;
    // An ignored signal stays ignored in programs the shell starts, so sleep disregards SIGTERM
    // too. The 60 seconds exceed the 20 of runUntilEnds, so the natural end of the script cannot
    // pass for the stop.
    earlier.argv = {"/bin/sh", "-c", "echo earlier; trap '' TERM; sleep 60"};
    ASSERT_TRUE(bed.runner.start(OutputPane::Server, earlier));
    // Output shows that the script is running, so the pane is really taken when the server start
    // comes.
    while (bed.sink.text(OutputPane::Server, TextKind::Plain).empty())
        bed.ui.waitAndRunPending(50);

    AdmServerTC tomcat(folder / "home");
    // Returns at once: the earlier tool ignores SIGTERM and ends only by the runner's SIGKILL.
    ASSERT_TRUE(tomcat.start(folder / "web", "shop", bed.run));
    // No log and no Clear yet: the start is accepted but put off, and the earlier tool's text
    // stays in the pane meanwhile.
    EXPECT_FALSE(std::filesystem::exists(log));
    EXPECT_EQ(bed.sink.count(OutputPane::Server, Call::Clear), 0u);

    ASSERT_TRUE(bed.runUntilEnds(2));
    EXPECT_TRUE(bed.sink.ends[0].stopped);
    EXPECT_TRUE(bed.sink.ends[1].succeeded());
    EXPECT_TRUE(std::filesystem::exists(log));
    // The pane was emptied after the earlier tool's end, then took the start line and the new tool.
    std::vector<Call> order;
    // Output events are left out because how a process's output is cut into pieces depends on
    // timing.
    for (const auto& event : bed.sink.events) {
        if (event.pane == OutputPane::Server && event.call != Call::ToolOutput &&
            event.call != Call::OutputEnded)
            order.push_back(event.call);
    }
    // The first Starting and End belong to the earlier tool. Show comes before that End because
    // the server start brings the pane forward at once, while Clear, the start line in Append and
    // the new Starting wait for it.
    EXPECT_EQ(order, (std::vector<Call>{Call::Starting, Call::Show, Call::End, Call::Clear, Call::Append,
                                        Call::Starting, Call::End}));
}

TEST(GlassFishStartTest, StartsTheDomainAndDeploysWithTheCredentialsOnlyInAsadmin) {
    TemporaryFolder folder;
    const std::string log = folder / "log";
    const std::string home = folder / "glass fish";
    writeStub(folder, "glass fish/bin/asadmin", log);
    ServerBed bed;
    AdmServerGF glassFish("s3cret-pw");
    glassFish.setHomePath(home);
    glassFish.setAdminUser("boss");

    ASSERT_TRUE(glassFish.start(folder / "out", "shop", bed.run));
    EXPECT_TRUE(glassFish.isStarted());
    // The deploy is queued by start itself, before the end of start-domain has been handled.
    EXPECT_EQ(bed.workspace.tasks().getPendingTaskKind(), WorkspaceTask::kGlassFishDeploy);
    // The archive is the output folder plus the project name with .war. The blank in "glass fish"
    // needs no quoting, as the program is one argv element.
    EXPECT_EQ(glassFish.getDeployCommand().argv,
              (Argv{home + "/bin/asadmin", "deploy", folder / "out/shop.war"}));
    // The end of start-domain moves the queue on: the deploy runs, and its end takes the
    // server-ready step.
    ASSERT_TRUE(bed.runUntilEnds(2));
    EXPECT_EQ(bed.actions.deployed, std::vector<talvor::AdmServer*>{&glassFish});
    EXPECT_TRUE(glassFish.getDeployCommand().argv.empty());
    EXPECT_EQ(bed.workspace.tasks().size(), 0u);
    // Both listeners of an end run within one posted call, so when runUntilEnds sees the second
    // end the queue has already taken it.
    EXPECT_FALSE(bed.workspace.tasks().isStepInFlight());
    const std::string asadminTail = "AS_ADMIN_USER boss\nAS_ADMIN_PASSWORD s3cret-pw\nCATALINA_BASE "
                                    "<unset>\nCATALINA_HOME <unset>\nJAVA_HOME "
                                    "/opt/jdk-of-run\n";
    // Two blocks in one log, in the order the queue must keep: the domain is started before the
    // archive is deployed to it, with the same environment both times.
    EXPECT_EQ(readFileBytes(log), "program " + home + "/bin/asadmin\narg start-domain\narg domain1\n" +
                                      asadminTail + "program " + home + "/bin/asadmin\narg deploy\narg " +
                                      folder / "out/shop.war" + "\n" + asadminTail);
    // A deploy runs once per start.
    glassFish.deploy(bed.run);
    bed.ui.runPending();
    EXPECT_EQ(bed.sink.ends.size(), 2u);

    // The password is nowhere else: not in the panes, not in this program's environment, not in a
    // child started after the server's tools.
    for (const auto& event : bed.sink.events)
        EXPECT_EQ(event.text.find("s3cret"), std::string::npos) << event.text;
    EXPECT_EQ(std::getenv("AS_ADMIN_PASSWORD"), nullptr);
    CommandSpec later;
    // env prints what it inherited. Had the credentials been put into this program's own
    // environment instead of the tool's, they would show here.
    later.argv = {"/usr/bin/env"};
    ASSERT_TRUE(bed.runner.start(OutputPane::Run, later));
    ASSERT_TRUE(bed.runUntilEnds(3));
    const std::string environment = bed.sink.text(OutputPane::Run, TextKind::Plain);
    // Proves that the listing arrived; the checks for absence would also pass on empty text.
    EXPECT_NE(environment.find("PATH="), std::string::npos);
    EXPECT_EQ(environment.find("AS_ADMIN"), std::string::npos);
    EXPECT_EQ(environment.find("s3cret"), std::string::npos);
}

TEST(GlassFishStartTest, AMissingAsadminGivesOneLineAndQueuesNothing) {
    TemporaryFolder folder;
    ServerBed bed;
    AdmServerGF glassFish("pw");
    glassFish.setHomePath(folder / "none");
    EXPECT_FALSE(glassFish.start(folder / "out", "shop", bed.run));
    bed.ui.runPending();
    EXPECT_EQ(bed.sink.text(OutputPane::Server, TextKind::Notice),
              ">Error: server profile startup file not exist\n");
    EXPECT_EQ(bed.sink.count(OutputPane::Server, Call::Starting), 0u);
    EXPECT_EQ(bed.workspace.tasks().size(), 0u);
    EXPECT_FALSE(glassFish.isStarted());
    // No command may be left over from a failed start, or a later deploy would run without a
    // started domain.
    EXPECT_TRUE(glassFish.getDeployCommand().argv.empty());
}

// No stored password: the start asks once (masked, in the program); the answer reaches asadmin's
// environment alone, serves the later commands of the session and is never stored.
TEST(GlassFishStartTest, AStartWithoutAStoredPasswordAsksOnceAndKeepsTheAnswerInMemoryOnly) {
    TemporaryFolder folder;
    const std::string log = folder / "log";
    const std::string home = folder / "glass";
    writeStub(folder, "glass/bin/asadmin", log);
    ServerBed bed;
    bed.run.prompter = &bed.project.prompter;
    // The profile goes into the registry because the password store, checked at the end, saves the
    // registry's profiles.
    auto owned = bed.project.profiles.newServer(talvor::AdmServer::kGlassFish);
    auto& glassFish = dynamic_cast<AdmServerGF&>(*owned);
    // The reference taken above stays valid: the move hands over ownership, not the object.
    bed.project.profiles.addServer(std::move(owned));
    glassFish.setName("Shop GF");
    glassFish.setHomePath(home);
    glassFish.setAdminPassword("");
    const std::string question = "Administrator password of the server profile Shop GF:";

    // Cancel: one clear line, nothing started or queued.
    bed.project.prompter.expectPassword(question, std::nullopt);
    EXPECT_FALSE(glassFish.start(folder / "out", "shop", bed.run));
    bed.ui.runPending();
    EXPECT_EQ(bed.sink.text(OutputPane::Server, TextKind::Notice),
              ">Server start cancelled: no administrator password was given for the server profile Shop "
              "GF.\n");
    EXPECT_EQ(bed.sink.count(OutputPane::Server, Call::Starting), 0u);
    EXPECT_EQ(bed.workspace.tasks().size(), 0u);
    EXPECT_FALSE(glassFish.isStarted());
    EXPECT_FALSE(std::filesystem::exists(log));

    // The next start asks again; the answer goes to start-domain and the deploy.
    const std::string secret = "typed-Pw 9";
    bed.project.prompter.expectPassword(question, secret);
    ASSERT_TRUE(glassFish.start(folder / "out", "shop", bed.run));
    ASSERT_TRUE(bed.runUntilEnds(2));
    const std::string text = readFileBytes(log);
    std::size_t seen = 0;
    // Counts whole lines, as the line end in the search text rules out a longer value; two are
    // due, one from start-domain and one from deploy.
    for (std::size_t at = text.find("AS_ADMIN_PASSWORD " + secret + "\n"); at != std::string::npos;
         at = text.find("AS_ADMIN_PASSWORD " + secret + "\n", at + 1))
        ++seen;
    EXPECT_EQ(seen, 2u) << text;
    EXPECT_TRUE(bed.project.prompter.done());

    // Asked once: a later start and the shutdown take it without a question.
    EXPECT_TRUE(glassFish.hasSessionPassword());
    EXPECT_EQ(glassFish.getShutdownCommandExpanded().envOverlay.at("AS_ADMIN_PASSWORD"), secret);
    // No further question is scripted, so this start must use the remembered answer. It adds two
    // ends to the two already counted.
    ASSERT_TRUE(glassFish.start(folder / "out", "shop", bed.run));
    ASSERT_TRUE(bed.runUntilEnds(4));

    // Never stored, shown or put into an argument or this program's environment.
    EXPECT_EQ(glassFish.getAdminPassword(), "");
    const std::string store = folder / "server-passwords";
    ASSERT_TRUE(talvor::ServerPasswordStore(store).save(bed.project.profiles));
    EXPECT_EQ(readFileBytes(store).find(secret), std::string::npos);
    for (const auto& event : bed.sink.events)
        EXPECT_EQ(event.text.find(secret), std::string::npos) << event.text;
    // Arguments can be read in the system's process list and the display text goes to the pane, so
    // neither may carry the password.
    for (const std::string& argument : glassFish.getStartupCommandExpanded().argv)
        EXPECT_EQ(argument.find(secret), std::string::npos);
    EXPECT_EQ(glassFish.getStartupCommandExpanded().display.find(secret), std::string::npos);
    EXPECT_EQ(std::getenv("AS_ADMIN_PASSWORD"), nullptr);
}

} // namespace

} // namespace talvor
