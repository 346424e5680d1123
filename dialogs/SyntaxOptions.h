#pragma once

#include "dialogs/OptionsPageValues.h"
#include "project/settings/EditorTextStylesInDocuments.h"

#include <memory>
#include <string>

// The Syntax page's values: a working copy of every text style of every document type. Edits stay
// in the copy until the page is applied; Cancel drops it.
namespace talvor {

class SyntaxOptions : public OptionsPageValues {
public:
    static constexpr int kMinSize = 1;
    static constexpr int kMaxSize = 48;
    // The face used when none is chosen or the typed one is unknown.
    static constexpr const char* kFallbackFace = "Monospace";

    // The built-in styles overlaid with the settings' looks, style by style.
    static SyntaxOptions fromSettings(const CGlobalSetting& settings);

    EditorTextStylesInDocuments& styles() { return *styles_; }
    const EditorTextStylesInDocuments& styles() const { return *styles_; }

    // The face and size the page shows: those of the first shared style.
    std::string face() const;
    int size() const;
    // Every style of one type, or of every type, gets the face (empty: the fallback) and size.
    void setFaceForType(int documentTypeId, const std::string& face);
    void setSizeForType(int documentTypeId, int size);
    void setFaceAndSizeForAll(const std::string& face, int size);

    void appendTo(TiXmlElement& options) const override;
    unsigned applyTo(CGlobalSetting& settings) override;
    void restoreDefaults() override;

    // Colours, font and flags of each style, copied between two sets made by the same defaults.
    static void copyLooks(const EditorTextStylesInDocuments& from, EditorTextStylesInDocuments& to);

private:
    SyntaxOptions();

    std::unique_ptr<EditorTextStylesInDocuments> styles_;
};

} // namespace talvor
