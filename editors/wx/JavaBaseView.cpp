#include "editors/wx/JavaBaseView.h"

#include "editors/assist/BraceAutoIndenter.h"
#include "editors/wx/JavaEditorWindow.h"
#include "editors/wx/OverviewRuler.h"

#include <wx/stc/stc.h>

namespace talvor {

GenericEditorWindow* JavaBaseView::createWindow(wxWindow* parent) {
    return new JavaEditorWindow(parent, *this, errors_);
}

OverviewRuler* JavaBaseView::ruler() const {
    auto* java = dynamic_cast<JavaEditorWindow*>(window());
    return java != nullptr ? &java->ruler() : nullptr;
}

void JavaBaseView::showSyntaxErrors(std::vector<EditorSyntaxError> errors) {
    errors_.show(control(), std::move(errors));
    if (OverviewRuler* shown = ruler())
        shown->Refresh();
}

void JavaBaseView::onCharAdded(wxStyledTextEvent& event) {
    const int typed = event.GetKey();
    if (!autoIndent_ || (typed != '\n' && typed != '}'))
        return;
    EditorControl& c = control();
    const int caret = c.GetCurrentPos();
    const int line = c.LineFromPosition(caret);
    c.Colourise(c.PositionFromLine(c.LineFromPosition(c.GetEndStyled())), c.GetLineEndPosition(line));
    BraceAutoIndenter indenter(c.textModel(),
                               language() == LanguageView::Java ? BraceAutoIndenter::javaProfile()
                                                                : BraceAutoIndenter::markupProfile(),
                               c.GetIndent(), c.GetUseTabs(), &c.foldData());
    c.GotoPos(indenter.autoIndentLines(line, line, caret));
}

void JavaBaseView::onDwellStart(wxStyledTextEvent& event) {
    GenericEditorView::onDwellStart(event);
    EditorControl& c = control();
    if (event.GetPosition() < 0 || !c.HasFocus())
        return;
    const std::string tip = errors_.tipAt(c, event.GetPosition());
    if (tip.empty())
        return;
    cancelCallTip();
    c.CallTipShow(event.GetPosition(), wxString::FromUTF8(tip));
    tipShown_ = true;
}

} // namespace talvor
