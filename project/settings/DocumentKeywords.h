#pragma once

#include "project/settings/EditorTextStylesInDocuments.h"

#include <string>

// The keyword lists of a document type as the editors and the keyword option pages read them.
namespace talvor {

// The type's keyword list (UTF-8, blank-separated); empty when the type has none. An id outside
// the document-type table throws std::invalid_argument.
std::string getKeywordsOfDocumentType(int documentTypeId, const EditorTextStylesInDocuments& styles);
std::string getCommentKeywordsOfDocumentType(int documentTypeId, const EditorTextStylesInDocuments& styles);

} // namespace talvor
