// The main frame's outline and package panes: the outline follows the active editor (a Java file
// fills the class view, a page the tag view, anything else shows the placeholders) and the package
// pane shows the active project.
#include "GuiTestSupport.h"

#include "editing/MemoryTextModel.h"
#include "editors/OpenDocumentRegistry.h"
#include "panes/PanesTestBed.h"
#include "panes/wx/OutlineImages.h"
#include "panes/wx/PanAntView.h"
#include "panes/wx/PanOutlines.h"
#include "panes/wx/PanPackageFrame.h"
#include "panes/wx/PanProperties.h"
#include "panes/wx/WxTreePort.h"
#include "platform/ProfileStore.h"
#include "platform/wx/WxUiPoster.h"
#include "project/model/AdmFile.h"
#include "project/model/AdmJspProject.h"
#include "project/model/AdmWeb.h"
#include "project/model/ProjectModelRoot.h"
#include "project/model/ProjectParseThreads.h"
#include "project/settings/CGlobalSetting.h"
#include "project/wx/SearchResultsView.h"
#include "shell/DockLayout.h"
#include "shell/wx/CMainFrame.h"
#include "shell/wx/LazyPane.h"
#include "shell/wx/PaneGroups.h"
#include "shell/wx/ProjectTools.h"
#include "ui/CommandRegistry.h"

#include <gtest/gtest.h>

#include <wx/aui/auibook.h>
#include <wx/docview.h>

namespace talvor {

namespace {

using namespace talvor;

// An editor in memory that is active while the test says so.
struct ShownEditor : OpenEditor {
    explicit ShownEditor(UserPrompter& prompter) : doc(text, prompter) {}
    EditorDocument& document() override { return doc; }
    int caretLine() override { return 0; }
    void gotoLine(int) override {}
    bool isActive() override { return active; }
    void activate() override { active = true; }
    void closeNow() override {}

    MemoryTextModel text;
    EditorDocument doc;
    bool active = false;
};

class MainFrameOutlineTest : public testing::Test {
protected:
    MainFrameOutlineTest()
        : profile((bed.folder() + "/profile.ini")), services(model.profiles(), bed.prompter),
          recentWorkspaces("My Recent Workspaces", "Workspace"), recentFiles("My Recent Files", "File"),
          documents(bed.prompter), tools(services, bed.prompter, ui, [] { return nullptr; }),
          context{settings,  model,        services, profile, recentWorkspaces, recentFiles, commands,
                  documents, bed.prompter, ui,       tools} {
        // As in the program, the projects ask the registry that holds the editors for their texts;
        // the bed's own host knows none of the ids that registry gives out.
        bed.services.documents = &documents;
    }
    ~MainFrameOutlineTest() override { bed.services.documents = &bed.documents; }

    // The file's item below the folder, its model parsed.
    AdmFile* fileItem(AdmFolder& folder, const std::string& relative) {
        folder.getProject()->listRootFolders();
        folder.walkFiles(AdmFolder::kWalkParse, std::string(), false, false);
        return dynamic_cast<AdmFile*>(folder.findChild(bed.folder(relative)));
    }
    DocumentHost::DocumentId add(ShownEditor& editor, AdmFile* item) {
        const DocumentHost::DocumentId id = documents.add(editor);
        documents.setItem(id, item);
        return id;
    }

    testsupport::PanesTestBed bed;
    CGlobalSetting settings;
    ProjectModelRoot model;
    platform::ProfileStore profile;
    ProjectServices services;
    RecentList recentWorkspaces;
    RecentList recentFiles;
    CommandRegistry commands;
    OpenDocumentRegistry documents;
    platform::WxUiPoster ui;
    ProjectTools tools;
    ShellContext context;
    wxDocManager manager;
};

TEST_F(MainFrameOutlineTest, TheOutlineFollowsTheActiveEditor) {
    auto* frame = new CMainFrame(&manager, context, LayoutFile(bed.folder() + "/NormalLayout.xml"));
    ASSERT_TRUE(frame->create());
    frame->SetSize(0, 0, 1000, 700);
    frame->Show();
    frame->panes().showPane(pane::kOutline);
    guitest::settle();
    PanOutlines* outline = frame->outline();
    ASSERT_NE(outline, nullptr);
    ASSERT_NE(frame->packagePane(), nullptr);
    EXPECT_EQ(outline->GetSelection(), PanOutlines::kTagMode);

    const std::string source = "class B {\n    private int size;\n\n    void grow() {\n    }\n}\n";
    bed.folderRoot.write("ws/alpha/src/B.java", source);
    ShownEditor java(bed.prompter);
    java.text.insertText(0, source);
    ShownEditor page(bed.prompter);
    ShownEditor text(bed.prompter);
    const auto javaId = add(java, fileItem(*bed.alpha->getSourceRoots().front(), "ws/alpha/src/B.java"));
    const auto pageId =
        add(page, fileItem(dynamic_cast<AdmJspProject&>(*bed.gamma).getWebRoot(), "ws/gamma/web/index.jsp"));
    add(text, nullptr);
    ASSERT_NE(documents.item(javaId), nullptr);
    ASSERT_NE(documents.item(pageId), nullptr);

    java.active = true;
    guitest::settle();
    EXPECT_EQ(outline->mode(), PanOutlines::kClassMode);
    EXPECT_EQ(outline->GetSelection(), PanOutlines::kClassMode);
    EXPECT_EQ(guitest::childTexts(outline->classView().tree()), (std::vector<std::string>{"B"}));
    const wxImage shot = guitest::capture(outline->classView().tree());
    guitest::keepScreenshot(shot, "main-frame-outline-class");
    EXPECT_GT(guitest::countPixels(shot, outlineImageColour(OutlineStrip::ClassView, 0),
                                   wxRect(0, 0, shot.GetWidth(), shot.GetHeight()), 4),
              40);

    // Generate Getters and Setters on the private field writes both into the editor's text.
    PanClassView& classView = outline->classView();
    {
        const std::vector<TreePort::Node> classes = classView.model().tree().children(TreePort::kNone);
        ASSERT_EQ(classes.size(), 1u);
        for (TreePort::Node child : classView.model().tree().children(classes.front())) {
            if (classView.model().tree().text(child) == "size")
                classView.tree().SelectItem(WxTreePort::itemOf(child));
        }
    }
    classView.runCommand(33269);
    const std::string written(java.text.characters());
    EXPECT_NE(written.find("getSize()"), std::string::npos) << written;
    EXPECT_NE(written.find("setSize(int"), std::string::npos) << written;

    java.active = false;
    page.active = true;
    guitest::settle();
    EXPECT_EQ(outline->GetSelection(), PanOutlines::kTagMode);
    EXPECT_EQ(guitest::childTexts(outline->tagView().tree()), (std::vector<std::string>{"<html>"}));

    page.active = false;
    text.active = true;
    guitest::settle();
    EXPECT_EQ(outline->GetSelection(), PanOutlines::kTagMode);
    EXPECT_EQ(guitest::childTexts(outline->tagView().tree()),
              (std::vector<std::string>{"(No valid document selected)"}));
    EXPECT_EQ(guitest::childTexts(outline->classView().tree()),
              (std::vector<std::string>{"(No valid document selected)"}));

    // Without a workspace the package pane has no project to show.
    EXPECT_EQ(frame->packagePane()->packageView().model().project(), nullptr);
    text.active = false;
    for (const auto id : documents.documents())
        documents.remove(id);
    EXPECT_TRUE(frame->Close());
    guitest::settle();
}

TEST_F(MainFrameOutlineTest, ThePanesBehindATabAreMadeWhenFirstShownAndShowWhatTheyWouldHave) {
    auto* frame = new CMainFrame(&manager, context, LayoutFile(bed.folder() + "/NormalLayout.xml"));
    ASSERT_TRUE(frame->create());
    frame->SetSize(0, 0, 1000, 700);
    frame->Show();
    guitest::settle();
    const auto holder = [&](int id) { return dynamic_cast<LazyPane*>(frame->panes().paneWindow(id)); };
    // The start shows the project manager and the outputs; the panes behind them are not made.
    for (const int id : {pane::kOutline, pane::kPackageView, pane::kAntView, pane::kProperties, pane::kSearch,
                         pane::kBookmarks}) {
        ASSERT_NE(holder(id), nullptr) << id;
        EXPECT_FALSE(holder(id)->made()) << id;
    }

    const std::string source = "class B {\n    void grow() {\n    }\n}\n";
    bed.folderRoot.write("ws/alpha/src/B.java", source);
    // The editor holds the file's text: a file being edited is parsed from its editor.
    ShownEditor java(bed.prompter);
    java.text.insertText(0, source);
    AdmFile* item = fileItem(*bed.alpha->getSourceRoots().front(), "ws/alpha/src/B.java");
    ASSERT_NE(item, nullptr);
    add(java, item);
    java.active = true;
    // Rows asked for while the properties pane was not made are the rows it shows once it is.
    frame->showProperties(item);
    guitest::settle();
    // The file in front has its project's sources parsed, its editor's text among them.
    bed.alpha->getParseThreads().waitUntilDone();
    guitest::settle();
    EXPECT_FALSE(holder(pane::kOutline)->made()) << "an editor brought forward makes no hidden pane";
    EXPECT_FALSE(holder(pane::kProperties)->made());

    // A click on the Outline tab makes the outline, which shows the editor in front.
    auto* tabs = dynamic_cast<wxAuiNotebook*>(holder(pane::kOutline)->GetParent());
    ASSERT_NE(tabs, nullptr);
    tabs->SetSelection(static_cast<size_t>(tabs->GetPageIndex(holder(pane::kOutline))));
    guitest::settle();
    ASSERT_TRUE(holder(pane::kOutline)->made());
    PanOutlines* outline = frame->outline();
    EXPECT_EQ(outline->GetParent(), holder(pane::kOutline));
    EXPECT_TRUE(outline->IsShownOnScreen());
    EXPECT_EQ(outline->GetSelection(), PanOutlines::kClassMode);
    EXPECT_EQ(guitest::childTexts(outline->classView().tree()), (std::vector<std::string>{"B"}));
    const wxImage shot = guitest::capture(outline->classView().tree());
    guitest::keepScreenshot(shot, "main-frame-outline-made-on-click");
    EXPECT_GT(guitest::countPixels(shot, outlineImageColour(OutlineStrip::ClassView, 0),
                                   wxRect(0, 0, shot.GetWidth(), shot.GetHeight()), 4),
              40);
    EXPECT_FALSE(holder(pane::kPackageView)->made());

    // View > Properties shows the group, which makes the pane with the rows asked for before.
    frame->panes().showPane(pane::kProperties);
    guitest::settle();
    ASSERT_TRUE(holder(pane::kProperties)->made());
    EXPECT_EQ(frame->properties()->currentItem(), item);
    EXPECT_TRUE(frame->properties()->IsShownOnScreen());
    // The layout written and read back keeps the made pane where it was shown.
    frame->saveDockingLayout();
    frame->loadDockingLayout(DockLayout::kNormal);
    guitest::settle();
    EXPECT_TRUE(frame->panes().isShown(pane::kProperties));
    EXPECT_TRUE(frame->properties()->IsShownOnScreen());

    // Asking for a pane makes it too.
    ASSERT_NE(frame->antView(), nullptr);
    EXPECT_TRUE(holder(pane::kAntView)->made());
    // The bottom group's tabs: the search results made by their tab, in front and drawn there.
    EXPECT_FALSE(holder(pane::kSearch)->made());
    auto* bottom = dynamic_cast<wxAuiNotebook*>(holder(pane::kSearch)->GetParent());
    ASSERT_NE(bottom, nullptr);
    bottom->SetSelection(static_cast<size_t>(bottom->GetPageIndex(holder(pane::kSearch))));
    guitest::settle();
    ASSERT_TRUE(holder(pane::kSearch)->made());
    EXPECT_TRUE(frame->searchResults()->IsShownOnScreen());
    EXPECT_EQ(frame->searchResults()->GetParent(), holder(pane::kSearch));
    EXPECT_FALSE(holder(pane::kBookmarks)->made());

    java.active = false;
    for (const auto id : documents.documents())
        documents.remove(id);
    EXPECT_TRUE(frame->Close());
    guitest::settle();
}

} // namespace

} // namespace talvor
