#pragma once

#include "editors/language/LanguageView.h"
#include "editors/wx/GenericEditorView.h"

namespace talvor {

// The base of the language views: the generic view set up for one language (lexer, keyword lists,
// styles, fold properties and placeholders from the settings) whose double click on the placeholder
// of a collapsed block expands it and selects the block.
class LanguageEditorView : public GenericEditorView {
public:
    explicit LanguageEditorView(LanguageView language) : language_(language) {}

    LanguageView language() const { return language_; }

    void setUp() override;
    EditorLexer lexer() const override;
    void setupStyles() override;
    void setupKeywords() override;
    BracketScanner::StyleFilter bracketStyleFilter() const override;
    void onDoubleClick(wxStyledTextEvent& event) override;
    // Comment and Uncomment of the view's language (the JavaScript view has none).
    void commentSelection() override;
    void uncommentSelection() override;

    // The expand-and-select of a double click at `position`; false when no collapsed block was hit.
    static bool expandAndSelect(EditorControl& control, int position);

private:
    void runCommentEdit(bool comment);

    LanguageView language_;
};

} // namespace talvor
