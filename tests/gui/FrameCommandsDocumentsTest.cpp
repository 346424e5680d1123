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
#include <wx/aui/auibook.h>
#include <wx/aui/tabmdi.h>
#include <wx/menu.h>
#include <wx/statusbr.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <thread>

// The frame's documents and workspace: new files, the Window menu, saving, the languages menu,
// projects joining the workspace, symbol changes and outside changes reaching their targets, the
// recent files and the one Save Files dialog.
namespace talvor {
namespace {

namespace fs = std::filesystem;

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

    // Each template numbers its own documents: the first text document is Untitled1 beside Untitled1.java.
    post(frame, 33253);
    bool textDocument = false;
    for (DocumentHost::DocumentId id : documents.documents()) {
        textDocument = textDocument || documents.title(id) == "Untitled1.txt";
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

// The bookmarks an unnamed document shows in its margin are reached from the Search menu: Next and
// Previous Bookmark (F2, Shift+F2) walk them, Remove All Bookmarks takes them with their markers.
TEST_F(FrameCommandsTest, AnUnnamedDocumentsBookmarksAreReachedFromTheSearchMenu) {
    CMainFrame& frame = frameWithSample();
    ASSERT_TRUE(frameWorkspace()->getBookmarks().empty());
    const DocumentHost::DocumentId unnamed = frame.fileCommands().newUntitledDocument(
        NewDocumentKind::Java, ".java", "class A {\n    int a;\n    int b;\n    int c;\n}\n");
    ASSERT_NE(unnamed, 0u);
    guitest::settle();
    for (const unsigned command : {32997u, 32998u, 32999u})
        EXPECT_FALSE(enabled(frame, command)) << command << " without a bookmark";
    documents.toggleBookmark(unnamed, 2);
    documents.toggleBookmark(unnamed, 4);
    for (const unsigned command : {32997u, 32998u, 32999u})
        EXPECT_TRUE(enabled(frame, command)) << command;
    documents.gotoLine(unnamed, 0);
    const std::pair<unsigned, int> steps[] = {{32997, 1}, {32997, 3}, {32997, 1}, {32998, 3}, {32998, 1}};
    for (const auto& [command, line] : steps) {
        post(frame, command);
        EXPECT_EQ(documents.caretLine(unnamed), line) << command;
    }
    post(frame, 32999);
    EXPECT_FALSE(enabled(frame, 32997));
    EditorControl& control = editorOf(unnamed)->editorView()->control();
    EXPECT_EQ(control.MarkerNext(0, 1 << GenericEditorView::kBookmarkMarker), -1) << "the markers went";
    documents.setModified(unnamed, false);
    close(frame);
}

// Every time a tab's text is set the tab strip is drawn at once and the display is waited for: on a
// loaded machine each wait is a stall. A save draws its tab once, whatever the title goes through.
TEST_F(FrameCommandsTest, ASaveDrawsItsTabOnceAndTheTabLosesItsMark) {
    CMainFrame& frame = frameWithSample();
    const fs::path hello = folder.path() / "Hello/src/Hello.java";
    DocumentHost::DocumentId id = documents.findOpen(hello.string());
    if (id == 0) {
        id = documents.open(hello.string(), "", nullptr);
    }
    ASSERT_NE(id, 0u);
    EditorDoc* doc = editorOf(id);
    ASSERT_NE(doc, nullptr);
    wxWindow* page = doc->GetFirstView()->GetFrame();
    wxAuiTabCtrl* tabs = nullptr;
    int index = -1;
    ASSERT_TRUE(frame.GetClientWindow()->FindTab(page, &tabs, &index));
    doc->document().text().insertText(0, "// saved once\n");
    guitest::settle();
    ASSERT_EQ(tabs->GetPage(static_cast<size_t>(index)).caption, "Hello.java*");
    int draws = 0;
    tabs->Bind(wxEVT_PAINT, [&draws](wxPaintEvent& event) {
        ++draws;
        event.Skip();
    });
    ASSERT_TRUE(documents.save(id, false));
    EXPECT_LE(draws, 1);
    EXPECT_EQ(tabs->GetPage(static_cast<size_t>(index)).caption, "Hello.java");
    EXPECT_EQ(page->GetLabel(), "Hello.java");
    EXPECT_NE(testsupport::readFileBytes(hello).find("// saved once"), std::string::npos);
    // The next key marks it again.
    doc->document().text().insertText(0, "x");
    guitest::settle();
    EXPECT_EQ(tabs->GetPage(static_cast<size_t>(index)).caption, "Hello.java*");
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

TEST_F(FrameCommandsTest, APublishedChangeReachesTheTargetOfItsFileOnTheNextTick) {
    CMainFrame& frame = frameWithSample();
    // A file of the project that no parse publishes for: the sample's own Hello.java is parsed in the
    // background, and its batch may come on the same tick as this one.
    const std::string path = (folder.path() / "Hello/src/Greeting.java").string();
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

} // namespace
} // namespace talvor
