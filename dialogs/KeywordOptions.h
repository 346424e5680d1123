#pragma once

#include "dialogs/OptionsPageValues.h"

#include <string>

// A keyword page's values: the keyword and comment-keyword lists of one document type ("generic"
// on the shared page). They go into the "document" element of the type that the Syntax page wrote.
namespace talvor {

class KeywordOptions : public OptionsPageValues {
public:
    // languageKey: a key of the document-type table; an unknown key edits nothing.
    static KeywordOptions fromSettings(const CGlobalSetting& settings, const std::string& languageKey);

    void appendTo(TiXmlElement& options) const override;
    unsigned applyTo(CGlobalSetting& settings) override;
    // The built-in lists of the type: Java's for "java", empty for "jsp" and "generic", those the
    // editors start with for the others.
    void restoreDefaults() override;

    const std::string& languageKey() const { return languageKey_; }
    int documentTypeId() const { return documentTypeId_; }

    std::string keywords;
    std::string commentKeywords;

private:
    std::string languageKey_;
    int documentTypeId_ = -1;
};

} // namespace talvor
