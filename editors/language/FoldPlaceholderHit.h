#pragma once

#include <optional>
#include <string>

namespace talvor {

class FoldData;
class FoldState;
class TextModel;

// What a double click or a dwell on the placeholder of a collapsed block means: which block was hit
// and what it spans. A position counts on the block when it lies from the block's start to one past
// its end; the block is that of the position's line, or of the line's fold parent when the line is
// hidden.
class FoldPlaceholderHit {
public:
    struct Block {
        int header = -1;
        int start = -1;
        int end = -1;
        bool operator==(const Block&) const = default;
    };

    // The Java view: the block from the header's fold start to its end (FoldCaretRules' block).
    // Double click expands it, the caret at its start.
    static std::optional<Block> foldedBlockAt(const TextModel& text, const FoldData& folds,
                                              const FoldState& state, int position);
    // The markup, CSS and script views: the block from the header's indentation to the end of its last
    // line. Double click expands it and selects that text.
    static std::optional<Block> expandAndSelectAt(const TextModel& text, const FoldData& folds,
                                                  const FoldState& state, int position);
    // The Java view's preview of a collapsed comment or import block under the mouse: the text from
    // the header line's start to the block's end, shown at the block's start.
    static std::optional<std::string> javaPreviewAt(const TextModel& text, const FoldData& folds,
                                                    const FoldState& state, int position, int& tipPosition);
    // The JSP view's preview of a collapsed plain or server block: the header line's start to the end
    // of the block's last line.
    static std::optional<std::string> markupPreviewAt(const TextModel& text, const FoldData& folds,
                                                      const FoldState& state, int position, int& tipPosition);

private:
    static int collapsedHeaderAt(const TextModel& text, const FoldData& folds, const FoldState& state,
                                 int position);
};

} // namespace talvor
