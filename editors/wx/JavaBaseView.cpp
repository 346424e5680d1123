/*
 * Adds code assistance to the language view: typing, caret moves, keys, painting and mouse rests
 * are passed to a JavaCodeAssist object. That object is made in the first setUp and is null until
 * then, so the handlers test it. A jump or tip asked for before the class path is ready is put
 * aside with the assist's current tick, and a timer for each asks again until it can be served or
 * is out of date. Syntax errors are kept in errors_ and come before the assist's tips when the
 * mouse rests on the text. A close that goes through stops the assist.
 */
#include "editors/wx/JavaBaseView.h"

#include "core/ResourceStrings.h"
#include "editing/JavaStyler.h"
#include "editors/EditorServices.h"
#include "editors/TagCompletionAtCaret.h"
#include "editors/assist/BraceAutoIndenter.h"
#include "editors/language/LanguageKeywords.h"
#include "editors/wx/EditorDoc.h"
#include "editors/wx/JavaEditorWindow.h"
#include "editors/wx/MemberListImages.h"
#include "editors/wx/OverviewRuler.h"

#include "platform/SingleLock.h"
#include "resources/StringTable.h"
#include "symbols/SymbolsLockState.h"
#include "ui/CommandIds.h"

#include <wx/menu.h>
#include <wx/stc/stc.h>
#include <wx/utils.h>

#include <algorithm>
#include <utility>

namespace talvor {

// The timers stop first, so neither can start new work while the assist is ending. After a normal
// close this is the second call of stop(), which therefore has to bear being repeated.
JavaBaseView::~JavaBaseView() {
    definitionWait_.Stop();
    dwellWait_.Stop();
    stopAssist();
}

// The object is stopped but kept, so handlers that run between the close and the destructor still
// find it.
void JavaBaseView::stopAssist() {
    if (assist_)
        assist_->stop();
}

// If the base class refuses the close, the assist goes on working for the view that stays open.
bool JavaBaseView::OnClose(bool deleteWindow) {
    if (!LanguageEditorView::OnClose(deleteWindow))
        return false;
    // Before the window goes: no worker's result may reach it.
    stopAssist();
    return true;
}

// Can run more than once: the timers, their handlers and the assist are made the first time only,
// as a second Bind would leave two handlers on a timer. The images and the tip colour are set on
// each run.
void JavaBaseView::setUp() {
    LanguageEditorView::setUp();
    if (!assist_) {
        // SetOwner comes before Bind because it gives the timer the id that GetId then returns.
        // The id keeps the handlers of the two timers apart.
        definitionWait_.SetOwner(this);
        Bind(
            wxEVT_TIMER,
            [this](wxTimerEvent&) {
                // Not ready yet: the timer keeps running and the question is put again at its next
                // event.
                if (!assist_ || !assist_->classPathReady())
                    return;
                definitionWait_.Stop();
                // Reading the position and setting it to -1 in one step leaves no request behind
                // for a second run. The jump is dropped if the tick has moved on since the request
                // or the position now lies beyond the text.
                const int position = std::exchange(waitingDefinition_, -1);
                if (position >= 0 && assist_->tick() == waitingTick_ && position <= control().GetLength())
                    gotoDefinitionAt(position);
            },
            definitionWait_.GetId());
        dwellWait_.SetOwner(this);
        Bind(
            wxEVT_TIMER,
            [this](wxTimerEvent&) {
                if (!assist_ || !assist_->classPathReady())
                    return;
                dwellWait_.Stop();
                // As with the jump, but the control must also have the focus, so that no tip
                // appears after the user has gone elsewhere.
                const int position = std::exchange(waitingDwell_, -1);
                if (position >= 0 && assist_->tick() == waitingDwellTick_ &&
                    position <= control().GetLength() && control().HasFocus())
                    assist_->dwell(position);
            },
            dwellWait_.GetId());
        assist_ = std::make_unique<JavaCodeAssist>(
            *this,
            language() == LanguageView::Java ? CallTipScanner::javaStyles() : CallTipScanner::jspStyles(),
            [this](int position, const std::string& text) {
                // The base version is called on purpose: this class's cancelCallTip would also
                // tell the assist to cancel, while it is just showing its tip.
                GenericEditorView::cancelCallTip();
                control().CallTipShow(position, wxString::FromUTF8(text));
                tipShown_ = true;
            },
            language() == LanguageView::Jsp);
    }
    // The member list's kind images (the language set-up cleared the control's images).
    MemberListImages::registerAll(control());
    // The highlighted parameter of call tips in red.
    control().CallTipSetForegroundHighlight(wxColour(240, 0, 0));
}

void JavaBaseView::addCommands() {
    LanguageEditorView::addCommands();
    const auto assisted = [this] { return assist_ && assist_->hasModel(); };
    // Enabled on a name of the code at or just before the caret.
    addCommand(
        kGoToDefinitionCommand, [this] { gotoDefinitionAt(-1); },
        [this] { return assist_ && assist_->hasModel() && onIdentifier(control().GetCurrentPos()); });
    addCommand(
        kCallTipCommand,
        [this] {
            if (assist_ && assist_->codeAssist)
                assist_->requestCallTip(true, ' ');
        },
        assisted);
    if (language() == LanguageView::Html || language() == LanguageView::Jsp)
        addCommand(kTagCompletionCommand, [this] { completeTagAtCaret(); });
}

// Fits the control's word characters to the place of the caret. It needs both a document and the
// tags; without either nothing changes.
void JavaBaseView::completeTagAtCaret() {
    EditorDoc* doc = editorDoc();
    MarkupTags* tags = markupTags();
    if (doc == nullptr || tags == nullptr)
        return;
    EditorControl& c = control();
    TagCompletionAtCaret::Action action;
    {
        // The lock covers only the lookup, and the control is changed after the block. Waiting
        // ends after 200 ms, so a long parse does not hold up the user interface.
        platform::SingleLock reading(SymbolsLockState::global().writeMutex);
        if (!reading.lock(200))
            return; // a parse holds the page: the word characters stay
        action = TagCompletionAtCaret::at(language(), doc->GetFilename().utf8_string(), c.textModel(), tags,
                                          c.GetCurrentPos());
    }
    // The reset has to come first: it restores the default word characters and would undo the tag
    // characters set below when both flags are on.
    if (action.resetCharacters)
        c.SetCharsDefault();
    if (action.setTagWordChars)
        c.SetWordChars(
            wxString(LanguageKeywords::kTagWordChars.data(), LanguageKeywords::kTagWordChars.size()));
}

void JavaBaseView::onModified(wxStyledTextEvent& event) {
    LanguageEditorView::onModified(event);
    const int type = event.GetModificationType();
    // Changes of styles, folds or markers arrive here as well, and only inserted or deleted text
    // concerns the assist. The first argument tells the user's edits from undo and redo, and a
    // deletion is passed with an empty text.
    if (assist_ && (type & (wxSTC_MOD_INSERTTEXT | wxSTC_MOD_DELETETEXT)) != 0)
        assist_->textChanged((type & wxSTC_PERFORMED_USER) != 0, event.GetPosition(),
                             (type & wxSTC_MOD_INSERTTEXT) != 0 ? event.GetText() : wxString());
}

void JavaBaseView::onUpdateUI(wxStyledTextEvent& event) {
    LanguageEditorView::onUpdateUI(event);
    if (assist_)
        assist_->caretMoved();
}

// True means that the key has been used here. The modifiers are compared exactly, so
// Ctrl+Shift+Space opens no list, and a key pressed with Shift is not offered to the assist.
bool JavaBaseView::onKeyDown(wxKeyEvent& event) {
    if (!assist_)
        return false;
    if (event.GetModifiers() == wxMOD_CONTROL && event.GetKeyCode() == WXK_SPACE) {
        assist_->requestScopeList();
        return true;
    }
    return event.GetModifiers() == wxMOD_NONE && assist_->keyDown(event.GetKeyCode());
}

void JavaBaseView::onPainted(wxStyledTextEvent& event) {
    LanguageEditorView::onPainted(event);
    if (assist_)
        assist_->painted();
}

void JavaBaseView::onAutoCompleteSelection(EditorControlEvent& event) {
    if (assist_)
        assist_->completionChosen(event);
}

void JavaBaseView::onCallTipClick(wxStyledTextEvent& event) {
    if (assist_)
        assist_->callTipClicked(event.GetPosition());
}

// The value -1 stands for a language without such a style, as with Html. onIdentifier then refuses
// every position, which leaves the definition command disabled and Ctrl+click without effect
// there.
int JavaBaseView::identifierStyle() const {
    switch (language()) {
    case LanguageView::Java:
        return JavaStyle::kIdentifier;
    case LanguageView::Jsp:
        return 61; // the page's server-side script word
    default:
        return -1;
    }
}

// Accepts a position on a name or directly behind it. For a name in positions 5 to 8, a caret at 9
// still counts, through the character before it.
bool JavaBaseView::onIdentifier(int position) {
    const int style = identifierStyle();
    if (style < 0 || position < 0)
        return false;
    EditorControl& c = control();
    // The styles up to the position may not be made yet.
    if (c.GetEndStyled() <= position)
        c.Colourise(c.PositionFromLine(c.LineFromPosition(c.GetEndStyled())),
                    std::min(c.GetLength(), position + 1));
    return (position < c.GetLength() && c.GetStyleAt(position) == style) ||
           (position > 0 && c.GetStyleAt(position - 1) == style);
}

// A negative position stands for the caret, which is how the command calls it; the mouse and the
// timer pass a real position.
void JavaBaseView::gotoDefinitionAt(int position) {
    if (!assist_)
        return;
    EditorControl& c = control();
    if (position < 0)
        position = c.GetCurrentPos();
    // At the end of a name: the name before.
    if (position > 0 && c.GetStyleAt(position) != identifierStyle() &&
        c.GetStyleAt(position - 1) == identifierStyle())
        --position;
    // Declared outside the block so that the busy pointer is gone again before the result is
    // handled and a message may come up.
    JavaCodeAssist::Definition done = JavaCodeAssist::Definition::NothingFound;
    {
        // The declaration's file may have to be read and parsed first (a JDK source): the pointer says
        // so meanwhile; keys typed stay queued for the view.
        const wxBusyCursor working;
        done = assist_->gotoDefinition(position);
    }
    if (done == JavaCodeAssist::Definition::Opened)
        return;
    // Nothing opened: the text keeps the focus (a Ctrl+click left it where it was).
    c.SetFocus();
    if (done == JavaCodeAssist::Definition::NotReady) {
        // A later request overwrites the one that waits, so only the last is carried out. The tick
        // is stored with it to show whether the position is still current.
        waitingDefinition_ = position;
        waitingTick_ = assist_->tick();
        definitionWait_.Start(200);
        return;
    }
    // With true the search keeps to word characters, so the message names the whole word around
    // the position.
    const int start = c.WordStartPosition(position, true);
    const int end = c.WordEndPosition(position, true);
    const std::string name = c.GetTextRange(start, end).utf8_string();
    services().prompter.inform(formatResourceString(resources::IDS_NO_DEFINITION_FOUND, {name}),
                               PromptIcon::Information);
}

bool JavaBaseView::onMousePress(wxMouseEvent& event) {
    LanguageEditorView::onMousePress(event);
    if (!assist_ || !event.ControlDown() || event.ShiftDown() || event.AltDown())
        return false;
    // The close variant gives -1 away from the characters, so a click in the empty space behind a
    // line does not jump to the nearest name.
    const int position = control().PositionFromPointClose(event.GetX(), event.GetY());
    if (position < 0 || !onIdentifier(position))
        return false;
    // After the press is over: the control would otherwise take the click (caret, focus) back.
    CallAfter([this, position] { gotoDefinitionAt(position); });
    return true;
}

void JavaBaseView::cancelCallTip() {
    if (assist_)
        assist_->cancelCallTip();
    LanguageEditorView::cancelCallTip();
}

// The mouse has moved on, so a tip still waiting for the class path is dropped before the assist
// and the base class are told.
void JavaBaseView::onDwellEnd(wxStyledTextEvent& event) {
    dwellWait_.Stop();
    waitingDwell_ = -1;
    if (assist_)
        assist_->dwellEnded();
    LanguageEditorView::onDwellEnd(event);
}

GenericEditorWindow* JavaBaseView::createWindow(wxWindow* parent) {
    // The parent window owns its children and deletes them, hence the plain new. ruler() depends
    // on this window type.
    return new JavaEditorWindow(parent, *this, errors_);
}

// Null when the window is missing or of another type, so callers have to test the result.
OverviewRuler* JavaBaseView::ruler() const {
    auto* java = dynamic_cast<JavaEditorWindow*>(window());
    return java != nullptr ? &java->ruler() : nullptr;
}

void JavaBaseView::showSyntaxErrors(std::vector<EditorSyntaxError> errors) {
    // The new errors are stored before the ruler is repainted, so that it draws from the new list.
    errors_.show(control(), std::move(errors));
    if (OverviewRuler* shown = ruler())
        shown->Refresh();
}

// The assist hears of each character typed. Automatic indentation follows only when it is switched
// on and a line break or a closing brace was typed.
void JavaBaseView::onCharAdded(wxStyledTextEvent& event) {
    const int typed = event.GetKey();
    if (assist_)
        assist_->charAdded(typed);
    if (!autoIndent_ || (typed != '\n' && typed != '}'))
        return;
    EditorControl& c = control();
    const int caret = c.GetCurrentPos();
    const int line = c.LineFromPosition(caret);
    // Styling can lag behind the typing, so it is brought up to the end of the caret's line before
    // the indenter works on the text and its folds. It starts at the beginning of the line where
    // styling had stopped.
    c.Colourise(c.PositionFromLine(c.LineFromPosition(c.GetEndStyled())), c.GetLineEndPosition(line));
    BraceAutoIndenter indenter(c.textModel(),
                               language() == LanguageView::Java ? BraceAutoIndenter::javaProfile()
                                                                : BraceAutoIndenter::markupProfile(),
                               c.GetIndent(), c.GetUseTabs(), &c.foldData());
    // First and last line are the same, so only the caret's line is indented; the caret then goes
    // to the position returned.
    c.GotoPos(indenter.autoIndentLines(line, line, caret));
}

// True means that a preview is now on show, which ends the search for a tip in onDwellStart.
bool JavaBaseView::showFoldPreview(const wxStyledTextEvent& event) {
    EditorControl& c = control();
    // Over the box the text has no positions of its own (the box is wider than the text it stands
    // for): the box painted there names its block.
    int position = event.GetPosition();
    if (const int header = c.placeholderAt(wxPoint(event.GetX(), event.GetY())); header >= 0)
        position = c.foldData().foldStart(header);
    if (position < 0)
        return false;
    // Filled in by foldPreviewAt; the tip is placed there and not at the mouse's position.
    int at = -1;
    const std::optional<std::string> preview = foldPreviewAt(position, at);
    if (!preview)
        return false;
    // An earlier tip, the assist's included, is cancelled before the new one is shown.
    cancelCallTip();
    c.CallTipShow(at, wxString::FromUTF8(*preview));
    tipShown_ = true;
    return true;
}

void JavaBaseView::appendCommandItem(wxMenu& menu, unsigned id, unsigned textId) {
    menu.Append(windowIdOfCommand(id), wxString::FromUTF8(loadResourceString(textId)));
    menu.Enable(windowIdOfCommand(id), commandEnabled(id));
}

// Limited to the two languages for which identifierStyle has a style; elsewhere the item could
// never be enabled. buildContextMenu has already placed the caret, so the item's state fits the
// clicked name.
void JavaBaseView::appendContextMenuItems(wxMenu& menu) {
    if (language() != LanguageView::Java && language() != LanguageView::Jsp)
        return;
    menu.AppendSeparator();
    appendCommandItem(menu, kGoToDefinitionCommand, resources::IDS_GO_TO_DEFINITION_33536);
}

// The sources of a tip are tried in order: the fold preview, the syntax error at the position,
// then the assist. Without the focus, or with a negative position and no preview, nothing is
// shown.
void JavaBaseView::onDwellStart(wxStyledTextEvent& event) {
    GenericEditorView::onDwellStart(event);
    EditorControl& c = control();
    if (!c.HasFocus() || showFoldPreview(event) || event.GetPosition() < 0)
        return;
    const std::string tip = errors_.tipAt(c, event.GetPosition());
    if (tip.empty()) {
        // No error there: the model's tip on what the mouse rests on, when it has one; while the
        // class path is read, once it is, if the mouse still rests there.
        if (assist_ && !assist_->readyOrSayWhy()) {
            // onDwellEnd clears this position, so the timer serves the request only while the
            // mouse has not moved on.
            waitingDwell_ = event.GetPosition();
            waitingDwellTick_ = assist_->tick();
            dwellWait_.Start(200);
        } else if (assist_) {
            assist_->dwell(event.GetPosition());
        }
        return;
    }
    cancelCallTip();
    c.CallTipShow(event.GetPosition(), wxString::FromUTF8(tip));
    tipShown_ = true;
}

} // namespace talvor
