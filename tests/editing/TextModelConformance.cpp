/*
 * Puts a text model made by the caller's factory through checks of lines, columns, styles, line
 * data, change notices, undo, snapshots and fold parents. Each check makes its own models, so
 * nothing carries over from one to the next. Within a check, most steps build on the edits before
 * them: the expected positions and texts hold only in the order written.
 */
#include "TextModelConformance.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace talvor {

namespace {

// An end lies before the line's CR, LF or CRLF, while the next start lies after it: "ab\r\ncd\r\n"
// has ends 2 and 6 but starts 0, 4 and 8. A final line end opens one more, empty line, and an
// empty text still has one line.
struct LineCase {
    const char* name;
    std::string_view text;
    std::vector<int> starts; // of every line
    std::vector<int> ends;
};

void checkLines(const TextModelFactory& make) {
    const LineCase cases[] = {
        {"empty", "", {0}, {0}},
        {"lf", "ab\ncd\n", {0, 3, 6}, {2, 5, 6}},
        {"crlf", "ab\r\ncd\r\n", {0, 4, 8}, {2, 6, 8}},
        {"lone cr and mixed", "a\rb\r\nc\nd", {0, 2, 5, 7}, {1, 3, 6, 8}},
        {"no final line end", "x\ny", {0, 2}, {1, 3}},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto model = make(c.text);
        ASSERT_EQ(model->length(), static_cast<int>(c.text.size()));
        EXPECT_EQ(model->characters(), c.text);
        // Must stop the check on failure, since the loop below indexes the expected lists by the
        // model's own line count.
        ASSERT_EQ(model->lineCount(), static_cast<int>(c.starts.size()));
        for (int line = 0; line < model->lineCount(); ++line) {
            EXPECT_EQ(model->lineStart(line), c.starts[static_cast<std::size_t>(line)]) << "line " << line;
            EXPECT_EQ(model->lineEnd(line), c.ends[static_cast<std::size_t>(line)]) << "line " << line;
            EXPECT_EQ(model->lineFromPosition(c.starts[static_cast<std::size_t>(line)]), line);
            // The position just before a line end still belongs to the line it closes, not to the
            // next.
            EXPECT_EQ(model->lineFromPosition(c.ends[static_cast<std::size_t>(line)]), line);
        }
    }
}

void checkColumns(const TextModelFactory& make) {
    // "é" is two bytes and one column; a tab advances to the next multiple of the tab width.
    auto model = make("a\tb\n\xC3\xA9x\t\ty\n    z");
    model->setTabWidth(4);
    EXPECT_EQ(model->tabWidth(), 4);
    // Positions count bytes from the start of the text, columns from the start of the line. On the
    // second line x is at byte 6 but column 1; the tab at column 2 leads to 4 and the next one to
    // 8, where y stands.
    const struct {
        int position;
        int column;
    } cases[] = {{0, 0}, {1, 1}, {2, 4}, {3, 5}, {4, 0}, {6, 1}, {7, 2}, {8, 4}, {9, 8}, {15, 4}};
    for (const auto& c : cases)
        EXPECT_EQ(model->column(c.position), c.column) << "position " << c.position;
}

void checkStylesAndLineData(const TextModelFactory& make) {
    auto model = make("abc\ndef\nghi");
    // The length is given because the fourth style is a zero byte, at which a string built from
    // the bare literal would end.
    model->setStyles(0, std::string("\x01\x01\x02\x00\x05\x05", 6));
    EXPECT_EQ(model->endStyled(), 6);
    EXPECT_EQ(model->styleAt(1), 1);
    EXPECT_EQ(model->styleAt(2), 2);
    EXPECT_EQ(model->styleAt(5), 5);
    EXPECT_EQ(model->styleAt(7), 0);
    // A change restarts styling at its position; inserted text has style 0.
    model->insertText(4, "X");
    EXPECT_EQ(model->endStyled(), 4);
    EXPECT_EQ(model->styleAt(4), 0);
    // The old "d" moved from 4 to 5 and keeps its style, although styling now has to restart
    // before it.
    EXPECT_EQ(model->styleAt(5), 5);
    EXPECT_EQ(model->styleAt(2), 2);
    // Spans over the place of that change and past the text's ends.
    EXPECT_EQ(model->span(2, 7), "c\nXde");
    EXPECT_EQ(model->span(-3, 2), "ab");
    EXPECT_EQ(model->span(9, 40), "ghi");
    EXPECT_EQ(model->span(6, 5), "");

    // The level must come back whole, with the bits above the lower sixteen as well as the header
    // bit 0x2000.
    model->setFoldLevel(1, 0x2401 | (0x402 << 16));
    model->setLineState(2, 101);
    EXPECT_EQ(model->foldLevel(1), 0x2401 | (0x402 << 16));
    EXPECT_EQ(model->foldLevel(0), 1024);
    EXPECT_EQ(model->lineState(2), 101);
    EXPECT_EQ(model->lineState(0), 0);
    // Removing a line takes its values with it.
    model->deleteRange(3, 5); // "\nXdef" joins lines 0 and 1
    EXPECT_EQ(model->lineCount(), 2);
    EXPECT_EQ(model->textRange(0, model->length()), "abc\nghi");
    EXPECT_EQ(model->lineState(1), 101);
}

struct Recorder : TextModelListener {
    std::vector<TextChange> changes;
    void textChanged(const TextChange& change) override { changes.push_back(change); }
};

void checkNoticesAndUndo(const TextModelFactory& make) {
    auto model = make("one\ntwo\n");
    Recorder recorder;
    model->addListener(&recorder);
    model->insertText(4, "2a\n2b\n");
    model->deleteRange(0, 4);
    ASSERT_EQ(recorder.changes.size(), 2U);
    // These references point into the recorder's vector, which later edits may make grow and move,
    // so they are read before the next change.
    const TextChange& inserted = recorder.changes[0];
    EXPECT_TRUE(inserted.inserted);
    EXPECT_EQ(inserted.position, 4);
    EXPECT_EQ(inserted.length, 6);
    EXPECT_EQ(inserted.line, 1);
    EXPECT_EQ(inserted.linesAdded, 2);
    const TextChange& deleted = recorder.changes[1];
    EXPECT_FALSE(deleted.inserted);
    EXPECT_EQ(deleted.position, 0);
    EXPECT_EQ(deleted.length, 4);
    EXPECT_EQ(deleted.line, 0);
    EXPECT_EQ(deleted.linesAdded, -1);
    EXPECT_EQ(model->characters(), "2a\n2b\ntwo\n");

    // A group is undone and redone as one.
    model->beginUndoGroup();
    model->insertText(0, "<");
    model->insertText(model->length(), ">");
    model->endUndoGroup();
    EXPECT_EQ(model->characters(), "<2a\n2b\ntwo\n>");
    ASSERT_TRUE(model->canUndo());
    model->undo();
    EXPECT_EQ(model->characters(), "2a\n2b\ntwo\n");
    // The second undo brings back only the deleted "one\n"; the insertion before it is a step of
    // its own and stays.
    model->undo();
    EXPECT_EQ(model->characters(), "one\n2a\n2b\ntwo\n");
    ASSERT_TRUE(model->canRedo());
    model->redo();
    model->redo();
    EXPECT_EQ(model->characters(), "<2a\n2b\ntwo\n>");
    model->removeListener(&recorder);
    // Counted here rather than written as a number, since the group, undo and redo may have added
    // notices of their own.
    const std::size_t seen = recorder.changes.size();
    model->insertText(0, "z");
    EXPECT_EQ(recorder.changes.size(), seen);

    // A snapshot keeps the text it was taken with.
    const auto snapshot = model->snapshot();
    model->deleteRange(0, 3);
    EXPECT_EQ(*snapshot, "z<2a\n2b\ntwo\n>");
}

// Levels of nested blocks after a line below the base level (an unbalanced closing brace): the
// nearest header above whose number is lower, none for the outermost lines and line 0.
void checkFoldParents(const TextModelFactory& make) {
    auto model = make("a\nb\nc\nd\ne\nf\ng\nh");
    const int header = 0x2000;
    const int levels[] = {0x400 | header, 0x401 | header, 0x402, 0x402, 0x401, 0x3FF, 0x3FF | header, 0x400};
    for (int line = 0; line < 8; ++line)
        model->setFoldLevel(line, levels[line]);
    const struct {
        int line;
        int parent;
    } cases[] = {{0, -1}, {1, 0}, {2, 1}, {3, 1}, {4, 0}, {5, -1}, {6, -1}, {7, 6}, {8, -1}, {-1, -1}};
    for (const auto& c : cases)
        EXPECT_EQ(model->foldParent(c.line), c.parent) << "line " << c.line;
}

} // namespace

void checkTextModelConformance(const TextModelFactory& make) {
    {
        // Each block ends its trace with its check. A fatal failure returns only from the check it
        // occurs in, so the others still run.
        SCOPED_TRACE("fold parents");
        checkFoldParents(make);
    }
    {
        SCOPED_TRACE("lines");
        checkLines(make);
    }
    {
        SCOPED_TRACE("columns");
        checkColumns(make);
    }
    {
        SCOPED_TRACE("styles and line data");
        checkStylesAndLineData(make);
    }
    {
        SCOPED_TRACE("notices and undo");
        checkNoticesAndUndo(make);
    }
}

} // namespace talvor
