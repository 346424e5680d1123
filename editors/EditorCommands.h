#pragma once

#include "editing/BracketScanner.h"
#include "editing/TextModel.h"
#include "editors/ViewState.h"

#include <string>
#include <utility>

// The editing commands of every editor view, over a text model and a view state, so that one table
// of cases runs on the text in memory and on the control: word, line and brace selections, fold
// edges, duplication, case changes, indentation, fold toggles and the go-to commands. The brace and
// tag fields are those the caret update of the view keeps (`updateBraceHighlight`).
namespace talvor {

struct EditorMarks {
    int bracePos = -1;
    int braceMatchPos = -1;
    int tagRange1Start = -1;
    int tagRange1End = -1;
    int tagRange2Start = -1;
    int tagRange2End = -1;
    int lastChangePos = -1;
};

struct IndentSettings {
    int tabWidth = 4;
    int indentWidth = 4;
    bool useTabs = true;
    // Tab in a line's indentation indents the line (else it types a tab there).
    bool tabIndents = true;
};

// What the caret update highlights: a pair, one bad brace, or nothing.
struct BraceHighlight {
    int first = -1;
    int second = -1; // -1 with first set: a brace without its match
    bool operator==(const BraceHighlight&) const = default;
};

class EditorCommands {
public:
    enum class Case { Upper, Lower, Capitalise };

    EditorCommands(TextModel& text, ViewState& view, EditorMarks& marks);

    void setBracketFilter(BracketScanner::StyleFilter filter) { filter_ = std::move(filter); }
    void setIndent(const IndentSettings& indent) { indent_ = indent; }

    // Enablement classes of the command table.
    bool hasText() const { return text_.length() > 0; }
    bool hasSelection() const { return view_.anchor() != view_.caret(); }

    void selectWord();
    void selectLine();
    void selectToClosestBraces();
    void selectToFoldEdge(bool backward);
    void moveToFoldEdge(bool backward);
    void duplicateLine();
    void duplicateSelection();
    void changeCase(Case change);
    // As Tab and Shift+Tab do in the control: the lines of a selection over several lines are indented
    // or outdented and stay selected whole; on one line the selection is replaced as Tab replaces
    // it, and in the indentation the line is indented or outdented with the caret after its
    // indentation. Without a selection Increase Indent indents the whole caret line (the caret first
    // goes to its start).
    void increaseIndent(bool wholeLineWithoutSelection);
    void decreaseIndent();
    void toggleFold();
    // One way only: the block owning `line` (the caret line when negative) is collapsed when
    // expanded, or expanded when collapsed; false when nothing changed.
    bool foldBlockAt(int line, bool collapse);
    void expandAll();
    void collapseAll();
    void gotoLastChanged();
    void gotoMatchingBrace();
    void gotoMatchingTag();
    void gotoLeftBrace();
    void gotoRightBrace();
    // Line from 1; 0 or less moves nothing.
    bool gotoLine(int line);
    // Toggles every header of the block from `header` to its last child the way the header goes.
    void toggleFoldsInBlock(int header);

    // The fold edge from `line` (position, -1 when none) and the line it chose.
    int findFoldEdge(int line, bool backward, int& chosen) const;
    int findVisibleFoldEdge(int line, bool backward) const;

    // The brace part of the caret update: sets bracePos and braceMatchPos for the caret and answers
    // what to highlight (nothing while a tag is highlighted).
    BraceHighlight updateBraceHighlight(int caret, bool tagFound);

    // Both neighbours of the caret shown, the selection from anchor to caret.
    void selectAndReveal(int anchor, int caret);

    // Word moves as the control makes them.
    int wordLeft(int position) const;
    int wordRightEnd(int position) const;

private:
    BracketScanner scanner() const { return BracketScanner(text_, filter_); }
    // The selection's start and end, in text order.
    std::pair<int, int> selectionRange() const;
    int lineIndentation(int line) const;
    void setLineIndentation(int line, int indentation);
    void indentLines(bool forward);
    void indentCaretLine(bool forward);
    int indentPosition(int line) const;
    // The column of a position, tabs to the next stop of the indentation settings' width.
    int columnOf(int position) const;

    TextModel& text_;
    ViewState& view_;
    EditorMarks& marks_;
    BracketScanner::StyleFilter filter_;
    IndentSettings indent_;
};

} // namespace talvor
