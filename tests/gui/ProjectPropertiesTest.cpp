/*
 * Drives the project properties dialog over a real main frame and checks what it leaves in the
 * project, the tree and the project file. A modal dialog blocks the statement that opens it, so
 * each test first queues its steps with onDialog and then starts the command or build that shows
 * the dialog. The queued steps run inside the modal loop, store what they see in locals of the
 * test, and end by pressing a button that closes the dialog. The locals are compared afterwards.
 * Project files are written before the frame opens them, and questions are announced to the
 * prompter before the step that raises them.
 */
#include "GuiTestSupport.h"
#include "MainFrameFixture.h"
#include "UiTestSupport.h"
#include "dialogs/wx/DlgEditProject.h"
#include "dialogs/wx/DlgProjectCompiler.h"
#include "dialogs/wx/DlgProjectGeneral.h"
#include "dialogs/wx/DlgProjectSource.h"
#include "dialogs/wx/DlgProjectWebServer.h"
#include "panes/wx/PanProjectManager.h"
#include "panes/wx/ProjectManagerTreeCtrl.h"
#include "project/model/AdmCompiler.h"
#include "project/model/AdmJspProject.h"
#include "project/servers/AdmServerTC.h"
#include "shell/wx/ProjectTools.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace talvor {

using testsupport::readFileBytes;

namespace {

class ProjectPropertiesTest : public MainFrameFixture {
protected:
    // Runs `act` on the properties dialog once it shows modally (retrying on later turns).
    void onDialog(std::function<void(DlgEditProject&)> act, int tries = 200) {
        // Each look is queued for a later turn of the event loop, so the caller can go on to open
        // the dialog. With tries = 200 there are at most 201 looks; after that the chain ends
        // silently and `act` never runs. `act` is copied along, but what it captures by reference
        // must outlive the wait.
        wxTheApp->CallAfter([this, act, tries] {
            for (wxWindow* window : wxTopLevelWindows) {
                // The type alone is not enough: a dialog is in the top-level list as soon as it is
                // constructed, before ShowModal has started its loop.
                if (auto* dialog = dynamic_cast<DlgEditProject*>(window);
                    dialog != nullptr && dialog->IsModal()) {
                    // The return ends the chain, so `act` runs once even though more turns follow.
                    act(*dialog);
                    return;
                }
            }
            if (tries > 0)
                onDialog(act, tries - 1);
        });
    }

    std::vector<std::string> pageLabels(DlgEditProject& dialog) {
        return guitest::childTexts(*dialog.pageTree());
    }

    // The checks are EXPECT and not ASSERT because a function that returns a reference cannot use
    // ASSERT. The workspace owns the project, so the reference is good only while that workspace
    // stays open.
    AdmProject& openProject(CMainFrame& frame, const std::string& relativePath) {
        EXPECT_TRUE(frame.openWorkspaceFile((folder.path() / relativePath).string()));
        AdmProject* project = frameWorkspace()->getProjects().front().get();
        frame.projectManager()->selectItemOf(*project);
        guitest::settle();
        return *project;
    }

    // The workspace a project file opened in is untitled: closing asks about it.
    void closeUntitled(CMainFrame& frame) {
        // Announced first because the question comes up inside closeFrame.
        prompter.expectQuestion("Save current workspace?", PromptAnswer::No);
        closeFrame(frame);
    }

    // The profile list takes ownership, and the default is set to the stored object that
    // addCompiler returns, since `jdk` is empty after the move. No test here starts this JDK; its
    // path only shows up in the command preview.
    void addJdk() {
        auto jdk = std::make_unique<AdmCompiler>();
        jdk->setName("jdk17");
        jdk->setHomePath("/usr/lib/jvm/default-java");
        model.profiles().setDefaultCompiler(&model.profiles().addCompiler(std::move(jdk)));
    }

    static void press(wxWindow* button) {
        uitest::pressButton(button);
        guitest::settle();
    }
};

// A project of type 0 with one source root. The paths are relative to the project file's folder:
// in app/app.cpj, ./src means app/src.
std::string appProjectFile() {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<project version=\"010100\" type=\"0\">\n"
           "    <target name=\"compile_project\">\n        <javac outputpath=\"./output\">\n"
           "            <src path=\"./src\" />\n        </javac>\n    </target>\n</project>\n";
}

// Type 2 adds a web pages folder, and with this type the dialog has its fifth page, Web Server.
std::string webProjectFile() {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<project version=\"010100\" type=\"2\">\n"
           "    <target name=\"compile_project\">\n        <javac outputpath=\"./output\">\n"
           "            <src path=\"./src\" />\n            <webpages path=\"./web\" />\n"
           "        </javac>\n    </target>\n</project>\n";
}

} // namespace

TEST_F(ProjectPropertiesTest, ApplicationPropertiesApplyANewSourceFolderToTheTree) {
    folder.write("app/src/p/A.java", "package p; class A {}\n");
    // This folder is on disk but not in the project file, so it can reach the tree only through
    // the dialog.
    folder.write("app/extra/B.java", "class B {}\n");
    folder.write("app/app.cpj", appProjectFile());
    const std::string projectFolder = (folder.path() / "app").string();
    addJdk();
    CMainFrame& frame = newFrame();
    AdmProject& project = openProject(frame, "app/app.cpj");

    std::vector<std::string> labels;
    std::string shownPage;
    std::string screenshot;
    int summaryPixels = 0;
    bool summaryRightOfTree = false;
    std::vector<std::string> treeAfterApply;
    std::string preview;
    onDialog([&](DlgEditProject& dialog) {
        labels = pageLabels(dialog);
        shownPage = dialog.titleText()->GetLabel().utf8_string();
        EXPECT_EQ(dialog.webServerPage(), nullptr);
        // The Source page keeps the relative form of the file, while the General page gives the
        // output path in full.
        EXPECT_EQ(dialog.sourcePage()->lines(), std::vector<std::string>{"./src"});
        EXPECT_EQ(dialog.generalPage()->getOutputPath(), projectFolder + "/output");

        // The output folder is the user's to set: typed into its box, it is the project's on Apply.
        EXPECT_TRUE(dialog.generalPage()->outputEdit()->IsEditable());
        dialog.generalPage()->outputEdit()->SetValue(wxString::FromUTF8(projectFolder + "/classes"));
        // Apply: a second source folder reaches the project and its tree.
        dialog.sourcePage()->setLines({"./src", "./extra"});
        press(dialog.applyButton());
        // The project tree is read while the dialog is still open, so the new folder there comes
        // from Apply and not from the later OK.
        EXPECT_TRUE(dialog.wasApplied());
        const wxTreeCtrl& tree = frame.projectManager()->tree();
        wxTreeItemIdValue cookie;
        // The project is the first child of the tree's root, and its own children are the rows to
        // compare.
        const wxTreeItemId projectItem = tree.GetFirstChild(tree.GetRootItem(), cookie);
        treeAfterApply = guitest::childTexts(tree, projectItem);

        // The JDK page, its summary drawn in a colour of the test's own, right of the page tree.
        dialog.pageTree()->SelectItem(dialog.pageTree()->GetLastChild(dialog.pageTree()->GetRootItem()));
        dialog.compilerPage()->summary()->SetBackgroundColour(wxColour(0x20, 0xC0, 0x40));
        // Refresh only marks the summary for repainting; the settle below lets it paint at the new
        // size before the capture.
        dialog.compilerPage()->summary()->Refresh();
        dialog.SetSize(760, 520);
        guitest::settle();
        preview = dialog.compilerPage()->preview()->GetValue().utf8_string();
        const wxImage image = guitest::capture(dialog);
        screenshot = guitest::keepScreenshot(image, "project-properties-jdk");
        const wxRect all(0, 0, image.GetWidth(), image.GetHeight());
        summaryPixels = guitest::countPixels(image, wxColour(0x20, 0xC0, 0x40), all);
        // The box around all pixels of the test's colour has to start beyond the page tree's right
        // edge, which fails if the summary is laid out over the tree.
        const wxRect bounds = guitest::boundsOf(image, wxColour(0x20, 0xC0, 0x40), all);
        summaryRightOfTree = bounds.GetLeft() > dialog.pageTree()->GetRect().GetRight();
        // Ends the modal loop; without it the command that opened the dialog would not return.
        press(dialog.FindWindow(wxID_OK));
    });
    // Returns after the steps above have closed the dialog, so the captured locals are filled from
    // here on.
    commands.execute(32791);
    guitest::settle();

    EXPECT_EQ(labels, (std::vector<std::string>{"General", "Source", "Classpath", "JDK"}));
    EXPECT_EQ(shownPage, "General");
    EXPECT_NE(std::find(treeAfterApply.begin(), treeAfterApply.end(),
                        ProjectTreeBuilder::rootFolderText("Source", projectFolder + "/extra")),
              treeAfterApply.end());
    // The javac command of the model's own builder, with the new root on its source path.
    EXPECT_TRUE(preview.starts_with("/usr/lib/jvm/default-java/bin/javac -J-XX:TieredStopAtLevel=1 "
                                    "-J-XX:+UseSerialGC -encoding utf8 -g "))
        << preview;
    // Both roots are joined by a colon in the order of the Source page: app/src first, then
    // app/extra.
    EXPECT_NE(preview.find("-sourcepath " + projectFolder + "/src:" + projectFolder + "/extra"),
              std::string::npos)
        << preview;
    EXPECT_GT(summaryPixels, 2000) << screenshot;
    EXPECT_TRUE(summaryRightOfTree) << screenshot;
    ASSERT_EQ(project.getSourceRoots().size(), 2u);
    EXPECT_EQ(project.getSourceRoots()[1]->getPath(), projectFolder + "/extra");
    EXPECT_EQ(project.getOutputPath(), projectFolder + "/classes");
    // The test never creates this folder, so it exists only if applying the properties made it.
    EXPECT_TRUE(std::filesystem::is_directory(projectFolder + "/classes"));
    // The model answers with the full path, but the file stores the new root in its relative form.
    EXPECT_NE(readFileBytes(folder.path() / "app/app.cpj").find("./extra"), std::string::npos);
    closeUntitled(frame);
}

TEST_F(ProjectPropertiesTest, WebProjectShowsFivePagesAndTheStartPageChosen) {
    folder.write("site/src/S.java", "class S {}\n");
    folder.write("site/web/index.jsp", "<html></html>\n");
    folder.write("site/site.cpj", webProjectFile());
    addJdk();
    // Kept as a reference to the stored profile, because the end of the test compares the
    // project's server by address.
    AdmServer& tomcat = model.profiles().addServer(std::make_unique<AdmServerTC>());
    tomcat.setName("Tomcat 10");
    CMainFrame& frame = newFrame();
    AdmProject& project = openProject(frame, "site/site.cpj");
    ASSERT_EQ(project.getProjectType(), 2);

    struct Start {
        int page;
        const char* title;
    };
    // The start page is chosen by id. The JDK page carries the title Compiler although its tree
    // label is JDK, and 12345, which belongs to no page, falls back to General.
    for (const Start& start : {Start{DlgEditProject::kJdkPage, "Compiler"}, Start{12345, "General"},
                               Start{DlgEditProject::kWebServerPage, "Web Server"}}) {
        DlgEditProject dialog(&frame, project, start.page, folder.path().string());
        EXPECT_EQ(pageLabels(dialog),
                  (std::vector<std::string>{"General", "Source", "Classpath", "JDK", "Web Server"}));
        EXPECT_EQ(dialog.titleText()->GetLabel().utf8_string(), start.title) << start.page;
        ASSERT_NE(dialog.webServerPage(), nullptr);
        // A web project on no server profile: the address row is off until External Server is chosen.
        EXPECT_TRUE(dialog.webServerPage()->profileRadio()->GetValue());
        EXPECT_FALSE(dialog.webServerPage()->addressEdit()->IsEnabled());
        dialog.Destroy();
    }

    // Without a server profile chosen OK refuses, shows the Web Server page and leaves the file.
    const std::string before = readFileBytes(folder.path() / "site/site.cpj");
    std::string refusedOn;
    bool stillOpen = false;
    onDialog([&](DlgEditProject& dialog) {
        prompter.expectMessage("Please set server profiles");
        press(dialog.FindWindow(wxID_OK));
        refusedOn = dialog.titleText()->GetLabel().utf8_string();
        // A refused OK must leave the modal loop running, otherwise the second OK below would have
        // no dialog to close.
        stillOpen = dialog.IsModal();
        // The server profile chosen, OK applies and closes.
        dialog.webServerPage()->combo()->SetSelection(0);
        press(dialog.FindWindow(wxID_OK));
    });
    commands.execute(32791);
    guitest::settle();
    EXPECT_EQ(refusedOn, "Web Server");
    EXPECT_TRUE(stillOpen);
    EXPECT_NE(before, readFileBytes(folder.path() / "site/site.cpj"));
    EXPECT_EQ(dynamic_cast<AdmJspProject&>(project).getServerProfile(), &tomcat);
    closeUntitled(frame);
}

TEST_F(ProjectPropertiesTest, ABuildWithoutJdkOpensTheJdkPageAndCancelStopsIt) {
    folder.write("app/src/A.java", "class A {}\n");
    folder.write("app/app.cpj", appProjectFile());
    CMainFrame& frame = newFrame();
    AdmProject& project = openProject(frame, "app/app.cpj");
    // No JDK profile was added in this test, which is the precondition for the question below.
    ASSERT_EQ(project.getCompiler(), nullptr);

    std::string shownPage;
    prompter.expectQuestion("No compiler is assigned for project app. Do you want to assign now?",
                            PromptAnswer::Yes);
    onDialog([&](DlgEditProject& dialog) {
        shownPage = dialog.titleText()->GetLabel().utf8_string();
        press(dialog.FindWindow(wxID_CANCEL));
    });
    // The call runs through the question and the modal dialog before it returns. Yes opens the JDK
    // page, Cancel leaves the project without a compiler, and so the build reports false.
    EXPECT_FALSE(tools.builder().compile(project));
    guitest::settle();
    EXPECT_EQ(shownPage, "Compiler");
    closeUntitled(frame);
}

} // namespace talvor
