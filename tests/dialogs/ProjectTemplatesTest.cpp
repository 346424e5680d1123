// Project templates: the list the wizard shows, what a template puts into a project, and the new
// project's plan, which is checked in full before anything is written.

#include "dialogs/ProjectTemplates.h"
#include "dialogs/NewProjectPlan.h"
#include "support/TemporaryFolder.h"

#include "project/model/ModelPaths.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace talvor {
namespace {

using testsupport::readFileBytes;

// The program's own templates, reached from the fixtures folder that the build passes in as a
// macro. Tests using it depend on that data, not just on code.
const std::string kTemplates = std::string(TALVOR_FIXTURES_DIR) + "/../../data/pTemplates";

// Wraps the given elements in a valid info.cpt, so a test spells out just the part it is about.
std::string templateInfo(const std::string& general, const std::string& rest = "") {
    return "<?xml version=\"1.0\"?>\n<ptemplate>\n" + general + rest + "</ptemplate>\n";
}

// Only a and b have a readable description, and b comes first because folders are listed from last
// to first. The others fail for different reasons: broken XML, no general element, a wrong root
// element, no info.cpt, and a file where a folder is expected.
TEST(ProjectTemplatesTest, TheListShowsReadableTemplatesLastFolderFirst) {
    testsupport::TemporaryFolder folder;
    folder.write("a/info.cpt", templateInfo("<general name=\"Alpha\" icon=\"2\" description=\"first\"/>"));
    folder.write("b/info.cpt", templateInfo("<general name=\"EMPTY project\"/>"));
    folder.write("c/info.cpt", "<ptemplate><general name=\"Broken\"");
    folder.write("d/info.cpt", templateInfo("<sources/>"));
    folder.write("e/info.cpt", "<other><general name=\"Wrong root\"/></other>");
    folder.write("f/readme.txt", "no description");
    folder.write("g", "a file, not a folder");
    const auto templates = ProjectTemplates::scan(folder.path().string());
    ASSERT_EQ(templates.size(), 2u);
    EXPECT_EQ(templates[0].name, "EMPTY project");
    // Template b gives no icon, and 0 is used in its place.
    EXPECT_EQ(templates[0].icon, 0);
    EXPECT_EQ(templates[0].infoPath, folder / "b/info.cpt");
    EXPECT_EQ(templates[1].name, "Alpha");
    EXPECT_EQ(templates[1].icon, 2);
    EXPECT_EQ(templates[1].description, "first");
    EXPECT_EQ(ProjectTemplates::preselected(templates), 0u);
    // A missing templates folder gives an empty list, so the caller has no error to handle here.
    EXPECT_TRUE(ProjectTemplates::scan(folder / "missing").empty());
}

TEST(ProjectTemplatesTest, TheProgramsOwnTemplatesReadInTheirOrder) {
    const auto templates = ProjectTemplates::scan(kTemplates);
    std::vector<std::string> names;
    // The icon numbers in the data have to match the listed order, so adding or reordering a
    // template means adjusting both.
    for (std::size_t i = 0; i < templates.size(); ++i) {
        names.push_back(templates[i].name);
        EXPECT_EQ(templates[i].icon, static_cast<int>(i));
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Empty Project", "Java Application", "Applet Application",
                                               "Web Application"}));
    EXPECT_EQ(ProjectTemplates::preselected(templates), 0u);
    using Kind = ProjectTemplates::Kind;
    // The kind is found by the template's name regardless of case. "Empty Project" counts as an
    // application, and a name that is not known gives Plain.
    EXPECT_EQ(ProjectTemplates::kindOf("empty project"), Kind::Application);
    EXPECT_EQ(ProjectTemplates::kindOf("Java Application"), Kind::Application);
    EXPECT_EQ(ProjectTemplates::kindOf("APPLET APPLICATION"), Kind::Applet);
    EXPECT_EQ(ProjectTemplates::kindOf("Web application"), Kind::Web);
    EXPECT_EQ(ProjectTemplates::kindOf("Library"), Kind::Plain);
}

TEST(ProjectTemplatesTest, ATemplateFillsItsFilesAndRenamesThem) {
    testsupport::TemporaryFolder folder;
    // Covers the three sections at once. Gone.java is listed but never created, and one webpage
    // element has both a folder and a file.
    const std::string path = folder.write(
        "t/info.cpt",
        templateInfo("<general name=\"Web Application\" description=\"Shop &amp; more\"/>",
                     "<sources><source file=\"ProjectName.java\"/><source file=\"Gone.java\"/></sources>"
                     "<classes><class file=\"ProjectName.html\"/></classes>"
                     "<webpages><webpage file=\"index.jsp\"/><webpage folder=\"WEB-INF/lib\" "
                     "file=\"WEB-INF/web.xml\"/>"
                     "<webpage folder=\"images\"/></webpages>"));
    folder.write("t/ProjectName.java", "// [$PROJECTNAME] of [$PROJECTDATE]\r\nclass Main {}\r\n");
    folder.write("t/ProjectName.html", "<applet codebase=\"[$CODEBASE]\">[$PROJECTNAME]</applet>\n");
    folder.write("t/index.jsp", "[$PROJECTNAME]: [$PROJECTDESCRIPTION] [$PROJECTDATE]\n");
    folder.write("t/WEB-INF/web.xml", "<web-app/>\n");
    ProjectTemplates::Output output;
    std::string error;
    // The folders are given in the order sources, output, web, followed by the project's name and
    // date that fill the variables.
    ASSERT_TRUE(ProjectTemplates::apply(path, ProjectTemplates::Kind::Web, {"/p/src", "/p/out", "/p/web"},
                                        {"Shop", "13-12-2026 05:13 PM"}, output, &error))
        << error;
    // Five files are listed and four come back: Gone.java is skipped without making the template
    // fail.
    ASSERT_EQ(output.files.size(), 4u);
    EXPECT_EQ(output.files[0].path, "/p/src/Main.java");
    // The template's CRLF line ends come out as LF, and ProjectName.java has become Main.java.
    EXPECT_EQ(output.files[0].text, "// Shop of 13-12-2026 05:13 PM\nclass Main {}\n");
    // Class files go to the output folder, and here ProjectName is replaced by the project's name,
    // unlike the Java source above.
    EXPECT_EQ(output.files[1].path, "/p/out/Shop.html");
    EXPECT_EQ(output.files[1].text, "<applet codebase=\"./classes\">Shop</applet>\n");
    EXPECT_EQ(output.files[2].path, "/p/web/index.jsp");
    // Each kind of file gets only its own variables.
    EXPECT_EQ(output.files[2].text, "Shop: Shop & more [$PROJECTDATE]\n");
    // The file path counts from the web folder and not from the folder attribute beside it, so
    // web.xml does not end up in WEB-INF/lib. That folder is still listed among those to make.
    EXPECT_EQ(output.files[3].path, "/p/web/WEB-INF/web.xml");
    for (const char* made :
         {"/p/src", "/p/out", "/p/web", "/p/web/WEB-INF", "/p/web/WEB-INF/lib", "/p/web/images"})
        EXPECT_NE(std::find(output.folders.begin(), output.folders.end(), made), output.folders.end())
            << made;

    // Not a web project: no web pages.
    ASSERT_TRUE(ProjectTemplates::apply(path, ProjectTemplates::Kind::Application, {"/p/src", "/p/out", ""},
                                        {"Shop", ""}, output, &error));
    // The same output object is used again, so two files also means that the four from the first
    // call were cleared.
    EXPECT_EQ(output.files.size(), 2u);
}

TEST(ProjectTemplatesTest, APathLeavingTheTemplateRefusesTheWholeTemplate) {
    testsupport::TemporaryFolder folder;
    // Each entry tries another way out: a source after a valid one, an absolute class file, a
    // folder, and a path that goes down before it climbs. "a/../../b.jsp" enters a, leaves it and
    // then ends one level above the template.
    const char* const refused[] = {
        "<sources><source file=\"ok.java\"/><source file=\"../../etc/passwd\"/></sources>",
        "<classes><class file=\"/etc/passwd\"/></classes>",
        "<webpages><webpage folder=\"../outside\"/></webpages>",
        "<webpages><webpage file=\"a/../../b.jsp\"/></webpages>",
    };
    for (const char* rest : refused) {
        const std::string path =
            folder.write("t/info.cpt", templateInfo("<general name=\"Web Application\"/>", rest));
        // Present for the first case, where a good file precedes the bad one; it must not survive
        // in the output either.
        folder.write("t/ok.java", "ok");
        ProjectTemplates::Output output;
        // Left in on purpose: a refusal has to empty the output, not just refrain from adding to
        // it.
        output.folders.push_back("stale");
        std::string error;
        EXPECT_FALSE(ProjectTemplates::apply(path, ProjectTemplates::Kind::Web,
                                             {"/p/src", "/p/out", "/p/web"}, {"P", ""}, output, &error))
            << rest;
        EXPECT_TRUE(output.folders.empty() && output.files.empty()) << rest;
        EXPECT_NE(error.find("outside"), std::string::npos) << rest;
    }
}

class NewProjectPlanTest : public ::testing::Test {
protected:
    // Builds a request that prepare accepts as it stands, given a valid name and template. Tests
    // then change a single field, so a refusal can be put down to that field.
    NewProjectPlan::Request request(const std::string& name, const std::string& templateName,
                                    const std::string& templateFolder) {
        NewProjectPlan::Request made;
        made.name = name;
        made.folder = folder / "Demo";
        // A relative output path is taken from the project's folder, so this one becomes
        // Demo/output.
        made.outputPath = "output";
        made.sourceFolders = {"src"};
        made.templateName = templateName;
        made.templateInfoPath = kTemplates + "/" + templateFolder + "/info.cpt";
        made.date = "13-12-2026 05:13 PM";
        return made;
    }

    // GoogleTest creates a new fixture object for each test, so each one starts with its own
    // temporary folder.
    testsupport::TemporaryFolder folder;
};

TEST_F(NewProjectPlanTest, ARefusedPlanWritesNothing) {
    NewProjectPlan plan;
    std::string error;
    // The model's rule for project names holds before anything is written: no folder, no Main.java.
    struct Named {
        const char* name;
        const char* reason; // empty: taken
    };
    // Blanks around a name are ignored, so a name of blanks alone counts as empty. In "G\xC3" the
    // last byte opens a two-byte UTF-8 sequence that is never completed, so it is no letter and is
    // shown as a byte.
    const Named names[] = {
        {"", "Type the project's name."},
        {"   ", "Type the project's name."},
        // The rule broken is named, with the first character that breaks it.
        {"a/b", "'/' is none of them"},
        {"a\nb", "'\\x0A' is none of them"},
        {"Say \"Hi\" & <b>", "'\"' is none of them"},
        {".hidden", "does not start with '.'"},
        {"caf:e", "only letters, digits, blanks, '.', '_' and '-'; ':' is none"},
        // Letters beyond ASCII are letters; a broken sequence is named by its byte.
        {"caf\xc3\xa9", ""},
        {"\xe4\xb8\xad", ""},
        {"G\xc3", "'\\xC3' is none of them"},
        {" Say Hi-2.x_y ", ""},
    };
    // Checks both sides of the limit: 200 characters pass and 201 are refused, with both numbers
    // in the message.
    const std::string longest(kMaxProjectNameLength, 'a');
    const std::string tooLong = longest + "a";
    EXPECT_EQ(NewProjectPlan::nameProblem(longest), "");
    EXPECT_NE(NewProjectPlan::nameProblem(tooLong).find("at most 200 characters; this one has 201"),
              std::string::npos)
        << NewProjectPlan::nameProblem(tooLong);
    for (const Named& one : names) {
        // For an accepted name the reason is empty and find succeeds at once, so the next check is
        // the one that decides.
        EXPECT_NE(NewProjectPlan::nameProblem(one.name).find(one.reason), std::string::npos) << one.name;
        EXPECT_EQ(NewProjectPlan::nameProblem(one.name).empty(), *one.reason == 0) << one.name;
        if (*one.reason != 0) {
            EXPECT_FALSE(plan.prepare(request(one.name, "Java Application", "3 Application"), &error))
                << one.name;
            // prepare passes on the text of nameProblem unchanged, so a dialog can show the same
            // reason while the user types and when the plan is refused.
            EXPECT_EQ(error, NewProjectPlan::nameProblem(one.name));
        }
    }
    EXPECT_FALSE(std::filesystem::exists(folder / "Demo"));
    // The name is fine here; the refusal has to come from a template whose web page lies above its
    // folder.
    NewProjectPlan::Request leaving = request("Demo", "Web Application", "1 Web");
    const std::string bad =
        folder.write("bad/info.cpt", templateInfo("<general name=\"Web Application\"/>",
                                                  "<webpages><webpage file=\"../x.jsp\"/></webpages>"));
    leaving.templateInfoPath = bad;
    EXPECT_FALSE(plan.prepare(leaving, &error));
    EXPECT_FALSE(std::filesystem::exists(folder / "Demo"));

    // The blanks around " Demo " are dropped first, so the plan meets the existing Demo.cpj and
    // has to leave it alone.
    folder.write("Demo/Demo.cpj", "mine");
    EXPECT_FALSE(plan.prepare(request(" Demo ", "Java Application", "3 Application"), &error));
    EXPECT_EQ(readFileBytes(folder / "Demo/Demo.cpj"), "mine");
    EXPECT_FALSE(std::filesystem::exists(folder / "Demo/src"));
}

// A folder that cannot be made is refused by prepare, before anything is closed or written.
TEST_F(NewProjectPlanTest, AFolderThatCannotBeMadeIsRefusedBeforeWriting) {
    // Sets up two obstacles: a file named like the source folder, and a file where a parent folder
    // is needed.
    folder.write("taken/src", "a file where the sources would go");
    folder.write("file", "a file where the project would go");
    struct Case {
        const char* what;
        std::string projectFolder;
        std::string sources;
        std::string named; // a folder the message names
    };
    const Case cases[] = {
        {"a folder below /proc", "/proc/nope/x", "src", "/proc/nope/x"},
        {"the sources where a file is", folder / "taken", "src", folder / "taken/src"},
        {"the sources below a file", folder / "taken", "src/main", folder / "taken/src/main"},
        {"the project below a file", folder / "file/Demo", "src", folder / "file/Demo"},
    };
    // The request is valid apart from its folders, and a new plan is used for each case so that
    // nothing carries over.
    for (const Case& c : cases) {
        NewProjectPlan plan;
        NewProjectPlan::Request asked = request("Demo", "Java Application", "3 Application");
        asked.folder = c.projectFolder;
        asked.sourceFolders = {c.sources};
        std::string error;
        EXPECT_FALSE(plan.prepare(asked, &error)) << c.what;
        EXPECT_NE(error.find(c.named), std::string::npos) << c.what << ": " << error;
        EXPECT_FALSE(std::filesystem::exists(c.projectFolder + "/Demo.cpj")) << c.what;
    }
    // This output folder could have been made, as its parent exists. Its absence shows that
    // prepare does not create the good folders before it finds the bad one.
    EXPECT_FALSE(std::filesystem::exists(folder / "taken/output"));
}

TEST_F(NewProjectPlanTest, ExistingFilesAreListedAndKeptUnlessReplaced) {
    NewProjectPlan plan;
    std::string error;
    ASSERT_TRUE(plan.prepare(request(" Demo ", "Java Application", "3 Application"), &error)) << error;
    EXPECT_EQ(plan.projectFile(), folder / "Demo/Demo.cpj");
    EXPECT_TRUE(plan.existingFiles().empty());
    // Written after prepare: existingFiles looks at the disk when it is called, so the new file
    // appears without preparing again.
    folder.write("Demo/src/Main.java", "my own main");
    EXPECT_EQ(plan.existingFiles(), std::vector<std::string>{folder / "Demo/src/Main.java"});
    // With false an existing file is kept, and the rest of the plan is still carried out, as the
    // output folder shows.
    ASSERT_TRUE(plan.write(false, &error)) << error;
    EXPECT_EQ(readFileBytes(folder / "Demo/src/Main.java"), "my own main");
    EXPECT_TRUE(std::filesystem::is_directory(folder / "Demo/output"));
    // The same prepared plan can be written a second time; true now replaces the user's Main.java
    // with the template's.
    ASSERT_TRUE(plan.write(true, &error)) << error;
    const std::string main = readFileBytes(folder / "Demo/src/Main.java");
    EXPECT_NE(main.find("System.out.println(\"Demo\");"), std::string::npos) << main;
    // The file on disk has plain LF line ends, like the texts that apply produces.
    EXPECT_EQ(main.find('\r'), std::string::npos);

    // Without a source folder the project gets no template files.
    NewProjectPlan::Request bare = request("Bare", "Java Application", "3 Application");
    bare.sourceFolders.clear();
    // The plan is prepared again for another project, so an empty file list also means that the
    // files of Demo were dropped.
    ASSERT_TRUE(plan.prepare(bare, &error)) << error;
    EXPECT_TRUE(plan.files().empty());
}

} // namespace
} // namespace talvor
