/*
 * Prepares the control for a loaded text and applies settings to it again when they change. setUp
 * makes the full first pass: it takes the document type and the indentation from the document,
 * lays styles, keywords and view options over a plain default, and then raises initialised_,
 * without which applyEditorSettings returns at once. Later changes arrive either as groups of
 * settings in applyEditorSettings or as display switches in applyViewFlags, and both reuse the
 * helpers of the set-up. The indentation found in the text stays in fileIndentation_ and is
 * weighed against the setting each time indentation is applied.
 */
#include "editors/wx/GenericEditorView.h"

#include "core/ResourceStrings.h"
#include "editors/EditorDocument.h"
#include "editors/FileIndentation.h"
#include "editors/TextCharacters.h"
#include "editors/wx/CSharedDocTemplate.h"
#include "editors/wx/EditorDoc.h"
#include "editors/wx/GenericControlSetup.h"
#include "editors/wx/GenericEditorWindow.h"
#include "project/model/UserPrompter.h"
#include "project/settings/CGlobalSetting.h"
#include "project/settings/EditorTextStyles.h"
#include "project/settings/EditorTextStylesInDocuments.h"
#include "resources/StringTable.h"

#include <algorithm>

// The view's set-up once the file's text is in the control, and what the settings change in it later.
namespace talvor {

void GenericEditorView::setUp() {
    EditorControl& c = control();
    const CGlobalSetting& s = settings();
    // The cast relies on the view's document coming from a CSharedDocTemplate; lexer() rests on
    // the same condition.
    documentType_ = wxStaticCast(GetDocument()->GetDocumentTemplate(), CSharedDocTemplate)->documentType();
    fileIndentation_ = FileIndentation::of(c.textModel().characters());
    c.useLexer(lexer());
    c.StyleSetFaceName(wxSTC_STYLE_DEFAULT, "Courier New");
    // Copies the default style, with the face just set, over all the others. It has to come before
    // setupStyles, whose work it would wipe out.
    c.StyleClearAll();
    setupStyles();
    setupKeywords();
    GenericControlSetup::applyLook(c, s);
    window_->setCompletionListSize(&listSize_);
    c.setFillUps(" ([.>");

    c.SetViewEOL(s.showLineBreak);
    c.SetViewWhiteSpace(s.showTabsAndSpace ? wxSTC_WS_VISIBLEALWAYS : wxSTC_WS_INVISIBLE);
    showLineNumbers(s.showLineNumber);
    markOccurrences_ = s.showOccurrenceMarker;
    applyIndentSettings();

    GenericControlSetup::clearProgramKeys(c);

    setEolModeFromText();
    // The result is not needed here, since the method itself marks the document and tells the
    // user. It also leaves the caret at the start of the text.
    checkTextCharacters();

    // Both copies of the position go back to -1, which keeps the command for the last change
    // disabled until a change is noted.
    lastChangePos_ = -1;
    marks_.lastChangePos = -1;
    editorCommands_->setBracketFilter(bracketStyleFilter());
    {
        const TabAndIndent fallback;
        const TabAndIndent& t = s.tabAndIndent ? *s.tabAndIndent : fallback;
        // Follows applyIndentSettings, because the last two values are read back from the control.
        // A tab width of 8 and an indent width of 4 give 8 and 4 with useSpace, but 8 and 8
        // without it.
        editorCommands_->setIndent(
            {t.tabWidth, t.useSpace ? t.indentWidth : t.tabWidth, c.GetUseTabs(), c.GetTabIndents()});
    }
    placeCurrentLineMarker(currentLine_, s.markCurrentLine);
    dwellEnded_ = true;
    tipShown_ = false;
    c.UsePopUp(wxSTC_POPUP_NEVER);
    initialised_ = true;
    if (EditorDoc* doc = editorDoc())
        updateTabTitle(doc->document().title(), doc->document().isModified());
}

EditorLexer GenericEditorView::lexer() const {
    return wxStaticCast(GetDocument()->GetDocumentTemplate(), CSharedDocTemplate)->lexer();
}

// Without a style collection, or without a set for this document type, the control keeps the
// styles it has.
void GenericEditorView::setupStyles() {
    // The style set of the view's document type: each category with a style number of its own.
    EditorControl& c = control();
    const CGlobalSetting& s = settings();
    if (!s.documentTextStyles)
        return;
    const EditorTextStyles* styles = s.documentTextStyles->get(documentType_);
    if (styles == nullptr)
        return;
    // Style numbers in the control start at 0, so a category with a negative number has no style
    // to apply and is passed over.
    for (std::size_t i = 0; i < styles->size(); ++i)
        if (styles->at(i).styleNumber >= 0)
            GenericControlSetup::applyTextStyle(c, styles->at(i).styleNumber, styles->at(i));
}

void GenericEditorView::applyIndentSettings() {
    EditorControl& c = control();
    const TabAndIndent fallback;
    const TabAndIndent& t = settings().tabAndIndent ? *settings().tabAndIndent : fallback;
    c.SetTabWidth(t.tabWidth);
    c.SetIndent(t.useSpace ? t.indentWidth : t.tabWidth);
    // The setting and the indentation found in the text both go into this choice, so the control's
    // GetUseTabs, not the setting, tells what holds for this file.
    c.SetUseTabs(FileIndentation::useTabs(t.useSpace == 0, fileIndentation_));
    c.SetBackSpaceUnIndents(t.backspaceUnindent != 0);
    c.SetTabIndents(t.smartIndent != 0);
    // VCHOME goes to the first character of the line that is not blank and, from there, to the
    // line's start; HOME goes straight to the start. One of the two is assigned either way, so
    // switching the option off takes effect too.
    c.CmdKeyAssign(WXK_HOME, wxSTC_KEYMOD_NORM, t.smartHome != 0 ? wxSTC_CMD_VCHOME : wxSTC_CMD_HOME);
}

void GenericEditorView::applyEditorSettings(const SettingsChange& what) {
    if (!initialised_)
        return;
    EditorControl& c = control();
    const CGlobalSetting& s = settings();
    // This group also defines the breakpoint and current-line markers again, so a change of their
    // colours needs this flag as well.
    if (what.indent) {
        applyIndentSettings();
        const TabAndIndent fallback;
        const TabAndIndent& t = s.tabAndIndent ? *s.tabAndIndent : fallback;
        editorCommands_->setIndent(
            {t.tabWidth, t.useSpace ? t.indentWidth : t.tabWidth, c.GetUseTabs(), c.GetTabIndents()});
        GenericControlSetup::defineMarker(c, kBreakpointMarker, wxSTC_MARK_BACKGROUND, s.breakpointHighlight,
                                          s.breakpointHighlight);
        if (s.markCurrentLine) {
            GenericControlSetup::defineMarker(c, kCurrentLineMarker, wxSTC_MARK_BACKGROUND,
                                              s.curlineHighlight, s.curlineHighlight);
        } else {
            c.MarkerDeleteAll(kCurrentLineMarker);
        }
    }
    if (what.styles) {
        setupStyles();
        // The line numbers take the face and size of the shared default style.
        const EditorTextStyles* shared = s.documentTextStyles ? s.documentTextStyles->get(0) : nullptr;
        if (shared != nullptr && !shared->empty()) {
            // A size below 1 is not applied, so the line numbers then keep the size they have.
            if (shared->at(0).size >= 1)
                c.StyleSetSize(kLineNumberStyle, shared->at(0).size);
            c.StyleSetFaceName(kLineNumberStyle, wxString::FromUTF8(shared->at(0).face));
        }
        // The margin's width is measured in the line number style, which may just have got another
        // face or size.
        if (showLineNumbers_)
            fitLineNumberMargin();
    }
    if (what.keywords)
        setupKeywords();
    // Text styled earlier still shows the old keywords and styles; the range from 0 to -1 styles
    // all of it again.
    if (what.styles || what.keywords)
        c.Colourise(0, -1);
    c.Refresh();
}

// The first line end decides for the whole text, and a text without one keeps the control's mode.
// In the text ab, CR, LF, cd the first line ends at 2, where CR stands, and LF at 3 makes it CRLF.
// After a CR at the very end the control returns 0, so the mode is CR.
void GenericEditorView::setEolModeFromText() {
    EditorControl& c = control();
    const int end = c.GetLineEndPosition(0);
    const int ch = c.GetCharAt(end);
    if (ch == '\r')
        c.SetEOLMode(c.GetCharAt(end + 1) == '\n' ? wxSTC_EOL_CRLF : wxSTC_EOL_CR);
    else if (ch == '\n')
        c.SetEOLMode(wxSTC_EOL_LF);
}

bool GenericEditorView::checkTextCharacters() {
    EditorControl& c = control();
    const bool text = TextCharacters::onlyText(c.textModel().characters());
    c.GotoPos(0);
    if (text)
        return true;
    // The document is marked before the message comes up, so the mark is already set while the
    // user reads it.
    if (EditorDoc* doc = editorDoc())
        doc->document().setTextFile(false);
    services().prompter.inform(loadResourceString(resources::IDS_UNEXPECTED_CHARACTERS),
                               PromptIcon::Information);
    return false;
}

void GenericEditorView::fitLineNumberMargin() {
    EditorControl& c = control();
    // The underscore adds one character of room beside the digits: with 1234 lines the text
    // measured is _1234.
    const wxString widest = wxString::Format("_%d", std::max(c.GetLineCount(), 1));
    c.SetMarginWidth(kLineNumberMargin, c.TextWidth(kLineNumberStyle, widest));
}

// Works from the flags passed in, not from settings(), so the caller may hand over values that
// differ from the stored ones.
void GenericEditorView::applyViewFlags(const CGlobalSetting& flags) {
    EditorControl& c = control();
    c.SetViewWhiteSpace(flags.showTabsAndSpace ? wxSTC_WS_VISIBLEALWAYS : wxSTC_WS_INVISIBLE);
    c.SetViewEOL(flags.showLineBreak);
    showLineNumbers(flags.showLineNumber);
    markOccurrences_ = flags.showOccurrenceMarker;
    if (markOccurrences_)
        occurrenceWord_.clear(); // the next caret move marks again
    else
        clearOccurrenceMarks();
    if (flags.markCurrentLine)
        GenericControlSetup::defineMarker(c, kCurrentLineMarker, wxSTC_MARK_BACKGROUND,
                                          flags.curlineHighlight, flags.curlineHighlight);
    // Called when the marker is switched off too, since this is what removes the old one.
    placeCurrentLineMarker(c.LineFromPosition(c.GetCurrentPos()), flags.markCurrentLine);
}

// Clearing first leaves at most one line with the marker. The line is remembered even when no
// marker is shown, and a handle of -1 stands for none.
void GenericEditorView::placeCurrentLineMarker(int line, bool shown) {
    EditorControl& c = control();
    currentLine_ = line;
    c.MarkerDeleteAll(kCurrentLineMarker);
    currentLineMarker_ = shown ? c.MarkerAdd(line, kCurrentLineMarker) : -1;
}

// Hiding means a width of 0, which also takes the margin out of the sum in buildContextMenu. The
// stored flag keeps applyEditorSettings from widening a hidden margin.
void GenericEditorView::showLineNumbers(bool on) {
    showLineNumbers_ = on;
    if (on)
        fitLineNumberMargin();
    else
        control().SetMarginWidth(kLineNumberMargin, 0);
}

} // namespace talvor
