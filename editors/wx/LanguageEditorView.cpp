/*
 * Fits the generic editor view to one language, chosen once in the constructor and used to pick
 * the lexer, bracket filter and comment edits. Setup runs the generic part first and then puts the
 * language's settings on the control. For XML, HTML and JSP a background re-parser follows the
 * text: modifications mark it as changed, idle calls let it start work, and closing or destroying
 * the view stops it. Double clicks and comment commands end in a new selection on the control when
 * they take effect.
 */
#include "editors/wx/LanguageEditorView.h"

#include "editing/FoldCaretRules.h"
#include "editors/language/CommentEdits.h"
#include "editors/language/FoldPlaceholderHit.h"
#include "editors/wx/LanguageControlSetup.h"
#include "project/settings/CGlobalSetting.h"

#include <wx/stc/stc.h>

namespace talvor {

LanguageEditorView::LanguageEditorView(LanguageView language) : language_(language) {
    // The re-parser's constructor only stores the reference, so it can be given a view that is
    // still being built.
    if (language == LanguageView::Xml || language == LanguageView::Html || language == LanguageView::Jsp)
        reparser_ = std::make_unique<MarkupReparser>(*this);
}

LanguageEditorView::~LanguageEditorView() {
    // Covers a view destroyed without a successful close; after one, this second stop returns at
    // once.
    if (reparser_)
        reparser_->stop();
}

bool LanguageEditorView::OnClose(bool deleteWindow) {
    // A refused close must leave before the stop below, because a stopped re-parser never starts
    // again and the view stays open.
    if (!GenericEditorView::OnClose(deleteWindow))
        return false;
    // Before the window goes: the worker is joined and nothing more starts.
    if (reparser_)
        reparser_->stop();
    return true;
}

void LanguageEditorView::onModified(wxStyledTextEvent& event) {
    GenericEditorView::onModified(event);
    // The type is a set of bits, and styling or fold changes notify too. Counting those would make
    // the re-parser parse unchanged text again.
    if (reparser_ && (event.GetModificationType() & (wxSTC_MOD_INSERTTEXT | wxSTC_MOD_DELETETEXT)) != 0)
        reparser_->textChanged();
}

void LanguageEditorView::onIdle() {
    GenericEditorView::onIdle();
    // Can be called at every idle, since the check itself returns early until more than 3000 ms
    // have passed since the last one.
    if (reparser_ && initialised())
        reparser_->check(nowMs());
}

EditorLexer LanguageEditorView::lexer() const {
    return LanguageControlSetup::lexerOf(language_);
}

void LanguageEditorView::setUp() {
    GenericEditorView::setUp();
    LanguageControlSetup::apply(control(), language_, settings().documentTextStyles.get());
}

void LanguageEditorView::setupStyles() {
    // Without style sets nothing is touched, so the built-in looks applied by setUp stay.
    if (const EditorTextStylesInDocuments* sets = settings().documentTextStyles.get())
        LanguageControlSetup::applyStyles(control(), language_, *sets);
}

void LanguageEditorView::setupKeywords() {
    if (const EditorTextStylesInDocuments* sets = settings().documentTextStyles.get())
        LanguageControlSetup::applyKeywords(control(), language_, *sets);
}

BracketScanner::StyleFilter LanguageEditorView::bracketStyleFilter() const {
    switch (language_) {
    case LanguageView::Css:
        return BracketScanner::cssFilter();
    case LanguageView::JavaScript:
    case LanguageView::Java:
        return BracketScanner::cFamilyFilter();
    // XML, HTML and JSP.
    default:
        return BracketScanner::markupFilter();
    }
}

bool LanguageEditorView::expandAndSelect(EditorControl& control, int position) {
    if (position < 0)
        return false;
    // The stock lexers' blocks get their fold data when asked.
    control.refreshBlockFolds(control.LineFromPosition(position));
    const auto block = FoldPlaceholderHit::expandAndSelectAt(control.textModel(), control.foldData(),
                                                             control.foldState(), position);
    if (!block)
        return false;
    // Expanded before selecting, so that the selection lies on visible lines.
    control.expand(block->header);
    control.SetSelection(block->start, block->end);
    return true;
}

void LanguageEditorView::commentSelection() {
    runCommentEdit(true);
}

void LanguageEditorView::uncommentSelection() {
    runCommentEdit(false);
}

void LanguageEditorView::runCommentEdit(bool comment) {
    using Edit = CommentEdits::Result (*)(TextModel&, CommentEdits::Range);
    struct Edits {
        Edit comment;
        Edit uncomment;
    };
    Edits edits{nullptr, nullptr};
    switch (language_) {
    case LanguageView::Css:
        edits = {&CommentEdits::cssComment, &CommentEdits::cssUncomment};
        break;
    case LanguageView::Xml:
        edits = {&CommentEdits::xmlComment, &CommentEdits::xmlUncomment};
        break;
    case LanguageView::Html:
        edits = {&CommentEdits::htmlComment, &CommentEdits::htmlUncomment};
        break;
    case LanguageView::Jsp:
        edits = {&CommentEdits::jspComment, &CommentEdits::jspUncomment};
        break;
    case LanguageView::Java:
        edits = {&CommentEdits::javaComment, &CommentEdits::javaUncomment};
        break;
    case LanguageView::JavaScript:
        // Leaves before the call below, which would go through a null pointer.
        return; // the script view has no comment commands
    }
    EditorControl& c = control();
    // Scintilla styles text lazily, as it is needed for display. This brings the styles of the
    // whole document up to date before the edit; -1 stands for the end.
    c.Colourise(0, -1);
    const auto result = (comment ? edits.comment : edits.uncomment)(
        c.textModel(), {c.GetSelectionStart(), c.GetSelectionEnd()});
    // With no result the selection stays as it is.
    if (result)
        c.SetSelection(result->start, result->end);
}

void LanguageEditorView::onDoubleClick(wxStyledTextEvent& event) {
    // The placeholder is looked for at the selection's start, not at the event's position; the
    // generic handling runs only when no collapsed block was hit there.
    if (!expandAndSelect(control(), control().GetSelectionStart()))
        GenericEditorView::onDoubleClick(event);
}

} // namespace talvor
