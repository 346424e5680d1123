#include "FakeEditorShell.h"
#include "GuiTest.h"
#include "GuiTestSupport.h"

#include "UiTestSupport.h"
#include "core/ResourceStrings.h"
#include "editors/EditorCommandCases.h"
#include "editors/EditorCommands.h"
#include "editors/EditorServices.h"
#include "editors/FakeBookmarkLinks.h"
#include "editors/OpenDocumentRegistry.h"
#include "editors/wx/ControlViewState.h"
#include "editors/wx/EditorDoc.h"
#include "editors/wx/EditorDocOpener.h"
#include "editors/wx/EditorTemplates.h"
#include "editors/wx/GenericEditorView.h"
#include "editors/wx/SaveFilesPrompt.h"
#include "project/ScriptedPrompter.h"
#include "project/model/AdmAppProject.h"
#include "project/model/AdmSource.h"
#include "project/model/ProjectServices.h"
#include "project/settings/CGlobalSetting.h"
#include "project/settings/ProfileRegistry.h"
#include "project/workspace/AdmWorkspace.h"
#include "resources/StringTable.h"
#include "support/TemporaryFolder.h"
#include "ui/wx/DlgSave.h"

#include <wx/app.h>
#include <wx/aui/tabmdi.h>
#include <wx/docmdi.h>
#include <wx/menu.h>

#include <map>

namespace talvor {

namespace {

using EditorParentFrame = wxDocParentFrameAny<wxAuiMDIParentFrame>;

// The editors' doc/view as the program runs it: a document manager, an AUI MDI parent frame, the
// generic templates and the registry, with a scripted prompter and a fake frame shell.
class EditorViewTest : public GuiTest {
protected:
    void SetUp() override {
        settings.markCurrentLine = true;
        settings.curlineHighlight = 0x00FF00; // green, in 0x00BBGGRR
        settings.showOccurrenceMarker = false;
        manager = new wxDocManager;
        frame =
            new EditorParentFrame(manager, nullptr, wxID_ANY, "editor test", wxPoint(0, 0), wxSize(700, 400));
        wxTheApp->SetTopWindow(frame);
        services.shell = &shell;
        services.settings = &settings;
        EditorTemplates::addGeneric(*manager, services);
        opener = std::make_unique<EditorDocOpener>(*manager);
        registry.setOpener(opener.get());
        frame->Show();
        guitest::settle();
    }

    void TearDown() override {
        for (const auto id : registry.documents())
            registry.setModified(id, false);
        manager->CloseDocuments(true);
        frame->Destroy();
        guitest::settle();
        wxTheApp->SetTopWindow(nullptr);
        delete manager;
        GuiTest::TearDown();
    }

    EditorDoc& open(const std::string& path) {
        const auto id = registry.open(path, "", nullptr);
        EXPECT_NE(id, 0u) << path;
        guitest::settle();
        return *dynamic_cast<EditorDoc*>(registry.editor(id));
    }

    // The workspace's one project, with the source root src/ (its files written before), set as the
    // registry's workspace.
    void addProjectWithSources(AdmWorkspace& workspace, ProjectServices& services) {
        workspace.setFullPath(folder / "ws.cws");
        auto owned = std::unique_ptr<AdmProject>(new AdmAppProject(services));
        owned->setFullPath(folder / "demo.cpj");
        owned->addSourceRoot(folder / "src");
        ASSERT_TRUE(owned->getSourceRoots().front()->loadFromDisk());
        ASSERT_TRUE(workspace.addProject(owned, true));
        registry.setWorkspace(&workspace);
    }

    testsupport::TemporaryFolder folder;
    testsupport::ScriptedPrompter prompter;
    CGlobalSetting settings{std::string()};
    OpenDocumentRegistry registry{prompter};
    EditorServices services{registry, prompter};
    FakeEditorShell shell{prompter};
    wxDocManager* manager = nullptr;
    EditorParentFrame* frame = nullptr;
    std::unique_ptr<EditorDocOpener> opener;
};

struct ControlHarness : editortest::CommandHarness {
    explicit ControlHarness(EditorControl& c) : control(c), state(c) {}
    TextModel& text() override { return control.textModel(); }
    ViewState& view() override { return state; }
    FoldData& folds() override { return control.foldData(); }
    EditorControl& control;
    ControlViewState state;
};

} // namespace

// The one command table, here on the control itself.
TEST_F(EditorViewTest, CommandTableOnTheControl) {
    editortest::checkEditorCommandCases([this]() -> std::unique_ptr<editortest::CommandHarness> {
        EditorControl& control = newEditor();
        control.SetTabWidth(4);
        control.SetIndent(4);
        control.SetUseTabs(true);
        return std::make_unique<ControlHarness>(control);
    });
}

// A jump (Go To Line, a found text, a bookmark) shows the caret where it lands: at a line's start the
// view shows the line from its start, whatever the line before it reaches; far along a long line the
// view follows it there; and back again.
TEST_F(EditorViewTest, AJumpShowsTheCaretWhereItLands) {
    const std::string longLine = "x = " + std::string(400, 'a') + ";";
    EditorControl& c = newEditor(longLine + "\nshort line\nanother\n" + longLine + "\n");
    ControlViewState state(c);
    EditorMarks marks;
    EditorCommands commands(c.textModel(), state, marks);
    const int textLeft = c.PointFromPosition(0).x;
    const int width = c.GetClientSize().x;
    const struct {
        const char* name;
        int line;
        int column; // -1 the line's end
        bool fromItsStart;
    } jumps[] = {
        {"the line after a long one", 1, 0, true},         {"far along the long line", 0, 380, false},
        {"the next line after that", 2, 0, true},          {"the long line's end", 3, -1, false},
        {"the line after the long one again", 1, 0, true},
    };
    for (const auto& jump : jumps) {
        SCOPED_TRACE(jump.name);
        const int position =
            jump.column < 0 ? c.GetLineEndPosition(jump.line) : c.PositionFromLine(jump.line) + jump.column;
        if (jump.column == 0)
            ASSERT_TRUE(commands.gotoLine(jump.line + 1));
        else
            state.setSelection(position, position);
        guitest::settle();
        EXPECT_EQ(c.GetCurrentPos(), position);
        const int x = c.PointFromPosition(position).x;
        EXPECT_GE(x, textLeft);
        EXPECT_LT(x, width);
        if (jump.fromItsStart) {
            EXPECT_EQ(c.GetXOffset(), 0);
        }
    }
}

// Increase and Decrease Indent leave the text and the selection as Tab and Shift+Tab leave them in
// the control, whatever the indentation settings: the toolbar's Increase Indent without a selection
// is Tab at the line's start. A single line is never selected whole (a key after it would replace it).
TEST_F(EditorViewTest, IndentCommandsDoWhatTabAndShiftTabDo) {
    const char* const texts[] = {"x\n\t\t|y\nz", "|\t\ty\n",    "\tab|c\n",     "\t^ab|c\n",
                                 "a\n  |b",      "  ab|c",      "|a\n\nb^c\nd", "^\ta\n\tb\n|\tc",
                                 "^a\n  b|\nc",  "a\n\t|  b\n", "ab|"};
    enum class How { Tab, BackTab, LineTab };
    EditorControl& commanded = newEditor();
    EditorControl& keyed = newEditor();
    EditorMarks marks;
    ControlViewState state(commanded);
    EditorCommands commands(commanded.textModel(), state, marks);
    const auto place = [](EditorControl& c, const std::string& marked, bool useTabs, bool tabIndents) {
        std::string plain;
        int anchor = -1;
        int caret = 0;
        for (const char ch : marked) {
            if (ch == '^')
                anchor = static_cast<int>(plain.size());
            else if (ch == '|')
                caret = static_cast<int>(plain.size());
            else
                plain.push_back(ch);
        }
        if (anchor < 0)
            anchor = caret;
        c.SetText(wxString::FromUTF8(plain));
        c.SetTabWidth(4);
        c.SetIndent(4);
        c.SetUseTabs(useTabs);
        c.SetTabIndents(tabIndents);
        c.SetSelection(anchor, caret);
    };
    for (const char* text : texts)
        for (const bool useTabs : {true, false})
            for (const bool tabIndents : {true, false})
                for (const How how : {How::Tab, How::BackTab, How::LineTab}) {
                    SCOPED_TRACE(std::string(text) + (useTabs ? " tabs" : " blanks") +
                                 (tabIndents ? " indenting" : "") + " how " +
                                 std::to_string(static_cast<int>(how)));
                    place(commanded, text, useTabs, tabIndents);
                    place(keyed, text, useTabs, tabIndents);
                    commands.setIndent({4, 4, useTabs, tabIndents});
                    if (how == How::BackTab) {
                        commands.decreaseIndent();
                        keyed.BackTab();
                    } else {
                        commands.increaseIndent(how == How::LineTab);
                        if (how == How::LineTab && keyed.GetSelectionEmpty())
                            keyed.GotoLine(keyed.GetCurrentLine());
                        keyed.Tab();
                    }
                    EXPECT_EQ(commanded.GetText(), keyed.GetText());
                    EXPECT_EQ(commanded.GetAnchor(), keyed.GetAnchor());
                    EXPECT_EQ(commanded.GetCurrentPos(), keyed.GetCurrentPos());
                }
}

// A closed view's window lives on until idle time; what its control says meanwhile (a dwell timer
// firing, a posted call) reaches no view.
TEST_F(EditorViewTest, AClosedViewHearsNothingFromItsWindowBeforeItGoes) {
    const std::string path = folder.write("late.css", "body {\n  color: red;\n}\n");
    EditorDoc& doc = open(path);
    EditorControl* control = &doc.editorView()->control();
    manager->CloseDocuments(true);
    ASSERT_TRUE(registry.documents().empty());
    wxStyledTextEvent dwell(wxEVT_STC_DWELLSTART, control->GetId());
    dwell.SetEventObject(control);
    dwell.SetPosition(0);
    dwell.SetX(5);
    dwell.SetY(5);
    control->ProcessWindowEvent(dwell);
    wxKeyEvent key(wxEVT_KEY_DOWN);
    key.m_keyCode = WXK_INSERT;
    key.SetEventObject(control);
    control->ProcessWindowEvent(key);
    guitest::settle();
}

TEST_F(EditorViewTest, SetUpReadBack) {
    const std::string path = folder.write("cr.txt", "one\rtwo\r");
    EditorDoc& doc = open(path);
    EditorControl& c = doc.editorView()->control();
    EXPECT_EQ(c.GetEOLMode(), wxSTC_EOL_CR);
    EXPECT_GT(c.GetMarginWidth(GenericEditorView::kLineNumberMargin), 0); // the settings show line numbers
    EXPECT_EQ(c.GetMarginWidth(GenericEditorView::kBookmarkMargin), 16);
    EXPECT_EQ(c.GetMarginMask(GenericEditorView::kBookmarkMargin), 0xAAAAAA | 0x40);
    EXPECT_TRUE(c.GetMarginSensitive(GenericEditorView::kBookmarkMargin));
    EXPECT_EQ(c.GetMarginWidth(GenericEditorView::kFoldMargin), 11);
    EXPECT_EQ(static_cast<unsigned>(c.GetMarginMask(GenericEditorView::kFoldMargin)), 0xFE000000u);
    EXPECT_FALSE(c.GetMarginSensitive(GenericEditorView::kLineNumberMargin));
    EXPECT_EQ(c.IndicatorGetStyle(GenericEditorView::kOccurrenceIndicator), wxSTC_INDIC_ROUNDBOX);
    EXPECT_EQ(c.IndicatorGetStyle(GenericEditorView::kErrorIndicator), wxSTC_INDIC_SQUIGGLE);
    EXPECT_EQ(c.MarkerGet(0) & (1 << GenericEditorView::kCurrentLineMarker),
              1 << GenericEditorView::kCurrentLineMarker);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(shell.tabs[doc.id()], "cr.txt");

    // Ctrl+B is handed to the application: the key does nothing in the control.
    c.SetText("(a)");
    c.GotoPos(1);
    wxKeyEvent key(wxEVT_KEY_DOWN);
    key.m_keyCode = 'B';
    key.m_controlDown = true;
    key.SetEventObject(&c);
    c.ProcessWindowEvent(key);
    EXPECT_EQ(c.GetText(), "(a)");

    // A CR LF text edits in CR LF mode.
    const std::string crlf = folder.write("crlf.txt", "a\r\nb");
    EXPECT_EQ(open(crlf).editorView()->control().GetEOLMode(), wxSTC_EOL_CRLF);
}

TEST_F(EditorViewTest, UnexpectedCharactersOnlyInTheFirst4096BytesAndTheWorkspaceForgetsSuchFiles) {
    const struct {
        const char* name;
        std::string bytes;
        bool informs;
        bool malformed = false; // its byte order mark promises an encoding its bytes break
    } cases[] = {
        {"control byte early",
         "ab\x01"
         "c",
         true},
        {"control byte at 5000", std::string(5000, 'a') + "\x01", false},
        {"utf-8 text", "gr\xC3\xBC\xC3\x9F \xE2\x82\xAC\n", false},
        {"invalid utf-8", "caf\xE9\n", true},
        // Told once, by the message that says why: no "unexpected characters" before it.
        {"utf-16 with an odd byte count",
         std::string("\xFF\xFE"
                     "a\0b",
                     5),
         true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = folder / (std::string(c.name) + ".txt");
        if (c.malformed)
            prompter.expectMessage(
                formatResourceString(resources::IDS_MALFORMED_ENCODING, {path, "UTF-16LE"}));
        else if (c.informs)
            prompter.expectMessage(loadResourceString(resources::IDS_UNEXPECTED_CHARACTERS));
        EditorDoc& doc = open(folder.write(std::string(c.name) + ".txt", c.bytes));
        EXPECT_EQ(doc.document().isTextFile(), !c.informs);
        // The workspace reopens only the documents that hold text.
        EXPECT_EQ(registry.holdsText(doc.id()), !c.informs);
        EXPECT_TRUE(prompter.done());
    }
}

// What is read is written back unchanged; a file marked as UTF-16 is edited as its text.
TEST_F(EditorViewTest, ByteIdenticalRoundTripThroughTheControl) {
    const struct {
        const char* name;
        std::string bytes;
        std::string text; // what the control holds when it is not the bytes themselves
    } cases[] = {
        {"nul", std::string("a\0b\n\0", 5), ""},
        {"invalid", "\xFF\xFD x \xC3\x28\n", ""},
        {"cr", "a\rb\rc", ""},
        {"bom",
         "\xEF\xBB\xBF"
         "class A {}\r\n",
         ""},
        {"no final line end", "last", ""},
        {"utf-16", std::string("\xFF\xFEx\0\xE9\0\n\0", 8), "x\xC3\xA9\n"},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string name = "in" + std::to_string(n++) + ".txt";
        const std::string path = folder.write(name, c.bytes);
        prompter.expectMessage(""); // most of these are no text for the check; any message
        EditorDoc& doc = open(path);
        if (!prompter.done())
            prompter.inform("", PromptIcon::Information); // the text passed the check
        EXPECT_EQ(std::string(doc.editorView()->control().textModel().characters()),
                  c.text.empty() ? c.bytes : c.text);
        EXPECT_FALSE(doc.IsModified());
        const std::string out = folder / ("out-" + name);
        prompter.expectSavePath(out);
        ASSERT_TRUE(doc.SaveAs());
        EXPECT_EQ(testsupport::readFileBytes(out), c.bytes);
    }
}

TEST_F(EditorViewTest, ModifiedMarkFollowsEditsUndoAndSave) {
    const std::string path = folder.write("a.txt", "abc");
    EditorDoc& doc = open(path);
    EditorControl& c = doc.editorView()->control();
    c.InsertText(0, "x");
    guitest::settle();
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(shell.tabs[doc.id()], "a.txt*");
    c.Undo();
    guitest::settle();
    EXPECT_FALSE(doc.IsModified()); // back at the save point
    EXPECT_EQ(shell.tabs[doc.id()], "a.txt");
    c.InsertText(3, "!");
    ASSERT_TRUE(doc.Save());
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(testsupport::readFileBytes(path), "abc!");
    // Closing a modified document asks; Cancel keeps it open.
    c.InsertText(0, "y");
    prompter.expectQuestion(formatResourceString(resources::IDS_SAVE_FILE_QUESTION, {"a.txt"}),
                            PromptAnswer::Cancel);
    EXPECT_FALSE(doc.Close());
    EXPECT_EQ(registry.documents().size(), 1u);
}

// A search result taken at some time opens where its text is now: edits above move it, an undone
// edit does not, and a place whose text went puts the caret at the document's start.
TEST_F(EditorViewTest, ReportedPlacesFollowTheEditsMadeSince) {
    const std::string path = folder.write("r.txt", "one\ntwo\nthree target\n");
    EditorDoc& doc = open(path);
    GenericEditorView& view = *doc.editorView();
    EditorControl& c = view.control();
    std::uint64_t now = 1000;
    view.setClock([&now] { return now; });
    const int target = 14; // "target" on line 2, reported at 1000
    now = 1010;
    c.InsertText(0, "zero\n");
    EXPECT_TRUE(registry.gotoReportedPosition(doc.id(), target, 1000));
    EXPECT_EQ(c.GetCurrentPos(), target + 5);
    EXPECT_EQ(c.GetTextRange(c.GetCurrentPos(), c.GetCurrentPos() + 6), "target");
    ASSERT_TRUE(doc.gotoReportedLine(2, 1000));
    EXPECT_EQ(c.GetCurrentPos(), c.PositionFromLine(3));
    // A place reported after the edit is not moved by it.
    EXPECT_TRUE(registry.gotoReportedPosition(doc.id(), target + 5, 1010));
    EXPECT_EQ(c.GetCurrentPos(), target + 5);
    now = 1020;
    c.Undo();
    EXPECT_TRUE(registry.gotoReportedPosition(doc.id(), target, 1000));
    EXPECT_EQ(c.GetCurrentPos(), target);
    now = 1030;
    c.DeleteRange(8, 8); // "three target\n" went
    c.GotoPos(3);
    EXPECT_TRUE(registry.gotoReportedPosition(doc.id(), target, 1000));
    EXPECT_EQ(c.GetCurrentPos(), 0);
    c.GotoPos(5);
    ASSERT_TRUE(doc.gotoReportedLine(1, 1000));
    EXPECT_EQ(c.GetCurrentPos(), c.PositionFromLine(1));
    EXPECT_FALSE(registry.gotoReportedPosition(doc.id(), -1, 1000));
    // A reported line deleted since leaves the caret where it is, column and all.
    now = 1040;
    c.DeleteRange(c.PositionFromLine(1), c.PositionFromLine(2) - c.PositionFromLine(1)); // "two\n" went
    c.GotoPos(c.PositionFromLine(1) + 2);
    const int caret = c.GetCurrentPos();
    ASSERT_TRUE(doc.gotoReportedLine(1, 1030));
    EXPECT_EQ(c.GetCurrentPos(), caret);
}

// Closing with several modified documents: the "Save Files" dialog lists them; Cancel stops the
// close and changes nothing, Discard All lets it go on with the changes dropped.
TEST_F(EditorViewTest, SaveFilesDialogAsksAboutTheModifiedDocuments) {
    SaveFilesPrompt::install(registry, [this]() -> wxWindow* { return frame; });
    const std::string pathA = folder.write("a.txt", "a");
    EditorDoc& a = open(pathA);
    EditorDoc& b = open(folder.write("b.txt", "b"));
    a.editorView()->control().InsertText(0, "1");
    b.editorView()->control().InsertText(0, "2");
    guitest::settle();
    const auto ids = registry.documents();
    const auto answerDialog = [](unsigned button) {
        wxTheApp->CallAfter([button] {
            for (wxWindow* window : wxTopLevelWindows)
                if (auto* dialog = dynamic_cast<DlgSave*>(window); dialog != nullptr && dialog->IsModal()) {
                    EXPECT_EQ(dialog->list()->GetCount(), 2u);
                    uitest::pressButton(dialog->FindWindow(static_cast<int>(button)));
                }
        });
    };
    answerDialog(wxID_CANCEL);
    EXPECT_FALSE(registry.saveModifiedWithDialog(ids));
    EXPECT_TRUE(a.IsModified());
    EXPECT_TRUE(b.IsModified());
    answerDialog(316); // Discard All
    EXPECT_TRUE(registry.saveModifiedWithDialog(ids));
    EXPECT_EQ(a.document().modifiedState(), EditorDocument::kDiscarded);
    EXPECT_EQ(b.document().modifiedState(), EditorDocument::kDiscarded);
    EXPECT_EQ(testsupport::readFileBytes(pathA), "a");
    // Nothing modified: no dialog at all.
    EXPECT_TRUE(registry.saveModifiedWithDialog({}));
}

TEST_F(EditorViewTest, ContextMenusAndStatusTexts) {
    EditorDoc& doc = open(folder.write("a.txt", "hello world\nsecond line\n"));
    GenericEditorView& view = *doc.editorView();
    EditorControl& c = view.control();
    c.GotoPos(0);
    guitest::settle();
    EXPECT_EQ(shell.status[EditorStatusPane::Position], "Line: 1, Col: 0, Character: 0");
    EXPECT_EQ(shell.status[EditorStatusPane::FoldLevel], "Folding level: 0");
    EXPECT_EQ(shell.status[EditorStatusPane::Style], "Style: 0");
    EXPECT_EQ(shell.status[EditorStatusPane::Overtype], "");
    c.SetOvertype(true);
    c.GotoPos(c.PositionFromLine(1) + 3);
    guitest::settle();
    EXPECT_EQ(shell.status[EditorStatusPane::Position], "Line: 2, Col: 3, Character: 15");
    EXPECT_EQ(shell.status[EditorStatusPane::Overtype], "OVR");

    auto labels = [](wxMenu& menu) {
        std::vector<std::string> out;
        for (wxMenuItem* item : menu.GetMenuItems())
            out.push_back(item->IsSeparator()
                              ? "-"
                              : item->GetItemLabelText().utf8_string() + (item->IsEnabled() ? "" : " (off)"));
        return out;
    };
    // Inside the selection: the selection stays, Cut and Copy act on it.
    c.SetSelection(0, 5);
    const wxPoint inside = c.PointFromPosition(2) + wxPoint(0, 2);
    std::unique_ptr<wxMenu> text = view.buildContextMenu(inside);
    EXPECT_EQ(labels(*text),
              (std::vector<std::string>{"Cut", "Copy", "Paste" + std::string(c.CanPaste() ? "" : " (off)")}));
    EXPECT_EQ(c.GetSelectionStart(), 0);
    EXPECT_EQ(c.GetSelectionEnd(), 5);
    // Elsewhere in the text: the caret moves there and the selection goes.
    const wxPoint second = c.PointFromPosition(c.PositionFromLine(1) + 2) + wxPoint(0, 2);
    text = view.buildContextMenu(second);
    EXPECT_EQ(c.GetSelectionStart(), c.GetSelectionEnd());
    EXPECT_EQ(view.contextLine(), 1);
    EXPECT_EQ(labels(*text)[0], "Cut (off)");
    // The margins: bookmark (off without a workspace) and line numbers.
    std::unique_ptr<wxMenu> margin = view.buildContextMenu(wxPoint(2, second.y));
    EXPECT_EQ(labels(*margin),
              (std::vector<std::string>{"Toggle Bookmark (off)", "-", "Toggle Line Number"}));
    EXPECT_TRUE(view.runCommand(33189));
    EXPECT_EQ(shell.frameCommands, std::vector<int>{32943});

    // Go to line through the shell's dialog: 0 moves nothing.
    shell.line = 0;
    c.GotoPos(0);
    view.runCommand(32995);
    EXPECT_EQ(c.GetCurrentPos(), 0);
    EXPECT_EQ(shell.lastPrompt, "Please enter line number:(1 - 3)");
    shell.line = 2;
    view.runCommand(32995);
    EXPECT_EQ(c.GetCurrentLine(), 1);
    // After it the caret keys move the caret: they select nothing, so the next key typed replaces
    // nothing (End then a line break kept "second line" whole).
    c.LineEnd();
    EXPECT_EQ(c.GetSelectionStart(), c.GetSelectionEnd());
    EXPECT_EQ(c.GetCurrentPos(), c.GetLineEndPosition(1));
    c.NewLine();
    EXPECT_EQ(c.GetText(), "hello world\nsecond line\n\n");

    // Insert shows OVR at once, without a caret move.
    c.SetOvertype(false);
    guitest::settle();
    wxKeyEvent insert(wxEVT_KEY_DOWN);
    insert.m_keyCode = WXK_INSERT;
    insert.SetEventObject(&c);
    c.ProcessWindowEvent(insert);
    guitest::settle();
    EXPECT_TRUE(c.GetOvertype());
    EXPECT_EQ(shell.status[EditorStatusPane::Overtype], "OVR");
}

// A case change replaces the selected lines, which carried the current-line marker off the caret's
// line: the band is put back on the caret's line.
TEST_F(EditorViewTest, TheCurrentLineBandFollowsTheCaretAfterACaseChange) {
    EditorDoc& doc = open(folder.write("lines.txt", "one\ntwo\nthree\nfour\n"));
    GenericEditorView& view = *doc.editorView();
    EditorControl& c = view.control();
    c.SetSelection(c.PositionFromLine(1), c.GetLineEndPosition(3));
    guitest::settle();
    const unsigned band = 1u << GenericEditorView::kCurrentLineMarker;
    ASSERT_EQ(c.MarkerGet(3) & band, band);
    for (const unsigned command : {32940u, 32942u}) { // Upper Case, Capitalize
        SCOPED_TRACE(command);
        c.SetSelection(c.PositionFromLine(1), c.GetLineEndPosition(3));
        guitest::settle();
        view.runCommand(command);
        guitest::settle();
        const int caretLine = c.LineFromPosition(c.GetCurrentPos());
        for (int line = 0; line < c.GetLineCount(); ++line)
            EXPECT_EQ((c.MarkerGet(line) & band) != 0, line == caretLine) << "line " << line;
    }
    EXPECT_EQ(c.GetText(), "one\nTwo\nThree\nFour\n");
}

// A tip stays where it was drawn while the text scrolls: once its place scrolled off the screen it
// goes, and so it does when the text loses the focus.
TEST_F(EditorViewTest, ATipGoesWhenItsPlaceScrollsAwayOrTheFocusLeaves) {
    std::string text;
    for (int i = 0; i < 300; ++i)
        text += "line " + std::to_string(i) + "\n";
    EditorDoc& doc = open(folder.write("long.txt", text));
    GenericEditorView& view = *doc.editorView();
    EditorControl& c = view.control();
    guitest::settle();
    c.CallTipShow(c.PositionFromLine(2), "a tip");
    c.ScrollToLine(1);
    guitest::settle();
    EXPECT_TRUE(c.CallTipActive()) << "its line is still on the screen";
    c.ScrollToLine(150);
    guitest::settle();
    EXPECT_FALSE(c.CallTipActive());
    c.CallTipShow(c.PositionFromLine(151), "a tip");
    view.onKillFocus();
    EXPECT_FALSE(c.CallTipActive());
}

TEST_F(EditorViewTest, BookmarksFollowEditsIntoTheWorkspaceInfo) {
    ProfileRegistry profiles;
    ProjectServices project{profiles, prompter};
    AdmWorkspace workspace(project);
    // Bookmarks are kept in the files of a project.
    const std::string path = folder.write("src/a.txt", "l1\nl2\nl3\nl4\n");
    addProjectWithSources(workspace, project);
    testsupport::FakeBookmarkLinks links(registry);
    registry.setPaneLinks(&links);
    EditorDoc& doc = open(path);
    GenericEditorView& view = *doc.editorView();
    EditorControl& c = view.control();

    // Ctrl+click in the bookmark margin on line 3.
    wxStyledTextEvent click(wxEVT_STC_MARGINCLICK, c.GetId());
    click.SetEventObject(&c);
    click.SetMargin(GenericEditorView::kBookmarkMargin);
    click.SetPosition(c.PositionFromLine(2));
    click.SetModifiers(wxSTC_KEYMOD_CTRL);
    c.ProcessWindowEvent(click);
    // A plain click does nothing.
    click.SetPosition(c.PositionFromLine(0));
    click.SetModifiers(0);
    c.ProcessWindowEvent(click);
    // F2's command on line 4.
    c.GotoLine(3);
    ASSERT_TRUE(view.commandEnabled(32996));
    view.runCommand(32996);
    ASSERT_EQ(workspace.getBookmarks().size(), 2u);
    EXPECT_TRUE(view.isBookmarkLine(3));
    EXPECT_TRUE(view.isBookmarkLine(4));
    EXPECT_FALSE(view.isBookmarkLine(1));

    // Two lines typed above: both follow.
    c.InsertText(0, "new\nnew\n");
    guitest::settle();
    EXPECT_EQ(workspace.getBookmarks()[0]->line, 5);
    EXPECT_EQ(workspace.getBookmarks()[1]->line, 6);
    ASSERT_TRUE(workspace.saveWorkspaceInfo());
    const std::string info = testsupport::readFileBytes(workspace.getInfoPath());
    EXPECT_NE(info.find("line=\"5\""), std::string::npos) << info;
    EXPECT_NE(info.find("line=\"6\""), std::string::npos) << info;
    // F2 again on its line removes it.
    c.GotoLine(5);
    view.runCommand(32996);
    EXPECT_EQ(workspace.getBookmarks().size(), 1u);
    EXPECT_FALSE(view.isBookmarkLine(6));
    EXPECT_GE(links.rowsUpdated, 2);
    registry.setPaneLinks(nullptr);
    registry.setWorkspace(nullptr);
    for (const auto id : registry.documents())
        registry.unlinkItems(id);
}

TEST_F(EditorViewTest, OneQuestionPerOutsideChangeAndActivateOrOpen) {
    const std::string path = folder.write("a.txt", "one");
    EditorDoc& doc = open(path);
    EXPECT_EQ(&open(path), &doc);
    EXPECT_EQ(manager->GetDocumentsVector().size(), 1u);
    folder.write("a.txt", "changed outside");
    prompter.expectQuestion(loadResourceString(resources::IDS_RELOAD_CHANGED_FILE) + "\n\n" + path,
                            PromptAnswer::Yes);
    registry.checkFilesChangedOutside();
    registry.checkFilesChangedOutside();
    EXPECT_EQ(doc.editorView()->control().GetText(), "changed outside");
    EXPECT_FALSE(doc.IsModified());
    EXPECT_FALSE(doc.editorView()->control().CanUndo());
}

// Current line, bookmark, brace highlight and occurrence marks in colours the test chose.
TEST_F(EditorViewTest, ScreenshotShowsTheViewsMarks) {
    ProfileRegistry profiles;
    ProjectServices project{profiles, prompter};
    AdmWorkspace workspace(project);
    const std::string path = folder.write("src/marks.css", "a { color: red; }\nb (x) word\nword again\n\n");
    addProjectWithSources(workspace, project);
    testsupport::FakeBookmarkLinks links(registry);
    registry.setPaneLinks(&links);
    settings.showOccurrenceMarker = true;
    EditorDoc& doc = open(path);
    GenericEditorView& view = *doc.editorView();
    EditorControl& c = view.control();
    c.SetCaretWidth(0);
    c.MarkerSetBackground(GenericEditorView::kBookmarkMarker, wxColour(255, 0, 255));
    c.MarkerDefine(GenericEditorView::kBookmarkMarker, wxSTC_MARK_FULLRECT, wxColour(255, 0, 255),
                   wxColour(255, 0, 255));
    c.StyleSetBackground(EditorControl::kBraceLightStyle, wxColour(0, 0, 255));
    c.IndicatorSetForeground(GenericEditorView::kOccurrenceIndicator, wxColour(255, 128, 0));
    c.GotoLine(3);
    view.runCommand(32996);               // a bookmark on line 4
    c.GotoPos(c.PositionFromLine(1) + 5); // after "(x)"
    guitest::settle();
    view.onIdle();
    c.GotoPos(c.PositionFromLine(1) + 7); // in "word": marks both
    guitest::settle();
    view.markWordAtCaret();
    c.GotoPos(c.PositionFromLine(1) + 5);
    guitest::settle();
    c.Refresh();
    c.Update();
    guitest::settle();
    const wxImage shot = guitest::capture(c);
    guitest::keepScreenshot(shot, "editor-view-marks");
    const wxRect all(0, 0, shot.GetWidth(), shot.GetHeight());
    const int lineHeight = c.TextHeight(0);
    const int y1 = c.PointFromPosition(c.PositionFromLine(1)).y;
    const wxRect line1(0, y1, shot.GetWidth(), lineHeight);
    // The current line's green tint (alpha 50 over white) on line 2 only.
    const wxColour tint(205, 255, 205);
    EXPECT_GT(guitest::countPixels(shot, tint, line1, 12), 100);
    EXPECT_EQ(guitest::countPixels(shot, tint, wxRect(0, 0, shot.GetWidth(), y1), 12), 0);
    // The brace pair in blue (under the tint), the bookmark in magenta in the margin of line 4, the
    // occurrences orange.
    EXPECT_GT(guitest::countPixels(shot, wxColour(0, 50, 205), line1, 30), 20);
    const int y3 = c.PointFromPosition(c.PositionFromLine(3)).y;
    const wxRect bookmark = guitest::boundsOf(shot, wxColour(255, 0, 255), all);
    EXPECT_FALSE(bookmark.IsEmpty());
    EXPECT_GE(bookmark.y, y3 - 1);
    EXPECT_LT(bookmark.x, c.GetMarginWidth(0) + c.GetMarginWidth(1) + 2);
    // The rounded box's translucent fill (the indicator's own alpha) around "word" on line 3 too.
    const int y2 = c.PointFromPosition(c.PositionFromLine(2)).y;
    const wxRect marks =
        guitest::boundsOf(shot, wxColour(255, 240, 225), wxRect(0, y2, shot.GetWidth(), lineHeight), 8);
    EXPECT_FALSE(marks.IsEmpty());
    EXPECT_GE(marks.GetBottom(), c.PointFromPosition(c.PositionFromLine(2)).y);
    registry.setPaneLinks(nullptr);
    registry.setWorkspace(nullptr);
    for (const auto id : registry.documents())
        registry.unlinkItems(id);
}

// A changed file below a source root gets its backup copy at an idle moment while its editor has
// the focus, once per change, and not while keys are still coming.
TEST_F(EditorViewTest, BackupCopyOncePerChangeAfterTypingPauses) {
    ProfileRegistry profiles;
    ProjectServices projectServices{profiles, prompter};
    AdmWorkspace workspace(projectServices);
    const std::string path = folder.write("src/css/site.css", "a { }\n");
    addProjectWithSources(workspace, projectServices);

    EditorDoc& doc = open(path);
    GenericEditorView& view = *doc.editorView();
    std::uint64_t now = 1000000;
    view.setClock([&now] { return now; });
    EditorControl& c = view.control();
    c.SetFocus();
    guitest::settle();
    ASSERT_EQ(wxWindow::FindFocus(), &c);
    const std::string backup = folder / "backup/css/site.css";

    view.keyPressed();
    c.InsertText(0, "b { }\n");
    EXPECT_FALSE(view.writeBackupIfDue()); // keys still coming
    now += 1000;
    EXPECT_TRUE(view.writeBackupIfDue());
    EXPECT_EQ(testsupport::readFileBytes(backup), "b { }\na { }\n");
    EXPECT_FALSE(view.writeBackupIfDue()); // once per change
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(testsupport::readFileBytes(path), "a { }\n");
    c.InsertText(0, "/**/");
    EXPECT_TRUE(view.writeBackupIfDue());
    EXPECT_EQ(testsupport::readFileBytes(backup), "/**/b { }\na { }\n");
    registry.setWorkspace(nullptr);
}

} // namespace talvor
