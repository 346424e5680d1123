#pragma once

#include <span>
#include <string>

// The document types the editors colour and the style categories each offers. The keys are the
// settings file's names and compare case-sensitively.
namespace talvor {

enum DocumentTypeId {
    kDocGeneric = 0,
    kDocJava,
    kDocHtml,
    kDocXml,
    kDocJsp,
    kDocJs,
    kDocCss,
    kDocumentTypeCount
};

struct DocumentTypeEntry {
    int id;
    const char* key;
    const char* displayName;
};

struct TextStyleEntry {
    int index;
    const char* key;
    const char* displayName;
    // The editing component's style number of the category; -1 when it has none of its own.
    int styleNumber;
};

// The seven document types in id order.
std::span<const DocumentTypeEntry> documentTypes();
// The style categories of the document type, in the order its style set holds them.
std::span<const TextStyleEntry> textStyleEntries(int documentTypeId);

// The id of the type with exactly this key; false (id untouched) when none has it.
bool findDocumentTypeId(const std::string& key, int& id);

// The keyword lists the lexers of Java and JavaScript start with.
extern const char* const kJavaKeywords;
extern const char* const kJavaCommentKeywords;
extern const char* const kJavaScriptKeywords;

} // namespace talvor
