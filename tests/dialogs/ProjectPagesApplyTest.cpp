/*
 * Exercises what happens when the project dialog's values are applied to a project. Most tests
 * build a saved project in a ProjectTestBed, take the values the dialog would show, change a few
 * and hand them to applyProjectPages. They then look at the outcome, the project in memory, the
 * file on disk and the message given to the prompter. The last two tests need no project: they
 * cover the texts of the general page that follow one another and the source list's check for
 * overlapping folders.
 */
#include "dialogs/ProjectPagesApply.h"
#include "classpath/PackageManager.h"
#include "core/PathUtils.h"
#include "core/ResourceStrings.h"
#include "dialogs/ProjectGeneralTexts.h"
#include "dialogs/SourceListEntries.h"
#include "platform/SingleLock.h"
#include "project/ProjectTestBed.h"
#include "project/model/AdmAppProject.h"
#include "project/model/AdmJspProject.h"
#include "project/model/ModelPaths.h"
#include "project/servers/AdmServerTC.h"
#include "project/workspace/AdmWorkspace.h"
#include "resources/StringTable.h"
#include "symbols/SymbolsLockState.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace talvor {

using testsupport::ProjectTestBed;
using testsupport::readFileBytes;

namespace {

// Keeps the project's own order, so comparing the result also checks the order of the roots.
std::vector<std::string> rootPaths(const AdmProject& project) {
    std::vector<std::string> paths;
    for (const auto& root : project.getSourceRoots())
        paths.push_back(root->getPath());
    return paths;
}

std::vector<std::string> entryPaths(const AdmProject& project) {
    std::vector<std::string> paths;
    for (const auto& entry : project.getClasspathEntries())
        paths.push_back(entry->getPath());
    return paths;
}

// The project's values as the dialog shows them when it opens.
ProjectPageValues shownValues(const AdmProject& project) {
    // Tests start from this full set and change single fields, so whatever they leave alone equals
    // what the project already holds.
    ProjectPageValues values;
    values.name = project.getName();
    // The path carries a trailing slash here, and the apply has to treat it like the same path
    // without one.
    values.path = project.getProjectFolder() + "/";
    values.outputPath = project.getOutputPath();
    for (const auto& root : project.getSourceRoots())
        values.sourceLines.push_back(toRelativePath(root->getPath(), project.getProjectFolder()));
    for (const auto& entry : project.getClasspathEntries())
        values.classpathLines.push_back(toRelativePath(entry->getPath(), project.getProjectFolder()));
    values.jdk = project.getAssignedCompiler();
    return values;
}

// An application project "demo" with roots src and gen, an archive entry, saved in the bed's folder.
std::unique_ptr<AdmAppProject> savedProject(ProjectTestBed& bed) {
    auto project = std::make_unique<AdmAppProject>(bed.services);
    const std::string folder = bed.folder("demo");
    // The two source folders exist on disk, but lib/a.jar below is just a path in the project; no
    // such file is created.
    std::filesystem::create_directories(folder + "/src");
    std::filesystem::create_directories(folder + "/gen");
    // ASSERT_TRUE returns without a value and so does not compile in a function that returns one.
    // EXPECT_TRUE records the failure and lets the setup go on.
    EXPECT_TRUE(project->createNew(folder + "/demo.cpj"));
    project->setFullPath(folder + "/demo.cpj");
    project->addSourceRoot(folder + "/src");
    project->addSourceRoot(folder + "/gen");
    project->addClasspathEntry(folder + "/lib/a.jar");
    project->setOutputPath(folder + "/out");
    // Saved last, so that the file on disk holds the roots, the entry and the output path before a
    // test changes anything.
    EXPECT_TRUE(project->save(false));
    return project;
}

} // namespace

// Both lists are taken as the complete new state: a line's position gives the position of its root
// or entry, and whatever has no line is dropped. An empty class path list therefore removes the
// archive that savedProject added.
TEST(ProjectPagesApplyTest, SourceRootsAndClassPathFollowTheLists) {
    struct Case {
        const char* name;
        std::vector<std::string> sourceLines; // "@" stands for the project folder
        std::vector<std::string> roots;
        std::vector<std::string> classpathLines;
        std::vector<std::string> entries;
    };
    const Case cases[] = {
        {"relative and absolute lines keep their roots",
         {"./src", "@/gen"},
         {"@/src", "@/gen"},
         {"./lib/a.jar"},
         {"@/lib/a.jar"}},
        {"a reordered list reorders the roots", {"./gen", "./src"}, {"@/gen", "@/src"}, {}, {}},
        {"a new folder becomes a root at its line",
         {"./src", "./new", "./gen"},
         {"@/src", "@/new", "@/gen"},
         {"./lib/b.jar", "./lib/a.jar"},
         {"@/lib/b.jar", "@/lib/a.jar"}},
        {"lines left out remove roots, trailing separators count for nothing",
         {"./gen/"},
         {"@/gen"},
         {"/opt/x.jar"},
         {"/opt/x.jar"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh bed and project for each case, so that no case starts with the roots the
        // previous one left behind.
        ProjectTestBed bed;
        auto project = savedProject(bed);
        const std::string folder = project->getProjectFolder();
        // Takes the list by value because the case table is const; the "@" marks are replaced in
        // the copy.
        const auto at = [&folder](std::vector<std::string> paths) {
            for (std::string& path : paths)
                path = replaceEvery(path, "@", folder);
            return paths;
        };
        ProjectPageValues values = shownValues(*project);
        values.sourceLines = at(c.sourceLines);
        values.classpathLines = at(c.classpathLines);
        // Counts the calls of the refresh callback, which has to run exactly once for a successful
        // apply, however many roots and entries changed.
        int refreshed = 0;
        const ProjectApplyOutcome outcome =
            applyProjectPages(*project, values, [&refreshed](AdmProject&) { ++refreshed; });
        EXPECT_EQ(outcome.result, ProjectApplyResult::Applied);
        EXPECT_EQ(refreshed, 1);
        // In the last case "./gen/" has to come out as the folder's gen without the trailing
        // slash, and src has to be gone since it has no line.
        EXPECT_EQ(rootPaths(*project), at(c.roots));
        EXPECT_EQ(entryPaths(*project), at(c.entries));

        // The file holds what the project holds.
        AdmAppProject reread(bed.services);
        // A second project object reads the same file, so these checks cannot be met by what the
        // first one still has in memory.
        reread.setFullPath(project->getPath());
        ASSERT_TRUE(reread.load());
        EXPECT_EQ(rootPaths(reread), at(c.roots));
        EXPECT_EQ(entryPaths(reread), at(c.entries));
    }
}

// A root that leaves the project takes its packages out of the project's index, unless another
// root holds them too; its files' classes go with it.
TEST(ProjectPagesApplyTest, ARemovedRootTakesItsPackagesAlong) {
    ProjectTestBed bed;
    auto project = savedProject(bed);
    // Package demo has a class in both roots, while aa.bb lives in gen alone. Removing gen
    // therefore has to keep the first and drop the second.
    bed.folderRoot.write("demo/src/demo/A.java", "package demo;\npublic class A {}\n");
    bed.folderRoot.write("demo/gen/aa/bb/B.java", "package aa.bb;\npublic class B {}\n");
    bed.folderRoot.write("demo/gen/demo/C.java", "package demo;\npublic class C {}\n");
    // The Java files were written after the project was set up, so the roots are read here to
    // bring their packages into the index.
    for (const auto& root : project->getSourceRoots())
        root->loadFromDisk();
    const auto known = [&project](const char* name) {
        // The lookup runs under the symbols' write mutex. The lock object lives inside the lambda,
        // so it is gone again before applyProjectPages runs.
        platform::SingleLock writing(SymbolsLockState::global().writeMutex, true);
        // Reduced to a bool while the lock object still exists, so nothing found in the index is
        // used after it.
        return static_cast<bool>(project->getPackageManager().findPackage(String(std::string(name))));
    };
    // Without this check the test would also pass if the packages had never been indexed. "aa" has
    // no file of its own and is known as the parent of aa.bb.
    for (const char* name : {"demo", "aa", "aa.bb"})
        ASSERT_TRUE(known(name)) << name;
    ProjectPageValues values = shownValues(*project);
    // Leaving out the line for gen is what removes that root.
    values.sourceLines = {"./src"};
    ASSERT_EQ(applyProjectPages(*project, values).result, ProjectApplyResult::Applied);
    EXPECT_FALSE(known("aa"));
    EXPECT_FALSE(known("aa.bb"));
    EXPECT_TRUE(known("demo")) << "src holds it still";
}

TEST(ProjectPagesApplyTest, AnEmptyOutputBecomesTheOutputFolderOfThePath) {
    struct Case {
        const char* path; // "@" the project folder
        const char* output;
    };
    // With or without the trailing slash the project folder gives the same output folder. Another
    // path moves the output along: "@/elsewhere" gives "@/elsewhere/output".
    const Case cases[] = {{"@/", "@/output"}, {"@", "@/output"}, {"@/elsewhere", "@/elsewhere/output"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        ProjectTestBed bed;
        auto project = savedProject(bed);
        const std::string folder = project->getProjectFolder();
        ProjectPageValues values = shownValues(*project);
        values.path = replaceEvery(c.path, "@", folder);
        // Clearing the text is what asks for the derived folder; shownValues had filled in the
        // project's own out folder.
        values.outputPath.clear();
        const ProjectApplyOutcome outcome = applyProjectPages(*project, values);
        ASSERT_EQ(outcome.result, ProjectApplyResult::Applied);
        const std::string expected = replaceEvery(c.output, "@", folder);
        // The derived path comes back in the outcome as well as in the project, and the folder
        // exists on disk afterwards.
        EXPECT_EQ(outcome.outputPath, expected);
        EXPECT_EQ(project->getOutputPath(), expected);
        EXPECT_TRUE(std::filesystem::is_directory(expected));
        // The name and the file stay.
        EXPECT_EQ(project->getName(), "demo");
        // The changed path moves the output but not the project file, which stays in its first
        // folder even in the "elsewhere" case.
        EXPECT_EQ(project->getPath(), folder + "/demo.cpj");
    }
}

// A file that no longer reads as XML is kept as it is; the tree still shows what the model now holds,
// the new output folder too.
TEST(ProjectPagesApplyTest, ASaveTheFileRefusesStillRefreshesTheTree) {
    ProjectTestBed bed;
    auto project = savedProject(bed);
    const std::string folder = project->getProjectFolder();
    // Damages the file after savedProject has written it, so the project in memory is sound and
    // the trouble starts with the save.
    bed.folderRoot.write("demo/demo.cpj", "not XML <<<");
    ProjectPageValues values = shownValues(*project);
    values.outputPath = folder + "/classes-out";
    int refreshed = 0;
    std::string outputWhenRefreshed;
    // Set up before the call, because the message appears while applyProjectPages is still
    // running.
    bed.prompter.expectMessage("");
    const ProjectApplyOutcome outcome = applyProjectPages(*project, values, [&](AdmProject& applied) {
        ++refreshed;
        // Read inside the callback: checking the project afterwards would not show whether the new
        // output was already in place when the tree was refreshed.
        outputWhenRefreshed = applied.getOutputPath();
    });
    EXPECT_EQ(outcome.result, ProjectApplyResult::SaveFailed);
    EXPECT_NE(bed.prompter.lastMessage(), "");
    EXPECT_EQ(refreshed, 1);
    EXPECT_EQ(outputWhenRefreshed, folder + "/classes-out");
    // The bytes are compared, so a save that replaced the unreadable file with a good one would
    // fail here.
    EXPECT_EQ(readFileBytes(project->getPath()), "not XML <<<");
}

// Each case breaks one condition and names the message and the page the dialog should turn to.
// Since the other values also differ from the project, an apply that wrote some of them before
// refusing would show up in the checks at the end.
TEST(ProjectPagesApplyTest, ARefusalChangesNothingAndSavesNothing) {
    struct Case {
        const char* name;
        bool readOnly;
        bool web;
        bool external;
        bool server;
        bool longPath;
        unsigned message;
        ProjectPage page;
        // Made worse before the apply; what the message must name.
        std::function<void(ProjectPageValues&, const std::string& projectFile)> spoil = {};
        // A case that leaves this out gets an empty string, which find locates at position 0, so
        // the check on the message then passes by itself.
        std::string named = {};
    };
    const Case cases[] = {
        {"read-only project", true, false, false, false, false, resources::IDS_THE_PROJECT_IS_OPENED_IN,
         ProjectPage::General},
        {"web project on a server profile without one", false, true, false, false, false,
         resources::IDS_PLEASE_SET_SERVER_PROFILES, ProjectPage::WebServer},
        {"a path no folder can have", false, false, false, false, true,
         resources::IDS_ERROR_INVALID_PROJECT_PATH, ProjectPage::General},
        // The superuser too: the safe write refuses a file without write permission.
        {"a project file without write permission", false, false, false, false, false,
         resources::IDS_SAVE_FAILED, ProjectPage::General,
         [](ProjectPageValues&, const std::string& file) {
             // Owner read is the one permission left, so the file can still be read for the
             // comparison at the end but not written.
             std::filesystem::permissions(file, std::filesystem::perms::owner_read);
         },
         "read-only"},
        {"a source folder inside another", false, false, false, false, false,
         resources::IDS_ERROR_CANNOT_ADD_THE_FOLDER_33458, ProjectPage::Source,
         [](ProjectPageValues& values, const std::string&) {
             // Neither folder is a root of the project; they clash with each other, and the
             // message has to name both.
             values.sourceLines = {"./other", "./other/gen"};
         },
         "./other, ./other/gen"},
        {"the same folder twice, once relative", false, false, false, false, false,
         resources::IDS_ERROR_CANNOT_ADD_THE_FOLDER_33458, ProjectPage::Source,
         [](ProjectPageValues& values, const std::string& file) {
             // The second line is the absolute form of "./other" with a trailing slash, so
             // comparing the two texts as they stand would miss that they are one folder.
             values.sourceLines = {"./other", getDirectoryPart(file) + "other/"};
         },
         "./other"},
        {"an output folder where none can be made", false, false, false, false, false,
         resources::IDS_CANNOT_CREATE_DIRECTORY, ProjectPage::General,
         [](ProjectPageValues& values, const std::string&) { values.outputPath = "/proc/nope/out"; },
         "/proc/nope/out: /proc: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProjectTestBed bed;
        const std::string folder = bed.folder("demo");
        std::filesystem::create_directories(folder + "/src");
        std::unique_ptr<AdmProject> project;
        // The project's class decides whether the server rules apply; the web case sets no server
        // in its values and is refused for that.
        if (c.web)
            project = std::make_unique<AdmJspProject>(bed.services);
        else
            project = std::make_unique<AdmAppProject>(bed.services);
        ASSERT_TRUE(project->createNew(folder + "/demo.cpj"));
        project->setFullPath(folder + "/demo.cpj");
        project->addSourceRoot(folder + "/src");
        project->setOutputPath(folder + "/out");
        ASSERT_TRUE(project->save(false));
        // Set after the save, so that the read-only case starts with the same kind of saved file
        // as the others.
        project->setReadOnly(c.readOnly);
        // Taken before spoil runs, as one case then withdraws the file's write permission.
        const std::string before = readFileBytes(project->getPath());

        ProjectPageValues values = shownValues(*project);
        // These values would replace the root src, derive a new output folder and, for a web
        // project, set a web folder. The checks below look for traces of all three.
        values.sourceLines = {"./other"};
        values.outputPath.clear();
        values.webPath = folder + "/site";
        values.externalServer = c.external;
        values.jdk = bed.profiles.defaultCompiler();
        // One path component of 300 characters is longer than the 255 bytes that common Linux file
        // systems allow for a name, so the folder cannot be created.
        if (c.longPath)
            values.path = "/" + std::string(300, 'x') + "/p";
        // Comes after the common values so that a case can override them, as the /proc case does
        // with the cleared output path.
        if (c.spoil)
            c.spoil(values, project->getPath());
        bed.prompter.expectMessage("");
        const ProjectApplyOutcome outcome = applyProjectPages(*project, values);
        EXPECT_EQ(outcome.result, ProjectApplyResult::Refused);
        EXPECT_EQ(outcome.page, c.page);
        const std::string shown = bed.prompter.lastMessage();
        // The resource may hold a placeholder that the shown message has filled in, so the
        // comparison stops at the first '%'. If there is none, find returns npos and substr keeps
        // the whole text.
        const std::string opening = loadResourceString(c.message);
        EXPECT_TRUE(shown.starts_with(opening.substr(0, opening.find('%')))) << shown;
        EXPECT_NE(shown.find(c.named), std::string::npos) << shown;
        // A folder that is there is not called missing.
        EXPECT_EQ(shown.find("/proc: No such file or directory"), std::string::npos) << shown;
        EXPECT_EQ(rootPaths(*project), std::vector<std::string>{folder + "/src"});
        EXPECT_EQ(project->getOutputPath(), folder + "/out");
        // This is the folder the cleared output path would have led to, so its absence shows that
        // the refusal came before any folder was made.
        EXPECT_FALSE(std::filesystem::exists(folder + "/output"));
        EXPECT_FALSE(std::filesystem::exists(folder + "/site"));
        EXPECT_EQ(readFileBytes(project->getPath()), before);
    }
}

TEST(ProjectPagesApplyTest, WebProjectTakesItsServerChoiceAndWebFolder) {
    ProjectTestBed bed;
    // The bed's profiles take ownership and hand back a reference, whose address is later compared
    // with the project's server. The project is declared after the bed and so is destroyed before
    // it.
    AdmServer& tomcat = bed.profiles.addServer(std::make_unique<AdmServerTC>());
    tomcat.setName("tc");
    const std::string folder = bed.folder("site");
    AdmJspProject project(bed.services);
    ASSERT_TRUE(project.createNew(folder + "/site.cpj"));
    project.setFullPath(folder + "/site.cpj");

    // External server: an empty JDK choice still saves, with the address.
    ProjectPageValues values = shownValues(project);
    // A relative web folder is taken from the project's folder and created, so "./pages" becomes
    // the site folder's pages.
    values.webPath = "./pages";
    values.externalServer = true;
    values.externalServerPath = "http://intranet:8080";
    values.jdk = nullptr;
    ASSERT_EQ(applyProjectPages(project, values).result, ProjectApplyResult::Applied);
    EXPECT_TRUE(project.isExternalServer());
    EXPECT_EQ(project.getServerHomePath(), "http://intranet:8080");
    EXPECT_EQ(project.webRootPath(), folder + "/pages");
    EXPECT_TRUE(std::filesystem::is_directory(folder + "/pages"));

    // A server profile of the registry.
    values.externalServer = false;
    values.jdk = bed.profiles.defaultCompiler();
    values.server = &tomcat;
    ASSERT_EQ(applyProjectPages(project, values).result, ProjectApplyResult::Applied);
    EXPECT_FALSE(project.isExternalServer());
    EXPECT_EQ(project.getServerProfile(), &tomcat);
    EXPECT_EQ(project.getAssignedCompiler(), bed.profiles.defaultCompiler());
}

// The choice is stored in the project either way. Activating the JDK affects the running program,
// so it has to happen for the active project alone.
TEST(ProjectPagesApplyTest, ADifferentJdkIsActivatedOnlyForTheActiveProject) {
    for (const bool active : {true, false}) {
        SCOPED_TRACE(active ? "active" : "inactive");
        ProjectTestBed bed;
        auto other = std::make_unique<AdmCompiler>();
        other->setName("jdk21");
        other->setHomePath("/opt/jdk21");
        AdmCompiler& chosen = bed.profiles.addCompiler(std::move(other));
        std::vector<AdmCompiler*> activated;
        // Installed before the workspace is created, so the list also catches activations that
        // come from adding the projects.
        bed.services.activateProfiles = [&activated](AdmCompiler* jdk, AdmServer*) {
            activated.push_back(jdk);
        };
        AdmWorkspace workspace(bed.services);
        std::unique_ptr<AdmProject> owned = savedProject(bed);
        // A plain reference is kept because owned is handed to addProject as an lvalue, and the
        // test must reach the project whichever side holds it afterwards.
        AdmProject& project = *owned;
        std::unique_ptr<AdmProject> bystander = std::make_unique<AdmAppProject>(bed.services);
        bystander->setFullPath(bed.folder("b/b.cpj"));
        ASSERT_TRUE(workspace.addProject(owned, active));
        // In the inactive run a second project is added as the active one, so that the project
        // under test is not active merely for being the only one.
        if (!active) {
            ASSERT_TRUE(workspace.addProject(bystander, true));
        }
        // Drops whatever adding the projects activated; what is left at the end comes from the
        // apply.
        activated.clear();

        ProjectPageValues values = shownValues(project);
        values.jdk = &chosen;
        ASSERT_EQ(applyProjectPages(project, values).result, ProjectApplyResult::Applied);
        EXPECT_EQ(project.getAssignedCompiler(), &chosen);
        // The whole list is compared, so a second activation of the same JDK would fail as well.
        EXPECT_EQ(activated, active ? std::vector<AdmCompiler*>{&chosen} : std::vector<AdmCompiler*>{});
    }
}

// For a new project the path follows the name, and the output and web folders follow the path,
// until the user types into one of them. The return values tell whether other texts moved and need
// to be shown again.
TEST(ProjectPagesApplyTest, GeneralTextsFollowUntilTyped) {
    // The flag false means a new project. Without a name yet, the path is the projects folder
    // itself.
    ProjectGeneralTexts texts("/home/u/TALVOR Pro", false);
    EXPECT_EQ(texts.path(), "/home/u/TALVOR Pro/projects");
    EXPECT_EQ(texts.output(), "/home/u/TALVOR Pro/projects/output");
    EXPECT_TRUE(texts.nameChanged("Shop"));
    EXPECT_EQ(texts.path(), "/home/u/TALVOR Pro/projects/Shop");
    EXPECT_EQ(texts.web(), "/home/u/TALVOR Pro/projects/Shop/web");
    texts.webChanged("/srv/www");
    // True because the output still follows, even though the web folder was typed a step earlier.
    EXPECT_TRUE(texts.pathChanged("/work/shop"));
    EXPECT_EQ(texts.output(), "/work/shop/output");
    EXPECT_EQ(texts.web(), "/srv/www");       // typed: it no longer follows
    EXPECT_FALSE(texts.nameChanged("Store")); // the path was typed
    EXPECT_EQ(texts.path(), "/work/shop");
    texts.outputChanged("/tmp/o");
    // By now both the output and the web folder were typed, so a new path has nothing left to
    // move.
    EXPECT_FALSE(texts.pathChanged("/work/x"));
    EXPECT_EQ(texts.output(), "/tmp/o");

    // An existing project: the folders below its path move with it, keeping their place there; one
    // elsewhere stays.
    struct Shown {
        const char* output;
        const char* web;
        const char* outputAfter;
        const char* webAfter;
    };
    const Shown projects[] = {
        {"/w/p/out", "", "/x/q/out", ""},
        {"/w/p/build/classes", "/w/p/site", "/x/q/build/classes", "/x/q/site"},
        {"/elsewhere/out", "/w/p/web", "/elsewhere/out", "/x/q/web"},
        {"/w/p", "/w/pages", "/w/p", "/w/pages"}, // the path itself, a sibling that starts alike
    };
    for (const Shown& c : projects) {
        ProjectGeneralTexts shown("/d", true);
        shown.setAll("p", "/w/p/", c.output, c.web);
        // With an existing project a new name leaves the path alone, so nothing moves, and
        // setAll's path keeps its trailing slash.
        EXPECT_FALSE(shown.nameChanged("q"));
        EXPECT_EQ(shown.path(), "/w/p/");
        // A user may empty the field before typing the new path. The folders must remember their
        // place through that: "/w/p/build/classes" keeps "build/classes" and ends as
        // "/x/q/build/classes".
        shown.pathChanged("");
        shown.pathChanged("/x/q");
        EXPECT_EQ(shown.output(), c.outputAfter) << c.output;
        EXPECT_EQ(shown.web(), c.webAfter) << c.web;
    }
}

// Two folders intersect when they are equal or when one lies inside the other, in either
// direction.
TEST(ProjectPagesApplyTest, SourceListAddRefusesIntersectingFolders) {
    struct Case {
        const char* chosen;
        bool intersects;
    };
    // Against "/w/a" the folder "/w/ab" is free because names are compared whole, and "/w/A" is
    // free because case counts.
    const Case cases[] = {{"/w/a", true}, {"/w/a/", true},  {"/w/a/b", true}, {"/w", true},
                          {"/", true},    {"/w/ab", false}, {"/w/A", false},  {"/x/a", false}};
    // The folder that matters is the second in the list, so a check that stopped after the first
    // entry would fail.
    for (const Case& c : cases)
        EXPECT_EQ(SourceListEntries::intersects(c.chosen, {"/v/z", "/w/a"}), c.intersects) << c.chosen;
    // The properties' list shows a project's roots relative to its folder.
    const Case relative[] = {{"/w/p/src", true},   {"/w/p/src/org", true}, {"/w/p/lib/x", true},
                             {"/w/p", true},       {"/w/p/srcx", false},   {"/w/q/src", false},
                             {"/w/p/./src/", true}};
    // The third argument is the folder the relative lines start from: "./src" means /w/p/src and
    // "lib" means /w/p/lib. The chosen folder is tidied too, so "/w/p/./src/" still meets "./src".
    for (const Case& c : relative)
        EXPECT_EQ(SourceListEntries::intersects(c.chosen, {"./src", "lib"}, "/w/p"), c.intersects)
            << c.chosen;

    SourceListEntries entries;
    EXPECT_EQ(entries.items(), std::vector<std::string>{"default"});
    // Pushes the placeholder from index 0 to 1. The default text must still land on the
    // placeholder and not on whatever is first.
    entries.items().insert(entries.items().begin(), "/w/first");
    entries.setDefaultSourceText("/w/Shop/src");
    EXPECT_EQ(entries.items(), (std::vector<std::string>{"/w/first", "/w/Shop/src"}));
    EXPECT_EQ(entries.placeholderIndex(), std::optional<std::size_t>(1));
    entries.removePlaceholder();
    EXPECT_EQ(entries.items(), std::vector<std::string>{"/w/first"});
    // Once removed, the placeholder does not come back. The new text is remembered but the list
    // stays as it is.
    entries.setDefaultSourceText("/w/other");
    EXPECT_EQ(entries.items(), std::vector<std::string>{"/w/first"});
    EXPECT_EQ(entries.defaultSourceText(), "/w/other");
}

} // namespace talvor
