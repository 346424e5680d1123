#pragma once

#include "editors/language/LanguageView.h"

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace talvor {

class EditorTextStylesInDocuments;

// The keyword lists each language view gives its lexer, from the keyword texts of the settings'
// document types: the shared (generic) texts with the view's own, joined by one blank so that the
// last word of one text and the first of the next never run together.
class LanguageKeywords {
public:
    struct List {
        int index;
        std::string words;
        bool operator==(const List&) const = default;
    };

    // The words a Java method header starts with (the styler's list 1).
    static constexpr std::string_view kMethodWords =
        "abstract final native private protected public void static strictfp synchronized";
    // The word characters Alt+/ sets in a tag, so that a double click takes a whole prefixed name.
    static constexpr std::string_view kTagWordChars =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789:.-_";

    static std::vector<List> forView(LanguageView view, const EditorTextStylesInDocuments& styles);
    // The keywords of a page's client-side script where the lexer's script list holds the server
    // code's (JSP: Java); the JavaScript words an HTML page colours. Empty for the other views.
    static std::string clientScript(LanguageView view, const EditorTextStylesInDocuments& styles);
    // The texts joined by single blanks, each trimmed, empty ones left out.
    static std::string join(std::initializer_list<std::string_view> texts);
};

} // namespace talvor
