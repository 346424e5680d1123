/*
 * Turns the settings' style sets into what a language view needs for display: a list of style
 * applications, the folding properties and the placeholder texts by fold kind. The style list is
 * built in layers, for most views defaults over number ranges, then the generic looks spread by a
 * family row, then the type's own styles. Style numbers recur in the list, so it has to be applied
 * from front to back, with the later entry winning. The family rows and the generic set share one
 * category order, and a change to either must keep them in step.
 */
#include "editors/language/LanguageViewSetup.h"

#include "editing/FoldKind.h"
#include "project/settings/DocumentTypes.h"
#include "project/settings/EditorTextStylesInDocuments.h"

#include <array>

namespace talvor {

namespace {

constexpr int kDefaultStyle = 32;
constexpr int kCallTipStyle = 38;
constexpr int kCallTipSize = 10;

// Where the 14 common categories go per family (-1: not applied): default, number, operator,
// string, unclosed string, keyword, comment, line comment, documentation comment, documentation line
// comment, brace, brace error, tag, tag error.
using FamilyRow = std::array<int, 14>;
constexpr FamilyRow kCLike{0, 4, 10, 6, 12, 5, 1, 2, 3, 15, 34, 35, -1, -1};
constexpr FamilyRow kMarkup{0, 5, 8, 6, -1, -1, 9, -1, -1, -1, 34, 35, 134, 135};
constexpr FamilyRow kServerScript{56, 60, 65, 63, 66, 62, 57, 58, 59, -1, 34, 35, 134, 135};
constexpr FamilyRow kCss{0, -1, 5, 13, -1, -1, 9, -1, -1, -1, 34, 35, -1, -1};
constexpr FamilyRow kClientScript{41, 45, 50, 48, 51, 47, 42, 43, 44, -1, 34, 35, 134, 135};

// Families 0 and 5 share the C-like row. An unknown family gives null, which appendCommonStyles
// takes as "no categories".
const FamilyRow* rowOf(int family) {
    switch (family) {
    case 0:
    case LanguageViewSetup::CLike:
    case 5:
        return &kCLike;
    case LanguageViewSetup::Markup:
    case LanguageViewSetup::XmlMarkup:
        return &kMarkup;
    case LanguageViewSetup::ServerScript:
        return &kServerScript;
    case LanguageViewSetup::Css:
        return &kCss;
    case LanguageViewSetup::ClientScript:
        return &kClientScript;
    default:
        return nullptr;
    }
}

using Application = LanguageViewSetup::StyleApplication;

// An empty set counts as a missing one, so callers may read at(0) without checking the size.
const EditorTextStyles* setOf(const EditorTextStylesInDocuments& sets, int type) {
    const EditorTextStyles* set = sets.get(type);
    return set != nullptr && !set->empty() ? set : nullptr;
}

// The generic set's style at `position`; the base look when the set has none there.
EditorTextStyle shared(const EditorTextStylesInDocuments& sets, std::size_t position) {
    // The position is a category index into the generic set, not a style number: 5 is the keyword
    // look, wherever a family puts it.
    const EditorTextStyles* set = setOf(sets, kDocGeneric);
    return set != nullptr && position < set->size() ? set->at(position) : EditorTextStyle{};
}

// Both ends are included, so 0 to 16 adds 17 entries.
void range(std::vector<Application>& out, int first, int last, const EditorTextStyle& look) {
    for (int style = first; style <= last; ++style)
        out.push_back({style, look});
}

// Every style of the type's set that has a style number, on that number.
void ownStyles(std::vector<Application>& out, const EditorTextStylesInDocuments& sets, int type) {
    // Without a usable set nothing is added, and the generic looks already in the list stand.
    if (const EditorTextStyles* set = setOf(sets, type)) {
        for (std::size_t i = 0; i < set->size(); ++i) {
            if (set->at(i).styleNumber >= 0)
                out.push_back({set->at(i).styleNumber, set->at(i)});
        }
    }
}

// Puts the set's first style on a number chosen by the caller, whatever number that style itself
// carries.
void firstOfSet(std::vector<Application>& out, const EditorTextStylesInDocuments& sets, int type, int style) {
    if (const EditorTextStyles* set = setOf(sets, type))
        out.push_back({style, set->at(0)});
}

} // namespace

// Appends the generic looks on the numbers the family uses for them. The keyword category, index
// 5, lands on style 5 for CLike, 62 for ServerScript and 47 for ClientScript; Markup has -1 there
// and gets no entry for it.
void LanguageViewSetup::appendCommonStyles(std::vector<StyleApplication>& out,
                                           const EditorTextStylesInDocuments& sets, int family) {
    // The default and call tip entries come before the family lookup, so they are added for an
    // unknown family too. A view that appends two families gets them twice, with the same values.
    out.push_back({kDefaultStyle, shared(sets, 0)});
    EditorTextStyle callTip;
    callTip.size = kCallTipSize;
    // Marked Size because the size is the only field set here; the rest of the look is just the
    // struct's initial state.
    out.push_back({kCallTipStyle, callTip, StyleApplication::Size});
    const FamilyRow* row = rowOf(family);
    if (row == nullptr)
        return;
    for (std::size_t category = 0; category < row->size(); ++category) {
        if ((*row)[category] >= 0)
            out.push_back({(*row)[category], shared(sets, category)});
    }
}

// The order of the calls decides the result. In the Css view style 5 first gets the defaults from
// the range, then the generic operator look, and last the CSS set's own look if that set has a
// style numbered 5. Moving a range below the other calls would wipe out the looks they placed.
std::vector<LanguageViewSetup::StyleApplication>
LanguageViewSetup::styles(LanguageView view, const EditorTextStylesInDocuments& sets) {
    std::vector<Application> out;
    const EditorTextStyle defaults = shared(sets, 0);
    switch (view) {
    case LanguageView::Css:
        range(out, 0, 16, defaults);
        appendCommonStyles(out, sets, Css);
        ownStyles(out, sets, kDocCss);
        break;
    case LanguageView::JavaScript:
        range(out, 0, 19, defaults);
        appendCommonStyles(out, sets, CLike);
        ownStyles(out, sets, kDocJs);
        break;
    case LanguageView::Html:
        range(out, 0, 31, defaults);
        range(out, 55, 67, defaults);
        range(out, 40, 52, defaults);
        range(out, 118, 127, defaults);
        appendCommonStyles(out, sets, Markup);
        ownStyles(out, sets, kDocHtml);
        // Position 6 of the generic set is the comment category.
        out.push_back({20, shared(sets, 6)});
        // Must follow the defaults for 40 to 52, which cover the numbers 41 to 51 this family
        // fills.
        appendCommonStyles(out, sets, ClientScript);
        ownStyles(out, sets, kDocJs);
        // Comes last so that no earlier entry for style 11, from the range or from a set's own
        // styles, wins over it.
        firstOfSet(out, sets, kDocHtml, 11);
        break;
    case LanguageView::Xml:
        range(out, 0, 31, defaults);
        range(out, 55, 67, defaults);
        range(out, 118, 127, defaults);
        appendCommonStyles(out, sets, XmlMarkup);
        ownStyles(out, sets, kDocXml);
        firstOfSet(out, sets, kDocXml, 11);
        break;
    case LanguageView::Jsp: {
        range(out, 0, 31, defaults);
        // Here the type's own styles come before the common ones, so on a number both use, the
        // generic look is the later entry.
        ownStyles(out, sets, kDocJsp);
        out.push_back({11, shared(sets, 2)});
        const int serverBlocks[] = {15, 16};
        for (const int style : serverBlocks)
            out.push_back({style, defaults});
        range(out, 40, 67, defaults);
        appendCommonStyles(out, sets, Markup);
        appendCommonStyles(out, sets, ServerScript);
        // These marked entries follow the Markup and ServerScript looks; as unmarked entries they
        // would replace the server script's looks on 56 to 66 with the defaults.
        for (const int style : serverBlocks)
            out.push_back({style, defaults, StyleApplication::BackgroundEolFill});
        for (int style = 40; style <= 67; ++style)
            out.push_back({style, defaults, StyleApplication::BackgroundEolFill});
        out.push_back({20, shared(sets, 6)});
        // The page's own JavaScript (<script> blocks) in the colours an HTML page gives it, not in
        // plain text; its keywords are those the page's Java shares with it (if, for, new ...).
        appendCommonStyles(out, sets, ClientScript);
        ownStyles(out, sets, kDocJs);
        break;
    }
    case LanguageView::Java:
        // No range of defaults comes first in this view, so a number named by neither the common
        // styles nor the Java set gets no entry.
        appendCommonStyles(out, sets, CLike);
        ownStyles(out, sets, kDocJava);
        break;
    }
    return out;
}

std::string LanguageViewSetup::properties(LanguageView view) {
    switch (view) {
    case LanguageView::Css:
        return "fold=1,fold.compact=0,fold.comment=1";
    case LanguageView::JavaScript:
        return "fold=1,fold.compact=0,fold.comment=1,fold.at.else=0,fold.preprocessor=0";
    case LanguageView::Html:
    case LanguageView::Xml:
    case LanguageView::Jsp:
        return "fold=1,fold.compact=0,fold.comment=1,fold.html=1,fold.html.preprocessor=1";
    case LanguageView::Java:
        // The two adjacent literals join to "fold.method=1", so nothing may be added at the break
        // between them.
        return "fold=1,fold.compact=0,fold.comment=1,fold.import=1,fold.at.else=0,fold.innerclass=1,fold."
               "method=1";
    }
    return {};
}

std::vector<std::pair<int, std::string>> LanguageViewSetup::placeholders(LanguageView view) {
    using namespace FoldKind;
    switch (view) {
    case LanguageView::Css:
        return {{kBlock, "{ ... }"}, {kComment, "/*Comment*/"}};
    case LanguageView::JavaScript:
        return {{kBlock, "{ ... }"},   {kComment, "/*Comment*/"}, {kDocComment, "{ ... }"},
                {kImports, "{ ... }"}, {kInnerClass, "{ ... }"},  {kMethod, "{ ... }"}};
    case LanguageView::Html:
        return {{kBlock, "..."},
                {kImports, "<% ... %>"},
                {kComment, "<!-- ... -->"},
                {kInnerClass, "{...}"},
                {kMethod, "/*Comment*/"},
                {kCData, " CDATA "},
                {kServerDocComment, "/**JavaDoc*/"}};
    case LanguageView::Xml:
        return {{kBlock, "..."}, {kImports, "<% ... %>"}, {kComment, "<!-- ... -->"}, {kCData, " CDATA "}};
    case LanguageView::Jsp:
        return {{kBlock, "..."},      {kComment, "<!--...-->"},
                {kDocComment, "..."}, {kImports, "<% ... %>"},
                {kInnerClass, "..."}, {kMethod, "/*Comment*/"},
                {kCData, " CDATA "},  {kServerDocComment, "/**JavaDoc*/"}};
    case LanguageView::Java:
        return {{kBlock, "{ ... }"},      {kComment, "/*Comment*/"}, {kDocComment, "/**JavaDoc*/"},
                {kImports, "import ..."}, {kInnerClass, "{ ... }"},  {kMethod, "{ ... }"}};
    }
    return {};
}

} // namespace talvor
