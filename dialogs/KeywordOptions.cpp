/*
 * Carries the two keyword lists of one document type from the settings to a page and back.
 * fromSettings resolves the language key to a type id; applyTo finds the styles by that id, while
 * appendTo finds the XML element by the key. Where the type's target is absent, both leave things
 * as they are.
 */
#include "dialogs/KeywordOptions.h"

#include "project/settings/DocumentKeywords.h"
#include "project/settings/DocumentTypes.h"

#include <strings.h>

namespace talvor {

KeywordOptions KeywordOptions::fromSettings(const CGlobalSetting& settings, const std::string& languageKey) {
    KeywordOptions values;
    values.languageKey_ = languageKey;
    // An unknown key, or settings without text styles, leaves both lists empty.
    if (findDocumentTypeId(languageKey, values.documentTypeId_) && settings.documentTextStyles) {
        values.keywords = getKeywordsOfDocumentType(values.documentTypeId_, *settings.documentTextStyles);
        values.commentKeywords =
            getCommentKeywordsOfDocumentType(values.documentTypeId_, *settings.documentTextStyles);
    }
    return values;
}

void KeywordOptions::appendTo(TiXmlElement& options) const {
    TiXmlElement* editor = options.FirstChildElement("editor");
    TiXmlElement* fontAndColor = editor != nullptr ? editor->FirstChildElement("font_and_color") : nullptr;
    // The elements are filled in, not created, so appendTo must run after "font_and_color" and its
    // "document" children exist.
    if (fontAndColor == nullptr)
        return;
    for (TiXmlElement* document = fontAndColor->FirstChildElement("document"); document != nullptr;
         document = document->NextSiblingElement("document")) {
        const char* type = document->Attribute("type");
        // Type names match without regard to case, and the loop goes on after a match, so each
        // matching element gets the lists.
        if (type != nullptr && ::strcasecmp(type, languageKey_.c_str()) == 0) {
            document->SetAttribute("keywords", keywords);
            document->SetAttribute("commentKeywords", commentKeywords);
        }
    }
}

unsigned KeywordOptions::applyTo(CGlobalSetting& settings) {
    if (!settings.documentTextStyles)
        return kOptionsChangeNone;
    EditorTextStyles* set = settings.documentTextStyles->get(documentTypeId_);
    if (set == nullptr)
        return kOptionsChangeNone;
    set->setKeywords(keywords);
    set->setCommentKeywords(commentKeywords);
    // Reported whenever the lists were stored, even if they equal the old ones.
    return kOptionsChangeKeywords;
}

void KeywordOptions::restoreDefaults() {
    if (languageKey_ == "java") {
        keywords = kJavaKeywords;
        commentKeywords = kJavaCommentKeywords;
    } else if (languageKey_ == "jsp" || languageKey_ == "generic") {
        keywords.clear();
        commentKeywords.clear();
    } else if (documentTypeId_ >= 0) {
        // The defaults are built in a temporary set, so the settings in use stay untouched until
        // applyTo. With an id still at -1 this branch is skipped and the lists keep their content.
        EditorTextStylesInDocuments builtIn;
        builtIn.setDefaults();
        keywords = getKeywordsOfDocumentType(documentTypeId_, builtIn);
        commentKeywords = getCommentKeywordsOfDocumentType(documentTypeId_, builtIn);
    }
}

} // namespace talvor
