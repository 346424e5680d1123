// The editor windows inside the real main frame: their toolbar, find box, ruler column and split,
// the navigation history behind Back and Forward, and the frame's view, edit, window and tab
// commands over three open Java editors of a workspace.
#include "EditorFrameFixture.h"
#include "UiTestSupport.h"

#include "panes/wx/PanProjectManager.h"
#include "panes/wx/PanProperties.h"
#include "panes/wx/ProjectManagerTreeCtrl.h"
#include "project/model/AdmFile.h"
#include "project/model/AdmProject.h"
#include "project/wx/SearchResultsView.h"
#include "shell/ChildFrameCommandRules.h"
#include "shell/wx/EditCommands.h"
#include "shell/wx/OptionsCommand.h"
#include "shell/wx/PaneGroups.h"
#include "shell/wx/TabCommands.h"
#include "shell/wx/WindowMenu.h"
#include "symbols/SourceFileInfo.h"
#include "ui/wx/HelpOpener.h"

#include <wx/clipbrd.h>
#include <wx/propgrid/manager.h>
#include <wx/utils.h>

#include <algorithm>
#include <functional>

namespace talvor {
namespace {

using ChildFrameTest = EditorFrameFixture;

TEST_F(ChildFrameTest, TheRulerColumnKeepsSevenPixelsAtTheRightEdge) {
    const auto views = openThree();
    CChildFrame* child = activeChild();
    ASSERT_NE(child, nullptr);
    ASSERT_EQ(child->editorView(), views[2]);
    const auto checkColumn = [&](const std::string& shot) {
        guitest::settle();
        const wxRect column = child->rulerColumn()->GetRect();
        EXPECT_EQ(column.width, CChildFrame::kRulerWidth);
        EXPECT_EQ(column.GetRight() + 1, child->GetClientSize().x);
        auto* java = dynamic_cast<JavaEditorView*>(views[2]);
        ASSERT_NE(java, nullptr);
        ASSERT_NE(java->ruler(), nullptr);
        EXPECT_EQ(java->ruler()->GetParent(), child->rulerColumn());
        EXPECT_EQ(java->ruler()->GetSize().x, CChildFrame::kRulerWidth);
        // On the screen: the ruler's colour fills the 7 right-most columns of the window.
        const wxImage image = guitest::capture(*child);
        guitest::keepScreenshot(image, shot);
        const wxRect right(image.GetWidth() - CChildFrame::kRulerWidth, column.y + 2,
                           CChildFrame::kRulerWidth, column.height - 4);
        EXPECT_EQ(guitest::countPixels(image, CChildFrame::kRulerBackground, right),
                  right.width * right.height);
        const wxRect left(image.GetWidth() - CChildFrame::kRulerWidth - 1, column.y + 2, 1,
                          column.height - 4);
        EXPECT_EQ(guitest::countPixels(image, CChildFrame::kRulerBackground, left), 0);
        // The caret line's band in the settings' colour (drawn translucent over white).
        const wxRect text(0, column.y, image.GetWidth() - CChildFrame::kRulerWidth, column.height);
        EXPECT_GT(guitest::countPixels(image, wxColour(0xB2, 0xE2, 0xB2), text, 40), 100);
    };
    checkColumn("child-frame-ruler");
    frame->SetSize(0, 0, 760, 560);
    checkColumn("child-frame-ruler-resized");
}

// What the window's toolbar shows for the command (the update travels from the bar up).
bool toolEnabled(CChildFrame& child, unsigned id) {
    wxUpdateUIEvent event(windowIdOfCommand(id));
    event.SetEventObject(child.toolbar());
    child.toolbar()->ProcessWindowEvent(event);
    return event.GetSetEnabled() && event.GetEnabled();
}

TEST_F(ChildFrameTest, ALooseFileIsOnlyLookedAtAndCommentFoldsNeedJava) {
    using Rules = ChildFrameCommandRules;
    const fs::path loose = folder.path() / "Loose.java";
    std::ofstream(loose) << javaClass("Loose");
    struct Case {
        std::string path;
        bool editing;      // comment, uncomment, indent, outdent, bookmark
        bool commentFolds; // collapse and expand every comment
    };
    const Case cases[] = {
        {loose.string(), false, true},
        {source("Alpha"), true, true},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(frame->openPath(c.path)) << c.path;
        guitest::settle();
        CChildFrame* child = activeChild();
        ASSERT_NE(child, nullptr);
        for (unsigned id :
             {Rules::kComment, Rules::kUncomment, Rules::kIndent, Rules::kOutdent, Rules::kToggleBookmark})
            EXPECT_EQ(toolEnabled(*child, id), c.editing) << c.path << " " << id;
        for (unsigned id : {Rules::kCollapseComments, Rules::kExpandComments})
            EXPECT_EQ(toolEnabled(*child, id), c.commentFolds) << c.path << " " << id;
        // The menu's entry says the same as the button.
        frame->UpdateWindowUI(wxUPDATE_UI_RECURSE);
        if (wxMenuItem* item = frame->GetMenuBar()->FindItem(windowIdOfCommand(Rules::kComment))) {
            EXPECT_EQ(item->IsEnabled(), c.editing) << c.path;
        }

        // Picked anyway (a key): a loose file stays as it is; a project's file gets its comment.
        GenericEditorView* view = frame->documentWindows().activeView();
        ASSERT_NE(view, nullptr);
        view->control().GotoPos(0);
        const std::string before = view->control().GetText().utf8_string();
        pick(Rules::kComment);
        const std::string after = view->control().GetText().utf8_string();
        EXPECT_EQ(after != before, c.editing) << c.path << "\n" << after;
        EXPECT_EQ(after.rfind("//", 0) == 0, c.editing) << c.path << "\n" << after;
    }
    // The loose file joined the workspace's loose files: nothing to ask about at the end.
    frameWorkspace()->setModified(false);
}

// The label of every item below `item` in the tree, depth first.
void collectLabels(wxTreeCtrl& tree, const wxTreeItemId& item, std::vector<std::string>& labels) {
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = tree.GetFirstChild(item, cookie); child.IsOk();
         child = tree.GetNextChild(item, cookie)) {
        labels.push_back(tree.GetItemText(child).utf8_string());
        collectLabels(tree, child, labels);
    }
}

TEST_F(ChildFrameTest, TheFocusedEditorShowsItsFileInThePropertiesPaneAndALooseFileJoinsTheTree) {
    PanProperties* properties = frame->properties();
    ASSERT_NE(properties, nullptr);
    const auto focusView = [&] {
        GenericEditorView* view = frame->documentWindows().activeView();
        ASSERT_NE(view, nullptr);
        wxFocusEvent event(wxEVT_SET_FOCUS, view->control().GetId());
        event.SetEventObject(&view->control());
        view->control().ProcessWindowEvent(event);
        guitest::settle();
    };
    const auto shownPath = [&]() -> std::string {
        wxPGProperty* row = properties->grid().GetPropertyByLabel("File Path");
        return row != nullptr ? row->GetValueAsString().utf8_string() : std::string();
    };
    // A project's file: the pane shows its item.
    open("Alpha");
    open("Beta");
    focusView();
    const DocumentHost::DocumentId beta = documents.findOpen(source("Beta"));
    ASSERT_NE(documents.item(beta), nullptr);
    EXPECT_EQ(properties->currentItem(), documents.item(beta));
    EXPECT_EQ(shownPath(), source("Beta"));
    // Back to the other file: the same rows, each with that file's value.
    open("Alpha");
    focusView();
    EXPECT_EQ(shownPath(), source("Alpha"));

    // A file no project holds: the pane shows the document, and the tree's external files list it.
    const fs::path loose = folder.path() / "Loose.java";
    std::ofstream(loose) << javaClass("Loose");
    ASSERT_TRUE(frame->openPath(loose.string()));
    guitest::settle();
    focusView();
    EXPECT_EQ(shownPath(), loose.string());
    std::vector<std::string> labels;
    ProjectManagerTreeCtrl& tree = frame->projectManager()->tree();
    collectLabels(tree, tree.GetRootItem(), labels);
    EXPECT_NE(std::find(labels.begin(), labels.end(), "Loose.java"), labels.end());
    frameWorkspace()->setModified(false);
}

TEST_F(ChildFrameTest, TheToolbarFollowsTheSetting) {
    open("Alpha");
    ASSERT_NE(activeChild(), nullptr);
    EXPECT_TRUE(activeChild()->toolbar()->IsShown());
    ASSERT_NE(activeChild()->findCombo(), nullptr);
    settings.showChildFrameToolbar = false;
    frame->optionsCommand().applyChildFrameToolbarSetting();
    EXPECT_FALSE(activeChild()->toolbar()->IsShown());
    open("Beta");
    EXPECT_FALSE(activeChild()->toolbar()->IsShown());
    settings.showChildFrameToolbar = true;
    frame->optionsCommand().applyChildFrameToolbarSetting();
    for (CChildFrame* child : frame->documentWindows().childFrames())
        EXPECT_TRUE(child->toolbar()->IsShown());
}

TEST_F(ChildFrameTest, F3SearchesTheSelectedWordAndTypingSearchesIncrementally) {
    GenericEditorView* view = open("Alpha");
    CChildFrame* child = activeChild();
    ASSERT_NE(child, nullptr);
    EditorControl& c = view->control();
    const std::string text = c.GetText().utf8_string();
    // "count1" selected on its line: F3 puts it on top of the list and selects the next one.
    const int first = static_cast<int>(text.find("count1 "));
    c.SetSelection(first, first + 6);
    key(c, WXK_F3);
    ASSERT_FALSE(child->findHistory().entries().empty());
    EXPECT_EQ(child->findHistory().entries().front(), "count1");
    EXPECT_EQ(child->findCombo()->GetValue(), "count1");
    const int second = static_cast<int>(text.find("count1", first + 1));
    EXPECT_EQ(c.GetSelectionStart(), second);
    EXPECT_EQ(c.GetSelectionEnd(), second + 6);
    // Shift+F3 goes back.
    key(c, WXK_F3, true);
    EXPECT_EQ(c.GetSelectionStart(), first);

    // A selection of 256 characters or more keeps the box; F3 searches its text.
    c.SetSelection(0, 300);
    key(c, WXK_F3);
    EXPECT_EQ(child->findHistory().entries().size(), 1u);
    EXPECT_EQ(child->findCombo()->GetValue(), "count1");
    EXPECT_EQ(c.GetSelectedText(), "count1");

    // The box takes the focus with the caret at the end of line 20: typing searches from there.
    const int start = c.GetLineEndPosition(20);
    c.SetSelection(start, start);
    wxFocusEvent focus(wxEVT_SET_FOCUS, child->findCombo()->GetId());
    focus.SetEventObject(child->findCombo());
    child->findCombo()->ProcessWindowEvent(focus);
    child->findCombo()->SetValue("count3");
    child->findCombo()->SetInsertionPointEnd();
    wxCommandEvent typed(wxEVT_TEXT, child->findCombo()->GetId());
    typed.SetEventObject(child->findCombo());
    child->findCombo()->ProcessWindowEvent(typed);
    guitest::settle();
    EXPECT_EQ(c.GetSelectionStart(), static_cast<int>(text.find("count3", static_cast<std::size_t>(start))));
    EXPECT_FALSE(child->notFoundShown());
    child->findCombo()->SetValue("nowhere");
    child->findCombo()->SetInsertionPointEnd();
    child->findCombo()->ProcessWindowEvent(typed);
    EXPECT_TRUE(child->notFoundShown());
    EXPECT_EQ(child->findCombo()->GetBackgroundColour(), CChildFrame::kNotFoundBackground);

    // Ctrl+I puts the focus into the box (the frame takes the key).
    EXPECT_TRUE(child->handleKey('I', false, true));
}

TEST_F(ChildFrameTest, BackAndForwardAcrossFilesWithTheirLists) {
    const auto views = openThree();
    NavigationHistory& history = frame->documentWindows().history();
    // Go to definition from Alpha line 5 to Beta, then from Beta line 9 to Gamma.
    frame->documentWindows().childFrames()[0]->Activate();
    guitest::settle();
    views[0]->control().GotoLine(5);
    editorServices.navigation->addNavigationEntry(source("Alpha"), -1);
    frame->documentWindows().childFrames()[1]->Activate();
    guitest::settle();
    views[1]->control().GotoLine(9);
    history.addNavigationEntry(-1);
    frame->documentWindows().childFrames()[2]->Activate();
    guitest::settle();
    views[2]->control().GotoLine(30);
    ASSERT_EQ(history.records().size(), 2u);
    EXPECT_EQ(history.backCaptions(), (std::vector<std::string>{"Beta.java:10", "Alpha.java:6"}));

    ASSERT_TRUE(commands.execute(33297)); // Back
    guitest::settle();
    EXPECT_EQ(frame->documentWindows().activeView(), views[1]);
    EXPECT_EQ(views[1]->control().GetCurrentLine(), 9);
    // The place left (Gamma line 31) is forward now.
    EXPECT_EQ(history.forwardCaptions(), (std::vector<std::string>{"Gamma.java:31"}));

    // The back list's second entry would be two steps; here the first is Alpha.
    wxCommandEvent entry(wxEVT_MENU, windowIdOfCommand(33311));
    activeChild()->toolbar()->ProcessWindowEvent(entry);
    guitest::settle();
    EXPECT_EQ(frame->documentWindows().activeView(), views[0]);
    EXPECT_EQ(views[0]->control().GetCurrentLine(), 5);
    EXPECT_FALSE(history.canGoBack());

    wxCommandEvent forwardTwo(wxEVT_MENU, windowIdOfCommand(33322));
    activeChild()->toolbar()->ProcessWindowEvent(forwardTwo);
    guitest::settle();
    EXPECT_EQ(frame->documentWindows().activeView(), views[2]);
    EXPECT_EQ(views[2]->control().GetCurrentLine(), 30);
    EXPECT_FALSE(commands.state(33298, UiState{}).enabled);

    // A file deleted behind a record: the open document says so once, and Back drops the record
    // silently and stays.
    ASSERT_TRUE(commands.execute(33297));
    guitest::settle();
    prompter.expectMessage(
        source("Alpha") +
        " was deleted or moved away by another program.\n\nIts text stays in the editor, "
        "marked as not saved: Save writes the file again, and closing without saving loses it.");
    fs::remove(source("Alpha"));
    for (int wait = 0; wait < 200 && !prompter.done(); ++wait) {
        guitest::settle();
        wxMilliSleep(50);
    }
    ASSERT_TRUE(commands.execute(33297));
    guitest::settle();
    EXPECT_EQ(frame->documentWindows().activeView(), views[1]);
    for (const auto& record : history.records())
        EXPECT_NE(record.path, source("Alpha"));
    EXPECT_TRUE(prompter.done());
}

TEST_F(ChildFrameTest, ASplitShowsOneDocumentInTwoPanes) {
    GenericEditorView* view = open("Alpha");
    CChildFrame* child = activeChild();
    ASSERT_NE(child, nullptr);
    child->splitView(true);
    guitest::settle();
    ASSERT_TRUE(child->isSplit());
    ASSERT_NE(child->secondPane(), nullptr);
    view->control().InsertText(0, "// edited\n");
    guitest::settle();
    EXPECT_EQ(child->secondPane()->GetText(), view->control().GetText());
    EXPECT_GT(child->secondPane()->GetScreenPosition().y, view->control().GetScreenPosition().y);
    child->splitView(false);
    guitest::settle();
    EXPECT_FALSE(child->isSplit());
    EXPECT_EQ(child->secondPane(), nullptr);
    EXPECT_TRUE(view->control().GetText().StartsWith("// edited\n"));
}

TEST_F(ChildFrameTest, ViewFlagsReachEveryOpenEditor) {
    const auto views = openThree();
    ASSERT_TRUE(settings.showLineNumber);
    pick(32943);
    EXPECT_FALSE(settings.showLineNumber);
    EXPECT_FALSE(commands.state(32943, frame->uiState()).checked);
    for (GenericEditorView* view : views)
        EXPECT_EQ(view->control().GetMarginWidth(GenericEditorView::kLineNumberMargin), 0);
    pick(32943);
    EXPECT_TRUE(commands.state(32943, frame->uiState()).checked);
    for (GenericEditorView* view : views)
        EXPECT_GT(view->control().GetMarginWidth(GenericEditorView::kLineNumberMargin), 0);

    const auto marked = [](GenericEditorView* view) {
        EditorControl& c = view->control();
        int lines = 0;
        for (int line = 0; line < c.GetLineCount(); ++line)
            if (c.MarkerGet(line) & (1 << GenericEditorView::kCurrentLineMarker))
                ++lines;
        return lines;
    };
    pick(33375);
    for (GenericEditorView* view : views)
        EXPECT_EQ(marked(view), 0);
    views[1]->control().GotoLine(12);
    pick(33375);
    for (GenericEditorView* view : views)
        EXPECT_EQ(marked(view), 1);
    EXPECT_TRUE(views[1]->control().MarkerGet(12) & (1 << GenericEditorView::kCurrentLineMarker));

    pick(32944);
    for (GenericEditorView* view : views)
        EXPECT_EQ(view->control().GetViewWhiteSpace(), wxSTC_WS_VISIBLEALWAYS);
}

TEST_F(ChildFrameTest, EditCommandsGoWhereTheFocusIs) {
    // No editor, the focus in the project tree: Select All does nothing and nothing breaks.
    EditCommands& commandsOfFrame = frame->editCommands();
    EditFocus nothing = commandsOfFrame.editFocus();
    EXPECT_EQ(nothing.activeView, nullptr);
    pick(33056);

    GenericEditorView* view = open("Alpha");
    view->control().SetFocus();
    guitest::settle();
    if (wxWindow::FindFocus() == &view->control()) {
        pick(33056);
        EXPECT_EQ(view->control().GetSelectionEnd() - view->control().GetSelectionStart(),
                  view->control().GetLength());
        EXPECT_EQ(frame->getFocusedOutputEdit(), nullptr) << "an editor is no output pane";
    }
    // A text box with the focus takes the keys that edit text, not the editor behind it: the find box
    // and the label editor of a new folder in the tree.
    view->control().SetSelection(0, 0);
    view->control().AddText("edited ");
    wxComboBox* find = activeChild()->findCombo();
    ASSERT_NE(find, nullptr);
    find->SetValue("findme");
    find->SetFocus();
    guitest::settle();
    if (wxWindow::FindFocus() == find) {
        EXPECT_EQ(commandsOfFrame.editFocus().kind, EditFocusKind::TextBox);
        pick(33056);
        long from = -1;
        long to = -1;
        find->GetSelection(&from, &to);
        EXPECT_EQ(to - from, 6) << "the find box's text selected";
        EXPECT_EQ(view->control().GetSelectionStart(), view->control().GetSelectionEnd())
            << "not the editor's";
        EXPECT_FALSE(commands.state(57643, {}).enabled) << "Ctrl+Z is the find box's";
        // Paste follows what the clipboard holds now and whether the box takes text.
        constexpr unsigned kPaste = 33043;
        const auto pasteAfter = [&](const std::function<void()>& change, bool wanted) {
            change();
            // The clipboard's change of owner comes as an event of the display.
            for (int round = 0; round < 40 && commands.state(kPaste, {}).enabled != wanted; ++round)
                guitest::settle();
            return commands.state(kPaste, {}).enabled;
        };
        const auto putText = [] {
            if (wxTheClipboard->Open()) {
                wxTheClipboard->SetData(new wxTextDataObject("pasted"));
                wxTheClipboard->Close();
            }
        };
        EXPECT_TRUE(pasteAfter(putText, true)) << "text on the clipboard";
        EXPECT_FALSE(pasteAfter([&] { find->SetEditable(false); }, false)) << "a box that takes no text";
        find->SetEditable(true);
        EXPECT_FALSE(pasteAfter([] { wxTheClipboard->Clear(); }, false)) << "an emptied clipboard";
        EXPECT_TRUE(pasteAfter(putText, true)) << "text again";
    }
    ProjectManagerTreeCtrl& tree = frame->projectManager()->tree();
    tree.SetFocus();
    const wxTreeItemId row = tree.GetFirstVisibleItem();
    ASSERT_TRUE(row.IsOk());
    wxTextCtrl* label = tree.EditLabel(row);
    guitest::settle();
    if (label != nullptr && wxWindow::FindFocus() == label) {
        EXPECT_EQ(commandsOfFrame.editFocus().kind, EditFocusKind::TextBox);
        pick(33056);
        long from = -1;
        long to = -1;
        label->GetSelection(&from, &to);
        EXPECT_EQ(to - from, label->GetLastPosition()) << "the label's text selected";
        EXPECT_EQ(view->control().GetSelectionStart(), view->control().GetSelectionEnd())
            << "not the editor's";
        tree.EndEditLabel(row, true);
        guitest::settle();
    }
    view->control().SetFocus();
    guitest::settle();
    if (wxWindow::FindFocus() == &view->control()) {
        EXPECT_TRUE(commands.state(57643, {}).enabled) << "Ctrl+Z in the editor is the editor's";
    }

    // The search results are an output pane: the Edit commands go there while it has the focus.
    SearchResultsView* results = frame->searchResults();
    ASSERT_NE(results, nullptr);
    frame->panes().showPane(pane::kSearch);
    results->SetFocus();
    guitest::settle();
    if (wxWindow::FindFocus() == results) {
        EXPECT_EQ(frame->getFocusedOutputEdit(), static_cast<wxTextEntryBase*>(results));
        EXPECT_EQ(commandsOfFrame.editFocus().kind, EditFocusKind::TextBox);
    }
}

TEST_F(ChildFrameTest, RefreshingSourceViewsParsesEveryModelAfresh) {
    GenericEditorView* view = open("Alpha");
    ASSERT_NE(view, nullptr);
    AdmProject& project = *frameWorkspace()->getActiveProject();
    std::vector<AdmFile*> items;
    for (const char* name : {"Alpha", "Beta"}) { // open, and not open
        AdmFile* item = project.findFileByPath(source(name));
        ASSERT_NE(item, nullptr) << name;
        ASSERT_TRUE(item->getSourceModel()) << name;
        item->getSourceModel()->recordParsedFile(7, 7); // as if parsed
        items.push_back(item);
    }
    frame->refreshSourceViews();
    for (AdmFile* item : items)
        EXPECT_FALSE(item->getSourceModel()->parsedFrom(7, 7)) << item->getPath() << " is parsed afresh";
    guitest::settle();
}

TEST_F(ChildFrameTest, TabMenuWindowMenuAndTooltips) {
    for (const char* name : {"Alpha", "Beta", "Gamma", "Delta", "Epsilon"})
        open(name);
    DocumentWindows& windows = frame->documentWindows();
    ASSERT_EQ(windows.childFrames().size(), 5u);

    // The Window menu lists the open documents in tab order.
    wxMenu menu;
    menu.Append(windowIdOfCommand(32861), "Opened Document");
    frame->windowMenu().fill(menu);
    ASSERT_EQ(menu.GetMenuItemCount(), 5u);
    EXPECT_EQ(menu.FindItem(windowIdOfCommand(32861))->GetItemLabelText(), "1 Alpha.java");
    EXPECT_EQ(menu.FindItem(windowIdOfCommand(32865))->GetItemLabelText(), "5 Epsilon.java");
    pick(32862);
    EXPECT_EQ(activeChild(), windows.childFrames()[1]);

    // Each tab's tooltip is its path.
    wxAuiNotebook* tabs = frame->GetNotebook();
    EXPECT_EQ(tabs->GetPageToolTip(1).utf8_string(), source("Beta"));

    // Close All But This from the third tab's menu leaves only that tab.
    wxWindow* third = tabs->GetPage(2);
    frame->tabCommands().setClickedTab(2);
    ASSERT_TRUE(commands.execute(33087));
    guitest::settle();
    ASSERT_EQ(tabs->GetPageCount(), 1u);
    EXPECT_EQ(tabs->GetPage(0), third);
    EXPECT_EQ(documents.documents().size(), 1u);
}

TEST_F(ChildFrameTest, HelpFromTheEditorAndTheHelpMenu) {
    uitest::RecordingDesktop desktop;
    setHelpDesktop(&desktop);
    open("Alpha");
    ASSERT_NE(activeChild(), nullptr);
    // Ctrl+F1 is the frame's JDK Reference: the editor leaves it to the frame's keys.
    EXPECT_FALSE(activeChild()->handleKey(WXK_F1, false, true));
    EXPECT_TRUE(desktop.opened.empty()) << "Ctrl+F1 opens no help page of the editor";
    activeChild()->handleKey(WXK_F1, false, false);
    for (const unsigned id : {33361u, 33362u, 33386u})
        ASSERT_TRUE(commands.execute(id));
    setHelpDesktop(nullptr);
    ASSERT_EQ(desktop.opened.size(), 4u);
    const char* const pages[] = {"CodeEditing.html", "ReportBug.html", "SupportCenter.html", "Feedback.html"};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_NE(desktop.opened[i].find(pages[i]), std::string::npos) << desktop.opened[i];
        EXPECT_EQ(desktop.opened[i].rfind("file://", 0), 0u) << desktop.opened[i];
    }
}

TEST_F(ChildFrameTest, ProgressShowsTenthsAndTheCompletedMessage) {
    FrameStatusBar& bar = frame->statusBar();
    bar.showProgress(5, 10, 1);
    ASSERT_NE(frame->progress(), nullptr);
    EXPECT_TRUE(frame->progress()->IsShown());
    EXPECT_EQ(frame->progress()->GetValue(), 5);
    EXPECT_EQ(frame->progress()->GetRange(), 10);
    EXPECT_EQ(frame->GetStatusBar()->GetStatusText(CMainFrame::kMessageField), "Initializing files...");
    bar.showProgress(10, 10, 1);
    EXPECT_FALSE(frame->progress()->IsShown());
    EXPECT_EQ(frame->GetStatusBar()->GetStatusText(CMainFrame::kMessageField),
              "Initializing files... Completed");
}

} // namespace
} // namespace talvor
