/*
 * Answers the Search dialog's questions from the arguments alone: what a selection means for the
 * search, which switches go together and when Replace may act. The functions hold no state; those
 * that change something do it in the options passed to them. Replace relies on selectionMatches,
 * which compiles the search text with TextMatcher and runs it over the selection.
 */
#include "dialogs/SearchDialogRules.h"

#include "editors/search/TextMatcher.h"

namespace talvor {

namespace {

// Counts UTF-8 characters by skipping continuation bytes, those of the form 10xxxxxx: "é" is the
// two bytes C3 A9 and counts once.
std::size_t characterCount(std::string_view text) {
    std::size_t count = 0;
    for (const char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
            ++count;
    return count;
}

} // namespace

// A selection of 255 characters is still taken, one of 256 is not.
std::optional<std::string> SearchDialogRules::textFromSelection(std::string_view selected) {
    // A selection over several lines is the range to search in (its scope is the selection), not
    // the text to find: as both, Replace All would put the replacement over the whole range.
    if (selected.empty() || characterCount(selected) >= kSelectionLimit ||
        selected.find_first_of("\r\n") != std::string_view::npos)
        return std::nullopt;
    return std::string(selected);
}

SearchScope SearchDialogRules::scopeForSelection(int startLine, int endLine) {
    return startLine == endLine ? SearchScope::Project : SearchScope::Selection;
}

bool SearchDialogRules::actionsEnabled(std::string_view findText) {
    return !findText.empty();
}

bool SearchDialogRules::fileTypesEnabled(SearchScope scope) {
    return scope != SearchScope::Method;
}

void SearchDialogRules::applyRegularExpression(FindOptions& options) {
    if (options.regularExpression)
        options.wholeWord = false;
}

bool SearchDialogRules::wholeWordEnabled(const FindOptions& options) {
    return !options.regularExpression;
}

// Switching one off leaves the other alone, so both may be off but these setters never leave both
// on.
void SearchDialogRules::setWholeWord(SymbolSearchOptions& options, bool on) {
    options.wholeWord = on;
    if (on)
        options.matchPrefix = false;
}

void SearchDialogRules::setPrefix(SymbolSearchOptions& options, bool on) {
    options.matchPrefix = on;
    if (on)
        options.wholeWord = false;
}

std::vector<SearchScope> SearchDialogRules::lookInScopes(bool javaDocument) {
    std::vector<SearchScope> scopes{SearchScope::Workspace};
    if (javaDocument)
        scopes.push_back(SearchScope::Method);
    scopes.insert(scopes.end(), {SearchScope::Project, SearchScope::OpenDocuments, SearchScope::Document,
                                 SearchScope::Selection});
    return scopes;
}

// Leaving a tab other than 0 or 1 changes neither text.
void SearchDialogRules::carryText(int leavingTab, FindOptions& find, SymbolSearchOptions& symbol) {
    if (leavingTab == 0)
        symbol.pattern = find.findText;
    else if (leavingTab == 1)
        find.findText = symbol.pattern;
}

bool SearchDialogRules::replaceAllAsks(SearchScope scope) {
    return scope == SearchScope::Workspace || scope == SearchScope::Project;
}

bool SearchDialogRules::selectionMatches(std::string_view selected, const FindOptions& options) {
    if (selected.empty())
        return false;
    // A search text that does not compile gives no matcher, and then nothing counts as matching.
    const std::unique_ptr<TextMatcher> matcher = TextMatcher::compile(options.findText, options.matchFlags());
    if (!matcher)
        return false;
    // The matcher sees the selection without its surroundings. Searching "foo" in a selected
    // "foobar" finds 0 to 3, which falls short of the end at 6, so the answer is false.
    const std::optional<MatchSpan> match = matcher->find(selected, 0, selected.size());
    return match && match->start == 0 && match->end == selected.size();
}

} // namespace talvor
