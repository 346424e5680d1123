// The project tree's context menus and their commands on the real main frame with the sample
// workspace: each kind's menu with its states, new folders, delete to the trash, compile of
// several files, and a build file's default target.
#include "MainFrameFixture.h"

#include "core/ProcessHelpers.h"
#include "panes/ProjectMenuBuilder.h"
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
#include "shell/wx/PaneGroups.h"
#include "support/ScopedEnvironment.h"
#include "support/TestJdk.h"

#include <wx/menu.h>
#include <wx/textctrl.h>

#include <functional>

namespace talvor {
namespace {

namespace fs = std::filesystem;

class ProjectTreeCommandsTest : public MainFrameFixture {
protected:
    ProjectTreeCommandsTest() { environment.set("XDG_DATA_HOME", (folder.path() / "data").string()); }

    CMainFrame& frameWithSample() {
        fs::copy(fs::path(TALVOR_SOURCE_DIR) / "data/samples/Hello", folder.path() / "Hello",
                 fs::copy_options::recursive);
        settings.loadLastOpenFiles = false;
        services.loadLastOpenFiles = false;
        CMainFrame& frame = newFrame();
        EXPECT_TRUE(frame.openWorkspaceFile((folder.path() / "Hello/Hello.cws").string()));
        guitest::settle();
        project().listRootFolders();
        return frame;
    }
    AdmProject& project() { return *frameWorkspace()->getActiveProject(); }
    AdmSource& src() { return *project().getSourceRoots().front(); }
    std::string path(const std::string& relative) const { return (folder.path() / relative).string(); }
    PanProjectManager& pane(CMainFrame& frame) { return *frame.projectManager(); }
    wxTreeItemId itemOf(CMainFrame& frame, const AdmBase& item) {
        return WxTreePort::itemOf(pane(frame).builder().ensureTreeItem(item));
    }
    // Only these items selected, in this order.
    void select(CMainFrame& frame, const std::vector<const AdmBase*>& items) {
        ProjectManagerTreeCtrl& tree = pane(frame).tree();
        tree.UnselectAll();
        for (const AdmBase* item : items)
            tree.SelectItem(itemOf(frame, *item), true);
        guitest::settle();
    }
    // The menu of the selection after its update, one entry a line: "label" or "label (off)".
    std::string menuOf(CMainFrame& frame) {
        std::unique_ptr<wxMenu> menu = frame.projectCommands()->createMenu();
        if (menu == nullptr)
            return "";
        menu->UpdateUI(&pane(frame));
        std::string text;
        for (wxMenuItem* item : menu->GetMenuItems()) {
            if (item->IsSeparator()) {
                text += "-\n";
                continue;
            }
            text += item->GetItemLabelText().utf8_string() + (item->IsEnabled() ? "" : " (off)") + "\n";
        }
        return text;
    }
    std::string output(CMainFrame& frame, OutputPane which) {
        auto* outputs = dynamic_cast<OutputsView*>(frame.panes().paneWindow(pane::kOutputs));
        return outputs != nullptr ? outputs->shownText(which) : std::string();
    }

    testsupport::ScopedEnvironment environment;
};

TEST_F(ProjectTreeCommandsTest, EachKindsMenuWithItsStates) {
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
    EXPECT_EQ(menuOf(frame), "Create New Class\nCreate New Interface\nCreate New Package\n-\n"
                             "Build Project\nRun\nGenerate Ant Script\n-\nSet as Active (off)\n-\n"
                             "Save Hello.cpj (off)\nSave Hello.cpj as\nRemove from Workspace (off)\n-\n"
                             "Switch to Package View (off)\n-\nProperties\n");
    select(frame, {&src()});
    EXPECT_EQ(menuOf(frame), "Compile\n-\nCreate New Folder\nCreate New File\nCreate New Class\n"
                             "Create New Interface\n-\nImport Folder\nImport Files\n-\nPaste (off)\n"
                             "Delete\nExclude\n-\nSwitch to Package View (off)\n");
    select(frame, {hello});
    EXPECT_EQ(menuOf(frame), "Compile\n-\nCopy\nCut\nDelete\nRename\n-\nSwitch to Outline View\n");
    select(frame, {build});
    EXPECT_EQ(menuOf(frame), "Run Default Target\n-\nCopy\nCut\nDelete\nRename\n-\nSwitch to Outline View\n");
    // A project and a file together: no menu.
    select(frame, {&project(), hello});
    EXPECT_EQ(menuOf(frame), "");
    closeFrame(frame);
}

TEST_F(ProjectTreeCommandsTest, NewFolderProposesAFreeNameAndEscapeMakesNothing) {
    for (const char* taken : {"NewFolder", "NewFolder2", "NewFolder3"})
        fs::create_directories(folder.path() / "Hello/src" / taken);
    CMainFrame& frame = frameWithSample();
    select(frame, {&src()});
    ASSERT_TRUE(frame.projectCommands()->run(kCmdNewFolder));
    guitest::settle();
    ProjectManagerTreeCtrl& tree = pane(frame).tree();
    EXPECT_TRUE(pane(frame).builder().isCreatingNewItem());
    const std::vector<std::string> shown = guitest::childTexts(tree, itemOf(frame, src()));
    EXPECT_NE(std::find(shown.begin(), shown.end(), "NewFolder4"), shown.end());
    wxTextCtrl* edit = tree.GetEditControl();
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->GetValue(), "NewFolder4");
    wxTreeItemIdValue cookie;
    wxTreeItemId proposed;
    for (wxTreeItemId child = tree.GetFirstChild(itemOf(frame, src()), cookie); child.IsOk();
         child = tree.GetNextChild(itemOf(frame, src()), cookie))
        if (tree.GetItemText(child) == "NewFolder4")
            proposed = child;
    ASSERT_TRUE(proposed.IsOk());
    tree.EndEditLabel(proposed, true); // Escape
    guitest::settle();
    EXPECT_FALSE(fs::exists(folder.path() / "Hello/src/NewFolder4"));
    EXPECT_FALSE(pane(frame).builder().isCreatingNewItem());
    const std::vector<std::string> after = guitest::childTexts(tree, itemOf(frame, src()));
    EXPECT_EQ(std::find(after.begin(), after.end(), "NewFolder4"), after.end());
    closeFrame(frame);
}

TEST_F(ProjectTreeCommandsTest, DeleteAsksThenMovesToTheTrash) {
    folder.write("Hello/src/Old.java", "class Old {}\n");
    CMainFrame& frame = frameWithSample();
    AdmCustomFile* old = src().findChild(path("Hello/src/Old.java"));
    ASSERT_NE(old, nullptr);
    select(frame, {old});
    prompter.expectQuestion("Confirmation: Send the selected objects to recycle bin?", PromptAnswer::No);
    ASSERT_TRUE(frame.projectCommands()->run(kCmdDelete));
    EXPECT_TRUE(fs::exists(path("Hello/src/Old.java")));
    prompter.expectQuestion("Confirmation: Send the selected objects to recycle bin?", PromptAnswer::Yes);
    ASSERT_TRUE(frame.projectCommands()->run(kCmdDelete));
    EXPECT_FALSE(fs::exists(path("Hello/src/Old.java")));
    EXPECT_TRUE(fs::exists(path("data/Trash/files/Old.java")));
    EXPECT_TRUE(fs::exists(path("data/Trash/info/Old.java.trashinfo")));
    // The folder watcher takes the item out of the tree.
    EXPECT_TRUE(waitFor([&] { return src().findChild(path("Hello/src/Old.java")) == nullptr; }, 10000));
    EXPECT_TRUE(prompter.done());
    closeFrame(frame);
}

TEST_F(ProjectTreeCommandsTest, CompileOfThreeFilesRunsThreeStepsInTurn) {
    TALVOR_REQUIRE_JDK();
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
    ASSERT_EQ(pane(frame).builder().selectedItems().size(), 3u);
    ASSERT_TRUE(frame.projectCommands()->run(kCmdCompileFile));
    // One step runs, two wait.
    EXPECT_TRUE(tools.runner().isRunning(OutputPane::Build));
    EXPECT_EQ(frameWorkspace()->tasks().size(), 2u);
    ASSERT_TRUE(waitFor(
        [&] { return frameWorkspace()->tasks().size() == 0 && !tools.runner().isRunning(OutputPane::Build); },
        120000))
        << output(frame, OutputPane::Build);
    for (const char* name : {"One", "Two", "Three"})
        EXPECT_TRUE(fs::exists(folder.path() / "Hello/output/classes/p" / (std::string(name) + ".class")))
            << name << "\n"
            << output(frame, OutputPane::Build);
    closeFrame(frame);
}

TEST_F(ProjectTreeCommandsTest, RunDefaultTargetOfABuildFileInTheTree) {
    TALVOR_REQUIRE(
        !runProcessCaptureOutput(std::vector<std::string>{"sh", "-c", "command -v ant"}, 10000).empty(),
        "no Ant on this machine (ant)");
    folder.write("Hello/src/build.xml",
                 "<project default=\"hi\">\n"
                 "  <target name=\"hi\"><echo message=\"hi from the tree\"/></target>\n"
                 "</project>\n");
    CMainFrame& frame = frameWithSample();
    settings.useDefaultAnt = true;
    select(frame, {src().findChild(path("Hello/src/build.xml"))});
    ASSERT_TRUE(frame.projectCommands()->run(kCmdRunDefaultTarget));
    ASSERT_TRUE(waitFor(
        [&] {
            return output(frame, OutputPane::Ant).find("Execute ant script Completed") != std::string::npos;
        },
        60000))
        << output(frame, OutputPane::Ant);
    const std::string shown = output(frame, OutputPane::Ant);
    EXPECT_NE(shown.find(">Start executing ant script [build.xml] ..."), std::string::npos) << shown;
    EXPECT_NE(shown.find("hi from the tree"), std::string::npos) << shown;
    closeFrame(frame);
}

} // namespace
} // namespace talvor
