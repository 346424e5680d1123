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

// The frame's editors with its panes: the class view folding in the editor and switching panes, and
// the markup views' background re-parse with the tag highlight and the outline that follow it.
namespace talvor {
namespace {

namespace fs = std::filesystem;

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
    // Edited: no highlight at a place the old tags hold. Until the text is parsed again there is
    // none; a loaded machine may finish that parse within the settle, and then it is the tag's new place.
    c.GotoPos(0);
    const std::string comment = "<!-- new -->\n";
    c.InsertText(0, comment);
    const int moved = p + static_cast<int>(comment.size());
    c.GotoPos(moved + 1);
    guitest::settle();
    const EditorControl::HighlightRange none{-1, -1};
    const EditorControl::HighlightRange reparsed{moved, moved + 3};
    EXPECT_TRUE(c.tagRange(0) == none || c.tagRange(0) == reparsed);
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
