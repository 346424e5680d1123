// The outline (class view, tag view) and the package pane on a display: the trees they show, read
// back and on screenshots by the colours of their images, the toolbar's checks and radios, jumps to
// declarations and tags, and the package pane's clicks.
#include "GuiTest.h"
#include "GuiTestSupport.h"
#include "PanesTestBed.h"
#include "editors/MemoryEditors.h"
#include "project/ScriptedPrompter.h"

#include "panes/OutlineCommands.h"
#include "panes/wx/OutlineImages.h"
#include "panes/wx/PanOutlines.h"
#include "panes/wx/PanPackageFrame.h"
#include "platform/SingleLock.h"
#include "sourcemodel/HtmlSource.h"
#include "sourcemodel/JavaSourceFile.h"
#include "symbols/SymbolsLockState.h"
#include "ui/wx/CommandBars.h"

#include <wx/sizer.h>

namespace talvor {

namespace {

const std::string kFixtures = std::string(TALVOR_FIXTURES_DIR) + "/panes/";

// The places the jumps leave, as the frame's history takes them.
struct RecordedHistory : NavigationPort {
    void addNavigationEntry(const std::string& path, int line) override {
        entries.push_back(path.substr(path.rfind('/') + 1) + ":" + std::to_string(line));
    }
    std::vector<std::string> entries;
};

template <typename Model>
antlr_improved::RefCount<Model> parsed(const std::string& path) {
    antlr_improved::RefCount<Model> model(new Model());
    model->setPath(String(path));
    model->parseFile(4, nullptr, 0);
    return model;
}

class OutlinePanesGuiTest : public GuiTest {
protected:
    OutlinePanesGuiTest() {
        documents.setOpener(&opener);
        documents.open(kFixtures + "Members.java", "", nullptr);
    }

    PanOutlines& newOutline() {
        wxFrame& frame = newFrame(wxSize(360, 620));
        auto* outline = new PanOutlines(&frame, &documents, false);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(outline, 1, wxEXPAND);
        frame.SetSizer(sizer);
        frame.Show();
        frame.Layout();
        outline->classView().tree().SetBackgroundColour(*wxWHITE);
        outline->tagView().tree().SetBackgroundColour(*wxWHITE);
        guitest::settle();
        return *outline;
    }
    // The package pane of the bed's active project, alone in a frame.
    PanPackageFrame& newPackagePane(testsupport::PanesTestBed& bed) {
        wxFrame& frame = newFrame(wxSize(360, 520));
        auto* pane = new PanPackageFrame(&frame, &documents, [&bed]() -> AdmProject* { return bed.alpha; });
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(pane, 1, wxEXPAND);
        frame.SetSizer(sizer);
        frame.Show();
        frame.Layout();
        pane->packageView().tree().SetBackgroundColour(*wxWHITE);
        guitest::settle();
        return *pane;
    }
    // The package's item below the project item; kNone when there is none.
    static TreePort::Node packageItem(PanPackageFrame& pane, const std::string& name) {
        wxTreeCtrl& tree = pane.packageView().tree();
        wxTreeItemIdValue cookie;
        const wxTreeItemId project = tree.GetRootItem();
        for (wxTreeItemId child = tree.GetFirstChild(project, cookie); child.IsOk();
             child = tree.GetNextChild(project, cookie)) {
            if (tree.GetItemText(child) == name)
                return reinterpret_cast<TreePort::Node>(child.GetID());
        }
        return TreePort::kNone;
    }
    // Image pixels of each index in the tree's window.
    static std::vector<int> imagePixels(wxWindow& tree, OutlineStrip strip, const std::string& screenshot) {
        guitest::settle();
        const wxImage shot = guitest::capture(tree);
        guitest::keepScreenshot(shot, screenshot);
        std::vector<int> counts;
        for (int i = 0; i < outlineImageCount(strip); ++i)
            counts.push_back(guitest::countPixels(shot, outlineImageColour(strip, i),
                                                  wxRect(0, 0, shot.GetWidth(), shot.GetHeight()), 4));
        return counts;
    }

    testsupport::ScriptedPrompter prompter;
    OpenDocumentRegistry documents{prompter};
    testsupport::FakeOpener opener{documents, prompter};
};

} // namespace

// A Java file fills the class view with every image of its members, plain and classified; a page
// fills the tag view; anything else shows the placeholders.
TEST_F(OutlinePanesGuiTest, ViewsShowTheirTreesInTheirImages) {
    PanOutlines& outline = newOutline();
    EXPECT_EQ(outline.GetSelection(), PanOutlines::kTagMode) << "the tag view shows first";
    const auto java = parsed<JavaSourceFile>(kFixtures + "Members.java");
    outline.showSourceModel(java.get(), kFixtures + "Members.java");
    EXPECT_EQ(outline.mode(), PanOutlines::kClassMode);
    EXPECT_EQ(outline.GetSelection(), PanOutlines::kClassMode);
    wxTreeCtrl& classTree = outline.classView().tree();
    EXPECT_EQ(guitest::childTexts(classTree), (std::vector<std::string>{"Helper", "Members"}));
    // Plain: classes, methods and fields of every access; no group.
    std::vector<int> plain = imagePixels(classTree, OutlineStrip::ClassView, "outline-class-plain");
    for (int i = 0; i < 7; ++i)
        EXPECT_GT(plain[static_cast<std::size_t>(i)], 40) << "image " << i;
    EXPECT_EQ(plain[7], 0) << "no group in the plain view";

    outline.classView().runCommand(OutlineCommands::kClassifiedView);
    EXPECT_TRUE(outline.classView().toolbar().GetToolToggled(
        CommandBars::windowId(OutlineCommands::kClassifiedView)));
    outline.classView().runCommand(OutlineCommands::kCollapseAll);
    outline.classView().runCommand(OutlineCommands::kExpandAll);
    const std::vector<int> classified =
        imagePixels(classTree, OutlineStrip::ClassView, "outline-class-classified");
    EXPECT_GT(classified[7], 40) << "groups show";
    EXPECT_GT(classified[0], 40);

    // The sorts are radios, the filters checks.
    outline.classView().runCommand(OutlineCommands::kSortBySource);
    wxAuiToolBar& bar = outline.classView().toolbar();
    EXPECT_TRUE(bar.GetToolToggled(CommandBars::windowId(OutlineCommands::kSortBySource)));
    EXPECT_FALSE(bar.GetToolToggled(CommandBars::windowId(OutlineCommands::kSortByName)));
    EXPECT_EQ(guitest::childTexts(classTree), (std::vector<std::string>{"Members", "Helper"}));
    EXPECT_TRUE(bar.GetToolToggled(CommandBars::windowId(OutlineCommands::kShowFields)));
    outline.classView().runCommand(OutlineCommands::kShowFields);
    EXPECT_FALSE(bar.GetToolToggled(CommandBars::windowId(OutlineCommands::kShowFields)));
    outline.classView().runCommand(OutlineCommands::kClassifiedView);
    const std::vector<int> noFields =
        imagePixels(classTree, OutlineStrip::ClassView, "outline-class-no-fields");
    EXPECT_EQ(noFields[4] + noFields[5] + noFields[6], 0);
    EXPECT_GT(noFields[1], 40);

    const auto page = parsed<HtmlSource>(kFixtures + "page.jsp");
    outline.showSourceModel(page.get(), kFixtures + "page.jsp");
    EXPECT_EQ(outline.GetSelection(), PanOutlines::kTagMode);
    // The page directive is an item of its own, whole, before the markup.
    EXPECT_EQ(guitest::childTexts(outline.tagView().tree()),
              (std::vector<std::string>{"<%@ page contentType=\"text/html\" %>", "<html>"}));
    EXPECT_GT(imagePixels(outline.tagView().tree(), OutlineStrip::TagView, "outline-tags")[0], 200);

    outline.showSourceModel(nullptr, "notes.txt");
    EXPECT_EQ(outline.GetSelection(), PanOutlines::kTagMode);
    EXPECT_EQ(guitest::childTexts(outline.tagView().tree()),
              (std::vector<std::string>{"(No valid document selected)"}));
    EXPECT_EQ(guitest::childTexts(classTree), (std::vector<std::string>{"(No valid document selected)"}));
}

// A double-click on a member opens its file with the name selected; on a tag, the caret goes to the
// tag's line and column (from 0) of the shown editor. Each jump leaves its origin in the history.
TEST_F(OutlinePanesGuiTest, DoubleClicksJumpToDeclarationsAndTags) {
    PanOutlines& outline = newOutline();
    // The document shown is the active editor, its caret on line 3: the place a jump leaves.
    const DocumentHost::DocumentId members = documents.findOpen(kFixtures + "Members.java");
    auto& editor = static_cast<testsupport::FakeEditor&>(*documents.editor(members));
    editor.active = true;
    editor.caret = 2;
    outline.showDocument(members);
    RecordedHistory history;
    outline.setNavigation(&history);
    const auto java = parsed<JavaSourceFile>(kFixtures + "Members.java");
    outline.showSourceModel(java.get(), kFixtures + "Members.java");
    wxTreeCtrl& tree = outline.classView().tree();
    wxTreeItemId zeta;
    {
        platform::SingleLock writing(SymbolsLockState::global().writeMutex, true);
        for (const auto& symbol : java->classes.symbols()) {
            auto* cls = dynamic_cast<ClassInfo*>(symbol.get());
            if (cls == nullptr || cls->name.toStdString() != "Members")
                continue;
            for (const auto& method : cls->methodTable.symbols()) {
                if (method->name.toStdString() == "zeta")
                    zeta =
                        wxTreeItemId(reinterpret_cast<void*>(outline.classView().model().findItem(*method)));
            }
        }
    }
    ASSERT_TRUE(zeta.IsOk());
    wxTreeEvent activate(wxEVT_TREE_ITEM_ACTIVATED, &tree, zeta);
    tree.ProcessWindowEvent(activate);
    guitest::settle();
    EXPECT_EQ(tree.GetSelection(), zeta);
    // The name is selected on its line, so the outline follows the caret to the member.
    EXPECT_EQ(editor.caret, 35) << "zeta is declared on line 36";
    EXPECT_EQ(editor.text.characters().substr(
                  static_cast<std::size_t>(editor.selection.first),
                  static_cast<std::size_t>(editor.selection.second - editor.selection.first)),
              "zeta");
    EXPECT_EQ(history.entries, std::vector<std::string>{"Members.java:2"});

    const auto page = parsed<HtmlSource>(kFixtures + "page.jsp");
    outline.showSourceModel(page.get(), kFixtures + "page.jsp");
    wxTreeCtrl& tags = outline.tagView().tree();
    wxTreeItemId paragraph;
    std::vector<wxTreeItemId> open{tags.GetRootItem()};
    while (!open.empty() && !paragraph.IsOk()) {
        const wxTreeItemId node = open.back();
        open.pop_back();
        if (tags.GetItemText(node) == "<p>")
            paragraph = node;
        wxTreeItemIdValue cookie;
        for (wxTreeItemId child = tags.GetFirstChild(node, cookie); child.IsOk();
             child = tags.GetNextChild(node, cookie))
            open.push_back(child);
    }
    ASSERT_TRUE(paragraph.IsOk());
    wxTreeEvent jump(wxEVT_TREE_ITEM_ACTIVATED, &tags, paragraph);
    tags.ProcessWindowEvent(jump);
    guitest::settle();
    // The shown editor holds Members.java's text: the tag's line and column are found in it.
    EXPECT_EQ(editor.caret, 11) << "the tag on line 12 puts the caret on line index 11";
    EXPECT_EQ(editor.selection.first, editor.text.findColumn(11, 4)) << "at the tag's column";
    EXPECT_EQ(history.entries, (std::vector<std::string>{"Members.java:2", "Members.java:35"}));
}

// The package pane lists the project's packages; a click on a package runs its warning rule and
// shows its classes below; the library lists nothing more on a second click.
TEST_F(OutlinePanesGuiTest, PackagePaneShowsPackagesWarningsAndClasses) {
    testsupport::PanesTestBed bed;
    bed.folderRoot.write("ws/alpha/src/com/acme/Stray.java", "package com.elsewhere; class Stray {}");
    bed.alpha->listRootFolders();
    PanPackageFrame* pane = &newPackagePane(bed);
    PackageTreeModel& model = pane->packageView().model();
    ASSERT_EQ(model.project(), bed.alpha) << "the active project is shown when idle";
    const TreePort::Node acme = packageItem(*pane, "com.acme");
    ASSERT_NE(acme, TreePort::kNone);
    pane->packageView().clickItem(acme);
    EXPECT_EQ(pane->outline().mode(), PanOutlines::kClassMode);
    EXPECT_EQ(guitest::childTexts(pane->outline().classView().tree()), (std::vector<std::string>{"Main"}));
    const std::vector<int> images =
        imagePixels(pane->packageView().tree(), OutlineStrip::PackagePane, "package-pane-warning");
    EXPECT_GT(images[PackageTreeModel::kWarningImage], 40);
    EXPECT_GT(images[PackageTreeModel::kPackageImage], 40);
    EXPECT_GT(images[PackageTreeModel::kLibraryImage], 20);

    // The project item empties the classes below.
    pane->packageView().clickItem(model.projectItem());
    EXPECT_EQ(guitest::childTexts(pane->outline().classView().tree()),
              (std::vector<std::string>{"(No valid document selected)"}));
}

// Changes dropped unapplied (a reload voided them) leave the class list to read its package
// afresh: a class that came meanwhile shows.
TEST_F(OutlinePanesGuiTest, DroppedChangesMakeTheClassListReadItsPackageAfresh) {
    testsupport::PanesTestBed bed;
    bed.alpha->listRootFolders();
    PanPackageFrame& pane = newPackagePane(bed);
    const TreePort::Node acme = packageItem(pane, "com.acme");
    ASSERT_NE(acme, TreePort::kNone);
    pane.packageView().clickItem(acme);
    wxTreeCtrl& classes = pane.outline().classView().tree();
    ASSERT_EQ(guitest::childTexts(classes), (std::vector<std::string>{"Main"}));

    const std::string till =
        bed.folderRoot.write("ws/alpha/src/com/acme/Till.java", "package com.acme; class Till {}");
    // Parsed into the project's package index, its change reaching no view.
    antlr_improved::RefCount<JavaSourceFile> added(new JavaSourceFile());
    added->setPackageManager(&bed.alpha->getPackageManager());
    added->setPath(String(till));
    added->parseFile(4, nullptr, 0);
    EXPECT_EQ(guitest::childTexts(classes), (std::vector<std::string>{"Main"})) << "no change reached it";
    pane.outline().changesDropped();
    guitest::settle();
    EXPECT_EQ(guitest::childTexts(classes), (std::vector<std::string>{"Main", "Till"}));
}

} // namespace talvor
