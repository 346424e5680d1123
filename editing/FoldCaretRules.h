#pragma once

#include <optional>
#include <utility>
#include <vector>

namespace talvor {

class FoldData;
class TextModel;

// Whether a fold header is expanded, as the view that shows the text folds it.
class FoldState {
public:
    virtual ~FoldState() = default;
    virtual bool expanded(int line) const = 0;
};

// Where the caret and edits go around collapsed blocks, from the text's levels, the fold data and the
// view's fold state. The view's display shows a collapsed header line whole with its hidden lines
// below; a block counts from its fold start F through its end E (the fold end stored on its last line,
// else that line's last position), which the caret never stands inside.
class FoldCaretRules {
public:
    struct Block {
        int header = -1;
        int foldStart = -1; // F
        int lastLine = -1;  // L
        int end = -1;       // E
        bool storedEnd = false;
        bool markupGap = false; // the block ends at the "<" of a closing tag, which stays outside
        // The tail: what follows the block's end on its last line, drawn after the box; the caret
        // stands at [tailStart, tailEnd]. -1 without a stored end (no tail).
        int tailStart = -1;
        int tailEnd = -1;
        // The hidden text is [foldStart, after): `after` is where the caret stands right after the
        // box (the tail's start; without a tail the start of the line after the block).
        int after = -1;
    };

    // Keyboard moves that the fold rules decide when a collapsed block is on their way.
    enum class Motion {
        CharLeft,
        CharRight,
        WordLeft,
        WordRight,
        LineEnd, // End, also extending
        Home,    // Home to the indentation, not extending
    };

    // Where a position is drawn, as far as collapsed blocks decide it.
    struct Place {
        enum Kind {
            Plain,  // no collapsed block has a say
            Header, // on a collapsed header's row before its box (at most the fold start)
            Tail,   // in a collapsed block's tail, after its box
            Hidden, // inside a collapsed block: not drawn, no caret position
        };
        Kind kind = Plain;
        int header = -1; // the collapsed header whose row it is on (for Hidden: the one to expand)
    };

    FoldCaretRules(const TextModel& text, const FoldData& folds, const FoldState& state);

    // The block of `header` when it is a collapsed header line with a fold start on it.
    std::optional<Block> collapsedBlock(int header) const;
    // The outermost collapsed header hiding `line`; -1 when the line is shown.
    int hidingHeader(int line) const;
    bool visible(int line) const { return hidingHeader(line) < 0; }
    // visible() of every line, in one pass over the levels (a per-line walk up the parents is
    // quadratic on a large file).
    std::vector<bool> visibleLines() const;
    // The collapsed headers hiding a line of [first, last], outermost first, in one pass over the
    // range's levels (hidingHeader on each line is quadratic on a large range).
    std::vector<int> collapsedHeadersHiding(int first, int last) const;
    // The nearest header above `line` whose level is lower than the line's; -1 when none.
    int parent(int line) const;

    Place placeOf(int position) const;
    // Before text goes in at `position`: the collapsed header to expand first, -1 when the insertion
    // shows where it goes (before a box, in a tail, elsewhere). Text typed right before a closing
    // tag that ends a block would go into the block's hidden text.
    int expandBeforeInsert(int position) const;
    // Before [position, position + length) is deleted: the collapsed header to expand first, -1 when
    // the deletion takes only text that is drawn. A deletion that takes hidden text, or the closing
    // tag's "<" that ends a block, opens the block (one at a time: ask again after expanding).
    int expandBeforeDelete(int position, int length) const;

    // The caret after a keyboard move from `from` to `to`: into a block (after its fold start, at or
    // before its end) backward, its fold start; forward, the position after its end.
    int afterMove(int from, int to) const;
    // The caret after a keyboard move from `caret` on or onto a collapsed row, by the row as it is
    // drawn: the box is one step, the tail is text of the row, End goes to the row's end. Nothing
    // when no collapsed block is on the way (the stock move holds).
    std::optional<int> move(Motion motion, int caret) const;
    // Home (to the indentation) from a hidden line: the indentation of the collapsed header hiding it.
    std::optional<int> homeFromHidden(int caret) const;
    // Backspace with an empty selection at the start of a line after hidden text, or on a hidden line:
    // the header to expand before the deletion runs; -1 when none.
    int expandBeforeDeleteBack(int caret) const;
    // A deletion of [position, position + length) by the keyboard that touches a collapsed block on its
    // header: the whole block [F, B), B after the block's end (the end of its last line's text when no
    // end is stored). Nothing without the focus, with a selection, or when the fold data no longer fits
    // the text.
    std::optional<std::pair<int, int>> widenDeletion(int position, int length, bool focus,
                                                     bool emptySelection) const;
    // The selection (anchor, caret) after collapsing `header`, moved out of the hidden range.
    std::pair<int, int> selectionAfterCollapse(int header, int anchor, int caret) const;

private:
    bool isHeader(int line) const;
    int firstShownAfter(const Block& block) const;
    // The collapsed block whose row holds the position: the position's own line or, when that is
    // hidden, the header hiding it.
    std::optional<Block> blockOfRow(int position) const;
    int nextPosition(int position) const;
    int previousPosition(int position) const;
    int wordStart(int position, int direction) const;
    int blockEnd(int lastLine, int depth, bool& stored) const;

    const TextModel& text_;
    const FoldData& folds_;
    const FoldState& state_;
};

} // namespace talvor
