#include "editors/wx/XmlEditorView.h"

#include "editors/language/XmlReindent.h"

#include <wx/stc/stc.h>

namespace talvor {

wxIMPLEMENT_DYNAMIC_CLASS(XmlEditorView, LanguageEditorView);

XmlEditorView::~XmlEditorView() {
    if (reparser_)
        reparser_->stop();
}

bool XmlEditorView::OnClose(bool deleteWindow) {
    if (!LanguageEditorView::OnClose(deleteWindow))
        return false;
    // Before the window goes: the worker is joined and nothing more starts.
    reparser().stop();
    return true;
}

XmlReparser& XmlEditorView::reparser() {
    if (!reparser_)
        reparser_ = std::make_unique<XmlReparser>(*this);
    return *reparser_;
}

void XmlEditorView::onCharAdded(wxStyledTextEvent& event) {
    const int typed = event.GetKey();
    if (!autoIndent_ || (typed != '\n' && typed != '}'))
        return;
    EditorControl& c = control();
    const int line = c.LineFromPosition(c.GetCurrentPos());
    c.GotoPos(XmlReindent::apply(c.textModel(), line, line, c.GetCurrentPos(), c.GetUseTabs()));
}

void XmlEditorView::onModified(wxStyledTextEvent& event) {
    LanguageEditorView::onModified(event);
    if ((event.GetModificationType() & (wxSTC_MOD_INSERTTEXT | wxSTC_MOD_DELETETEXT)) != 0)
        reparser().textChanged();
}

void XmlEditorView::onIdle() {
    LanguageEditorView::onIdle();
    if (initialised())
        reparser().check(nowMs());
}

} // namespace talvor
