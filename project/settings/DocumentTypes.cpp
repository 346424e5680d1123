/*
 * Holds the fixed tables behind the editors' colouring: the document types, the style categories
 * of each type and the starting keyword lists. A settings key is turned into a type id by
 * findDocumentTypeId, and that id picks a category table in textStyleEntries.
 * EditorTextStylesInDocuments copies the rows into its style sets in table order, and its built-in
 * looks then address them by position. The data is constant, so the spans handed out stay valid
 * for the whole run.
 */
#include "project/settings/DocumentTypes.h"

#include <array>

namespace talvor {

namespace {

// Keep one row for each id. The array's size is fixed by kDocumentTypeCount, so a forgotten row
// would still compile and leave an entry with a null key for findDocumentTypeId to compare with.
constexpr std::array<DocumentTypeEntry, kDocumentTypeCount> kDocumentTypes{{
    {kDocGeneric, "generic", "Shared"},
    {kDocJava, "java", "Java"},
    {kDocHtml, "html", "HTML"},
    {kDocXml, "xml", "XML"},
    {kDocJsp, "jsp", "JSP"},
    {kDocJs, "js", "JavaScript"},
    {kDocCss, "css", "CSS"},
}};

// Row order matters: a row put in the middle would shift the built-in looks that follow. Position
// 10, for example, is made bold because "brace" stands there.
constexpr TextStyleEntry kCommonStyles[] = {
    {0, "default", "Default", -1},
    {1, "number", "Number", -1},
    {2, "operator", "Operator", -1},
    {3, "quoted_literal", "String", -1},
    {4, "unclosed_quoted_literal", "Unclosed String", -1},
    {5, "keyword", "Keyword", -1},
    {6, "comment", "Comment", -1},
    {7, "commentline", "Comment Line", -1},
    {8, "commentdoc", "CommentDoc", -1},
    {9, "commentlinedoc", "CommentLineDoc", -1},
    {10, "brace", "Matching Parentheses", -1},
    {11, "brace_error", "Unmatching Parentheses", -1},
    {12, "tag", "Matching Tags", -1},
    {13, "tag_error", "Unmatching Tags", -1},
};

// Style numbers have a meaning only together with their document type: 17 is "commentdoc_keyword"
// here but "cdata" in the XML table.
constexpr TextStyleEntry kJavaStyles[] = {
    {0, "commentdoc_keyword", "CommentDoc Keyword", 17},
    {1, "commentdoc_keyword_error", "CommentDoc Keyword in Error", 18},
    {2, "character", "Character", 7},
    {3, "identifier", "Identifier", 11},
    {4, "preprocessor", "Preprocessor", 9},
};

constexpr TextStyleEntry kXmlStyles[] = {
    {0, "tag", "Tag", 1},
    {1, "cdata", "CDATA", 17},
    {2, "attribute", "Attribute", 3},
    {3, "attribute_unknown", "Unknown Attribute", 4},
};

// The keys name elements in the settings file, so their spelling has to stay: this table has
// "attributeunknown" where the XML one has "attribute_unknown".
constexpr TextStyleEntry kServerPageStyles[] = {
    {0, "script", "Script Default", -1},
    {1, "word", "Word", 61},
    {2, "tag", "Tag", 1},
    {3, "cdata", "CDATA", 17},
    {4, "attribute", "Attribute", 3},
    {5, "attributeunknown", "Attribute unknown", 4},
};

constexpr TextStyleEntry kJavaScriptStyles[] = {
    {0, "start", "Start", 40},
    {1, "word", "Word", 46},
    {2, "regex", "Regex", 52},
};

constexpr TextStyleEntry kCssStyles[] = {
    {0, "tag", "Tag", 1},
    {1, "class", "Class", 2},
    {2, "pseudoclass", "Pseudo Class", 3},
    {3, "unknowpseudoclass", "Unknow Pseudo Class", 4},
    {4, "identifier", "Identifier", 6},
    {5, "unknowidentifier", "Unknow Identifier", 7},
    {6, "value", "Value", 8},
    {7, "id", "ID", 10},
    {8, "important", "Important", 11},
    {9, "directive", "Directive", 12},
    {10, "character", "Character", 14},
    {11, "identifier2", "Identifier2", 15},
    {12, "attribute", "Attribute", 16},
};

} // namespace

// The pieces are joined by the compiler with nothing between them, so the blank at the end of each
// piece keeps its last word apart from the next piece's first.
const char* const kJavaKeywords =
    "abstract boolean break byte case catch char class const continue default do double else extends final "
    "finally float for goto if implements import instanceof int interface long native new package private "
    "protected public return short static strictfp super switch synchronized this throw throws transient try "
    "void volatile while null true false ";
const char* const kJavaCommentKeywords = "author docRoot deprecated exception link param return see serial "
                                         "serialData serialField since throws version ";
// The one keyword list of JavaScript: .js files, pages' client script and JSP pages colour by it.
const char* const kJavaScriptKeywords =
    "break continue do for import new this void case default else function "
    "in return typeof while comment delete export if label switch var with "
    "try catch finally throw instanceof true false null";

std::span<const DocumentTypeEntry> documentTypes() {
    return kDocumentTypes;
}

std::span<const TextStyleEntry> textStyleEntries(int documentTypeId) {
    switch (documentTypeId) {
    case kDocGeneric:
        return kCommonStyles;
    case kDocJava:
        return kJavaStyles;
    // HTML and XML share one table, so a row added for one appears in both.
    case kDocHtml:
    case kDocXml:
        return kXmlStyles;
    case kDocJsp:
        return kServerPageStyles;
    case kDocJs:
        return kJavaScriptStyles;
    case kDocCss:
        return kCssStyles;
    // An id without a table gives an empty span, which callers can loop over without a check.
    default:
        return {};
    }
}

// A linear search by whole key: "js" sets id to 5, while "JS" or an empty key matches no row and
// returns false.
bool findDocumentTypeId(const std::string& key, int& id) {
    for (const DocumentTypeEntry& entry : kDocumentTypes) {
        if (key == entry.key) {
            id = entry.id;
            return true;
        }
    }
    return false;
}

} // namespace talvor
