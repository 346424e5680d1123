// The Options dialog on the real main frame: Tools > Options, its page tree, and what OK and Cancel
// do to the open Java editors.
#include "MainFrameFixture.h"

#include "dialogs/OptionsPagesFixture.h"
#include "dialogs/wx/DlgOptions.h"
#include "dialogs/wx/DlgOptionsAnt.h"
#include "dialogs/wx/DlgOptionsEditor.h"
#include "dialogs/wx/DlgOptionsEditorKeyword.h"
#include "dialogs/wx/DlgOptionsEditorSyntax.h"
#include "dialogs/wx/DlgOptionsFileAssociation.h"
#include "dialogs/wx/DlgOptionsGeneral.h"
#include "editing/wx/EditorControl.h"
#include "editors/EditorServices.h"
#include "editors/wx/EditorDoc.h"
#include "editors/wx/EditorDocOpener.h"
#include "editors/wx/EditorTemplates.h"
#include "editors/wx/GenericEditorView.h"
#include "editors/wx/JavaEditorView.h"
#include "editors/wx/LanguageTemplates.h"
#include "editors/wx/SyntaxErrorMarks.h"
#include "project/settings/DocumentTypes.h"
#include "shell/wx/CChildFrame.h"
#include "shell/wx/DocumentWindows.h"
#include "support/ScopedEnvironment.h"
#include "ui/CommandIds.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/aui/framemanager.h>
#include <wx/checkbox.h>
#include <wx/clrpicker.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <functional>
#include <map>

namespace talvor {
namespace {

// The settings file and the desktop's association files go to folders of the test's own, set before
// the fixture's settings object is made.
struct OwnConfigFolder {
    // The body runs after both members are built, so the temporary folder already exists when the
    // variables are pointed into it. Settings go under "config" and association files under
    // "data", so the two kinds never mix.
    OwnConfigFolder() {
        environment.set("XDG_CONFIG_HOME", (config.path() / "config").string());
        environment.set("XDG_DATA_HOME", (config.path() / "data").string());
    }
    // Declared before the environment and therefore destroyed after it: the folder outlives the
    // object whose variables point into it.
    testsupport::TemporaryFolder config;
    testsupport::ScopedEnvironment environment;
};

// The order of the bases matters. C++ builds them as listed, so the variables are set before any
// member of MainFrameFixture is constructed, and they stay set until the last of those members is
// gone. Swapping the two would let the fixture's settings resolve their path from the user's real
// folders.
class OptionsDialogTest : public OwnConfigFolder, public MainFrameFixture {
protected:
    // Members are initialised before this body runs, so the opener and the editor services can be
    // handed out here. The shell pointer is not set: the frame does not exist yet, and each test
    // fills it in after newFrame().
    OptionsDialogTest() {
        LanguageTemplates::add(manager, editorServices);
        EditorTemplates::addGeneric(manager, editorServices);
        documents.setOpener(&opener);
        editorServices.commands = &commands;
        editorServices.settings = &settings;
        // A folder that exists, because the General page refuses OK when the default path is
        // invalid, and that would stop tests that are about other pages.
        settings.defaultpath = folder.path().string();
    }
    // The opener is a member of this class and dies before the inherited documents object, so the
    // pointer to it is taken back first.
    ~OptionsDialogTest() override { documents.setOpener(nullptr); }

    // Opens Tools > Options as the menu does; `drive` runs on the dialog once it is modal.
    void runOptions(CMainFrame& frame, const std::function<void(DlgOptions&)>& drive) {
        // The menu event below does not return while the dialog is modal, so the driver has to be
        // queued beforehand and run from the dialog's own event loop. The lambdas hold this call's
        // locals by reference, which works because the call stays on the stack while the dialog is
        // open; only the countdown is copied.
        bool driven = false;
        std::function<void(int)> poll = [&](int tries) {
            wxTheApp->CallAfter([&, tries] {
                for (wxWindow* window : wxTopLevelWindows) {
                    // A dialog that is constructed but not yet modal is passed over, since the
                    // buttons that end it need a running modal loop. The next poll finds it again.
                    if (auto* dialog = dynamic_cast<DlgOptions*>(window);
                        dialog != nullptr && dialog->IsModal()) {
                        driven = true;
                        drive(*dialog);
                        // Driving normally closes the dialog, so neither the window list nor the
                        // polling goes on after it.
                        return;
                    }
                }
                // The poll queues itself again until the count reaches zero, which makes at most
                // 201 looks (200 down to 0). A dialog that never appears then fails the check on
                // "driven" instead of polling forever.
                if (tries > 0)
                    poll(tries - 1);
            });
        };
        poll(200);
        wxCommandEvent event(wxEVT_MENU, windowIdOfCommand(32856));
        event.SetEventObject(&frame);
        // Blocks until the driver has closed the dialog. A driver that leaves it open keeps the
        // test here.
        frame.ProcessWindowEvent(event);
        guitest::settle();
        // Without this check a dialog that never opened would pass unnoticed, as none of the
        // expectations inside the driver would have run.
        EXPECT_TRUE(driven);
    }
    // A click as the button sends it: to the button first, then up to the dialog.
    static void click(wxWindow& dialog, int id) {
        // The click is handled before this returns, so a caller can look at the dialog's state on
        // the next line. A missing button ends only this helper, not the calling test.
        wxWindow* button = dialog.FindWindow(id);
        ASSERT_NE(button, nullptr);
        wxCommandEvent event(wxEVT_BUTTON, id);
        event.SetEventObject(button);
        button->ProcessWindowEvent(event);
    }
    // Writes three lines that the pixel checks rely on, counted from 0. For "First" they are the
    // comment "// First", then "record" alone, then "class First {}". The answer is null when the
    // document is not an EditorDoc, so callers assert on it.
    GenericEditorView* openJava(const std::string& name) {
        const std::string path =
            folder.write(name + ".java", "// " + name + "\nrecord\nclass " + name + " {}\n");
        const DocumentHost::DocumentId id = documents.open(path, "", nullptr);
        auto* doc = dynamic_cast<EditorDoc*>(documents.editor(id));
        return doc != nullptr ? doc->editorView() : nullptr;
    }
    // Pixels of the colour on the text row of the line.
    int pixelsOnLine(GenericEditorView& view, int line, const wxColour& colour) {
        // The line is counted from 0 and has to be scrolled into view, since only what is drawn
        // can be counted. The strip spans the control's full width, from the top of the line's
        // first character down by one text height.
        EditorControl& control = view.control();
        const wxImage shot = guitest::capture(control);
        const int top = control.PointFromPosition(control.PositionFromLine(line)).y;
        return guitest::countPixels(shot, colour, wxRect(0, top, shot.GetWidth(), control.TextHeight(line)));
    }
    void close(CMainFrame& frame) {
        // Clearing the modified flags leaves the closing frame no unsaved text to ask about.
        for (DocumentHost::DocumentId id : documents.documents())
            documents.setModified(id, false);
        closeFrame(frame);
    }

    EditorServices editorServices{documents, prompter};
    EditorDocOpener opener{manager};
};

// Two editors are open so that the change is seen to reach more than the active one. The driver
// edits several pages and presses OK once; the checks then follow the result through the settings,
// the frame, both views and the saved file.
TEST_F(OptionsDialogTest, OkReachesEveryOpenJavaEditor) {
    CMainFrame& frame = newFrame();
    editorServices.shell = &frame;
    GenericEditorView* first = openJava("First");
    GenericEditorView* second = openJava("Second");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    guitest::settle();
    const wxColour keyword(0xD0, 0x10, 0xC0);
    settings.markCurrentLine = false; // the View menu's flag: the Editor page's apply follows it
    // Taken before the dialog opens, because OK applies the whole General page and must leave this
    // state alone.
    const bool maximizedBefore = frame.isMaximizedEdit();

    runOptions(frame, [&](DlgOptions& dialog) {
        wxTreeCtrl& tree = *dialog.pageTree();
        EXPECT_EQ(guitest::childTexts(tree),
                  (std::vector<std::string>{"General", "File Association", "Editor", "Workspace", "Ant"}));
        EXPECT_EQ(dialog.titleText()->GetLabel(), "General");
        // Searches direct children only and answers an invalid item when no text matches, which is
        // why the result is tested with IsOk() before use.
        const auto child = [&](wxTreeItemId parent, const wxString& text) {
            wxTreeItemIdValue cookie;
            for (wxTreeItemId item = tree.GetFirstChild(parent, cookie); item.IsOk();
                 item = tree.GetNextChild(parent, cookie))
                if (tree.GetItemText(item) == text)
                    return item;
            return wxTreeItemId();
        };
        const wxTreeItemId editor = child(tree.GetRootItem(), "Editor");
        ASSERT_TRUE(editor.IsOk());
        EXPECT_EQ(guitest::childTexts(tree, editor), (std::vector<std::string>{"Syntax", "Keyword"}));
        EXPECT_EQ(guitest::childTexts(tree, child(editor, "Keyword")),
                  (std::vector<std::string>{"Java", "HTML", "XML", "JSP", "JavaScript", "CSS"}));
        // A page can be chosen by its full path or, as with "Syntax" below, by its bare name; the
        // title shows the full path either way.
        ASSERT_TRUE(dialog.selectPage("Editor > Keyword > Java"));
        EXPECT_EQ(dialog.titleText()->GetLabel(), "Editor > Keyword > Java");
        ASSERT_TRUE(dialog.selectPage("Syntax"));
        EXPECT_EQ(dialog.titleText()->GetLabel(), "Editor > Syntax");

        // The shared keyword style through the language list, the style list and the picker.
        auto* syntax = dialog.page<DlgOptionsEditorSyntax>();
        syntax->selectType(kDocGeneric);
        syntax->selectStyle(5);
        EXPECT_EQ(syntax->styleList()->GetStringSelection(), "Keyword");
        // Setting a picker from code sends no event, so the page would not notice the new colour.
        // The event a user's choice would cause is therefore built and sent by hand.
        syntax->forePicker()->SetColour(keyword);
        wxColourPickerEvent picked(syntax->forePicker(), syntax->forePicker()->GetId(), keyword);
        syntax->forePicker()->GetEventHandler()->ProcessEvent(picked);
        EXPECT_EQ(syntax->sample()->textColour(), keyword);

        // The class alone does not tell the keyword pages apart, so the Java one is found by its
        // name. The leading space in " record" separates the new word from the last one in the
        // list.
        for (DlgOptionsBase* page : dialog.optionPages())
            if (auto* java = dynamic_cast<DlgOptionsEditorKeyword*>(page); java && java->getName() == "Java")
                java->keywordEdit()->AppendText(" record");
        dialog.page<DlgOptionsEditor>()->tabWidth().edit()->SetValue("8");
        auto* general = dialog.page<DlgOptionsGeneral>();
        general->general(); // the page keeps its values until OK
        wxCheckBox* toolbar = dynamic_cast<wxCheckBox*>(general->FindWindow(1265));
        ASSERT_NE(toolbar, nullptr);
        toolbar->SetValue(false);
        // Flipped from whatever it shows, so that OK has a change to carry whichever style was set
        // before. The check after the dialog takes its expected flag from the settings for the
        // same reason.
        wxCheckBox* docking = dynamic_cast<wxCheckBox*>(general->FindWindow(1217));
        docking->SetValue(!docking->GetValue());
        click(dialog, wxID_OK);
    });
    guitest::settle();

    EXPECT_EQ(settings.tabAndIndent->tabWidth, 8);
    EXPECT_FALSE(settings.showChildFrameToolbar);
    EXPECT_EQ(frame.isMaximizedEdit(), maximizedBefore);
    // The style is set directly: maximized edit on and off again would have saved the layout.
    EXPECT_FALSE(std::filesystem::exists(layoutPath()));
    const long dockingHint =
        settings.useZemitDockingStyle ? wxAUI_MGR_VENETIAN_BLINDS_HINT : wxAUI_MGR_TRANSPARENT_HINT;
    // GetFlags() answers a bit set, so the expected hint is masked out and only has to be
    // non-zero.
    EXPECT_NE(wxAuiManager::GetManager(&frame)->GetFlags() & dockingHint, 0);
    for (GenericEditorView* view : {first, second}) {
        EXPECT_EQ(view->control().GetTabWidth(), 8);
        // MarkerNext takes a mask with one bit per marker and answers -1 when no line from 0 on
        // carries it. The flag cleared before the dialog opened is what makes that the right
        // answer here.
        EXPECT_EQ(view->control().MarkerNext(0, 1 << GenericEditorView::kCurrentLineMarker), -1);
        auto* child = dynamic_cast<CChildFrame*>(view->GetFrame());
        ASSERT_NE(child, nullptr);
        EXPECT_FALSE(child->toolbar()->IsShown());
    }
    for (GenericEditorView* view : {first, second}) {
        // The view is brought to the front and given time to paint before its pixels are read.
        dynamic_cast<CChildFrame*>(view->GetFrame())->Activate();
        guitest::settle();
        // "record" on line 2 is a keyword now, in the chosen colour; the comment line has none.
        EXPECT_GT(pixelsOnLine(*view, 1, keyword), 10);
        EXPECT_EQ(pixelsOnLine(*view, 0, keyword), 0);
    }
    guitest::keepScreenshot(guitest::capture(second->control()), "options-keyword-colour");
    const std::string file = testsupport::readFileBytes(settings.settingsPath());
    EXPECT_NE(file.find("tabWidth=\"8\""), std::string::npos);
    // The closing quote right after the word shows that it was saved at the end of an attribute's
    // value, where AppendText put it.
    EXPECT_NE(file.find(" record\""), std::string::npos);
    close(frame);
}

// Three dialogs run in turn on one frame, each starting from what the last one left. The tab width
// tells the story: 4 stays 4 after Cancel, becomes 6 with Apply and survives the Cancel after it,
// and is still 6 when OK is refused with 3 typed in.
TEST_F(OptionsDialogTest, CancelLeavesTheStylesAndApplyThenCancelKeepsWhatWasApplied) {
    CMainFrame& frame = newFrame();
    editorServices.shell = &frame;
    GenericEditorView* view = openJava("Only");
    ASSERT_NE(view, nullptr);
    guitest::settle();
    const ColorRef keywordBefore = settings.documentTextStyles->get(kDocGeneric)->at(5).fore;
    const wxColour unused(0x10, 0xE0, 0x20);

    runOptions(frame, [&](DlgOptions& dialog) {
        auto* syntax = dialog.page<DlgOptionsEditorSyntax>();
        syntax->selectType(kDocGeneric);
        syntax->selectStyle(5);
        syntax->forePicker()->SetColour(unused);
        wxColourPickerEvent picked(syntax->forePicker(), syntax->forePicker()->GetId(), unused);
        syntax->forePicker()->GetEventHandler()->ProcessEvent(picked);
        dialog.page<DlgOptionsEditor>()->tabWidth().edit()->SetValue("6");
        click(dialog, wxID_CANCEL);
    });
    EXPECT_EQ(settings.documentTextStyles->get(kDocGeneric)->at(5).fore, keywordBefore);
    EXPECT_EQ(view->control().GetTabWidth(), 4);
    EXPECT_EQ(pixelsOnLine(*view, 2, unused), 0);
    // No settings file has been written up to this point, so its absence shows that Cancel saves
    // nothing.
    EXPECT_FALSE(std::filesystem::exists(settings.settingsPath()));

    runOptions(frame, [&](DlgOptions& dialog) {
        dialog.page<DlgOptionsEditor>()->tabWidth().edit()->SetValue("6");
        // Apply saves and leaves the dialog open, so a second click is needed to close it.
        click(dialog, wxID_APPLY);
        click(dialog, wxID_CANCEL);
    });
    EXPECT_EQ(settings.tabAndIndent->tabWidth, 6);
    EXPECT_EQ(view->control().GetTabWidth(), 6);
    EXPECT_TRUE(std::filesystem::exists(settings.settingsPath()));

    // A refusing General page: shown with its message, nothing applied, the file as it was.
    const std::string fileBefore = testsupport::readFileBytes(settings.settingsPath());
    // Registered before the dialog opens, since the message arrives while the click on OK is still
    // being handled.
    prompter.expectMessage("Error: Invalid default path.");
    runOptions(frame, [&](DlgOptions& dialog) {
        // The folder "missing" is never created. The tab width typed next is valid in itself, so
        // finding it unapplied shows that one refusing page holds back all the others.
        dialog.page<DlgOptionsGeneral>()->defaultPath()->SetValue((folder.path() / "missing").string());
        dialog.page<DlgOptionsEditor>()->tabWidth().edit()->SetValue("3");
        // Another page is put in front, so that General can only be showing afterwards because the
        // refusal brought it back.
        dialog.selectPage("Ant");
        click(dialog, wxID_OK);
        // A refused OK must not end the modal loop; the Cancel below is what closes the dialog.
        EXPECT_TRUE(dialog.IsModal());
        EXPECT_TRUE(dialog.page<DlgOptionsGeneral>()->IsShown());
        EXPECT_EQ(dialog.lastResult().outcome, OptionsSaveResult::Outcome::Refused);
        click(dialog, wxID_CANCEL);
    });
    EXPECT_EQ(settings.tabAndIndent->tabWidth, 6);
    EXPECT_EQ(testsupport::readFileBytes(settings.settingsPath()), fileBefore);
    close(frame);
}

// The syntax check counts a tab's columns by the tab width: a new tab width checks every Java view
// again, so the squiggle stays on the faulty token; an indent width alone checks nothing again.
TEST_F(OptionsDialogTest, TabWidthChecksTheSyntaxAgainIndentWidthAloneDoesNot) {
    CMainFrame& frame = newFrame();
    editorServices.shell = &frame;
    const std::string path = folder.write("Tabs.java", "class Tabs {\n\tint x = ;\n}\n");
    auto* doc = dynamic_cast<EditorDoc*>(documents.editor(documents.open(path, "", nullptr)));
    ASSERT_NE(doc, nullptr);
    auto* view = dynamic_cast<JavaEditorView*>(doc->editorView());
    ASSERT_NE(view, nullptr);
    EditorControl& control = view->control();
    // The file has a single semicolon and its text is never edited, so this position (22) holds
    // for the whole test.
    const int semicolon = control.FindText(0, control.GetLength(), ";");
    const auto squiggled = [&] {
        return control.IndicatorValueAt(SyntaxErrorMarks::kIndicator, semicolon) != 0;
    };
    // The check's result arrives some time after the file opens. The count below is taken only
    // once the first squiggle stands, so that it is a settled baseline.
    ASSERT_TRUE(waitFor(squiggled, 20000));
    const int checks = view->syntaxChecksStarted();

    runOptions(frame, [&](DlgOptions& dialog) {
        dialog.page<DlgOptionsEditor>()->indentWidth().edit()->SetValue("2");
        click(dialog, wxID_OK);
    });
    // The condition can never be met, so this waits out its full time. That gives a check started
    // by mistake the chance to show up in the count.
    waitFor([] { return false; }, 1500);
    EXPECT_EQ(settings.tabAndIndent->indentWidth, 2);
    EXPECT_EQ(view->syntaxChecksStarted(), checks);

    runOptions(frame, [&](DlgOptions& dialog) {
        dialog.page<DlgOptionsEditor>()->tabWidth().edit()->SetValue("8");
        click(dialog, wxID_OK);
    });
    EXPECT_EQ(control.GetTabWidth(), 8);
    // Only the start of a new check is awaited here; its marks come later and are awaited
    // separately below.
    ASSERT_TRUE(waitFor([&] { return view->syntaxChecksStarted() > checks; }, 20000));
    EXPECT_TRUE(waitFor(
        [&] {
            // Counting columns from 0, the semicolon is at 4 + 8 = 12 with tabs of 4 and at 8 + 8
            // = 16 with tabs of 8. Column 12 read with the new width falls on the "x", four
            // characters before the semicolon, so a mark there would come from a stale column.
            return squiggled() && control.IndicatorValueAt(SyntaxErrorMarks::kIndicator, semicolon - 4) == 0;
        },
        20000));
    close(frame);
}

// Works on the dialog alone, without a main frame: it is shown modeless, so the test can drive it
// line by line. The settings, types, desktop and prompter are locals of the test.
TEST(OptionsPagesTest, EveryPageShowsAndTheSyntaxSampleTakesTheChosenColours) {
    testsupport::TemporaryFolder folder;
    CGlobalSetting settings(folder / "settings.xml");
    settings.defaultpath = folder.path().string();
    AdmFileTypes types;
    types.setDefaults();
    testsupport::MemoryDesktop desktop;
    desktop.associated = {"java", "html"};
    platform::WxUiPoster ui;
    testsupport::ScriptedPrompter prompter;
    // Top-level windows are destroyed, never deleted from the stack.
    auto* made = new DlgOptions(nullptr, {settings, types, desktop, ui, prompter, {}});
    DlgOptions& dialog = *made;
    dialog.SetClientSize(dialog.FromDIP(wxSize(800, 425)));
    dialog.Show();
    guitest::settle();

    // The Ant page shows no version until the user changes the choice: nothing ran at opening.
    auto* ant = dialog.page<DlgOptionsAnt>();
    EXPECT_FALSE(ant->versionCheck().running());
    EXPECT_EQ(ant->versionLabel()->GetLabel(), "");

    for (const char* page :
         {"General", "File Association", "Editor", "Syntax", "Keyword", "Java", "Workspace", "Ant"}) {
        ASSERT_TRUE(dialog.selectPage(page)) << page;
        guitest::settle();
        // Spaces become dashes for the file name: "File Association" is kept as
        // "options-page-File-Association".
        std::string name = page;
        std::replace(name.begin(), name.end(), ' ', '-');
        guitest::keepScreenshot(guitest::capture(dialog), "options-page-" + name);
    }

    // Mixed association states show as such.
    auto* associations = dialog.page<DlgOptionsFileAssociation>();
    std::map<std::string, int> checks;
    for (unsigned row = 0; row < static_cast<unsigned>(associations->list()->GetItemCount()); ++row)
        checks[associations->list()->GetTextValue(row, 1).utf8_string()] = associations->checkState(row);
    // The states are 1 for checked, 2 for mixed and 0 for unchecked. The desktop was given "java"
    // and "html" only, which covers the Java type, part of the HTML type and nothing of XML.
    EXPECT_EQ(checks["Java Source Code"], 1);
    EXPECT_EQ(checks["HTML Page"], 2);
    EXPECT_EQ(checks["XML File"], 0);

    ASSERT_TRUE(dialog.selectPage("Syntax"));
    auto* syntax = dialog.page<DlgOptionsEditorSyntax>();
    syntax->selectType(kDocJava);
    syntax->selectStyle(2);
    EXPECT_EQ(syntax->styleList()->GetStringSelection(), "Character");
    const wxColour fore(0x20, 0x40, 0xC0);
    const wxColour back(0xF0, 0xE0, 0x30);
    syntax->forePicker()->SetColour(fore);
    wxColourPickerEvent foreEvent(syntax->forePicker(), syntax->forePicker()->GetId(), fore);
    syntax->forePicker()->GetEventHandler()->ProcessEvent(foreEvent);
    syntax->backPicker()->SetColour(back);
    wxColourPickerEvent backEvent(syntax->backPicker(), syntax->backPicker()->GetId(), back);
    syntax->backPicker()->GetEventHandler()->ProcessEvent(backEvent);
    guitest::settle();
    const wxImage sample = guitest::capture(*syntax->sample());
    guitest::keepScreenshot(guitest::capture(dialog), "options-syntax-sample");
    const wxRect all(0, 0, sample.GetWidth(), sample.GetHeight());
    // The background has to fill more than a third of the sample, while the thin strokes of the
    // text need only a few pixels in their exact colour.
    EXPECT_GT(guitest::countPixels(sample, back, all), sample.GetWidth() * sample.GetHeight() / 3);
    EXPECT_GT(guitest::countPixels(sample, fore, all), 20);
    // Only the page's working copy changed.
    EXPECT_NE(settings.documentTextStyles->get(kDocJava)->at(2).fore, 0xC04020u);
    // The stored number has red in its lowest byte: red 0x20, green 0x40 and blue 0xC0 give
    // 0xC04020.
    EXPECT_EQ(syntax->syntax().styles().get(kDocJava)->at(2).fore, 0xC04020u);

    // The face list: sorted, the monospaced faces in bold.
    CComboBoxBold& faces = *syntax->faces();
    std::map<std::string, bool> bold;
    for (unsigned item = 0; item < faces.GetCount(); ++item) {
        bold[faces.GetString(item).utf8_string()] = faces.isBold(item);
        if (item > 0) {
            // Compared without regard to case, and equal neighbours are allowed.
            EXPECT_LE(faces.GetString(item - 1).CmpNoCase(faces.GetString(item)), 0) << item;
        }
    }
    // The steps below type and expect this face, so the test stops here if it is not installed.
    ASSERT_EQ(bold.count("DejaVu Sans Mono"), 1u);
    EXPECT_TRUE(bold["DejaVu Sans Mono"]);
    EXPECT_TRUE(bold["Monospace"]);
    EXPECT_FALSE(bold["DejaVu Sans"]);
    EXPECT_FALSE(bold["DejaVu Serif"]);
    faces.Popup();
    guitest::settle();
    guitest::keepScreenshot(guitest::capture(*faces.GetPopupControl()->GetControl()), "options-syntax-faces");
    faces.HidePopup();

    // A face typed in part completes; leaving the list gives it to every style of every type.
    wxTextCtrl& faceEdit = *faces.GetTextCtrl();
    faceEdit.SetFocus();
    faceEdit.SelectAll();
    // Each character is first offered to the box's handlers, where completion can take it. Only a
    // key nobody handled is written into the text, as the native control would do. The text was
    // selected beforehand, so the first character replaces the old face.
    const auto typeFace = [&](const std::string& text) {
        for (const char ch : text) {
            wxKeyEvent key(wxEVT_CHAR);
            key.m_uniChar = static_cast<wxChar>(ch);
            key.m_keyCode = ch;
            key.SetEventObject(&faceEdit);
            if (!faceEdit.GetEventHandler()->ProcessEvent(key))
                faceEdit.WriteText(wxString(ch));
        }
        guitest::settle();
    };
    typeFace("dejavu sans m");
    EXPECT_EQ(faces.GetValue(), "DejaVu Sans Mono");
    // Only the event is sent and the real focus does not move, so this does not depend on how the
    // display hands out focus.
    const auto leaveFaces = [&] {
        wxFocusEvent lost(wxEVT_KILL_FOCUS, faceEdit.GetId());
        lost.SetEventObject(&faceEdit);
        faceEdit.ProcessWindowEvent(lost);
    };
    leaveFaces();
    for (int type : {kDocGeneric, kDocJava, kDocCss})
        EXPECT_EQ(syntax->syntax().styles().get(type)->at(1).face, "DejaVu Sans Mono") << type;
    EXPECT_EQ(syntax->sample()->GetFont().GetFaceName(), "DejaVu Sans Mono");
    // Typed text that names no face, or a face that is not monospaced, is not applied: the styles
    // keep their face and the box shows it again.
    for (const char* typed : {"No Such Face", "DejaVu Serif"}) {
        // ChangeValue sends no text event, so the name stands exactly as given until the box is
        // left.
        faceEdit.ChangeValue(typed);
        leaveFaces();
        EXPECT_EQ(faces.GetValue(), "DejaVu Sans Mono") << typed;
        EXPECT_EQ(syntax->syntax().styles().get(kDocHtml)->at(0).face, "DejaVu Sans Mono") << typed;
    }
    // A typed face the page has not taken yet is taken when the dialog reads its pages (Return
    // pressed OK in the box).
    faceEdit.SelectAll();
    typeFace("Liberation Mono");
    EXPECT_EQ(faces.GetValue(), "Liberation Mono");
    // No focus loss is sent first: reading the controls has to pick up the pending face by itself.
    syntax->readControls();
    EXPECT_EQ(syntax->syntax().styles().get(kDocJava)->at(0).face, "Liberation Mono");
    // Picked from the list: any face.
    faces.SetSelection(faces.findExact("DejaVu Serif"));
    wxCommandEvent picked(wxEVT_COMBOBOX, faces.GetId());
    picked.SetEventObject(&faces);
    faces.ProcessWindowEvent(picked);
    EXPECT_EQ(syntax->syntax().styles().get(kDocXml)->at(2).face, "DejaVu Serif");
    EXPECT_NE(settings.documentTextStyles->get(kDocXml)->at(2).face, "DejaVu Serif"); // not applied
    // Destroy() only queues the deletion of a top-level window. Letting the loop run once more
    // deletes the dialog while the locals it was built on still exist.
    dialog.Destroy();
    guitest::settle();
}

} // namespace
} // namespace talvor
