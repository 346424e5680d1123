/*
 * Runs searches, replacements and occurrence marks over one SearchView, and turns line and column
 * numbers into caret positions. Each search or replacement compiles a matcher anew from the find
 * text, asks it for spans in the view's UTF-8 text, and hands the result back as a selection,
 * marks or an edit. Positions are byte offsets, not character counts. The loops over matches go on
 * from TextMatcher::resumeAfter, which moves past empty matches too. No match is remembered
 * between calls, so Search Next depends on the selection the last call left in the view.
 */
#include "editors/search/ViewSearch.h"

#include "core/ResourceStrings.h"
#include "editors/search/ReplacementEdit.h"
#include "project/model/UserPrompter.h"
#include "resources/StringTable.h"

#include <algorithm>
#include <cctype>

namespace talvor {

ViewSearch::ViewSearch(UserPrompter* prompter, Status status)
    : prompter_(prompter), status_(std::move(status)) {}

std::optional<MatchSpan> ViewSearch::findFrom(SearchView& view, const TextMatcher& matcher, int from,
                                              int to) {
    const std::string_view text = view.text().characters();
    // Negative positions become 0 before the cast, which would otherwise turn them into huge
    // offsets that the matcher clamps to the end of the text. From > to is passed on as it is and
    // asks for a backward search.
    std::optional<MatchSpan> match = matcher.find(text, static_cast<std::size_t>(std::max(from, 0)),
                                                  static_cast<std::size_t>(std::max(to, 0)));
    // An empty match where the empty selection stands was found last time: move on.
    if (match && match->length() == 0 && from <= to && view.anchor() == view.caret() &&
        static_cast<int>(match->start) == view.caret()) {
        const std::size_t next = TextMatcher::nextCharacter(text, match->start);
        // Past the range there is nothing left to find. Without this test the matcher would see
        // from > to, search backward and give a match behind the caret.
        if (next > static_cast<std::size_t>(to))
            return std::nullopt;
        match = matcher.find(text, next, static_cast<std::size_t>(to));
    }
    return match;
}

void ViewSearch::select(SearchView& view, const MatchSpan& match) {
    view.setSelection(static_cast<int>(match.start), static_cast<int>(match.end));
}

ViewSearch::NextResult ViewSearch::findNext(SearchView& view, bool matchCase, const std::string& text,
                                            int start, bool forward) {
    if (text.empty())
        return NextResult::OpenSearchDialog;
    // The find box's text is plain text here: whole words and regular expressions are off.
    const std::unique_ptr<TextMatcher> matcher = TextMatcher::compile(text, {matchCase, false, false});
    if (!matcher)
        return NextResult::NotFound;
    const int length = view.text().length();
    int from = 0;
    int to = length;
    if (start != -1) {
        // A given start searches from there to the end of the text; the direction counts only when
        // the search begins at the selection.
        from = start;
    } else if (forward) {
        // Starting outside the selection keeps the match selected last from being found again.
        // With 4 to 7 selected, a forward search covers [7, length) and a backward one [0, 4).
        from = view.selectionEnd();
    } else {
        from = view.selectionStart();
        to = 0;
    }
    if (std::optional<MatchSpan> match = findFrom(view, *matcher, from, to)) {
        select(view, *match);
        if (status_)
            status_(loadResourceString(resources::IDS_INCREMENTAL_SEARCH_FOUND));
        return NextResult::Found;
    }
    // A miss from a given start shows only in the status bar and leaves the selection alone; a
    // miss from the selection opens the prompt instead.
    if (start != -1) {
        if (status_)
            status_(loadResourceString(resources::IDS_SEARCH_STRING_NOT_FOUND));
        return NextResult::NotFound;
    }
    // The selection is shown again where it was.
    view.setSelection(view.anchor(), view.caret());
    if (prompter_ != nullptr)
        prompter_->inform(loadResourceString(resources::IDS_NO_MORE_MATCH_FOUND), PromptIcon::Information);
    return NextResult::NotFound;
}

bool ViewSearch::replaceNext(SearchView& view, const FindOptions& options) {
    if (options.findText.empty() || view.readOnly())
        return false;
    const std::unique_ptr<TextMatcher> matcher = TextMatcher::compile(options.findText, options.matchFlags());
    if (!matcher)
        return false;
    TextModel& text = view.text();
    // A negative bound leaves that side of the range open. The search begins at the range and not
    // at the selection, so a caller that repeats this must move the range on, or a replacement
    // that holds the find text is matched again.
    const int start = options.rangeStart < 0 ? 0 : options.rangeStart;
    const int end = options.rangeEnd < 0 ? text.length() : options.rangeEnd;
    const std::optional<MatchSpan> match = matcher->find(text.characters(), start, end);
    if (!match)
        return false;
    const int at = static_cast<int>(match->start);
    // The group makes the deletion and the insertion one step, so that a single undo brings the
    // match back.
    text.beginUndoGroup();
    text.deleteRange(at, static_cast<int>(match->length()));
    text.insertText(at, options.replaceText);
    text.endUndoGroup();
    view.setSelection(at, at + static_cast<int>(options.replaceText.size()));
    return true;
}

std::optional<int> ViewSearch::replaceAllInView(SearchView& view, const FindOptions& options) {
    if (view.readOnly())
        return std::nullopt;
    if (options.findText.empty())
        return 0;
    const std::unique_ptr<TextMatcher> matcher = TextMatcher::compile(options.findText, options.matchFlags());
    if (!matcher)
        return 0;
    TextModel& text = view.text();
    std::size_t start = 0;
    std::size_t end = static_cast<std::size_t>(text.length());
    // The range counts only when both bounds are set, and they may come in either order: 40 and 10
    // in a text of 30 bytes give 10 to 30. A start past the end skips the loop, and the count is
    // 0.
    if (options.ranged() && options.rangeStart >= 0 && options.rangeEnd >= 0) {
        start = static_cast<std::size_t>(std::min(options.rangeStart, options.rangeEnd));
        end = std::min(static_cast<std::size_t>(std::max(options.rangeStart, options.rangeEnd)), end);
    }
    // One pass over the text as it is, then one edit: an edit per match would make the text move
    // its contents for every match, and a large file of many matches would take hours.
    const std::string_view characters = text.characters();
    LongRunProgress progress(view.progressDisplay(), clock_);
    ReplacementEdit edit(options.replaceText);
    std::size_t from = start;
    // The end itself is tried as well, since an empty match can stand there.
    while (from <= end) {
        const std::optional<MatchSpan> match = matcher->find(characters, from, end);
        if (!match)
            break;
        edit.addMatch(characters, *match);
        from = TextMatcher::resumeAfter(characters, *match);
        progress.step(static_cast<std::int64_t>(from), static_cast<std::int64_t>(end));
    }
    if (edit.empty())
        return 0;
    // The marked lines and collapsed spans are asked for before the text changes, so they are
    // positions in the old text, limited to the part the edit covers.
    edit.apply(text, view.markedLineStarts(edit.start(), edit.end()),
               view.collapsedSpans(edit.start(), edit.end()),
               [&view](int from, int to) { view.showForRewrite(from, to); });
    // Follows each apply, even one that changes nothing, to close what showForRewrite may have
    // begun in the view.
    view.rewriteEnded();
    // Matches that hold their replacement already leave the text, and the selection, as they were.
    if (edit.changes())
        select(view, edit.lastReplacement());
    return edit.count();
}

std::vector<MatchSpan> ViewSearch::markAllOccurrences(SearchView& view, const FindOptions& options) {
    // The old marks go before the search text is compiled, so an empty or faulty one leaves the
    // view without marks.
    view.clearSearchMarks();
    std::vector<MatchSpan> marks;
    const std::unique_ptr<TextMatcher> matcher = TextMatcher::compile(options.findText, options.matchFlags());
    if (!matcher)
        return marks;
    const std::string_view text = view.text().characters();
    const std::size_t end =
        options.rangeEnd < 0 ? text.size() : std::min<std::size_t>(options.rangeEnd, text.size());
    std::size_t from = options.rangeStart < 0 ? 0 : static_cast<std::size_t>(options.rangeStart);
    LongRunProgress progress(view.progressDisplay(), clock_);
    while (from <= end) {
        const std::optional<MatchSpan> match = matcher->find(text, from, end);
        if (!match)
            break;
        marks.push_back(*match);
        view.addSearchMark(static_cast<int>(match->start), static_cast<int>(match->end));
        from = TextMatcher::resumeAfter(text, *match);
        progress.step(static_cast<std::int64_t>(from), static_cast<std::int64_t>(end));
    }
    return marks;
}

// Adds up columns character by character until the next one would pass the wanted column. With a
// tab width of 4 and the line "a<tab>b", column 3 lies inside the tab and gives the tab's
// position, 1; column 4 gives the "b" at 2.
int ViewSearch::findColumn(const TextModel& text, int line, int column) {
    line = std::clamp(line, 0, text.lineCount() - 1);
    int position = text.lineStart(line);
    const int lineEnd = text.lineEnd(line);
    // A width of 0 would divide by zero below.
    const int tab = text.tabWidth() > 0 ? text.tabWidth() : 8;
    int current = 0;
    while (position < lineEnd) {
        const char c = text.charAt(position);
        const int next = c == '\t' ? (current / tab + 1) * tab : current + 1;
        if (next > column)
            break;
        current = next;
        // Steps over a whole UTF-8 character, which counts as one column, so the result never
        // falls between its bytes.
        position = static_cast<int>(
            TextMatcher::nextCharacter(text.characters(), static_cast<std::size_t>(position)));
    }
    return std::min(position, lineEnd);
}

void ViewSearch::gotoLine(SearchView& view, int line) {
    if (line < 0)
        return;
    const TextModel& text = view.text();
    const int position = text.lineStart(std::min(line, text.lineCount() - 1));
    view.setSelection(position, position);
}

void ViewSearch::gotoLineColumn(SearchView& view, int line, int column) {
    if (line < 0 || column < 0)
        return;
    const int position = findColumn(view.text(), line, column);
    view.setSelection(position, position);
}

} // namespace talvor
