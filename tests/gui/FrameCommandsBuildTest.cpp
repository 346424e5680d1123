// The main frame's File, Build and Run commands, its dynamic menus and its timer, in this process
// with the real frame, the sample workspace, editors and tools.
#include "FrameCommandsTest.h"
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
#include "resources/CommandTable.h"
#include "shell/wx/DynamicMenus.h"
#include "shell/wx/FileCommands.h"
#include "shell/wx/FrameStatusBar.h"
#include "shell/wx/PaneGroups.h"
#include "sourcemodel/HtmlSource.h"
#include "support/TestJdk.h"
#include "symbols/ClassInfo.h"
#include "symbols/DeltaSlot.h"
#include "symbols/FieldInfo.h"
#include "symbols/SymbolsLockState.h"
#include "ui/CommandIds.h"
#include "ui/wx/CommandBars.h"
#include "ui/wx/DlgProgressBar.h"
#include "ui/wx/DlgProjectList.h"
#include "ui/wx/DlgSave.h"
#include "ui/wx/HelpOpener.h"

#include <wx/app.h>
#include <wx/menu.h>
#include <wx/stattext.h>
#include <wx/statusbr.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <memory>
#include <thread>

// The frame's Build and Run commands driven as the menus send them: javac builds and their backup
// copy, programs run, fed, restarted and terminated, Ant stopped with its children, the run layout,
// Execute As, Compile File and a workspace build.
namespace talvor {
namespace {

namespace fs = std::filesystem;

std::string message(CMainFrame& frame) {
    guitest::settle();
    return frame.GetStatusBar()->GetStatusText(CMainFrame::kMessageField).utf8_string();
}

// The message field follows the jobs: a build's text replaces the colouring's completed one, a
// colouring that ends while the build runs gives the field back to the build, and the build's end
// shows its own final text.
TEST_F(FrameCommandsTest, TheStatusBarShowsTheRunningBuildNotTheFinishedColouring) {
    TALVOR_REQUIRE_JDK();
    createDefaultJdkProfile(model.profiles(), settings);
    CMainFrame& frame = frameWithSample();
    frame.startProgress("Initializing style...", 10);
    EXPECT_EQ(message(frame), "Initializing style...");
    frame.endProgress("Initializing style... Completed");
    EXPECT_EQ(message(frame), "Initializing style... Completed");

    post(frame, 32850);
    ASSERT_TRUE(tools.runner().isRunning(OutputPane::Build));
    EXPECT_EQ(message(frame), "Building...");
    // A file coloured meanwhile: its text while it runs, the build's again when it is done.
    frame.startProgress("Initializing style...", 10);
    EXPECT_EQ(message(frame), "Initializing style...");
    frame.endProgress("Initializing style... Completed");
    EXPECT_EQ(message(frame), "Building...");
    // An editor's idle text is no job: it does not end the build's.
    frame.setStatusText(EditorStatusPane::Message, "Search string not found");
    EXPECT_EQ(message(frame), "Search string not found");

    ASSERT_TRUE(waitFor([&] { return !tools.runner().isRunning(OutputPane::Build); }, 60000));
    EXPECT_EQ(message(frame), "Build Process Completed") << pane(frame, OutputPane::Build);
    close(frame);
}

// A build saves first; when the Save As of an unnamed document is cancelled no build starts, and
// neither the Build pane nor the status bar goes on speaking of the last build.
TEST_F(FrameCommandsTest, ABuildThatDoesNotStartForAnUnsavedDocumentSaysWhy) {
    CMainFrame& frame = frameWithSample();
    tools.output().append(OutputPane::Build, ">Build Process Completed\n", TextKind::Success);
    frame.statusBar().jobEnded(JobStatus::Job::Build, "Build Process Completed");
    const DocumentHost::DocumentId unnamed =
        frame.fileCommands().newUntitledDocument(NewDocumentKind::Java, ".java", "class FileName {}\n");
    ASSERT_NE(unnamed, 0u);
    guitest::settle(); // its colouring ends before the build is asked for, as a person's would
    const std::string said = "Build not started: " + documents.title(unnamed) + " was not saved.";
    for (const int command : {32850, 33168}) { // Build Project, Rebuild Workspace
        prompter.expectSavePath(std::nullopt);
        post(frame, command);
        EXPECT_TRUE(prompter.done()) << command;
        EXPECT_FALSE(tools.runner().isRunning(OutputPane::Build)) << command;
        EXPECT_EQ(pane(frame, OutputPane::Build), ">" + said + "\n") << command;
        EXPECT_EQ(message(frame), said) << command;
    }
    EXPECT_TRUE(documents.isModified(unnamed));
    documents.discardChanges(unnamed);
    close(frame);
}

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

    EXPECT_EQ(message(frame), "Build Process Completed");

    post(frame, 33078);
    ASSERT_TRUE(
        waitFor([&] { return pane(frame, OutputPane::Run).find("sleeping") != std::string::npos; }, 30000))
        << pane(frame, OutputPane::Run);
    EXPECT_EQ(message(frame), "Running...");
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
    EXPECT_EQ(message(frame), "Process Terminated.");
    EXPECT_TRUE(enabled(frame, 33078));
    EXPECT_FALSE(enabled(frame, 33102));
    close(frame);
}

// Another workspace taking the place of one whose program runs: "Closing Project..." shows while the
// program (one that ignores the polite stop) and its reader end, and nothing it wrote reaches the
// Run pane of the workspace that follows.
TEST_F(FrameCommandsTest, ClosingTheWorkspaceStopsItsRunningProgramBeforeTheNextOneOpens) {
    CMainFrame& frame = frameWithSample();
    CommandSpec ticking;
    ticking.argv = {"/bin/sh", "-c", "trap '' TERM; while :; do echo tick; sleep 0.05; done"};
    ticking.display = "ticking";
    ASSERT_TRUE(tools.runner().start(OutputPane::Run, ticking));
    ASSERT_TRUE(
        waitFor([&] { return pane(frame, OutputPane::Run).find("tick") != std::string::npos; }, 30000))
        << pane(frame, OutputPane::Run);
    // The texts of the progress windows shown meanwhile.
    struct ShownProgress : wxEventFilter {
        int FilterEvent(wxEvent& event) override {
            if (event.GetEventType() == wxEVT_SHOW)
                if (auto* progress = dynamic_cast<DlgProgressBar*>(event.GetEventObject()))
                    for (wxWindow* child : progress->GetChildren())
                        if (auto* label = dynamic_cast<wxStaticText*>(child))
                            texts.push_back(label->GetLabel().utf8_string());
            return Event_Skip;
        }
        std::vector<std::string> texts;
    } shown;
    wxEvtHandler::AddFilter(&shown);
    const bool closed = frame.closeWorkspace();
    wxEvtHandler::RemoveFilter(&shown);
    ASSERT_TRUE(closed);
    EXPECT_NE(std::find(shown.texts.begin(), shown.texts.end(), "Closing Project..."), shown.texts.end());
    EXPECT_FALSE(tools.runner().isRunning(OutputPane::Run));
    ASSERT_TRUE(frame.openWorkspaceFile((folder.path() / "Hello/Hello.cws").string()));
    guitest::settle();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    guitest::settle();
    EXPECT_EQ(pane(frame, OutputPane::Run).find("tick"), std::string::npos) << pane(frame, OutputPane::Run);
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

// The Build menu lists Cancel Build, right after Compile File, while a build runs and not otherwise,
// build after build; a menu open meanwhile keeps its entries until it closes. Its entries are always
// those of a freshly made Build menu, with or without Cancel Build.
TEST_F(FrameCommandsTest, TheBuildMenuListsCancelBuildOnlyWhileABuildRuns) {
    TALVOR_REQUIRE_JDK();
    createDefaultJdkProfile(model.profiles(), settings);
    // A javac that works until the test lets it end.
    const fs::path release = folder.path() / "release";
    folder.write("jdk/bin/javac",
                 "#!/bin/sh\nwhile [ ! -e '" + release.string() + "' ]; do sleep 0.05; done\n");
    fs::permissions(folder.path() / "jdk/bin/javac", fs::perms::owner_all);
    model.profiles().defaultCompiler()->setHomePath((folder.path() / "jdk").string());
    CMainFrame& frame = frameWithSample();
    // The entries by their commands (an open menu names the file of Compile File).
    const auto entriesOf = [](const wxMenu& menu) {
        std::vector<int> ids;
        for (const wxMenuItem* item : menu.GetMenuItems())
            ids.push_back(item->IsSeparator() ? wxID_SEPARATOR : item->GetId());
        return ids;
    };
    const auto buildMenu = [&]() -> wxMenu& {
        wxMenuBar& bar = *frame.GetMenuBar();
        return *bar.GetMenu(static_cast<std::size_t>(bar.FindMenu("Build")));
    };
    const std::unique_ptr<wxMenu> fresh(CommandBars::createMenu(kSubmenuBuild));
    const std::vector<int> building = entriesOf(*fresh);
    std::vector<int> idle = building;
    const auto compile = std::find(idle.begin(), idle.end(), windowIdOfCommand(32851));
    ASSERT_NE(compile, idle.end());
    ASSERT_EQ(*(compile + 1), windowIdOfCommand(33291)); // Cancel Build
    idle.erase(compile + 1);
    EXPECT_EQ(entriesOf(buildMenu()), idle);
    for (const bool openAtTheEnd : {false, true}) {
        SCOPED_TRACE(openAtTheEnd ? "the menu open as the build ends" : "the menu closed");
        fs::remove(release);
        // A source changed since the last build, so that javac runs again.
        folder.write("Hello/src/Round.java",
                     openAtTheEnd ? "class Round { int second; }\n" : "class Round {}\n");
        post(frame, 32850);
        ASSERT_TRUE(tools.runner().isRunning(OutputPane::Build)) << pane(frame, OutputPane::Build);
        EXPECT_EQ(entriesOf(buildMenu()), building);
        if (openAtTheEnd) {
            wxMenuEvent opened(wxEVT_MENU_OPEN, 0, &buildMenu());
            opened.SetEventObject(&frame);
            frame.ProcessWindowEvent(opened);
        }
        std::ofstream(release) << "done";
        ASSERT_TRUE(waitFor(
            [&] { return !tools.runner().isRunning(OutputPane::Build) && !tools.builder().waitsForIndex(); },
            30000));
        guitest::settle();
        if (openAtTheEnd) {
            EXPECT_EQ(entriesOf(buildMenu()), building);
            wxMenuEvent closed(wxEVT_MENU_CLOSE, 0, &buildMenu());
            closed.SetEventObject(&frame);
            frame.ProcessWindowEvent(closed);
            guitest::settle();
        }
        EXPECT_EQ(entriesOf(buildMenu()), idle);
    }
    close(frame);
}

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
    EXPECT_EQ(message(frame), "Build Process Failed");
    EXPECT_TRUE(enabled(frame, 33182)) << "a new build may start";
    close(frame);
}

} // namespace
} // namespace talvor
