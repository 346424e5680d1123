// The project manager and properties panes with a workspace made at test time: what the tree shows
// (read back and on screenshots in image colours chosen here), expansion, label edits, opening
// files, drops, the drop menu, the clipboard, grid renames and the package tree's keypad keys.
#include "GuiTest.h"
#include "GuiTestSupport.h"
#include "PanesTestBed.h"

#include "panes/ProjectTreeRules.h"
#include "panes/wx/PackageManagerTreeCtrl.h"
#include "panes/wx/PanProjectManager.h"
#include "panes/wx/PanProperties.h"
#include "panes/wx/ProjectManagerTreeCtrl.h"
#include "panes/wx/ProjectTreeDropTarget.h"
#include "panes/wx/ProjectTreeIcons.h"
#include "platform/PostedCallQueue.h"
#include "project/model/AdmFile.h"

#include <wx/clipbrd.h>
#include <wx/menu.h>
#include <wx/propgrid/manager.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <filesystem>

namespace talvor {

namespace {

// One colour per tree image, far from the tree's black text, white ground and selection blue.
std::vector<wxColour> imageColours() {
    std::vector<wxColour> colours;
    // Red rises and blue falls by 16 from image to image: image 0 is (40, 200, 240), image 1 is
    // (56, 200, 224). That step is wider than the tolerance of 6 used when pixels are counted, so
    // neighbours are not confused. Red would pass 255 at index 14 (40 + 224 = 264) and wrap round
    // in the cast.
    for (int i = 0; i < kProjectTreeImageCount; ++i)
        colours.emplace_back(static_cast<unsigned char>(40 + 16 * i), 200,
                             static_cast<unsigned char>(240 - 16 * i));
    return colours;
}

// Documents open as text controls in a frame of their own, which take the focus, as an editor does.
class WindowDocumentHost : public testsupport::FakeDocumentHost {
public:
    DocumentId open(const std::string& path, const std::string& project, AdmFile* item) override {
        // The base class does the bookkeeping, so lookups by path or id work as in tests without
        // windows; only the window part is added here.
        const DocumentId id = FakeDocumentHost::open(path, project, item);
        // The frame and its text control are made at the first open and used again for later
        // documents, so there is one editor however many files are opened.
        if (editor == nullptr) {
            frame = new wxFrame(nullptr, wxID_ANY, "editor", wxPoint(700, 0), wxSize(300, 200));
            editor = new wxTextCtrl(frame, wxID_ANY);
            frame->Show();
        }
        editor->SetValue(wxString::FromUTF8(path));
        // The focus is taken on each open, not only the first, because the tests check that it
        // ends in the editor after a later open too.
        frame->Raise();
        editor->SetFocus();
        ++opened;
        return id;
    }
    ~WindowDocumentHost() override {
        // The frame is still null if the test opened nothing. Destroying it also deletes the text
        // control, which is its child.
        if (frame != nullptr)
            frame->Destroy();
    }
    wxFrame* frame = nullptr;
    wxTextCtrl* editor = nullptr;
    // Counts calls, not different documents, so a double click that opened its file twice would
    // show up.
    int opened = 0;
};

// Shows the bed's workspace in real panes. The bed's document host and observer are replaced by
// the windowed ones, so model changes reach the visible tree and opened files take the focus; the
// bed's tree in memory is not kept up to date meanwhile.
class ProjectPaneGuiTest : public GuiTest {
protected:
    void SetUp() override {
        bed_ = std::make_unique<testsupport::PanesTestBed>();
        bed_->services.documents = &documents_;
        wxFrame& frame = newFrame(wxSize(420, 520));
        auto* sizer = new wxBoxSizer(wxHORIZONTAL);
        pane = new PanProjectManager(&frame, bed_->prompter, &ui_);
        properties = new PanProperties(&frame, bed_->prompter);
        sizer->Add(pane, 1, wxEXPAND);
        sizer->Add(properties, 1, wxEXPAND);
        frame.SetSizer(sizer);
        frame.Show();
        frame.Layout();
        // Plain colours replace the usual images so that a screenshot can tell which image a row
        // shows.
        pane->setImages(std::unique_ptr<wxImageList>(makeProjectTreeImages(imageColours())));
        // A fixed white ground keeps the pixel checks independent of the desktop's theme.
        pane->tree().SetBackgroundColour(*wxWHITE);
        pane->setItemClickHandler([this](AdmBase* item) { properties->showItemProperties(item); });
        properties->setContext({bed_->workspace.get(), &documents_, nullptr});
        // Set before the tree is filled: from here on, files added, renamed or removed in the
        // model are reported to the pane's own builder.
        bed_->services.observer = &pane->builder();
        pane->refreshTree(bed_->workspace.get());
        guitest::settle();
    }
    // The order matters. Both panes let go of the model's items while these still exist, the
    // observer goes back to the bed's builder before the windows are torn down with the pane's,
    // and the bed goes last because its destructor still uses its builder.
    void TearDown() override {
        properties->setCurrentItem(nullptr);
        pane->refreshTree(nullptr);
        bed_->services.observer = &bed_->builder;
        GuiTest::TearDown();
        bed_.reset();
    }

    testsupport::PanesTestBed& bed() { return *bed_; }
    ProjectManagerTreeCtrl& tree() { return pane->tree(); }
    wxTreeItemId item(const std::string& text) const {
        return wxTreeItemId(reinterpret_cast<void*>(bed_->find(text)));
    }
    // Finds in the pane's tree (the bed's find walks the memory tree).
    wxTreeItemId find(const std::string& text, wxTreeItemId under = wxTreeItemId()) {
        // Without a start the search begins at the root. The start item itself is compared too,
        // then its children depth first, so the first match from the top wins; an invalid id means
        // there was none.
        if (!under.IsOk())
            under = tree().GetRootItem();
        if (tree().GetItemText(under).utf8_string() == text)
            return under;
        // Each level of the recursion needs a cookie of its own, since it holds the place reached
        // among that parent's children.
        wxTreeItemIdValue cookie;
        for (wxTreeItemId child = tree().GetFirstChild(under, cookie); child.IsOk();
             child = tree().GetNextChild(under, cookie))
            if (wxTreeItemId found = find(text, child); found.IsOk())
                return found;
        return wxTreeItemId();
    }
    // Gives only the direct children, in the order the tree shows them, so a comparison checks the
    // sorting as well as the content.
    std::vector<std::string> childTexts(const wxTreeItemId& parent) {
        std::vector<std::string> texts;
        wxTreeItemIdValue cookie;
        for (wxTreeItemId child = tree().GetFirstChild(parent, cookie); child.IsOk();
             child = tree().GetNextChild(parent, cookie))
            texts.push_back(tree().GetItemText(child).utf8_string());
        return texts;
    }
    wxRect rowOf(const wxTreeItemId& id) {
        wxRect rect;
        // With false the rectangle takes in the item's image too; checks that concern only the
        // label ask for it with true.
        tree().GetBoundingRect(id, rect, false);
        return rect;
    }
    // Root 0 is ws/alpha/src; root 1 is the folder that does not exist.
    AdmSource& src() { return *bed_->alpha->getSourceRoots()[0]; }
    std::string srcText() {
        // The label contains the path of the temporary folder, so it is built with the builder's
        // own function instead of being written out.
        return ProjectTreeBuilder::rootFolderText("Source", bed_->folder("ws/alpha/src"));
    }

    // Held by pointer so that TearDown can end it at a chosen moment, after the windows.
    std::unique_ptr<testsupport::PanesTestBed> bed_;
    // The bed's services point here, which holds good because TearDown ends the bed while this
    // member still exists.
    WindowDocumentHost documents_;
    platform::PostedCallQueue ui_;
    // Both panes are children of the frame, which owns them; these pointers are valid only between
    // SetUp and the base class's tear-down.
    PanProjectManager* pane = nullptr;
    PanProperties* properties = nullptr;
};

} // namespace

TEST_F(ProjectPaneGuiTest, TreeShowsTheWorkspaceInItsImages) {
    EXPECT_EQ(tree().GetItemText(tree().GetRootItem()), "Workspace Demo");
    const wxTreeItemId alpha = find("Project alpha");
    ASSERT_TRUE(alpha.IsOk());
    // Bold marks the active project, which the bed sets to alpha.
    EXPECT_TRUE(tree().IsBold(alpha));
    EXPECT_TRUE(tree().IsExpanded(alpha));
    EXPECT_EQ(tree().GetItemImage(alpha), kImageApplicationProject);
    EXPECT_EQ(tree().GetItemImage(find("Project delta")), kImageBroken);
    EXPECT_EQ(tree().GetItemImage(find("Project gamma")), kImageWebProject);
    EXPECT_EQ(tree().GetItemImage(
                  find(ProjectTreeBuilder::rootFolderText("Source", bed().folder("ws/alpha/missing")))),
              kImageBroken);

    // Each row's image is drawn in its colour, left of its text.
    const std::vector<wxColour> colours = imageColours();
    const wxImage shot = guitest::capture(tree());
    guitest::keepScreenshot(shot, "project-tree");
    const struct {
        std::string text;
        int image;
    } rows[] = {{"Workspace Demo", kImageWorkspace}, {"Project alpha", kImageApplicationProject},
                {srcText(), kImageFolder},           {"Project beta", kImageAppletProject},
                {"Project gamma", kImageWebProject}, {"Project delta", kImageBroken}};
    for (const auto& row : rows) {
        const wxRect rect = rowOf(find(row.text));
        // At least 100 pixels of the row must have its image's colour, so a few stray pixels do
        // not count as a drawn image. The tolerance of 6 allows for small differences in drawing.
        EXPECT_GE(guitest::countPixels(shot, colours[static_cast<std::size_t>(row.image)], rect, 6), 100)
            << row.text;
        // None of the other images' colours may appear in the row, which would reveal a wrong
        // image or one spilling over from a neighbouring row.
        for (int other = 0; other < kProjectTreeImageCount; ++other) {
            if (other != row.image) {
                EXPECT_EQ(guitest::countPixels(shot, colours[static_cast<std::size_t>(other)], rect, 6), 0)
                    << row.text << " shows image " << other;
            }
        }
    }

    // The bold row's text is wider than the same text drawn normal.
    const auto textWidth = [&](const wxImage& image) {
        // The row is looked up at each call because refreshing fills the tree anew. The rectangle
        // runs to the right edge of the window so that wide bold text is not cut off.
        wxRect rect = rowOf(find("Project alpha"));
        rect.x += 20; // past the image
        rect.width = tree().GetClientSize().x - rect.x;
        // The high tolerance takes in the grey edge pixels of smoothed letters as well as the
        // black ones.
        return guitest::boundsOf(image, *wxBLACK, rect, 120).width;
    };
    // Measured before the refresh below, since the row's place is read from the tree as it stands
    // now and has to match this screenshot.
    const int bold = textWidth(shot);
    // Making beta active turns alpha's text normal, which gives the second width without changing
    // the text itself.
    bed().workspace->setActiveProject(bed().beta);
    pane->refreshTree(bed().workspace.get());
    const wxImage normal = guitest::capture(tree());
    guitest::keepScreenshot(normal, "project-tree-alpha-normal");
    // The margin of 3 pixels keeps chance differences in letter edges from passing as bold.
    EXPECT_GT(bold, textWidth(normal) + 3);
}

TEST_F(ProjectPaneGuiTest, FoldersExpandAndFollowTheDisk) {
    const wxTreeItemId srcItem = find(srcText());
    tree().Expand(srcItem);
    guitest::settle();
    // Folders come first, then the files, each group by name. Source files and others are not kept
    // apart.
    EXPECT_EQ(childTexts(srcItem),
              (std::vector<std::string>{"com", "empty", "A.java", "lib.jar", "notes.txt"}));
    EXPECT_EQ(tree().GetItemImage(srcItem), kImageOpenFolder);
    EXPECT_EQ(tree().GetItemImage(find("A.java", srcItem)), kImageSourceFile);
    tree().Collapse(srcItem);
    EXPECT_EQ(tree().GetItemImage(srcItem), kImageFolder);
    tree().Expand(srcItem);

    // A file made on disk (as the folder watcher reports it) appears in its sorted place.
    bed().folderRoot.write("ws/alpha/src/Beta.java", "class Beta {}");
    // The file has to be on disk before it is reported. Only its name is passed, since the root
    // knows its own folder.
    src().addDiskEntry("Beta.java");
    guitest::settle();
    EXPECT_EQ(childTexts(srcItem),
              (std::vector<std::string>{"com", "empty", "A.java", "Beta.java", "lib.jar", "notes.txt"}));

    // A rename by label edit moves the file and the open document follows.
    AdmFile* beta = dynamic_cast<AdmFile*>(src().findChildByName("Beta.java"));
    // Opened before the rename, so that there is a document whose path can be seen to change under
    // the same id.
    const DocumentHost::DocumentId document = beta->open(bed().services);
    const wxTreeItemId betaItem = find("Beta.java", srcItem);
    // The edit is filled at once: the tests share one display, and another's window taking the focus
    // meanwhile would end it.
    wxTextCtrl* edit = tree().EditLabel(betaItem);
    ASSERT_NE(edit, nullptr);
    edit->SetValue("Gamma.java");
    // False accepts the text as Enter would; true, used at the end of the test, discards it.
    tree().EndEditLabel(betaItem, false);
    guitest::settle();
    EXPECT_TRUE(std::filesystem::exists(bed().folder("ws/alpha/src/Gamma.java")));
    EXPECT_FALSE(std::filesystem::exists(bed().folder("ws/alpha/src/Beta.java")));
    // The same tree item is still valid after the rename and carries the new text, so it can be
    // used again below.
    EXPECT_EQ(tree().GetItemText(betaItem), "Gamma.java");
    EXPECT_EQ(documents_.path(document), bed().folder("ws/alpha/src/Gamma.java"));
    EXPECT_EQ(childTexts(srcItem),
              (std::vector<std::string>{"com", "empty", "A.java", "Gamma.java", "lib.jar", "notes.txt"}));

    // A rename onto an existing name is refused and the edit opens again.
    edit = tree().EditLabel(betaItem);
    ASSERT_NE(edit, nullptr);
    edit->SetValue("notes.txt");
    // Changing .java to .txt first brings the question about the file type. The rename itself then
    // fails because notes.txt exists, which brings the error message.
    bed().prompter.expectQuestion("Confirmation: File type changed, re-open file?", PromptAnswer::No);
    bed().prompter.expectMessage("Error: Cannot rename file");
    tree().EndEditLabel(betaItem, false);
    guitest::settle();
    // The edit is opened again only after the pending events have run, hence the settle before
    // this check.
    EXPECT_NE(tree().GetEditControl(), nullptr);
    // The old content shows that the refused rename did not write over the existing file.
    EXPECT_EQ(testsupport::readFileBytes(bed().folder("ws/alpha/src/notes.txt")), "notes");
    // Discards the edit that was opened again, so the test does not end with a label editor still
    // in the tree.
    tree().EndEditLabel(betaItem, true);
    guitest::settle();
}

TEST_F(ProjectPaneGuiTest, DoubleClickAndEnterOpenFilesWithTheEditorFocused) {
    const wxTreeItemId srcItem = find(srcText());
    tree().Expand(srcItem);
    guitest::settle();
    const wxTreeItemId java = find("A.java", srcItem);
    wxRect text;
    // Only the label's rectangle is wanted, because the click below goes to the middle of the
    // text.
    ASSERT_TRUE(tree().GetBoundingRect(java, text, true));
    wxUIActionSimulator sim;
    // The simulator works in screen coordinates. The move is settled before the click so that the
    // tree already knows the pointer is over the row.
    sim.MouseMove(tree().ClientToScreen(text.GetPosition() + wxPoint(text.width / 2, text.height / 2)));
    guitest::settle();
    sim.MouseDblClick();
    guitest::settle();
    // Exactly one open: the two clicks of the gesture must not each open the file.
    ASSERT_EQ(documents_.opened, 1);
    EXPECT_NE(documents_.findOpen(bed().folder("ws/alpha/src/A.java")), 0u);
    EXPECT_EQ(wxWindow::FindFocus(), documents_.editor);

    const wxTreeItemId notes = find("notes.txt", srcItem);
    // The tree's parent is the pane and the pane's parent is the frame. It has to come to the
    // front again because the editor's window took the focus when A.java was opened.
    tree().GetParent()->GetParent()->Raise();
    tree().SetFocus();
    pane->builder().selectItemOf(*src().findChildByName("notes.txt"));
    guitest::settle();
    // Enter acts on the item with the keyboard focus, so selecting through the builder must move
    // that focus and not only the selection.
    EXPECT_EQ(tree().GetFocusedItem(), notes);
    sim.Char(WXK_RETURN);
    guitest::settle();
    EXPECT_EQ(documents_.opened, 2);
    EXPECT_NE(documents_.findOpen(bed().folder("ws/alpha/src/notes.txt")), 0u);
    EXPECT_EQ(wxWindow::FindFocus(), documents_.editor);
}

TEST_F(ProjectPaneGuiTest, KeysInATreeWithNothingChosenChooseItsFirstOrLastRow) {
    // Filled anew, the tree has no current row: its keys once went nowhere.
    const wxColour band = wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT);
    const auto shownChosen = [&](const std::string& text, const std::string& shot) {
        wxArrayTreeItemIds chosen;
        EXPECT_EQ(tree().GetSelections(chosen), 1u) << shot;
        // The count was only expected, not asserted, so the array is checked before its first
        // entry is read.
        if (chosen.size() == 1) {
            EXPECT_EQ(tree().GetItemText(chosen[0]).utf8_string(), text) << shot;
        }
        const wxImage image = guitest::capture(tree());
        guitest::keepScreenshot(image, shot);
        wxRect label;
        EXPECT_TRUE(tree().GetBoundingRect(find(text), label, true)) << shot;
        // More than half of the label must be in the selection colour; the letters take up the
        // rest. This shows that the row is drawn as chosen and not merely recorded as such.
        EXPECT_GT(guitest::countPixels(image, band, label, 10), label.width * label.height / 2) << shot;
    };
    wxUIActionSimulator sim;
    // Each row gives a first key, further keys, and the item chosen after the first and after the
    // last. Home takes the workspace and Down then goes to alpha; Down alone starts at the first
    // row; End takes delta, the last project added, and Up then goes to gamma. With no further
    // keys both checks look at the same item.
    const struct {
        int key;
        std::vector<int> then;
        std::string first;
        std::string last;
    } cases[] = {{WXK_HOME, {WXK_DOWN}, "Workspace Demo", "Project alpha"},
                 {WXK_DOWN, {}, "Workspace Demo", "Workspace Demo"},
                 {WXK_END, {WXK_UP}, "Project delta", "Project gamma"}};
    for (const auto& c : cases) {
        // Emptying and refilling brings back the state without a current row, which the keys of
        // the previous case had ended.
        pane->refreshTree(nullptr);
        pane->refreshTree(bed().workspace.get());
        tree().GetParent()->GetParent()->Raise();
        tree().SetFocus();
        guitest::settle();
        // The case proves nothing if some row already has the focus, so this is asserted before
        // the key is sent.
        ASSERT_FALSE(tree().GetFocusedItem().IsOk()) << c.first;
        sim.Char(c.key);
        guitest::settle();
        shownChosen(c.first, "project-tree-key-" + c.first);
        for (int key : c.then) {
            sim.Char(key);
            guitest::settle();
        }
        shownChosen(c.last, "project-tree-keys-" + c.last);
    }
}

TEST_F(ProjectPaneGuiTest, DropsHighlightTheFolderAndMoveOrCopy) {
    const wxTreeItemId srcItem = find(srcText());
    tree().Expand(srcItem);
    guitest::settle();
    const wxTreeItemId com = find("com", srcItem);
    const wxTreeItemId notes = find("notes.txt", srcItem);
    auto* target = dynamic_cast<ProjectTreeDropTarget*>(tree().GetDropTarget());
    ASSERT_NE(target, nullptr);
    const wxRect comRow = rowOf(com);
    // A point 40 pixels into the row and halfway down it, so that it lies clearly on this row and
    // not on its border.
    const wxPoint overCom = comRow.GetPosition() + wxPoint(40, comRow.height / 2);

    // Over a folder: move (copy with Ctrl) and the folder's row alone is highlighted.
    EXPECT_EQ(target->effectAt(overCom.x, overCom.y, wxDragCopy, false, false), wxDragCopy); // from outside
    EXPECT_EQ(target->effectAt(overCom.x, overCom.y, wxDragMove, false, true), wxDragMove);  // Shift
    const wxRect notesRow = rowOf(notes);
    // notes.txt is a file and cannot take a drop. Passing over it also puts out the highlight the
    // folder had from the calls before.
    EXPECT_EQ(target->effectAt(notesRow.x + 40, notesRow.y + 2, wxDragMove, false, false), wxDragNone);
    EXPECT_FALSE(tree().dropHighlight().IsOk());
    target->effectAt(overCom.x, overCom.y, wxDragMove, false, false);
    EXPECT_EQ(tree().dropHighlight(), com);
    // A selected row is drawn in the same colour as the drop highlight, so the selection is
    // cleared before pixels are counted.
    tree().UnselectAll();
    guitest::settle();
    const wxImage shot = guitest::capture(tree());
    guitest::keepScreenshot(shot, "project-tree-drop-highlight");
    const wxColour band = wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT);
    wxRect comText;
    ASSERT_TRUE(tree().GetBoundingRect(com, comText, true));
    EXPECT_GT(guitest::countPixels(shot, band, comText, 10), comText.width * comText.height / 2);
    for (const char* other : {"empty", "A.java", "notes.txt"})
        EXPECT_EQ(guitest::countPixels(shot, band, rowOf(find(other, srcItem)), 10), 0) << other;

    // The drop moves notes.txt into com.
    EXPECT_TRUE(tree().handleDroppedFiles({bed().folder("ws/alpha/src/notes.txt")}, DropEffect::Move, false));
    EXPECT_TRUE(std::filesystem::exists(bed().folder("ws/alpha/src/com/notes.txt")));
    EXPECT_FALSE(std::filesystem::exists(bed().folder("ws/alpha/src/notes.txt")));
    // The drop uses up the highlight, so the next one has to hover over its folder again first.
    EXPECT_FALSE(tree().dropHighlight().IsOk());

    // A right drag asks: the drop menu offers Move here, Copy here, Cancel.
    std::vector<std::string> offered;
    // The chooser stands in for the popup menu, which would wait for a user. It notes the labels
    // offered and answers Copy here, although the drag itself suggested a move.
    tree().setDropMenuChooser([&offered](wxMenu& menu) {
        for (const wxMenuItem* entry : menu.GetMenuItems())
            offered.push_back(entry->GetItemLabelText().utf8_string());
        return ProjectManagerTreeCtrl::kCopyHere;
    });
    // handleDroppedFiles is given no folder; it takes the one last highlighted by effectAt, so
    // this call is what makes com the target.
    target->effectAt(overCom.x, overCom.y, wxDragMove, false, false);
    EXPECT_TRUE(tree().handleDroppedFiles({bed().folder("ws/alpha/src/A.java")}, DropEffect::Move, true));
    EXPECT_EQ(offered, (std::vector<std::string>{"Move here", "Copy here", "Cancel"}));
    EXPECT_TRUE(std::filesystem::exists(bed().folder("ws/alpha/src/com/A.java")));
    // The original is still there, so the answer from the menu overrode the Move effect passed in.
    EXPECT_TRUE(std::filesystem::exists(bed().folder("ws/alpha/src/A.java")));
    tree().setDropMenuChooser([](wxMenu&) { return int(ProjectManagerTreeCtrl::kCancelDrop); });
    // Lit again so that the refusal below comes from the Cancel answer and not from the lack of a
    // target.
    target->effectAt(overCom.x, overCom.y, wxDragMove, false, false);
    EXPECT_FALSE(tree().handleDroppedFiles({bed().folder("ws/alpha/src/lib.jar")}, DropEffect::Move, true));
    EXPECT_TRUE(std::filesystem::exists(bed().folder("ws/alpha/src/lib.jar")));
}

// The toolkit reports a leave before every drop as well as when the drag goes elsewhere or is
// cancelled.
TEST_F(ProjectPaneGuiTest, ADragThatLeavesTakesItsHighlightAndADropKeepsIt) {
    const wxTreeItemId srcItem = find(srcText());
    tree().Expand(srcItem);
    guitest::settle();
    const wxTreeItemId com = find("com", srcItem);
    auto* target = dynamic_cast<ProjectTreeDropTarget*>(tree().GetDropTarget());
    ASSERT_NE(target, nullptr);
    const wxRect comRow = rowOf(com);
    const wxPoint overCom = comRow.GetPosition() + wxPoint(40, comRow.height / 2);

    // Taken elsewhere, or cancelled: nothing stays lit.
    EXPECT_NE(target->OnDragOver(overCom.x, overCom.y, wxDragMove), wxDragNone);
    EXPECT_EQ(tree().dropHighlight(), com);
    // A leave does not clear the highlight at once but after pending events have run, because a
    // drop may follow directly and still needs the folder.
    target->OnLeave();
    guitest::settle();
    EXPECT_FALSE(tree().dropHighlight().IsOk());

    // Back over it after a leave: lit again, and the leave's clearing does not take it.
    target->OnDragOver(overCom.x, overCom.y, wxDragMove);
    target->OnLeave();
    // Comes before the events are settled, so the clearing asked for by the leave is still
    // pending; it must not put out the highlight this call has just set.
    target->OnDragOver(overCom.x, overCom.y, wxDragMove);
    guitest::settle();
    EXPECT_EQ(tree().dropHighlight(), com);

    // The leave before a drop: the drop is taken.
    target->OnLeave();
    // Called straight after the leave with no events run between, as the toolkit does it. The
    // highlight has to survive because it tells the drop its folder.
    EXPECT_TRUE(target->OnDrop(overCom.x, overCom.y));
    guitest::settle();
    EXPECT_EQ(tree().dropHighlight(), com);
}

// A program busy while the user drags sees the whole gesture at once when it is free again: the
// press, perhaps one motion report (the toolkit drops the ones that queued up) and the release, with
// the button up by then. The drag still drops where the button went up; a click in place is a click.
TEST_F(ProjectPaneGuiTest, ADragSeenOnlyAfterItsReleaseDropsWhereTheButtonWentUp) {
    const wxTreeItemId srcItem = find(srcText());
    tree().Expand(srcItem);
    guitest::settle();
    int itemMenus = 0;
    // Counts the requests for the item's own menu instead of showing one; a right drag must not
    // ask for it, a right click must.
    pane->setContextMenuHandler([&itemMenus](AdmBase&, const wxPoint&) { ++itemMenus; });
    std::vector<std::string> offered;
    tree().setDropMenuChooser([&offered](wxMenu& menu) {
        for (const wxMenuItem* entry : menu.GetMenuItems())
            offered.push_back(entry->GetItemLabelText().utf8_string());
        return ProjectManagerTreeCtrl::kCopyHere;
    });
    // Events go straight to the tree's handlers and are dealt with before the call returns, so no
    // real pointer or button is involved.
    const auto send = [this](wxEventType type, const wxPoint& at, bool right) {
        wxMouseEvent event(type);
        event.SetEventObject(&tree());
        event.SetPosition(at);
        // A press and a motion report the button as held, a release reports it as up, as real
        // events do; the last parameter says which button is meant.
        const bool down = type != wxEVT_LEFT_UP && type != wxEVT_RIGHT_UP;
        event.SetLeftDown(down && !right);
        event.SetRightDown(down && right);
        tree().HandleWindowEvent(event);
    };
    const std::string src = bed().folder("ws/alpha/src");
    const std::vector<std::string> dropMenu{"Move here", "Copy here", "Cancel"};
    struct Case {
        const char* file;
        bool right;
        bool motion;      // one motion report before the release
        const char* onto; // the folder released over; "" below the rows, nullptr where pressed
        bool leftThere;
        bool arrived;
        bool menu;
        int itemMenus;
    };
    // The rows share one workspace, so their order matters: notes.txt is first copied, which
    // leaves it in src for the last row to move into "empty", and lib.jar has to stay in src
    // through both of its rows.
    const Case cases[] = {
        {"A.java", false, true, "com", false, true, false, 0},
        {"notes.txt", true, false, "com", true, true, true, 0}, // Copy here
        {"lib.jar", true, true, "", true, false, false, 0},
        {"lib.jar", true, false, nullptr, true, false, false, 1}, // a right click: the item's menu
        {"notes.txt", false, false, "empty", false, true, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + (c.right ? " right" : " left") + (c.motion ? " moved" : ""));
        offered.clear();
        itemMenus = 0;
        const wxTreeItemId file = find(c.file, srcItem);
        ASSERT_TRUE(file.IsOk());
        const wxRect from = rowOf(file);
        const wxPoint start = from.GetPosition() + wxPoint(40, from.height / 2);
        wxPoint end = start;
        if (c.onto != nullptr && *c.onto == '\0') {
            // Four pixels above the lower edge of the window, which is below the last row here, so
            // there is no folder under the pointer.
            end.y = tree().GetClientSize().y - 4;
        } else if (c.onto != nullptr) {
            const wxRect to = rowOf(find(c.onto, srcItem));
            end = to.GetPosition() + wxPoint(40, to.height / 2);
        }
        // Nothing is settled between press, motion and release, which is how the gesture arrives
        // when the program was busy. A press that waits for later motion to start a drag would
        // miss it.
        send(c.right ? wxEVT_RIGHT_DOWN : wxEVT_LEFT_DOWN, start, c.right);
        if (c.motion)
            send(wxEVT_MOTION, end, c.right);
        send(c.right ? wxEVT_RIGHT_UP : wxEVT_LEFT_UP, end, c.right);
        guitest::settle();
        // Only a named folder can receive the file; the rows released in empty space or in place
        // expect no arrival and so skip the lookup.
        const bool folder = c.onto != nullptr && *c.onto != '\0';
        EXPECT_EQ(std::filesystem::exists(src + "/" + c.file), c.leftThere);
        EXPECT_EQ(folder && std::filesystem::exists(src + "/" + c.onto + "/" + c.file), c.arrived);
        EXPECT_EQ(offered, c.menu ? dropMenu : std::vector<std::string>{});
        EXPECT_EQ(itemMenus, c.itemMenus);
        // However the gesture ends, by drop, click or release in empty space, no folder stays lit.
        EXPECT_FALSE(tree().dropHighlight().IsOk());
    }
}

// The tip a click's release gave showed below the resting pointer, over the next rows, and took the
// next click meant for one of them: after a press, tips wait until the pointer goes to another row.
TEST_F(ProjectPaneGuiTest, AClickedRowGivesNoTipUntilThePointerGoesToAnotherRow) {
    const wxTreeItemId srcItem = find(srcText());
    tree().Expand(srcItem);
    guitest::settle();
    // Only a press marks the left button as down; a motion here is the pointer passing over with
    // no button held, so it starts no drag.
    const auto send = [this](wxEventType type, const wxPoint& at) {
        wxMouseEvent event(type);
        event.SetEventObject(&tree());
        event.SetPosition(at);
        event.SetLeftDown(type == wxEVT_LEFT_DOWN);
        tree().HandleWindowEvent(event);
    };
    const auto onRow = [this, srcItem](const char* name) {
        const wxRect row = rowOf(find(name, srcItem));
        return row.GetPosition() + wxPoint(40, row.height / 2);
    };
    const auto tip = [this] { return tree().GetToolTipText().utf8_string(); };
    const std::string src = bed().folder("ws/alpha/src");
    // The tip is shown to work before the click, so that the empty one afterwards is known to come
    // from the press.
    send(wxEVT_MOTION, onRow("A.java"));
    EXPECT_EQ(tip(), src + "/A.java") << "the row under the pointer gives its tip";
    send(wxEVT_LEFT_DOWN, onRow("A.java"));
    send(wxEVT_LEFT_UP, onRow("A.java"));
    guitest::settle();
    EXPECT_TRUE(tree().IsSelected(find("A.java", srcItem)));
    EXPECT_EQ(tip(), "") << "after the click";
    // Three pixels across and one down stays within the same row, so the pause in tips must go on.
    send(wxEVT_MOTION, onRow("A.java") + wxPoint(3, 1));
    EXPECT_EQ(tip(), "") << "after a stir on the clicked row";
    // Reaching a different row ends the pause, and its tip appears with the first motion there.
    send(wxEVT_MOTION, onRow("notes.txt"));
    EXPECT_EQ(tip(), src + "/notes.txt") << "on another row";
}

TEST_F(ProjectPaneGuiTest, ADragRestingAtAnEdgeScrollsTheTreeRowByRow) {
    const wxTreeItemId srcItem = find(srcText());
    tree().Expand(srcItem);
    // The frame is made only 70 pixels high so that the rows do not fit and there is something to
    // scroll.
    tree().GetParent()->GetParent()->SetClientSize(420, 70);
    guitest::settle();
    auto* target = dynamic_cast<ProjectTreeDropTarget*>(tree().GetDropTarget());
    ASSERT_NE(target, nullptr);
    // Turns the scroll position into whole rows: scroll units times pixels per unit, divided by
    // the row height. With units of 10 pixels and rows of 20, a view starting at unit 6 is 3 rows
    // down. The max keeps an empty rectangle from dividing by zero.
    const auto rowsDown = [&] {
        int column = 0;
        int line = 0;
        tree().GetViewStart(&column, &line);
        int unitX = 1;
        int unitY = 1;
        tree().GetScrollPixelsPerUnit(&unitX, &unitY);
        return line * unitY / std::max(1, rowOf(srcItem).height);
    };
    // Runs the UI until the condition holds or that many milliseconds have passed by the clock.
    const auto runUntil = [&](int ms, auto done) {
        const wxLongLong until = wxGetLocalTimeMillis() + ms;
        while (!done() && wxGetLocalTimeMillis() < until) {
            guitest::settle();
            wxMilliSleep(20);
        }
    };
    // The condition is never true, so this waits the full time, which is needed to show that
    // nothing moves.
    const auto rest = [&](int ms) { runUntil(ms, [] { return false; }); };
    const wxSize size = tree().GetClientSize();
    ASSERT_EQ(rowsDown(), 0);

    // One report at the bottom edge, then the pointer rests there: the tree goes on down.
    target->OnDragOver(40, size.y - 3, wxDragMove);
    // OnDragOver was called only once, so the further rows must come from the target's own
    // repeated scrolling. A hundred intervals is a generous limit; the wait ends at three rows.
    runUntil(100 * ProjectTreeDropTarget::kScrollRepeatMs, [&] { return rowsDown() >= 3; });
    const int down = rowsDown();
    EXPECT_GE(down, 3);
    // Away from the edges it stays where it is.
    target->OnDragOver(40, size.y / 2, wxDragMove);
    // Ten intervals would be time enough for several more rows if the scrolling had not stopped.
    rest(10 * ProjectTreeDropTarget::kScrollRepeatMs);
    EXPECT_EQ(rowsDown(), down);
    // At the top edge it comes back; once the drag leaves, it stops.
    target->OnDragOver(40, 3, wxDragMove);
    // Waits only until the first step back, which normally leaves rows above to scroll to; the
    // later check that nothing moves after the leave needs that room.
    runUntil(100 * ProjectTreeDropTarget::kScrollRepeatMs, [&] { return rowsDown() < down; });
    target->OnLeave();
    const int left = rowsDown();
    EXPECT_LT(left, down);
    rest(10 * ProjectTreeDropTarget::kScrollRepeatMs);
    EXPECT_EQ(rowsDown(), left);
}

TEST_F(ProjectPaneGuiTest, ClipboardCopiesAndCutMoves) {
    const wxTreeItemId srcItem = find(srcText());
    tree().Expand(srcItem);
    guitest::settle();
    const auto selectOnly = [&](const std::string& name) {
        pane->builder().selectItemOf(*src().findChildByName(name));
    };
    // Nothing that may not be copied reaches the clipboard.
    tree().UnselectAll();
    tree().SelectItem(find("Project alpha"));
    // A project is selected, which is not something to copy, so the call refuses and the clipboard
    // is left alone.
    EXPECT_FALSE(pane->copyToClipboard(false));

    selectOnly("A.java");
    // The argument tells a cut from a copy: false copies, true cuts.
    ASSERT_TRUE(pane->copyToClipboard(false));
    // The paste goes into the folder selected at that time, so the selection is changed between
    // copy and paste.
    selectOnly("com");
    EXPECT_TRUE(pane->pasteFromClipboard());
    EXPECT_TRUE(std::filesystem::exists(bed().folder("ws/alpha/src/com/A.java")));
    EXPECT_TRUE(std::filesystem::exists(bed().folder("ws/alpha/src/A.java")));
    // A copy stays on the clipboard.
    selectOnly("empty");
    EXPECT_TRUE(pane->pasteFromClipboard());
    EXPECT_TRUE(std::filesystem::exists(bed().folder("ws/alpha/src/empty/A.java")));

    selectOnly("lib.jar");
    ASSERT_TRUE(pane->copyToClipboard(true));
    selectOnly("com");
    EXPECT_TRUE(pane->pasteFromClipboard());
    EXPECT_TRUE(std::filesystem::exists(bed().folder("ws/alpha/src/com/lib.jar")));
    // With a cut the original goes away at the paste, unlike A.java above, which stayed in src.
    EXPECT_FALSE(std::filesystem::exists(bed().folder("ws/alpha/src/lib.jar")));
    // The cut is used up: the clipboard was emptied.
    EXPECT_FALSE(pane->pasteFromClipboard());
}

// A copy replaces the last one on the clipboard whatever the name holds (blanks, letters beyond
// ASCII): what the next paste brings, and the file list other programs read, are the new files.
TEST_F(ProjectPaneGuiTest, ACopyOfANonAsciiNameReplacesTheLastCopy) {
    const wxTreeItemId srcItem = find(srcText());
    tree().Expand(srcItem);
    // One plain name and one with both a blank and a letter beyond ASCII; the order matters
    // because the second copy has to replace the first.
    for (const char* name : {"Ignore.java", "Notiz Ä.txt"}) {
        bed().folderRoot.write(std::string("ws/alpha/src/") + name, "x");
        src().addDiskEntry(name);
    }
    guitest::settle();
    const auto selectOnly = [&](const std::string& name) {
        tree().UnselectAll();
        AdmBase* item = src().findChildByName(name);
        // An assertion in a lambda leaves only the lambda, not the test, but it keeps the null
        // item from being used below.
        ASSERT_NE(item, nullptr) << name;
        pane->builder().selectItemOf(*item);
    };
    // Reads the list as another program would, not through the pane. If the clipboard cannot be
    // opened or holds no files the list is empty, and the comparison fails.
    const auto filesOnClipboard = [] {
        std::vector<std::string> names;
        if (!wxTheClipboard->Open())
            return names;
        wxFileDataObject files;
        if (wxTheClipboard->IsSupported(wxDF_FILENAME) && wxTheClipboard->GetData(files))
            for (const wxString& file : files.GetFilenames())
                names.push_back(std::filesystem::path(file.utf8_string()).filename().string());
        // Closed again before the pane uses it, since an open clipboard would be in the way of the
        // next copy or paste.
        wxTheClipboard->Close();
        return names;
    };
    selectOnly("Ignore.java");
    ASSERT_TRUE(pane->copyToClipboard(false));
    EXPECT_EQ(filesOnClipboard(), std::vector<std::string>{"Ignore.java"});
    selectOnly("Notiz Ä.txt");
    ASSERT_TRUE(pane->copyToClipboard(false));
    EXPECT_EQ(filesOnClipboard(), std::vector<std::string>{"Notiz Ä.txt"});
    selectOnly("com");
    EXPECT_TRUE(pane->pasteFromClipboard());
    EXPECT_TRUE(std::filesystem::exists(bed().folder("ws/alpha/src/com/Notiz Ä.txt")));
    // The first file's absence shows that the second copy took its place and was not added to it.
    EXPECT_FALSE(std::filesystem::exists(bed().folder("ws/alpha/src/com/Ignore.java")));
}

TEST_F(ProjectPaneGuiTest, GridEditOfTheFileNameRenames) {
    const wxTreeItemId srcItem = find(srcText());
    tree().Expand(srcItem);
    guitest::settle();
    auto* java = dynamic_cast<AdmFile*>(src().findChildByName("A.java"));
    properties->showItemProperties(java);
    guitest::settle();
    wxPropertyGrid* grid = properties->grid().GetGrid();
    wxPGProperty* name = nullptr;
    // The row is found by its label, as the user sees it, and an unset pointer after the loop
    // means there is no such row.
    for (wxPropertyGridIterator it = grid->GetIterator(); !it.AtEnd(); ++it)
        if ((*it)->GetLabel() == "File Name")
            name = *it;
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->GetValueAsString(), "A.java");
    // The grid makes an editing control only for the selected row, so the row is selected, with
    // the focus, before the control is asked for.
    ASSERT_TRUE(grid->SelectProperty(name, true));
    guitest::settle();
    auto* editor = dynamic_cast<wxTextCtrl*>(grid->GetEditorControl());
    ASSERT_NE(editor, nullptr);
    editor->SetValue("Alpha.java");
    // Setting the text changes only the control; the commit makes the grid accept it and report
    // the change, which is what starts the rename.
    grid->CommitChangesFromEditor();
    guitest::settle();
    EXPECT_TRUE(std::filesystem::exists(bed().folder("ws/alpha/src/Alpha.java")));
    EXPECT_TRUE(find("Alpha.java", srcItem).IsOk());
    EXPECT_FALSE(find("A.java", srcItem).IsOk());
    // The row is searched for again instead of using the earlier pointer, because the grid may
    // have been filled anew after the rename.
    for (wxPropertyGridIterator it = grid->GetIterator(); !it.AtEnd(); ++it) {
        if ((*it)->GetLabel() == "File Name") {
            EXPECT_EQ((*it)->GetValueAsString(), "Alpha.java");
        }
    }
    // Read-only rows cannot be edited.
    for (wxPropertyGridIterator it = grid->GetIterator(); !it.AtEnd(); ++it) {
        if ((*it)->GetLabel() == "File Path") {
            EXPECT_TRUE((*it)->HasFlag(wxPG_PROP_READONLY));
        }
    }
}

// A file's "Modified" row follows its editor without another click, and the grid lets go of an item
// the model deletes (the file, or a folder holding it).
TEST_F(ProjectPaneGuiTest, PropertiesFollowTheEditorAndLetGoOfDeletedItems) {
    // Connects the panes: the tree's side reports a removed item and the properties pane drops its
    // pointer to it, which would otherwise outlive the item.
    pane->setItemRemovedHandler([this](const AdmBase& item) { properties->itemRemoved(item); });
    auto* java = dynamic_cast<AdmFile*>(src().findChildByName("A.java"));
    ASSERT_NE(java, nullptr);
    const DocumentHost::DocumentId document = documents_.open(java->getPath(), "alpha", java);
    // Set by hand in place of typing in an editor; the grid is filled afterwards and so starts
    // with "Yes".
    documents_.doc(document).modified = true;
    properties->showItemProperties(java);
    guitest::settle();
    const auto modifiedRow = [this] {
        for (wxPropertyGridIterator it = properties->grid().GetGrid()->GetIterator(); !it.AtEnd(); ++it)
            if ((*it)->GetLabel() == "Modified")
                return (*it)->GetValueAsString().utf8_string();
        // Returned when there is no such row, which tells an emptied grid from one that says "No".
        return std::string("(none)");
    };
    EXPECT_EQ(modifiedRow(), "Yes");
    documents_.doc(document).modified = false; // saved
    // Only the row is brought up to date; the item is not shown again, so the change of text comes
    // from this call.
    properties->refreshModified();
    EXPECT_EQ(modifiedRow(), "No");

    // Another item shown: its removal elsewhere changes nothing; its own empties the grid.
    auto* notes = dynamic_cast<AdmFile*>(src().findChildByName("notes.txt"));
    // Removing another item is reported to the pane as well, so it has to compare the item with
    // its own before letting go.
    src().removeChild(*notes);
    EXPECT_EQ(properties->currentItem(), java);
    src().removeChild(*java);
    EXPECT_EQ(properties->currentItem(), nullptr);
    EXPECT_EQ(modifiedRow(), "(none)");
    // A folder's removal lets go of the file it holds.
    auto* main = dynamic_cast<AdmFolder*>(src().findChildByName("com"))
                     ->findChild(bed().folder("ws/alpha/src/com/acme/Main.java"));
    ASSERT_NE(main, nullptr);
    properties->showItemProperties(main);
    // Only com itself is named in the call, so the pane must notice that its item lies somewhere
    // below the removed folder.
    src().removeChild(*src().findChildByName("com"));
    EXPECT_EQ(properties->currentItem(), nullptr);
}

TEST_F(ProjectPaneGuiTest, KeypadStarExpandsThePackageTree) {
    wxFrame& frame = newFrame(wxSize(300, 300));
    auto* packages = new PackageManagerTreeCtrl(&frame, wxID_ANY);
    // The tree asks this function instead of the keyboard, so the result does not depend on
    // whether NumLock is on where the test runs. It is read through the reference at each key.
    bool numLock = true;
    packages->setNumLockQuery([&numLock] { return numLock; });
    const wxTreeItemId root = packages->AddRoot("root");
    const wxTreeItemId a = packages->AppendItem(root, "a");
    const wxTreeItemId b = packages->AppendItem(a, "b");
    packages->AppendItem(b, "c");
    frame.Layout();
    guitest::settle();
    // The keypad keys act when they are released, so a key-up event alone is enough; it is handled
    // before the call returns.
    const auto release = [&](int key) {
        wxKeyEvent up(wxEVT_KEY_UP);
        up.m_keyCode = key;
        up.SetEventObject(packages);
        packages->ProcessWindowEvent(up);
    };
    numLock = false;
    release(WXK_NUMPAD_MULTIPLY);
    // With NumLock off the star does nothing, so the items are still closed when the second
    // release is sent.
    EXPECT_FALSE(packages->IsExpanded(b));
    numLock = true;
    release(WXK_NUMPAD_MULTIPLY);
    EXPECT_TRUE(packages->IsExpanded(root));
    EXPECT_TRUE(packages->IsExpanded(a));
    // The item b is two levels below the root, so one star opens the whole tree and not just the
    // first level.
    EXPECT_TRUE(packages->IsExpanded(b));
    release(WXK_NUMPAD_SUBTRACT);
    // The minus closes nested items as well. If only the root were closed, b would still count as
    // expanded.
    EXPECT_FALSE(packages->IsExpanded(b));
    EXPECT_FALSE(packages->IsExpanded(root));
}

} // namespace talvor
