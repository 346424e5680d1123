/*
 * Turns a language view and a style set into calls on the editor control. The full setup chooses
 * the lexer, then loads the keyword lists and the styles, then sets the folding placeholders and
 * the extras of single languages. Styles and keywords can also be applied alone, which lets a
 * settings change reach an open control without repeating the rest. The tables of what to set come
 * from LanguageViewSetup and LanguageKeywords; the code here keeps no state but one lazily made
 * default style set.
 */
#include "editors/wx/LanguageControlSetup.h"

#include "editors/language/LanguageKeywords.h"
#include "editors/language/LanguageViewSetup.h"
#include "project/settings/EditorTextStylesInDocuments.h"

namespace talvor {

namespace {

// wxColour reads a packed number with red in the lowest byte, so 0x0000FF gives pure red and
// 0xFF0000 pure blue.
wxColour colourOf(ColorRef colour) {
    return wxColour(static_cast<unsigned long>(colour));
}

const EditorTextStylesInDocuments& builtinStyles() {
    // Made on the first call and never deleted, so the returned reference stays valid until the
    // process ends.
    static const EditorTextStylesInDocuments* sets = [] {
        auto* made = new EditorTextStylesInDocuments();
        made->setDefaults();
        return made;
    }();
    return *sets;
}

} // namespace

EditorLexer LanguageControlSetup::lexerOf(LanguageView view) {
    switch (view) {
    case LanguageView::Css:
        return EditorLexer::Css;
    // Scripts share the C++ lexer; their own keyword lists are loaded by view, not by lexer.
    case LanguageView::JavaScript:
        return EditorLexer::Cpp;
    case LanguageView::Html:
    case LanguageView::Jsp:
        return EditorLexer::Html;
    case LanguageView::Xml:
        return EditorLexer::Xml;
    case LanguageView::Java:
        return EditorLexer::Java;
    }
    // Reached only by a value outside the cases above; without a default label a compiler can warn
    // when a new language is left out.
    return EditorLexer::None;
}

void LanguageControlSetup::applyStyles(EditorControl& control, LanguageView view,
                                       const EditorTextStylesInDocuments& sets) {
    for (const LanguageViewSetup::StyleApplication& application : LanguageViewSetup::styles(view, sets)) {
        const EditorTextStyle& look = application.look;
        switch (application.what) {
        case LanguageViewSetup::StyleApplication::Look:
            control.StyleSetForeground(application.style, colourOf(look.fore));
            control.StyleSetBackground(application.style, colourOf(look.back));
            // A size of zero or less leaves the size the control already has for this style.
            if (look.size > 0)
                control.StyleSetSize(application.style, look.size);
            control.StyleSetFaceName(application.style, wxString::FromUTF8(look.face));
            control.StyleSetBold(application.style, look.bold);
            control.StyleSetItalic(application.style, look.italic);
            control.StyleSetUnderline(application.style, look.underline);
            break;
        case LanguageViewSetup::StyleApplication::Size:
            control.StyleSetSize(application.style, look.size);
            break;
        case LanguageViewSetup::StyleApplication::BackgroundEolFill:
            control.StyleSetBackground(application.style, colourOf(look.back));
            // Carries the background on past the last character to the right edge of the window.
            control.StyleSetEOLFilled(application.style, true);
            break;
        }
    }
    control.takeTagLooks();
}

void LanguageControlSetup::applyKeywords(EditorControl& control, LanguageView view,
                                         const EditorTextStylesInDocuments& sets) {
    for (const LanguageKeywords::List& list : LanguageKeywords::forView(view, sets))
        control.setKeywordList(list.index, list.words);
    control.setClientScriptKeywords(LanguageKeywords::clientScript(view, sets));
}

void LanguageControlSetup::apply(EditorControl& control, LanguageView view,
                                 const EditorTextStylesInDocuments* sets) {
    // A null `sets` is a normal case: the view passes it when the settings hold no document
    // styles.
    const EditorTextStylesInDocuments& styles = sets != nullptr ? *sets : builtinStyles();
    control.setLexerProperties(LanguageViewSetup::properties(view));
    control.useLexer(lexerOf(view));
    applyKeywords(control, view, styles);
    applyStyles(control, view, styles);
    control.SetFoldFlags(0);
    control.setFoldPlaceholders(true);
    for (const auto& [kind, text] : LanguageViewSetup::placeholders(view))
        control.setFoldPlaceholderText(kind, text);
    control.ClearRegisteredImages();
    // Style numbers belong to a lexer, so the hot spot has a different number in Java and in JSP.
    if (view == LanguageView::Java)
        control.StyleSetHotSpot(11, true);
    else if (view == LanguageView::Jsp)
        control.StyleSetHotSpot(61, true);
    else if (view == LanguageView::Html)
        control.setFillUps(" >");
    // Moves the styled mark back to the start, so text coloured under earlier settings counts as
    // not yet styled.
    control.StartStyling(0);
}

} // namespace talvor
