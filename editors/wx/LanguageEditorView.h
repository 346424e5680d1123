#pragma once

#include "editors/language/LanguageView.h"
#include "editors/wx/GenericEditorView.h"
#include "editors/wx/MarkupReparser.h"

#include <memory>

namespace talvor {

// The base of the language views: the generic view set up for one language (lexer, keyword lists,
// styles, fold properties and placeholders from the settings) whose double click on the placeholder
// of a collapsed block expands it and selects the block. The markup views (XML, HTML, JSP) re-parse
// a project file's text in the background at idle time (MarkupReparser).
class LanguageEditorView : public GenericEditorView {
public:
    explicit LanguageEditorView(LanguageView language);
    ~LanguageEditorView() override;

    LanguageView language() const { return language_; }
    // The background re-parse of a markup view; null for the other languages.
    MarkupReparser* reparser() { return reparser_.get(); }

    void setUp() override;
    EditorLexer lexer() const override;
    void setupStyles() override;
    void setupKeywords() override;
    BracketScanner::StyleFilter bracketStyleFilter() const override;
    void onDoubleClick(wxStyledTextEvent& event) override;
    // The CSS and JavaScript views indent nothing on their own; the others replace this again.
    void onCharAdded(wxStyledTextEvent&) override {}
    bool OnClose(bool deleteWindow) override;
    void onModified(wxStyledTextEvent& event) override;
    void onIdle() override;
    // Comment and Uncomment of the view's language (the JavaScript view has none).
    void commentSelection() override;
    void uncommentSelection() override;

    // The expand-and-select of a double click at `position`; false when no collapsed block was hit.
    static bool expandAndSelect(EditorControl& control, int position);

private:
    void runCommentEdit(bool comment);

    LanguageView language_;
    std::unique_ptr<MarkupReparser> reparser_;
};

} // namespace talvor
