/*
 * Checks how keyword lists are put together for each language view from the texts set per document
 * type. Each type gets its own recognisable words, so the expected strings show which texts went
 * into a list and in what order.
 */
#include "editors/language/LanguageKeywords.h"

#include "project/settings/DocumentTypes.h"
#include "project/settings/EditorTextStylesInDocuments.h"

#include <gtest/gtest.h>

namespace talvor {

namespace {

// The order depends on the view: CSS, JavaScript, HTML and XML put the shared words first, Java
// puts its own first.
TEST(LanguageKeywords, EachViewJoinsSharedAndOwnTextsWithOneBlank) {
    EditorTextStylesInDocuments styles;
    const struct {
        int type;
        const char* words;
        const char* comments;
    } texts[] = {
        {kDocGeneric, "shared1 sharedLast", "sc"}, // no blank at the end: must not run into the next
        {kDocJava, "jfirst jlast ", "jc"},
        {kDocHtml, "hfirst", ""},
        {kDocXml, "xfirst", ""},
        {kDocJsp, "pfirst", "pc"},
        {kDocJs, "sfirst", "scc"},
        {kDocCss, "cfirst", "cc"},
    };
    // The texts must be in the styles before forView is called. "jfirst jlast " ends in a blank
    // and still yields a single one before "shared1".
    for (const auto& t : texts) {
        styles.get(t.type)->setKeywords(t.words);
        styles.get(t.type)->setCommentKeywords(t.comments);
    }
    using L = LanguageKeywords::List;
    const std::string method(LanguageKeywords::kMethodWords);
    struct Case {
        LanguageView view;
        std::vector<L> lists;
    } cases[] = {
        {LanguageView::Css, {{0, "shared1 sharedLast cfirst"}, {2, "sc cc"}}},
        {LanguageView::JavaScript,
         {{0, "shared1 sharedLast sfirst"}, {1, std::string(kJavaScriptKeywords)}, {2, "sc scc"}, {3, ""}}},
        {LanguageView::Html, {{0, "shared1 sharedLast hfirst"}, {1, "shared1 sharedLast sfirst"}, {6, ""}}},
        {LanguageView::Xml, {{0, "shared1 sharedLast xfirst"}, {6, ""}}},
        {LanguageView::Jsp,
         {{0, "hfirst shared1 sharedLast"},
          {1, method + " jfirst jlast pfirst shared1 sharedLast jc pc sc"}}},
        {LanguageView::Java, {{0, "jfirst jlast shared1 sharedLast"}, {1, method}, {2, "jc sc"}, {3, ""}}},
    };
    // List numbers are compared along with the words, so an empty list such as number 3 for Java
    // must be present too.
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.view));
        EXPECT_EQ(LanguageKeywords::forView(c.view, styles), c.lists);
    }
}

} // namespace

} // namespace talvor
