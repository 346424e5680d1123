/*
 * Maps a text position to the collapsed block whose placeholder it hits, for double clicks and for
 * previews under the mouse. Each public query first finds a collapsed header for the position,
 * then tests the position against the block's span, and returns nothing when either step fails.
 * The Java queries take the span from FoldCaretRules, while expandAndSelectAt measures its own
 * from the header's indentation. Nothing here changes the fold state; expanding is left to the
 * caller.
 */
#include "editors/language/FoldPlaceholderHit.h"

#include "editing/FoldCaretRules.h"
#include "editing/FoldData.h"
#include "editing/FoldKind.h"
#include "editing/TextModel.h"

namespace talvor {

namespace {} // namespace

// Gives the header line, or -1 when the position is outside the text or leads to no collapsed
// header. The position at the very end of the text is still valid.
int FoldPlaceholderHit::collapsedHeaderAt(const TextModel& text, const FoldData& folds,
                                          const FoldState& state, int position) {
    if (position < 0 || position > text.length())
        return -1;
    const FoldCaretRules rules(text, folds, state);
    int line = text.lineFromPosition(position);
    // A position inside hidden text belongs to no line on screen, so the line's fold parent is
    // tried instead.
    if (!rules.visible(line))
        line = rules.parent(line);
    // The parent lookup can leave a negative line, so that is tested before the level is read. A
    // parent must pass the same header and collapsed tests as a visible line.
    if (line < 0 || (text.foldLevel(line) & FoldLevel::kHeaderFlag) == 0 || state.expanded(line))
        return -1;
    return line;
}

std::optional<FoldPlaceholderHit::Block> FoldPlaceholderHit::foldedBlockAt(const TextModel& text,
                                                                           const FoldData& folds,
                                                                           const FoldState& state,
                                                                           int position) {
    const int header = collapsedHeaderAt(text, folds, state, position);
    const auto block = FoldCaretRules(text, folds, state).collapsedBlock(header);
    // Both ends count: with a fold start of 40 and an end of 90, positions 40 to 91 hit the block.
    if (!block || position < block->foldStart || position > block->end + 1)
        return std::nullopt;
    return Block{header, block->foldStart, block->end};
}

std::optional<FoldPlaceholderHit::Block> FoldPlaceholderHit::expandAndSelectAt(const TextModel& text,
                                                                               const FoldData& folds,
                                                                               const FoldState& state,
                                                                               int position) {
    const int header = collapsedHeaderAt(text, folds, state, position);
    if (header < 0)
        return std::nullopt;
    // The span starts at the header's first text after the indentation, not at the fold start, so
    // a position on the header's own text hits the block as well.
    const Block block{header, text.indentEnd(header), text.lineEnd(FoldData::lastChild(text, header))};
    if (position < block.start || position > block.end + 1)
        return std::nullopt;
    return block;
}

std::optional<std::string> FoldPlaceholderHit::javaPreviewAt(const TextModel& text, const FoldData& folds,
                                                             const FoldState& state, int position,
                                                             int& tipPosition) {
    const auto block = foldedBlockAt(text, folds, state, position);
    if (!block)
        return std::nullopt;
    const int kind = folds.foldKind(block->header);
    // Other kinds, such as methods and inner classes, give no preview even when the position hits
    // their block.
    if (kind != FoldKind::kComment && kind != FoldKind::kDocComment && kind != FoldKind::kImports)
        return std::nullopt;
    // tipPosition is written only on success; on every earlier return the caller's value stays.
    tipPosition = block->start;
    return text.textRange(text.lineStart(block->header), block->end + 1);
}

std::optional<std::string> FoldPlaceholderHit::markupPreviewAt(const TextModel& text, const FoldData& folds,
                                                               const FoldState& state, int position,
                                                               int& tipPosition) {
    const int header = collapsedHeaderAt(text, folds, state, position);
    if (header < 0)
        return std::nullopt;
    const int kind = folds.foldKind(header);
    if (kind != FoldKind::kBlock && kind != FoldKind::kImports)
        return std::nullopt;
    // The hit test uses the fold start, unlike expandAndSelectAt, so the header's text before it
    // shows no preview.
    const auto block = FoldCaretRules(text, folds, state).collapsedBlock(header);
    if (!block || position < block->foldStart || position > block->end + 1)
        return std::nullopt;
    tipPosition = block->foldStart;
    // The preview begins with the whole header line and runs to the end of the last child line,
    // which is looked up separately from the block used for the hit test.
    return text.textRange(text.lineStart(header), text.lineEnd(FoldData::lastChild(text, header)));
}

} // namespace talvor
