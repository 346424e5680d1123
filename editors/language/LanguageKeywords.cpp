/*
 * Builds the numbered word lists for a view's lexer by looking up the sets of the document types
 * involved and joining their texts with the generic one. The two lookup helpers turn a missing set
 * into an empty text, which join drops, so a view still gets its list entries when the settings
 * lack a type. Nothing is kept between calls, so changed settings need a new call.
 */
#include "editors/language/LanguageKeywords.h"

#include "project/settings/DocumentTypes.h"
#include "project/settings/EditorTextStylesInDocuments.h"

namespace talvor {

namespace {

std::string_view keywords(const EditorTextStylesInDocuments& styles, int type) {
    const EditorTextStyles* set = styles.get(type);
    return set != nullptr ? std::string_view(set->getKeywords()) : std::string_view();
}

std::string_view commentKeywords(const EditorTextStylesInDocuments& styles, int type) {
    const EditorTextStyles* set = styles.get(type);
    return set != nullptr ? std::string_view(set->getCommentKeywords()) : std::string_view();
}

} // namespace

// Only the ends are trimmed; blanks inside a text stay. For example " if for ", "" and "new\n"
// give "if for new".
std::string LanguageKeywords::join(std::initializer_list<std::string_view> texts) {
    std::string joined;
    for (std::string_view text : texts) {
        const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
        while (!text.empty() && blank(text.front()))
            text.remove_prefix(1);
        while (!text.empty() && blank(text.back()))
            text.remove_suffix(1);
        if (text.empty())
            continue;
        // The blank is added before a text and only when something precedes it, so skipped texts
        // leave no doubled or trailing blank.
        if (!joined.empty())
            joined += ' ';
        joined += text;
    }
    return joined;
}

// Go by List::index, not by the position in the vector, because the numbers have gaps: for Html
// the third entry is list 6. Entries without words are returned as well.
std::vector<LanguageKeywords::List> LanguageKeywords::forView(LanguageView view,
                                                              const EditorTextStylesInDocuments& styles) {
    const std::string_view shared = keywords(styles, kDocGeneric);
    const std::string_view sharedComment = commentKeywords(styles, kDocGeneric);
    switch (view) {
    case LanguageView::Css:
        return {{0, join({shared, keywords(styles, kDocCss)})},
                {2, join({sharedComment, commentKeywords(styles, kDocCss)})}};
    case LanguageView::JavaScript:
        return {{0, join({shared, keywords(styles, kDocJs)})},
                {1, std::string(kJavaScriptKeywords)},
                {2, join({sharedComment, commentKeywords(styles, kDocJs)})},
                {3, ""}};
    case LanguageView::Html:
        return {{0, join({shared, keywords(styles, kDocHtml)})},
                {1, join({shared, keywords(styles, kDocJs)})},
                {6, ""}};
    case LanguageView::Xml:
        return {{0, join({shared, keywords(styles, kDocXml)})}, {6, ""}};
    // The comment keywords go into list 1 here, as this view returns no list 2.
    case LanguageView::Jsp:
        return {
            {0, join({keywords(styles, kDocHtml), shared})},
            {1, join({kMethodWords, keywords(styles, kDocJava), keywords(styles, kDocJsp), shared,
                      commentKeywords(styles, kDocJava), commentKeywords(styles, kDocJsp), sharedComment})}};
    case LanguageView::Java:
        return {{0, join({keywords(styles, kDocJava), shared})},
                {1, std::string(kMethodWords)},
                {2, join({commentKeywords(styles, kDocJava), sharedComment})},
                {3, ""}};
    }
    return {};
}

std::string LanguageKeywords::clientScript(LanguageView view, const EditorTextStylesInDocuments& styles) {
    if (view != LanguageView::Jsp && view != LanguageView::Html)
        return {};
    // For Html this gives the same words as list 1 of forView.
    return join({keywords(styles, kDocGeneric), keywords(styles, kDocJs)});
}

} // namespace talvor
