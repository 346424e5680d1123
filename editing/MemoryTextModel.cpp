/*
 * Holds text, one style byte per text byte, the line starts, and a fold level and state per line,
 * and keeps them in step. Construction, insertion, deletion, undo and redo all go through apply,
 * which edits the bytes, has relineAround repair the line starts, shifts the per-line values and
 * then tells the listeners. The line starts begin with 0 and rise, so a line is found by binary
 * search. insertText and deleteRange record their edits in groups, which undo and redo replay
 * without recording them again.
 */
#include "editing/MemoryTextModel.h"

#include <algorithm>

namespace talvor {

namespace {
constexpr int kBaseLevel = 1024;
} // namespace

MemoryTextModel::MemoryTextModel(std::string_view text) {
    if (!text.empty()) {
        // Takes the ordinary insertion path so that styles and per-line values get their sizes,
        // but unrecorded: a fresh model has nothing to undo.
        apply(true, 0, text, false);
        endStyled_ = 0;
    }
}

int MemoryTextModel::lineFromPosition(int position) const {
    position = std::clamp(position, 0, length());
    const auto it = std::upper_bound(lineStarts_.begin(), lineStarts_.end(), position);
    return static_cast<int>(it - lineStarts_.begin()) - 1;
}

int MemoryTextModel::lineStart(int line) const {
    if (line < 0)
        return 0;
    if (line >= lineCount())
        return length();
    return lineStarts_[static_cast<std::size_t>(line)];
}

int MemoryTextModel::lineEnd(int line) const {
    if (line < 0)
        return 0;
    if (line >= lineCount() - 1)
        return length();
    int end = lineStarts_[static_cast<std::size_t>(line) + 1];
    if (end > 0 && text_[static_cast<std::size_t>(end) - 1] == '\n')
        --end;
    if (end > lineStart(line) && text_[static_cast<std::size_t>(end) - 1] == '\r')
        --end;
    return end;
}

int MemoryTextModel::styleAt(int position) const {
    if (position < 0 || position >= length())
        return 0;
    return static_cast<unsigned char>(styles_[static_cast<std::size_t>(position)]);
}

void MemoryTextModel::setStyles(int start, std::string_view styles) {
    start = std::clamp(start, 0, length());
    const int count = std::min(static_cast<int>(styles.size()), length() - start);
    std::copy_n(styles.begin(), count, styles_.begin() + start);
    endStyled_ = start + count;
}

void MemoryTextModel::fillStyle(int start, int length, int style) {
    start = std::clamp(start, 0, this->length());
    const int count = std::clamp(length, 0, this->length() - start);
    std::fill_n(styles_.begin() + start, count, static_cast<char>(style));
    endStyled_ = start + count;
}

void MemoryTextModel::markStyledTo(int position) {
    endStyled_ = std::clamp(position, 0, length());
}

int MemoryTextModel::foldLevel(int line) const {
    if (line < 0 || line >= lineCount())
        return kBaseLevel;
    return levels_[static_cast<std::size_t>(line)];
}

void MemoryTextModel::setFoldLevel(int line, int level) {
    if (line >= 0 && line < lineCount())
        levels_[static_cast<std::size_t>(line)] = level;
}

int MemoryTextModel::lineState(int line) const {
    if (line < 0 || line >= lineCount())
        return 0;
    return states_[static_cast<std::size_t>(line)];
}

void MemoryTextModel::setLineState(int line, int state) {
    if (line >= 0 && line < lineCount())
        states_[static_cast<std::size_t>(line)] = state;
}

void MemoryTextModel::insertText(int position, std::string_view text) {
    if (text.empty() || position < 0 || position > length())
        return;
    apply(true, position, text, true);
}

void MemoryTextModel::deleteRange(int position, int length) {
    position = std::clamp(position, 0, this->length());
    length = std::clamp(length, 0, this->length() - position);
    if (length == 0)
        return;
    // A copy, because apply still needs the text for the undo record after erasing it.
    const std::string removed =
        text_.substr(static_cast<std::size_t>(position), static_cast<std::size_t>(length));
    apply(false, position, removed, true);
}

void MemoryTextModel::beginUndoGroup() {
    // Only the outermost call starts a group; nested ones join it. Nothing is stored until the
    // first edit arrives, so an empty pair leaves no undo step.
    if (groupDepth_++ == 0)
        groupOpen_ = false;
}

void MemoryTextModel::endUndoGroup() {
    if (groupDepth_ > 0)
        --groupDepth_;
}

void MemoryTextModel::record(Edit edit) {
    // A new edit drops the undone ones, as their positions no longer fit the text.
    redoStack_.clear();
    if (groupDepth_ > 0 && groupOpen_) {
        undoStack_.back().push_back(std::move(edit));
        return;
    }
    undoStack_.push_back(EditGroup{std::move(edit)});
    groupOpen_ = groupDepth_ > 0;
}

void MemoryTextModel::undo() {
    if (undoStack_.empty())
        return;
    EditGroup group = std::move(undoStack_.back());
    undoStack_.pop_back();
    // Later edits have positions that count on the earlier ones, so the group is taken back in
    // reverse, each edit as its opposite.
    for (auto it = group.rbegin(); it != group.rend(); ++it)
        apply(!it->inserted, it->position, it->text, false);
    redoStack_.push_back(std::move(group));
    // An edit made while a group is still open must start a new entry, since the one it would have
    // joined has left the undo stack.
    groupOpen_ = false;
}

void MemoryTextModel::redo() {
    if (redoStack_.empty())
        return;
    EditGroup group = std::move(redoStack_.back());
    redoStack_.pop_back();
    for (const Edit& edit : group)
        apply(edit.inserted, edit.position, edit.text, false);
    undoStack_.push_back(std::move(group));
    groupOpen_ = false;
}

void MemoryTextModel::apply(bool inserted, int position, std::string_view text, bool recordIt) {
    const int line = lineFromPosition(position);
    const int linesBefore = lineCount();
    const int length = static_cast<int>(text.size());
    if (inserted) {
        text_.insert(static_cast<std::size_t>(position), text);
        styles_.insert(static_cast<std::size_t>(position), text.size(), '\0');
        relineAround(position, position, position + length);
    } else {
        text_.erase(static_cast<std::size_t>(position), text.size());
        styles_.erase(static_cast<std::size_t>(position), text.size());
        relineAround(position, position + length, position);
    }
    const int linesAdded = lineCount() - linesBefore;
    // Per-line values follow the lines: new lines copy the line they came from, removed ones go.
    const auto at = static_cast<std::ptrdiff_t>(line) + 1;
    if (linesAdded > 0) {
        levels_.insert(levels_.begin() + at, static_cast<std::size_t>(linesAdded),
                       levels_[static_cast<std::size_t>(line)]);
        states_.insert(states_.begin() + at, static_cast<std::size_t>(linesAdded),
                       states_[static_cast<std::size_t>(line)]);
    } else if (linesAdded < 0) {
        levels_.erase(levels_.begin() + at, levels_.begin() + at - linesAdded);
        states_.erase(states_.begin() + at, states_.begin() + at - linesAdded);
    }
    endStyled_ = std::min(endStyled_, position);
    if (recordIt)
        record(Edit{inserted, position, std::string(text)});
    notifyChanged(TextChange{inserted, position, length, line, linesAdded});
}

// Recomputes the line starts around a change: the starts before the change's line stay, those after
// the changed span move by the change's size, the ones between are found again.
void MemoryTextModel::relineAround(int position, int oldEnd, int newEnd) {
    const int delta = newEnd - oldEnd;
    // Backs up one byte, since a CR just before the change may gain or lose its LF. Inserting LF
    // at 2 into "a\rb" turns the starts {0, 2} into {0, 3}: the line count stays, yet a start
    // moves.
    auto first = std::upper_bound(lineStarts_.begin(), lineStarts_.end(), std::max(0, position - 1));
    const int from = *(first - 1);
    // Starts at oldEnd and oldEnd + 1 depend on bytes at the seam and are found again; only those
    // from oldEnd + 2 on are merely shifted.
    auto last = std::lower_bound(first, lineStarts_.end(), oldEnd + 2);
    for (auto it = last; it != lineStarts_.end(); ++it)
        *it += delta;
    std::vector<int> found;
    const int size = static_cast<int>(text_.size());
    const int scanEnd = std::min(size - 1, newEnd);
    for (int q = from; q <= scanEnd; ++q) {
        const char c = text_[static_cast<std::size_t>(q)];
        if (c == '\n' || (c == '\r' && (q + 1 >= size || text_[static_cast<std::size_t>(q) + 1] != '\n')))
            found.push_back(q + 1);
    }
    // A start already kept after the span is not added twice.
    const int keptFrom = last == lineStarts_.end() ? size + 1 : *last;
    found.erase(std::remove_if(found.begin(), found.end(), [&](int s) { return s >= keptFrom; }),
                found.end());
    const auto at = lineStarts_.erase(first, last);
    lineStarts_.insert(at, found.begin(), found.end());
}

} // namespace talvor
