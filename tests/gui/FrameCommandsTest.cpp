// The main frame's File, Build and Run commands, its dynamic menus and its timer, in this process
// with the real frame, the sample workspace, editors and tools.
#include "MainFrameFixture.h"
#include "UiTestSupport.h"

#include "classpath/PackageManager.h"
#include "core/UiLanguageSelector.h"
#include "core/WorkerRegistry.h"
#include "dialogs/wx/DlgNewFile.h"
#include "editing/TextModel.h"
#include "editing/wx/EditorControl.h"
#include "editors/EditorDocument.h"
#include "editors/EditorServices.h"
#include "editors/wx/EditorDoc.h"
#include "editors/wx/EditorDocOpener.h"
#include "editors/wx/EditorTemplates.h"
#include "editors/wx/GenericEditorView.h"
#include "editors/wx/LanguageEditorView.h"
#include "editors/wx/LanguageTemplates.h"
#include "editors/wx/MarkupReparser.h"
#include "editors/wx/XmlEditorView.h"
#include "panes/OutlineCommands.h"
#include "panes/wx/PanOutlines.h"
#include "panes/wx/PanPackageFrame.h"
#include "panes/wx/PanProjectManager.h"
#include "panes/wx/PanProperties.h"
#include "panes/wx/WxTreePort.h"
#include "platform/SingleLock.h"
#include "project/model/AdmAppRunProfile.h"
#include "project/model/AdmFolder.h"
#include "project/model/AdmProject.h"
#include "project/model/AdmSource.h"
#include "project/settings/DocumentTypes.h"
#include "project/settings/EditorTextStylesInDocuments.h"
#include "project/settings/JdkProfileActivation.h"
#include "project/wx/OutputsView.h"
#include "shell/wx/DynamicMenus.h"
#include "shell/wx/FileCommands.h"
#include "shell/wx/PaneGroups.h"
#include "sourcemodel/HtmlSource.h"
#include "support/TestJdk.h"
#include "symbols/ClassInfo.h"
#include "symbols/DeltaSlot.h"
#include "symbols/FieldInfo.h"
#include "symbols/SymbolsLockState.h"
#include "ui/CommandIds.h"
#include "ui/wx/DlgProjectList.h"
#include "ui/wx/DlgSave.h"
#include "ui/wx/HelpOpener.h"

#include <wx/app.h>
#include <wx/menu.h>
#include <wx/statusbr.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <thread>

namespace talvor {
namespace {

namespace fs = std::filesystem;

class FrameCommandsTest : public MainFrameFixture {
protected:
    FrameCommandsTest() {
        LanguageTemplates::add(manager, editorServices);
        EditorTemplates::addGeneric(manager, editorServices);
        documents.setOpener(&opener);
        editorServices.commands = &commands;
        editorServices.settings = &settings;
        settings.promptForBuild = false;
        tools.builder().setPromptForBuild(false);
    }
    ~FrameCommandsTest() override { documents.setOpener(nullptr); }

    CMainFrame& frameWithSample() {
        fs::copy(fs::path(TALVOR_SOURCE_DIR) / "data/samples/Hello", folder.path() / "Hello",
                 fs::copy_options::recursive);
        CMainFrame& frame = newFrame();
        editorServices.shell = &frame;
        EXPECT_TRUE(frame.openWorkspaceFile((folder.path() / "Hello/Hello.cws").string()));
        guitest::settle();
        return frame;
    }
    AdmProject& project() { return *frameWorkspace()->getActiveProject(); }
    // The active run profile runs a program that prints a line and then sleeps two minutes.
    bool runsSleeper() {
        folder.write("Hello/src/Sleeper.java",
                     "public class Sleeper {\n"
                     "    public static void main(String[] args) throws Exception {\n"
                     "        System.out.println(\"sleeping\");\n"
                     "        Thread.sleep(120000);\n"
                     "    }\n"
                     "}\n");
        auto* profile = dynamic_cast<AdmAppRunProfile*>(project().getActiveRunProfile());
        if (profile == nullptr)
            return false;
        profile->setMainClass("Sleeper");
        return true;
    }
    // The command as the menu sends it, after the menus were brought up to date.
    bool enabled(CMainFrame& frame, unsigned id) {
        frame.UpdateWindowUI(wxUPDATE_UI_RECURSE);
        wxMenuItem* item = frame.GetMenuBar()->FindItem(windowIdOfCommand(id));
        return item != nullptr ? item->IsEnabled() : commands.state(id, frame.uiState()).enabled;
    }
    void post(CMainFrame& frame, unsigned id) {
        wxCommandEvent event(wxEVT_MENU, windowIdOfCommand(id));
        event.SetEventObject(&frame);
        frame.ProcessWindowEvent(event);
        guitest::settle();
    }
    std::string pane(CMainFrame& frame, OutputPane which) {
        auto* outputs = dynamic_cast<OutputsView*>(frame.panes().paneWindow(pane::kOutputs));
        return outputs != nullptr ? outputs->shownText(which) : std::string();
    }
    // Opens the main menu of that title as the user would (its open event, then the update of its
    // entries) and answers the menu that holds the command's entry; nullptr when none does.
    wxMenu* openMenu(CMainFrame& frame, const char* title, unsigned command) {
        wxMenuBar* bar = frame.GetMenuBar();
        const int index = bar->FindMenu(title);
        if (index == wxNOT_FOUND) {
            return nullptr;
        }
        wxMenu* menu = bar->GetMenu(static_cast<std::size_t>(index));
        wxMenuEvent opened(wxEVT_MENU_OPEN, 0, menu);
        opened.SetEventObject(&frame);
        frame.ProcessWindowEvent(opened);
        frame.UpdateWindowUI(wxUPDATE_UI_RECURSE);
        wxMenuItem* item = menu->FindItem(windowIdOfCommand(command));
        return item != nullptr ? item->GetMenu() : nullptr;
    }
    EditorDoc* editorOf(DocumentHost::DocumentId id) {
        return dynamic_cast<EditorDoc*>(documents.editor(id));
    }
    void close(CMainFrame& frame) {
        // Nothing is left to ask about at the end.
        for (DocumentHost::DocumentId id : documents.documents()) {
            documents.setModified(id, false);
        }
        closeFrame(frame);
    }

    EditorServices editorServices{documents, prompter};
    EditorDocOpener opener{manager};
};

TEST_F(FrameCommandsTest, F7BuildsWithJavacFillsTheBackupCopyAndASecondBuildReplacesIt) {
    TALVOR_REQUIRE_JDK();
    createDefaultJdkProfile(model.profiles(), settings);
    CMainFrame& frame = frameWithSample();
    const fs::path backup = folder.path() / "Hello/backupBuild";
    EXPECT_TRUE(enabled(frame, 32850));
    EXPECT_FALSE(enabled(frame, 33291)); // Cancel Build: nothing builds
    post(frame, 32850);
    EXPECT_TRUE(tools.runner().isRunning(OutputPane::Build));
    EXPECT_FALSE(enabled(frame, 32850)); // no second build meanwhile
    EXPECT_TRUE(enabled(frame, 33291));
    ASSERT_TRUE(waitFor(
        [&] { return pane(frame, OutputPane::Build).find(">Build Process Completed") != std::string::npos; },
        60000))
        << pane(frame, OutputPane::Build);
    ASSERT_TRUE(tools.builder().waitForBackup(30000));
    EXPECT_TRUE(fs::exists(backup / "Hello.class"));

    // The copy of the next build has no class of the last one left over.
    std::ofstream(backup / "Gone.class") << "stale";
    fs::create_directories(backup / "old");
    std::ofstream(backup / "old/Older.class") << "stale";
    post(frame, 32850);
    ASSERT_TRUE(waitFor([&] { return !tools.runner().isRunning(OutputPane::Build); }, 60000));
    ASSERT_TRUE(tools.builder().waitForBackup(30000));
    EXPECT_TRUE(fs::exists(backup / "Hello.class"));
    EXPECT_FALSE(fs::exists(backup / "Gone.class"));
    EXPECT_FALSE(fs::exists(backup / "old/Older.class"));
    const std::string shown = pane(frame, OutputPane::Build);
    EXPECT_EQ(shown.find(">Build Process Completed"), shown.rfind(">Build Process Completed")) << shown;
    // The last build's copy holds a class: Execute Last Build runs it.
    EXPECT_TRUE(enabled(frame, 33384));
    close(frame);
}

TEST_F(FrameCommandsTest, ASleepingProgramIsRestartedAndTerminatedFromTheRunMenu) {
    TALVOR_REQUIRE_JDK();
    createDefaultJdkProfile(model.profiles(), settings);
    CMainFrame& frame = frameWithSample();
    ASSERT_TRUE(runsSleeper());
    post(frame, 32850);
    ASSERT_TRUE(waitFor([&] { return !tools.runner().isRunning(OutputPane::Build); }, 60000));
    ASSERT_NE(pane(frame, OutputPane::Build).find(">Build Process Completed"), std::string::npos)
        << pane(frame, OutputPane::Build);

    post(frame, 33078);
    ASSERT_TRUE(
        waitFor([&] { return pane(frame, OutputPane::Run).find("sleeping") != std::string::npos; }, 30000))
        << pane(frame, OutputPane::Run);
    EXPECT_FALSE(enabled(frame, 33078)); // Execute
    EXPECT_FALSE(enabled(frame, 32850)); // Build Project
    EXPECT_TRUE(enabled(frame, 33102));  // Terminate
    EXPECT_TRUE(enabled(frame, 33289));  // Restart

    // Restart: the program ends and the same profile runs again; the run pane says so.
    post(frame, 33289);
    ASSERT_TRUE(waitFor(
        [&] {
            const std::string run = pane(frame, OutputPane::Run);
            const auto terminated = run.find(">Process Terminated.");
            return terminated != std::string::npos && run.find("sleeping", terminated) != std::string::npos;
        },
        30000))
        << pane(frame, OutputPane::Run);
    std::string run = pane(frame, OutputPane::Run);
    EXPECT_EQ(run.rfind("Restarting", 0), 0u) << run;
    EXPECT_EQ(run.find("Run Process Completed"), std::string::npos) << run;
    EXPECT_TRUE(tools.runner().isRunning(OutputPane::Run));

    post(frame, 33102);
    ASSERT_TRUE(waitFor([&] { return !tools.runner().isRunning(OutputPane::Run); }, 30000));
    guitest::settle();
    run = pane(frame, OutputPane::Run);
    EXPECT_NE(run.find(">Process Terminated.\n\n>Run Process Completed\n"), std::string::npos) << run;
    EXPECT_TRUE(enabled(frame, 33078));
    EXPECT_FALSE(enabled(frame, 33102));
    close(frame);
}

// Whether the process is gone (a zombie nobody reaped counts as gone: it runs nothing).
bool processGone(const std::string& pid) {
    std::ifstream stat("/proc/" + pid + "/stat");
    std::string line;
    if (!std::getline(stat, line))
        return true;
    const auto close = line.rfind(')');
    return close != std::string::npos && line.size() > close + 2 && line[close + 2] == 'Z';
}

// What the user types into the Run pane reaches the running program's standard input, also before
// it has written anything; closing the frame ends the program and its runner's thread.
TEST_F(FrameCommandsTest, TypingIntoTheRunPaneFeedsTheProgramAndCloseEndsIt) {
    TALVOR_REQUIRE_JDK();
    createDefaultJdkProfile(model.profiles(), settings);
    CMainFrame& frame = frameWithSample();
    const fs::path pidFile = folder.path() / "echo.pid";
    folder.write("Hello/src/Echo.java",
                 "import java.io.*;\n"
                 "public class Echo {\n"
                 "    public static void main(String[] args) throws IOException {\n"
                 "        try (Writer pid = new FileWriter(\"" +
                     pidFile.string() +
                     "\")) {\n"
                     "            pid.write(Long.toString(ProcessHandle.current().pid()));\n"
                     "        }\n"
                     "        BufferedReader in = new BufferedReader(new InputStreamReader(System.in));\n"
                     "        for (String line; (line = in.readLine()) != null;)\n"
                     "            System.out.println(\"echo: [\" + line + \"]\");\n"
                     "    }\n"
                     "}\n");
    auto* profile = dynamic_cast<AdmAppRunProfile*>(project().getActiveRunProfile());
    ASSERT_NE(profile, nullptr);
    profile->setMainClass("Echo");
    post(frame, 32850);
    ASSERT_TRUE(waitFor([&] { return !tools.runner().isRunning(OutputPane::Build); }, 60000));
    ASSERT_NE(pane(frame, OutputPane::Build).find(">Build Process Completed"), std::string::npos)
        << pane(frame, OutputPane::Build);

    post(frame, 33078);
    ASSERT_TRUE(waitFor(
        [&] {
            std::error_code error;
            const auto size = fs::file_size(pidFile, error);
            return !error && size > 0;
        },
        30000))
        << pane(frame, OutputPane::Run);
    std::string pid;
    std::ifstream(pidFile) >> pid;
    ASSERT_FALSE(pid.empty());
    ASSERT_TRUE(tools.runner().isRunning(OutputPane::Run));
    const std::vector<std::string> workers = WorkerRegistry::global().runningNames();
    EXPECT_NE(std::find(workers.begin(), workers.end(), "tool runner"), workers.end());

    // The program has written nothing yet and waits for a line: the pane takes it at once.
    auto* outputs = dynamic_cast<OutputsView*>(frame.panes().paneWindow(pane::kOutputs));
    ASSERT_NE(outputs, nullptr);
    wxTextCtrl& console = outputs->textControl(OutputPane::Run);
    console.SetFocus();
    const std::string before = pane(frame, OutputPane::Run);
    for (const char c : std::string("hellx"))
        guitest::typeChar(console, c);
    guitest::typeChar(console, WXK_BACK);
    guitest::typeChar(console, 'o');
    EXPECT_EQ(pane(frame, OutputPane::Run), before + "hello");
    guitest::typeChar(console, WXK_RETURN);
    ASSERT_TRUE(waitFor(
        [&] { return pane(frame, OutputPane::Run).find("echo: [hello]") != std::string::npos; }, 30000))
        << pane(frame, OutputPane::Run);
    // A character typed with the caret in the program's output goes to the end of the input instead.
    console.SetSelection(0, 0);
    guitest::typeChar(console, 'x');
    guitest::typeChar(console, WXK_RETURN);
    ASSERT_TRUE(
        waitFor([&] { return pane(frame, OutputPane::Run).find("echo: [x]") != std::string::npos; }, 30000))
        << pane(frame, OutputPane::Run);
    EXPECT_EQ(pane(frame, OutputPane::Run).rfind(before, 0), 0u) << "the output above stays as it was";
    guitest::keepScreenshot(guitest::capture(*outputs), "run-pane-typing");

    // Closing the frame while the program waits for input ends it and lists no worker any more.
    close(frame);
    EXPECT_TRUE(waitFor([&] { return processGone(pid); }, 10000)) << "the program outlived the frame";
    EXPECT_EQ(WorkerRegistry::global().runningCount(), 0u);
}

TEST_F(FrameCommandsTest, StopAntEndsAntAndEveryProcessItStarted) {
    TALVOR_REQUIRE_JDK();
    createDefaultJdkProfile(model.profiles(), settings);
    CMainFrame& frame = frameWithSample();
    const fs::path pidFile = folder.path() / "child.pid";
    fs::create_directories(project().getOutputPath());
    std::ofstream(fs::path(project().getOutputPath()) / "build.xml")
        << "<project name=\"Hello\" default=\"wait\">\n"
           "  <target name=\"wait\">\n"
           "    <exec executable=\"sh\">\n"
           "      <arg value=\"-c\"/>\n"
           "      <arg value=\"echo $$$$ > '"
        << pidFile.string()
        << "'; sleep 120\"/>\n"
           "    </exec>\n"
           "  </target>\n"
           "</project>\n";
    EXPECT_FALSE(enabled(frame, 33367)); // nothing to stop yet
    post(frame, 33371);
    ASSERT_TRUE(tools.runner().isRunning(OutputPane::Ant)) << pane(frame, OutputPane::Ant);
    std::string child;
    ASSERT_TRUE(waitFor(
        [&] {
            std::ifstream(pidFile) >> child;
            return !child.empty();
        },
        60000))
        << pane(frame, OutputPane::Ant);
    EXPECT_TRUE(enabled(frame, 33367));
    EXPECT_FALSE(processGone(child));

    post(frame, 33367);
    ASSERT_TRUE(waitFor([&] { return !tools.runner().isRunning(OutputPane::Ant); }, 30000));
    EXPECT_TRUE(waitFor([&] { return processGone(child); }, 10000))
        << "Ant's own child " << child << " is left";
    EXPECT_NE(pane(frame, OutputPane::Ant).find(">Ant Process Terminated."), std::string::npos)
        << pane(frame, OutputPane::Ant);
    EXPECT_FALSE(enabled(frame, 33367));
    close(frame);
}

TEST_F(FrameCommandsTest, NewFileOpensAnUntitledClassAndTheToolbarsDocumentsCountOn) {
    // A keyword colour only this test uses, for the shared keyword style.
    const wxColour keyword(0xD0, 0x00, 0xD0);
    settings.documentTextStyles->get(kDocGeneric)->at(5).fore = 0xD000D0;
    CMainFrame& frame = newFrame();
    editorServices.shell = &frame;
    DocumentHost::DocumentId made = 0;
    {
        DlgNewFile dialog(
            &frame, FileTemplateCatalog(FileTemplateCatalog::defaultRoot()),
            [&](const FileTemplate* chosen) { made = frame.fileCommands().newFromTemplate(chosen); });
        DlgFileGeneral& page = dialog.page();
        const long category = page.categoryList()->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
        ASSERT_GE(category, 0);
        EXPECT_EQ(page.categoryList()->GetItemText(category), "Java Source Code");
        ASSERT_NE(page.selectedTemplate(), nullptr);
        EXPECT_EQ(page.selectedTemplate()->name, "Class");
        dialog.choose();
    }
    guitest::settle();
    ASSERT_NE(made, 0u);
    EXPECT_EQ(documents.title(made), "Untitled1.java");
    EXPECT_EQ(documents.path(made), "");
    EditorDoc* doc = editorOf(made);
    ASSERT_NE(doc, nullptr);
    const std::string text(doc->document().text().characters());
    EXPECT_NE(text.find("public class Untitled1 {"), std::string::npos) << text;
    EXPECT_NE(text.find("public Untitled1() {"), std::string::npos) << text;
    EXPECT_EQ(text.find("FileName"), std::string::npos) << text;
    EXPECT_EQ(text.find("FileDate"), std::string::npos) << text;
    // Shown with its keywords coloured, the first of them on the class line (the comment above has none).
    frame.Raise();
    guitest::settle();
    EditorControl& control = doc->editorView()->control();
    const wxImage shot = guitest::capture(control);
    guitest::keepScreenshot(shot, "new-file-untitled1");
    const wxRect all(0, 0, shot.GetWidth(), shot.GetHeight());
    EXPECT_GT(guitest::countPixels(shot, keyword, all), 20);
    const wxRect found = guitest::boundsOf(shot, keyword, all);
    const int classLine = control.PointFromPosition(static_cast<int>(text.find("public class"))).y;
    EXPECT_GE(found.y, classLine - 2);
    EXPECT_LT(found.y, classLine + control.TextHeight(0)) << found.y << " " << classLine;

    // The template went in as one step: one undo takes it all out.
    doc->document().text().undo();
    EXPECT_EQ(doc->document().text().length(), 0);

    post(frame, 33253);
    bool textDocument = false;
    for (DocumentHost::DocumentId id : documents.documents()) {
        textDocument = textDocument || documents.title(id) == "Untitled2.txt";
    }
    EXPECT_TRUE(textDocument);
    close(frame);
}

// The Window menu lists every window of the tabs and brings the chosen one forward; the frame's
// title, the properties and the status fields follow the window in front; Close All leaves no
// output of the workspace behind.
TEST_F(FrameCommandsTest, TheWindowMenuAndTheFrameFollowTheWindowInFront) {
    CMainFrame& frame = frameWithSample();
    const fs::path hello = folder.path() / "Hello/src/Hello.java";
    DocumentHost::DocumentId named = documents.findOpen(hello.string());
    if (named == 0)
        named = documents.open(hello.string(), "", nullptr);
    ASSERT_NE(named, 0u);
    const DocumentHost::DocumentId unnamed =
        frame.fileCommands().newUntitledDocument(NewDocumentKind::Java, ".java");
    ASSERT_NE(unnamed, 0u);
    guitest::settle();
    EXPECT_EQ(frame.GetTitle(), "Untitled1.java - TALVOR Vare");

    wxMenu* window = openMenu(frame, "Window", 32861);
    ASSERT_NE(window, nullptr);
    std::vector<std::string> slots;
    for (wxMenuItem* item : window->GetMenuItems())
        if (item->GetItemLabelText().StartsWith("1 ") || item->GetItemLabelText().StartsWith("2 "))
            slots.push_back(item->GetItemLabelText().utf8_string());
    EXPECT_EQ(slots, (std::vector<std::string>{"1 Hello.java", "2 Untitled1.java"}));
    EXPECT_TRUE(enabled(frame, 32861));
    post(frame, 32861);
    guitest::settle();
    EXPECT_TRUE(documents.isActive(named));
    EXPECT_EQ(frame.GetTitle(), "Hello.java - TALVOR Vare");
    EXPECT_EQ(frame.properties()->currentItem(), documents.item(named));

    tools.output().append(OutputPane::Run, "a run of the workspace\n", TextKind::Plain);
    frame.GetStatusBar()->SetStatusText("Line: 3, Col: 1, Character: 1", CMainFrame::kPositionField);
    post(frame, 32985); // Close All
    guitest::settle();
    EXPECT_EQ(frameWorkspace(), nullptr);
    EXPECT_EQ(pane(frame, OutputPane::Run), "");
    EXPECT_EQ(frame.GetTitle(), "TALVOR Vare");
    EXPECT_EQ(frame.GetStatusBar()->GetStatusText(CMainFrame::kPositionField), "");
    close(frame);
}

// A run whose classes are stale asks to rebuild; after Yes the build runs and then the program, in
// the run layout, whose end brings the normal layout back. The run's class path holds no module file.
TEST_F(FrameCommandsTest, AStaleRunRebuildsThenRunsInTheRunLayout) {
    TALVOR_REQUIRE_JDK();
    createDefaultJdkProfile(model.profiles(), settings);
    CMainFrame& frame = frameWithSample();
    ASSERT_TRUE(runsSleeper());
    tools.builder().setPromptForBuild(true);
    prompter.expectQuestion("Updated class files not found. Rebuild?", PromptAnswer::Yes);
    post(frame, 33078);
    ASSERT_TRUE(
        waitFor([&] { return pane(frame, OutputPane::Run).find("sleeping") != std::string::npos; }, 90000))
        << pane(frame, OutputPane::Build) << pane(frame, OutputPane::Run);
    EXPECT_TRUE(prompter.done());
    EXPECT_NE(pane(frame, OutputPane::Build).find(">Build Process Completed"), std::string::npos)
        << pane(frame, OutputPane::Build);
    EXPECT_EQ(pane(frame, OutputPane::Run).find(".jmod"), std::string::npos) << pane(frame, OutputPane::Run);
    EXPECT_EQ(frame.layoutId(), DockLayout::kRun);

    post(frame, 33102); // Terminate
    ASSERT_TRUE(waitFor([&] { return !tools.runner().isRunning(OutputPane::Run); }, 30000));
    guitest::settle();
    EXPECT_EQ(frame.layoutId(), DockLayout::kNormal);
    close(frame);
}

TEST_F(FrameCommandsTest, SaveAllWritesNamedDocumentsAndLeavesAnUnnamedOneAlone) {
    CMainFrame& frame = frameWithSample();
    const fs::path hello = folder.path() / "Hello/src/Hello.java";
    DocumentHost::DocumentId named = documents.findOpen(hello.string());
    if (named == 0) {
        named = documents.open(hello.string(), "", nullptr);
    }
    ASSERT_NE(named, 0u);
    editorOf(named)->document().text().insertText(0, "// saved by Save All\n");
    const DocumentHost::DocumentId unnamed =
        frame.fileCommands().newUntitledDocument(NewDocumentKind::Java, ".java", "class FileName {}\n");
    ASSERT_NE(unnamed, 0u);
    ASSERT_TRUE(documents.isModified(unnamed));
    EXPECT_TRUE(enabled(frame, 32931));
    post(frame, 32931); // the scripted prompter fails the test on any question
    EXPECT_NE(testsupport::readFileBytes(hello).find("// saved by Save All"), std::string::npos);
    EXPECT_FALSE(documents.isModified(named));
    EXPECT_TRUE(documents.isModified(unnamed));
    EXPECT_EQ(documents.path(unnamed), "");
    close(frame);
}

TEST_F(FrameCommandsTest, RunExecuteAsListsTheActiveProjectsProfilesWhenTheMenuOpens) {
    CMainFrame& frame = frameWithSample();
    for (const char* name : {"Server", "Tests"}) {
        auto profile = std::make_unique<AdmAppRunProfile>(&project());
        profile->setName(name);
        project().addRunProfile(std::move(profile));
    }
    project().setActiveRunProfile(project().getRunProfiles()[2].get());

    wxMenu* executeAs = openMenu(frame, "Run", 12000);
    ASSERT_NE(executeAs, nullptr);
    // The sample's project holds the built-in "Run" and its file's "Hello"; two more were added.
    const auto& profiles = project().getRunProfiles();
    ASSERT_EQ(profiles.size(), 4u);
    ASSERT_EQ(executeAs->GetMenuItemCount(), 4u);
    for (std::size_t i = 0; i < profiles.size(); ++i) {
        wxMenuItem* item = executeAs->FindItemByPosition(i);
        EXPECT_EQ(commandOfWindowId(item->GetId()), 12000 + i);
        EXPECT_EQ(item->GetItemLabelText().utf8_string(), profiles[i]->getName());
        EXPECT_TRUE(item->IsEnabled());
        EXPECT_EQ(item->IsChecked(), i == 2) << i;
    }
    EXPECT_EQ(executeAs->FindItemByPosition(3)->GetItemLabelText(), "Tests");
    // Opened again: built anew, not added to.
    EXPECT_EQ(openMenu(frame, "Run", 12000), executeAs);
    EXPECT_EQ(executeAs->GetMenuItemCount(), 4u);
    // The Run button's drop-down lists the same.
    std::unique_ptr<wxMenu> dropDown(frame.dynamicMenus().createRunMenu());
    EXPECT_EQ(dropDown->GetMenuItemCount(), 4u);
    EXPECT_TRUE(dropDown->FindItemByPosition(2)->IsChecked());
    EXPECT_EQ(dropDown->FindItemByPosition(3)->GetItemLabelText(), "Tests");

    // Without a workspace one disabled "(Profiles)".
    ASSERT_TRUE(frame.closeWorkspace());
    EXPECT_EQ(openMenu(frame, "Run", 12000), executeAs);
    ASSERT_EQ(executeAs->GetMenuItemCount(), 1u);
    EXPECT_EQ(executeAs->FindItemByPosition(0)->GetItemLabelText(), "(Profiles)");
    EXPECT_FALSE(executeAs->FindItemByPosition(0)->IsEnabled());
    close(frame);
}

TEST_F(FrameCommandsTest, TwoLanguageFilesGiveThreeLanguagesTheOneInUseChecked) {
    folder.write("lang/talvorDEU.lang", "LanguageId=1031\n[Strings]\n");
    folder.write("lang/talvorFRA.lang", "LanguageId=1036\n[Strings]\n");
    UiLanguageSelector languages(profile, (folder.path() / "lang").string(), "talvor");
    languages.setCurrentLanguage(1036);
    CMainFrame& frame = newFrame();
    frame.dynamicMenus().setLanguages(&languages);
    wxMenu* language = openMenu(frame, "Tools", 28416);
    ASSERT_NE(language, nullptr);
    ASSERT_EQ(language->GetMenuItemCount(), 3u);
    EXPECT_EQ(commandOfWindowId(language->FindItemByPosition(2)->GetId()), 28418u);
    EXPECT_FALSE(language->FindItemByPosition(0)->IsChecked());
    EXPECT_FALSE(language->FindItemByPosition(1)->IsChecked());
    EXPECT_TRUE(language->FindItemByPosition(2)->IsChecked()); // files by name: DEU, then FRA
    EXPECT_NE(language->FindItemByPosition(1)->GetItemLabelText(),
              language->FindItemByPosition(2)->GetItemLabelText());
    frame.dynamicMenus().setLanguages(nullptr);
    close(frame);
}

// A project file whose only source root is `root` (relative to the project's folder).
std::string projectFile(const std::string& root) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<project version=\"010100\" type=\"0\">\n"
           "    <target name=\"compile_project\">\n        <javac outputpath=\"./output\">\n"
           "            <src path=\"" +
           root + "\" />\n        </javac>\n    </target>\n</project>\n";
}

TEST_F(FrameCommandsTest, CompileFileOfAFileInTwoProjectsAsksWhichProject) {
    folder.write("w/shared/A.java", "class A {}\n");
    folder.write("w/one/one.cpj", projectFile("../shared"));
    folder.write("w/two/two.cpj", projectFile("../shared"));
    folder.write("w/w.cws",
                 "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<project version=\"010100\">\n"
                 "    <target name=\"workspace\">\n        <property name=\"name\" value=\"w\" />\n"
                 "        <projs>\n            <proj>./one/one.cpj</proj>\n"
                 "            <proj>./two/two.cpj</proj>\n        </projs>\n"
                 "        <setting>\n            <activeproj>one</activeproj>\n        </setting>\n"
                 "    </target>\n</project>\n");
    CMainFrame& frame = newFrame();
    editorServices.shell = &frame;
    ASSERT_TRUE(frame.openWorkspaceFile((folder.path() / "w/w.cws").string()));
    for (const auto& each : frameWorkspace()->getProjects()) {
        each->listRootFolders();
    }
    const DocumentHost::DocumentId id =
        documents.open((folder.path() / "w/shared/A.java").string(), "", nullptr);
    ASSERT_NE(id, 0u);
    documents.linkItems(id);
    ASSERT_EQ(documents.linkedItems(id).size(), 2u);
    EXPECT_TRUE(enabled(frame, 32851));
    EXPECT_EQ(commands.state(32851, frame.uiState()).text.value_or(""), "Compile A.java");

    std::vector<std::string> listed;
    std::function<void(int)> answer = [&](int tries) {
        wxTheApp->CallAfter([&, tries] {
            for (wxWindow* window : wxTopLevelWindows) {
                if (auto* dialog = dynamic_cast<DlgProjectList*>(window);
                    dialog != nullptr && dialog->IsModal()) {
                    for (unsigned i = 0; i < dialog->list()->GetCount(); ++i) {
                        listed.push_back(dialog->list()->GetString(i).utf8_string());
                    }
                    dialog->EndModal(wxID_CANCEL);
                    return;
                }
            }
            if (tries > 0) {
                answer(tries - 1);
            }
        });
    };
    answer(200);
    post(frame, 32851);
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, (std::vector<std::string>{"one", "two"}));
    EXPECT_FALSE(tools.runner().isRunning(OutputPane::Build)); // cancelled: nothing compiles
    close(frame);
}

class RecordingTarget : public SymbolChangeTarget {
public:
    explicit RecordingTarget(std::string path) : path_(std::move(path)) {}
    std::string shownSourcePath() const override { return path_; }
    void symbolChanged(Change change, const Delta::SymbolRef& symbol) override {
        seen.push_back((change == Change::Add ? "add " : "other ") + utf8OrEmpty(symbol->name));
    }
    // Sets the sample's opening voided: not what these tests follow.
    void changesDropped() override { ++dropped; }
    std::vector<std::string> seen;
    int dropped = 0;

private:
    std::string path_;
};

TEST_F(FrameCommandsTest, BuildWorkspaceStopsAtTheFirstProjectThatFails) {
    TALVOR_REQUIRE_JDK();
    createDefaultJdkProfile(model.profiles(), settings);
    folder.write("w/one/src/A.java", "class A { int broken = ; }\n");
    folder.write("w/two/src/B.java", "class B {}\n");
    folder.write("w/one/one.cpj", projectFile("./src"));
    folder.write("w/two/two.cpj", projectFile("./src"));
    folder.write("w/w.cws",
                 "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<project version=\"010100\">\n"
                 "    <target name=\"workspace\">\n        <property name=\"name\" value=\"w\" />\n"
                 "        <projs>\n            <proj>./one/one.cpj</proj>\n"
                 "            <proj>./two/two.cpj</proj>\n        </projs>\n"
                 "        <setting>\n            <activeproj>two</activeproj>\n        </setting>\n"
                 "    </target>\n</project>\n");
    CMainFrame& frame = newFrame();
    editorServices.shell = &frame;
    ASSERT_TRUE(frame.openWorkspaceFile((folder.path() / "w/w.cws").string()));
    EXPECT_TRUE(enabled(frame, 33182));
    post(frame, 33182);
    ASSERT_TRUE(waitFor(
        [&] { return pane(frame, OutputPane::Build).find(">Build Process Failed") != std::string::npos; },
        60000))
        << pane(frame, OutputPane::Build);
    // Time for a wrongly queued second build to start, then nothing more ran.
    waitFor([] { return false; }, 1500);
    EXPECT_FALSE(tools.runner().isRunning(OutputPane::Build));
    const std::string shown = pane(frame, OutputPane::Build);
    EXPECT_EQ(shown.find(">Command:"), shown.rfind(">Command:")) << "one compile only\n" << shown;
    EXPECT_FALSE(fs::exists(folder.path() / "w/two/output/B.class")) << shown;
    EXPECT_EQ(shown.find(">Build Process Completed"), std::string::npos) << shown;
    EXPECT_TRUE(enabled(frame, 33182)) << "a new build may start";
    close(frame);
}

TEST_F(FrameCommandsTest, ExistingProjectsJoinTheWorkspaceAndTheWizardIsAHook) {
    folder.write("w/one/one.cpj", projectFile("./src"));
    folder.write("w/two/two.cpj", projectFile("./src"));
    folder.write("elsewhere/one/one.cpj", projectFile("./src"));
    folder.write("w/w.cws",
                 "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<project version=\"010100\">\n"
                 "    <target name=\"workspace\">\n        <property name=\"name\" value=\"w\" />\n"
                 "        <projs>\n            <proj>./one/one.cpj</proj>\n        </projs>\n"
                 "    </target>\n</project>\n");
    CMainFrame& frame = newFrame();
    EXPECT_EQ(frame.addExistingProjects({(folder.path() / "w/two/two.cpj").string()}), 0) << "no workspace";
    ASSERT_TRUE(frame.openWorkspaceFile((folder.path() / "w/w.cws").string()));
    // A missing file and the second "one" are said and left out; the rest joins.
    prompter.expectMessage("Error: Project with the same name already exists.").expectMessage("");
    EXPECT_EQ(frame.addExistingProjects({(folder.path() / "elsewhere/one/one.cpj").string(),
                                         (folder.path() / "w/two/two.cpj").string(),
                                         (folder.path() / "w/gone/gone.cpj").string()}),
              1);
    EXPECT_TRUE(prompter.done());
    EXPECT_NE(prompter.lastMessage().find("gone.cpj"), std::string::npos) << prompter.lastMessage();
    std::vector<std::string> names;
    for (const auto& each : frameWorkspace()->getProjects())
        names.push_back(each->getName());
    EXPECT_EQ(names, (std::vector<std::string>{"one", "two"}));
    EXPECT_EQ(frameWorkspace()->getActiveProject()->getName(), "one");

    // New Project runs the wizard plugged in; the menu's asks for a new workspace, the tree's to add.
    std::vector<bool> asked;
    frame.setNewProjectDialog([&](wxWindow&, bool addToWorkspace) { asked.push_back(addToWorkspace); });
    EXPECT_TRUE(enabled(frame, 32982));
    post(frame, 32982);
    frame.runNewProjectDialog();
    EXPECT_EQ(asked, (std::vector<bool>{false, true}));
    frameWorkspace()->setModified(false);
    close(frame);
}

TEST_F(FrameCommandsTest, APublishedChangeReachesTheTargetOfItsFileOnTheNextTick) {
    CMainFrame& frame = frameWithSample();
    const std::string path = (folder.path() / "Hello/src/Hello.java").string();
    RecordingTarget outline(path);
    RecordingTarget other(path + ".bak");
    frame.symbolChanges().addTarget(outline);
    frame.symbolChanges().addTarget(other);

    antlr_improved::RefCount<ClassInfo> cls(new ClassInfo());
    cls->name = String("Hello");
    cls->sourcePath = String(path);
    cls->mergeState = LSymbol::Current;
    antlr_improved::RefCount<LSymbol> field(
        new FieldInfo(String("greeting"), JavaModifiers(), TypeSpec(TypeSpec::Int)));
    field->owner = cls.get();
    // A batch as a parser publishes it.
    SymbolsLockState& lock = SymbolsLockState::global();
    ASSERT_TRUE(lock.serializeSemaphore.lock());
    {
        platform::SingleLock writing(lock.writeMutex, true);
        DeltaSlot::global().recordAdded(field.get());
    }
    ASSERT_TRUE(lock.serializeSemaphore.unlock());
    EXPECT_TRUE(outline.seen.empty()); // not before the timer's turn
    EXPECT_TRUE(waitFor([&] { return !outline.seen.empty(); }, 8000));
    EXPECT_EQ(outline.seen, std::vector<std::string>{"add greeting"});
    EXPECT_TRUE(other.seen.empty());
    frame.symbolChanges().removeTarget(outline);
    frame.symbolChanges().removeTarget(other);
    close(frame);
}

TEST_F(FrameCommandsTest, AFileMadeInAWatchedSourceFolderReachesTheProjectTree) {
    CMainFrame& frame = frameWithSample();
    AdmSource& root = *project().getSourceRoots().front();
    const fs::path made = fs::path(root.getPath()) / "Made.java";
    ASSERT_EQ(root.findChild(made.string()), nullptr);
    std::ofstream(made) << "class Made {}\n";
    EXPECT_TRUE(waitFor([&] { return root.findChild(made.string()) != nullptr; }, 5000));
    close(frame);
}

TEST_F(FrameCommandsTest, AnOutsideChangeIsAskedAboutOnceWhenTheProgramIsActivated) {
    CMainFrame& frame = frameWithSample();
    const fs::path hello = folder.path() / "Hello/src/Hello.java";
    if (documents.findOpen(hello.string()) == 0) {
        ASSERT_NE(documents.open(hello.string(), "", nullptr), 0u);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::ofstream(hello, std::ios::app) << "// changed outside\n";
    wxActivateEvent activated(wxEVT_ACTIVATE_APP, true);
    prompter.expectQuestion("", PromptAnswer::No);
    wxTheApp->ProcessEvent(activated);
    guitest::settle();
    EXPECT_TRUE(prompter.done());
    wxTheApp->ProcessEvent(activated); // asked once per change
    wxActivateEvent deactivated(wxEVT_ACTIVATE_APP, false);
    wxTheApp->ProcessEvent(deactivated);
    guitest::settle();
    close(frame);
}

TEST_F(FrameCommandsTest, ARecentFileOpensAndLeavesTheList) {
    CMainFrame& frame = newFrame();
    editorServices.shell = &frame;
    const std::string first = folder.write("a/First.java", "class First {}\n");
    const std::string second = folder.write("a/Second.java", "class Second {}\n");
    recentFiles.add(first);
    recentFiles.add(second); // on top
    post(frame, 33123);
    EXPECT_NE(documents.findOpen(second), 0u);
    EXPECT_EQ(recentFiles.entries(), std::vector<std::string>{first});
    close(frame);
}

// The item of the tree whose text is `text` (depth first); an invalid id when there is none.
wxTreeItemId findTreeItem(const wxTreeCtrl& tree, const std::string& text,
                          wxTreeItemId under = wxTreeItemId()) {
    if (!under.IsOk())
        under = tree.GetRootItem();
    if (!under.IsOk())
        return {};
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = tree.GetFirstChild(under, cookie); child.IsOk();
         child = tree.GetNextChild(under, cookie)) {
        if (tree.GetItemText(child).utf8_string() == text)
            return child;
        if (const wxTreeItemId found = findTreeItem(tree, text, child); found.IsOk())
            return found;
    }
    return {};
}

std::string selectedText(const wxTreeCtrl& tree) {
    const wxTreeItemId selected = tree.GetSelection();
    return selected.IsOk() ? tree.GetItemText(selected).utf8_string() : std::string();
}

// The class view of the outline folds the method in the editor, switches to the package pane, the
// main outline and the project manager at the right items, expands and collapses by the keypad, and
// opens its help page on F1.
TEST_F(FrameCommandsTest, TheClassViewFoldsInTheEditorAndSwitchesPanes) {
    CMainFrame& frame = frameWithSample();
    const std::string hello =
        folder.write("Hello/src/Shapes.java", "/**\n * Shapes.\n */\npublic class Shapes {\n"
                                              "    public static void main(String[] args) {\n"
                                              "        int i = 0;\n        i++;\n    }\n}\n");
    project().listRootFolders();
    project().getPackageManager().getCorePackagesReady().set(); // the parse waits for no JDK here
    project().getSourceRoots().front()->walkFiles(AdmFolder::kWalkParse, std::string(), false, false);
    const DocumentHost::DocumentId id = documents.open(hello, "", nullptr);
    ASSERT_NE(id, 0u);
    documents.linkItems(id);
    EditorDoc* doc = editorOf(id);
    ASSERT_NE(doc, nullptr);
    doc->activate();
    frame.panes().showPane(pane::kOutline);
    PanOutlines& outline = *frame.outline();
    PanClassView& classes = outline.classView();
    // The project's parse runs in the background: the outline shows the model once it has the class.
    ASSERT_TRUE(waitFor(
        [&] {
            outline.showDocument(id);
            return findTreeItem(classes.tree(), "main(String[])").IsOk();
        },
        10000))
        << testing::PrintToString(guitest::childTexts(classes.tree()));

    // Collapse and Expand Definition act on the method's block in the editor, one way each.
    EditorControl& control = doc->editorView()->control();
    const int header = 4; // "public static void main(...) {"
    // The folds come with the view's idle colouring.
    ASSERT_TRUE(waitFor(
        [&] {
            doc->editorView()->onIdle();
            return (control.GetFoldLevel(header) & wxSTC_FOLDLEVELHEADERFLAG) != 0;
        },
        5000));
    classes.tree().SelectItem(findTreeItem(classes.tree(), "main(String[])"));
    classes.runCommand(OutlineCommands::kCollapseDefinition);
    EXPECT_FALSE(control.GetFoldExpanded(header));
    EXPECT_FALSE(control.GetLineVisible(header + 1));
    EXPECT_TRUE(control.GetFoldExpanded(header - 1)) << "the class stays open";
    classes.runCommand(OutlineCommands::kCollapseDefinition); // collapsed already: nothing
    EXPECT_FALSE(control.GetFoldExpanded(header));
    classes.runCommand(OutlineCommands::kExpandDefinition);
    EXPECT_TRUE(control.GetFoldExpanded(header));
    EXPECT_TRUE(control.GetLineVisible(header + 1));

    // Keypad - and * on release with Num Lock on collapse and expand the whole tree; not without it.
    const wxTreeItemId classItem = findTreeItem(classes.tree(), "Shapes");
    ASSERT_TRUE(classItem.IsOk());
    EXPECT_FALSE(classes.keyReleased(WXK_NUMPAD_SUBTRACT, false));
    EXPECT_TRUE(classes.tree().IsExpanded(classItem));
    EXPECT_TRUE(classes.keyReleased(WXK_NUMPAD_SUBTRACT, true));
    EXPECT_FALSE(classes.tree().IsExpanded(classItem));
    EXPECT_TRUE(classes.keyReleased(WXK_NUMPAD_MULTIPLY, true));
    EXPECT_TRUE(classes.tree().IsExpanded(classItem));
    EXPECT_FALSE(classes.keyReleased('*', true));

    // Switch to Package View: the project becomes the active one, its package and class selected.
    classes.tree().SelectItem(classItem);
    classes.runCommand(OutlineCommands::kSwitchToPackageView);
    guitest::settle();
    PanPackageFrame& packagePane = *frame.packagePane();
    EXPECT_EQ(frameWorkspace()->getActiveProject(), &project());
    EXPECT_EQ(packagePane.packageView().project(), &project());
    EXPECT_EQ(selectedText(packagePane.packageView().tree()), "(Default Package)");
    PanClassView& packageClasses = packagePane.outline().classView();
    EXPECT_EQ(selectedText(packageClasses.tree()), "Shapes");

    // Switch to Outline from the package pane's method: the main outline selects that method.
    packageClasses.tree().SelectItem(
        findTreeItem(packageClasses.tree(), "main(String[])", findTreeItem(packageClasses.tree(), "Shapes")));
    classes.tree().SelectItem(classItem);
    packageClasses.runCommand(OutlineCommands::kSwitchToOutline);
    guitest::settle();
    EXPECT_EQ(selectedText(classes.tree()), "main(String[])");

    // Switch to Project Manager from the package pane: the file's item in the project tree.
    packageClasses.runCommand(OutlineCommands::kSwitchToProjectManager);
    guitest::settle();
    auto* selected = dynamic_cast<AdmFile*>(frame.projectManager()->getSelectedItem());
    ASSERT_NE(selected, nullptr);
    EXPECT_EQ(selected->getPath(), hello);

    // F1 in the class view opens its page.
    uitest::RecordingDesktop desktop;
    setHelpDesktop(&desktop);
    EXPECT_TRUE(classes.showHelp());
    setHelpDesktop(nullptr);
    ASSERT_EQ(desktop.opened.size(), 1u);
    EXPECT_NE(desktop.opened[0].find("ClassView.html"), std::string::npos) << desktop.opened[0];
    prompter.expectQuestion("", PromptAnswer::No); // the active project changed: not saved
    close(frame);
}

// The frame asks about several modified documents in one Save Files dialog (Cancel keeps it open),
// and the watcher's reports of a document's own save leave its project item and link alone.
TEST_F(FrameCommandsTest, TheFrameAsksInOneDialogAndItsOwnSavesStayUnreported) {
    CMainFrame& frame = frameWithSample();
    const std::string hello = (folder.path() / "Hello/src/Hello.java").string();
    DocumentHost::DocumentId id = documents.findOpen(hello);
    if (id == 0)
        id = documents.open(hello, "", nullptr);
    ASSERT_NE(id, 0u);
    documents.linkItems(id);
    AdmFile* item = documents.item(id);
    ASSERT_NE(item, nullptr);

    // Our own save: the temporary file and the rename reach the watcher, not the model.
    editorOf(id)->document().text().insertText(0, "// saved by us\n");
    ASSERT_TRUE(documents.save(id, false));
    waitFor([] { return false; }, 1500); // the watcher's reports arrive meanwhile
    EXPECT_EQ(documents.item(id), item);
    EXPECT_NE(item->getProject()->findFileByPath(hello), nullptr);
    EXPECT_EQ(item->getProject()->findFileByPath(hello + ".tmp"), nullptr);
    EXPECT_TRUE(prompter.done()) << "no question about a change outside";

    // Two modified documents: one dialog lists both; Cancel stops the close.
    const std::string other = folder.write("Hello/src/Other.java", "class Other {}\n");
    const DocumentHost::DocumentId second = documents.open(other, "", nullptr);
    ASSERT_NE(second, 0u);
    editorOf(id)->document().text().insertText(0, "// one\n");
    editorOf(second)->document().text().insertText(0, "// two\n");
    int listed = -1;
    std::function<void(int)> answer = [&](int tries) {
        wxTheApp->CallAfter([&, tries] {
            for (wxWindow* window : wxTopLevelWindows) {
                if (auto* dialog = dynamic_cast<DlgSave*>(window); dialog != nullptr && dialog->IsModal()) {
                    listed = static_cast<int>(dialog->list()->GetCount());
                    dialog->EndModal(wxID_CANCEL);
                    return;
                }
            }
            if (tries > 0)
                answer(tries - 1);
        });
    };
    answer(200);
    EXPECT_FALSE(frame.Close());
    guitest::settle();
    EXPECT_EQ(listed, 2);
    EXPECT_TRUE(documents.isModified(id));
    EXPECT_TRUE(documents.isModified(second));
    prompter.expectQuestion("", PromptAnswer::No); // the new file changed the workspace: not saved
    close(frame);
}

// The XML view re-parses a project file's edited text in the background, one run at a time, at
// most once per interval, never outside a project; closing while a run goes on waits for it.
TEST_F(FrameCommandsTest, TheXmlViewReparsesAProjectFileInTheBackground) {
    CMainFrame& frame = frameWithSample();
    const std::string inside =
        folder.write("Hello/src/tasks.xml", "<project>\n  <target name=\"a\"/>\n</project>\n");
    const std::string outside = folder.write("loose/tasks.xml", "<project/>\n");
    project().listRootFolders();
    const DocumentHost::DocumentId id = documents.open(inside, "", nullptr);
    ASSERT_NE(id, 0u);
    documents.linkItems(id);
    AdmFile* item = documents.item(id);
    ASSERT_NE(item, nullptr);
    auto* view = dynamic_cast<XmlEditorView*>(editorOf(id)->editorView());
    ASSERT_NE(view, nullptr);
    const auto tagged = [&](const char* name) {
        platform::SingleLock writing(SymbolsLockState::global().writeMutex, true);
        auto* page = dynamic_cast<HtmlSource*>(item->getSourceModel().get());
        return page != nullptr && page->getTagTree()->tagsByName.count(name) != 0;
    };
    ASSERT_NE(view->reparser(), nullptr);
    MarkupReparser& reparser = *view->reparser();
    std::uint64_t now = 1'000'000;
    // The model was never parsed (the project's walk leaves an open file to its editor): the first
    // check parses the text as loaded, so the tag view has the page before any edit.
    ASSERT_TRUE(reparser.check(now));
    ASSERT_TRUE(waitFor([&] { return reparser.finished() == 1; }, 10000)) << "the first parse never ended";
    EXPECT_TRUE(tagged("target"));
    EXPECT_FALSE(reparser.check(now += MarkupReparser::kIntervalMs + 1)) << "parsed already";

    view->control().InsertText(view->control().GetLength(), "<extra/>\n");
    EXPECT_FALSE(reparser.check(now + 1000)) << "within the interval";
    ASSERT_TRUE(reparser.check(now += MarkupReparser::kIntervalMs + 1));
    EXPECT_FALSE(reparser.check(now += MarkupReparser::kIntervalMs + 1)) << "one run at a time";
    ASSERT_TRUE(waitFor([&] { return reparser.finished() == 2; }, 10000)) << "the re-parse never ended";
    EXPECT_TRUE(tagged("extra"));
    EXPECT_FALSE(reparser.check(now += MarkupReparser::kIntervalMs + 1)) << "parsed already";

    // Outside every project nothing runs.
    const DocumentHost::DocumentId loose = documents.open(outside, "", nullptr);
    ASSERT_NE(loose, 0u);
    auto* looseView = dynamic_cast<XmlEditorView*>(editorOf(loose)->editorView());
    ASSERT_NE(looseView, nullptr);
    looseView->control().InsertText(0, "<!-- x -->\n");
    EXPECT_FALSE(looseView->reparser()->check(now));
    documents.setModified(loose, false);
    documents.close(loose);

    // A close while a run goes on waits for it and leaves nothing behind.
    view->control().InsertText(0, "<!-- changed -->\n");
    ASSERT_TRUE(reparser.check(now += MarkupReparser::kIntervalMs + 1));
    documents.setModified(id, false);
    documents.close(id);
    EXPECT_EQ(documents.findOpen(inside), 0u);
    guitest::settle();
    prompter.expectQuestion("", PromptAnswer::No); // the new file changed the workspace: not saved
    close(frame);
}

// In a page the caret's tag and its end tag are highlighted and the tag view selects the tag; an edit
// stops the highlight until the page is parsed again. In Java the class view selects the method the
// caret is in.
TEST_F(FrameCommandsTest, TheCaretHighlightsItsTagAndTheOutlineFollowsIt) {
    CMainFrame& frame = frameWithSample();
    editorServices.panes = &frame; // as the application wires it
    const std::string page = "<html>\n<body>\n  <p>x</p>\n  <div>\n</body>\n</html>\n";
    const std::string path = folder.write("Hello/src/page.html", page);
    project().listRootFolders();
    project().getPackageManager().getCorePackagesReady().set(); // the parse waits for no JDK here
    project().getSourceRoots().front()->walkFiles(AdmFolder::kWalkParse, std::string(), false, false);
    const DocumentHost::DocumentId id = documents.open(path, "", nullptr);
    ASSERT_NE(id, 0u);
    documents.linkItems(id);
    ASSERT_NE(documents.item(id), nullptr);
    EditorDoc* doc = editorOf(id);
    doc->activate();
    frame.panes().showPane(pane::kOutline);
    PanOutlines& outline = *frame.outline();
    ASSERT_TRUE(waitFor(
        [&] {
            outline.showDocument(id);
            return findTreeItem(outline.tagView().tree(), "<p>").IsOk();
        },
        10000));
    EditorControl& c = doc->editorView()->control();
    const int p = static_cast<int>(page.find("<p>"));
    const int pEnd = static_cast<int>(page.find("</p>"));
    const int div = static_cast<int>(page.find("<div>"));
    const struct {
        int caret;
        EditorControl::HighlightRange first;
        EditorControl::HighlightRange second;
        const char* selected;
    } cases[] = {
        {p + 1, {p, p + 3}, {pEnd, pEnd + 4}, "<p>"},
        {pEnd + 2, {p, p + 3}, {pEnd, pEnd + 4}, "<p>"},
        {div + 1, {div, div + 5}, {-1, -1}, "<div>"}, // no end tag: bad, one range
        {p - 1, {-1, -1}, {-1, -1}, ""},              // in no tag
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.caret);
        c.GotoPos(k.caret);
        guitest::settle();
        EXPECT_EQ(c.tagRange(0), k.first);
        EXPECT_EQ(c.tagRange(1), k.second);
        EXPECT_EQ(selectedText(outline.tagView().tree()), k.selected);
    }
    // Edited and not parsed again: no highlight at a place the tags may no longer hold.
    c.GotoPos(0);
    c.InsertText(0, "<!-- new -->\n");
    c.GotoPos(p + 13 + 1);
    guitest::settle();
    EXPECT_EQ(c.tagRange(0), (EditorControl::HighlightRange{-1, -1}));
    documents.setModified(id, false);

    // Java: the caret in main's body selects main in the class view.
    const std::string hello = (folder.path() / "Hello/src/Hello.java").string();
    DocumentHost::DocumentId java = documents.findOpen(hello);
    if (java == 0)
        java = documents.open(hello, "", nullptr);
    ASSERT_NE(java, 0u);
    documents.linkItems(java);
    editorOf(java)->activate();
    PanClassView& classes = outline.classView();
    ASSERT_TRUE(waitFor(
        [&] {
            outline.showDocument(java);
            return findTreeItem(classes.tree(), "main(String[])").IsOk();
        },
        10000));
    EditorControl& j = editorOf(java)->editorView()->control();
    j.GotoPos(j.PositionFromLine(6) + 10); // inside the for loop of main
    guitest::settle();
    EXPECT_EQ(selectedText(classes.tree()), "main(String[])");
    editorServices.panes = nullptr;
    close(frame);
}

// An edited HTML page and an edited JSP page are parsed again in the background (on the view's
// clock); then their tag view shows the new tags, JSP blocks whole, and the caret's tag is
// highlighted again.
TEST_F(FrameCommandsTest, AnEditedPageIsReparsedAndItsTagViewFollows) {
    CMainFrame& frame = frameWithSample();
    editorServices.panes = &frame; // as the application wires it
    const std::string html =
        folder.write("Hello/src/page.html", "<html>\n<body>\n  <p>x</p>\n</body>\n</html>\n");
    const std::string jsp = folder.write("Hello/src/page.jsp", "<html>\n<% int a = 1; %>\n</html>\n");
    project().listRootFolders();
    project().getPackageManager().getCorePackagesReady().set(); // the parse waits for no JDK here
    project().getSourceRoots().front()->walkFiles(AdmFolder::kWalkParse, std::string(), false, false);
    frame.panes().showPane(pane::kOutline);
    PanOutlines& outline = *frame.outline();
    std::uint64_t now = 1'000'000;
    const auto openPage = [&](const std::string& path, const char* shownTag) -> LanguageEditorView* {
        const DocumentHost::DocumentId id = documents.open(path, "", nullptr);
        if (id == 0)
            return nullptr;
        documents.linkItems(id);
        editorOf(id)->activate();
        auto* view = dynamic_cast<LanguageEditorView*>(editorOf(id)->editorView());
        if (view == nullptr || view->reparser() == nullptr)
            return nullptr;
        view->setClock([&now] { return now; });
        const bool shown = waitFor(
            [&] {
                outline.showDocument(id);
                return findTreeItem(outline.tagView().tree(), shownTag).IsOk();
            },
            10000);
        return shown ? view : nullptr;
    };
    const auto reparsed = [&](LanguageEditorView& view) {
        const int before = view.reparser()->finished();
        now += MarkupReparser::kIntervalMs + 1; // the next idle check starts the run
        return waitFor([&] { return view.reparser()->finished() > before; }, 10000);
    };

    LanguageEditorView* page = openPage(html, "<p>");
    ASSERT_NE(page, nullptr);
    EditorControl& c = page->control();
    c.InsertText(c.PositionFromLine(2), "  <em>y</em>\n");
    const int em = c.PositionFromLine(2) + 2;
    c.GotoPos(em + 1);
    guitest::settle();
    EXPECT_FALSE(findTreeItem(outline.tagView().tree(), "<em>").IsOk()) << "before the re-parse";
    EXPECT_EQ(c.tagRange(0), (EditorControl::HighlightRange{-1, -1})) << "the tree is older than the text";
    ASSERT_TRUE(reparsed(*page));
    guitest::settle();
    EXPECT_TRUE(page->modelCurrent());
    EXPECT_TRUE(findTreeItem(outline.tagView().tree(), "<em>").IsOk());
    EXPECT_TRUE(findTreeItem(outline.tagView().tree(), "<p>").IsOk());
    EXPECT_EQ(c.tagRange(0), (EditorControl::HighlightRange{em, em + 4}));
    EXPECT_EQ(selectedText(outline.tagView().tree()), "<em>");
    documents.setModified(documents.findOpen(html), false);

    // A JSP page: its blocks are items of their own, a new one after the re-parse.
    LanguageEditorView* server = openPage(jsp, "<% int a = 1; %>");
    ASSERT_NE(server, nullptr);
    server->control().InsertText(server->control().PositionFromLine(2), "<%= a %>\n");
    ASSERT_TRUE(reparsed(*server));
    guitest::settle();
    EXPECT_TRUE(findTreeItem(outline.tagView().tree(), "<%= a %>").IsOk());
    documents.setModified(documents.findOpen(jsp), false);
    editorServices.panes = nullptr;
    close(frame);
}

} // namespace
} // namespace talvor
