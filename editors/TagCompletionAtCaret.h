#pragma once

#include "editing/TextModel.h"
#include "editors/language/LanguageView.h"
#include "symbols/MarkupTags.h"

#include <string>

// Alt+/ in a page (tag completion at the caret): inside a markup tag of an HTML page or outside the
// JSP blocks of a JSP page, the control's word characters take the characters of prefixed names, so
// that a double click selects a whole "c:out". Inside a JSP block (found in the page's tag tree)
// nothing changes. Nothing is inserted or shown.
namespace talvor {

class TagCompletionAtCaret {
public:
    struct Action {
        bool resetCharacters = false; // back to the control's default character classes first
        bool setTagWordChars = false; // then LanguageKeywords::kTagWordChars as word characters
        bool operator==(const Action&) const = default;
    };

    // For the view's language and file path, with the page's tag tree (null: the file has none;
    // the tree must be the parse of the text as it is now).
    static Action at(LanguageView view, const std::string& path, const TextModel& text,
                     const MarkupTags* tags, int caret);
};

} // namespace talvor
