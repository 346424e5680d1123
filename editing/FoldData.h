#pragma once

#include <vector>

namespace talvor {

class TextModel;
struct TextChange;

// Where a fold closes on a line: the closing character of the block whose header has `depth`.
struct FoldEnd {
    int depth = 0;
    int end = -1;
    bool open = true; // false while the block is collapsed
    bool operator==(const FoldEnd&) const = default;
};

// Per-line fold data of one document, beside the stock fold levels: where the block a line heads
// begins (its fold start), where blocks close on the line (fold ends by depth) and what the block is
// (its fold kind). Written by the folders, read by the placeholder display and the views.
// The data moves with the text (`textChanged`); reads past the stored lines give the defaults
// (start -1, kind 0, no ends) and never grow the store.
class FoldData {
public:
    int lineCount() const { return static_cast<int>(lines_.size()); }

    int foldStart(int line) const;
    int setFoldStart(int line, int position); // answers the previous value
    int foldKind(int line) const;
    int setFoldKind(int line, int kind); // answers the previous value

    // The end of the line's first entry of `depth`, -1 when none.
    int foldEnd(int line, int depth) const;
    // Replaces the end of the entry of `depth` or appends a new open entry.
    void setFoldEnd(int line, int position, int depth);
    const std::vector<FoldEnd>& foldEnds(int line) const;
    // Makes the line's ends exactly `ends`, keeping the open flag of a depth that stays.
    void replaceFoldEnds(int line, const std::vector<FoldEnd>& ends);
    void markFoldEnd(int line, int depth, bool open);
    // The depth of the block that closes on `line` at or before `position`: the last collapsed entry
    // (depth below 100), else the last entry whose end lies in 1..position; -1 when none.
    int foldDepthAt(int line, int position) const;

    // The last line below the header `line` whose level is deeper than `level` (from the line's own
    // level when `level` is -1), from the stored levels only: nothing is styled.
    static int lastChild(const TextModel& text, int line, int level = -1);

    // Keeps the data on its lines and its positions on their characters across a change: rows are
    // inserted or removed after the changed line, positions after the change move, positions inside
    // deleted text move to its start.
    void textChanged(const TextChange& change);
    void clear() { lines_.clear(); }

    bool operator==(const FoldData& other) const;

private:
    struct LineFold {
        int start = -1;
        int kind = 0;
        std::vector<FoldEnd> ends;
        bool operator==(const LineFold&) const = default;
    };
    LineFold& grow(int line);
    const LineFold* find(int line) const;

    std::vector<LineFold> lines_;
};

} // namespace talvor
