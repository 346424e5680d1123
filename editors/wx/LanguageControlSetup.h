#pragma once

#include "editing/wx/EditorControl.h"
#include "editors/language/LanguageView.h"

namespace talvor {

class EditorTextStylesInDocuments;

// Puts a language view's lexer, keyword lists, styles, fold properties and placeholders on its
// control, from the settings' style sets (the built-in ones when `sets` is null).
class LanguageControlSetup {
public:
    static EditorLexer lexerOf(LanguageView view);
    static void apply(EditorControl& control, LanguageView view, const EditorTextStylesInDocuments* sets);
    static void applyStyles(EditorControl& control, LanguageView view,
                            const EditorTextStylesInDocuments& sets);
    static void applyKeywords(EditorControl& control, LanguageView view,
                              const EditorTextStylesInDocuments& sets);
};

} // namespace talvor
