/*
 * Pins down how an editor selection becomes a search text and a scope, when a selection counts as
 * a match, and how the switches, scope lists and tabs affect one another. The rules take plain
 * values and option structs and hand back a result or change the struct. The first two tests run
 * tables of independent rows. The last is one sequence whose find and symbol options keep their
 * state from step to step, so its order matters.
 */
#include "dialogs/SearchDialogRules.h"

#include <gtest/gtest.h>

namespace talvor {
namespace {

TEST(SearchDialogRulesTest, ASelectionGivesTheTextAndTheScope) {
    struct Case {
        std::string selected;
        int startLine, endLine;
        std::optional<std::string> text;
        SearchScope scope;
    };
    const std::string long300(300, 'x');
    // The longest text still taken over: 255 characters pass, while the row that appends one more
    // "y" has 256 and gets no text.
    const std::string just255(255, 'y');
    // 255 characters of two bytes each: still shorter than the limit.
    std::string wide255;
    // Builds 510 bytes that count as 255 characters, so a limit measured in bytes would fail this
    // row.
    for (int i = 0; i < 255; ++i)
        wide255 += "\xC3\xA4";
    const Case cases[] = {
        {"count", 3, 3, "count", SearchScope::Project},
        {"", 7, 7, std::nullopt, SearchScope::Project},
        {"int a;\nint b;", 3, 4, std::nullopt, SearchScope::Selection},
        {"int a;\r\nint b;", 3, 4, std::nullopt, SearchScope::Selection},
        {"a;\n", 3, 4, std::nullopt, SearchScope::Selection},
        {long300, 0, 0, std::nullopt, SearchScope::Project},
        {just255, 0, 0, just255, SearchScope::Project},
        {just255 + "y", 0, 0, std::nullopt, SearchScope::Project},
        {wide255, 0, 0, wide255, SearchScope::Project},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selected.substr(0, 20));
        EXPECT_EQ(SearchDialogRules::textFromSelection(c.selected), c.text);
        EXPECT_EQ(SearchDialogRules::scopeForSelection(c.startLine, c.endLine), c.scope);
    }
}

TEST(SearchDialogRulesTest, ReplaceReplacesOnlyASelectionThatIsOneWholeMatch) {
    struct Case {
        std::string selected, findText;
        bool matchCase, regex;
        bool matches;
    };
    // Containing the text is not enough: "counter" holds "count" but leaves "er" over. The
    // selected "item[0-9]+" fails against itself because the expression wants a digit after "item"
    // and meets "[".
    const Case cases[] = {
        {"Count", "count", false, false, true},
        {"Count", "count", true, false, false},
        {"count", "count", true, false, true},
        {"counter", "count", false, false, false},
        {"", "count", false, false, false},
        {"count", "", false, false, false},
        // A regular expression: the match must cover the whole selection.
        {"item42", "item[0-9]+", true, true, true},
        {"item42x", "item[0-9]+", true, true, false},
        {"item[0-9]+", "item[0-9]+", true, true, false},
        // Case folding beyond ASCII.
        {"\xC3\x84RGER", "\xC3\xA4rger", false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selected + " / " + c.findText);
        FindOptions options;
        options.findText = c.findText;
        options.matchCase = c.matchCase;
        options.regularExpression = c.regex;
        EXPECT_EQ(SearchDialogRules::selectionMatches(c.selected, options), c.matches);
    }
}

TEST(SearchDialogRulesTest, SwitchesListsAndTextCarriedBetweenTabs) {
    // A single blank enables the actions, so the text must not be trimmed before the check.
    EXPECT_FALSE(SearchDialogRules::actionsEnabled(""));
    EXPECT_TRUE(SearchDialogRules::actionsEnabled(" "));

    // With both switches on, the regular expression wins: whole word is cleared and can't be
    // chosen.
    FindOptions find;
    find.wholeWord = true;
    find.regularExpression = true;
    SearchDialogRules::applyRegularExpression(find);
    EXPECT_FALSE(find.wholeWord);
    EXPECT_FALSE(SearchDialogRules::wholeWordEnabled(find));

    // Prefix and whole word exclude each other, and the one set last wins.
    SymbolSearchOptions symbol;
    SearchDialogRules::setWholeWord(symbol, true);
    SearchDialogRules::setPrefix(symbol, true);
    EXPECT_TRUE(symbol.matchPrefix);
    EXPECT_FALSE(symbol.wholeWord);
    SearchDialogRules::setWholeWord(symbol, true);
    EXPECT_FALSE(symbol.matchPrefix);

    using S = SearchScope;
    // Vectors compare element by element, so the order is checked too; true adds Method between
    // Workspace and Project.
    EXPECT_EQ(
        SearchDialogRules::lookInScopes(true),
        (std::vector<S>{S::Workspace, S::Method, S::Project, S::OpenDocuments, S::Document, S::Selection}));
    EXPECT_EQ(SearchDialogRules::lookInScopes(false),
              (std::vector<S>{S::Workspace, S::Project, S::OpenDocuments, S::Document, S::Selection}));
    EXPECT_FALSE(SearchDialogRules::fileTypesEnabled(S::Method));
    EXPECT_TRUE(SearchDialogRules::fileTypesEnabled(S::Selection));
    for (const S scope : {S::Workspace, S::Project})
        EXPECT_TRUE(SearchDialogRules::replaceAllAsks(scope));
    for (const S scope : {S::Method, S::OpenDocuments, S::Document, S::Selection})
        EXPECT_FALSE(SearchDialogRules::replaceAllAsks(scope));

    // With 0 the find text goes into the symbol pattern, with 1 the pattern goes back. Changing
    // the pattern in between proves that the second call copies, since both held "getName" before.
    find.findText = "getName";
    SearchDialogRules::carryText(0, find, symbol);
    EXPECT_EQ(symbol.pattern, "getName");
    symbol.pattern = "Person";
    SearchDialogRules::carryText(1, find, symbol);
    EXPECT_EQ(find.findText, "Person");
}

} // namespace
} // namespace talvor
