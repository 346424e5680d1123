#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace talvor {

class WordList;

// What the Java styler and folder need to know of the whole document, so that a slice is styled as
// the whole text would style it: the class names (every word directly after the word "class" in
// code, sorted, once each) and the first and last line whose code holds the keyword "import".
// Comments, strings and character literals are skipped with the styler's rules.
struct JavaDocumentFacts {
    std::vector<std::string> classNames;
    int firstImportLine = -1;
    int lastImportLine = -1;

    // `keywords`: keyword list 0 ("import" counts only when it is in it).
    static JavaDocumentFacts scan(std::string_view text, const WordList& keywords, bool allowDollars = true);
    bool operator==(const JavaDocumentFacts&) const = default;
};

} // namespace talvor
