// Replace All in the language views with collapsed blocks in its range, in every scope a view has
// (the document, a selection, the current method of a Java view) and with every kind of match
// (whole words with and without case, text that grows, shrinks or holds the find text, regular
// expressions and their empty matches): the text is what the same Replace All makes of the text
// held in memory, nothing outside the range changes, a collapsed block no match reaches stays
// collapsed with its text, a replacement lands on a line that shows, and one undo restores the text.
#include "LanguageViewsFixture.h"

#include "editing/FoldCaretRules.h"
#include "editing/wx/EditorControl.h"
#include "editors/search/MemorySearchView.h"
#include "editors/search/ViewSearch.h"
#include "support/JavaCorpus.h"
#include "support/TestJdk.h"

#include <wx/stc/stc.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace talvor {

namespace {

using ReplaceAllFoldsTest = LanguageViewsFixture;

const char* const kShapesJava = "import java.util.List;\n"
                                "import java.util.Map;\n"
                                "\n"
                                "public abstract class Shapes<T extends Comparable<? super T>> {\n"
                                "    private int count = 0;\n"
                                "    private int[][] grid = {{1, 2}, {3}};\n"
                                "\n"
                                "    /** Counts {@code count} items. */\n"
                                "    public int count(List<? extends T> items, int... extra) {\n"
                                "        int total = items.size();\n"
                                "        for (int i : extra) {\n"
                                "            total += i + count;\n"
                                "        }\n"
                                "        return total;\n"
                                "    }\n"
                                "\n"
                                "    abstract int pick(Map<String, List<T>> map)[];\n"
                                "\n"
                                "    int size() {\n"
                                "        return grid.length;\n"
                                "    }\n"
                                "\n"
                                "    enum Op {\n"
                                "        PLUS {\n"
                                "            int apply(int count) { return count + 1; }\n"
                                "        },\n"
                                "        MINUS {\n"
                                "            int apply(int count) {\n"
                                "                return count - 1;\n"
                                "            }\n"
                                "        };\n"
                                "        abstract int apply(int count);\n"
                                "    }\n"
                                "\n"
                                "    interface Visitor<R> {\n"
                                "        R visit(int[] counts);\n"
                                "    }\n"
                                "\n"
                                "    static class Inner {\n"
                                "        Inner(final int count) {\n"
                                "            Runnable r = new Runnable() {\n"
                                "                public void run() {\n"
                                "                    System.out.println(count);\n"
                                "                }\n"
                                "            };\n"
                                "        }\n"
                                "    }\n"
                                "} // Shapes count\n";

const char* const kJsp = "<%@ page contentType=\"text/html\" %>\n"
                         "<%! int count = 0;\n"
                         "    int next() {\n"
                         "        return ++count;\n"
                         "    }\n"
                         "%>\n"
                         "<html>\n"
                         "<head>\n"
                         "  <title>count</title>\n"
                         "</head>\n"
                         "<body>\n"
                         "<% for (int i = 0; i < 3; i++) { %>\n"
                         "  <p>Row <%= i %></p>\n"
                         "<% } %>\n"
                         "<div>\n"
                         "  <p>none here</p>\n"
                         "</div>\n"
                         "<p>count <%= next() %></p>\n"
                         "</body>\n"
                         "</html>\n";

const char* const kHtml = "<html>\n"
                          "<head>\n"
                          "  <title>Count</title>\n"
                          "  <style>\n"
                          "    p { color: red; }\n"
                          "  </style>\n"
                          "</head>\n"
                          "<body>\n"
                          "<div class=\"count\">\n"
                          "  <p>one</p>\n"
                          "  <p>two</p>\n"
                          "</div>\n"
                          "<ul>\n"
                          "  <li>plain</li>\n"
                          "  <li>text</li>\n"
                          "</ul>\n"
                          "<script>\n"
                          "  function count(n) {\n"
                          "    return n + 1;\n"
                          "  }\n"
                          "</script>\n"
                          "<p>count</p>\n"
                          "</body>\n"
                          "</html>\n";

const char* const kXml = "<?xml version=\"1.0\"?>\n"
                         "<project name=\"count\">\n"
                         "  <target name=\"build\">\n"
                         "    <javac srcdir=\"src\"/>\n"
                         "  </target>\n"
                         "  <target name=\"count\">\n"
                         "    <echo>count</echo>\n"
                         "  </target>\n"
                         "  <!-- a comment\n"
                         "       over lines -->\n"
                         "  <![CDATA[\n"
                         "    raw <text>\n"
                         "  ]]>\n"
                         "  <path id=\"cp\">\n"
                         "    <pathelement location=\"lib\"/>\n"
                         "  </path>\n"
                         "</project> <!-- count -->\n";

const char* const kCss = "body {\n"
                         "  margin: 0;\n"
                         "  counter-reset: count;\n"
                         "}\n"
                         "p.note {\n"
                         "  color: red;\n"
                         "  padding: 2px;\n"
                         "}\n"
                         "/* a comment\n"
                         "   over lines */\n"
                         "li::before {\n"
                         "  content: counter(count);\n"
                         "  counter-increment: count;\n"
                         "}\n";

const char* const kJs = "var count = 0;\n"
                        "function next() {\n"
                        "  count++;\n"
                        "  return count;\n"
                        "}\n"
                        "function other(a, b) {\n"
                        "  if (a) {\n"
                        "    return b;\n"
                        "  }\n"
                        "  return a;\n"
                        "}\n"
                        "/* a comment\n"
                        "   over lines */\n"
                        "var o = {\n"
                        "  count: function () { return count; },\n"
                        "  plain: 1\n"
                        "};\n"
                        "next(); // count\n";

FindOptions replaceOf(const char* find, const char* replace, bool matchCase, bool wholeWord, bool regex) {
    FindOptions options;
    options.findText = find;
    options.replaceText = replace;
    options.matchCase = matchCase;
    options.wholeWord = wholeWord;
    options.regularExpression = regex;
    options.scope = SearchScope::Document;
    return options;
}

// What the tables replace: no find or replacement text holds a line end, so lines keep their numbers.
const struct {
    const char* name;
    FindOptions options;
} kReplacements[] = {
    {"a word grown to hold itself", replaceOf("count", "count_of_count", false, false, false)},
    {"a whole word with case", replaceOf("count", "n", true, true, false)},
    {"a whole word without case", replaceOf("COUNT", "total", false, true, false)},
    {"text deleted", replaceOf("count", "", true, false, false)},
    {"a regular expression", replaceOf("[0-9]+", "N", false, false, true)},
    {"empty matches at every line's start", replaceOf("^", "  ", false, false, true)},
    {"empty matches at every line's end", replaceOf("$", ";", false, false, true)},
    {"empty matches everywhere", replaceOf("x*", "", false, false, true)},
};

struct Collapsed {
    int header = -1;
    int lastLine = -1;
    int start = 0; // the hidden text [start, end) in the text before
    int end = 0;
    std::string hidden; // from the fold start to the end of the block's last line
};

std::string textOf(EditorControl& c) {
    return std::string(c.textModel().characters());
}

// Every block of the view collapsed, the inner ones first, but the outermost ones (a class, a page)
// unless there are no others (style sheets): what is then collapsed, outermost first.
std::vector<Collapsed> collapseBlocks(EditorControl& c) {
    c.styleAll();
    guitest::settle();
    for (int line = 0; line < c.GetLineCount(); ++line)
        if ((c.GetFoldLevel(line) & wxSTC_FOLDLEVELHEADERFLAG) != 0 && !c.GetFoldExpanded(line))
            c.expand(line);
    bool outermostOnly = true;
    for (int line = 0; line < c.GetLineCount() && outermostOnly; ++line)
        outermostOnly = (c.GetFoldLevel(line) & wxSTC_FOLDLEVELNUMBERMASK) == wxSTC_FOLDLEVELBASE;
    for (int line = c.GetLineCount() - 1; line >= 0; --line) {
        const int level = c.GetFoldLevel(line);
        if ((level & wxSTC_FOLDLEVELHEADERFLAG) != 0 &&
            ((level & wxSTC_FOLDLEVELNUMBERMASK) > wxSTC_FOLDLEVELBASE || outermostOnly))
            c.collapse(line);
    }
    guitest::settle();
    std::vector<Collapsed> collapsed;
    const FoldCaretRules rules = c.foldRules();
    const std::string text = textOf(c);
    for (int line = 0; line < c.GetLineCount(); ++line)
        if (const std::optional<FoldCaretRules::Block> block = rules.collapsedBlock(line))
            collapsed.push_back({line, block->lastLine, block->foldStart, block->after,
                                 text.substr(static_cast<std::size_t>(block->foldStart),
                                             static_cast<std::size_t>(c.GetLineEndPosition(block->lastLine) -
                                                                      block->foldStart))});
    return collapsed;
}

// The matches of the options in the text's range that the replacement changes (a match replaced by
// the text it holds changes nothing).
std::vector<MatchSpan> changedMatchesOf(const std::string& text, const FindOptions& options, int from,
                                        int to) {
    std::vector<MatchSpan> matches;
    const std::unique_ptr<TextMatcher> matcher = TextMatcher::compile(options.findText, options.matchFlags());
    std::size_t at = static_cast<std::size_t>(from);
    while (at <= static_cast<std::size_t>(to)) {
        const std::optional<MatchSpan> match = matcher->find(text, at, static_cast<std::size_t>(to));
        if (!match)
            break;
        if (text.compare(match->start, match->length(), options.replaceText) != 0)
            matches.push_back(*match);
        at = TextMatcher::resumeAfter(text, *match);
    }
    return matches;
}

// One Replace All in the view with its blocks collapsed, against the same in memory.
void checkReplaceAll(GenericEditorView& view, const std::string& name, const FindOptions& options,
                     const std::vector<Collapsed>& collapsed) {
    EditorControl& c = view.control();
    const std::string before = textOf(c);
    const int from = options.rangeStart < 0 ? 0 : options.rangeStart;
    const int to = options.rangeEnd < 0 ? static_cast<int>(before.size()) : options.rangeEnd;
    MemorySearchView memory(name, before);
    const std::optional<int> expectedCount = ViewSearch(nullptr, {}).replaceAllInView(memory, options);
    const std::string expected(memory.text().characters());

    const std::optional<int> count = ViewSearch(nullptr, {}).replaceAllInView(view.searchView(), options);
    guitest::settle();
    const std::string after = textOf(c);
    EXPECT_EQ(count, expectedCount);
    EXPECT_EQ(after, expected);
    // Nothing outside the range.
    const std::size_t tail = before.size() - static_cast<std::size_t>(to);
    EXPECT_EQ(after.substr(0, static_cast<std::size_t>(from)),
              before.substr(0, static_cast<std::size_t>(from)));
    ASSERT_GE(after.size(), tail);
    EXPECT_EQ(after.substr(after.size() - tail), before.substr(static_cast<std::size_t>(to)));

    // A block no match reaches stays collapsed with its text (lines keep their numbers: no line end
    // is found or put in).
    const std::vector<MatchSpan> matches = changedMatchesOf(before, options, from, to);
    const FoldCaretRules rules = c.foldRules();
    for (const Collapsed& block : collapsed) {
        const bool reached = std::any_of(matches.begin(), matches.end(), [&](const MatchSpan& m) {
            return static_cast<int>(m.end) > block.start && static_cast<int>(m.start) < block.end;
        });
        if (reached)
            continue;
        SCOPED_TRACE("the block of line " + std::to_string(block.header + 1));
        EXPECT_FALSE(c.GetFoldExpanded(block.header)) << "opened";
        for (int line = block.header + 1; line <= block.lastLine; ++line)
            EXPECT_FALSE(c.GetLineVisible(line)) << "line " << line + 1 << " shows";
        const std::optional<FoldCaretRules::Block> now = rules.collapsedBlock(block.header);
        EXPECT_TRUE(now);
        if (now) {
            EXPECT_EQ(
                after.substr(static_cast<std::size_t>(now->foldStart),
                             static_cast<std::size_t>(c.GetLineEndPosition(now->lastLine) - now->foldStart)),
                block.hidden);
        }
    }
    // Every replacement is drawn: on a line that shows, or in a collapsed block's tail.
    const int lengthChange = static_cast<int>(options.replaceText.size());
    int shift = 0;
    for (const MatchSpan& match : matches) {
        const int at = static_cast<int>(match.start) + shift;
        shift += lengthChange - static_cast<int>(match.length());
        EXPECT_NE(rules.placeOf(at).kind, FoldCaretRules::Place::Hidden) << "a replacement at " << at;
    }
    // One undo takes it back.
    if (!matches.empty()) {
        c.Undo();
        EXPECT_EQ(textOf(c), before) << "one undo";
    }
}

struct Source {
    const char* file;
    std::string text;
};

std::vector<Source> languageSources() {
    return {{"Shapes.java", kShapesJava},
            {"page.html", kHtml},
            {"build.xml", kXml},
            {"lib.js", kJs},
            // Files of our own that the program ships.
            {"web.xml", testsupport::readFileBytes(std::filesystem::path(TALVOR_SOURCE_DIR) /
                                                   "data/pTemplates/1 Web/WEB-INF/web.xml")},
            {"FindText.html", testsupport::readFileBytes(std::filesystem::path(TALVOR_SOURCE_DIR) /
                                                         "data/help/FindText.html")}};
}

// Over the whole document and over a selection of its middle lines, in every language view.
TEST_F(ReplaceAllFoldsTest, CollapsedBlocksKeepTheirTextAndStayCollapsedUnlessAMatchReachesThem) {
    for (const Source& source : languageSources()) {
        SCOPED_TRACE(source.file);
        ASSERT_FALSE(source.text.empty());
        GenericEditorView* view = open(source.file, source.text);
        ASSERT_NE(view, nullptr);
        EditorControl& c = view->control();
        for (const bool selection : {false, true}) {
            for (const auto& replacement : kReplacements) {
                SCOPED_TRACE(std::string(replacement.name) +
                             (selection ? ", in a selection" : ", in the document"));
                const std::vector<Collapsed> collapsed = collapseBlocks(c);
                ASSERT_FALSE(collapsed.empty());
                FindOptions options = replacement.options;
                if (selection) {
                    const int lines = c.GetLineCount();
                    options.scope = SearchScope::Selection;
                    options.rangeStart = c.PositionFromLine(lines / 3) + 2;
                    options.rangeEnd = c.GetLineEndPosition(2 * lines / 3) - 1;
                }
                checkReplaceAll(*view, source.file, options, collapsed);
                // The next case starts from the text as it was.
                if (textOf(c) != source.text) {
                    ADD_FAILURE() << "not undone";
                    c.SetText(wxString::FromUTF8(source.text));
                    c.EmptyUndoBuffer();
                }
            }
        }
    }
}

// The same in JSP pages and style sheets, over the document. Between a rewrite's steps the page's text
// is half made (a quote of the attribute "text/html" put in behind a declaration's "next" opens a
// string there): the headers it seems to lose and win back must open no block.
TEST_F(ReplaceAllFoldsTest, JspAndStyleSheetBlocksStayCollapsedUnlessAMatchReachesThem) {
    const std::vector<Source> sources{
        {"page.jsp", kJsp},
        {"style.css", kCss},
        {"index.jsp", testsupport::readFileBytes(std::filesystem::path(TALVOR_SOURCE_DIR) /
                                                 "data/pTemplates/1 Web/index.jsp")}};
    for (const Source& source : sources) {
        SCOPED_TRACE(source.file);
        GenericEditorView* view = open(source.file, source.text);
        ASSERT_NE(view, nullptr);
        for (const auto& replacement : kReplacements) {
            SCOPED_TRACE(replacement.name);
            const std::vector<Collapsed> collapsed = collapseBlocks(view->control());
            checkReplaceAll(*view, source.file, replacement.options, collapsed);
        }
    }
}

// "Current Method" of a Java view, the caret in each method (enum constants' bodies, an anonymous
// class's, a constructor of a nested class), the blocks of that method and of the others collapsed.
TEST_F(ReplaceAllFoldsTest, TheCurrentMethodOfAJavaViewWithBlocksCollapsed) {
    GenericEditorView* view = open("Shapes.java", kShapesJava);
    ASSERT_NE(view, nullptr);
    EditorControl& c = view->control();
    const std::string text = kShapesJava;
    const struct {
        const char* caretAt; // the caret at this text
        const char* method;  // the text the method's range starts with
    } cases[] = {
        {"total += i", "/** Counts"},
        {"grid.length", "int size()"},
        {"count + 1", "int apply(int count) { return count + 1; }"},
        {"count - 1", "int apply(int count) {\n                return count - 1;"},
        {"System.out", "public void run()"},
        {"final int count", "Inner(final int count)"},
        {"map)[]", "abstract int pick"},
    };
    for (const auto& place : cases) {
        SCOPED_TRACE(place.caretAt);
        for (const auto& replacement : kReplacements) {
            SCOPED_TRACE(replacement.name);
            const std::vector<Collapsed> collapsed = collapseBlocks(c);
            const int caret = static_cast<int>(text.find(place.caretAt));
            // The caret goes where the user clicks: shown first.
            c.EnsureVisibleEnforcePolicy(c.LineFromPosition(caret));
            c.SetEmptySelection(caret);
            const std::vector<Collapsed> stillCollapsed = [&] {
                std::vector<Collapsed> kept;
                for (const Collapsed& block : collapsed)
                    if (!c.GetFoldExpanded(block.header))
                        kept.push_back(block);
                return kept;
            }();
            const std::optional<std::pair<int, int>> range = view->searchView().methodRangeAtCaret();
            ASSERT_TRUE(range);
            ASSERT_EQ(
                text.compare(static_cast<std::size_t>(range->first), std::strlen(place.method), place.method),
                0)
                << text.substr(static_cast<std::size_t>(range->first), 40);
            FindOptions options = replacement.options;
            options.scope = SearchScope::Method;
            options.rangeStart = range->first;
            options.rangeEnd = range->second;
            checkReplaceAll(*view, "Shapes.java", options, stillCollapsed);
            ASSERT_EQ(textOf(c), text);
        }
    }
}

// JUnit's files with their blocks collapsed: each private member renamed, whole words with case.
TEST_F(ReplaceAllFoldsTest, JUnitFilesWithTheirMethodsCollapsed) {
    const testsupport::JunitMainSources junit(TALVOR_SOURCE_DIR);
    TALVOR_REQUIRE(junit.available(),
                   "no JUnit corpus beside the checkout or no " << testsupport::kHamcrestJar);
    int renamed = 0;
    for (const char* relative : {"junit/framework/TestCase.java", "org/junit/runner/Description.java",
                                 "org/junit/rules/TestWatcher.java", "org/junit/runners/ParentRunner.java"}) {
        SCOPED_TRACE(relative);
        const std::string original = testsupport::readFileBytes(junit.root() / relative);
        GenericEditorView* view = open(std::filesystem::path(relative).filename().string(), original);
        ASSERT_NE(view, nullptr);
        EditorControl& c = view->control();
        for (const char* word : {"fName", "fUniqueId", "fAnnotations", "fDisplayName", "fChildren", "fFilter",
                                 "description", "name", "e"}) {
            if (original.find(word) == std::string::npos)
                continue;
            SCOPED_TRACE(word);
            const std::vector<Collapsed> collapsed = collapseBlocks(c);
            FindOptions options = replaceOf(word, "renamed_", true, true, false);
            checkReplaceAll(*view, relative, options, collapsed);
            ASSERT_EQ(textOf(c), original);
            ++renamed;
        }
    }
    EXPECT_GT(renamed, 6);
}

} // namespace

} // namespace talvor
