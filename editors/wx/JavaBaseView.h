#pragma once

#include "editors/wx/LanguageEditorView.h"
#include "editors/wx/SyntaxErrorMarks.h"

namespace talvor {

class OverviewRuler;

// The base of the views whose text holds Java (Java, JSP, HTML): the syntax errors shown as squiggles,
// tips under the mouse and marks in the overview ruler beside the control.
class JavaBaseView : public LanguageEditorView {
public:
    explicit JavaBaseView(LanguageView language) : LanguageEditorView(language) {}

    // The errors of the document's latest parse.
    void showSyntaxErrors(std::vector<EditorSyntaxError> errors);
    SyntaxErrorMarks& syntaxErrors() { return errors_; }
    OverviewRuler* ruler() const;
    void onDwellStart(wxStyledTextEvent& event) override;
    // A typed line end or "}" re-indents the caret's line from the braces of the code (Java, or the
    // server-side script of a page), continuing comments and open strings.
    void onCharAdded(wxStyledTextEvent& event) override;

protected:
    GenericEditorWindow* createWindow(wxWindow* parent) override;

private:
    SyntaxErrorMarks errors_;
};

} // namespace talvor
