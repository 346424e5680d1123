/*
 * Looks up a document type's keyword texts in the style sets passed in, after checking that the
 * type id lies inside the table.
 */
#include "project/settings/DocumentKeywords.h"

#include <stdexcept>

namespace talvor {

namespace {

// The bound comes from the table's own count, so ids 0 to 6 pass and 7 or -1 throws. A bad id is
// thus told apart from a type whose keyword list is merely empty.
const EditorTextStyles* setOf(int documentTypeId, const EditorTextStylesInDocuments& styles) {
    if (documentTypeId < 0 || documentTypeId >= EditorTextStylesInDocuments::count())
        throw std::invalid_argument("document type id " + std::to_string(documentTypeId) +
                                    " is not in the table");
    return styles.get(documentTypeId);
}

} // namespace

std::string getKeywordsOfDocumentType(int documentTypeId, const EditorTextStylesInDocuments& styles) {
    const EditorTextStyles* set = setOf(documentTypeId, styles);
    return set != nullptr ? set->getKeywords() : std::string();
}

std::string getCommentKeywordsOfDocumentType(int documentTypeId, const EditorTextStylesInDocuments& styles) {
    const EditorTextStyles* set = setOf(documentTypeId, styles);
    return set != nullptr ? set->getCommentKeywords() : std::string();
}

} // namespace talvor
