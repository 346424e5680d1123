/*
 * Checks the commands that run profiles and server profiles produce, as argument lists and
 * environment overlays, without starting a process. The fixture holds one application and one
 * applet project over the same folder and services; a test changes the active profile, the default
 * compiler or a service callback and then asks for the command line. The later tests stand apart
 * from the fixture and cover server commands, copies of servers, the link from a project file to a
 * registered server, and the resolving of class-path entries. Expected paths are built on the test
 * bed's JDK home, /opt/jdk17, unless a test sets another.
 */
#include "ProjectTestBed.h"
#include "project/files/ProjectFileSections.h"
#include "project/files/ProjectXml.h"
#include "project/model/AdmAppProject.h"
#include "project/model/AdmAppRunProfile.h"
#include "project/model/AdmAptProject.h"
#include "project/model/AdmAptRunProfile.h"
#include "project/model/AdmJspProject.h"
#include "project/model/AdmJspRunProfile.h"
#include "project/model/ModelPaths.h"
#include "project/servers/AdmServerGF.h"
#include "project/servers/AdmServerTC.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace talvor {
namespace {

using Argv = std::vector<std::string>;

// The text ends at the colon after the host, and the test appends the port it has set in the
// services.
constexpr const char* kAgent = "-agentlib:jdwp=transport=dt_socket,server=y,suspend=y,address=127.0.0.1:";

class RunCommandTest : public ::testing::Test {
protected:
    // Each project gets its path and default run profile before a test touches it, because the
    // accessors below dereference the active profile. Both use the same project path and output
    // folder, so expected values can be written in terms of folder.
    RunCommandTest() {
        folder = bed.folder("demo");
        app.setFullPath(folder + "/demo.cpj");
        app.createDefaultRunProfile();
        app.setOutputPath(folder + "/output");
        app.addClasspathEntry(folder + "/lib/util.jar");
        applet.setFullPath(folder + "/demo.cpj");
        applet.createDefaultRunProfile();
        applet.setOutputPath(folder + "/output");
    }

    // A cast to a reference throws when the active profile is of another kind, so a wrong profile
    // type fails the test at once instead of passing a null on.
    AdmAppRunProfile& appProfile() { return dynamic_cast<AdmAppRunProfile&>(*app.getActiveRunProfile()); }
    AdmAptRunProfile& appletProfile() {
        return dynamic_cast<AdmAptRunProfile&>(*applet.getActiveRunProfile());
    }
    // The order matters to the comparison: the project's compiled classes first, then the
    // project's own entries, then those of the JDK.
    std::string runClassPath() const {
        return folder + "/output/classes:" + folder + "/lib/util.jar:/opt/jdk17/lib/tools.jar";
    }

    // Members are built in the order they are declared, and both projects take bed.services in
    // their initialisers, so bed has to stay above them. It is also destroyed after them.
    testsupport::ProjectTestBed bed;
    std::string folder;
    AdmAppProject app{bed.services};
    AdmAptProject applet{bed.services};
};

TEST_F(RunCommandTest, JavaLauncherArguments) {
    struct Case {
        const char* name;
        std::string mainClass, arguments, javaExe, classpath, custom;
        bool customEdit, fromBackup;
        Argv expected;
    };
    const std::string cp = runClassPath();
    // In the row with its own class-path text, the quotes go, [$JAVAHOME] becomes /opt/jdk17, the
    // semicolons become colons and the last semicolon adds no empty entry. A custom command
    // replaces the whole line: the typed arguments are dropped and its [$JAVAHOME] stays literal.
    // A custom command of blanks only, or one that is switched off, gives the built command. The
    // pair of quotes at the end of the typed arguments yields an empty argument instead of
    // vanishing.
    const Case cases[] = {
        {"defaults",
         "demo.Main",
         "",
         AdmAppRunProfile::kDefaultLauncher,
         "[$CLASSPATH]",
         "",
         false,
         false,
         {"/opt/jdk17/bin/java", "-classpath", cp, "demo.Main"}},
        {"arguments as typed",
         "demo.Main",
         "one \"two words\" it's $(x) a;b \"\"",
         AdmAppRunProfile::kDefaultLauncher,
         "[$CLASSPATH]",
         "",
         false,
         false,
         {"/opt/jdk17/bin/java", "-classpath", cp, "demo.Main", "one", "two words", "it's", "$(x)", "a;b",
          ""}},
        {"backup folder",
         "demo.Main",
         "",
         AdmAppRunProfile::kDefaultLauncher,
         "[$CLASSPATH]",
         "",
         false,
         true,
         {"/opt/jdk17/bin/java", "-classpath",
          folder + "/backupBuild:" + folder + "/lib/util.jar:/opt/jdk17/lib/tools.jar", "demo.Main"}},
        {"class-path text of its own",
         "demo.Main",
         "",
         AdmAppRunProfile::kDefaultLauncher,
         "\"[$JAVAHOME]/lib/extra.jar\";[$CLASSPATH];",
         "",
         false,
         false,
         {"/opt/jdk17/bin/java", "-classpath", "/opt/jdk17/lib/extra.jar:" + cp, "demo.Main"}},
        {"launcher with options",
         "demo.Main",
         "",
         "[$JAVAHOME]/bin/java -Xmx64m",
         "[$CLASSPATH]",
         "",
         false,
         false,
         {"/opt/jdk17/bin/java", "-Xmx64m", "-classpath", cp, "demo.Main"}},
        {"custom command",
         "demo.Main",
         "ignored",
         AdmAppRunProfile::kDefaultLauncher,
         "[$CLASSPATH]",
         "\"/usr/bin/my java\" -jar [$JAVAHOME]/x.jar",
         true,
         false,
         {"/usr/bin/my java", "-jar", "[$JAVAHOME]/x.jar"}},
        {"blank custom command",
         "demo.Main",
         "",
         AdmAppRunProfile::kDefaultLauncher,
         "[$CLASSPATH]",
         " \t ",
         true,
         false,
         {"/opt/jdk17/bin/java", "-classpath", cp, "demo.Main"}},
        {"custom command switched off",
         "demo.Main",
         "",
         AdmAppRunProfile::kDefaultLauncher,
         "[$CLASSPATH]",
         "/bin/false",
         false,
         false,
         {"/opt/jdk17/bin/java", "-classpath", cp, "demo.Main"}},
    };
    for (const Case& c : cases) {
        // All rows share one profile, so each row must set every field; one left out would carry
        // over from the row before.
        AdmAppRunProfile& profile = appProfile();
        profile.setMainClass(c.mainClass);
        profile.setArguments(c.arguments);
        profile.setJavaExe(c.javaExe);
        profile.setClasspath(c.classpath);
        profile.setCustomCommand(c.custom);
        profile.setCustomEdit(c.customEdit);
        const RunCommand command = profile.getCommandLine(false, c.fromBackup);
        ASSERT_TRUE(command.command.has_value()) << c.name << ": " << command.error;
        EXPECT_EQ(command.command->argv, c.expected) << c.name;
        // The display text is for reading and has to agree with argv. The process gets argv, where
        // no quoting is needed.
        EXPECT_EQ(command.command->display, command.command->quotedForDisplay()) << c.name;
    }
}

TEST_F(RunCommandTest, JdkHomeWithBlanksStaysOneArgument) {
    bed.profiles.defaultCompiler()->setHomePath("/opt/my jdk");
    appProfile().setMainClass("demo.Main");
    const RunCommand command = appProfile().getCommandLine(false, false);
    ASSERT_TRUE(command.command);
    EXPECT_EQ(command.command->argv[0], "/opt/my jdk/bin/java");
    // The path has 20 characters; two quotes and the blank after them make 23. Quotes appear in
    // the display text but not in argv[0].
    EXPECT_EQ(command.command->display.substr(0, 23), "\"/opt/my jdk/bin/java\" ");
}

TEST_F(RunCommandTest, TheJdksModuleFilesStayOffTheClassPath) {
    // A JDK 9+ profile lists its jmods for the symbol index; java takes them from its runtime.
    AdmCompiler& jdk = *bed.profiles.defaultCompiler();
    // The entries go into the compiler's list, yet the expected class path below is the same as
    // without them, so the filter works when the command is built.
    jdk.addClasspathEntry("/opt/jdk17/jmods/java.base.jmod");
    jdk.addClasspathEntry("/opt/jdk17/jmods/java.sql.jmod");
    appProfile().setMainClass("demo.Main");
    const RunCommand command = appProfile().getCommandLine(false, false);
    ASSERT_TRUE(command.command);
    EXPECT_EQ(command.command->argv,
              (Argv{"/opt/jdk17/bin/java", "-classpath", runClassPath(), "demo.Main"}));
    EXPECT_TRUE(isUsableClassPathEntry("/opt/lib/x.jar"));
    EXPECT_FALSE(isUsableClassPathEntry("/opt/jdk17/jmods/java.base.jmod"));
    // A drive path holds a colon, which is also the separator of the joined class path.
    EXPECT_FALSE(isUsableClassPathEntry("C:\\jdk\\rt.jar"));
    // A JDK's runtime image neither, known by its first bytes; a folder of that name is a class folder.
    const std::filesystem::path jdk25 = std::filesystem::temp_directory_path() / "talvor-run-image-test";
    std::filesystem::create_directories(jdk25 / "lib");
    // The stream is a temporary and closes at the end of this statement, so the four bytes are on
    // disk before the file is examined.
    std::ofstream(jdk25 / "lib/modules", std::ios::binary) << "\xCA\xFE\xDA\xDA";
    // The same lib/modules ending, but as a folder, shows that the name alone does not rule an
    // entry out.
    std::filesystem::create_directories(jdk25 / "classes/lib/modules");
    EXPECT_FALSE(isUsableClassPathEntry((jdk25 / "lib/modules").string()));
    EXPECT_TRUE(isUsableClassPathEntry((jdk25 / "classes/lib/modules").string()));
    std::filesystem::remove_all(jdk25);
}

TEST_F(RunCommandTest, WithoutJdkOrMainClassNothingRuns) {
    appProfile().setMainClass("");
    RunCommand command = appProfile().getCommandLine(false, false);
    EXPECT_FALSE(command.command);
    // A missing main class comes back as an empty command with its reason in error. No message is
    // scripted for the prompter at this point.
    EXPECT_NE(command.error.find("main method"), std::string::npos) << command.error;

    // The callback is set after the project was built and still takes effect, so the services are
    // consulted when the command is requested. With no arguments typed, the class it finds is the
    // last item of argv.
    bed.services.findMainClass = [](const AdmProject&) { return std::optional<std::string>("found.Main"); };
    command = appProfile().getCommandLine(false, false);
    ASSERT_TRUE(command.command);
    EXPECT_EQ(command.command->argv.back(), "found.Main");

    bed.profiles.setDefaultCompiler(nullptr);
    // The message has to be scripted before the call that shows it. A missing JDK is both shown to
    // the user and returned in error.
    bed.prompter.expectMessage("Error: No jdk is assigned for the profile.");
    command = appProfile().getCommandLine(false, false);
    EXPECT_FALSE(command.command);
    EXPECT_EQ(command.error, "Error: No jdk is assigned for the profile.");
}

TEST_F(RunCommandTest, DebugAgentFollowsTheJavaLauncherOnly) {
    bed.services.debuggerPort = 7001;
    const std::string agent = std::string(kAgent) + "7001";
    struct Case {
        const char* custom; // nullptr: the built command
        bool getsAgent;
    };
    // What counts is the first word, and its last path part must be exactly java. So
    // /usr/lib/jvm/default/bin/java gets the agent, while Java, javaw and java.sh do not, and
    // neither does echo with java as its argument.
    const Case cases[] = {
        {nullptr, true},
        {"java -cp x Main", true},
        {"/usr/lib/jvm/default/bin/java Main", true},
        {"Java Main", false},
        {"javaw Main", false},
        {"echo java Main", false},
        {"/opt/java/bin/java.sh Main", false},
    };
    appProfile().setMainClass("demo.Main");
    for (const Case& c : cases) {
        // A row with nullptr switches the custom command off again, since the profile is the same
        // one for all rows.
        appProfile().setCustomEdit(c.custom != nullptr);
        appProfile().setCustomCommand(c.custom ? c.custom : "");
        const RunCommand plain = appProfile().getCommandLine(false, false);
        const RunCommand debug = appProfile().getCommandLine(true, false);
        ASSERT_TRUE(plain.command && debug.command);
        // The plain command is the baseline, so the test pins down only what debugging adds: one
        // argument right behind the launcher. JVM options must come before the main class, because
        // java passes everything after it to the program.
        Argv expected = plain.command->argv;
        if (c.getsAgent)
            expected.insert(expected.begin() + 1, agent);
        EXPECT_EQ(debug.command->argv, expected) << (c.custom ? c.custom : "built");
    }
}

TEST_F(RunCommandTest, AppletViewerPageAndClassForms) {
    std::vector<std::string> pagesAskedFor;
    // Stands in for the page writer and records each class name it is asked for, so the test can
    // tell when a page was requested and how often.
    bed.services.writeAppletTestPage = [&](AdmProject&, const std::string& className) {
        pagesAskedFor.push_back(className);
        return std::string("/tmp/talvor-pages/demo.html");
    };
    struct Case {
        const char* name;
        bool useClass;
        std::string url, appletClass;
        std::string page;
    };
    // A relative page is placed below the output folder, so ./pages/a.html becomes
    // output/pages/a.html. An absolute path and a web address pass unchanged. An empty page gives
    // the output folder itself, and so does the class form without a class. With a class, the
    // address is ignored and the path returned by the page writer is used.
    const Case cases[] = {
        {"built-in page", false, "./demo.html", "", folder + "/output/demo.html"},
        {"page in a folder", false, "./pages/a.html", "", folder + "/output/pages/a.html"},
        {"page without dot", false, "b.html", "", folder + "/output/b.html"},
        {"absolute page", false, "/srv/page.html", "", "/srv/page.html"},
        {"web address", false, "http://localhost/x.html", "", "http://localhost/x.html"},
        {"no page", false, "", "", folder + "/output"},
        {"class", true, "./ignored.html", "demo.sub.MyApplet", "/tmp/talvor-pages/demo.html"},
        {"class form without class", true, "./ignored.html", "", folder + "/output"},
    };
    // A JDK 8 layout: its viewer is there.
    const std::string jdk8 = bed.folder("jdk8");
    bed.folderRoot.write("jdk8/bin/appletviewer", "#!/bin/sh\n");
    // The file is written as plain text, so the execute bit is added here; the add option keeps
    // the bits it already has.
    std::filesystem::permissions(jdk8 + "/bin/appletviewer", std::filesystem::perms::owner_exec,
                                 std::filesystem::perm_options::add);
    bed.profiles.defaultCompiler()->setHomePath(jdk8);
    for (const Case& c : cases) {
        AdmAptRunProfile& profile = appletProfile();
        profile.setUsingAppletClass(c.useClass);
        profile.setAppletUrl(c.url);
        profile.setAppletClass(c.appletClass);
        // Debugging never adds the agent to the viewer.
        const RunCommand command = profile.getCommandLine(true, false);
        ASSERT_TRUE(command.command) << c.name;
        EXPECT_EQ(command.command->argv, (Argv{jdk8 + "/bin/appletviewer", c.page})) << c.name;
    }
    // Of the eight rows only the one with both the class form and a class name asks for a page.
    EXPECT_EQ(pagesAskedFor, Argv{"demo.sub.MyApplet"});

    // A JDK without a viewer (11 and later): one line says so, and the test page is still written.
    bed.profiles.defaultCompiler()->setHomePath("/opt/jdk17");
    appletProfile().setUsingAppletClass(true);
    appletProfile().setAppletClass("demo.sub.MyApplet");
    const RunCommand missing = appletProfile().getCommandLine(false, false);
    EXPECT_FALSE(missing.command);
    EXPECT_EQ(missing.error,
              std::string(AdmAptRunProfile::kNoViewer) + " (/opt/jdk17/bin/appletviewer is missing)");
    // The first name comes from the table above and the second from the call that just failed, so
    // the page is requested even though no viewer can be started.
    EXPECT_EQ(pagesAskedFor, (Argv{"demo.sub.MyApplet", "demo.sub.MyApplet"}));

    // Without a JDK the viewer text stays as it is, without a page; that viewer is missing too.
    bed.profiles.setDefaultCompiler(nullptr);
    appletProfile().setUsingAppletClass(false);
    appletProfile().setAppletUrl("./demo.html");
    // The static builder only puts the command together and returns it with the placeholder
    // unexpanded. The profile's getCommandLine, asked at the end, gives no command for the same
    // settings.
    const RunCommand bare = AdmAptRunProfile::getViewerCommand(&applet, AdmAptRunProfile::kDefaultViewer,
                                                               false, "./demo.html", false);
    ASSERT_TRUE(bare.command);
    EXPECT_EQ(bare.command->argv, Argv{"[$JAVAHOME]/bin/appletviewer"});
    EXPECT_FALSE(appletProfile().getCommandLine(false, false).command);
}

TEST_F(RunCommandTest, BuiltInProfilesOfTheKinds) {
    EXPECT_EQ(appletProfile().getAppletUrl(), "./demo.html");
    EXPECT_TRUE(appletProfile().isBuiltIn());
    AdmJspProject web(bed.services);
    web.setFullPath(folder + "/demo.cpj");
    web.createDefaultRunProfile();
    auto& profile = dynamic_cast<AdmJspRunProfile&>(*web.getActiveRunProfile());
    EXPECT_EQ(profile.getDirectoryIndex(), "index.jsp");
    // A web profile starts nothing by itself.
    EXPECT_FALSE(profile.getCommandLine(false, false).command);

    // A copy of the built-in profile is an ordinary one: it can be deleted, the original cannot.
    std::unique_ptr<AdmRunProfile> copy = appProfile().clone();
    EXPECT_FALSE(copy->isBuiltIn());
    EXPECT_EQ(copy->getName(), "Untitled");
    // The project takes ownership, and copy is empty after the move. From here on the profile is
    // reached through the returned reference, which ends with deleteRunProfile below.
    AdmRunProfile& added = app.addRunProfile(std::move(copy));
    app.setActiveRunProfile(&added);
    EXPECT_FALSE(app.deleteRunProfile(*app.getRunProfiles().front()));
    EXPECT_TRUE(app.deleteRunProfile(added));
    // The deleted profile was the active one, so the project has to fall back to another; a
    // dangling active profile would break the next command.
    EXPECT_EQ(app.getActiveRunProfile()->getName(), "Run");
}

TEST(ServerCommandTest, PlaceholdersAreReplacedInsideArguments) {
    AdmServerTC tomcat("/srv/tom cat");
    // One placeholder is quoted and the other is not, and the home holds a blank. Both still end
    // up inside a single argument, so the text is split first and the home put in afterwards.
    tomcat.setStartupCommand("\"[$HOME]/bin/catalina.sh\" run -config [$HOME]/conf/server.xml");
    CommandSpec start = tomcat.getStartupCommandExpanded();
    EXPECT_EQ(start.argv,
              (Argv{"/srv/tom cat/bin/catalina.sh", "run", "-config", "/srv/tom cat/conf/server.xml"}));
    EXPECT_EQ(start.envOverlay.at("CATALINA_HOME"), "/srv/tom cat");
    EXPECT_EQ(start.envOverlay.at("CATALINA_BASE"), "/srv/tom cat");
    // No shutdown command was set, so this one comes from the server's default.
    EXPECT_EQ(tomcat.getShutdownCommandExpanded().argv, Argv{"/srv/tom cat/bin/shutdown.sh"});

    AdmServerGF glassFish("secret-from-settings");
    glassFish.setHomePath("/opt/glass fish");
    // The domain holds text that looks like a placeholder, to show that replacement makes a single
    // pass.
    glassFish.setDomain("shop [$HOME]");
    start = glassFish.getStartupCommandExpanded();
    // The domain's text is placed, not scanned again.
    EXPECT_EQ(start.argv, (Argv{"/opt/glass fish/bin/asadmin", "start-domain", "shop [$HOME]"}));
    EXPECT_EQ(start.envOverlay.at("AS_ADMIN_USER"), "admin");
    EXPECT_EQ(start.envOverlay.at("AS_ADMIN_PASSWORD"), "secret-from-settings");
    // The password travels in the environment overlay only. Neither the display text nor the XML
    // of the profile may contain it, as the first can be shown and the second stored.
    EXPECT_EQ(start.display.find("secret"), std::string::npos);
    EXPECT_EQ(printXml(glassFish.toXml()).find("secret"), std::string::npos);
}

TEST(ServerCommandTest, CopiesAndDefaults) {
    ProfileRegistry registry;
    registry.setTomcatDefaultHome("/opt/tomcat");
    registry.setGlassFishPassword("from-settings");
    std::unique_ptr<AdmServer> tomcat = registry.newServer(AdmServer::kTomcat);
    EXPECT_EQ(tomcat->getPort(), 8080);
    ASSERT_EQ(tomcat->getClasspathEntries().size(), 2u);
    // Relative to the home, as a user types them: they follow a changed home.
    EXPECT_EQ(tomcat->getHomePath(), "/opt/tomcat");
    EXPECT_EQ(tomcat->getClasspathEntries()[0]->getPath(), "./lib/jsp-api.jar");
    // The home is changed before the copy is made, so the copy has to carry the current value and
    // not the registry's default.
    tomcat->setHomePath("/elsewhere");
    tomcat->setName("T");
    std::unique_ptr<AdmServer> tomcatCopy = tomcat->clone();
    EXPECT_EQ(tomcatCopy->getServerType(), AdmServer::kTomcat);
    EXPECT_EQ(tomcatCopy->getHomePath(), "/elsewhere");
    // A copy takes over the type, home and class-path entries of a Tomcat server but not its name.
    EXPECT_EQ(tomcatCopy->getName(), "");
    EXPECT_EQ(tomcatCopy->getClasspathEntries().size(), 2u);

    auto glassFish = registry.newServer(AdmServer::kGlassFish);
    auto& gf = dynamic_cast<AdmServerGF&>(*glassFish);
    EXPECT_EQ(gf.getAdminPassword(), "from-settings");
    gf.setAdminUser("root");
    gf.setDomain("d2");
    gf.addClasspathEntry("/x.jar");
    std::unique_ptr<AdmServer> copy = gf.clone();
    auto& gfCopy = dynamic_cast<AdmServerGF&>(*copy);
    EXPECT_EQ(gfCopy.getAdminUser(), "root");
    // A GlassFish copy differs: it keeps the admin user, while the domain returns to domain1 and
    // the entry added above is not carried over.
    EXPECT_EQ(gfCopy.getDomain(), "domain1");
    EXPECT_TRUE(gfCopy.getClasspathEntries().empty());
    // The base kind has no command and a port all the same.
    auto generic = registry.newServer(7);
    EXPECT_EQ(generic->getServerType(), AdmServer::kGeneric);
    EXPECT_EQ(generic->getPort(), 8080);
    EXPECT_TRUE(generic->getStartupCommandExpanded().argv.empty());
}

TEST(ServerLinkTest, ProjectFindsItsServerProfileByEquality) {
    struct Case {
        const char* name;
        const char* port;
        bool emptyRegistry;
        const char* expected; // profile name, or nullptr
    };
    const Case cases[] = {
        {"Equal", "8080", false, "Equal"},     {"Equal", nullptr, false, "Equal"}, // no port reads as 8080
        {"Equal", "9090", false, "Default"}, // another port: the default profile
        {"Unknown", "8080", false, "Default"}, {"Equal", "8080", true, nullptr},
    };
    for (const Case& c : cases) {
        // A new test bed for each row keeps servers registered for one case out of the next.
        testsupport::ProjectTestBed bed;
        if (!c.emptyRegistry) {
            // The two servers differ only in name, so a match on the other fields alone would not
            // tell them apart. Default is added first and is therefore servers()[0], the one made
            // the default below.
            for (const char* name : {"Default", "Equal"}) {
                auto server = bed.profiles.newServer(AdmServer::kGeneric);
                server->setName(name);
                server->setHomePath("/srv/server");
                server->setStartupCommand("start");
                server->setShutdownCommand("stop");
                bed.profiles.addServer(std::move(server));
            }
            bed.profiles.setDefaultServer(bed.profiles.servers()[0].get());
        }
        TiXmlElement section("target");
        TiXmlElement element("serverprofile");
        element.SetAttribute("name", c.name);
        element.SetAttribute("homepath", "/srv/server");
        element.SetAttribute("cmdStartup", "start");
        element.SetAttribute("cmdShutdown", "stop");
        element.SetAttribute("isExt", "0");
        if (c.port)
            element.SetAttribute("port", c.port);
        section.InsertEndChild(element);
        AdmJspProject web(bed.services);
        ProjectFileSections::readServerProfiles(web, section);
        const AdmServer* linked = web.getServerProfile();
        // The right side is a std::string, so the comparison is by text and not by pointer. A
        // missing link reads as "none" on both sides.
        EXPECT_EQ(linked ? linked->getName().c_str() : "none", std::string(c.expected ? c.expected : "none"))
            << c.name << " " << (c.port ? c.port : "-");
    }
}

TEST(ClasspathEntryTest, EntriesResolveAgainstTheirOwnersFolder) {
    struct Case {
        const char* entry;
        const char* resolved;
    };
    // In a/../../b.jar the first pair of dots cancels a and the second leaves /opt/jdk, which
    // gives /opt/b.jar. Backslashes count as separators in relative entries, while a drive path is
    // left untouched. A leading colon is no drive, so :x.jar is an ordinary relative name. An
    // empty entry stays empty and does not turn into the home folder.
    const Case cases[] = {
        {"/abs/x.jar", "/abs/x.jar"},
        {"./lib/x.jar", "/opt/jdk/lib/x.jar"},
        {".\\lib\\x.jar", "/opt/jdk/lib/x.jar"},
        {"lib/x.jar", "/opt/jdk/lib/x.jar"},
        {"..\\x.jar", "/opt/x.jar"},
        {"a/../../b.jar", "/opt/b.jar"},
        {"C:\\jdk\\x.jar", "C:\\jdk\\x.jar"},
        {":x.jar", "/opt/jdk/:x.jar"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(resolveClasspathEntry(c.entry, "/opt/jdk"), c.resolved) << c.entry;

    AdmCompiler jdk;
    jdk.setHomePath("/opt/jdk");
    jdk.addClasspathEntry("/opt/jdk/jre/lib/rt.jar");
    jdk.addClasspathEntry("./lib/tools.jar");
    // An absolute entry keeps its path and a relative one is put below the home, in the order they
    // were added.
    EXPECT_EQ(joinClassPath(jdk.getResolvedClasspath()), "/opt/jdk/jre/lib/rt.jar:/opt/jdk/lib/tools.jar");
    EXPECT_EQ(jdk.getJavacPath(), "/opt/jdk/bin/javac");
    // A copy owns its entries: deleting the original leaves it whole.
    auto original = std::make_unique<AdmCompiler>();
    original->addClasspathEntry("/a.jar");
    std::unique_ptr<AdmCompiler> copy = original->clone();
    original.reset();
    ASSERT_EQ(copy->getClasspathEntries().size(), 1u);
    EXPECT_EQ(copy->getClasspathEntries()[0]->getPath(), "/a.jar");
}

} // namespace
} // namespace talvor
