/*
 * Tests the life of a project file on disk: projects are built in memory, written, edited behind
 * their back, read again and compared. The fixture hands the tests a prepared project and one
 * fixed file path below a test bed, which also supplies the services, JDK and server profiles, and
 * a prompter whose answers and messages are scripted before the call that needs them. Results are
 * checked as bytes against golden files, as a described model after reopening, or as single
 * properties. The refusal cases also compare the file's bytes before and after, since a failed
 * operation must leave the old content alone. The last test needs no file and checks project names
 * from a table.
 */
#include "ProjectTestBed.h"
#include "project/files/ProjectDescription.h"
#include "project/files/ProjectFileOpen.h"
#include "project/files/ProjectFileSections.h"
#include "project/files/ProjectXml.h"
#include "project/model/AdmAppProject.h"
#include "project/model/AdmAppRunProfile.h"
#include "project/model/AdmAptProject.h"
#include "project/model/AdmAptRunProfile.h"
#include "project/model/AdmJspProject.h"
#include "project/model/AdmJspRunProfile.h"
#include "project/model/ModelPaths.h"
#include "project/servers/AdmServer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

namespace talvor {
namespace {

using testsupport::expectGolden;
using testsupport::fixturePath;
using testsupport::readFileBytes;

// GoogleTest builds a new fixture object for every TEST_F, so the bed and its registered profiles
// are never carried from one test to the next. Within one test, however, the steps share the path
// from projectPath(), so a file left by one step is met by the next.
class ProjectFileTest : public ::testing::Test {
protected:
    // A project of the kind in <tmp>/demo/demo.cpj with the layout every golden shares: output
    // folder, a source root inside and one outside the folder, a folder and two jar entries, the
    // JDK profile, two profiles of its own with the second active.
    template <typename Project>
    std::unique_ptr<Project> makeProject() {
        auto project = std::make_unique<Project>(bed.services);
        const std::string folder = bed.folder("demo");
        project->setFullPath(folder + "/demo.cpj");
        project->createDefaultRunProfile();
        project->setOutputPath(folder + "/output");
        project->addSourceRoot(folder + "/src");
        project->addSourceRoot("/srv/shared/src");
        project->addClasspathEntry(folder + "/lib");
        project->addClasspathEntry(folder + "/lib/util.jar");
        project->addClasspathEntry("/usr/share/java/ext.jar");
        // The compiler is looked up by name in the bed's own profile list, so a project made here
        // depends on that list holding "jdk17".
        project->setCompiler(bed.profiles.findCompiler("jdk17"));
        return project;
    }

    // The profile is built with a pointer to its project and then moved into it, so the project
    // owns it from there on. The returned reference lets the caller fill in the fields of the
    // concrete type; it must not outlive the project. The static_cast holds because the object
    // handed over was made as a Profile a moment before.
    template <typename Profile>
    Profile& addProfile(AdmProject& project, const std::string& name) {
        auto profile = std::make_unique<Profile>(&project);
        profile->setName(name);
        return static_cast<Profile&>(project.addRunProfile(std::move(profile)));
    }

    std::string projectPath() const { return bed.folder("demo") + "/demo.cpj"; }

    testsupport::ProjectTestBed bed;
};

TEST_F(ProjectFileTest, CreateNewWritesEachKindAsItsGolden) {
    {
        auto app = makeProject<AdmAppProject>();
        auto& first = addProfile<AdmAppRunProfile>(*app, "First");
        first.setMainClass("demo.Main");
        first.setArguments("one \"two words\"");
        auto& second = addProfile<AdmAppRunProfile>(*app, "Second");
        second.setCustomEdit(true);
        second.setCustomCommand("java -version");
        app->setActiveRunProfile(&second);
        ASSERT_TRUE(app->createNew(projectPath()));
        // createNew counts as a save: the setters above changed the project, and a successful
        // write clears the modified flag.
        EXPECT_FALSE(app->isModified());
        expectGolden(readFileBytes(projectPath()), "app.cpj");
        // createNew refuses a path that already holds readable XML, so this file has to go before
        // the next kind is written to the same path.
        std::filesystem::remove(projectPath());
    }
    {
        auto applet = makeProject<AdmAptProject>();
        auto& first = addProfile<AdmAptRunProfile>(*applet, "Page");
        first.setAppletUrl("./pages/index.html");
        auto& second = addProfile<AdmAptRunProfile>(*applet, "Class");
        second.setUsingAppletClass(true);
        second.setAppletClass("demo.sub.MyApplet");
        applet->setActiveRunProfile(&second);
        ASSERT_TRUE(applet->createNew(projectPath()));
        expectGolden(readFileBytes(projectPath()), "applet.cpj");
        std::filesystem::remove(projectPath());
    }
    {
        auto web = makeProject<AdmJspProject>();
        web->setWebRootPath(bed.folder("demo") + "/web");
        addProfile<AdmJspRunProfile>(*web, "Home").setDirectoryIndex("home.jsp");
        auto& second = addProfile<AdmJspRunProfile>(*web, "Admin");
        second.setDirectoryIndex("admin/index.jsp");
        second.setRunningPath(bed.folder("demo") + "/web");
        web->setActiveRunProfile(&second);
        ASSERT_TRUE(web->createNew(projectPath()));
        expectGolden(readFileBytes(projectPath()), "web.cpj");
        std::filesystem::remove(projectPath());
    }
    {
        // The base class is written as a project of its own here. No profiles are added beyond the
        // one createDefaultRunProfile makes, so this golden differs from the layout of the other
        // three.
        auto plain = makeProject<AdmProject>();
        ASSERT_TRUE(plain->createNew(projectPath()));
        expectGolden(readFileBytes(projectPath()), "plain.cpj");
    }
}

TEST_F(ProjectFileTest, WebServerSectionHasThreeForms) {
    bed.profiles.setTomcatDefaultHome("/usr/share/tomcat10");
    // The name and port are set through the reference addServer returns, so they change the
    // registered server itself. The table below stores that server's address and the re-read is
    // compared with it.
    auto& server = bed.profiles.addServer(bed.profiles.newServer(AdmServer::kTomcat));
    server.setName("Tomcat 10");
    server.setPort(8081);
    struct Case {
        const char* golden;
        bool external;
        AdmServer* profile;
    };
    // At most one kind of link is set in a row: an external address, a registered server, or
    // neither. What should win if both were set is not covered.
    const Case cases[] = {
        {"serverprofiles-external.xml", true, nullptr},
        {"serverprofiles-profile.xml", false, &server},
        {"serverprofiles-none.xml", false, nullptr},
    };
    for (const Case& c : cases) {
        AdmJspProject web(bed.services);
        web.setFullPath(projectPath());
        web.setExternalServer(c.external);
        // The home path is set in all three rows, but only the external row expects it to come
        // back from the section.
        web.setServerHomePath("http://intranet.example:8080");
        web.setServerProfile(c.profile);
        const std::optional<TiXmlElement> section = ProjectFileSections::serverProfiles(web);
        // A web project without any server still yields a section. The same rule shows in the web
        // golden's round trip, where saving adds an empty serverprofile element.
        ASSERT_TRUE(section.has_value());
        expectGolden(printXml(*section), c.golden);

        // Read back into a second project: the same link.
        AdmJspProject reread(bed.services);
        reread.setFullPath(projectPath());
        ASSERT_TRUE(ProjectFileSections::readServerProfiles(reread, *section));
        EXPECT_EQ(reread.isExternalServer(), c.external) << c.golden;
        // This compares pointers, not names: reading must find the very server registered in the
        // bed's profiles. A fresh object with equal fields would fail, and the other two rows must
        // give a null pointer.
        EXPECT_EQ(reread.getServerProfile(), c.profile) << c.golden;
        if (c.external) {
            EXPECT_EQ(reread.getServerHomePath(), "http://intranet.example:8080");
        }
    }
}

// Loads a file through openProjectFile with no question expected.
std::unique_ptr<AdmProject> openCurrent(testsupport::ProjectTestBed& bed, const std::string& path) {
    return openProjectFile(path, bed.services);
}

TEST_F(ProjectFileTest, GoldensLoadSaveAndReloadToTheSameModel) {
    for (const char* name : {"app.cpj", "applet.cpj", "web.cpj"}) {
        std::filesystem::create_directories(bed.folder("demo"));
        // The three goldens take turns at one path, and the previous round leaves its saved file
        // there. Without overwrite_existing the second copy would fail.
        std::filesystem::copy_file(fixturePath(name), projectPath(),
                                   std::filesystem::copy_options::overwrite_existing);
        auto project = openCurrent(bed, projectPath());
        ASSERT_NE(project, nullptr) << name;
        // The second profile added is the active one in all three goldens, under a different name
        // in each. The last branch, "Class", is the applet's.
        EXPECT_EQ(project->getActiveRunProfile()->getName(), std::string(name) == "web.cpj"   ? "Admin"
                                                             : std::string(name) == "app.cpj" ? "Second"
                                                                                              : "Class");
        // The description is taken before saving, so the comparison after reopening covers both
        // steps: neither writing nor reading may change the model.
        const std::string before = describeProject(*project);
        ASSERT_TRUE(project->save(false)) << name;
        // Saving rewrites the sections in place: the file is byte for byte the golden again, a web
        // project's with the server section that only saving writes.
        std::string expected = readFileBytes(fixturePath(name));
        if (std::string(name) == "web.cpj") {
            // rfind gives the position of the closing root tag, so the extra section is expected
            // as the last child of the project, directly before that tag and indented like its
            // siblings.
            expected.insert(
                expected.rfind("</project>"),
                "    <target name=\"serverprofiles\">\n        <serverprofile />\n    </target>\n");
        }
        EXPECT_EQ(readFileBytes(projectPath()), expected) << name;
        auto reopened = openCurrent(bed, projectPath());
        ASSERT_NE(reopened, nullptr);
        EXPECT_EQ(describeProject(*reopened), before) << name;
    }
}

TEST_F(ProjectFileTest, WindowsWrittenFileReadsAsOursAndSavesWithSlashes) {
    std::filesystem::create_directories(bed.folder("demo"));
    std::filesystem::copy_file(fixturePath("windows.cpj"), projectPath());
    auto project = openCurrent(bed, projectPath());
    ASSERT_NE(project, nullptr);
    const std::string folder = bed.folder("demo");
    EXPECT_EQ(project->getOutputPath(), folder + "/output");
    // The size is asserted before any element is read. ASSERT leaves the test at once, whereas
    // EXPECT would go on and index past the end of a shorter list.
    ASSERT_EQ(project->getSourceRoots().size(), 2u);
    EXPECT_EQ(project->getSourceRoots()[0]->getPath(), folder + "/src");
    EXPECT_EQ(project->getSourceRoots()[1]->getPath(), folder + "/gen/src");
    ASSERT_EQ(project->getClasspathEntries().size(), 3u);
    EXPECT_EQ(project->getClasspathEntries()[0]->getPath(), folder + "/lib/util.jar");
    // A drive-letter path cannot be used here; it is kept to be written back.
    EXPECT_EQ(project->getClasspathEntries()[1]->getPath(), "C:\\java\\ext.jar");
    EXPECT_EQ(project->getClasspathEntries()[2]->getPath(), bed.folder() + "/shared.jar");
    auto* active = dynamic_cast<AdmAppRunProfile*>(project->getActiveRunProfile());
    ASSERT_NE(active, nullptr);
    EXPECT_EQ(active->getJavaExe(), AdmAppRunProfile::kDefaultLauncher);
    const RunCommand run = active->getCommandLine(false, false);
    ASSERT_TRUE(run.command);
    // The drive-letter entry is left out of the run's class path.
    EXPECT_EQ(run.command->argv[2], folder + "/output/classes:" + folder + "/lib/util.jar:" + bed.folder() +
                                        "/shared.jar:/opt/jdk17/lib/tools.jar");

    ASSERT_TRUE(project->save(false));
    const std::string saved = readFileBytes(projectPath());
    // Searching for a dot and a backslash covers both relative forms, as "..\" contains ".\". The
    // kept drive-letter path has no dot before a backslash, so it does not trip this check.
    EXPECT_EQ(saved.find(".\\"), std::string::npos) << saved;
    // The saved file must have plain line feeds, with no carriage return anywhere.
    EXPECT_EQ(saved.find('\r'), std::string::npos);
    EXPECT_NE(saved.find("path=\"./src\""), std::string::npos);
    EXPECT_NE(saved.find("path=\"C:\\java\\ext.jar\""), std::string::npos);
    // "..\shared.jar" is the parent folder's, written absolute.
    EXPECT_NE(saved.find("path=\"" + bed.folder() + "/shared.jar\""), std::string::npos);
    // An element the project does not know must still be in the file after a save.
    EXPECT_NE(saved.find("<keep-me note=\"foreign\" />"), std::string::npos) << saved;
    auto reopened = openCurrent(bed, projectPath());
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(describeProject(*reopened), describeProject(*project));
}

TEST_F(ProjectFileTest, SavingKeepsForeignContentAndOneSectionOfEachName) {
    auto project = makeProject<AdmAppProject>();
    ASSERT_TRUE(project->createNew(projectPath()));
    {
        // The file is edited through its own document while the project object stays open and
        // knows nothing of it. The additions can only survive if saving starts from what is on
        // disk instead of writing the model alone.
        TiXmlDocument document;
        ASSERT_TRUE(loadXmlFile(projectPath(), document).loaded());
        TiXmlElement* root = document.RootElement();
        TiXmlElement foreign("notes");
        foreign.SetAttribute("by", "someone else");
        root->InsertEndChild(foreign);
        TiXmlElement other = newTarget("plugin");
        other.SetAttribute("level", "3");
        root->InsertEndChild(other);
        ASSERT_TRUE(saveXmlFile(document, projectPath(), nullptr));
    }
    project->setModified(true);
    ASSERT_TRUE(project->save(false));
    // The second save runs over a file that already has the project's sections as the first save
    // left them. If sections were added without taking out the old ones, they would show up twice
    // in the list below.
    ASSERT_TRUE(project->save(false));
    EXPECT_FALSE(project->isModified());

    TiXmlDocument document;
    ASSERT_TRUE(loadXmlFile(projectPath(), document).loaded());
    std::map<std::string, int> sections;
    std::vector<std::string> order;
    for (const TiXmlElement* element = document.RootElement()->FirstChildElement(); element != nullptr;
         element = element->NextSiblingElement()) {
        // The label joins the element's tag and its name attribute, so "target" elements can be
        // told apart and "notes", which has no name, becomes "notes:". Attribute returns null for
        // a missing attribute, and a std::string must not be built from null.
        const std::string label = std::string(element->Value()) + ":" +
                                  (element->Attribute("name") ? element->Attribute("name") : "");
        ++sections[label];
        order.push_back(label);
    }
    // The project's three sections stood first when "notes" and "plugin" were appended, yet they
    // come last here: a save puts its own sections after the foreign ones, in a fixed order.
    // Comparing the whole list also catches a duplicate, which would make it longer than five.
    const std::vector<std::string> expected = {"notes:", "target:plugin", "target:compile_project",
                                               "target:proj", "target:runprofiles"};
    EXPECT_EQ(order, expected);
}

// With no file left to merge into, save has to build the document from the model alone, and it
// reports success instead of treating the missing file as an error.
TEST_F(ProjectFileTest, DeletedFileIsRecreatedWithThreeSections) {
    auto project = makeProject<AdmAppProject>();
    ASSERT_TRUE(project->createNew(projectPath()));
    std::filesystem::remove(projectPath());
    ASSERT_TRUE(project->save(false));
    TiXmlDocument document;
    ASSERT_TRUE(loadXmlFile(projectPath(), document).loaded());
    for (const char* name : {"compile_project", "proj", "runprofiles"})
        EXPECT_NE(findTarget(document, name), nullptr) << name;
    // The server section belongs to web projects; an application project must not gain one.
    EXPECT_EQ(findTarget(document, "serverprofiles"), nullptr);
}

TEST_F(ProjectFileTest, ReadOnlyProjectSavesOnlyUnderANewName) {
    auto project = makeProject<AdmAppProject>();
    ASSERT_TRUE(project->createNew(projectPath()));
    const std::string original = readFileBytes(projectPath());
    project->setReadOnly(true);
    project->addSourceRoot(bed.folder("demo") + "/more");
    project->setModified(true);
    // Saving a read-only project returns true although nothing is written. A caller cannot take
    // this result as proof that the change is on disk, which is why the bytes are compared next.
    EXPECT_TRUE(project->save(false));
    EXPECT_EQ(readFileBytes(projectPath()), original);

    const std::string copy = bed.folder("copy") + "/demo2.cpj";
    // save(true) asks the prompter for a path, so the answer has to be queued before the call.
    bed.prompter.expectSavePath(copy, "Save demo.cpj as");
    ASSERT_TRUE(project->save(true));
    // After a successful save under a new path the project moves over to it: path and name follow
    // the new file, and the read-only mark is dropped.
    EXPECT_EQ(project->getPath(), copy);
    EXPECT_EQ(project->getName(), "demo2");
    EXPECT_FALSE(project->isReadOnly());
    // The source root lies in the demo folder while the project now lives in copy. Being outside
    // the project's folder, it is written as an absolute path and not with a leading "./".
    EXPECT_NE(readFileBytes(copy).find("path=\"" + bed.folder("demo") + "/more\""), std::string::npos);
    EXPECT_EQ(readFileBytes(projectPath()), original);

    // An empty optional stands for a prompt that yields no path; save then returns false.
    bed.prompter.expectSavePath(std::nullopt);
    EXPECT_FALSE(project->save(true));
}

TEST_F(ProjectFileTest, UnparsableFileIsNeverOverwritten) {
    auto project = makeProject<AdmAppProject>();
    std::filesystem::create_directories(bed.folder("demo"));
    // The last tag is never closed and neither are its parents, so the text cannot be parsed
    // although it begins like a proper project file.
    const std::string broken =
        "<project version=\"010100\" type=\"0\">\n  <target name=\"compile_project\">\n<oops\n";
    // The stream is a temporary, destroyed at the end of this statement. That flushes and closes
    // the file before save reads it.
    std::ofstream(projectPath(), std::ios::binary) << broken;

    bed.prompter.expectMessage("");
    EXPECT_FALSE(project->save(false));
    // The message must contain the word "line", so a bare statement that saving failed is not
    // enough.
    EXPECT_NE(bed.prompter.lastMessage().find("line"), std::string::npos) << bed.prompter.lastMessage();
    EXPECT_EQ(readFileBytes(projectPath()), broken);

    bed.prompter.expectMessage("");
    // createNew is as strict as save here: a file it cannot parse may still be someone's project,
    // so it is neither replaced nor treated as absent.
    EXPECT_FALSE(project->createNew(projectPath()));
    EXPECT_EQ(readFileBytes(projectPath()), broken);
}

// A change the file refused (a run profile added while the file is read-only) is no change saved:
// the project stays modified, so the close and the exit ask about it, and a later save writes it.
TEST_F(ProjectFileTest, ARefusedSaveLeavesTheProjectModified) {
    auto project = makeProject<AdmAppProject>();
    ASSERT_TRUE(project->createNew(projectPath()));
    ASSERT_FALSE(project->isModified());
    // Adding the profile is the only change made; the test does not call setModified itself.
    addProfile<AdmAppRunProfile>(*project, "Run copy");
    std::filesystem::permissions(projectPath(), std::filesystem::perms::owner_read |
                                                    std::filesystem::perms::group_read |
                                                    std::filesystem::perms::others_read);
    const std::string before = readFileBytes(projectPath());
    bed.prompter.expectMessage("");
    EXPECT_FALSE(project->save(false));
    // The message must name the file that could not be written.
    EXPECT_NE(bed.prompter.lastMessage().find(projectPath()), std::string::npos)
        << bed.prompter.lastMessage();
    EXPECT_TRUE(project->isModified());
    EXPECT_EQ(readFileBytes(projectPath()), before);

    // The add option puts the owner's write bit on top of the read bits. The default, replace,
    // would leave the file writable but unreadable, and the save and the check below need to read
    // it.
    std::filesystem::permissions(projectPath(), std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::add);
    EXPECT_TRUE(project->save(false));
    EXPECT_FALSE(project->isModified());
    EXPECT_NE(readFileBytes(projectPath()).find("Run copy"), std::string::npos);
}

// Any well-formed XML at the path stops createNew, even when its root is not a project element.
// The file must keep its content.
TEST_F(ProjectFileTest, CreateNewRefusesAnyReadableXml) {
    std::filesystem::create_directories(bed.folder("demo"));
    std::ofstream(projectPath()) << "<notes>not a project</notes>";
    auto project = makeProject<AdmAppProject>();
    bed.prompter.expectMessage("Project already exists.");
    EXPECT_FALSE(project->createNew(projectPath()));
    EXPECT_EQ(readFileBytes(projectPath()), "<notes>not a project</notes>");
}

TEST_F(ProjectFileTest, FailedSaveReportsTheRealError) {
    auto project = makeProject<AdmAppProject>();
    ASSERT_TRUE(project->createNew(projectPath()));
    // A folder that cannot be made: its parent is a file.
    std::ofstream(bed.folder("plain-file")) << "x";
    project->setModified(true);
    // The chosen folder would have to be made below "plain-file", which is a regular file, so the
    // system refuses with "Not a directory". The user must see that reason and not a guess about
    // read-only mode.
    bed.prompter.expectSavePath(bed.folder("plain-file") + "/sub/demo.cpj");
    bed.prompter.expectMessage("");
    EXPECT_FALSE(project->save(true));
    EXPECT_NE(bed.prompter.lastMessage().find("Not a directory"), std::string::npos)
        << bed.prompter.lastMessage();
    EXPECT_EQ(bed.prompter.lastMessage().find("read only mode"), std::string::npos);
    EXPECT_TRUE(project->isModified());
    // A failed save under a new path must not move the project: it keeps its old path and its
    // modified flag, so a later plain save still goes to the original file.
    EXPECT_EQ(project->getPath(), projectPath());
}

TEST_F(ProjectFileTest, LoadDefaultsAndMarks) {
    std::filesystem::create_directories(bed.folder("demo"));
    std::ofstream(projectPath())
        << "<project version=\"010100\" type=\"0\">"
           "<target name=\"compile_project\"><javac/></target>"
           "<target name=\"proj\"><compiler name=\"nowhere\"/></target>"
           "<target name=\"runprofiles\" default=\"7\"><runprofile name=\"A\"/></target>"
           "</project>";
    auto project = openCurrent(bed, projectPath());
    ASSERT_NE(project, nullptr);
    // No "outputpath": the folder "output", and the project wants saving.
    EXPECT_EQ(project->getOutputPath(), bed.folder("demo") + "/output");
    EXPECT_TRUE(project->isModified());
    // An unknown JDK name gives the default profile.
    EXPECT_EQ(project->getAssignedCompiler(), bed.profiles.defaultCompiler());
    // A "default" outside the list is ignored: "Run" stays active.
    ASSERT_EQ(project->getRunProfiles().size(), 2u);
    EXPECT_EQ(project->getActiveRunProfile()->getName(), "Run");
}

// An empty output path is a value of its own and differs from a missing one. A file without the
// attribute gets the folder "output", as the test above shows, while an empty path must come back
// empty after a round trip and leave the derived folders empty too.
TEST_F(ProjectFileTest, EmptyOutputPathMeansNoClassesFolder) {
    auto project = makeProject<AdmAppProject>();
    project->setOutputPath("");
    EXPECT_EQ(project->getClassesDir(), "");
    EXPECT_EQ(project->getLibDir(), "");
    ASSERT_TRUE(project->createNew(projectPath()));
    auto reopened = openCurrent(bed, projectPath());
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->getOutputPath(), "");
    EXPECT_EQ(reopened->getClassesDir(), "");
}

TEST_F(ProjectFileTest, MissingWebRootIsCreatedOnlyBelowTheProjectFolder) {
    std::filesystem::create_directories(bed.folder("demo"));
    const std::string outside = bed.folder("elsewhere/web");
    // Three cases: "./pages" resolves below the project folder, an absolute path lies outside it,
    // and the empty string leaves the webpages element out of the file, so the default folder
    // "web" is expected.
    for (const std::string& root : {std::string("./pages"), outside, std::string()}) {
        std::ofstream(projectPath(), std::ios::trunc)
            << "<project type=\"2\" version=\"010100\"><target name=\"compile_project\"><javac "
               "outputpath=\"./out\">"
            << (root.empty() ? "" : "<webpages path=\"" + root + "\"/>") << "</javac></target></project>";
        auto project = openCurrent(bed, projectPath());
        ASSERT_NE(project, nullptr);
        // The cast to a reference throws if type "2" did not load as a web project, which ends the
        // test with a failure instead of going on with a null pointer.
        auto& web = dynamic_cast<AdmJspProject&>(*project);
        const std::string expected = root.empty()      ? bed.folder("demo") + "/web"
                                     : root == outside ? outside
                                                       : bed.folder("demo") + "/pages";
        EXPECT_EQ(web.webRootPath(), expected);
        // Loading itself creates the folder, for the named path as well as for the default. The
        // outside path is kept in the model but must not appear on disk.
        EXPECT_EQ(std::filesystem::is_directory(expected), root != outside) << expected;
        // A web project's classes go below its web root, not below the "./out" the file gives as
        // output path.
        EXPECT_EQ(web.getClassesDir(), expected + "/WEB-INF/classes");
        // The built-in profile runs from the web root.
        EXPECT_EQ(dynamic_cast<AdmJspRunProfile&>(*web.getActiveRunProfile()).getRunningPath(),
                  root.empty() ? "" : expected);
    }
}

TEST_F(ProjectFileTest, RenameMovesTheFileButNeverReplacesOne) {
    auto project = makeProject<AdmAppProject>();
    ASSERT_TRUE(project->createNew(projectPath()));
    std::ofstream(bed.folder("demo") + "/taken.cpj") << "keep";

    // A target that exists and a target folder that does not are both refused by return value
    // alone, with no message queued. After both, the project must still have its old name.
    EXPECT_FALSE(project->rename(bed.folder("demo") + "/taken.cpj"));
    EXPECT_EQ(readFileBytes(bed.folder("demo") + "/taken.cpj"), "keep");
    EXPECT_FALSE(project->rename(bed.folder("missing") + "/x.cpj"));
    EXPECT_EQ(project->getName(), "demo");

    // A name with a leading dot is refused with a message, so one is queued here. The table of
    // names at the end lists ".hidden" as invalid too.
    bed.prompter.expectMessage("");
    EXPECT_FALSE(project->rename(bed.folder("demo") + "/.hidden.cpj"));

    ASSERT_TRUE(project->rename(bed.folder("demo") + "/renamed.cpj"));
    EXPECT_EQ(project->getName(), "renamed");
    EXPECT_EQ(project->getFileName(), "renamed.cpj");
    EXPECT_FALSE(std::filesystem::exists(projectPath()));
    EXPECT_TRUE(std::filesystem::exists(bed.folder("demo") + "/renamed.cpj"));
}

TEST_F(ProjectFileTest, ValidationListsWhatWouldStopABuild) {
    // Only "src" and "web" are made. The other folders named in the file, "out" and "gone", stay
    // missing on purpose and should give one line each below.
    std::filesystem::create_directories(bed.folder("demo/src"));
    std::filesystem::create_directories(bed.folder("demo/web"));
    std::ofstream(projectPath())
        << "<project type=\"2\" version=\"010100\">"
           "<target name=\"compile_project\"><javac outputpath=\"./out\">"
           "<src path=\"./src\"/><src path=\"./gone\"/>"
           "<classpath path=\"C:\\lib\\a.jar\"/><webpages path=\"./web\"/>"
           "</javac></target>"
           "<target name=\"proj\"><compiler name=\"jdk6\"/></target>"
           "<target name=\"serverprofiles\"><serverprofile name=\"Tomcat 5\"/></target>"
           "</project>";
    auto project = openCurrent(bed, projectPath());
    ASSERT_NE(project, nullptr);
    // The unknown "jdk6" leads to two lines: one for the name itself, and one for the default
    // profile "jdk17" that takes its place and whose folder holds no JDK. The existing source root
    // and web root give none.
    const std::vector<std::string> expected = {
        "output folder " + bed.folder("demo") + "/out: missing",
        "source root " + bed.folder("demo") + "/gone: missing",
        "class-path entry C:\\lib\\a.jar: a drive-letter path cannot be used here",
        "JDK profile \"jdk6\": unknown",
        "JDK profile \"jdk17\": /opt/jdk17 is no JDK",
        "server profile \"Tomcat 5\": unknown",
    };
    // The whole list is compared, so the order of the findings and the absence of extra ones are
    // part of what is checked.
    EXPECT_EQ(validateProject(*project), expected);
}

TEST(ProjectNamesTest, OnlySafeNamesPass) {
    struct Case {
        const char* name;
        bool valid;
    };
    // One literal is split after \xA4 because a hex escape takes in every hex digit that follows:
    // the "c" of "cond" would otherwise become part of the number. Among the refused names, \xC3
    // announces a second byte that never comes, and \xC0\xAF is the over-long form of a slash,
    // which would otherwise get past the rule against "a/b".
    const Case cases[] = {
        {"demo", true},
        {"My Project 2", true},
        {"a.b_c-d", true},
        {"", false},
        {".hidden", false},
        {" lead", false},
        {"a/b", false},
        {"quo\"te", false},
        {"semi;colon", false},
        {"dollar$", false},
        // Letters beyond ASCII pass; a broken sequence, an over-long one and a control do not.
        {"Applet C\xC3\xB6py", true},
        {"S\xC3\xA4"
         "cond",
         true},
        {"\xE6\x97\xA5\xE6\x9C\xAC", true},
        {"bad\xC3", false},
        {"over\xC0\xAFlong", false},
        {"c1\xC2\x85", false},
    };
    // EXPECT lets the loop go on after a mismatch, so one run reports every wrong row together
    // with its name.
    for (const Case& c : cases)
        EXPECT_EQ(isValidProjectName(c.name), c.valid) << c.name;
}

} // namespace
} // namespace talvor
