/*
 * Re-indents the caret's line after a typed newline or "}", provided autoIndent_ is on.
 */
#include "editors/wx/XmlEditorView.h"

#include "editors/language/XmlReindent.h"

#include <wx/stc/stc.h>

namespace talvor {

wxIMPLEMENT_DYNAMIC_CLASS(XmlEditorView, LanguageEditorView);

void XmlEditorView::onCharAdded(wxStyledTextEvent& event) {
    const int typed = event.GetKey();
    if (!autoIndent_ || (typed != '\n' && typed != '}'))
        return;
    EditorControl& c = control();
    const int line = c.LineFromPosition(c.GetCurrentPos());
    // Passing the line as both first and last limits the change to it; the result is the caret's
    // new position.
    c.GotoPos(XmlReindent::apply(c.textModel(), line, line, c.GetCurrentPos(), c.GetUseTabs()));
}

} // namespace talvor
