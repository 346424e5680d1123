#pragma once

#include "editors/search/FindOptions.h"
#include "editors/search/SearchView.h"
#include "editors/search/TextMatcher.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

// Finding, replacing and marking inside one editor view, and moving its caret to a line or column:
// what the editor frame's Search Next and the search engine ask of a view. Matches come from the
// TextMatcher; an empty match is never found again where the caret stands, so repeated searches
// move on. UI thread only.
namespace talvor {

class UserPrompter;

class ViewSearch {
public:
    enum class NextResult { Found, NotFound, OpenSearchDialog };
    // Shows a status-bar text.
    using Status = std::function<void(const std::string& text)>;

    // The prompter (may be null) shows "No more match found"; the status callable (may be empty)
    // the status texts.
    ViewSearch(UserPrompter* prompter, Status status);
    // The clock long runs pace their progress window by (platform::monotonicMilliseconds by default).
    void setClock(LongRunProgress::Clock clock) { clock_ = std::move(clock); }

    // Search Next (F3) with the find box's text, from `start` (-1: from the selection, in the
    // direction). An empty text asks for the search dialog.
    NextResult findNext(SearchView& view, bool matchCase, const std::string& text, int start, bool forward);
    // Replaces the first match inside the range (the whole text without one). False for none, an
    // empty find text or a read-only view.
    bool replaceNext(SearchView& view, const FindOptions& options);
    // Replaces every match inside the range (the method and selection scopes) or the whole text, as
    // one undo action; the replacement is the text as written. Nothing for a read-only view, which
    // is passed over; else the count.
    std::optional<int> replaceAllInView(SearchView& view, const FindOptions& options);
    // Marks every match inside the range (the whole text without one) and gives them.
    std::vector<MatchSpan> markAllOccurrences(SearchView& view, const FindOptions& options);

    // The caret to the start of the line; a negative line moves nothing.
    static void gotoLine(SearchView& view, int line);
    // The caret to the column of the line (tabs expanded); nothing when either is negative.
    static void gotoLineColumn(SearchView& view, int line, int column);
    // The position of a column in a line, tabs expanded; the line's end when the line is shorter.
    static int findColumn(const TextModel& text, int line, int column);

private:
    // The match of [from, to) (backward when from > to) that is not the empty selection itself.
    static std::optional<MatchSpan> findFrom(SearchView& view, const TextMatcher& matcher, int from, int to);
    static void select(SearchView& view, const MatchSpan& match);

    UserPrompter* prompter_;
    Status status_;
    LongRunProgress::Clock clock_;
};

} // namespace talvor
