#include "editors/search/ViewSearch.h"
#include "editors/search/MemorySearchView.h"
#include "project/ScriptedPrompter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace talvor {

namespace {

FindOptions options(const std::string& find, const std::string& replace = "", bool regex = false) {
    FindOptions o;
    o.findText = find;
    o.replaceText = replace;
    o.regularExpression = regex;
    o.scope = SearchScope::Document;
    return o;
}

std::string text(MemorySearchView& view) {
    return std::string(view.text().characters());
}

} // namespace

TEST(ViewSearchTest, ReplaceAllCountsEveryMatchAsOneUndoAction) {
    struct Case {
        const char* before;
        FindOptions options;
        int count;
        const char* after;
    };
    FindOptions selection = options("a", "b");
    selection.scope = SearchScope::Selection;
    selection.rangeStart = 7; // "a | a" of "a a | a a | a a"
    selection.rangeEnd = 2;
    const std::vector<Case> cases = {
        {"xxx", options("x", "xx"), 3, "xxxxxx"},
        // The replacement is the text as written: no group substitution.
        {"ab12 cd3", options("\\([a-z]+\\)\\d+", "<\\1>", true), 2, "<\\1> <\\1>"},
        // Only inside the selection's range, whichever end came first.
        {"a a | a a | a a", selection, 2, "a b | b a | a a"},
        // Empty matches: one replacement per place, and the loop ends.
        {"ab\ncd", options("^", "> ", true), 2, "> ab\n> cd"},
        {"ab", options("x*", "-", true), 3, "-a-b-"},
        // An empty replacement deletes.
        {"a,b,,c", options(",", ""), 3, "abc"},
        {"none", options("x", "y"), 0, "none"},
    };
    for (const Case& c : cases) {
        MemorySearchView view("/p/a.txt", c.before);
        ViewSearch search(nullptr, {});
        EXPECT_EQ(search.replaceAllInView(view, c.options), c.count) << c.before;
        EXPECT_EQ(text(view), c.after) << c.before;
        if (c.count > 0) {
            view.text().undo();
            EXPECT_EQ(text(view), c.before) << "one undo restores " << c.before;
            EXPECT_FALSE(view.text().canUndo());
        }
    }
    // A read-only view is passed over, not counted.
    MemorySearchView locked("/p/b.txt", "xxx", true);
    EXPECT_EQ(ViewSearch(nullptr, {}).replaceAllInView(locked, options("x", "y")), std::nullopt);
    EXPECT_EQ(text(locked), "xxx");
}

// Replace All makes one edit whatever the number of matches, so that the text moves once; a line a
// view keeps marks on (a bookmark) is never taken out by it, unless a match spans its start, nor does
// an edit run on past its end, so its marks stay with its text. One undo restores the text.
TEST(ViewSearchTest, ReplaceAllIsOneEditThatKeepsMarkedLines) {
    struct Recorder : TextModelListener {
        std::vector<TextChange> changes;
        void textChanged(const TextChange& change) override { changes.push_back(change); }
    };
    std::string many;
    for (int i = 0; i < 2000; ++i)
        many += "a b a\n";
    const struct {
        const char* name;
        std::string before;
        FindOptions options;
        std::vector<int> markedLines;
        std::size_t edits; // insertions and deletions
    } cases[] = {
        {"4000 matches on 2000 lines, no mark", many, options("a", "xyz"), {}, 2},
        {"marks on two lines between matches", "a\nb a\nc\na a\nd\n", options("a", "x"), {1, 3}, 6},
        {"a mark on a line no match reaches", "a a\nb\n", options("a", "x"), {1}, 2},
        {"a match across a marked line's start", "a\nb\nc\n", options("a\nb", "x"), {1}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MemorySearchView view("/p/a.txt", c.before);
        view.setMarkedLines(c.markedLines);
        std::vector<int> kept;
        for (int line : c.markedLines)
            kept.push_back(view.text().lineStart(line));
        Recorder recorder;
        view.text().addListener(&recorder);
        const std::unique_ptr<TextMatcher> matcher =
            TextMatcher::compile(c.options.findText, c.options.matchFlags());
        std::string wanted;
        std::size_t copied = 0;
        std::size_t from = 0;
        while (const std::optional<MatchSpan> match = matcher->find(c.before, from, c.before.size())) {
            wanted += c.before.substr(copied, match->start - copied) + c.options.replaceText;
            copied = match->end;
            from = TextMatcher::resumeAfter(c.before, *match);
        }
        wanted += c.before.substr(copied);
        ViewSearch(nullptr, {}).replaceAllInView(view, c.options);
        view.text().removeListener(&recorder);
        EXPECT_EQ(text(view), wanted);
        EXPECT_EQ(recorder.changes.size(), c.edits);
        // No deletion took a kept line's start away but one a match spans.
        const bool spanned = std::string(c.name).find("across") != std::string::npos;
        for (const TextChange& change : recorder.changes) {
            for (int start : kept) {
                if (!change.inserted && change.position < start && start <= change.position + change.length) {
                    EXPECT_TRUE(spanned) << "line start " << start << " taken out";
                }
            }
        }
        view.text().undo();
        EXPECT_EQ(text(view), c.before);
        EXPECT_FALSE(view.text().canUndo());
    }
}

TEST(ViewSearchTest, FindsNextInBothDirectionsWrapsAndSaysWhenDone) {
    testsupport::ScriptedPrompter prompter;
    std::vector<std::string> status;
    ViewSearch search(&prompter, [&](const std::string& s) { status.push_back(s); });
    MemorySearchView view("/p/a.txt", "one two one two");
    // Search Next from the selection, forward and backward.
    EXPECT_EQ(search.findNext(view, false, "TWO", -1, true), ViewSearch::NextResult::Found);
    EXPECT_EQ(view.selectionStart(), 4);
    EXPECT_EQ(search.findNext(view, true, "two", -1, true), ViewSearch::NextResult::Found);
    EXPECT_EQ(view.selectionStart(), 12);
    prompter.expectMessage("No more match found");
    EXPECT_EQ(search.findNext(view, true, "two", -1, true), ViewSearch::NextResult::NotFound);
    EXPECT_EQ(view.selectionStart(), 12) << "the selection stays";
    EXPECT_EQ(search.findNext(view, true, "one", -1, false), ViewSearch::NextResult::Found);
    EXPECT_EQ(view.selectionStart(), 8);
    EXPECT_EQ(search.findNext(view, true, "one", 9, true), ViewSearch::NextResult::NotFound);
    EXPECT_EQ(status.back(), "Search string not found");
    EXPECT_EQ(search.findNext(view, true, "", -1, true), ViewSearch::NextResult::OpenSearchDialog);
}

TEST(ViewSearchTest, MarksAllAndMovesToLines) {
    MemorySearchView view("/p/a.txt", "ab ab\n\tab");
    ViewSearch search(nullptr, {});
    FindOptions o = options("ab");
    const std::vector<MatchSpan> marks = search.markAllOccurrences(view, o);
    EXPECT_EQ(marks, (std::vector<MatchSpan>{{0, 2}, {3, 5}, {7, 9}}));
    EXPECT_EQ(view.searchMarks().size(), 3u);
    o.rangeStart = 1;
    o.rangeEnd = 6;
    EXPECT_EQ(search.markAllOccurrences(view, o), (std::vector<MatchSpan>{{3, 5}}));
    EXPECT_EQ(view.searchMarks().size(), 1u) << "old marks are cleared";
    // An empty pattern's marks end.
    EXPECT_EQ(search.markAllOccurrences(view, options("$", "", true)).size(), 2u);

    view.setSelection(4, 4);
    ViewSearch::gotoLine(view, -1);
    ViewSearch::gotoLineColumn(view, 1, -1);
    EXPECT_EQ(view.caret(), 4) << "negative lines and columns move nothing";
    ViewSearch::gotoLine(view, 1);
    EXPECT_EQ(view.caret(), 6);
    ViewSearch::gotoLineColumn(view, 1, 8);
    EXPECT_EQ(view.caret(), 7) << "column 8 lies after the tab";
    ViewSearch::gotoLineColumn(view, 1, 99);
    EXPECT_EQ(view.caret(), 9);
    ViewSearch::gotoLine(view, 99);
    EXPECT_EQ(view.caret(), 6);
}

namespace {

struct RecordingDisplay : LongRunProgress::Display {
    void open() override { events.push_back(-1); }
    void setPercent(int percent) override { events.push_back(percent); }
    void close() override { events.push_back(-2); }
    std::vector<int> events; // -1 open, -2 close, else a percentage
};

} // namespace

// Replace All and mark all in a view open their progress window only when the run takes longer than
// 1500 ms, move the bar forward at most every 500 ms and close it at the end.
TEST(ViewSearchTest, LongRunsShowProgressOnlyAfterAWhile) {
    for (const bool replace : {true, false}) {
        std::string text;
        for (int i = 0; i < 100; ++i)
            text += "x ";
        MemorySearchView view("/p/a.txt", text);
        RecordingDisplay display;
        view.setProgressDisplay(&display);
        ViewSearch search(nullptr, {});
        std::uint64_t now = 0;
        search.setClock([&now] { return now += 100; }); // every match takes 100 ms
        FindOptions o = options("x");
        o.replaceText = "yy";
        if (replace)
            EXPECT_EQ(search.replaceAllInView(view, o), 100);
        else
            EXPECT_EQ(search.markAllOccurrences(view, o).size(), 100u);
        ASSERT_GE(display.events.size(), 3u);
        EXPECT_EQ(display.events.front(), -1);
        EXPECT_EQ(display.events.back(), -2);
        int previous = 0;
        for (std::size_t i = 1; i + 1 < display.events.size(); ++i) {
            EXPECT_GT(display.events[i], previous);
            EXPECT_LE(display.events[i], 100);
            previous = display.events[i];
        }
        // Every bar move came at least 500 ms after the one before: the run took 10 s.
        EXPECT_LE(display.events.size(), 2u + 10000 / 500);

        // A run that ends in time shows nothing.
        RecordingDisplay quiet;
        MemorySearchView fast("/p/b.txt", text);
        fast.setProgressDisplay(&quiet);
        ViewSearch instant(nullptr, {});
        instant.setClock([] { return std::uint64_t{7}; });
        if (replace)
            EXPECT_EQ(instant.replaceAllInView(fast, o), 100);
        else
            EXPECT_EQ(instant.markAllOccurrences(fast, o).size(), 100u);
        EXPECT_TRUE(quiet.events.empty());
    }
}

} // namespace talvor
