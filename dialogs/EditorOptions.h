#pragma once

#include "dialogs/OptionsPageValues.h"

#include <string>

// The Editor page's values: tab and indent widths (typed text, 0..30), tabs or spaces, the smart
// keys, the folds collapsed at opening and the two line highlight colours.
namespace talvor {

class EditorOptions : public OptionsPageValues {
public:
    static constexpr int kMaxWidth = 30;

    static EditorOptions fromSettings(const CGlobalSetting& settings);

    std::optional<OptionsRefusal> validate() const override;
    void appendTo(TiXmlElement& options) const override;
    // Indent and highlight fields are stored when they differ (the views re-read them then); a
    // changed tab width also asks for the sources to be parsed again. Fold flags are stored as
    // they are and change no view.
    unsigned applyTo(CGlobalSetting& settings) override;
    // Spaces and backspace unindent off, both widths 4 (the first-run values), the two colours back;
    // smart keys and fold flags stay.
    void restoreDefaults() override;

    int tabWidthValue() const;
    int indentWidthValue() const;

    std::string tabWidth = "4";
    std::string indentWidth = "4";
    bool useSpace = false;
    bool backspaceUnindent = false;
    bool smartHome = true;
    bool smartIndent = true;
    bool foldMethods = false;
    bool foldInnerClasses = false;
    bool foldImports = false;
    bool foldJavadocs = false;
    bool foldComments = false;
    ColorRef curlineHighlight = 0xAAF56E;
    ColorRef breakpointHighlight = 0x8080FF;
};

} // namespace talvor
