#pragma once

#include "editors/search/FindOptions.h"
#include "editors/search/SymbolSearchOptions.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The rules of the Search dialog and the find commands that need no window: what a selection
// gives the search, which controls are enabled, what the "Look in:" list holds, what one tab hands
// the other, and whether a selection is the text that Replace replaces.
namespace talvor {

class SearchDialogRules {
public:
    // Selections of this many characters or more never become the search text.
    static constexpr std::size_t kSelectionLimit = 256;

    // The selection as the search text: only a non-empty one within a line, shorter than the limit.
    static std::optional<std::string> textFromSelection(std::string_view selected);
    // A selection within one line (or none) searches the project, one over several lines itself.
    static SearchScope scopeForSelection(int startLine, int endLine);

    // Find Next, Mark All, Replace, Replace All and Find All (and the symbol page's Find All).
    static bool actionsEnabled(std::string_view findText);
    static bool fileTypesEnabled(SearchScope scope);
    // A regular expression has no whole-word switch: it is cleared and its box disabled.
    static void applyRegularExpression(FindOptions& options);
    static bool wholeWordEnabled(const FindOptions& options);
    // "Match Whole Word" and "Match Prefix" exclude each other.
    static void setWholeWord(SymbolSearchOptions& options, bool on);
    static void setPrefix(SymbolSearchOptions& options, bool on);

    // The "Look in:" entries in order; "Current Method" only for a Java document.
    static std::vector<SearchScope> lookInScopes(bool javaDocument);
    // Leaving the text tab (0) hands its text to the symbol page, leaving tab 1 the other way.
    static void carryText(int leavingTab, FindOptions& find, SymbolSearchOptions& symbol);
    // Replace All over files that are not open cannot be undone: ask first.
    static bool replaceAllAsks(SearchScope scope);
    // Whether the selected text is one match of the search as a whole (so Replace replaces it):
    // equal text under the case switch, or for a regular expression a match covering all of it.
    static bool selectionMatches(std::string_view selected, const FindOptions& options);
};

} // namespace talvor
