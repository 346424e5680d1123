// The bookmark pane and the Ant view in the real main frame, over the sample workspace: bookmarks
// made by the editors' Toggle Bookmark, walked, moved, renamed and deleted in step with the markers;
// the Ant view's targets, runs and reloads.
#include "EditorFrameFixture.h"
#include "UiTestSupport.h"

#include "editors/search/ViewSearch.h"
#include "editors/wx/ControlSearchView.h"
#include "panes/wx/PanAntView.h"
#include "panes/wx/PanBookmark.h"
#include "project/build/AntBuild.h"
#include "project/model/AdmProject.h"
#include "project/settings/JdkProfileActivation.h"
#include "project/wx/OutputsView.h"
#include "shell/DockLayout.h"
#include "shell/wx/PaneGroups.h"
#include "support/TestJdk.h"
#include "ui/wx/HelpOpener.h"

#include <wx/dcmemory.h>
#include <wx/grid.h>
#include <wx/textctrl.h>

namespace talvor {

namespace {

class BookmarkAntPanesTest : public EditorFrameFixture {
protected:
    PanBookmark& bookmarkPane() {
        frame->panes().showPane(pane::kBookmarks);
        guitest::settle();
        return *frame->bookmarks();
    }
    // Each grid row as "name|file|line", with "*" before a bold name.
    std::vector<std::string> rows(const wxGrid& grid) {
        std::vector<std::string> out;
        for (int row = 0; row < grid.GetNumberRows(); ++row) {
            const bool bold = grid.GetCellFont(row, 0).GetWeight() >= wxFONTWEIGHT_BOLD;
            out.push_back((bold ? "*" : "") + grid.GetCellValue(row, 0).utf8_string() + "|" +
                          fs::path(grid.GetCellValue(row, 1).utf8_string()).filename().string() + "|" +
                          grid.GetCellValue(row, 2).utf8_string());
        }
        return out;
    }
    void toggleAt(GenericEditorView& view, int lineIndex) {
        view.control().GotoLine(lineIndex);
        view.runCommand(32996);
        guitest::settle();
    }
    void doubleClickRow(wxGrid& grid, int row) {
        wxGridEvent event(grid.GetId(), wxEVT_GRID_CELL_LEFT_DCLICK, &grid, row, 0);
        grid.ProcessWindowEvent(event);
        guitest::settle();
    }
    AdmProject& project() { return *frameWorkspace()->getActiveProject(); }
    std::string buildFile() { return AntBuild::buildXmlPath(project()); }
    void writeBuildFile(const std::string& text) {
        fs::create_directories(fs::path(buildFile()).parent_path());
        std::ofstream(buildFile(), std::ios::binary | std::ios::trunc) << text;
    }
    void focus(PanAntView& view) {
        wxFocusEvent event(wxEVT_SET_FOCUS, view.tree().GetId());
        event.SetEventObject(&view.tree());
        view.tree().ProcessWindowEvent(event);
        guitest::settle();
    }
    wxTreeItemId itemNamed(const wxTreeCtrl& tree, const std::string& name) {
        wxTreeItemIdValue cookie;
        for (wxTreeItemId item = tree.GetFirstChild(tree.GetRootItem(), cookie); item.IsOk();
             item = tree.GetNextChild(tree.GetRootItem(), cookie))
            if (tree.GetItemText(item).utf8_string() == name)
                return item;
        return {};
    }
};

TEST_F(BookmarkAntPanesTest, ToggleBookmarkFillsTheGridAndTheGridDrivesTheEditors) {
    PanBookmark& pane = bookmarkPane();
    wxGrid& grid = pane.grid();
    EXPECT_EQ(grid.GetId(), PanBookmark::kGridId);
    EXPECT_EQ(grid.GetNumberCols(), 3);
    EXPECT_EQ(grid.GetColLabelValue(1), "File Location");
    EXPECT_FALSE(grid.IsEditable());
    EXPECT_EQ(grid.GetSelectionMode(), wxGrid::wxGridSelectRows);

    GenericEditorView* alpha = open("Alpha");
    ASSERT_NE(alpha, nullptr);
    toggleAt(*alpha, 4);
    GenericEditorView* beta = open("Beta");
    ASSERT_NE(beta, nullptr);
    toggleAt(*beta, 0);
    toggleAt(*beta, 9);
    EXPECT_EQ(rows(grid), (std::vector<std::string>{"Bookmarks1|Alpha.java|5", "Bookmarks2|Beta.java|1",
                                                    "*Bookmarks3|Beta.java|10"}));
    EXPECT_TRUE(grid.IsReadOnly(0, 1));
    EXPECT_TRUE(grid.IsReadOnly(0, 2));
    EXPECT_TRUE(alpha->isBookmarkLine(5));
    guitest::keepScreenshot(guitest::capture(pane), "bookmark-pane");
    // Toggle Bookmark again on a bookmarked line deletes that bookmark, row and marker.
    toggleAt(*beta, 0);
    EXPECT_FALSE(beta->isBookmarkLine(1));
    EXPECT_EQ(rows(grid), (std::vector<std::string>{"Bookmarks1|Alpha.java|5", "*Bookmarks3|Beta.java|10"}));

    // A line typed above the bookmark moves its line cell.
    alpha->control().InsertText(0, "// one more line\n");
    guitest::settle();
    EXPECT_EQ(rows(grid)[0], "Bookmarks1|Alpha.java|6");

    // A double-click on a row goes there and makes it current; the header row does nothing.
    doubleClickRow(grid, 0);
    EXPECT_EQ(frame->documentWindows().activeView(), alpha);
    EXPECT_EQ(alpha->control().GetCurrentLine(), 5);
    EXPECT_EQ(rows(grid), (std::vector<std::string>{"*Bookmarks1|Alpha.java|6", "Bookmarks3|Beta.java|10"}));
    doubleClickRow(grid, -1);
    EXPECT_EQ(rows(grid)[0], "*Bookmarks1|Alpha.java|6");

    // Search > Next Bookmark walks on and wraps; Previous goes back.
    pick(32997);
    EXPECT_EQ(frame->documentWindows().activeView(), beta);
    EXPECT_EQ(beta->control().GetCurrentLine(), 9);
    EXPECT_EQ(rows(grid)[1], "*Bookmarks3|Beta.java|10");
    pick(32997);
    EXPECT_EQ(rows(grid)[0], "*Bookmarks1|Alpha.java|6");
    pick(32998);
    EXPECT_EQ(rows(grid)[1], "*Bookmarks3|Beta.java|10");
    // F2 and Shift+F2 are those commands' keys.
    const CommandRow* next = findCommandRow(kMenuMain, 32997);
    ASSERT_NE(next, nullptr);
    EXPECT_STREQ(next->accelerator, "F2");

    // Down on the first row, then Up on the last: the list's order is the rows' order.
    grid.SelectRow(0);
    ASSERT_TRUE(pane.runCommand(PanBookmark::kMoveDown));
    EXPECT_EQ(rows(grid), (std::vector<std::string>{"*Bookmarks3|Beta.java|10", "Bookmarks1|Alpha.java|6"}));
    EXPECT_EQ(pane.selectedRow(), 1);
    EXPECT_EQ(frameWorkspace()->getBookmarks()[0]->name, "Bookmarks3");
    ASSERT_TRUE(pane.runCommand(PanBookmark::kMoveDown)); // the last row stays
    EXPECT_EQ(rows(grid)[1], "Bookmarks1|Alpha.java|6");
    ASSERT_TRUE(pane.runCommand(PanBookmark::kMoveUp));
    EXPECT_EQ(rows(grid), (std::vector<std::string>{"Bookmarks1|Alpha.java|6", "*Bookmarks3|Beta.java|10"}));

    // Rename in place: the name cell takes the edit, then the grid is read-only again.
    pane.startRename(2);
    ASSERT_TRUE(grid.IsCellEditControlEnabled());
    wxGridCellEditor* editor = grid.GetCellEditor(1, 0);
    auto* edit = dynamic_cast<wxTextCtrl*>(editor->GetControl());
    editor->DecRef();
    ASSERT_NE(edit, nullptr);
    edit->SetValue("Entry point");
    grid.SaveEditControlValue();
    grid.DisableCellEditControl();
    guitest::settle();
    EXPECT_EQ(rows(grid)[1], "*Entry point|Beta.java|10");
    EXPECT_EQ(frameWorkspace()->getBookmarks()[1]->name, "Entry point");
    EXPECT_FALSE(grid.IsEditable());

    // Delete on the selected row takes its marker too.
    grid.SelectRow(0);
    ASSERT_TRUE(pane.runCommand(PanBookmark::kDelete));
    EXPECT_EQ(rows(grid), (std::vector<std::string>{"*Entry point|Beta.java|10"}));
    EXPECT_FALSE(alpha->isBookmarkLine(6));
    EXPECT_TRUE(beta->isBookmarkLine(10));
    // A new one is named on from the counter.
    toggleAt(*alpha, 1);
    EXPECT_EQ(rows(grid).back(), "*Bookmarks4|Alpha.java|2");

    // Remove All clears the rows and every marker.
    pick(32999);
    EXPECT_EQ(grid.GetNumberRows(), 0);
    EXPECT_TRUE(frameWorkspace()->getBookmarks().empty());
    EXPECT_FALSE(beta->isBookmarkLine(10));
    EXPECT_FALSE(alpha->isBookmarkLine(2));
}

// Replace All rewrites the text at once, and each bookmark stays on the line of its text: in the
// grid and in the margin.
TEST_F(BookmarkAntPanesTest, ReplaceAllKeepsEachBookmarkOnItsLine) {
    PanBookmark& pane = bookmarkPane();
    GenericEditorView* alpha = open("Alpha");
    ASSERT_NE(alpha, nullptr);
    alpha->control().SetText("x one\nx two\nx three\nx four\nx five\n");
    guitest::settle();
    toggleAt(*alpha, 1);
    toggleAt(*alpha, 3);
    FindOptions options;
    options.findText = "x";
    options.replaceText = "yy";
    options.scope = SearchScope::Document;
    ControlSearchView searched(*alpha);
    EXPECT_EQ(ViewSearch(nullptr, {}).replaceAllInView(searched, options), 5);
    guitest::settle();
    EXPECT_EQ(alpha->control().GetText().utf8_string(), "yy one\nyy two\nyy three\nyy four\nyy five\n");
    EXPECT_EQ(rows(pane.grid()),
              (std::vector<std::string>{"Bookmarks1|Alpha.java|2", "*Bookmarks2|Alpha.java|4"}));
    for (int line = 1; line <= 5; ++line)
        EXPECT_EQ(alpha->isBookmarkLine(line), line == 2 || line == 4) << "line " << line;
    // One undo: the old text, the bookmarks where they were.
    alpha->control().Undo();
    guitest::settle();
    EXPECT_EQ(alpha->control().GetText().utf8_string(), "x one\nx two\nx three\nx four\nx five\n");
    EXPECT_EQ(rows(pane.grid()),
              (std::vector<std::string>{"Bookmarks1|Alpha.java|2", "*Bookmarks2|Alpha.java|4"}));
}

// The bookmarks the workspace file holds come back as rows, and closing the workspace empties the
// grid without deleting them from its file.
TEST_F(BookmarkAntPanesTest, RowsFollowTheWorkspaceFile) {
    PanBookmark& pane = bookmarkPane();
    GenericEditorView* alpha = open("Alpha");
    ASSERT_NE(alpha, nullptr);
    toggleAt(*alpha, 2);
    toggleAt(*alpha, 7);
    const std::string path = (folder.path() / "Hello/Hello.cws").string();
    for (const auto id : documents.documents())
        documents.setModified(id, false);
    ASSERT_TRUE(frame->closeWorkspace());
    EXPECT_EQ(pane.grid().GetNumberRows(), 0);
    ASSERT_TRUE(frame->openWorkspaceFile(path));
    guitest::settle();
    EXPECT_EQ(rows(pane.grid()),
              (std::vector<std::string>{"Bookmarks1|Alpha.java|3", "*Bookmarks2|Alpha.java|8"}));
    EXPECT_EQ(frameWorkspace()->getNextNewBookmarkId(), 2);
    // The last one added was current: it still is, and bold.
    ASSERT_EQ(frameWorkspace()->getBookmarks().size(), 2u);
    EXPECT_EQ(frameWorkspace()->getCurrentBookmark(), frameWorkspace()->getBookmarks()[1].get());
    EXPECT_EQ(pane.grid().GetCellFont(1, 0).GetWeight(), wxFONTWEIGHT_BOLD);
    EXPECT_EQ(pane.grid().GetCellFont(0, 0).GetWeight(), wxFONTWEIGHT_NORMAL);
    // Every header has room for its whole title.
    for (int column = 0; column < pane.grid().GetNumberCols(); ++column) {
        int width = 0;
        const wxFont font = pane.grid().GetLabelFont();
        pane.grid().GetTextExtent(pane.grid().GetColLabelValue(column), &width, nullptr, nullptr, nullptr,
                                  &font);
        EXPECT_GT(pane.grid().GetColSize(column), width) << pane.grid().GetColLabelValue(column);
    }
}

// The current row's name is bold: darker and wider than the same text in normal weight; the grid
// draws no lines between cells.
TEST_F(BookmarkAntPanesTest, TheCurrentNameIsBoldAndNoGridLinesShow) {
    PanBookmark& pane = bookmarkPane();
    frame->panes().showPane(pane::kBookmarks);
    GenericEditorView* alpha = open("Alpha");
    ASSERT_NE(alpha, nullptr);
    toggleAt(*alpha, 2);
    toggleAt(*alpha, 7); // current
    wxGrid& grid = pane.grid();
    const wxColour ink(0, 0, 200);
    grid.SetDefaultCellTextColour(ink);
    frameWorkspace()->getBookmarks()[0]->name = "Twin";
    frameWorkspace()->getBookmarks()[1]->name = "Twin";
    pane.reloadRows();
    grid.ClearSelection();
    grid.ForceRefresh();
    guitest::settle();
    const wxImage shot = guitest::capture(*grid.GetGridWindow());
    guitest::keepScreenshot(shot, "bookmark-grid");
    const int height = grid.GetRowSize(0);
    const wxRect normalName(0, 0, grid.GetColSize(0), height);
    const wxRect boldName(0, height, grid.GetColSize(0), height);
    const int normalInk = guitest::countPixels(shot, ink, normalName, 60);
    const int boldInk = guitest::countPixels(shot, ink, boldName, 60);
    EXPECT_GT(normalInk, 10);
    EXPECT_GT(boldInk, normalInk + normalInk / 5) << normalInk;
    EXPECT_GT(guitest::boundsOf(shot, ink, boldName, 60).width,
              guitest::boundsOf(shot, ink, normalName, 60).width);
    // Between the rows and between the columns, only white.
    const wxRect rowSeam(0, height - 1, shot.GetWidth(), 2);
    const wxRect columnSeam(grid.GetColSize(0) - 2, 0, 2, 2 * height);
    for (const wxRect& seam : {rowSeam, columnSeam})
        EXPECT_EQ(guitest::countPixels(shot, *wxWHITE, seam, 8), seam.width * seam.height);
}

TEST_F(BookmarkAntPanesTest, AntViewListsOpensAndReloadsTargets) {
    frame->panes().showPane(pane::kAntView);
    guitest::settle();
    PanAntView& view = *frame->antView();
    EXPECT_EQ(view.tree().GetId(), PanAntView::kTreeId);
    const std::string placeholder = "(No valid build.xml found.)";
    // No build file yet: the placeholder, which runs nothing and offers no target commands.
    EXPECT_EQ(guitest::childTexts(view.tree()), (std::vector<std::string>{placeholder}));
    view.tree().SelectItem(itemNamed(view.tree(), placeholder));
    EXPECT_FALSE(view.commandEnabled(PanAntView::kRunTarget));
    EXPECT_FALSE(view.commandEnabled(PanAntView::kGoToDefinition));
    view.runCommand(PanAntView::kRunTarget);
    EXPECT_EQ(tools.host().pane(OutputPane::Ant).text(), "");

    // Generate Ant Script writes the file; the next focus lists its targets, a second focus reads
    // nothing again.
    ASSERT_TRUE(tools.ant().writeBuildXml(project()));
    const int before = view.loads();
    focus(view);
    EXPECT_EQ(view.loads(), before + 1);
    const std::vector<std::string> generated = guitest::childTexts(view.tree());
    EXPECT_FALSE(generated.empty());
    EXPECT_EQ(std::count(generated.begin(), generated.end(), placeholder), 0);
    focus(view);
    EXPECT_EQ(view.loads(), before + 1);

    // A save within the same second still reloads (the stamp, not the time in seconds).
    std::string text = "<?xml version=\"1.0\"?>\n<project name=\"Hello\" default=\"hello\">\n";
    for (int line = 3; line < 12; ++line)
        text += "  <property name=\"p" + std::to_string(line) + "\" value=\"v\"/>\n";
    text += "  <target name=\"hello\"><echo message=\"hi from the Ant view\"/></target>\n";
    text += "  <target/>\n</project>\n";
    writeBuildFile(text);
    focus(view);
    EXPECT_EQ(view.loads(), before + 2);
    EXPECT_EQ(guitest::childTexts(view.tree()), (std::vector<std::string>{"hello", placeholder}));
    guitest::keepScreenshot(guitest::capture(view), "ant-view");

    // The active project changing reads the list again.
    frameWorkspace()->setActiveProject(nullptr);
    guitest::settle();
    EXPECT_EQ(guitest::childTexts(view.tree()), (std::vector<std::string>{placeholder}));
    frameWorkspace()->setActiveProject(frameWorkspace()->getProjects().front().get());
    guitest::settle();
    EXPECT_EQ(guitest::childTexts(view.tree()), (std::vector<std::string>{"hello", placeholder}));

    // Go To Definition on the target of line 12 puts the caret on line index 11.
    view.tree().SelectItem(itemNamed(view.tree(), "hello"));
    std::unique_ptr<wxMenu> menu(view.createMenu());
    ASSERT_NE(menu, nullptr);
    std::vector<std::string> entries;
    for (const wxMenuItem* item : menu->GetMenuItems())
        entries.push_back(item->GetItemLabelText().utf8_string() + (item->IsEnabled() ? "" : " (off)"));
    EXPECT_EQ(entries, (std::vector<std::string>{"Run Target", "Go To Definition", "Refresh"}));
    ASSERT_TRUE(view.runCommand(PanAntView::kGoToDefinition));
    guitest::settle();
    GenericEditorView* active = frame->documentWindows().activeView();
    ASSERT_NE(active, nullptr);
    EXPECT_EQ(active->control().GetCurrentLine(), 11);
    EXPECT_EQ(active->control().GetSelectionStart(), active->control().GetSelectionEnd());
    EXPECT_EQ(documents.path(documents.findOpen(buildFile())), buildFile());
    // The build file joined the workspace's external files: the close asks about the workspace.
    prompter.expectQuestion("Save current workspace?", PromptAnswer::No);
}

TEST_F(BookmarkAntPanesTest, DoubleClickOnATargetRunsIt) {
    TALVOR_REQUIRE_JDK();
    TALVOR_REQUIRE(testsupport::runProgram({"ant", "-version"}, 60000).succeeded(), "no ant on PATH");
    createDefaultJdkProfile(model.profiles(), settings);
    frame->panes().showPane(pane::kAntView);
    // The output panes were closed: running a target brings them up.
    frame->panes().hidePane(pane::kOutputs);
    writeBuildFile("<project name=\"Hello\" default=\"hello\">\n"
                   "  <target name=\"hello\"><echo message=\"hi from the Ant view\"/></target>\n"
                   "</project>\n");
    PanAntView& view = *frame->antView();
    view.refresh();
    const wxTreeItemId item = itemNamed(view.tree(), "hello");
    ASSERT_TRUE(item.IsOk());
    view.tree().SelectItem(item);
    wxTreeEvent activated(wxEVT_TREE_ITEM_ACTIVATED, &view.tree(), item);
    view.tree().ProcessWindowEvent(activated);
    EXPECT_TRUE(frame->panes().isShown(pane::kOutputs));
    auto* outputs = dynamic_cast<OutputsView*>(frame->panes().paneWindow(pane::kOutputs));
    ASSERT_NE(outputs, nullptr);
    std::string shown;
    for (int i = 0; i < 600 && shown.find("Completed") == std::string::npos; ++i) {
        guitest::settle();
        wxMilliSleep(50);
        shown = outputs->shownText(OutputPane::Ant);
    }
    EXPECT_NE(shown.find("hi from the Ant view"), std::string::npos) << shown;
    EXPECT_NE(shown.find(">Execute ant script Completed"), std::string::npos) << shown;
}

// F1 inside each pane (from its grid or tree) opens that pane's help page.
TEST_F(BookmarkAntPanesTest, F1OpensEachPanesHelpPage) {
    uitest::RecordingDesktop desktop;
    setHelpDesktop(&desktop);
    const auto pressF1 = [](wxWindow& inside) {
        wxKeyEvent event(wxEVT_CHAR_HOOK);
        event.m_keyCode = WXK_F1;
        event.SetEventObject(&inside);
        inside.ProcessWindowEvent(event);
    };
    pressF1(*bookmarkPane().grid().GetGridWindow());
    pressF1(frame->antView()->tree());
    setHelpDesktop(nullptr);
    ASSERT_EQ(desktop.opened.size(), 2u);
    EXPECT_NE(desktop.opened[0].find("/help/Bookmark.html"), std::string::npos) << desktop.opened[0];
    EXPECT_NE(desktop.opened[1].find("/help/Ant.html"), std::string::npos) << desktop.opened[1];
}

// One target image on each target row, none on the placeholder, in a colour the test chose.
TEST_F(BookmarkAntPanesTest, EachTargetRowShowsTheTargetImage) {
    frame->panes().showPane(pane::kAntView);
    guitest::settle();
    writeBuildFile("<project>\n<target name=\"init\"/>\n<target name=\"compile\"/>\n<target name=\"jar\"/>\n"
                   "<target/>\n</project>\n");
    PanAntView& view = *frame->antView();
    const wxColour marked(255, 0, 255);
    wxBitmap solid(16, 16, 24);
    {
        wxMemoryDC dc(solid);
        dc.SetBackground(wxBrush(marked));
        dc.Clear();
    }
    view.images().Replace(0, solid);
    view.refresh();
    view.tree().UnselectAll();
    guitest::settle();
    const wxImage shot = guitest::capture(view.tree());
    guitest::keepScreenshot(shot, "ant-view-targets");
    int item = 0;
    wxTreeItemIdValue cookie;
    for (wxTreeItemId id = view.tree().GetFirstChild(view.tree().GetRootItem(), cookie); id.IsOk();
         id = view.tree().GetNextChild(view.tree().GetRootItem(), cookie), ++item) {
        wxRect rect;
        ASSERT_TRUE(view.tree().GetBoundingRect(id, rect));
        const wxRect row(0, rect.y, shot.GetWidth(), rect.height);
        const int pixels = guitest::countPixels(shot, marked, row, 8);
        if (item < 3)
            EXPECT_GE(pixels, 200) << item;
        else
            EXPECT_EQ(pixels, 0) << "the placeholder has no image";
    }
    EXPECT_EQ(item, 4);
}

} // namespace

} // namespace talvor
