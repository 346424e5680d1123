/*
 * Runs a table of editor commands against a text model and a view supplied by the caller, and
 * compares text and selection afterwards as one string. A row's starting text carries its
 * selection as marker characters: these are stripped to get plain text and two offsets, the
 * command runs on them, and the result is turned back into marked text for the comparison. Rows
 * about folding first get fold data derived from their braces. A harness, a set of marks and a
 * command object are made anew for a row, so nothing carries over to the next one.
 */
#include "EditorCommandCases.h"

#include "editors/EditorCommands.h"

#include <gtest/gtest.h>

#include <vector>

namespace talvor {

using talvor::EditorCommands;
using talvor::EditorMarks;

namespace editortest {

namespace {

// Plain text with its selection as byte offsets; -1 means that no marker has been seen yet.
struct Marked {
    std::string text;
    int anchor = -1;
    int caret = -1;
};

// An offset is the length of the output so far, so markers do not count: "int va|lue = 1;" gives
// caret 6 in "int value = 1;". Both marker characters are always taken out, so a case cannot have
// '^' or '|' in its own text.
Marked unmark(const std::string& marked) {
    Marked out;
    for (const char c : marked) {
        if (c == '^')
            out.anchor = static_cast<int>(out.text.size());
        else if (c == '|')
            out.caret = static_cast<int>(out.text.size());
        else
            out.text.push_back(c);
    }
    // The caret must get its default before the anchor, which copies it: text without markers ends
    // up with both at 0, and a lone '|' gives an empty selection there.
    if (out.caret < 0)
        out.caret = 0;
    if (out.anchor < 0)
        out.anchor = out.caret;
    return out;
}

// The reverse of unmark. An offset outside the text prints no marker, so a wrong position shows up
// as a difference in the compared string.
std::string mark(const std::string& text, int anchor, int caret) {
    std::string out;
    // Runs one step past the last character so that a caret or anchor at the very end of the text
    // is still written.
    for (int i = 0; i <= static_cast<int>(text.size()); ++i) {
        if (i == anchor && anchor != caret)
            out.push_back('^');
        if (i == caret)
            out.push_back('|');
        if (i < static_cast<int>(text.size()))
            out.push_back(text[static_cast<std::size_t>(i)]);
    }
    return out;
}

// One row of the table. The command also receives the marks, because some commands work from
// positions that a row has to fill in beforehand.
struct Case {
    const char* name;
    std::string before;
    std::function<void(EditorCommands&, EditorMarks&)> run;
    std::string after;
    bool folded = false; // fold levels from the braces first
};

std::vector<Case> cases() {
    using C = EditorCommands::Case;
    // The direction of a selection is part of the expectation: "|MiXeD^" must come back as
    // "^mixed|", with anchor and caret swapped. A line break counts by its bytes, so "\r\n" takes
    // up two positions.
    return {
        {"select word from its middle", "int va|lue = 1;", [](auto& c, auto&) { c.selectWord(); },
         "int ^value| = 1;"},
        {"select word after blanks", "a   |  b", [](auto& c, auto&) { c.selectWord(); }, "^a|     b"},
        {"select line", "one\ntw|o\nthree", [](auto& c, auto&) { c.selectLine(); }, "one\n^two|\nthree"},
        {"closest braces: square inside round", "f(a[1|2], b)",
         [](auto& c, auto&) { c.selectToClosestBraces(); }, "f(a^[12]|, b)"},
        {"closest braces: after a highlighted closing brace", "f(a, b)|;",
         [](auto& c, auto& m) {
             // In "f(a, b);" the closing brace is at 6 and its partner at 1. The expected
             // selection includes both, with the anchor at 7 and the caret at 1.
             m.bracePos = 6;
             m.braceMatchPos = 1;
             c.selectToClosestBraces();
         },
         "f|(a, b)^;"},
        {"closest braces: none", "no braces |here", [](auto& c, auto&) { c.selectToClosestBraces(); },
         "no braces |here"},
        {"duplicate line", "a\nb|c\nd", [](auto& c, auto&) { c.duplicateLine(); }, "a\nb|c\nbc\nd"},
        {"duplicate last line", "a\r\nb|c", [](auto& c, auto&) { c.duplicateLine(); }, "a\r\nb|c\r\nbc"},
        {"duplicate selection", "x^ab|y", [](auto& c, auto&) { c.duplicateSelection(); }, "x^ab|aby"},
        {"upper case", "say ^hello| world", [](auto& c, auto&) { c.changeCase(C::Upper); },
         "say ^HELLO| world"},
        {"lower case, caret first", "|MiXeD^", [](auto& c, auto&) { c.changeCase(C::Lower); }, "^mixed|"},
        {"capitalise mixed words", "^hELLO wORLD foo_bar x.y|",
         [](auto& c, auto&) { c.changeCase(C::Capitalise); }, "^Hello World Foo_bar X.Y|"},
        {"case of nothing", "ab|c", [](auto& c, auto&) { c.changeCase(C::Upper); }, "ab|c"},
        {"indent selected lines", "^a\nb\n|c", [](auto& c, auto&) { c.increaseIndent(false); },
         "^\ta\n\tb\n|c"},
        {"indent caret line from the toolbar", "x\n  ab|c\n", [](auto& c, auto&) { c.increaseIndent(true); },
         "x\n\t|abc\n"},
        {"unindent selected lines", "^\t\ta\n  b\nc|", [](auto& c, auto&) { c.decreaseIndent(); },
         "^\ta\nb\nc|"},
        // Without a selection the line stays a line: outdented with the caret after its indentation,
        // or, with the caret in its text, the caret steps back to the tab stop before it.
        {"unindent the caret line from its indentation", "x\n\t\t|y\nz",
         [](auto& c, auto&) { c.decreaseIndent(); }, "x\n\t|y\nz"},
        {"unindent from the line's start", "|\t\ty\n", [](auto& c, auto&) { c.decreaseIndent(); }, "\t|y\n"},
        {"unindent with the caret in the text", "\tab|c\n", [](auto& c, auto&) { c.decreaseIndent(); },
         "\t|abc\n"},
        {"unindent a selection within a line", "\t^ab|c\n", [](auto& c, auto&) { c.decreaseIndent(); },
         "\t|abc\n"},
        {"unindent the last line", "a\n  |b", [](auto& c, auto&) { c.decreaseIndent(); }, "a\n|b"},
        {"indent a selection within a line from the toolbar", "\t^ab|c\n",
         [](auto& c, auto&) { c.increaseIndent(true); }, "\t\t|c\n"},
        {"indent lines selected upwards", "|a\n\nb^c\nd", [](auto& c, auto&) { c.increaseIndent(true); },
         "|\ta\n\n\tbc\n^d"},
        {"unindent lines selected to a line's start", "^\ta\n\tb\n|\tc",
         [](auto& c, auto&) { c.decreaseIndent(); }, "^a\nb\n|\tc"},
        {"go to line", "a\nb\nc|", [](auto& c, auto&) { c.gotoLine(2); }, "a\n|b\nc"},
        {"go to line 0 moves nothing", "a\nb|", [](auto& c, auto&) { c.gotoLine(0); }, "a\nb|"},
        {"go to line past the end", "a\nb|\nc", [](auto& c, auto&) { c.gotoLine(99); }, "a\nb\n|c"},
        {"go to last changed", "abc|def",
         [](auto& c, auto& m) {
             m.lastChangePos = 1;
             c.gotoLastChanged();
         },
         "a|bcdef"},
        {"go to matching brace", "(a|b)",
         [](auto& c, auto& m) {
             // The braces of "(ab)" are at 0 and 3. The partner ends up selected with the caret in
             // front of it: caret 3, anchor 4.
             m.bracePos = 0;
             m.braceMatchPos = 3;
             c.gotoMatchingBrace();
         },
         "(ab|)^"},
        {"go to matching tag: the partner after the caret", "<a|>x</a>",
         [](auto& c, auto& m) {
             // The ends are exclusive: in "<a>x</a>" the names are at 1 to 2 and 6 to 7. The caret
             // at 2 touches the first, so the second gets selected, caret at 6 and anchor at 7.
             m.tagRange1Start = 1;
             m.tagRange1End = 2;
             m.tagRange2Start = 6;
             m.tagRange2End = 7;
             c.gotoMatchingTag();
         },
         "<a>x</|a^>"},
        {"left matching brace", "f(a, [b|])", [](auto& c, auto&) { c.gotoLeftBrace(); }, "f(a, |[b])"},
        {"right matching brace", "f(a|, [b]) x", [](auto& c, auto&) { c.gotoRightBrace(); }, "f(a, [b]|) x"},
        {"next folding edge on a top-level header", "class| A {\n  int y;\n}\nend\n",
         [](auto& c, auto&) { c.moveToFoldEdge(false); }, "class A {\n  int y;\n}|\nend\n", true},
        {"next folding edge: a nested header next", "class A {\n | int a;\n  void f() {\n  }\n}\n",
         [](auto& c, auto&) { c.moveToFoldEdge(false); }, "class A {\n  int a;\n  void f() |{\n  }\n}\n",
         true},
        {"next folding edge on a nested header: its last line's start",
         "class A {\n  void| f() {\n    x();\n  }\n}\n", [](auto& c, auto&) { c.moveToFoldEdge(false); },
         "class A {\n  void f() {\n    x();\n|  }\n}\n", true},
        {"previous folding edge to the header's start", "class A {\n  int y;|\n}\n",
         [](auto& c, auto&) { c.moveToFoldEdge(true); }, "class A |{\n  int y;\n}\n", true},
        {"select to next folding edge", "class| A {\n}\n", [](auto& c, auto&) { c.selectToFoldEdge(false); },
         "class^ A {\n}|\n", true},
    };
}

} // namespace

// Reads plain characters, so a brace inside a string or comment counts as well. The text must
// already be in place, and later edits are not followed here.
void foldByBraces(TextModel& text, FoldData& folds) {
    int depth = 0;
    std::vector<int> headers; // header line of each open depth
    for (int line = 0; line < text.lineCount(); ++line) {
        // The level comes from the depth at the start of the line, so a closing line still belongs
        // to the block it closes.
        const int startDepth = depth;
        for (int p = text.lineStart(line); p < text.lineEnd(line); ++p) {
            const char c = text.charAt(p);
            if (c == '{') {
                // The first "{" at the line's starting depth wins; braces nested further in on the
                // same line do not move the fold start.
                if (depth == startDepth && folds.foldStart(line) < 0)
                    folds.setFoldStart(line, p);
                headers.push_back(line);
                ++depth;
            } else if (c == '}' && depth > 0) {
                // Lowered before the fold end is recorded, so the end carries the depth its header
                // line started at. A "}" with nothing open is skipped, which keeps the depth from
                // going negative.
                --depth;
                headers.pop_back();
                folds.setFoldEnd(line, p, depth);
            }
        }
        int level = 0x400 + startDepth;
        // A line is flagged when it ends deeper than it began, so "{}" on one line is not. For
        // "class A {", "  int y;", "}" the levels are 0x2400, 0x401 and 0x401.
        if (depth > startDepth)
            level |= 0x2000;
        text.setFoldLevel(line, level);
    }
}

void checkEditorCommandCases(const std::function<std::unique_ptr<CommandHarness>()>& make) {
    for (const Case& c : cases()) {
        // Adds the row's name to failure messages, since all rows share the one expectation below.
        SCOPED_TRACE(c.name);
        std::unique_ptr<CommandHarness> harness = make();
        const Marked before = unmark(c.before);
        // The harness must start with an empty text, or the offsets from unmark would not fit.
        harness->text().insertText(0, before.text);
        if (c.folded)
            foldByBraces(harness->text(), harness->folds());
        harness->view().setSelection(before.anchor, before.caret);
        // The row's function changes this same object after the commands were built on it, so it
        // has to stay alive until the command has run.
        EditorMarks marks;
        EditorCommands commands(harness->text(), harness->view(), marks);
        c.run(commands, marks);
        // A mismatch does not stop the loop; the remaining rows still run.
        EXPECT_EQ(mark(std::string(harness->text().characters()), harness->view().anchor(),
                       harness->view().caret()),
                  c.after);
    }
}

} // namespace editortest

} // namespace talvor
