/*
 * Checks the rules behind the project tree's commands without opening a window: the menu a
 * selection gets, the state and text of commands, names for new items, and what compile, delete
 * and exclude plans hold and do. Except for the table of class names, each test builds its own
 * PanesTestBed, whose files lie on disk while its tree stays in memory. Roots are listed before
 * children are looked up in them, and expected questions are registered before the call that asks
 * them. Deleting and excluding go in two steps: a plan function turns the selection into steps,
 * then remove, exclude or excludeClasspath carries them out and counts what was done.
 */
#include "PanesTestBed.h"

#include "core/ResourceStrings.h"
#include "panes/ProjectCommandRules.h"
#include "panes/ProjectItemWalks.h"
#include "panes/ProjectMenuBuilder.h"
#include "panes/ProjectTreeRules.h"
#include "project/files/ProjectFileOpen.h"
#include "project/model/AdmFile.h"
#include "project/model/AdmFolder.h"
#include "project/model/AdmOutput.h"
#include "project/model/AdmSource.h"
#include "support/ScopedEnvironment.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace talvor {

using testsupport::PanesTestBed;

namespace {

namespace fs = std::filesystem;

// The menu as its labels, "-" for a separator.
std::string labels(const std::vector<ProjectMenuBuilder::MenuEntry>& menu) {
    std::string text;
    // The bar is left out while the text is still empty, so Copy, a separator and Delete give
    // "Copy|-|Delete". A menu without entries gives "", which the rows for unsupported selections
    // expect.
    for (const auto& entry : menu)
        text += (text.empty() ? "" : "|") +
                (entry.command == 0 ? std::string("-") : loadResourceString(entry.label));
    return text;
}

// A path that is not found is reported with its name, but the test goes on and null is returned.
// EXPECT is used because ASSERT only works in functions returning void, so a caller that needs the
// item to exist asserts it itself.
AdmCustomFile* child(AdmFolder& folder, const std::string& path) {
    AdmCustomFile* found = folder.findChild(path);
    EXPECT_NE(found, nullptr) << path;
    return found;
}

// A file that cannot be opened reads as an empty string, so the caller's check on the text fails
// rather than this helper.
std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

TEST(ProjectCommandsTest, MenusByKindOfSelection) {
    PanesTestBed bed;
    // The extra files are written before the roots are listed, so that the lookups by path further
    // down find items for them.
    bed.folderRoot.write("ws/alpha/src/B.java", "class B {}");
    bed.folderRoot.write("ws/alpha/src/page.html", "<p/>");
    bed.folderRoot.write("ws/alpha/src/build.xml", "<project/>");
    bed.folderRoot.write("ws/beta/out/classes/com/acme/Demo.class", "");
    bed.beta->setOutputPath(bed.folder("ws/beta/out"));
    bed.alpha->listRootFolders(); // the root "missing" cannot be listed
    // Neither of these projects has an unlistable root, so their result is asserted while alpha's
    // above is ignored.
    ASSERT_TRUE(bed.beta->listRootFolders());
    ASSERT_TRUE(bed.gamma->listRootFolders());
    bed.builder.refreshTree(bed.workspace.get()); // finds delta's file broken
    AdmSource& src = *bed.alpha->getSourceRoots()[0];
    // This item has the same disk path as notes.txt below src, but it belongs to the workspace's
    // loose files. The two get different menus: the tree's file can be renamed, the external one
    // can be excluded.
    AdmFile& external = bed.workspace->getLooseFiles().addFile(bed.folder("ws/alpha/src/notes.txt"));
    // Lookups take full paths, not bare names. The cast gives null for an item that is not a
    // folder, hence the assertion before the next level is read from it.
    auto* classes = dynamic_cast<AdmFolder*>(child(bed.beta->getOutput(), bed.folder("ws/beta/out/classes")));
    ASSERT_NE(classes, nullptr);
    auto* com = dynamic_cast<AdmFolder*>(child(*classes, bed.folder("ws/beta/out/classes/com")));
    auto* acme = dynamic_cast<AdmFolder*>(child(*com, bed.folder("ws/beta/out/classes/com/acme")));
    AdmBase* demoClass = child(*acme, bed.folder("ws/beta/out/classes/com/acme/Demo.class"));
    auto& web = dynamic_cast<AdmJspProject&>(*bed.gamma).getWebRoot();
    AdmBase* a = child(src, bed.folder("ws/alpha/src/A.java"));
    AdmBase* b = child(src, bed.folder("ws/alpha/src/B.java"));

    // The group for a single file that can be renamed. Rows with several files or an external one
    // spell out their shorter group, because Rename is missing there.
    const std::string editing = "Copy|Cut|Delete|Rename";
    struct Case {
        const char* what;
        std::vector<AdmBase*> selected;
        std::string menu;
    };
    // Each row states the whole menu in order, separators included, so an entry added, moved or
    // dropped in buildMenu has to be changed here for each kind of selection that shows it.
    const std::vector<Case> cases = {
        {"workspace",
         {bed.workspace.get()},
         "Add New Project|Add Existing Project|-|Save|Save As|-|Refresh|Close"},
        {"project",
         {bed.alpha},
         "Create New Class|Create New Interface|Create New Package|-|Build Project|Run|Generate Ant Script|-|"
         "Set as Active|-|Save|Save As|Remove from Workspace|-|Switch to Package View|-|Properties"},
        {"project whose file did not open", {bed.delta}, "Remove from Workspace"},
        {"source root",
         {&src},
         "Compile|-|Create New Folder|Create New File|Create New Class|Create New Interface|-|Import Folder|"
         "Import Files|-|Paste|Delete|Exclude|-|Switch to Package View"},
        {"output folder",
         {&bed.alpha->getOutput()},
         "Create New Folder|Create New File|-|Import Folder|Import Files|-|Paste"},
        {"web folder", {&web}, "Create New Folder|Create New File|-|Import Folder|Import Files|-|Paste"},
        {"folder of a source tree",
         {child(src, bed.folder("ws/alpha/src/com"))},
         "Create New Folder|Create New File|Create New Interface|-|Import Folder|Import "
         "Files|-|Copy|Cut|Paste|"
         "Delete|Rename|-|Switch to Package View"},
        {"folder elsewhere",
         {classes},
         "Create New Folder|Create New File|-|Import Folder|Import Files|-|Copy|Cut|Paste|Delete|Rename"},
        {"class-path entry", {bed.alpha->getClasspathEntries()[0].get()}, "Exclude"},
        {"external files", {&bed.workspace->getLooseFiles()}, "Hide External Files"},
        {"one .java file", {a}, "Compile|-|" + editing + "|-|Switch to Outline View"},
        {"two .java files", {a, b}, "Compile|-|Copy|Cut|Delete"},
        {"two .java files and an external one", {a, b, &external}, "Copy|Cut|Delete"},
        {"an external file", {&external}, "Copy|Cut|Delete|-|Exclude"},
        {".jsp in the web folder",
         {child(web, bed.folder("ws/gamma/web/index.jsp"))},
         "View as dynamic page|View as static page|-|" + editing + "|-|Switch to Outline View"},
        {".html",
         {child(src, bed.folder("ws/alpha/src/page.html"))},
         "View as static page|-|" + editing + "|-|Switch to Outline View"},
        {".class in an applet's output", {demoClass}, "Generate HTML file|-|" + editing},
        {"build.xml",
         {child(src, bed.folder("ws/alpha/src/build.xml"))},
         "Run Default Target|-|" + editing + "|-|Switch to Outline View"},
        {"other file", {child(src, bed.folder("ws/alpha/src/notes.txt"))}, editing},
        {"a project with a file", {bed.alpha, a}, ""},
        {"nothing", {}, ""},
    };
    // buildMenu sees only the facts that ProjectSelectionFacts::of draws from the selection, which
    // is why bare item pointers are enough here and no tree selection is made.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(labels(ProjectMenuBuilder::buildMenu(ProjectSelectionFacts::of(c.selected))), c.menu);
    }
    // A class file outside an applet project's output folder gets no page.
    bed.folderRoot.write("ws/alpha/out/classes/X.class", "");
    // The output folder was already listed before X.class was written. Its children are dropped so
    // that the next listing takes the folder's present content.
    bed.alpha->getOutput().clearChildren();
    bed.alpha->listRootFolders(); // the root "missing" cannot be listed
    auto* alphaClasses =
        dynamic_cast<AdmFolder*>(child(bed.alpha->getOutput(), bed.folder("ws/alpha/out/classes")));
    ASSERT_NE(alphaClasses, nullptr);
    // Compare the Demo.class row above: same extension, but this project is an application, so
    // "Generate HTML file" and its separator are gone and only the editing group is left.
    EXPECT_EQ(labels(ProjectMenuBuilder::buildMenu(ProjectSelectionFacts::of(
                  {child(*alphaClasses, bed.folder("ws/alpha/out/classes/X.class"))}))),
              editing);
}

TEST(ProjectCommandsTest, UpdateRules) {
    PanesTestBed bed;
    bed.alpha->listRootFolders(); // the root "missing" cannot be listed
    bed.builder.refreshTree(bed.workspace.get());
    UiState ui;
    ProjectCommandContext context;
    // The context keeps a pointer to ui, so assigning a fresh UiState to ui later on resets what
    // the rules see without setting this pointer again.
    context.ui = &ui;
    context.workspace = bed.workspace.get();
    // The context is captured by reference, so each call judges it as it stands at that moment,
    // after whatever a row has arranged.
    const auto state = [&context](unsigned command) { return ProjectCommandRules::state(command, context); };

    // The workspace: Save names its file; saved and unchanged it is off, Refresh needs a file.
    context.selected = {bed.workspace.get()};
    // Only the file name goes into the text, not the folder: the full path ends in ws/Demo.cws and
    // the entry reads "Save Demo.cws".
    EXPECT_EQ(state(kCmdSaveWorkspace).text, "Save Demo.cws");
    EXPECT_EQ(state(kCmdSaveWorkspaceAs).text, "Save Demo.cws as");
    EXPECT_TRUE(state(kCmdSaveWorkspace).enabled); // never saved yet
    EXPECT_TRUE(state(kCmdRefreshWorkspace).enabled);
    AdmWorkspace untitled(bed.services);
    // The selection still holds the bed's workspace, so the results below show that the rules read
    // context.workspace and not the selected item.
    context.workspace = &untitled;
    EXPECT_FALSE(state(kCmdRefreshWorkspace).enabled);
    // No file name yet: the texts name the workspace, never "Save " or "Save  as".
    EXPECT_EQ(state(kCmdSaveWorkspace).text, "Save Workspace");
    EXPECT_EQ(state(kCmdSaveWorkspaceAs).text, "Save Workspace as");
    // The untitled workspace was only for the checks above; the table below works on the bed's
    // projects and needs their own workspace back.
    context.workspace = bed.workspace.get();

    // The arrange function of a row changes only what differs from the common state set up in the
    // loop, so an empty one tests that state itself.
    struct Case {
        const char* what;
        unsigned command;
        std::function<void()> arrange;
        bool enabled;
    };
    AdmProject& alpha = *bed.alpha;
    AdmProject& beta = *bed.beta;
    const std::vector<Case> cases = {
        {"Save of a modified project", kCmdSaveProject, [&] { alpha.setModified(true); }, true},
        {"Save of a read-only modified project", kCmdSaveProject,
         [&] {
             alpha.setModified(true);
             alpha.setReadOnly(true);
         },
         false},
        {"Save of an unchanged project", kCmdSaveProject, [] {}, false},
        {"Build while idle", kCmdCompileProject, [] {}, true},
        {"Build while the build pane runs", kCmdCompileProject, [&] { ui.building = true; }, false},
        {"Build while the run pane runs", kCmdCompileProject, [&] { ui.running = true; }, false},
        {"Build of a read-only project", kCmdCompileProject, [&] { alpha.setReadOnly(true); }, false},
        {"Remove of the active project", kCmdRemoveProject, [] {}, false},
        {"Remove of another project", kCmdRemoveProject, [&] { context.caretProject = &beta; }, true},
        {"Set as Active of the active project", kCmdSetAsActive, [] {}, false},
        {"Set as Active of another project", kCmdSetAsActive, [&] { context.caretProject = &beta; }, true},
        {"Set as Active of a broken project", kCmdSetAsActive, [&] { context.caretProject = bed.delta; },
         false},
        {"Compile File while the build pane runs", kCmdCompileFile, [&] { ui.building = true; }, false},
        {"New Folder in a missing root", kCmdNewFolder,
         [&] {
             // Root 1 is the folder "missing", which was never made. The context carries its
             // absence as a flag of its own, so the row has to set both.
             context.selected = {alpha.getSourceRoots()[1].get()};
             context.onDisk = false;
         },
         false},
        {"Paste without files on the clipboard", kCmdPaste,
         [&] { context.selected = {alpha.getSourceRoots()[0].get()}; }, false},
        {"Paste of files into a folder", kCmdPaste,
         [&] {
             // The same folder is selected as in the row before; only the clipboard flag differs,
             // so it alone turns Paste on.
             context.selected = {alpha.getSourceRoots()[0].get()};
             context.clipboardHasFiles = true;
         },
         true},
        {"Delete of a project", kCmdDelete, [] {}, false},
        {"Delete of a file", kCmdDelete,
         [&] {
             // The lookup finds A.java only because the roots were listed at the start of the
             // test.
             context.selected = {alpha.getSourceRoots()[0]->findChild(bed.folder("ws/alpha/src/A.java"))};
         },
         true},
        {"Outline of a Java source", kCmdOpenAndShowOutline,
         [&] { context.caretItem = alpha.getSourceRoots()[0]->findChild(bed.folder("ws/alpha/src/A.java")); },
         true},
        {"Outline of a text file", kCmdOpenAndShowOutline,
         [&] {
             context.caretItem = alpha.getSourceRoots()[0]->findChild(bed.folder("ws/alpha/src/notes.txt"));
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Rows share one context and one project, so each starts from the same state: idle panes,
        // and alpha unmodified, writable, selected and under the caret. Without this the read-only
        // row for Build, for example, would leave alpha read-only for the rows after it.
        ui = UiState{};
        alpha.setModified(false);
        alpha.setReadOnly(false);
        context.caretProject = &alpha;
        context.caretItem = &alpha;
        context.selected = {&alpha};
        context.onDisk = true;
        context.clipboardHasFiles = false;
        // Has to come after the resets, which would otherwise wipe out what the row sets.
        c.arrange();
        EXPECT_EQ(state(c.command).enabled, c.enabled);
    }
    alpha.setModified(true);
    context.caretProject = &alpha;
    EXPECT_EQ(state(kCmdSaveProject).text, "Save alpha.cpj");
    // Without a caret project the project rules leave the entry as it is.
    context.caretProject = nullptr;
    // alpha is still modified and still selected here, yet the state is the default one: the
    // project comes from caretProject alone, not from the selection.
    EXPECT_EQ(state(kCmdSaveProject), CommandState{});
}

TEST(ProjectCommandsTest, FreeNewItemNames) {
    PanesTestBed bed;
    const std::string folder = bed.folder("names");
    fs::create_directories(folder);
    // The last argument tells whether a file name is wanted; with true the name gets the extension
    // .txt, with false it stays as given.
    EXPECT_EQ(freeNewItemName(folder, "NewFolder", false), "NewFolder");
    EXPECT_EQ(freeNewItemName(folder, "NewFile", true), "NewFile.txt");
    for (const char* taken : {"NewFolder", "NewFolder2", "NewFolder3"})
        fs::create_directories(folder + "/" + taken);
    bed.folderRoot.write("names/NewFile.txt", "");
    // Numbering starts at 2 and the first gap wins: the plain name, 2 and 3 are taken, so 4 is
    // returned.
    EXPECT_EQ(freeNewItemName(folder, "NewFolder", false), "NewFolder4");
    // A file "NewFile" without extension does not take "NewFile.txt".
    EXPECT_EQ(freeNewItemName(folder, "NewFile", true), "NewFile2.txt");
    // The plain name, 2 and 3 exist already. With 4 to 99 added no candidate is left, and the
    // result is no name at all instead of a NewFolder100.
    for (int n = 4; n <= 99; ++n)
        fs::create_directories(folder + "/NewFolder" + std::to_string(n));
    EXPECT_EQ(freeNewItemName(folder, "NewFolder", false), std::nullopt);
}

TEST(ProjectCommandsTest, AppletClassNames) {
    // The class name is the path below the output folder with dots for slashes and without .class:
    // com/acme/Demo.class gives com.acme.Demo. A slash at the end of the folder makes no
    // difference. /p/classes2 merely begins with the same letters and is not inside /p/classes, so
    // it gives an empty name, as does the output folder itself.
    const struct {
        const char* output;
        const char* file;
        const char* name;
    } cases[] = {
        {"/p/classes", "/p/classes/com/acme/Demo.class", "com.acme.Demo"},
        {"/p/classes/", "/p/classes/Demo.class", "Demo"},
        {"/p/classes", "/p/classes2/Demo.class", ""},
        {"/p/classes", "/p/classes", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(appletClassName(c.output, c.file), c.name) << c.file;
}

TEST(ProjectCommandsTest, CompileAndDeletePlans) {
    PanesTestBed bed;
    bed.alpha->listRootFolders(); // the root "missing" cannot be listed
    AdmSource& src = *bed.alpha->getSourceRoots()[0];
    AdmCustomFile* com = child(src, bed.folder("ws/alpha/src/com"));
    auto* acme =
        dynamic_cast<AdmFolder*>(child(*dynamic_cast<AdmFolder*>(com), bed.folder("ws/alpha/src/com/acme")));
    AdmCustomFile* main = child(*acme, bed.folder("ws/alpha/src/com/acme/Main.java"));
    AdmCustomFile* a = child(src, bed.folder("ws/alpha/src/A.java"));
    AdmCustomFile* notes = child(src, bed.folder("ws/alpha/src/notes.txt"));

    // The plan has one task per selected item in the order given, and notes.txt is not filtered
    // out although it is no Java source. The project is not passed in; each task gets it from its
    // item.
    const std::vector<WorkspaceTask> compile = ProjectItemWalks::compilePlan({a, notes, main});
    ASSERT_EQ(compile.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(compile[i].kind, WorkspaceTask::kCompileItem);
        EXPECT_EQ(compile[i].project, bed.alpha);
    }
    EXPECT_EQ(compile[2].item, main);

    using Kind = ProjectItemWalks::Step::Kind;
    // Its path lies below src, but as an item it belongs to the loose files. In the plans below it
    // therefore keeps a step of its own even when src is selected too.
    AdmFile& external = bed.workspace->getLooseFiles().addFile(bed.folder("ws/alpha/src/notes.txt"));
    // A file below a selected folder goes with the folder; a project first means nothing is deleted.
    EXPECT_EQ(ProjectItemWalks::deletePlan({com, main, a}),
              (std::vector<ProjectItemWalks::Step>{{Kind::Item, com}, {Kind::Item, a}}));
    // com lies in src and goes with it, so two steps remain of three items. The kind of step tells
    // a root from an external file, since removing them differs from removing a plain item.
    EXPECT_EQ(
        ProjectItemWalks::deletePlan({com, &src, &external}),
        (std::vector<ProjectItemWalks::Step>{{Kind::SourceRoot, &src}, {Kind::ExternalFile, &external}}));
    EXPECT_TRUE(ProjectItemWalks::deletePlan({bed.alpha, a}).empty());
    EXPECT_TRUE(ProjectItemWalks::deletePlan({bed.workspace.get()}).empty());
    // A plain file gets no step when excluding; only the root and the external file do.
    EXPECT_EQ(
        ProjectItemWalks::excludePlan({a, &src, &external}),
        (std::vector<ProjectItemWalks::Step>{{Kind::SourceRoot, &src}, {Kind::ExternalFile, &external}}));
}

TEST(ProjectCommandsTest, DeleteSendsToTheTrashAndExcludeKeepsTheFolder) {
    PanesTestBed bed;
    testsupport::ScopedEnvironment environment;
    // The trash lies below XDG_DATA_HOME on Linux desktops. It is pointed into the bed's folder
    // before the first delete, so the test can look into it and leaves the user's own trash alone.
    environment.set("XDG_DATA_HOME", bed.folder("data"));
    bed.folderRoot.write("ws/alpha/lib2/y.jar", "PK");
    // The tree is filled first; in an empty one the later check that the excluded root has no node
    // would pass without proving anything.
    bed.builder.refreshTree(bed.workspace.get());
    bed.alpha->listRootFolders(); // the root "missing" cannot be listed
    // The roots are held by pointer in the project, so this reference to src stays good while the
    // other roots are removed and added below.
    AdmSource& src = *bed.alpha->getSourceRoots()[0];
    AdmSource& missing = *bed.alpha->getSourceRoots()[1];
    AdmCustomFile* a = child(src, bed.folder("ws/alpha/src/A.java"));
    AdmCustomFile* com = child(src, bed.folder("ws/alpha/src/com"));

    // Delete of a file and of a folder holding a selected file: both in the trash, with their info.
    ProjectItemWalks::Outcome outcome = ProjectItemWalks::remove(
        ProjectItemWalks::deletePlan(
            {a, com, child(*dynamic_cast<AdmFolder*>(com), bed.folder("ws/alpha/src/com/acme"))}),
        *bed.workspace, bed.services);
    // Three items were selected, but the folder acme lies in com and goes with it, so two were
    // deleted.
    EXPECT_EQ(outcome.done, 2);
    EXPECT_TRUE(outcome.failures.empty());
    EXPECT_FALSE(fs::exists(bed.folder("ws/alpha/src/A.java")));
    EXPECT_TRUE(fs::exists(bed.folder("data/Trash/files/A.java")));
    EXPECT_TRUE(fs::exists(bed.folder("data/Trash/files/com/acme/Main.java")));
    // Desktop trashes keep a .trashinfo file beside each item, naming the place it came from so
    // that it can be restored.
    const std::string info = readFile(bed.folder("data/Trash/info/A.java.trashinfo"));
    EXPECT_NE(info.find("Path=" + bed.folder("ws/alpha/src/A.java")), std::string::npos) << info;

    // Exclude of the missing root: the project file, read again, no longer names it.
    bed.prompter.expectQuestion("Confirmation: Exclude " + bed.folder("ws/alpha/missing") + " ?",
                                PromptAnswer::Yes);
    outcome =
        ProjectItemWalks::exclude(ProjectItemWalks::excludePlan({&missing}), *bed.workspace, bed.services);
    EXPECT_EQ(outcome.done, 1);
    EXPECT_TRUE(outcome.failures.empty());
    // No refresh was called: the bed's builder is the observer of the model and took the node out
    // as the root was excluded.
    EXPECT_EQ(bed.find(ProjectTreeBuilder::rootFolderText("Source", bed.folder("ws/alpha/missing"))),
              TreePort::kNone);
    // Reading the file from disk again shows that exclude saved the project; the unmodified flag
    // below agrees. The delete further down leaves the project modified instead.
    std::unique_ptr<AdmProject> reread = openProjectFile(bed.folder("ws/alpha/alpha.cpj"), bed.services);
    ASSERT_NE(reread, nullptr);
    ASSERT_EQ(reread->getSourceRoots().size(), 1u);
    EXPECT_EQ(reread->getSourceRoots()[0]->getPath(), bed.folder("ws/alpha/src"));
    EXPECT_FALSE(bed.alpha->isModified());

    // Exclude of the source root keeps its folder on disk; Delete of it sends it to the trash.
    bed.alpha->addSourceRoot(bed.folder("ws/alpha/lib2"));
    // The missing root is gone by now, so the new one follows src at index 1.
    AdmSource& lib2 = *bed.alpha->getSourceRoots()[1];
    // A queued compile of the root goes with it.
    bed.workspace->tasks().append({WorkspaceTask::kCompileItem, bed.alpha, nullptr, &lib2, nullptr});
    outcome = ProjectItemWalks::remove(ProjectItemWalks::deletePlan({&lib2}), *bed.workspace, bed.services);
    // The task points at the root that was just deleted; left in the queue it would refer to an
    // item no longer in the project.
    EXPECT_EQ(bed.workspace->tasks().size(), 0u);
    EXPECT_EQ(outcome.done, 1);
    EXPECT_FALSE(fs::exists(bed.folder("ws/alpha/lib2")));
    EXPECT_TRUE(fs::exists(bed.folder("data/Trash/files/lib2/y.jar")));
    EXPECT_EQ(bed.alpha->getSourceRoots().size(), 1u);
    EXPECT_TRUE(bed.alpha->isModified());
    bed.prompter.expectQuestion("Confirmation: Exclude " + bed.folder("ws/alpha/src") + " ?",
                                PromptAnswer::Yes);
    ProjectItemWalks::exclude(ProjectItemWalks::excludePlan({&src}), *bed.workspace, bed.services);
    EXPECT_TRUE(bed.alpha->getSourceRoots().empty());
    EXPECT_TRUE(fs::exists(bed.folder("ws/alpha/src/notes.txt")));
    // Both expected questions were asked; the delete of the root in between had none registered.
    EXPECT_TRUE(bed.prompter.done());
}

TEST(ProjectCommandsTest, ExcludeClasspathAsksForEachEntry) {
    PanesTestBed bed;
    // Joins the x.jar entry made by the bed. Neither jar exists on disk, which an entry does not
    // need in order to be listed or excluded.
    bed.alpha->addClasspathEntry(bed.folder("ws/alpha/lib/y.jar"));
    bed.builder.refreshTree(bed.workspace.get());
    // The pointers are collected before anything is excluded, because excluding changes the list
    // being walked here.
    std::vector<AdmBase*> entries;
    for (const auto& entry : bed.alpha->getClasspathEntries())
        entries.push_back(entry.get());
    // The questions are registered in the order of the entries. A No keeps just its own entry, and
    // the next one is still asked about.
    bed.prompter.expectQuestion("Confirmation: Exclude " + bed.folder("ws/alpha/lib/x.jar") + " ?",
                                PromptAnswer::No);
    bed.prompter.expectQuestion("Confirmation: Exclude " + bed.folder("ws/alpha/lib/y.jar") + " ?",
                                PromptAnswer::Yes);
    const ProjectItemWalks::Outcome outcome =
        ProjectItemWalks::excludeClasspath(ProjectItemWalks::excludeClasspathPlan(entries), bed.services);
    // Only entries really excluded are counted: x.jar was refused, so one of two.
    EXPECT_EQ(outcome.done, 1);
    ASSERT_EQ(bed.alpha->getClasspathEntries().size(), 1u);
    EXPECT_EQ(bed.alpha->getClasspathEntries()[0]->getPath(), bed.folder("ws/alpha/lib/x.jar"));
    EXPECT_NE(bed.find(ProjectTreeBuilder::rootFolderText("Classpath", bed.folder("ws/alpha/lib/x.jar"))),
              TreePort::kNone);
    EXPECT_EQ(bed.find(ProjectTreeBuilder::rootFolderText("Classpath", bed.folder("ws/alpha/lib/y.jar"))),
              TreePort::kNone);
    // The file on disk has a single entry as well, so the change was saved and not only made in
    // memory.
    std::unique_ptr<AdmProject> reread = openProjectFile(bed.folder("ws/alpha/alpha.cpj"), bed.services);
    ASSERT_NE(reread, nullptr);
    EXPECT_EQ(reread->getClasspathEntries().size(), 1u);
    EXPECT_TRUE(bed.prompter.done());
}

} // namespace talvor
