/*
 * Tests the forms through which server, JDK and run profiles are edited: a form is read from a
 * profile or started blank, changed, validated and applied to a profile. Validation returns an
 * optional problem and leaves the profile alone; applying is what writes. It also takes the
 * profile being edited, or null for a new one, so that a profile does not clash with itself. The
 * server tests share a fixture with real folders and scripts, because the checks look at the disk.
 * Command previews are built from the form, not from the values the profile still holds.
 */
#include "dialogs/ProfileForms.h"

#include "core/ResourceStrings.h"
#include "project/ProjectTestBed.h"
#include "project/model/AdmAppProject.h"
#include "project/model/AdmAppRunProfile.h"
#include "project/model/AdmAptProject.h"
#include "project/model/AdmAptRunProfile.h"
#include "project/model/AdmJspProject.h"
#include "project/model/AdmJspRunProfile.h"
#include "project/servers/AdmServerGF.h"
#include "project/servers/AdmServerTC.h"
#include "resources/StringTable.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace talvor {
namespace {

namespace fs = std::filesystem;
using testsupport::TemporaryFolder;

// Writes a small shell script below the folder, with or without the right to run it, so that a
// test can tell a missing program from one that is not executable.
void writeScript(const TemporaryFolder& folder, const std::string& relative, bool executable = true) {
    const fs::path path = folder / relative;
    // An ofstream does not create folders, and a failed open would pass silently here.
    fs::create_directories(path.parent_path());
    // The stream is a temporary, so the file is written and closed at the end of this statement,
    // before its permissions are set.
    std::ofstream(path) << "#!/bin/sh\n";
    // The permissions are replaced, not added to, so the mode does not depend on the umask and the
    // false case leaves no execute bit.
    fs::permissions(path, executable ? fs::perms::owner_all : fs::perms::owner_read | fs::perms::owner_write);
}

// Two installed servers (a Tomcat and a GlassFish with domain1) already in the list, and a second
// Tomcat and GlassFish home that are not.
struct ServerBed {
    ServerBed() {
        // Both homes get the same layout, so a form for the second one differs from the registered
        // server just by its name and home.
        for (const char* home : {"tomcat", "tomcat2"}) {
            writeScript(folder, std::string(home) + "/bin/catalina.sh");
            writeScript(folder, std::string(home) + "/bin/shutdown.sh");
            // The line "./lib" in tomcatForm() has to name something that exists, or the class
            // path check would refuse the accepted case.
            fs::create_directories(folder / (std::string(home) + "/lib"));
        }
        for (const char* home : {"glass", "glass2"}) {
            writeScript(folder, std::string(home) + "/bin/asadmin");
            fs::create_directories(folder / (std::string(home) + "/domains/domain1"));
            // A second domain in each home lets a test keep the home and change the domain, which
            // must not count as a duplicate.
            fs::create_directories(folder / (std::string(home) + "/domains/domain2"));
        }
        // The order of adding matters: the tests reach the Tomcat as servers()[0] and the
        // GlassFish as servers()[1].
        auto tomcat = registry.newServer(AdmServer::kTomcat);
        tomcat->setName("Tomcat");
        tomcat->setHomePath(folder / "tomcat");
        // The lib folder is empty here and the class path check refuses a line that names no file,
        // so the registered Tomcat starts without entries.
        tomcat->clearClasspathEntries();
        registry.addServer(std::move(tomcat));
        auto glass = registry.newServer(AdmServer::kGlassFish);
        glass->setName("Glass");
        glass->setHomePath(folder / "glass");
        registry.addServer(std::move(glass));
    }

    // Gives a form that passes validation as it stands. Its commands and port come from a fresh
    // server that is never added to the registry, so that server cannot count as a duplicate.
    ServerProfileForm tomcatForm() const {
        ServerProfileForm form = ServerProfileForm::of(*registry.newServer(AdmServer::kTomcat));
        form.name = "Second";
        form.home = folder / "tomcat2";
        form.classpathLines = {"./lib"};
        return form;
    }
    // Neither this form nor the registered GlassFish sets a domain, so both carry the default one.
    // That is why changing the home alone is enough for the "same home and domain" case.
    ServerProfileForm glassForm() const {
        ServerProfileForm form = ServerProfileForm::of(*registry.newServer(AdmServer::kGlassFish));
        form.name = "Second";
        form.home = folder / "glass2";
        form.classpathLines.clear();
        return form;
    }

    // Declared before the registry and so destroyed after it: the folders outlast the profiles
    // that name paths in them.
    TemporaryFolder folder;
    ProfileRegistry registry;
};

// Each case starts from an accepted form and spoils one thing, so the expected string tells which
// check refused it. The cases with two faults show which check comes first.
TEST(ProfileFormsTest, ServerChecksRunInOrderBeforeAnythingChanges) {
    ServerBed bed;
    struct Case {
        const char* what;
        // Runs on a new form inside the loop, so it may use files that are written after the table
        // is built.
        std::function<void(ServerProfileForm&)> change;
        bool glassFish;
        unsigned expected; // 0: accepted
    };
    const std::string missing = bed.folder / "nowhere";
    // Several cases mark a limit. Port 65535 passes while 0 and 65536 are refused. " Tomcat "
    // clashes with "Tomcat" but "tomcat" does not, so names are trimmed and compared with case.
    // The domain ".." is refused although glass2/domains/.. exists, so being a folder is not
    // enough. The home "glass/" still equals the registered "glass".
    const Case cases[] = {
        {"accepted tomcat", [](ServerProfileForm&) {}, false, 0},
        {"accepted glassfish", [](ServerProfileForm&) {}, true, 0},
        {"blank name", [](ServerProfileForm& f) { f.name = "  "; }, false,
         resources::IDS_ERROR_NAME_CANNOT_BE_NULL},
        {"name taken (trimmed)", [](ServerProfileForm& f) { f.name = " Tomcat "; }, false,
         resources::IDS_ERROR_NAME_ALREADY_EXISTS},
        {"name differing in case", [](ServerProfileForm& f) { f.name = "tomcat"; }, false, 0},
        // The home is looked at before the commands, even when they are missing too.
        {"home missing", [&](ServerProfileForm& f) { f.home = missing; }, false,
         resources::IDS_ERROR_SERVER_HOME_NOT_VALID},
        {"domain missing", [](ServerProfileForm& f) { f.domain = "domain9"; }, true,
         resources::IDS_ERROR_DOMAIN_PATH_NOT_EXIST},
        {"domain leading out", [](ServerProfileForm& f) { f.domain = ".."; }, true,
         resources::IDS_ERROR_DOMAIN_PATH_NOT_EXIST},
        {"same home and domain", [&](ServerProfileForm& f) { f.home = bed.folder / "glass/"; }, true,
         resources::IDS_SERVER_DOMAIN_IS_ALREADY_ADDED},
        {"same home, other domain",
         [&](ServerProfileForm& f) { f.home = bed.folder / "glass", f.domain = "domain2"; }, true, 0},
        {"same tomcat home", [&](ServerProfileForm& f) { f.home = bed.folder / "tomcat"; }, false,
         resources::IDS_TOMCAT_SERVER_WITH_THE_SAME},
        {"port zero", [](ServerProfileForm& f) { f.port = "0"; }, false, resources::IDS_PORT_OUT_OF_RANGE},
        {"port too high", [](ServerProfileForm& f) { f.port = "65536"; }, false,
         resources::IDS_PORT_OUT_OF_RANGE},
        {"port not a number", [](ServerProfileForm& f) { f.port = "80a"; }, false,
         resources::IDS_PORT_OUT_OF_RANGE},
        {"highest port", [](ServerProfileForm& f) { f.port = "65535"; }, false, 0},
        // A missing startup program is reported before the shutdown command is looked at.
        {"both programs missing",
         [](ServerProfileForm& f) { f.startup = "[$HOME]/bin/nothing run", f.shutdown = "[$HOME]/bin/none"; },
         false, resources::IDS_STARTUP_PROGRAM_NOT_EXECUTABLE},
        {"shutdown missing", [](ServerProfileForm& f) { f.shutdown = "[$HOME]/bin/none"; }, false,
         resources::IDS_SHUTDOWN_PROGRAM_NOT_EXECUTABLE},
        {"empty startup", [](ServerProfileForm& f) { f.startup = "   "; }, false,
         resources::IDS_STARTUP_COMMAND_EMPTY},
        {"startup not executable", [&](ServerProfileForm& f) { f.startup = bed.folder / "plain.sh"; }, false,
         resources::IDS_STARTUP_PROGRAM_NOT_EXECUTABLE},
        {"program found on PATH", [](ServerProfileForm& f) { f.shutdown = "sh -c true"; }, false, 0},
        {"class path line missing",
         [](ServerProfileForm& f) { f.classpathLines.push_back("./lib/none.jar"); }, false,
         resources::IDS_INVALID_CLASSPATH},
        // A distribution's install with bases of the user's own.
        {"instance folder without conf/server.xml",
         [&](ServerProfileForm& f) { f.instance = bed.folder / "tomcat2"; }, false,
         resources::IDS_INSTANCE_FOLDER_NOT_VALID},
        {"same tomcat home, another base",
         [&](ServerProfileForm& f) { f.home = bed.folder / "tomcat", f.instance = bed.folder / "base"; },
         false, 0},
        {"same tomcat home, its base named",
         [&](ServerProfileForm& f) { f.home = bed.folder / "tomcat", f.instance = bed.folder / "tomcat"; },
         false, resources::IDS_TOMCAT_SERVER_WITH_THE_SAME},
    };
    // This script exists without the execute bit, so the refusal of "startup not executable" comes
    // from its permissions and not from a missing file.
    writeScript(bed.folder, "plain.sh", false);
    // Makes "base" a valid instance folder. The home tomcat2 gets no such file, which is what the
    // case without conf/server.xml relies on.
    bed.folder.write("base/conf/server.xml", "<Server/>");
    // With this file the home passes as its own instance folder, so the case that names it gets as
    // far as the duplicate check. Naming the home as the base is the same as naming none.
    bed.folder.write("tomcat/conf/server.xml", "<Server/>");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new form for each case keeps one case's change out of the next.
        ServerProfileForm form = c.glassFish ? bed.glassForm() : bed.tomcatForm();
        c.change(form);
        // Null stands for a new profile, so every registered server counts in the duplicate
        // checks.
        const std::optional<ProfileProblem> problem = validateServerProfile(form, nullptr, bed.registry);
        // Zero stands for no problem, so accepted and refused cases share one comparison.
        EXPECT_EQ(problem ? problem->stringId : 0u, c.expected);
    }
    // Editing a profile: its own name and home are no duplicates.
    ServerProfileForm own = ServerProfileForm::of(*bed.registry.servers()[0]);
    // The form still says "Tomcat" and the same home, both of which were refused above with null
    // as the second argument.
    EXPECT_EQ(validateServerProfile(own, bed.registry.servers()[0].get(), bed.registry), std::nullopt);
}

// Every refusal names the input and the path it looked at, also where its string has no place for it.
TEST(ProfileFormsTest, ServerRefusalsNameTheEntryAndThePath) {
    ServerBed bed;
    const std::string home = bed.folder / "tomcat2";
    struct Case {
        std::function<void(ServerProfileForm&)> change;
        std::string text;
    };
    // A relative line is reported with the home it was looked up under, an absolute one without.
    // The blanks around the first line are gone in its message. In the expected texts "/" binds
    // tighter than "+", so the path is joined before it is appended.
    const Case cases[] = {
        {[](ServerProfileForm& f) { f.classpathLines = {" ./lib/jsp-api.jar "}; },
         "Invalid classpath: ./lib/jsp-api.jar (no such file under " + home + ")"},
        {[](ServerProfileForm& f) { f.classpathLines = {"/nowhere/servlet-api.jar"}; },
         "Invalid classpath: /nowhere/servlet-api.jar (no such file)"},
        {[&](ServerProfileForm& f) { f.home = bed.folder / "none"; },
         "Error: Server Home not valid: " + bed.folder / "none"},
        {[](ServerProfileForm& f) { f.instance = "/nonexistent/base"; },
         "Error: Instance folder (CATALINA_BASE) not valid: /nonexistent/base (no conf/server.xml in it)"},
    };
    for (const Case& c : cases) {
        ServerProfileForm form = bed.tomcatForm();
        c.change(form);
        const std::optional<ProfileProblem> problem = validateServerProfile(form, nullptr, bed.registry);
        // Must be fatal, since the next line reads the problem.
        ASSERT_TRUE(problem) << c.text;
        EXPECT_EQ(problem->text(), c.text);
    }
}

// Entries stay as the user typed them: a relative one follows the home when the home changes.
TEST(ProfileFormsTest, ServerApplyKeepsEntriesAsTypedAndTheAdministrator) {
    ServerBed bed;
    AdmServer& glass = *bed.registry.servers()[1];
    ServerProfileForm form = ServerProfileForm::of(glass);
    // The same archive in both homes lets one relative entry name an existing file before and
    // after the home changes.
    writeScript(bed.folder, "glass/lib/javaee.jar");
    writeScript(bed.folder, "glass2/lib/javaee.jar");
    // Four lines give two entries: the first is trimmed, the absolute one is taken as it is, the
    // blank one is dropped and the last repeats the first.
    form.classpathLines = {" ./lib/javaee.jar", bed.folder / "tomcat/lib", "", "./lib/javaee.jar"};
    form.domain = "domain2";
    form.user = "operator";
    form.password = "pw 2";
    // The glass profile itself is passed, so its unchanged name and home are no duplicates.
    ASSERT_EQ(validateServerProfile(form, &glass, bed.registry), std::nullopt);
    applyServerProfile(form, glass);
    // The resolved list holds absolute paths, while the entry checked next still holds the text as
    // typed.
    EXPECT_EQ(glass.getResolvedClasspath(),
              (std::vector<std::string>{bed.folder / "glass/lib/javaee.jar", bed.folder / "tomcat/lib"}));
    EXPECT_EQ(glass.getClasspathEntries()[0]->getPath(), "./lib/javaee.jar");
    // A cast to a reference throws when the server is of another kind, so a wrong type fails the
    // test instead of giving a null to read.
    const auto& gf = dynamic_cast<const AdmServerGF&>(glass);
    EXPECT_EQ(gf.getDomain(), "domain2");
    EXPECT_EQ(gf.getAdminUser(), "operator");
    EXPECT_EQ(gf.getAdminPassword(), "pw 2");
    // Reading the form back gives the typed lines, not the resolved ones. Absolute lines here
    // would tie the entry to the old home.
    EXPECT_EQ(ServerProfileForm::of(glass).classpathLines,
              (std::vector<std::string>{"./lib/javaee.jar", bed.folder / "tomcat/lib"}));
    // Another home: the typed entry names its archive there.
    form = ServerProfileForm::of(glass);
    // The entry stays "./lib/javaee.jar"; it now resolves below glass2 because resolving uses the
    // current home.
    form.home = bed.folder / "glass2";
    applyServerProfile(form, glass);
    EXPECT_EQ(glass.getResolvedClasspath().front(), bed.folder / "glass2/lib/javaee.jar");

    // A Tomcat form carries its instance folder to the profile and back.
    AdmServer& tomcat = *bed.registry.servers()[0];
    ServerProfileForm tomcatForm = ServerProfileForm::of(tomcat);
    // The blanks must be trimmed by applying, as the form is not validated here. The folder "base"
    // is not created in this test either, so applying stores the path without asking for the
    // folder.
    tomcatForm.instance = " " + bed.folder / "base" + " ";
    applyServerProfile(tomcatForm, tomcat);
    EXPECT_EQ(dynamic_cast<const AdmServerTC&>(tomcat).getInstanceFolder(), bed.folder / "base");
    EXPECT_EQ(ServerProfileForm::of(tomcat).instance, bed.folder / "base");
}

TEST(ProfileFormsTest, JdkFormChecksNamesAndPreviewsTheCompileCommand) {
    ProfileRegistry registry;
    auto jdk = std::make_unique<AdmCompiler>();
    jdk->setName("JDK 17");
    // The registry takes over the profile, and the reference it returns is used below to stand for
    // the profile being edited.
    AdmCompiler& existing = registry.addCompiler(std::move(jdk));

    JdkProfileForm form = JdkProfileForm::blank();
    form.home = "/opt/jdk 8";
    form.name = " JDK 17";
    EXPECT_EQ(validateJdkProfile(form, nullptr, registry)->stringId,
              resources::IDS_ERROR_NAME_ALREADY_EXISTS);
    // The same form is accepted once the holder of the name is the profile being edited.
    EXPECT_EQ(validateJdkProfile(form, &existing, registry), std::nullopt);
    form.name = "";
    EXPECT_EQ(validateJdkProfile(form, nullptr, registry)->stringId,
              resources::IDS_ERROR_NAME_CANNOT_BE_NULL);
    // The comparison keeps case, so "jdk 17" is free beside "JDK 17".
    form.name = "jdk 17";
    EXPECT_EQ(validateJdkProfile(form, nullptr, registry), std::nullopt);

    // The home contains a blank on purpose. In argv each path stays one argument without quotes,
    // and the class path line is resolved against the home.
    EXPECT_EQ(jdkCommandPreview(form).argv,
              (std::vector<std::string>{"/opt/jdk 8/bin/javac", "-encoding", "utf8", "-g", "-classpath",
                                        "/opt/jdk 8/jre/lib/rt.jar"}));
    // The display text is one string, so the arguments that contain a blank are quoted and the
    // others are left bare.
    EXPECT_EQ(jdkCommandPreview(form).display,
              "\"/opt/jdk 8/bin/javac\" -encoding utf8 -g -classpath \"/opt/jdk 8/jre/lib/rt.jar\"");

    // A new profile offers the default profile's archives, relative to its home (a JDK 9+ has no rt.jar).
    auto modern = std::make_unique<AdmCompiler>();
    modern->setHomePath("/usr/lib/jvm/jdk-17");
    modern->addClasspathEntry("/usr/lib/jvm/jdk-17/jmods/java.base.jmod");
    modern->addClasspathEntry("/usr/lib/jvm/jdk-17/jmods/java.sql.jmod");
    // The home's prefix is replaced by "./", so the lines can follow another home typed into the
    // new form.
    EXPECT_EQ(JdkProfileForm::blank(modern.get()).classpathLines,
              (std::vector<std::string>{"./jmods/java.base.jmod", "./jmods/java.sql.jmod"}));
    // This profile was given just a name here, no home and no entries, and the form then offers
    // the rt.jar line.
    EXPECT_EQ(JdkProfileForm::blank(&existing).classpathLines,
              (std::vector<std::string>{"./jre/lib/rt.jar"}));

    // The lines a home offers: its jmods, else its runtime image; nothing for a folder that is no JDK.
    testsupport::TemporaryFolder folder;
    // The folder is built up step by step: first a launcher, a release file and a runtime image,
    // later a jmod.
    const std::string javac = folder.write("jdk/bin/javac", "#!/bin/sh\n");
    fs::permissions(javac, fs::perms::owner_all);
    folder.write("jdk/release", "JAVA_VERSION=\"25\"\n");
    folder.write("jdk/lib/modules", "\xCA\xFE\xDA\xDA");
    const std::string home = (folder.path() / "jdk").string();
    // There is no jmods folder yet, so the runtime image is offered. This has to be asked before
    // the jmod is written, as that one takes precedence.
    EXPECT_EQ(JdkProfileForm::classpathLinesOf(home), (std::vector<std::string>{"./lib/modules"}));
    folder.write("jdk/jmods/java.base.jmod", "JM");
    EXPECT_EQ(JdkProfileForm::classpathLinesOf(home), (std::vector<std::string>{"./jmods/java.base.jmod"}));
    // The lib folder does hold the runtime image but is no JDK home. The answer is no value at
    // all, which differs from an empty list of lines.
    EXPECT_EQ(JdkProfileForm::classpathLinesOf((folder.path() / "jdk/lib").string()), std::nullopt);

    // Applying keeps the custom command only while custom editing is on.
    AdmCompiler profile;
    // The form is still the one with the name "jdk 17" and the home "/opt/jdk 8", applied here to
    // a profile outside the registry.
    form.customEdit = true;
    form.customCommand = "/usr/bin/javac -g";
    applyJdkProfile(form, profile);
    EXPECT_EQ(profile.getName(), "jdk 17");
    EXPECT_EQ(profile.getResolvedClasspath(), (std::vector<std::string>{"/opt/jdk 8/jre/lib/rt.jar"}));
    EXPECT_TRUE(profile.isCustomEdit());
    EXPECT_EQ(profile.getCustomCommand(), "/usr/bin/javac -g");
    form.customEdit = false;
    // With custom editing off this text must not reach the profile, so the command stored by the
    // first apply is still there when editing is turned on again.
    form.customCommand = "ignored";
    applyJdkProfile(form, profile);
    EXPECT_FALSE(profile.isCustomEdit());
    EXPECT_EQ(profile.getCustomCommand(), "/usr/bin/javac -g");
}

// Runs the three kinds of run profile through the same form type. What is applied or checked
// depends on the kind of the profile passed along, so each part sets the fields of its own kind.
TEST(ProfileFormsTest, RunProfileFormsApplyByKind) {
    testsupport::ProjectTestBed bed;

    // Application: "<default>" in any case means no main class.
    AdmAppProject app(bed.services);
    app.setFullPath(bed.folder("demo") + "/demo.cpj");
    AdmAppRunProfile appProfile(&app);
    RunProfileForm form = RunProfileForm::of(appProfile);
    // A profile without a main class shows this placeholder in the form; it is turned back into an
    // empty string when applied.
    EXPECT_EQ(form.mainClass, "<default>");
    form.name = " Mine ";
    form.mainClass = "<DEFAULT>";
    form.arguments = "a b";
    ASSERT_EQ(validateRunProfile(form, appProfile), std::nullopt);
    applyRunProfile(form, false, appProfile);
    EXPECT_EQ(appProfile.getName(), "Mine");
    EXPECT_EQ(appProfile.getMainClass(), "");
    form.mainClass = "a.Main";
    // A real class name is stored as typed, so the placeholder is the special case.
    applyRunProfile(form, false, appProfile);
    EXPECT_EQ(appProfile.getMainClass(), "a.Main");
    form.name = " ";
    EXPECT_EQ(validateRunProfile(form, appProfile)->stringId, resources::IDS_ERROR_PLEASE_ENTER_RUN_PROFILE);

    // Applet: switching to the class keeps the URL for switching back.
    AdmAptProject applet(bed.services);
    applet.setFullPath(bed.folder("applet") + "/applet.cpj");
    AdmAptRunProfile appletProfile(&applet);
    // Stored in the profile before the form is read, so that the check below can tell it from the
    // URL the form changes.
    appletProfile.setAppletUrl("page.html");
    RunProfileForm appletForm = RunProfileForm::of(appletProfile);
    appletForm.useAppletClass = true;
    appletForm.appletClass = "a.Clock";
    // The form now uses the class, so this changed URL must be ignored and "page.html" kept.
    appletForm.appletUrl = "changed.html";
    applyRunProfile(appletForm, false, appletProfile);
    EXPECT_TRUE(appletProfile.isUsingAppletClass());
    EXPECT_EQ(appletProfile.getAppletClass(), "a.Clock");
    EXPECT_EQ(appletProfile.getAppletUrl(), "page.html");

    // Web: a refused index leaves the profile as it was, the name included.
    bed.folderRoot.write("site/web/index.jsp", "<html/>");
    bed.folderRoot.write("site/outside.jsp", "<html/>");
    AdmJspProject web(bed.services);
    web.setFullPath(bed.folder("site") + "/site.cpj");
    AdmJspRunProfile webProfile(&web);
    webProfile.setName("Run");
    webProfile.setDirectoryIndex("index.jsp");
    // The index is trimmed and "./" is allowed. An empty index has a message of its own, and "."
    // is refused like a missing file because it names a folder.
    struct Case {
        const char* index;
        unsigned expected;
    } cases[] = {
        {"index.jsp", 0},
        {" ./index.jsp ", 0},
        {"", resources::IDS_PLEASE_ENTER_DIRECTORY_INDEX},
        {"missing.jsp", resources::IDS_DIRECTORY_INDEX_FILE_NOT_EXIST},
        {"../outside.jsp", resources::IDS_DIRECTORY_INDEX_FILE_NOT_EXIST},
        {".", resources::IDS_DIRECTORY_INDEX_FILE_NOT_EXIST},
    };
    for (const Case& c : cases) {
        RunProfileForm webForm = RunProfileForm::of(webProfile);
        // A name that differs from the stored "Run", so that a validation which wrote to the
        // profile would show in the check after the loop.
        webForm.name = "Renamed";
        webForm.directoryIndex = c.index;
        const std::optional<ProfileProblem> problem = validateRunProfile(webForm, webProfile);
        EXPECT_EQ(problem ? problem->stringId : 0u, c.expected) << c.index;
    }
    RunProfileForm missing = RunProfileForm::of(webProfile);
    missing.directoryIndex = "missing.jsp";
    // The sentence's full stop gives way to the name it refuses.
    EXPECT_EQ(validateRunProfile(missing, webProfile)->text(), "Directory index file not exist: missing.jsp");
    EXPECT_EQ(webProfile.getName(), "Run");
    EXPECT_EQ(webProfile.getDirectoryIndex(), "index.jsp");
    // A web profile has no command line to show, so its preview is empty.
    EXPECT_EQ(runCommandPreview(RunProfileForm::of(webProfile), webProfile), "");
}

TEST(ProfileFormsTest, RunPreviewFollowsTheFormNotTheProfile) {
    testsupport::ProjectTestBed bed;
    AdmAppProject app(bed.services);
    app.setFullPath(bed.folder("demo") + "/demo.cpj");
    app.setCompiler(bed.profiles.defaultCompiler());
    AdmAppRunProfile profile(&app);
    profile.setMainClass("a.Old");
    profile.setCustomEdit(true);
    // The word "custom" serves as a marker: it would turn up in the preview if the stored command
    // were used.
    profile.setCustomCommand("/bin/echo custom");
    RunProfileForm form = RunProfileForm::of(profile);
    form.mainClass = "b.New";
    form.arguments = "one 'two'";
    const std::string preview = runCommandPreview(form, profile);
    // The check stops after the first argument, so it does not depend on how the quoted second one
    // is written.
    EXPECT_NE(preview.find("b.New one"), std::string::npos) << preview;
    EXPECT_EQ(preview.find("custom"), std::string::npos) << preview;
    // Building the preview must not write the form's values into the profile, so the old main
    // class and the custom flag are still there.
    EXPECT_EQ(profile.getMainClass(), "a.Old");
    EXPECT_TRUE(profile.isCustomEdit());
}

} // namespace
} // namespace talvor
