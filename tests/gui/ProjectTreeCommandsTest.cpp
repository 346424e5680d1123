// The project tree's context menus and their commands on the real main frame with the sample
// workspace: each kind's menu with its states, new folders, delete to the trash, compile of
// several files, a build file's default target, Set as Active and Switch to Package View, the Edit
// menu on the tree, and Import Folder.
#include "MainFrameFixture.h"

#include "core/ProcessHelpers.h"
#include "panes/ProjectMenuBuilder.h"
#include "panes/wx/PanPackageFrame.h"
#include "panes/wx/PanPackageView.h"
#include "panes/wx/PanProjectManager.h"
#include "panes/wx/ProjectManagerTreeCtrl.h"
#include "panes/wx/ProjectTreeCommands.h"
#include "panes/wx/WxTreePort.h"
#include "project/model/AdmFile.h"
#include "project/model/AdmFolder.h"
#include "project/model/AdmProject.h"
#include "project/model/AdmSource.h"
#include "project/settings/JdkProfileActivation.h"
#include "project/wx/OutputsView.h"
#include "shell/DockLayout.h"
#include "shell/wx/EditCommands.h"
#include "shell/wx/PaneGroups.h"
#include "support/ScopedEnvironment.h"
#include "support/TestJdk.h"

#include <wx/menu.h>
#include <wx/settings.h>
#include <wx/textctrl.h>

#include <functional>

namespace talvor {
namespace {

namespace fs = std::filesystem;

class ProjectTreeCommandsTest : public MainFrameFixture {
protected:
    // The desktop trash lives under XDG_DATA_HOME, so deleted files land in data/Trash of the
    // test's folder and not in the user's own trash. It is set in the constructor, before a test
    // can create a frame.
    ProjectTreeCommandsTest() { environment.set("XDG_DATA_HOME", (folder.path() / "data").string()); }

    CMainFrame& frameWithSample() {
        // Works on a copy, so tests may change the files. A recursive copy merges into an existing
        // Hello folder, which lets tests write extra files there first; a file with the same name
        // as one of the sample's would make the copy throw.
        fs::copy(fs::path(TALVOR_SOURCE_DIR) / "data/samples/Hello", folder.path() / "Hello",
                 fs::copy_options::recursive);
        // Both flags are cleared before newFrame, so that the frame starts without files from an
        // earlier session.
        settings.loadLastOpenFiles = false;
        services.loadLastOpenFiles = false;
        CMainFrame& frame = newFrame();
        EXPECT_TRUE(frame.openWorkspaceFile((folder.path() / "Hello/Hello.cws").string()));
        guitest::settle();
        // Reads the source folders into the model now, so that findChild can find files right
        // after this returns.
        project().listRootFolders();
        return frame;
    }
    // Follows the active project, and src() follows it too. A test that switches projects has to
    // keep its own reference to the first one.
    AdmProject& project() { return *frameWorkspace()->getActiveProject(); }
    AdmSource& src() { return *project().getSourceRoots().front(); }
    std::string path(const std::string& relative) const { return (folder.path() / relative).string(); }
    PanProjectManager& pane(CMainFrame& frame) { return *frame.projectManager(); }
    // The tree id is asked for again at each use and not stored, so a row that was rebuilt in
    // between does no harm.
    wxTreeItemId itemOf(CMainFrame& frame, const AdmBase& item) {
        return WxTreePort::itemOf(pane(frame).builder().ensureTreeItem(item));
    }
    // Only these items selected, in this order.
    void select(CMainFrame& frame, const std::vector<const AdmBase*>& items) {
        ProjectManagerTreeCtrl& tree = pane(frame).tree();
        // The tree allows several selected items and SelectItem adds to them, so the old selection
        // has to go first.
        tree.UnselectAll();
        for (const AdmBase* item : items)
            tree.SelectItem(itemOf(frame, *item), true);
        guitest::settle();
    }
    // The menu of the selection after its update, one entry a line: "label" or "label (off)".
    std::string menuOf(CMainFrame& frame) {
        // The command object gives no menu for a selection it has none for; that becomes the empty
        // string, which no real menu produces.
        std::unique_ptr<wxMenu> menu = frame.projectCommands()->createMenu();
        if (menu == nullptr)
            return "";
        // The enabled states are set by update events sent to the pane. Without this call the
        // entries would show the states they were created with.
        menu->UpdateUI(&pane(frame));
        std::string text;
        for (wxMenuItem* item : menu->GetMenuItems()) {
            if (item->IsSeparator()) {
                text += "-\n";
                continue;
            }
            // GetItemLabelText drops mnemonics and shortcuts, leaving the bare label: a disabled
            // Paste becomes "Paste (off)".
            text += item->GetItemLabelText().utf8_string() + (item->IsEnabled() ? "" : " (off)") + "\n";
        }
        return text;
    }
    // Gives an empty string when the outputs pane holds no OutputsView, so a failed search still
    // prints something harmless.
    std::string output(CMainFrame& frame, OutputPane which) {
        auto* outputs = dynamic_cast<OutputsView*>(frame.panes().paneWindow(pane::kOutputs));
        return outputs != nullptr ? outputs->shownText(which) : std::string();
    }

    // A second project beside Hello, not active: Other, with src/com/acme/Widget.java.
    AdmProject& addOther(CMainFrame& frame) {
        folder.write("Other/Other.cpj", "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n"
                                        "<project version=\"010100\" type=\"0\">\n"
                                        "  <target name=\"compile_project\">\n"
                                        "    <javac outputpath=\"./output\"><src path=\"./src\" /></javac>\n"
                                        "  </target>\n"
                                        "</project>\n");
        folder.write("Other/src/com/acme/Widget.java", "package com.acme; public class Widget {}\n");
        // The count is of projects added; 1 means that the file was read and was not in the
        // workspace yet.
        EXPECT_EQ(frame.addExistingProjects({path("Other/Other.cpj")}), 1);
        guitest::settle();
        AdmProject* other = nullptr;
        for (const auto& each : frameWorkspace()->getProjects())
            if (each->getName() == "Other")
                other = each.get();
        EXPECT_NE(other, nullptr);
        // Needed before findChild can look up com/acme under Other's source root.
        other->listRootFolders();
        return *other;
    }
    // The text of the package tree's selected item.
    static std::string selectedText(wxTreeCtrl& tree) {
        // Meant for a tree with single selection; with nothing selected it gives an empty string.
        const wxTreeItemId item = tree.GetSelection();
        return item.IsOk() ? tree.GetItemText(item).utf8_string() : std::string();
    }

    testsupport::ScopedEnvironment environment;
};

TEST_F(ProjectTreeCommandsTest, EachKindsMenuWithItsStates) {
    // Written before the sample is copied around it, so it is there when the source folder is
    // first read.
    folder.write("Hello/src/build.xml", "<project default=\"a\"><target name=\"a\"/></project>\n");
    CMainFrame& frame = frameWithSample();
    project().listRootFolders();
    AdmFile* hello = dynamic_cast<AdmFile*>(src().findChild(path("Hello/src/Hello.java")));
    AdmFile* build = dynamic_cast<AdmFile*>(src().findChild(path("Hello/src/build.xml")));
    ASSERT_NE(hello, nullptr);
    ASSERT_NE(build, nullptr);

    select(frame, {frameWorkspace()});
    EXPECT_EQ(menuOf(frame), "Add New Project\nAdd Existing Project\n-\nSave Hello.cws (off)\n"
                             "Save Hello.cws as\n-\nRefresh\nClose\n");
    select(frame, {&project()});
    // Set as Active is off because Hello is the active project already, and Save is off because
    // nothing has changed.
    EXPECT_EQ(menuOf(frame), "Create New Class\nCreate New Interface\nCreate New Package\n-\n"
                             "Build Project\nRun\nGenerate Ant Script\n-\nSet as Active (off)\n-\n"
                             "Save Hello.cpj (off)\nSave Hello.cpj as\nRemove from Workspace (off)\n-\n"
                             "Switch to Package View\n-\nProperties\n");
    select(frame, {&src()});
    // Paste is off: nothing has been cut or copied in this test.
    EXPECT_EQ(menuOf(frame), "Compile\n-\nCreate New Folder\nCreate New File\nCreate New Class\n"
                             "Create New Interface\n-\nImport Folder\nImport Files\n-\nPaste (off)\n"
                             "Delete\nExclude\n-\nSwitch to Package View\n");
    select(frame, {hello});
    EXPECT_EQ(menuOf(frame), "Compile\n-\nCopy\nCut\nDelete\nRename\n-\nSwitch to Outline View\n");
    select(frame, {build});
    // Both are AdmFile items, but for the build file Run Default Target takes the place of
    // Compile.
    EXPECT_EQ(menuOf(frame), "Run Default Target\n-\nCopy\nCut\nDelete\nRename\n-\nSwitch to Outline View\n");
    // A project and a file together: no menu.
    select(frame, {&project(), hello});
    EXPECT_EQ(menuOf(frame), "");
    closeFrame(frame);
}

TEST_F(ProjectTreeCommandsTest, NewFolderProposesAFreeNameFirstAndTheUnchangedNameMakesIt) {
    // With NewFolder, NewFolder2 and NewFolder3 taken, the first free name is NewFolder4. The
    // numbering starts at 2, so NewFolder1 is not tried.
    for (const char* taken : {"NewFolder", "NewFolder2", "NewFolder3"})
        fs::create_directories(folder.path() / "Hello/src" / taken);
    CMainFrame& frame = frameWithSample();
    select(frame, {&src()});
    ASSERT_TRUE(frame.projectCommands()->run(kCmdNewFolder));
    guitest::settle();
    ProjectManagerTreeCtrl& tree = pane(frame).tree();
    // The builder is in its creating state while the proposed row is being edited, and it has to
    // leave that state when the edit ends.
    EXPECT_TRUE(pane(frame).builder().isCreatingNewItem());
    const std::vector<std::string> shown = guitest::childTexts(tree, itemOf(frame, src()));
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.front(), "NewFolder4") << "the proposed folder is the first row";
    // A non-null edit control shows that the label is already open for typing, with the proposed
    // name in it.
    wxTextCtrl* edit = tree.GetEditControl();
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->GetValue(), "NewFolder4");
    wxTreeItemIdValue cookie;
    // The row is looked up by its text because EndEditLabel needs its tree id.
    wxTreeItemId proposed;
    for (wxTreeItemId child = tree.GetFirstChild(itemOf(frame, src()), cookie); child.IsOk();
         child = tree.GetNextChild(itemOf(frame, src()), cookie))
        if (tree.GetItemText(child) == "NewFolder4")
            proposed = child;
    ASSERT_TRUE(proposed.IsOk());
    // Enter on the unchanged name ends the edit as Escape does (cancelled): the folder is made.
    tree.EndEditLabel(proposed, true);
    guitest::settle();
    EXPECT_TRUE(fs::is_directory(folder.path() / "Hello/src/NewFolder4"));
    // Ending the edit must clear the creating state as well as make the folder, even though the
    // tree reports the edit as cancelled.
    EXPECT_FALSE(pane(frame).builder().isCreatingNewItem());
    closeFrame(frame);
}

TEST_F(ProjectTreeCommandsTest, DeleteAsksThenMovesToTheTrash) {
    folder.write("Hello/src/Old.java", "class Old {}\n");
    CMainFrame& frame = frameWithSample();
    AdmCustomFile* old = src().findChild(path("Hello/src/Old.java"));
    ASSERT_NE(old, nullptr);
    select(frame, {old});
    prompter.expectQuestion("Confirmation: Send the selected objects to recycle bin?", PromptAnswer::No);
    // The command returns true although the answer is No: the result says that it was handled, not
    // that something was deleted.
    ASSERT_TRUE(frame.projectCommands()->run(kCmdDelete));
    EXPECT_TRUE(fs::exists(path("Hello/src/Old.java")));
    prompter.expectQuestion("Confirmation: Send the selected objects to recycle bin?", PromptAnswer::Yes);
    ASSERT_TRUE(frame.projectCommands()->run(kCmdDelete));
    EXPECT_FALSE(fs::exists(path("Hello/src/Old.java")));
    // A trashed file has two parts: the file under files and a record of the same name plus
    // .trashinfo under info. From here on the watcher may drop the item at a turn of the event
    // loop, so the wait below looks it up by path and does not use `old`.
    EXPECT_TRUE(fs::exists(path("data/Trash/files/Old.java")));
    EXPECT_TRUE(fs::exists(path("data/Trash/info/Old.java.trashinfo")));
    // The folder watcher takes the item out of the tree.
    EXPECT_TRUE(waitFor([&] { return src().findChild(path("Hello/src/Old.java")) == nullptr; }, 10000));
    // Both questions were asked, one for each run of the command.
    EXPECT_TRUE(prompter.done());
    closeFrame(frame);
}

TEST_F(ProjectTreeCommandsTest, CompileOfThreeFilesRunsThreeStepsInTurn) {
    TALVOR_REQUIRE_JDK();
    // Compiling needs a default JDK, so the profile is made before the frame opens.
    createDefaultJdkProfile(model.profiles(), settings);
    folder.write("Hello/src/p/One.java", "package p; public class One {}\n");
    folder.write("Hello/src/p/Two.java", "package p; public class Two {}\n");
    folder.write("Hello/src/p/Three.java", "package p; public class Three {}\n");
    CMainFrame& frame = frameWithSample();
    auto* p = dynamic_cast<AdmFolder*>(src().findChild(path("Hello/src/p")));
    ASSERT_NE(p, nullptr);
    std::vector<const AdmBase*> files;
    for (const char* name : {"One", "Two", "Three"})
        files.push_back(p->findChild(path(std::string("Hello/src/p/") + name + ".java")));
    select(frame, files);
    // Guards the counts below: with fewer files selected, one running and two waiting could not
    // add up to three.
    ASSERT_EQ(pane(frame).builder().selectedItems().size(), 3u);
    ASSERT_TRUE(frame.projectCommands()->run(kCmdCompileFile));
    // One step runs, two wait.
    EXPECT_TRUE(tools.runner().isRunning(OutputPane::Build));
    // There is no settle between starting the command and these checks. A turn of the event loop
    // could let the first step finish and the next one start, and the count of two would no longer
    // hold.
    EXPECT_EQ(frameWorkspace()->tasks().size(), 2u);
    // Both conditions are needed: the queue is already empty while the last step still runs, and a
    // look at the runner alone could fall between two steps. The limit is two minutes, for three
    // compiler starts.
    ASSERT_TRUE(waitFor(
        [&] { return frameWorkspace()->tasks().size() == 0 && !tools.runner().isRunning(OutputPane::Build); },
        120000))
        << output(frame, OutputPane::Build);
    // Package p becomes a folder below the output: p.One ends up as
    // Hello/output/classes/p/One.class.
    for (const char* name : {"One", "Two", "Three"})
        EXPECT_TRUE(fs::exists(folder.path() / "Hello/output/classes/p" / (std::string(name) + ".class")))
            << name << "\n"
            << output(frame, OutputPane::Build);
    closeFrame(frame);
}

TEST_F(ProjectTreeCommandsTest, RunDefaultTargetOfABuildFileInTheTree) {
    // The shell prints the path of ant if there is one, so empty output means that Ant is missing
    // and the test cannot run.
    TALVOR_REQUIRE(
        !runProcessCaptureOutput(std::vector<std::string>{"sh", "-c", "command -v ant"}, 10000).empty(),
        "no Ant on this machine (ant)");
    folder.write("Hello/src/build.xml",
                 "<project default=\"hi\">\n"
                 "  <target name=\"hi\"><echo message=\"hi from the tree\"/></target>\n"
                 "</project>\n");
    CMainFrame& frame = frameWithSample();
    // Set after the frame exists but before the command reads it.
    settings.useDefaultAnt = true;
    select(frame, {src().findChild(path("Hello/src/build.xml"))});
    ASSERT_TRUE(frame.projectCommands()->run(kCmdRunDefaultTarget));
    // Ant runs in the background, so the test waits for the closing line before it looks at the
    // rest of the output.
    ASSERT_TRUE(waitFor(
        [&] {
            return output(frame, OutputPane::Ant).find("Execute ant script Completed") != std::string::npos;
        },
        60000))
        << output(frame, OutputPane::Ant);
    const std::string shown = output(frame, OutputPane::Ant);
    EXPECT_NE(shown.find(">Start executing ant script [build.xml] ..."), std::string::npos) << shown;
    // The text is echoed by target hi, which is named only as the project's default, so it shows
    // that the default target was the one that ran.
    EXPECT_NE(shown.find("hi from the tree"), std::string::npos) << shown;
    closeFrame(frame);
}

// Set as Active shows the project in the package pane at once; Switch to Package View makes the
// item's project active and selects its item there: the project's, or the folder's package.
TEST_F(ProjectTreeCommandsTest, SetAsActiveAndSwitchToPackageView) {
    CMainFrame& frame = frameWithSample();
    // Kept as a reference now, because project() will answer with Other once that becomes active.
    AdmProject& hello = project();
    AdmProject& other = addOther(frame);
    PanPackageView& packages = frame.packagePane()->packageView();
    guitest::settle();
    EXPECT_EQ(packages.project(), &hello);

    select(frame, {&other});
    const std::string menu = menuOf(frame);
    // The line break in the searched text matters: a disabled entry reads "Set as Active (off)"
    // and would not match.
    EXPECT_NE(menu.find("Set as Active\n"), std::string::npos) << menu;
    EXPECT_NE(menu.find("Switch to Package View\n"), std::string::npos) << menu;
    ASSERT_TRUE(frame.projectCommands()->run(kCmdSetAsActive));
    EXPECT_EQ(frameWorkspace()->getActiveProject(), &other);
    EXPECT_EQ(packages.project(), &other); // not left to the next idle time
    // Activating also opens the project in the tree, down to its first source root.
    EXPECT_TRUE(pane(frame).tree().IsExpanded(itemOf(frame, other)));
    EXPECT_TRUE(pane(frame).tree().IsExpanded(itemOf(frame, *other.getSourceRoots().front())));
    select(frame, {&other});
    // Now that Other is active, the same entry is disabled for it.
    EXPECT_NE(menuOf(frame).find("Set as Active (off)\n"), std::string::npos);

    // The project item: Hello becomes active, the package pane shows it with its item selected.
    frame.panes().hidePane(pane::kPackageView);
    // The package pane was hidden just before, so the command has to bring it back itself and not
    // merely change its contents.
    select(frame, {&hello});
    ASSERT_TRUE(frame.projectCommands()->run(kCmdLocateInPackageView));
    guitest::settle();
    EXPECT_EQ(frameWorkspace()->getActiveProject(), &hello);
    EXPECT_TRUE(frame.panes().isShown(pane::kPackageView));
    EXPECT_EQ(packages.project(), &hello);
    EXPECT_EQ(selectedText(packages.tree()), "Hello");
    // The focus moves to the package tree, not only the selection, so the keyboard goes on working
    // there.
    EXPECT_EQ(wxWindow::FindFocus(), &packages.tree());

    // A folder of Other's source tree: Other becomes active and its package is selected.
    auto* acme =
        dynamic_cast<AdmFolder*>(other.getSourceRoots().front()->findChild(path("Other/src/com/acme")));
    ASSERT_NE(acme, nullptr);
    select(frame, {acme});
    EXPECT_NE(menuOf(frame).find("Switch to Package View\n"), std::string::npos);
    ASSERT_TRUE(frame.projectCommands()->run(kCmdLocateInPackageView));
    guitest::settle();
    EXPECT_EQ(frameWorkspace()->getActiveProject(), &other);
    EXPECT_EQ(packages.project(), &other);
    // The folder com/acme below the source root is shown as the package com.acme.
    EXPECT_EQ(selectedText(packages.tree()), "com.acme");
    EXPECT_EQ(wxWindow::FindFocus(), &packages.tree());
    // The selected row is drawn in the selection's colour.
    const wxImage shot = guitest::capture(packages.tree());
    guitest::keepScreenshot(shot, "package-view-located");
    wxRect row;
    // The last argument limits the rectangle to the item's label, leaving out the indent and the
    // rest of the row's width.
    ASSERT_TRUE(packages.tree().GetBoundingRect(packages.tree().GetSelection(), row, true));
    const wxColour highlight = wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT);
    // A third of the area is enough because the letters of the label cover part of the highlight.
    // A label of 90 by 18 pixels needs more than 540 of its 1620 in that colour, each within a
    // tolerance of 16.
    EXPECT_GT(guitest::countPixels(shot, highlight, row, 16), row.width * row.height / 3);
    // The active project changed: the workspace asks to be saved.
    prompter.expectQuestion("Save current workspace?", PromptAnswer::No);
    closeFrame(frame);
}

// With the focus in the project tree the Edit menu acts on its items: Cut greys them, Copy ends the
// cut, Delete sends them to the trash after the question; each enabled by the pane's own rule.
TEST_F(ProjectTreeCommandsTest, EditMenuOnTheProjectTree) {
    folder.write("Hello/src/Old.java", "class Old {}\n");
    folder.write("Hello/src/Zeta.java", "class Zeta {}\n");
    CMainFrame& frame = frameWithSample();
    AdmCustomFile* old = src().findChild(path("Hello/src/Old.java"));
    AdmCustomFile* zeta = src().findChild(path("Hello/src/Zeta.java"));
    ASSERT_NE(old, nullptr);
    ASSERT_NE(zeta, nullptr);
    ProjectManagerTreeCtrl& tree = pane(frame).tree();
    // The source folder is opened so that both files have visible rows; for a hidden row
    // GetBoundingRect returns false.
    pane(frame).builder().expandNode(pane(frame).builder().ensureTreeItem(src()));
    select(frame, {old});
    tree.SetFocus();
    guitest::settle();
    // The Edit commands act on the pane that has the focus, so the checks below mean nothing
    // unless the tree holds it.
    ASSERT_EQ(wxWindow::FindFocus(), &tree);
    EXPECT_EQ(frame.editCommands().editFocus().kind, EditFocusKind::ProjectTree);
    // Asks for the state afresh on each call, so the same helper can be used after the selection
    // has changed.
    const auto enabled = [&](unsigned id) { return commands.state(id, frame.uiState()).enabled; };
    constexpr unsigned kEditCut = 33041, kEditCopy = 33042, kEditPaste = 33043, kEditDelete = 33044;
    EXPECT_TRUE(enabled(kEditCut));
    EXPECT_TRUE(enabled(kEditCopy));
    EXPECT_TRUE(enabled(kEditDelete));
    EXPECT_FALSE(enabled(kEditPaste)); // a file is no folder to paste into
    select(frame, {&project()});
    EXPECT_FALSE(enabled(kEditCut)); // a project is no file or folder
    EXPECT_FALSE(enabled(kEditDelete));

    select(frame, {old});
    ASSERT_TRUE(commands.execute(kEditCut));
    EXPECT_TRUE(tree.isCutPending());
    // Only the cut item is marked; its neighbour serves as the control here and in the pixel
    // counts below.
    EXPECT_TRUE(tree.isShownCut(itemOf(frame, *old)));
    EXPECT_FALSE(tree.isShownCut(itemOf(frame, *zeta)));
    // Unselected, the cut item's name is drawn greyed and its neighbour's is not.
    tree.UnselectAll();
    guitest::settle();
    const wxImage shot = guitest::capture(tree);
    guitest::keepScreenshot(shot, "project-tree-cut");
    wxRect cutText, plainText;
    // Label rectangles only, so that icons and expander lines do not add grey or dark pixels to
    // the counts.
    ASSERT_TRUE(tree.GetBoundingRect(itemOf(frame, *old), cutText, true));
    ASSERT_TRUE(tree.GetBoundingRect(itemOf(frame, *zeta), plainText, true));
    const wxColour grey = wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT);
    const wxColour ink = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT);
    // The plain name's anti-aliased edges hold a few grey pixels; its strokes are ink.
    const int greyCut = guitest::countPixels(shot, grey, cutText, 24);
    const int greyPlain = guitest::countPixels(shot, grey, plainText, 24);
    // Compared with the neighbour and not with zero, for the reason above: with 10 grey pixels in
    // the plain name, the cut name needs at least 21.
    EXPECT_GT(greyCut, 2 * greyPlain) << greyCut << " against " << greyPlain;
    EXPECT_EQ(guitest::countPixels(shot, ink, cutText, 24), 0);
    // The counterpart of the zero above: it shows that the ink colour is found in a normal name,
    // so its absence from the cut name means something.
    EXPECT_GT(guitest::countPixels(shot, ink, plainText, 24), 20);

    // Copy puts the other file on the clipboard: no cut any more.
    select(frame, {zeta});
    tree.SetFocus();
    guitest::settle();
    ASSERT_TRUE(commands.execute(kEditCopy));
    // A copy replaces the pending cut as a whole, although it was made on another file, so
    // Old.java is drawn normally again.
    EXPECT_FALSE(tree.isCutPending());
    EXPECT_FALSE(tree.isShownCut(itemOf(frame, *old)));

    select(frame, {old});
    tree.SetFocus();
    guitest::settle();
    prompter.expectQuestion("Confirmation: Send the selected objects to recycle bin?", PromptAnswer::Yes);
    // Goes through the same confirmation and the same trash as Delete in the context menu.
    ASSERT_TRUE(commands.execute(kEditDelete));
    EXPECT_TRUE(prompter.done());
    EXPECT_FALSE(fs::exists(path("Hello/src/Old.java")));
    EXPECT_TRUE(fs::exists(path("data/Trash/files/Old.java")));
    closeFrame(frame);
}

// Import Folder: the folder itself is refused; a copy that cannot copy an entry says so in the
// build output, one line, and the rest arrives in the tree through the folder watcher.
TEST_F(ProjectTreeCommandsTest, ImportFolderRefusesItselfAndReportsFailuresInTheBuildOutput) {
    folder.write("ext/lib/one.txt", "one");
    folder.write("ext/lib/sub/two.txt", "two");
    // Sets up the failure: in the target, one.txt is a folder with something in it, so the file
    // one.txt cannot be put in its place. The rest of lib has no such obstacle.
    fs::create_directories(folder.path() / "Hello/src/lib/one.txt/inside");
    CMainFrame& frame = frameWithSample();
    std::string chosen;
    // The chooser stands in for the folder dialog and reads `chosen` by reference, so each
    // assignment below decides the next answer.
    frame.projectCommands()->setFolderChooser([&](const std::string&) { return chosen; });
    select(frame, {&src()});

    // Here the chosen folder is also the selected target, so copying it would place the folder
    // inside itself.
    chosen = path("Hello/src");
    prompter.expectMessage("Error: Cannot copy folder to subfolder.");
    ASSERT_TRUE(frame.projectCommands()->run(kCmdImportFolder));
    EXPECT_TRUE(prompter.done());

    chosen = path("ext/lib");
    // Hello/src/lib exists already from the setup, which is why the import asks before it writes
    // into it.
    prompter.expectQuestion("Confirmation: Overwrite?", PromptAnswer::Yes);
    ASSERT_TRUE(frame.projectCommands()->run(kCmdImportFolder));
    // The copy reports later than run() returns, so the test waits for the message and not for the
    // command.
    ASSERT_TRUE(waitFor(
        [&] { return output(frame, OutputPane::Build).find("was not copied or moved") != std::string::npos; },
        20000))
        << output(frame, OutputPane::Build);
    const std::string shown = output(frame, OutputPane::Build);
    // The line names the imported folder first and then the entry that failed, here one.txt, with
    // full source paths.
    EXPECT_NE(
        shown.find(">Error: " + path("ext/lib") + " was not copied or moved: " + path("ext/lib/one.txt")),
        std::string::npos)
        << shown;
    EXPECT_TRUE(prompter.done()); // no message box
    // The file in sub arrives although one.txt failed, so one bad entry does not stop the copy.
    // The wait is needed because the watcher adds the item only after the file is on disk.
    EXPECT_TRUE(
        waitFor([&] { return src().findChild(path("Hello/src/lib/sub/two.txt")) != nullptr; }, 10000));
    closeFrame(frame);
}

} // namespace
} // namespace talvor
