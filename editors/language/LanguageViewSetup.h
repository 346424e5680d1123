#pragma once

#include "editors/language/LanguageView.h"
#include "project/settings/EditorTextStyle.h"

#include <string>
#include <utility>
#include <vector>

namespace talvor {

class EditorTextStylesInDocuments;

// What each language view sets on its control after the generic set-up, without a window: the
// lexer's fold properties, the placeholder text per fold kind and the styles from the settings' style sets,
// in the order they are applied (a later application of a style number wins).
class LanguageViewSetup {
public:
    struct StyleApplication {
        enum What {
            Look,              // fore, back, size (when above 0), face, bold, italic, underline
            Size,              // only the size (the call-tip style)
            BackgroundEolFill, // only the background, filled to the line's end
        };
        int style;
        EditorTextStyle look;
        What what = Look;
    };

    // Lexer properties as "name=value" items joined by ",".
    static std::string properties(LanguageView view);
    static std::vector<std::pair<int, std::string>> placeholders(LanguageView view);
    static std::vector<StyleApplication> styles(LanguageView view, const EditorTextStylesInDocuments& sets);

    // The common style families of the generic set's 14 categories.
    enum Family { CLike = 1, Markup = 2, XmlMarkup = 3, ServerScript = 4, Css = 6, ClientScript = 7 };
    // The generic set's default on style 32, the call tips' size, then each category on the style
    // number its family gives it.
    static void appendCommonStyles(std::vector<StyleApplication>& out,
                                   const EditorTextStylesInDocuments& sets, int family);
};

} // namespace talvor
